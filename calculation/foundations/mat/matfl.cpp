// The floor division of the mat slab is not part of the program yet: it distributes nothing,
// and no foundation cantilever slab can be outlined.
#include "calculation/foundations/mat/matfl.h"

#include "calculation/driver/cmq_mat_loads.h"

int matfl_main() { return 0; }

int matfl_merge_sat() { return 0; }

int matfl_cs_outline(int, int, int, int, int32_t[4][3], MatflRun&) { return -1; }

// No member of the floor division can be found yet: a side without member passes its load to
// no girder.
int matfl_side_geom(int, int, int, const int16_t[4], int32_t[2][3]) { return -1; }

int matfl_side_dir(int, int, int, int32_t[2][3]) { return 0; }
