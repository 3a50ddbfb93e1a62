// Report templates: the template folder and the reader of the ".WS" files that fills a text
// item's work area (field definitions, page image, table body) and makes its value arrays.
//
// A template is a Shift-JIS text file read in lines of at most kWsLineBytes - 1 characters
// (the rest of a longer line is the next line); a line that begins with ':' is a comment in
// every section. In order: the field count, the layout number, one definition line per
// field ended by "DDEFX" (row-scrolled item) or "DDEF" (plain item), the page image ended by
// END, HEND, YEND or TEND, and after HEND and TEND the table body ended by END.
//
// A template is outside input: every limit of the work area is checked while reading, and a
// template that breaks one fails its load instead of writing past an array.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "output/report/item_work.h"

inline constexpr int kWsDirBytes = 128;        // the template folder text
inline constexpr int kWsIniBytes = 100;        // bytes of ODRIX4.INI that hold line 1
inline constexpr int kWsNumberChars = 9;       // characters of one definition number
inline constexpr int kWsMaxFields = 1000;      // field count a template may declare
inline constexpr int kWsRuleColumnLimit = 189; // a body rule starts before this column

// The reader's state: the folder and the template open between ws_open_template and
// ws_read_page_image.
struct WsState {
  char dir[kWsDirBytes] = {};
  FILE* file = nullptr;
  int row = -1;                 // the row whose template is open
  bool bad_count = false;       // the open template's field count lies outside 0..kWsMaxFields
  std::string name;             // the open template's file name
  int line = 0;                 // the line of it read last (1 for the first)
  bool line_open = false;       // the last read ended inside a line that goes on
  std::vector<std::string> problems;  // one line for the error list per refused template
};
WsState& ws_state();
// Closes an open template and forgets the folder.
void ws_reset();

// Reads line 1 of the configuration file in the Windows directory (the installation path)
// and sets the template folder "<path>\wsdir". 1, or 0 when the file cannot be opened.
int ws_set_template_dir();

// Chooses the template of row from name (the item table's template name, changed for some
// items by the edition and the project's settings), opens it and reads the field count and
// the layout number into the row's work area. 1, or -1 when it cannot be opened (or the row
// has no work area). The file stays open for the readers below.
int ws_open_template(int row, const char* name);

// Makes the row's zero-filled field array of field-count entries. 1, or -1 when the memory
// cannot be had.
int ws_alloc_fields(int row);

// Reads the field definitions and the item kind. 1, or -1 (the template closed) when a
// definition number is longer than kWsNumberChars, a definition line is not closed by its
// last '.', the field count lies outside 0..kWsMaxFields, the definitions are more or fewer
// than the field count, or the file ends before DDEF / DDEFX.
//
// Every refusal of a template (here and in ws_read_page_image) adds one line naming the
// template file and its line to ws_state().problems, for the program's error list.
int ws_read_field_defs(int row);

// Reads the page image, its end keyword and the table body, then closes the template. 1, or
// -1 (the template closed) when the page image has more than kWsImageLines lines, a body
// line more than kWsColumnRules bars, the body more than kWsRuleLines rule lines, an END,
// HEND or TEND template more placeholders than fields, a placeholder goes on past the
// end of a line (kWsLineBytes - 1 characters), or the page image or the body has no end
// keyword.
int ws_read_page_image(int row);

// Makes the value array of every field by its type, one slot per data line (two for the
// items 57, 60, 133 and 134). 1, or -1 when an allocation fails.
int ws_alloc_values(int row);

// Slots of each value array of the row: its data line count, doubled for the items 57, 60,
// 133 and 134; 0 for a row outside the table.
size_t ws_value_capacity(int row);
