// Drawing view: a drawing item laid out and painted in its child window, and the check at
// start-up whether an item has anything to draw.
#pragma once

#include <cstdint>

#include "common/platform/dc.h"
#include "common/platform/printer.h"
#include "common/platform/window.h"
#include "output/drawings/drw_context.h"

// Check: 1 when any floor or frame line of the row has something to draw, else -1 (window and
// context none, positions -1). Create: lays the drawing out and stores its extent. Paint:
// draws it at the scroll positions (rows and character columns).
int32_t drw_view(int mode, plat::Hwnd window, plat::Dc* dc, int row, int scroll_row, int scroll_column);

// Prints the drawing item of row, one drawing a page, for the floors or frame lines chosen in
// the lists of the output selection; starts with a page header on the current page when
// printed_before is 0, else on a new page; records its first page in the page index and sets
// the page-header title to its own. Needs the current drawing category set first.
int32_t drw_print(plat::PrinterDc* dc, int row, int printed_before);
