// Floors and grid lines: not there yet; the grid stays as it is.
#include "input/grd_grid.h"

int16_t grd_floor_line_tool(int16_t, const int16_t*) { return 0; }
int16_t grd_copy_floor_tool(int16_t, const int16_t*) { return 0; }
int16_t grd_optimise_data() { return 0; }
int16_t grd_reset_heights() { return 0; }
int16_t grd_reset_spans() { return 0; }
int16_t grd_span_sums(const Wsp*, const Wsp*) { return 0; }
int16_t grd_story_sums(const Wkai*) { return 0; }
