// Stand-in until the item engine is built: no text item loads, so every text row stays
// unavailable, and there is nothing to lay out, paint, print or free.
#include "output/report/itm_engine.h"
#include "output/report/itm_screen.h"
#include "output/report/itm_text_print.h"

ItmState& itm_state() {
  static ItmState state;
  return state;
}
void itm_reset() { itm_state() = ItmState(); }

int32_t itm_engine(int mode, int, plat::Hwnd, plat::Dc*, plat::Metafile*, int, int) {
  return mode == itm_mode::load ? -1 : 0;
}
int itm_count_lines(int) { return -1; }
int itm_cover_page() { return 1; }
void itm_free_all() {}
int itm_put_head(int, int) { return 0; }
int dat_outp(int, int) { return 1; }
int itm_layout_body(int, int) { return 1; }
int itm_paint_rows(int, int) { return 0; }
int itm_paint_columns(int, int) { return 0; }
