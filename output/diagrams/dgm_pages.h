// Printed pages of the diagrams and pile items that the print job calls by item code: the
// basement stress and load diagram pages, the pile N-M interaction diagrams and the pile
// vertical bearing capacity table.
#pragma once

#include "common/platform/printer.h"

// Prints the basement diagram pages of every designed basement record when the diagram option
// of the output selection is on (it reads OUT_MEMO itself). Returns 0.
int dgm_basement_pages(plat::PrinterDc* dc, int printed_before);

// Prints the pile N-M interaction diagram pages (X and Y), starting with a page header (on a
// new page when printed_before is set) and recording the first page of row. 0, or -1 when the
// pile section table has no record.
int pnm_print(plat::PrinterDc* dc, int row, int printed_before);

// Prints the pile vertical bearing capacity table pages. -1 (nothing printed) when FTVERP
// has no record.
int pbc_print();
