// Floors and grid lines: inserting and deleting levels and grid lines, the floor copy, the
// data optimisation and the coordinate resets.
#pragma once

#include <cstdint>

#include "common/tables/wkai.h"
#include "common/tables/wsp.h"

// Release tool of command 901: button 1 inserts, 0 deletes at the picked line or level.
int16_t grd_floor_line_tool(int16_t button, const int16_t rect[4]);
// Press tool of command 902 (axis views): copies a floor.
int16_t grd_copy_floor_tool(int16_t button, const int16_t point[2]);
// Command 504: compacts the project data. Returns 0.
int16_t grd_optimise_data();
// Command 505: the storey heights and the spans of the coordinates reset. 0, or -1 after an
// allocation failure.
int16_t grd_reset_heights();
int16_t grd_reset_spans();
// After the span and storey editors, before the edited rows are written: the grid lines and
// levels follow the changed lengths. 0, or -1 when memory runs out.
int16_t grd_span_sums(const Wsp* x_lines, const Wsp* y_lines);
int16_t grd_story_sums(const Wkai* rows);
