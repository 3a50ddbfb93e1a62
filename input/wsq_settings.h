// Per-member settings: the settings of every wall and beam element (table WL_SQAR), edited
// by clicking members of the plan or enclosing them in a band, shown on the plan, and the
// wall-column end codes of command 38.
#pragma once

#include <cstdint>

#include "common/tables/wl_sqar.h"

// The settings held in memory while a settings command runs: one for the input program.
struct WsqState {
  WlSqar* records = nullptr;  // every record of the table, read at load time
  int32_t count = 0;          // records loaded; written back as many
  int16_t command = 0;        // the settings command that loaded them (0 none)
};
WsqState& wsq_state();
// Releases the settings without writing them (tests).
void wsq_reset_state();

// Loads the settings for command (when not in memory yet), makes it the current settings
// command, fills the shown pieces once and installs the fills as the redraw's settings hook:
// 1 when loaded, 0 when the table has no records or memory fails (the command is then
// refused).
int16_t wsq_load(int16_t command);
// Writes the loaded settings back and frees them, unless command keeps them (65, 67, 68).
// Returns 0.
int16_t wsq_save(int16_t command);
// Press tool of the settings commands (button 1 left, 0 right): a band or click in the plan
// window designates pieces, each of which wsq_edit_item edits. A left click or band of a
// foundation command (404, 409) that the command takes on no piece says why on the prompt
// line. Returns 0.
int16_t wsq_click_tool(int16_t button, const int16_t point[2]);
// Edits item `item` of record `record` (on segment cell) under the current settings command
// and repaints it when the cell is on view. 1 when it edited the item, 0 when the command
// does not take it.
int16_t wsq_edit_item(int16_t button, int32_t record, int16_t item, const int16_t cell[3]);
// Settings hook of the plan redraw: each shown piece filled by whether the current command's
// value is set.
void wsq_draw_item_values();
// Sets the plan redraw's settings hook (nullptr: none).
void wsq_set_draw_hook(void (*hook)());
// Cell setter of command 38: the wall-column end code from the panel (left) or 0 (right).
int16_t wsq_wall_column_tool(int16_t button, const int16_t cell[3], int16_t level_offset, int16_t band,
                             const int16_t rect[4]);
// Span span of direction (1 along y, 2 along x) goes away: every member of that direction
// from the span on shifts by delta grid lines. 1 when the settings were shifted, 0 when there
// are none.
int16_t wsq_on_span_delete(int16_t delta, int16_t direction, int16_t span);
// Overlays of the settings commands (the values as text) and of command 38 (the end codes).
// Return 0.
int16_t wsq_draw_values();
int16_t wsq_draw_column_fixity();
