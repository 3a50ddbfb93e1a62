// The floor division of the mat slab is not part of the program yet: it distributes nothing,
// and no foundation cantilever slab can be outlined.
#include "calculation/foundations/mat/matfl.h"

int matfl_main() { return 0; }

int matfl_merge_sat() { return 0; }

int matfl_cs_outline(int, int, int, int, int32_t[4][3], MatflRun&) { return -1; }
