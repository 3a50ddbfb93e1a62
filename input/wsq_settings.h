// Per-member settings: the settings of every wall and beam element (table WL_SQAR), edited
// by clicking members of the plan.
#pragma once

#include <cstdint>

// Loads the settings for command: 1 when loaded, 0 when the table has no records or memory
// fails (the command is then refused).
int16_t wsq_load(int16_t command);
// Writes the loaded settings back and frees them, unless command keeps them (65, 67, 68).
// Returns 0.
int16_t wsq_save(int16_t command);
// Press tool of the settings commands.
int16_t wsq_click_tool(int16_t button, const int16_t point[2]);
// Cell setter of command 38.
int16_t wsq_wall_column_tool(int16_t button, const int16_t cell[3], int16_t level_offset, int16_t band,
                             const int16_t rect[4]);
// Span span of direction (1 along y, 2 along x) goes away: every member of that direction
// from the span on shifts by delta grid lines. 1 when the settings were shifted, 0 when there
// are none.
int16_t wsq_on_span_delete(int16_t delta, int16_t direction, int16_t span);
// Overlays of the settings commands and of command 38.
int16_t wsq_draw_values();
int16_t wsq_draw_column_fixity();
