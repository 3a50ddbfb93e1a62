// The graph items 500 and 501: set-up and positions on the screen or the printed page, the
// data of each item, the frame with its grid and labels, and the series with their markers.
#include "output/diagrams/dgm_graphs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "common/platform/syscolour.h"
#include "common/platform/text.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ckw_kai.h"
#include "common/tables/kw_jis.h"
#include "common/tables/kw_wind.h"
#include "common/tables/wkai.h"
#include "common/tables/wkibo.h"
#include "output/drawings/drw_prim.h"
#include "output/print/prn_page.h"
#include "output/report/item_work.h"
#include "output/shell/outp_fonts.h"
#include "output/shell/outp_main.h"
#include "output/shell/outp_select.h"

namespace {

// Draws a storey graph of two panels, X on the left and Y on the right, onto either a window's
// context or the printer's. One GraphWork carries the state of a call: the set-up fills in the
// storeys, the value table, the axis maximum and the positions, and the grid and plot steps then
// only read them. The order is therefore fixed: text metrics first, then data, axis, positions,
// legend, grid and series. A counting pass goes through the set-up and the page handling but draws
// nothing. Line and marker output goes through two helpers that choose the device, so the plotting
// code is the same for both.
constexpr int kScreenFontHeight = -13;
// Floors for the spacing in device units: a small window or many storeys may push the graph past
// its area, but the level lines stay apart.
constexpr int kMinBand = 10, kMinPrinterColumn = 10;
constexpr int kStrengthValues = 8;  // Qu[2][2] and Qun[2][2] of a storey
constexpr int kShearValues = 4;     // Qi X, Qi Y, wind X, wind Y

// True in the pass that only counts pages. Page starts and page numbers must come out the same in
// both passes, so only drawing may depend on this.
bool counting() { return outp_state().counting != 0; }

// ---- output on the screen or the printer ----

void segment(GraphWork& g, int x1, int y1, int x2, int y2, const plat::Pen& pen) {
  // The screen takes precedence when both contexts are set. The previous pen is put back after
  // each line, so callers need not track the selected pen.
  if (g.screen) {
    const plat::Pen old = g.screen->select_pen(pen);
    g.screen->move_to(x1, y1);
    g.screen->line_to(x2, y2);
    g.screen->select_pen(old);
  } else if (g.printer) {
    const plat::Pen old = g.printer->select_pen(pen);
    g.printer->move_to(x1, y1);
    g.printer->line_to(x2, y2);
    g.printer->select_pen(old);
  }
}

// A series segment (recorded for the tests).
void series_segment(GraphWork& g, int x1, int y1, int x2, int y2, uint32_t colour, bool dotted) {
  segment(g, x1, y1, x2, y2,
          dotted ? plat::Pen::styled(plat::PenStyle::dot, colour) : plat::Pen::solid(colour, 1));
  // Radius 0 marks the entry as a segment. Grid lines and the legend's line samples call segment
  // directly and are not recorded.
  if (g.recorder) g.recorder->push_back({x1, y1, x2, y2, 0, colour, 0, dotted});
}

// x and y are the centre; the printer's ellipse takes the enclosing box, hence the centre plus and
// minus r on both axes.
void marker(GraphWork& g, int x, int y, int r, uint32_t pen, uint32_t fill) {
  if (g.screen) {
    DrwContext c;
    drw_circle(c, g.screen, x, y, r, pen, fill);
  } else if (g.printer) {
    const plat::Pen old_pen = g.printer->select_pen(plat::Pen::solid(pen, 1));
    const plat::Brush old_brush = g.printer->select_brush(plat::Brush::solid(fill));
    g.printer->ellipse({x - r, y - r, x + r, y + r});
    g.printer->select_brush(old_brush);
    g.printer->select_pen(old_pen);
  }
  if (g.recorder) g.recorder->push_back({x, y, x, y, r, pen, fill, false});
}

void dgm_graphs_text(GraphWork& g, int x, int y, std::string_view s) {
  if (g.screen) g.screen->text_out(x, y, s);
  if (g.printer) g.printer->text_out(x, y, s);
}

// The label under grid column k of the two halves (0, half the axis and the axis), or none.
// Built as a return value: an assignment of the literal to a string, inlined into the
// address-sanitised optimised build, draws a false overlapping-copy warning from GCC 12.
std::string axis_label(int k, int axis_max) {
  // Columns 1 to 9 span the axis of the X panel and 11 to 19 that of the Y panel, eight steps
  // each, so 5 and 15 are the midpoints. Columns 0 and 10 are the panels' left edges and carry no
  // label.
  if (k == 1 || k == 11) return "0";
  if (k == 5 || k == 15) return std::to_string(axis_max / 2);
  if (k == 9 || k == 19) return std::to_string(axis_max);
  return "";
}

// ---- set-up ----

Wkibo storey_counts() {
  Wkibo w;
  // Cleared first, so a read that fills nothing leaves storey counts of 0.
  std::memset(&w, 0, sizeof w);
  wfc_read(F_WKIBO, 0, 1, &w);
  return w;
}

// Item 500 leaves the penthouse storeys out, item 501 includes them. The floor of 0 keeps the
// table sizes and the divisions by n + 1 valid.
int dgm_graphs_storeys(int item) {
  const Wkibo w = storey_counts();
  return std::max(0, item == 500 ? w.above : w.above + w.penthouse);
}

void take_metrics(GraphWork& g) {
  plat::TextMetrics tm;
  if (g.screen) tm = g.screen->text_metrics();
  if (g.printer) tm = g.printer->text_metrics();
  // Both units are kept at 1 or more, since margins, offsets and column widths are multiples of
  // them.
  g.cw = std::max(1, tm.ave_char_width);
  g.lh = std::max(1, tm.height + tm.external_leading);
}

// The printer's page for the graph: a header on an empty page, a page of its own.
void printer_page(GraphWork& g) {
  // An empty page gets its header first; the second test then starts a new page only if something
  // already stands below the header.
  if (prn_rows_used() == 0) prn_page_header(1);
  if (prn_rows_used() > prn_state().header.header_row + 1) prn_new_page();
  if (!counting()) {
    prn_ensure_page();
    prn_grid_mapping();
    prn_select_set(kPrnSetGrid);
  }
  // Metrics follow the selection of the grid set, because cw and lh must describe what is selected
  // when the graph is drawn.
  take_metrics(g);
  // Recorded after any page break, so the item's entry names the page that holds the graph. A row
  // outside the table is not recorded.
  if (g.row >= 0 && g.row < kOutpPageSlots) outp_state().page_index[g.row] = prn_current_page();
}

// Sets the level lines and columns. y[0] is the base line, y[1] to y[n] are the storeys from the
// bottom up and y[n + 1] is the top edge. Device y grows downwards, so the values fall as the
// index rises.
void positions(GraphWork& g) {
  const int n = g.n;
  g.y.assign(static_cast<size_t>(n + 2), 0);
  if (g.mode == 0) {
    plat::Rect r = plat::client_rect(g.window);
    // A window with no client width falls back on the area of the context.
    if (r.right - r.left <= 0 && g.screen) r = g.screen->area();
    const int w = r.right - r.left, h = r.bottom - r.top;
    // With lh 16, a height of 600 and 3 storeys the band is (600 - 128) / 4 = 118, which puts y[0]
    // at 552 and y[4] at 80.
    const int band = std::max(kMinBand, (h - 8 * g.lh) / (n + 1));
    for (int i = 0; i <= n + 1; ++i) g.y[static_cast<size_t>(i)] = 5 * g.lh + band * (n + 1 - i);
    const int col = std::max(1, (w - 9 * g.cw) / 19);  // a window narrower than the graph still spreads it
    for (int k = 0; k < kGraphColumns; ++k) g.x[k] = 7 * g.cw + col * k;
    g.radius = g.item == 500 ? 2 : 3;
  } else {
    const plat::DeviceCaps caps = g.printer ? g.printer->caps() : plat::DeviceCaps{};
    const int w = caps.horz_res, h = caps.vert_res;
    const int band = std::max(kMinBand, (h - 15 * g.lh) / (n + 1));
    for (int i = 0; i <= n + 1; ++i) g.y[static_cast<size_t>(i)] = h - 7 * g.lh - band * i;
    const int col = std::max(kMinPrinterColumn, (w - 20 * g.cw) / 19);
    for (int k = 0; k < kGraphColumns; ++k) g.x[k] = 13 * g.cw + col * k;
    g.radius = g.item == 500 ? 6 : 10;
  }
  // Device units per kN over the eight axis steps; both panels are equally wide, so one scale
  // serves both. axis_max must not be 0 here, which the set-up sees to beforehand.
  g.scale = static_cast<double>(g.x[9] - g.x[1]) / g.axis_max;
}

int margin_row(const GraphWork& g) {
  return g.mode == 1 ? prn_state().header.header_row : std::clamp(outp_select_state().margin, 0, 5);
}

void legend(GraphWork& g) {
  const int m = margin_row(g), cw = g.cw, lh = g.lh, h2 = lh / 2, c2 = cw / 2;
  const bool strength = g.item == 500;
  const char* first = strength ? "右加力" : "地震力 Qi (kN)";
  const char* second = strength ? "左加力" : "風荷重累加(kN)";
  if (g.mode == 0) {
    plat::Rect r = plat::client_rect(g.window);
    if (r.right - r.left <= 0 && g.screen) r = g.screen->area();
    // The lower bound leaves room for the samples, which start five character widths left of the
    // text.
    const int x0 = std::max(r.right - 20 * cw, 8 * cw);
    dgm_graphs_text(g, x0, (m + 1) * h2, first);
    dgm_graphs_text(g, x0, (m + 3) * h2, second);
    if (strength) {
      dgm_graphs_text(g, x0, (m + 5) * h2, "保有水平耐力(kN)");
      dgm_graphs_text(g, x0, (m + 7) * h2, "必要保有水平耐力(kN)");
    }
    // Texts step by two half lines from their top edge and markers by whole lines, which centres
    // each marker on its text: with lh 16 and margin 0 the first text starts at 8 and its marker
    // sits at 16.
    marker(g, x0 - 4 * cw + c2, (m + 1) * lh, g.radius, kGraphRed, kGraphRed);
    marker(g, x0 - 4 * cw + c2, (m + 2) * lh, g.radius, kGraphBlue, kGraphBlue);
    if (strength) {
      segment(g, x0 - 5 * cw, (m + 3) * lh, x0 - 2 * cw, (m + 3) * lh, plat::Pen::solid(kGraphBlack, 1));
      segment(g, x0 - 5 * cw, (m + 4) * lh, x0 - 2 * cw, (m + 4) * lh,
              plat::Pen::styled(plat::PenStyle::dot, kGraphBlack));
    }
  } else {
    const int x0 = 140 * cw;
    dgm_graphs_text(g, x0, (m + 3) * lh, first);
    dgm_graphs_text(g, x0, (m + 4) * lh, second);
    if (strength) {
      dgm_graphs_text(g, x0, (m + 5) * lh, "保有水平耐力(kN)");
      dgm_graphs_text(g, x0, (m + 6) * lh, "必要保有水平耐力(kN)");
    }
    // In print the two series are told apart by fill, white for the first and black for the
    // second, as in the plots.
    marker(g, 135 * cw, (m + 3) * lh + h2, g.radius, kGraphBlack, kGraphWhite);
    marker(g, 135 * cw, (m + 4) * lh + h2, g.radius, kGraphBlack, kGraphBlack);
    if (strength) {
      segment(g, 133 * cw, (m + 5) * lh + h2, 137 * cw, (m + 5) * lh + h2, plat::Pen::solid(kGraphBlack, 1));
      segment(g, 133 * cw, (m + 6) * lh + h2, 137 * cw, (m + 6) * lh + h2,
              plat::Pen::styled(plat::PenStyle::dot, kGraphBlack));
    }
  }
}

// Shared set-up of both items. The value table is sized before the load writes to it, and the
// printed page is started before positions needs its metrics.
void layout(GraphWork& g) {
  g.n = dgm_graphs_storeys(g.item);
  const int rows = g.item == 500 ? g.n : g.n + 2;
  // Limited to the rows of the table, because the loads write into values by row without checking
  // it themselves. An item without a work row counts as 0.
  g.count = std::clamp(static_cast<int>(itw_row(g.row) ? itw_row(g.row)->row_count : 0), 0, rows);
  g.values.assign(static_cast<size_t>(rows) * (g.item == 500 ? kStrengthValues : kShearValues), 0);
  if (g.mode == 1) printer_page(g);
  const double v = g.item == 500 ? dgm_strength_load(g) : dgm_shear_load(g);
  g.axis_max = dgm_axis_max(v);
  // A failed load returns -1, which passes through dgm_axis_max unchanged and so switches the
  // series off, as a largest value of 0 does.
  g.series = g.axis_max > 0;
  if (!g.series) g.axis_max = 1;  // a frame with no data still gets its grid and labels
  positions(g);
  if (!counting()) legend(g);
}

// Whether the two values agree to 0.1.
bool agree(double a, double b) { return std::trunc(10 * a) == std::trunc(10 * b); }

void grid(GraphWork& g) {
  const int n = g.n, cw = g.cw, lh = g.lh, h2 = lh / 2;
  const int* x = g.x;
  const std::vector<int>& y = g.y;
  if (g.mode == 1)
    dgm_graphs_text(g, 18 * cw, 6 * lh, g.item == 500 ? "● 10-(4)  保有水平耐力比較グラフ" : "● 5-(8)  層せん断力グラフ");
  const uint32_t background = plat::sys_colour(plat::colour::window);
  if (g.screen) g.screen->set_bk_colour(background);
  if (g.printer) g.printer->set_bk_colour(background);
  const plat::Pen dotted = plat::Pen::styled(plat::PenStyle::dot, kGraphGridGrey);

  Wkai storey;
  // WKAI runs from the top storey down, with penthouse storeys before the others. Item 500 leaves
  // them out of n, so they are added back: with 3 storeys and 1 penthouse, i = 1 reads record 4 in
  // both items.
  const int p = g.item == 500 ? storey_counts().penthouse : 0;
  for (int i = 1; i <= n + 1; ++i) {
    // The top edge at n + 1 gets a line but no storey name.
    if (i <= n) {
      std::memset(&storey, 0, sizeof storey);
      wfc_read(F_WKAI, n + p + 1 - i, 1, &storey);
      // The length is bounded by the field, as a name that fills it has no terminator.
      const std::string name(storey.storey_name, strnlen(storey.storey_name, sizeof storey.storey_name));
      dgm_graphs_text(g, x[0] - 6 * cw, y[static_cast<size_t>(i)] - h2, name);
    }
    const int yi = y[static_cast<size_t>(i)];
    segment(g, x[0], yi, x[9], yi, dotted);
    segment(g, x[10], yi, x[19], yi, dotted);
  }
  const int y0 = y[0], top = y[static_cast<size_t>(n + 1)];
  // Column 0 is left out here and column 10 below, because both get a thick axis line instead of a
  // dotted one.
  for (int k = 1; k < kGraphColumns; ++k) {
    const std::string label = axis_label(k, g.axis_max);
    if (!label.empty()) {
      // Centres the label on its column; the labels are digits, so the byte count is also the
      // character count.
      const int left = x[k] - static_cast<int>(label.size()) * cw / 2;
      dgm_graphs_text(g, left, y0 + lh, label);
      if (k == 9 || k == 19) dgm_graphs_text(g, left, y0 + lh + 40, "(kN)");
    }
    if (k != 10) segment(g, x[k], y0, x[k], top, dotted);
  }
  const plat::Pen thick = plat::Pen::solid(kGraphBlack, 2);
  segment(g, x[0], y0, x[9], y0, thick);
  segment(g, x[10], y0, x[19], y0, thick);
  segment(g, x[0], y0, x[0], top, thick);
  segment(g, x[10], y0, x[10], top, thick);
  dgm_graphs_text(g, x[1], top + lh, "Ｘ方向");
  dgm_graphs_text(g, x[11], top + lh, "Ｙ方向");
}

// Zero lies on column 1 or 11, one step right of the panel's edge. With x[1] = 94, x[11] = 474 and
// a scale of 0.76, a value of 100 lands at 170 in the X panel and 550 in the Y panel.
int xpos(const GraphWork& g, double v, int d) {
  return static_cast<int>(std::trunc(v * g.scale)) + (d == 0 ? g.x[1] : g.x[11]);
}

// Must match the layout that dgm_strength_load writes: row 2, d 1, s 0 of the required values is 2
// * 8 + 4 + 2 + 0 = 22.
double strength_value(const GraphWork& g, int j, int d, int s, bool required) {
  return g.values[static_cast<size_t>(j * kStrengthValues + (required ? 4 : 0) + 2 * d + s)];
}
double shear_value(const GraphWork& g, int i, int column) {
  return g.values[static_cast<size_t>(i * kShearValues + column)];
}

// Colours of a series that two values of a row agree or not: on the screen magenta, else the
// series' own; on the printer black lines, markers grey or the series' fill.
uint32_t screen_colour(bool agreed, int series) { return agreed ? kGraphMagenta : series == 0 ? kGraphRed : kGraphBlue; }

void strength_plot(GraphWork& g) {
  const bool screen = g.mode == 0;
  for (int d = 0; d < 2; ++d) {
    for (int j = 0; j + 1 < g.count; ++j)
      for (int s = 0; s < 2; ++s)
        for (bool required : {false, true}) {
          // Both ends must agree before a line turns magenta, as only then do the two loading
          // directions practically coincide. Agreement is by truncation to one decimal: 12.31 and
          // 12.39 agree, 12.39 and 12.41 do not.
          const bool agreed = agree(strength_value(g, j, d, 0, required), strength_value(g, j, d, 1, required)) &&
                              agree(strength_value(g, j + 1, d, 0, required), strength_value(g, j + 1, d, 1, required));
          series_segment(g, dgm_strength_xpos(g, strength_value(g, j, d, s, required), d), g.y[static_cast<size_t>(j + 1)],
                         dgm_strength_xpos(g, strength_value(g, j + 1, d, s, required), d), g.y[static_cast<size_t>(j + 2)],
                         screen ? screen_colour(agreed, s) : kGraphBlack, required);
        }
    for (int j = 0; j < g.count; ++j)
      for (int s = 0; s < 2; ++s)
        for (bool required : {false, true}) {
          const bool agreed = agree(strength_value(g, j, d, 0, required), strength_value(g, j, d, 1, required));
          const uint32_t c = screen_colour(agreed, s);
          // Used in print only, where grey takes the place of magenta for values that agree.
          const uint32_t fill = agreed ? kGraphMarkerGrey : s == 0 ? kGraphWhite : kGraphBlack;
          marker(g, dgm_strength_xpos(g, strength_value(g, j, d, s, required), d), g.y[static_cast<size_t>(j + 1)],
                 g.radius, screen ? c : kGraphBlack, screen ? c : fill);
        }
  }
}

void shear_plot(GraphWork& g) {
  const bool screen = g.mode == 0;
  // Compares the seismic shear in column d with the cumulative wind load in column 2 + d of the
  // same direction.
  auto agreed_at = [&g](int i, int d) { return agree(shear_value(g, i, d), shear_value(g, i, 2 + d)); };
  for (int i = 0; i + 1 < g.count; ++i)
    for (int d = 0; d < 2; ++d)
      for (int s = 0; s < 2; ++s) {
        const bool agreed = agreed_at(i, d) && agreed_at(i + 1, d);
        // Series s and direction d select column 2 * s + d, so s 1 with d 0 is the wind load in X.
        series_segment(g, dgm_shear_xpos(g, shear_value(g, i, 2 * s + d), d), g.y[static_cast<size_t>(i + 1)],
                       dgm_shear_xpos(g, shear_value(g, i + 1, 2 * s + d), d), g.y[static_cast<size_t>(i + 2)],
                       screen ? screen_colour(agreed, s) : kGraphBlack, false);
      }
  for (int i = 0; i < g.count; ++i)
    for (int d = 0; d < 2; ++d)
      for (int s = 0; s < 2; ++s) {
        const uint32_t c = screen_colour(agreed_at(i, d), s);
        // In print the fill shows only the series; agreement is visible on the screen alone.
        marker(g, dgm_shear_xpos(g, shear_value(g, i, 2 * s + d), d), g.y[static_cast<size_t>(i + 1)], g.radius,
               screen ? c : kGraphBlack, screen ? c : s == 0 ? kGraphWhite : kGraphBlack);
      }
}

}  // namespace

int dgm_axis_max(double v) {
  const double t = std::trunc(v);
  if (!(v - t > 0)) return static_cast<int>(t);
  int m = static_cast<int>(t) + 1;
  if (m >= 10 && m <= 99 && m % 10 != 0) m = (m / 10 + 1) * 10;
  if (m >= 100 && m % 100 != 0) m = (m / 100 + 1) * 100;
  return m;
}

// Copies record j to row j and returns the largest value found, never below 0 unless a read fails.
// After a failure the rows already copied remain but are not plotted.
double dgm_strength_load(GraphWork& g) {
  double largest = 0;
  for (int j = 0; j < g.count; ++j) {
    CkwKai k;
    if (wfc_read(F_CKW_KAI, j, 1, &k) == -1) return -1;
    for (int d = 0; d < 2; ++d)
      for (int s = 0; s < 2; ++s) {
        g.values[static_cast<size_t>(j * kStrengthValues + 2 * d + s)] = k.Qu[d][s];
        g.values[static_cast<size_t>(j * kStrengthValues + 4 + 2 * d + s)] = k.Qun[d][s];
        largest = std::max({largest, k.Qu[d][s], k.Qun[d][s]});
      }
  }
  return largest;
}

double dgm_shear_load(GraphWork& g) {
  double largest = 0;
  const int rows = g.n + 2;
  const int records = wfc_rcnt(F_KW_JIS);
  const int b = storey_counts().basement;
  for (int rec = records - 1; rec >= 0; --rec) {
    KwJis k;
    if (wfc_read(F_KW_JIS, rec, 1, &k) == -1) return -1;
    // Taken before the row test, so the storeys left out of the table still count towards the axis
    // maximum.
    largest = std::max(largest, static_cast<double>(k.Qi));
    // The pair of storey k + B + 1 fills row k; the basement pairs and the one above stay out.
    const int row = rec / 2 - b - 1;
    // Records come in pairs, X on even and Y on odd numbers. With one basement storey, record 4
    // gives row 4 / 2 - 1 - 1 = 0 and record 5 the same row in the Y column, while records 0 to 3
    // fall below 0 and are skipped.
    if (row >= 0 && row < rows) g.values[static_cast<size_t>(row * kShearValues + rec % 2)] = k.Qi;
  }
  float sum[2] = {0, 0};
  for (int c = 0; c < g.count; ++c) {
    KwWind w;
    if (wfc_read(F_KW_WIND, c, 1, &w) == -1) return -1;
    // Wind records run from the top down and the table from the bottom up. With 5 rows, record 0
    // goes to row 4 and record 4 to row 0, which then holds the sum of all the storey loads.
    const int row = g.count - 1 - c;
    for (int d = 0; d < 2; ++d) {
      sum[d] += w.P[d];
      g.values[static_cast<size_t>(row * kShearValues + 2 + d)] = sum[d];
      largest = std::max(largest, static_cast<double>(sum[d]));
    }
  }
  return largest;
}

// The layout and grid entries of both items share one body that goes by g.item, not by the name
// called, so g.item must be set before either is used.
void dgm_strength_layout(GraphWork& g) { layout(g); }
void dgm_shear_layout(GraphWork& g) { layout(g); }
void dgm_strength_grid(GraphWork& g) { grid(g); }
void dgm_shear_grid(GraphWork& g) { grid(g); }
void dgm_strength_plot(GraphWork& g) { strength_plot(g); }
void dgm_shear_plot(GraphWork& g) { shear_plot(g); }
int dgm_strength_xpos(const GraphWork& g, double v, int d) { return xpos(g, v, d); }
int dgm_shear_xpos(const GraphWork& g, double v, int d) { return xpos(g, v, d); }

// Returns 1 in every case, also when there is no context to draw on. Mode 0 needs dc; any other
// mode ignores it.
int dgm_graph_run(int item, plat::Hwnd window, plat::Dc* dc, int mode, int row, std::vector<GraphMark>* recorder) {
  GraphWork g;
  g.item = item;
  g.mode = mode;
  g.row = row;
  g.window = window;
  g.recorder = recorder;
  if (mode == 0) {
    if (!dc) return 1;
    g.screen = dc;
  } else {
    // The item engine passes no context when printing: the print job's printer serves.
    g.printer = prn_state().grid.dc.get();
    if (!g.printer) return 1;
  }
  plat::Font old_font;
  if (g.screen) {
    // Selected before the metrics are taken, since the whole screen layout is measured in this
    // font's width and height. The previous font is kept and put back at the end.
    old_font = g.screen->select_font(outp_create_screen_font(kScreenFontHeight));
    take_metrics(g);
  }
  if (item == 500)
    dgm_strength_layout(g);
  else
    dgm_shear_layout(g);
  // The layout above runs in the counting pass too, because it starts the page and records its
  // number; only the visible output is left out.
  if (!counting()) {
    if (item == 500) {
      dgm_strength_grid(g);
      if (g.series) dgm_strength_plot(g);
    } else {
      dgm_shear_grid(g);
      if (g.series) dgm_shear_plot(g);
    }
  }
  if (mode == 1) {
    for (int set : {kPrnSetGrid, kPrnSetDrawing, kPrnSetFill}) prn_forget_set(set);
    // The page counts as filled in both passes, so the contents page counts what is printed.
    prn_text(0, prn_rows_per_page() - 2, " ");
  }
  if (g.screen) g.screen->select_font(old_font);
  return 1;
}

// The entries for the two items differ only in the item code and pass no recorder.
int dgm_strength_graph(plat::Hwnd window, plat::Dc* dc, int mode, int row) {
  return dgm_graph_run(500, window, dc, mode, row, nullptr);
}
int dgm_shear_graph(plat::Hwnd window, plat::Dc* dc, int mode, int row) {
  return dgm_graph_run(501, window, dc, mode, row, nullptr);
}
