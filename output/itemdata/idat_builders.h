// Item data builders of the record loop: the builders that fill one value line from one record
// of the item's listed table, found by item code.
#pragma once

// One step of the record loop: the item, the record to list and the line to fill.
struct IdatLine {
  int code;
  int row;
  int record;   // record index i, from 0 while below records
  int records;  // the item's record count (its data line count)
  int line;     // the line to fill; a builder of a one-line sheet may set it back to 0
};

// Fills line l.line from record l.record: 1 when the record gave the line, 0 when it gives no
// line, kIdatLastLine when it gave the line and the list ends with it, -1 when a read the item
// cannot do without failed.
inline constexpr int kIdatLastLine = 2;
using IdatLineBuilder = int (*)(IdatLine& l);

// The builders of the masters, building, storey and settings items; null for another code.
IdatLineBuilder idat_input_builder(int code);
// The builders of the overview sheet (20), the design overview (310) and the contents page
// (557); null for another code.
IdatLineBuilder idat_sheet_builder(int code);
