// Report item engine: the one entry through which the output program handles a text report
// item. It loads the item (line count, template, item data), lays it out for the screen into
// a page-image metafile, paints it in its child window and prints it; it also decides how
// many data lines an item has, formats one value as text, prints the cover page and frees
// every item's memory at the end. Drawing items (code -100 or below) do not pass through it;
// the graph items 500 and 501 go to their own painters.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/platform/dc.h"
#include "common/platform/metafile.h"
#include "common/platform/window.h"

// Modes of itm_engine.
namespace itm_mode {
constexpr int paint = 0;
constexpr int print = 1;
constexpr int layout = 2;
constexpr int load = 3;
}  // namespace itm_mode

// The engine's state, set on every call.
struct ItmState {
  int16_t mode = 0;
  int16_t code = 0;             // item code of the row
  plat::Hwnd window = 0;        // the item's child window (paint, lay out)
  plat::Dc* dc = nullptr;       // the window's or the paint context
  plat::Metafile* target = nullptr;  // lay out: the metafile recorded; paint: the one played
  plat::Dc* draw_dc = nullptr;  // where the screen primitives draw when not into target
  int first_line = 0;           // scroll position in lines and character columns
  int first_column = 0;
  int char_width = 0;           // average character width of the context's font
  int line_height = 0;          // character height plus external leading
  int half_width = 0;
  int half_line = 0;
  int head_right_edge = 0;      // left by the last itm_put_head
  // The item data of a load; null: idat_dispatch (tests put their own).
  int (*builder)(int code, int row) = nullptr;
};
ItmState& itm_state();
// Forgets the state, the builder included (tests).
void itm_reset();

// Handles one text item row in a mode. Load: 1 (a scrolled item or a graph) or 0 (a plain
// item) on success; -1 no data lines, -2 no template, -3 no field memory, -4 bad field
// definitions, -5 bad page image, -6 no value memory, -7 the item data failed. Paint: 0, or
// -1 when the page image cannot be played. Print and lay out: 0.
int32_t itm_engine(int mode, int row, plat::Hwnd window, plat::Dc* dc, plat::Metafile* target, int first_line,
                   int first_column);

// Sets the row's data line count (value_slots) from the project database; lines used, widest
// line and record count become 0. 1 when the item has data lines, -1 when it has none, a
// table it must read cannot be read, or (item 59) the first byte of HOSF is 0.
int itm_count_lines(int row);

// The value of one field for one record as text, by the field's type, into buffer of size
// bytes (at least 1); the text is cut to fit. A type without values leaves the buffer alone.
void itm_format_field(int row, int field, int record, char* buffer, size_t size);

// value rounded half away from zero at the last of the decimals of shape (width.decimals,
// 6.2: width 6, 2 decimals) and written right-aligned in the width, cut to fit size bytes.
void itm_format_rounded(double shape, float value, char* buffer, size_t size);

// Prints the cover page: the building and designer names of WEBASE in the signature block.
// Returns 1.
int itm_cover_page();

// Frees the value and field arrays of every loaded item, then the work block.
void itm_free_all();
