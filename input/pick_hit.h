// Hit tests of the plan window: the cell or range of cells under a click or a dragged
// rectangle.
#pragma once

#include <cstdint>

// Hit-tests member kind hit_kind (1, 2, 4, 8) over the press and release points: 0 nothing
// found, 1 one cell, 2 a range; result holds two grid positions (x, y, level each).
int16_t pick_cell(int16_t hit_kind, const int16_t points[4], int16_t result[6]);
