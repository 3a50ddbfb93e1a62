// Text entry field: a line of character cells in the current window, edited in place with
// its own event wait, which every typed value of the input program goes through.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/framework/fw_events.h"

// Edits text at character cell (column, row) of the current slot, width cells wide, in
// colour on background; event is the caller's record, holding afterwards the event that ended
// the field. Returns the ending code: 13, 25, 27, 242, 243 (a key), 3, 5 (a button went down),
// 4 (a double click), 99 (a window closed) or 10 (a repaint the field left to its caller).
int16_t lin_edit_field(int16_t column, int16_t row, char* text, int16_t width, int16_t colour,
                       int16_t background, FwEvent* event);

// Whether the last field edited lost something of what was typed or pasted into it: a
// character typed past its last cell (the cell keeps what it held), a paste cut to its width,
// a double-byte character typed that the field cannot show. A number field refuses the value
// then: it never keeps a part of a number.
bool lin_field_lost_input();

// A number as a number field holds it: blanks around it, a sign, then digits with, where
// fraction, at most one point among them. False for anything else: a letter, a second sign or
// point, blanks inside, nothing but blanks.
bool lin_number_text(std::string_view text, bool fraction);

// The full-width digits, point, signs and blank of a Shift-JIS text as their ASCII characters
// (what a Japanese input method gives for "１２．５"); every other character as it is.
std::string lin_narrow_digits(std::string_view text);
