// Member drawing: not there yet; nothing is drawn.
#include "input/mdr_draw.h"

int16_t mdr_draw_walls(int16_t, const int16_t*) { return 0; }
int16_t mdr_draw_openings(int16_t, const int16_t*) { return 0; }
int16_t mdr_draw_beams(int16_t, const int16_t*) { return 0; }
int16_t mdr_draw_small_beams(int16_t, const int16_t*) { return 0; }
int16_t mdr_draw_slabs(int16_t, const int16_t*) { return 0; }
int16_t mdr_draw_lower_slabs(int16_t, const int16_t*) { return 0; }
int16_t mdr_draw_cantilever_beams(int16_t, const int16_t*) { return 0; }
int16_t mdr_draw_cantilever_slabs(int16_t, const int16_t*) { return 0; }
int16_t mdr_draw_lower_cantilever_slabs(int16_t, const int16_t*) { return 0; }
int16_t mdr_draw_wall_columns(int16_t, const int16_t*) { return 0; }

// The plan drawing keeps no label caches yet.
int16_t mdr_clear_list_caches() { return 0; }
