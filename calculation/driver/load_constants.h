// Load step driver and load constants: the load step of the calculation (mode 0, on KW_KJG
// and KW_KJC) and of the mat-foundation run (mode 1, on KW_KJG2 and KW_KJC2), the concrete
// unit weights every member record starts from, and the storey wall unit weight table, one
// unit weight of the wall concrete per plan level, which the wall weight transfer reads.
#pragma once

#include <cstdint>
#include <vector>

struct LoadConstants {
  std::vector<float> wall_unit_weight;  // kN/m3, indexed like the plan levels
};

LoadConstants& load_constants_state();
// An empty table (tests).
void load_reset_constants();
// The wall unit weight of plan level z; 0 for a level the table does not hold.
float load_wall_unit_weight(int z);

// The load step. Selects the table set of the mode (1 the mat-foundation twins, which are
// first made afresh by load_init_mat; any other value the calculation's own tables), then
// runs the stages, each after its run-log mark: "CONS" load_constants, "MIND" the
// self-weights, "WH" the wall weight transfer, "HWH" and "KJSET" the floor-division loads,
// and logs "ENENEN". 0; -1 when a stage failed (the later stages do not run).
int load_main(int mode);

// Recreates KW_KJG2 and KW_KJC2 with the counts of KICNT record 0 as zeroed records without
// labels. 0; -1 with error 7000 when a block of records cannot be had.
int load_init_mat();

// Fills the storey wall unit weight table and CON_W, CON_S, CON_F, CON_A and CON_B of every
// member record of the current set from the concrete of each level (MCONC by KI_WL and
// SO_GS, level z from record count - 1 - z of each), then refreshes the slab list from its
// load masters. -1 with error 8000 when a master table cannot be read into memory (an empty
// one included), and -1 with a run-log line when KI_WL or SO_GS holds fewer records than
// there are levels; else 0.
int load_constants();

// Run-log line "Locate (x)(y)(z).(piece)" that follows a member error. 0.
int load_locate(int16_t x, int16_t y, int16_t z, int piece);
