// Drawing print driver: the page of a drawing item, its print scale and figures a sheet, and
// the figures of every chosen floor or frame line with their captions and page breaks.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/storage/wfc_tables.h"
#include "output/diagrams/leg_pages.h"
#include "output/drawings/drw_generate.h"
#include "output/drawings/drw_place.h"
#include "output/drawings/drw_plan.h"
#include "output/drawings/drw_prim.h"
#include "output/drawings/drw_view.h"
#include "output/print/prn_page.h"
#include "output/report/item_work.h"
#include "output/shell/outp_grid.h"
#include "output/shell/outp_items.h"
#include "output/shell/outp_main.h"
#include "output/shell/outp_select.h"

namespace {

constexpr int kLastNonFoundationRow = 129;  // rows after it print as foundation items
constexpr int kReferenceBytes = 9;          // of the chapter reference in the page title
constexpr double kPlanSpanPaper = 15, kPlanAcrossPaper = 20;  // mm the smallest plan spans show
constexpr double kFrameSpanPaper = 10, kFrameAcrossPaper = 13.333333333333334;

constexpr int32_t kCodeWallLength = -104, kCodeWallAxial = -203, kCodeReaction = -230, kCodeSeismicAxial = -235,
                  kCodeOutline = -258, kCodeOutlineElevation = -359;

bool drw_print_frames(const DrwContext& c) { return c.category == 3 || c.category == 4; }

int16_t drw_print_item_code(int row) {
  const ItemWork* w = itw_row(row);
  return w != nullptr ? w->field_count : 0;
}

// The foundation plans drawn twice as large, one figure at the page centre.
bool foundation_plan(int32_t code) { return code <= -231 && code >= -234; }

// The diagrams printed one a page at the scale that fills it.
bool page_filling(int32_t code) {
  switch (code) {
    case -409: case -410: case -411: case -412: case -413: case -462: case -457: case -460: case -461:
      return true;
    default:
      return false;
  }
}

bool chosen(const PrintLineEntry* list, int32_t count, int32_t entry) {
  return list != nullptr && entry >= 0 && entry < count && list[entry].selected == 1;
}

// The first caption of a figure.
std::string caption(int32_t code, int category, const std::string& name) {
  char text[160];
  if (category == 1 && code == kCodeWallLength)
    std::snprintf(text, sizeof text, "[%s] 単位：mm", name.c_str());
  else if (code == kCodeOutlineElevation)
    std::snprintf(text, sizeof text, "[%s]  壁位置 上段:壁リスト名称 下段:開口リスト名称", name.c_str());
  else
    std::snprintf(text, sizeof text, "[%s]", name.c_str());
  return text;
}

// The second and third captions of the items that have them.
void more_captions(int32_t code, std::string& second, std::string& third) {
  second.clear();
  third.clear();
  if (code == kCodeSeismicAxial) second = "上段：左加力時  下段：右加力時";
  if (code == kCodeReaction) {
    second = "部材位置   上段：部材番号  下段：重量(kN)";
    third = "床(ﾌｰﾁﾝｸﾞ) 上段： 床(ﾌｰﾁﾝｸﾞ)番号  下段()：接地圧(kN/m2)";
  }
}

// The heading note of the wall axial-force plan, by the options of dialog 552.
const char* axial_note() {
  const OutSelState& s = outp_select_state();
  if (!s.axial) return "壁NO";
  if (!s.seismic_axial) return "壁NO　 長期軸力（KN)";
  return "壁NO　 上段：長期軸力  下段：地震荷重軸力（KN)";
}

int header_row() { return prn_state().header.header_row; }

// Prints a caption at the paper position (left aligned, 6 points).
void label_at(DrwContext& c, double x, double y, const std::string& text) {
  if (text.empty()) return;
  std::string t = text;
  drw_label(c, 0, 0, x, y, t.data());
}

constexpr int kNoteColumn = 110;  // of the note of labels left out on a one-figure page
constexpr int kNoteBytes = 40;
PrnPoint g_note_at;  // its place on a page of more figures

// Keeps the labels of the open figure clear of a text of so many bytes the page prints in its
// grid at the column and row (the note of labels left out: with the gaps between labels).
void reserve_grid_text(DrwContext& c, int column, int row, size_t bytes, bool note = false) {
  const PageGrid& g = prn_state().grid;
  if (!c.holding || bytes == 0 || g.cell_width <= 0 || g.cell_height <= 0) return;
  const double mm = 25.4 / prn_dpi();
  DrwHeldLabel l;
  l.fixed = true;
  l.reserved = true;
  l.note = note;
  l.box.left = (kPrnGridOrigin + column * g.cell_width) * mm;
  l.box.right = l.box.left + static_cast<double>(bytes) * g.cell_width * mm;
  l.box.top = c.paper_height - (kPrnGridOrigin + row * g.cell_height) * mm;
  l.box.bottom = l.box.top - g.cell_height * mm;
  c.held_labels.push_back(std::move(l));
}

// The captions of the current figure: on a one-figure page in the grid rows under the header
// (with the place of the note of labels left out beside them), else just above the figure.
void print_captions(DrwContext& c, const std::string& first, const std::string& second, const std::string& third) {
  if (c.layout == 0) {
    prn_text(20, header_row() + 3, first);
    if (!second.empty()) prn_text(30, header_row() + 3, second);
    if (!third.empty()) prn_text(30, header_row() + 4, third);
    reserve_grid_text(c, 20, header_row() + 3, first.size());
    reserve_grid_text(c, 30, header_row() + 3, second.size());
    reserve_grid_text(c, 30, header_row() + 4, third.size());
    reserve_grid_text(c, kNoteColumn, header_row() + 3, kNoteBytes, true);
    return;
  }
  double y = c.figure_y + 20 + 10 + c.extent_y / c.print_scale;
  label_at(c, c.figure_x + 5, y, first);
  label_at(c, c.figure_x + 20, y, second);
  label_at(c, c.figure_x + 20, y - 3, third);
  // The note's place: on the captions' line, after them.
  constexpr double kNoteGap = 3;  // mm
  g_note_at = {c.figure_x + 20, y};
  for (const auto& [x, text] : {std::pair{c.figure_x + 5, first}, std::pair{c.figure_x + 20, second}}) {
    std::string t = text;
    if (!t.empty()) g_note_at.x = std::max(g_note_at.x, drw_label_box(0, 0, x, y, drw_text_len(t.data())).right + kNoteGap);
  }
  if (c.holding) {
    DrwHeldLabel l;
    l.fixed = l.reserved = l.note = true;
    l.box = drw_label_box(0, 0, g_note_at.x, g_note_at.y, kNoteBytes);
    c.held_labels.push_back(std::move(l));
  }
}

// The note of a figure whose labels could not all be placed within its frame: on a one-figure
// page at the right of the captions' row, else on the captions' line after them.
void print_left_out(DrwContext& c) {
  if (c.left_out <= 0) return;
  char note[96];
  std::snprintf(note, sizeof note, "※紙面に収まらない表示 %d 件を省略", c.left_out);
  if (c.layout == 0) {
    prn_text(kNoteColumn, header_row() + 3, note);
    return;
  }
  label_at(c, g_note_at.x, g_note_at.y, note);
}

// The box the labels of the current figure keep within: the printable area of the page, less a
// millimetre, below the page header's row.
DrwLabelBox figure_frame(const DrwContext& c) {
  DrwLabelBox f{1, 1, c.paper_width - 1.0, c.paper_height - 1.0};
  const PageGrid& g = prn_state().grid;
  if (g.cell_height > 0) {
    constexpr double kMmPerInch = 25.4;
    const double header_foot = (kPrnGridOrigin + (header_row() + 1.0) * g.cell_height) * kMmPerInch / prn_dpi();
    f.top = std::min(f.top, c.paper_height - header_foot);
  }
  return f;
}

// Makes figure n the current one.
void use_figure(DrwContext& c, int n) {
  c.figure_x = c.figure_origin[n].x;
  c.figure_y = c.figure_origin[n].y;
}

// Figures a sheet of a layout of 1 to 3.
int sheet_figures(int layout) { return layout == 3 ? 4 : 2; }

// Blank text on the second-to-last row: the page counts as full.
void drw_print_fill_page() { prn_text(0, prn_rows_per_page() - 2, " "); }

// Floors of a storey or floor plan.
int32_t print_floors(DrwContext& c, int row, int16_t code, int32_t count, bool one_drawing) {
  const GridState& g = outp_grid();
  int32_t result = -1;
  int32_t drawn = 0;
  drw_place_figure(c);
  std::string second, third;
  more_captions(code, second, third);
  for (int32_t f = c.category == 1 ? 1 : 0; f < g.nz; ++f) {
    if (one_drawing && f != 0) break;
    int32_t entry = c.category == 1 ? g.nz - f : g.nz - 1 - f;
    if (!chosen(g.floors, g.floor_count, entry)) continue;
    ++drawn;
    std::string first = caption(code, c.category, outp_wkai_name(c.category == 1 ? g.nz - f : g.nz - 1 - f, c.category == 1));
    if (code == kCodeWallAxial) prn_text(30, header_row() + 3, axial_note());
    use_figure(c, c.layout == 4 ? 0 : c.figure);
    drw_figure_begin(c, figure_frame(c));
    if (code == kCodeWallAxial) reserve_grid_text(c, 30, header_row() + 3, std::strlen(axial_note()));
    if (code != kCodeOutline) drw_grid_lines(c, 1, nullptr, c.category, f);
    drw_paper_grid_dims(c);
    result = drw_generate(c, 1, 1, nullptr, 0, row, f);
    print_captions(c, first, second, third);
    drw_figure_end(c);
    print_left_out(c);
    if (c.layout == 0) {
      if (drawn < count) prn_new_page();
    } else if (c.layout == 4) {
      if (drawn < count) prn_new_page();
    } else {
      ++c.figure;
      if (drawn < count && c.figure % sheet_figures(c.layout) == 0) {
        prn_new_page();
        c.figure = 0;
      }
    }
    drw_print_fill_page();
  }
  return result;
}

// Whether frame line p of a direction has anything to draw, by the drawing's own check as the
// start-up check asks it: a line without any of the item's values would print its frame alone.
bool line_shows(DrwContext& c, int row, int direction, int32_t p) {
  ItemWork* w = itw_row(row);
  if (w == nullptr) return true;
  const int16_t saved = itw_draw_direction(*w);
  itw_draw_direction(*w) = static_cast<int16_t>(direction);
  const bool shows = drw_generate(c, 0, drw_mode::check, nullptr, 0, row, p) == 1;
  itw_draw_direction(*w) = saved;
  return shows;
}

// The frame lines to print: those chosen that have something to draw, by entry of the line list.
std::vector<bool> lines_to_print(DrwContext& c, int row, int32_t x_entries) {
  const GridState& g = outp_grid();
  std::vector<bool> print(static_cast<size_t>(std::max<int32_t>(g.line_count, 0)), false);
  for (int direction = 0; direction < 2; ++direction) {
    const int32_t along = direction == 0 ? g.ny : g.nx;
    for (int32_t p = 1; p < along - 1; p += 2) {
      const int32_t entry = direction == 0 ? p / 2 : x_entries + p / 2;
      if (chosen(g.lines, g.line_count, entry)) print[static_cast<size_t>(entry)] = line_shows(c, row, direction, p);
    }
  }
  return print;
}

// Frame lines of one direction: 0 the X frame lines (at odd y), 1 the Y frame lines (odd x).
int32_t drw_print_print_lines(DrwContext& c, int row, int16_t code, int direction, int32_t count, int32_t y_chosen,
                    int32_t x_entries, const std::vector<bool>& print, int32_t result) {
  const GridState& g = outp_grid();
  int32_t along = direction == 0 ? g.ny : g.nx;
  int32_t drawn = 0;
  for (int32_t p = 1; p < along - 1; p += 2) {
    int32_t entry = direction == 0 ? p / 2 : x_entries + p / 2;
    if (entry < 0 || entry >= static_cast<int32_t>(print.size()) || !print[static_cast<size_t>(entry)]) continue;
    ++drawn;
    std::string first = caption(code, c.category, outp_line_name(direction == 0 ? F_WSPY : F_WSPX, p / 2));
    use_figure(c, c.figure);
    drw_figure_begin(c, figure_frame(c));
    result = drw_generate(c, 1, 1, nullptr, 0, row, p);
    drw_paper_grid_dims(c);
    drw_print_fill_page();
    print_captions(c, first, "", "");
    drw_figure_end(c);
    print_left_out(c);
    if (c.layout == 0) {
      if (drawn < count) prn_new_page();
      continue;
    }
    ++c.figure;
    if (p >= along - 2 || c.figure % sheet_figures(c.layout) != 0) continue;
    if (drawn < count || y_chosen > 0) prn_new_page();
    c.figure = 0;
  }
  return result;
}

}  // namespace

int drw_page_setup(DrwContext& c, plat::PrinterDc* dc) {
  if (dc == nullptr) return -1;
  const PageGrid& grid = prn_state().grid;
  // The printable area of the library's page, landscape.
  int32_t longer = std::max(grid.page_width, grid.page_height), shorter = std::min(grid.page_width, grid.page_height);
  c.paper_width = longer - 2;
  c.paper_height = shorter;
  c.area_width = c.paper_width - 20 - 10;
  c.area_height = c.paper_height - 20 - 20;
  const double p = c.paper_width, q = c.paper_height;
  c.centre_one = {c.area_width / 2.0 + 20, c.area_height / 2.0 + 20};
  c.centre_left = (p / 2 - 20 - 10) / 2 + 20;
  c.centre_right = p / 2 + c.centre_left;
  c.centre_upper = q / 2 + (q / 2 - 20 - 20) / 2 + 20;
  c.centre_lower = (q / 2 - 20 - 20) / 2 + 20;
  c.layout = c.layout_plan = c.layout_x = c.layout_y = 0;
  c.figure = 0;

  const ReportItem* item = outp_item(c.row);
  std::string reference = item != nullptr && item->reference != nullptr ? item->reference : "";
  if (!reference.empty() && reference[0] == '8') {
    int edition = outp_select_state().edition;
    reference = edition == 1 ? reference.substr(0, 2) : edition == 3 ? reference.substr(std::min<size_t>(2, reference.size()), 2) : "";
  }
  reference = reference.substr(0, kReferenceBytes);
  char title[128];
  std::snprintf(title, sizeof title, "《  %-7s %-19s  》", reference.c_str(),
                item != nullptr && item->title != nullptr ? item->title : "");
  prn_set_header_title(title, c.row > kLastNonFoundationRow ? 1 : 0);
  return 0;
}

void drw_print_scale(DrwContext& c) {
  const GridState& g = outp_grid();
  int16_t code = drw_print_item_code(c.row);
  c.extent_x = c.extent_xx = c.extent_xy = c.extent_y = 0;
  c.layout_plan = c.layout_x = c.layout_y = 0;
  c.span_x = c.span_y = 9999.0;
  c.frame_margin = drw_print_frames(c) ? drw_largest_beam_depth() : 0;
  c.print_scale = 10.0;
  auto smallest = [](double& s, int32_t d) {
    if (d >= 0 && d < s) s = d;
  };
  DrwPoint a, b;
  if (!drw_print_frames(c)) {
    int32_t reach[2] = {0, 0};
    if (drw_cantilever_item(code)) drw_cantilever_reach(reach);
    for (int32_t l = 0; l < g.nz; ++l) {
      for (int32_t x = 1; x < g.nx - 1; x += 2)
        for (int32_t y = 2; y < g.ny - 2; y += 2) {
          if (!drw_node(x, y - 1, l, &a) || !drw_node(x, y + 1, l, &b) || b.y - a.y == 0) continue;
          smallest(c.span_y, b.y - a.y);
          c.extent_y = std::max<double>(c.extent_y, b.y);
        }
      for (int32_t y = 1; y < g.ny - 1; y += 2)
        for (int32_t x = 2; x < g.nx - 2; x += 2) {
          if (!drw_node(x - 1, y, l, &a) || !drw_node(x + 1, y, l, &b) || b.x - a.x == 0) continue;
          smallest(c.span_x, b.x - a.x);
          c.extent_x = std::max<double>(c.extent_x, b.x);
        }
    }
    // The names' coordinates as stored: the screen subtracts the shift, the paper does not.
    c.extent_x = std::max<double>(c.extent_x, drw_name_coordinate(g.nx - 2, 0, 0));
    c.extent_y = std::max<double>(c.extent_y, drw_name_coordinate(0, g.ny - 2, 0));
    c.extent_x += reach[0];
    c.extent_y += reach[1];
  } else {
    for (int direction = 0; direction < 2; ++direction) {
      // Lines of direction 0 lie on the Y grid lines (odd y) and run in x.
      int32_t lines = direction == 0 ? g.ny : g.nx, along = direction == 0 ? g.nx : g.ny;
      double& extent = direction == 0 ? c.extent_xx : c.extent_xy;
      for (int32_t line = 1; line < lines - 1; line += 2) {
        auto node = [&](int32_t at, int32_t l, DrwPoint* p) {
          return direction == 0 ? drw_node(at, line, l, p) : drw_node(line, at, l, p);
        };
        for (int32_t at = 1; at < along - 1; at += 2)
          for (int32_t l = 0; l + 1 < g.nz; ++l) {
            if (!node(at, l, &a) || !node(at, l + 1, &b) || b.z - a.z == 0) continue;
            smallest(c.span_y, b.z - a.z);
            c.extent_y = std::max<double>(c.extent_y, b.z + c.frame_margin);
          }
        for (int32_t l = 0; l < g.nz; ++l)
          for (int32_t at = 2; at < along - 2; at += 2) {
            if (!node(at - 1, l, &a) || !node(at + 1, l, &b)) continue;
            int32_t d = direction == 0 ? b.x - a.x : b.y - a.y;
            if (d == 0) continue;
            smallest(c.span_x, d);
            extent = std::max<double>(extent, direction == 0 ? b.x : b.y);
          }
      }
    }
    c.extent_xx = std::max<double>(c.extent_xx, drw_name_coordinate(g.nx - 2, 0, 0));
    c.extent_xy = std::max<double>(c.extent_xy, drw_name_coordinate(0, g.ny - 2, 0));
    c.extent_x = std::max(c.extent_xx, c.extent_xy);
  }

  const double w = c.area_width, h = c.area_height;
  double scale;
  if (c.span_y < c.span_x)
    scale = c.span_y / (drw_print_frames(c) ? kFrameSpanPaper : kPlanSpanPaper);
  else
    scale = c.span_x / (drw_print_frames(c) ? kFrameAcrossPaper : kPlanAcrossPaper);
  if (foundation_plan(code)) scale /= 2;
  if (c.extent_x / scale > w) scale = c.extent_x / w;
  if (c.extent_y / scale > h) scale = c.extent_y / h;

  if (!drw_print_frames(c)) {
    int layout = 0;
    if (c.extent_y / scale < (h - 20 - 20) / 2) layout = 2;
    if (c.extent_x / scale < (w - 20 - 10) / 2) layout = layout == 0 ? 1 : 3;
    if (foundation_plan(code)) layout = 4;
    c.layout_plan = layout;
  } else {
    int lx = 0, ly = 0;
    if (c.extent_y / scale < (h - 40) / 2) lx = ly = 2;
    if (c.extent_xx / scale < (w - 30) / 2) lx = lx == 0 ? 1 : 3;
    if (c.extent_xy / scale < (w - 30) / 2) ly = ly == 0 ? 1 : 3;
    if (lx != ly) {
      if (lx == 3 && (g.ny - 1) / 2 < 3) lx = 1;
      if (ly == 3 && (g.nx - 1) / 2 < 3) ly = 1;
    }
    c.layout_x = lx;
    c.layout_y = ly;
    if (page_filling(code)) {
      c.layout_x = c.layout_y = 0;
      scale = c.extent_y / (h - 40);
      scale = std::max({scale, c.extent_xx / w, c.extent_xy / w});
    }
  }
  // An empty model would leave no scale to divide by.
  c.print_scale = scale > 0 ? scale : 1.0;
  c.layout = drw_print_frames(c) ? (c.paper_direction == 0 ? c.layout_x : c.layout_y) : c.layout_plan;
}

void drw_place_figure(DrwContext& c) {
  double e = !drw_print_frames(c) || c.layout == 4 ? c.extent_x : (c.paper_direction == 0 ? c.extent_xx : c.extent_xy);
  double hx = e / 2 / c.print_scale + 20, hy = c.extent_y / 2 / c.print_scale + 20;
  auto place = [&](int n, double cx, double cy) { c.figure_origin[n] = {cx - hx, cy - hy}; };
  const double mid_x = c.area_width / 2.0 + 20, mid_y = c.area_height / 2.0 + 20;
  switch (c.layout) {
    case 1:
      place(0, c.centre_left, mid_y);
      place(1, c.centre_right, mid_y);
      break;
    case 2:
      place(0, mid_x, c.centre_upper);
      place(1, mid_x, c.centre_lower);
      break;
    case 3:
      place(0, c.centre_left, c.centre_upper);
      place(1, c.centre_right, c.centre_upper);
      place(2, c.centre_left, c.centre_lower);
      place(3, c.centre_right, c.centre_lower);
      break;
    default:
      place(0, c.centre_one.x, c.centre_one.y);
      break;
  }
}

int32_t drw_print(plat::PrinterDc* dc, int row, int printed_before) {
  DrwContext& c = drw_shared();
  const GridState& g = outp_grid();
  c.row = row;
  int16_t code = drw_print_item_code(row);
  c.category = static_cast<int16_t>(code / -100);
  int32_t count = 0;
  for (int32_t e = 0; e < g.nz; ++e) count += chosen(g.floors, g.floor_count, e) ? 1 : 0;
  bool one_drawing = false;
  int kind_index = drw_kind_index(code);
  if (kind_index >= 30 && kind_index <= 34 && count == g.nz) {
    one_drawing = true;
    count = 1;
  }
  if (c.category == 1) {
    // The first entry is the top level: no storey stands on it.
    if (chosen(g.floors, g.floor_count, 0)) --count;
    if (count < 1) return 0;
  }
  if (drw_page_setup(c, dc) == -1) return -1;
  if (printed_before > 0)
    prn_new_page();
  else
    prn_page_header(1);
  if (row >= 0 && row < kOutpPageSlots) outp_state().page_index[row] = prn_current_page();
  c.paper_direction = 0;
  drw_print_scale(c);
  c.figure = 0;
  leg_frame_diagram(row);

  int32_t result = -1;
  if (!drw_print_frames(c)) {
    c.layout = c.layout_plan;
    result = print_floors(c, row, code, count, one_drawing);
  } else {
    int32_t x_entries = 0, x_chosen = 0, y_chosen = 0;
    for (int32_t e = 0; e < g.line_count && g.lines != nullptr; ++e) x_entries += g.lines[e].direction == 0 ? 1 : 0;
    const std::vector<bool> print = lines_to_print(c, row, x_entries);
    for (int32_t e = 0; e < g.line_count && g.lines != nullptr; ++e)
      if (print[static_cast<size_t>(e)]) (g.lines[e].direction == 0 ? x_chosen : y_chosen) += 1;
    c.paper_direction = 0;
    c.layout = c.layout_x;
    drw_place_figure(c);
    result = drw_print_print_lines(c, row, code, 0, x_chosen, y_chosen, x_entries, print, result);
    c.paper_direction = 1;
    // A new sheet for the Y frame lines unless they can go on with the X lines' layout; none
    // when no Y frame line follows, so no page is left empty.
    bool full = c.layout_x == 0 || c.figure == (c.layout_x == 3 ? 4 : 2);
    if (y_chosen > 0 && (c.layout_y != c.layout_x || full)) {
      if (!prn_state().grid.page_started)
        prn_page_header(1);
      else if (prn_rows_used() > header_row())
        prn_new_page();
      c.figure = 0;
    }
    c.layout = c.layout_y;
    drw_place_figure(c);
    result = drw_print_print_lines(c, row, code, 1, y_chosen, 0, x_entries, print, result);
  }
  outp_state().drawing_printed = 1;
  return result;
}
