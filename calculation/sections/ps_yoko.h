// Horizontal shear reinforcement of walls (first half of step 5): the wall kinds (standard
// wall reinforcement master, thickness) of every storey and direction, the minimum wall
// thickness, the required shear reinforcement ratio from the storey's wall quantity, and
// the largest horizontal bar pitch of each kind with its judgement; table KW_YOKO.
#pragma once

#include <cstdint>

#include "common/tables/kw_2iaw.h"
#include "common/tables/kw_yoko.h"
#include "common/tables/mlwll.h"

struct PsYokoState {
  KwYoko* yoko = nullptr;   // wbcnt records, record 0 the top storey
  Kw2iaw* iaw = nullptr;    // the wall quantities of the same storeys
  float* height = nullptr;  // storey height of each record, mm
  int32_t* masters = nullptr;  // the master number of every kind, as the kinds (10 a record)
  int wbcnt = 0;            // storeys above ground + basement storeys
  int rn = 0;               // storeys above ground
};

PsYokoState& ps_yoko_state();
// Frees the work arrays and returns to the start values (tests).
void ps_yoko_reset();

// The step's first half: read, calc, write. 0; -1 when the read failed.
int ps_yoko_main();
// Clears KW_YOKO, logs the step, allocates the work arrays and reads KW_2IAW and JIS_K. 0;
// -1 after "===== (YOKO) Malloc Error! =====" or "===== (2IAW) Malloc Error! =====".
int ps_yoko_read();
// Pass 1 (the wall kinds of every record) and pass 2 (sort, thickness, quantities, ratios,
// pitches, judgements). 0.
int ps_yoko_calc();
// Writes the records from record 0 and frees the work arrays. 0.
int ps_yoko_write();
// Steps of pass 2 on record i. 0.
int ps_yoko_sort(int i);
int ps_yoko_min_thickness(int i);
int ps_yoko_wall_quantity(int i);
int ps_yoko_base_ratio(int i);
int ps_yoko_ratio(int i);
int ps_yoko_max_pitch(int i);
int ps_yoko_judge(int i);

// Area of one bar of size code `size`, cm2 (0.71 for a size the table does not know).
double ps_bar_area(int16_t size);
// The master of wall reinforcement number m (1-based), false when MLWLL does not hold it.
bool ps_wall_master(int32_t m, Mlwll& out);
