// Text entry field: a line of character cells in the current window, edited in place with
// its own event wait, which every typed value of the input program goes through.
#pragma once

#include <cstdint>

#include "common/framework/fw_events.h"

// Edits text at character cell (column, row) of the current slot, width cells wide, in
// colour on background; event is the caller's record, holding afterwards the event that ended
// the field. Returns the ending code: 13, 25, 27, 242, 243 (a key), 3, 5 (a button went down),
// 4 (a double click), 99 (a window closed) or 10 (a repaint the field left to its caller).
int16_t lin_edit_field(int16_t column, int16_t row, char* text, int16_t width, int16_t colour,
                       int16_t background, FwEvent* event);
