// Member drawing of the plan window: each member kind drawn (mode 1) or erased (mode 0) at
// one grid position.
#pragma once

#include <cstdint>

int16_t mdr_draw_walls(int16_t mode, const int16_t cell[3]);
int16_t mdr_draw_openings(int16_t mode, const int16_t cell[3]);
int16_t mdr_draw_beams(int16_t mode, const int16_t cell[3]);
int16_t mdr_draw_small_beams(int16_t mode, const int16_t cell[3]);
int16_t mdr_draw_slabs(int16_t mode, const int16_t cell[3]);
int16_t mdr_draw_lower_slabs(int16_t mode, const int16_t cell[3]);
int16_t mdr_draw_cantilever_beams(int16_t mode, const int16_t cell[3]);
int16_t mdr_draw_cantilever_slabs(int16_t mode, const int16_t cell[3]);
int16_t mdr_draw_lower_cantilever_slabs(int16_t mode, const int16_t cell[3]);
int16_t mdr_draw_wall_columns(int16_t mode, const int16_t cell[3]);
// Empties the caches of list names that the plan drawing labels members with; called after
// every edit of a list. Returns 0.
int16_t mdr_clear_list_caches();
