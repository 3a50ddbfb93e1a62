// Test support: one drawing item of a project drawn as the output program draws it, on screen
// (created, then painted with its bands into an off-screen client area, as PNG) and on paper
// (every chosen floor or frame line through the print driver on the PDF printer), with the
// primitives' log on request. The command drw_render and the drawing tests share it.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "common/platform/dc.h"
#include "common/platform/png.h"
#include "common/platform/script.h"
#include "common/platform/syscolour.h"
#include "common/platform/text.h"
#include "common/storage/wfc_state.h"
#include "common/storage/wfc_tables.h"
#include "output/drawings/drw_context.h"
#include "output/drawings/drw_view.h"
#include "output/print/prn_page.h"
#include "output/report/item_work.h"
#include "output/shell/outp_fonts.h"
#include "output/shell/outp_grid.h"
#include "output/shell/outp_items.h"
#include "output/shell/outp_main.h"
#include "output/shell/outp_memory.h"

namespace drw_render {

inline constexpr int kDrawingFontHeight = -20;  // the drawing child's measuring font
inline constexpr int kTopGap = 5;               // pixels the child keeps above the drawing

// Loads project n's plan model, the frame-line and floor lists (every entry chosen) and the
// work block as the output program does at start-up. 0, or the failing step's negative code.
inline int open_project(int n) {
  wfc_select(static_cast<int16_t>(n));
  outp_grid_reset();
  if (int r = M_INIT(); r < 0) return r;
  if (!outp_shift_coordinates()) return -100;
  OutpState& s = outp_state();
  wfc_read(F_WKIBO, 0, 1, &s.wkibo);
  GridState& g = outp_grid();
  int storeys = s.wkibo.above + s.wkibo.basement + s.wkibo.penthouse;
  g.line_count = outp_line_entries(s.wkibo.spans_x, s.wkibo.spans_y);
  g.lines = static_cast<PrintLineEntry*>(outp_galloc(sizeof(PrintLineEntry) * (static_cast<size_t>(g.line_count) + 2)));
  g.floor_count = outp_floor_entries(storeys);
  g.floors = static_cast<PrintLineEntry*>(outp_galloc(sizeof(PrintLineEntry) * (static_cast<size_t>(g.floor_count) + 2)));
  if (g.lines == nullptr || g.floors == nullptr) return -101;
  outp_build_line_list(g.lines, s.wkibo.spans_x, s.wkibo.spans_y);
  outp_build_floor_list(g.floors, storeys);
  if (!itw_alloc_block()) return -102;
  return 0;
}

// The first row of the item table with the code; -1 when none.
inline int row_of(int code) {
  for (int row = 0; row < kItemRows; ++row)
    if (const ReportItem* it = outp_item(row); it != nullptr && it->code == code) return row;
  return -1;
}

// The row's drawing settings as start-up leaves them, then the view's choice: the direction
// and the floor or frame line, and the size setting.
inline void set_row(int row, int direction, int32_t index, int size) {
  ItemWork& w = *itw_row(row);
  int code = outp_item(row)->code;
  itw_draw_code(w) = static_cast<int16_t>(code);
  itw_draw_direction(w) = static_cast<int16_t>(direction);
  itw_draw_xline(w) = 1;
  itw_draw_yline(w) = 1;
  itw_draw_floor(w) = code / -100 == 1 ? 1 : 0;
  itw_draw_size(w) = size;
  if (code / -100 >= 3)
    (direction == 0 ? itw_draw_xline(w) : itw_draw_yline(w)) = index;
  else
    itw_draw_floor(w) = index;
}

// One primitive as a line of the log.
inline std::string record_line(const DrwRecord& r) {
  std::string s = r.what + " mode=" + std::to_string(r.mode);
  char buf[64];
  for (const DrwPoint& p : r.model) s += plat::sformat(" m(%d,%d)", p.x, p.y);
  for (const plat::Point& p : r.screen) s += plat::sformat(" s(%d,%d)", p.x, p.y);
  for (const PrnPoint& p : r.paper) {
    std::snprintf(buf, sizeof buf, " p(%.2f,%.2f)", p.x, p.y);
    s += buf;
  }
  if (!r.text.empty()) s += " \"" + r.text + "\"";
  if (r.line_type) s += " type=" + std::to_string(r.line_type);
  return s;
}

inline bool write_log(const std::string& path, const std::vector<DrwRecord>& log) {
  std::ofstream out(path, std::ios::binary);
  for (const DrwRecord& r : log) out << record_line(r) << '\n';
  return static_cast<bool>(out);
}

// The screen drawing of row in a client area of width x height, scrolled as a new child
// window is (to the bottom, so that the lower band shows), as the child paints it.
inline plat::Surface paint(int row, int width, int height, std::vector<DrwRecord>* log) {
  DrwContext& c = drw_shared();
  c.client = plat::Rect{0, 0, width, height};
  c.window_colour = plat::sys_colour(plat::colour::window);
  c.text_colour = plat::sys_colour(plat::colour::window_text);
  c.recorder = log;
  drw_view(drw_mode::create, 0, nullptr, row, 0, 0);
  int content = itw_draw_height(*itw_row(row));
  plat::TextMetrics tm = outp_create_screen_font(kDrawingFontHeight).metrics();
  int line = std::max(1, tm.height + tm.external_leading);
  int v_pos = std::max(0, (content - height) / line + 1);
  plat::Surface s(width, height, c.window_colour);
  plat::Dc dc(s);
  dc.select_font(outp_create_screen_font(kDrawingFontHeight));
  dc.set_clip(plat::Region(plat::Rect{c.left_margin, 0, width, height}));
  c.band_line = kTopGap - v_pos * line + content - c.base_line;
  dc.set_text_colour(c.text_colour);
  dc.set_bk_colour(c.window_colour);
  drw_view(drw_mode::paint, 0, &dc, row, v_pos, 0);
  c.recorder = nullptr;
  return s;
}

// The printed item on the PDF printer into pdf_path (the root's WIN.INI must name the PDF
// printer): the print dialog answered by a script, A4, the document closed after the item.
// The driver's result; -1000 when no document could be opened.
inline int print(int row, const std::string& pdf_path, std::vector<DrwRecord>* log) {
  setenv("VERTA_PRINT_FILE", pdf_path.c_str(), 1);
  std::string err;
  plat::script_load_text("window \xE5\x8D\xB0\xE5\x88\xB7\nanswer OK\n", &err);  // 印刷
  plat::PrinterDc* dc = prn_open_doc(0, 1, 1, "ravlet", "4.00", 1, 9, "", 1, 0);
  if (dc == nullptr) return -1000;
  DrwContext& c = drw_shared();
  c.recorder = log;
  c.category = static_cast<int16_t>(outp_item(row)->code / -100);
  int r = drw_print(dc, row, 0);
  c.recorder = nullptr;
  prn_end_doc(0);
  return r;
}

}  // namespace drw_render
