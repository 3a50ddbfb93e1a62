// Load constants of a run: the storey wall unit weight table, one unit weight of the wall
// concrete per plan level, which the load step fills and the wall weight transfer reads.
#pragma once

#include <vector>

struct LoadConstants {
  std::vector<float> wall_unit_weight;  // kN/m3, indexed like the plan levels
};

LoadConstants& load_constants_state();
// An empty table (tests).
void load_reset_constants();
// The wall unit weight of plan level z; 0 for a level the table does not hold.
float load_wall_unit_weight(int z);
