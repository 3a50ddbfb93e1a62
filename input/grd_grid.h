// Floors and grid lines: inserting and deleting levels and grid lines, the floor copy, the
// data optimisation and the coordinate resets.
#pragma once

#include <cstdint>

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
