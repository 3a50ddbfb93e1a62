// Pile N-M interaction diagram pages: the page driver, the section list and its table, the
// figure slots, the axes and the drawing that every pile kind shares.
#include "output/diagrams/pnm_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "calculation/sections/bars/bar_tables.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/fts_sui.h"
#include "output/diagrams/dgm_pages.h"
#include "output/print/prn_draw.h"
#include "output/print/prn_page.h"
#include "output/shell/outp_main.h"

namespace {

// Origin and slot shared by the drawing code. pnm_draw_frame sets x0 and y0, and grid_lines,
// pnm_x, pnm_y and pnm_draw_curve read them, so a figure's frame must be drawn before anything is
// plotted on it.
PnmState g_pnm;

// Serves both as the difference below which two section dimensions count as equal and as the test
// for the zero tick of the N axis.
constexpr double kPnmPagesKeyTolerance = 0.0001;
constexpr int kTableColumn = 5;
constexpr int kTableWidth = 104;
constexpr int kLineWidth = 165;
constexpr int kRowsBeforeNewFigurePage = 26;  // more rows used: the figures start on a new page
constexpr int kVerticalGrid = 12, kHorizontalGrid = 8;
constexpr int kPnmPagesLineThin = 1, kPnmPagesLineMedium = 2, kPnmPagesLineDotted = 4;
constexpr int kBrushHatch = 4;

// Lower left corner of a figure's frame in mm. Slots 1 and 2 form the upper row, 3 and 4 the lower
// one.
struct SlotOrigin {
  double x, y;
};
constexpr SlotOrigin kSlots[4] = {{10, 110}, {140, 110}, {10, 20}, {140, 20}};

// Table rules: offsets from the table's left column; the short ones span the lower heading.
constexpr int kRuleOffsets[13] = {0, 6, 14, 22, 30, 38, 44, 52, 62, 72, 84, 92, 104};
// These offsets lie inside the two inner horizontal rules of the heading (6 to 38 and 52 to 104),
// so their vertical rules start below those instead of cutting through the group titles.
bool short_rule(int offset) {
  return offset == 14 || offset == 22 || offset == 30 || offset == 62 || offset == 72 || offset == 92;
}

// The kind groups of the list in their order; kind 6 is never listed.
constexpr int kKindGroups[6][2] = {{1, 2}, {3, 3}, {4, 4}, {5, 5}, {7, 7}, {8, 8}};

const char* const kKindNames[9] = {"    ", "PHC ", "PHC ", " S  ", " SC ", "場所", " TB ", "PRC ", " HC "};
const char* const kClassAf[7] = {"   ", "A種", "B種", "C種", "D種", "E種", "F種"};
const char* const kClass16[7] = {"   ", "1種", "2種", "3種", "4種", "5種", "6種"};

bool has_class(int kind) { return kind == 1 || kind == 2 || kind == 7 || kind == 8; }
bool near(double a, double b) { return std::fabs(a - b) < kPnmPagesKeyTolerance; }

// Reduces one record to the values of segment 0 in direction d. Where the record holds a pair of
// values for a quantity, the larger is kept.
PnmSection entry_of(const KPsanRecord& r, int index, int d) {
  PnmSection e;
  const int kind = r.pile_type[0];
  e.kind = static_cast<uint8_t>(kind);
  e.pile_class = has_class(kind) ? r.prc_class[0] : 0;
  e.diameter = r.d[0];
  // The wall thickness of every hollow section: the precast piles' too, whose curve it shapes.
  if (kind != 5 && kind != 6) e.wall = r.t[0];
  if (kind == 4) e.shell = r.ts[0];
  e.head_moment = std::max(r.m_head[d][0][0], r.m_head[d][1][0]);
  e.n_min = r.n_min[d][0];
  // Only the nk part depends on the direction, so its larger value is added to the common nl and
  // wf: 800 + 50 + max(120, 90) gives 970.
  e.n_max = r.nl[0] + r.wf[0] + std::max(r.nk[d][0][0], r.nk[d][1][0]);
  e.bar_key = std::max(r.ag[0][0], r.ag[1][0]);
  e.m_max = std::max(r.m_ground[d][0][0], r.m_ground[d][1][0]);
  e.design_moment = std::max(e.head_moment, e.m_max);
  e.source = static_cast<int16_t>(index);
  // A group of 0 becomes -1, which pnm_print_table rejects by its range check, so the length and
  // depth print as 0.0.
  e.sui_record = static_cast<int16_t>(r.group - 1);
  return e;
}

// Decides which records share a line and a figure. Only the keys of the kind count: the bar key
// separates kind 5 sections of equal diameter, while the walls of kind 5 are never compared.
bool same_section(const PnmSection& a, const PnmSection& b) {
  if (a.kind != b.kind || !near(a.diameter, b.diameter)) return false;
  if (has_class(a.kind) && a.pile_class != b.pile_class) return false;
  if ((a.kind == 3 || a.kind == 4 || has_class(a.kind)) && !near(a.wall, b.wall)) return false;
  if (a.kind == 4 && !near(a.shell, b.shell)) return false;
  if (a.kind == 5 && !near(a.bar_key, b.bar_key)) return false;
  return true;
}

// Widens the entry to cover one more record. The keys, source and sui_record stay those of the
// first record, so later matches compare with that one, and the table's length and depth come from
// it. Taking the maximum of the design moments keeps it equal to the larger of head_moment and
// m_max: (120, 80) merged with (90, 150) gives 150.
void merge(PnmSection& into, const PnmSection& e) {
  into.n_min = std::min(into.n_min, e.n_min);
  into.n_max = std::max(into.n_max, e.n_max);
  into.head_moment = std::max(into.head_moment, e.head_moment);
  into.m_max = std::max(into.m_max, e.m_max);
  into.design_moment = std::max(into.design_moment, e.design_moment);
}

// -1, 0 or 1 for a before, level with or after b by the key; keys within the tolerance are
// level when tolerant.
int order(double a, double b, bool tolerant) {
  if (tolerant ? near(a, b) : a == b) return 0;
  return a < b ? -1 : 1;
}

// Strict order for the sort. Classed kinds compare class, then diameter, but not wall, and kind 5
// compares diameter but not bar key. Entries that differ only in those are level and keep their
// collection order.
bool section_before(const PnmSection& a, const PnmSection& b) {
  if (a.kind != b.kind) return a.kind < b.kind;
  int c = 0;
  if (has_class(a.kind)) {
    if (a.pile_class != b.pile_class) return a.pile_class < b.pile_class;
    c = order(a.diameter, b.diameter, false);
  } else if (a.kind == 3 || a.kind == 4) {
    c = order(a.diameter, b.diameter, true);
    if (c == 0) c = order(a.wall, b.wall, true);
    if (c == 0 && a.kind == 4) c = order(a.shell, b.shell, true);
  } else if (a.kind == 5) {
    c = order(a.diameter, b.diameter, false);
  }
  return c < 0;
}

// Overlays text on line at position pos, within the line.
void pnm_pages_put(std::string& line, size_t pos, const char* text) {
  // Counts bytes and never lengthens the line: whatever would run past its end is dropped.
  for (size_t k = 0; text[k] && pos + k < line.size(); ++k) line[pos + k] = text[k];
}

std::string table_line(const PnmSection& e, const FtsSuiRecord& sui, int d) {
  char buf[256];
  // The names are indexed by kind, so a kind above 8 falls back to the blank entry instead of
  // reading past the array.
  const char* name = e.kind <= 8 ? kKindNames[e.kind] : kKindNames[0];
  const double length = sui.length, depth = sui.lm[d][0];
  switch (e.kind) {
    case 3:
    case 4:
      // The ten blanks replace the six-wide class column and the two separators on each side of
      // it, which keeps later columns aligned with the default format. The one thickness column
      // shows the wall for kind 3 and the shell for kind 4.
      std::snprintf(buf, sizeof buf, "%3d   %6s          %6.1f  %6.1f  %3d  %6.1f  %8.1f  %8.1f  %10.2f  %6.1f  %10.2f",
                    e.row, name, e.diameter, e.kind == 3 ? e.wall : e.shell, e.nm_no, length, e.n_min, e.n_max,
                    e.head_moment, depth, e.m_max);
      break;
    case 5:
      // Kind 5 has neither class nor thickness, so both columns are left blank at the same width.
      std::snprintf(buf, sizeof buf, "%3d   %6s          %6.1f          %3d  %6.1f  %8.1f  %8.1f  %10.2f  %6.1f  %10.2f",
                    e.row, name, e.diameter, e.nm_no, length, e.n_min, e.n_max, e.head_moment, depth, e.m_max);
      break;
    default:
      std::snprintf(buf, sizeof buf, "%3d   %6s  %6s  %6.1f  %6.1f  %3d  %6.1f  %8.1f  %8.1f  %10.2f  %6.1f  %10.2f",
                    e.row, name, pnm_class_name(e.kind, e.pile_class), e.diameter, e.wall, e.nm_no, length, e.n_min,
                    e.n_max, e.head_moment, depth, e.m_max);
      break;
  }
  std::string line(kLineWidth, ' ');
  pnm_pages_put(line, 0, buf);
  return line;
}

void line_mm(double x1, double y1, double x2, double y2, int type) {
  prn_line_type(type);
  const PrnPoint p[2] = {{x1, y1}, {x2, y2}};
  prn_polyline_mm(2, p);
}

void text_mm(double x, double y, int size, const char* text) {
  prn_set_draw_font(0, 0, size);
  prn_text_mm({x, y}, text);
}

// A blank near the foot of the page, so the page counts as filled.
void fill_page() { prn_text(0, prn_rows_per_page() - 2, " "); }

void figure_page() {
  prn_new_page();
  prn_text(1, 3, " ");
}

// The grid lines of the frame with their line types.
void grid_lines(int zero_index) {
  const PnmState& s = g_pnm;
  for (int i = 0; i < kVerticalGrid; ++i) {
    const double x = s.x0 + 10 * i;
    // The outer edges and the line at N = 0 are drawn heavier. With zero_index 3 the M axis stands
    // 30 mm right of the frame's left edge.
    line_mm(x, s.y0, x, s.y0 + kPnmFrameHeight, i == 0 || i == zero_index || i == 11 ? kPnmPagesLineMedium : kPnmPagesLineThin);
  }
  for (int j = 0; j < kHorizontalGrid; ++j) {
    const double y = s.y0 + 10 * j;
    line_mm(s.x0, y, s.x0 + kPnmFrameWidth, y, j == 0 || j == 7 ? kPnmPagesLineMedium : kPnmPagesLineThin);
  }
}

// Builds the caption in a blank field and cuts it off after the number. An unknown figure kind
// gives an empty string, for which pnm_draw_frame draws no title.
std::string figure_title(int figure_kind, int pile_class, double diameter) {
  std::string field(31, ' ');
  char number[32];
  size_t at = 0;
  switch (figure_kind) {
    case kPnmFigPhc:
    case kPnmFigPrc:
    case kPnmFigHc: {
      const bool hc = figure_kind == kPnmFigHc;
      pnm_pages_put(field, 0, hc ? "HC-" : figure_kind == kPnmFigPrc ? "PRC-" : "PHC-");
      // The kind passed here only selects the class list: 7 gives the numbered classes, 1 the
      // lettered ones that PHC and HC share.
      pnm_pages_put(field, hc ? 3 : 4, pnm_class_name(figure_kind == kPnmFigPrc ? 7 : 1, pile_class));
      std::snprintf(number, sizeof number, "%4.0fφ", diameter);
      at = 9;
      break;
    }
    case kPnmFigSteel:
      pnm_pages_put(field, 0, "S");
      std::snprintf(number, sizeof number, "%5.1fφ", diameter);
      at = 3;
      break;
    case kPnmFigSc:
      pnm_pages_put(field, 0, "SC");
      // The diameter arrives in cm for this kind and for the cast one, so 80 is captioned as
      // 800.0.
      std::snprintf(number, sizeof number, "%5.1fφ", diameter * 10);
      at = 4;
      break;
    case kPnmFigCast:
      pnm_pages_put(field, 0, "場所打ち");
      std::snprintf(number, sizeof number, "%4.0fφ", diameter * 10);
      at = 9;
      break;
    default:
      return std::string();
  }
  pnm_pages_put(field, at, number);
  return field.substr(0, std::min(field.size(), at + std::strlen(number)));
}

}  // namespace

PnmState& pnm_state() { return g_pnm; }
void pnm_reset() { g_pnm = PnmState{}; }

const char* pnm_class_name(int kind, int pile_class) {
  // Keeps the index inside both lists. The returned pointer refers to static text and must not be
  // freed.
  if (pile_class < 1 || pile_class > 6) return kClassAf[0];
  return kind == 7 ? kClass16[pile_class] : kClassAf[pile_class];
}

// One step takes 10 mm, counted from the tick at zero_index. With x0 = 10, zero_index 3 and a step
// of 500, N = 1500 lies at 10 + 30 + 30 = 70 mm. The step must not be zero.
double pnm_x(double n, double n_step, int zero_index) {
  return g_pnm.x0 + 10 * zero_index + 10 * n / n_step;
}
double pnm_y(double m, double m_step) { return g_pnm.y0 + 10 * m / m_step; }

// Returns -1 before starting a page when there are no records, otherwise 0. Each direction then
// collects its own list, prints its table and draws its figures, in that order, because the
// figures are placed by the rows the table has used.
int pnm_print(plat::PrinterDc*, int row, int printed_before) {
  const int count = wfc_rcnt(F_K_PSAN);
  if (count <= 0) return -1;
  std::vector<KPsanRecord> records(static_cast<size_t>(count));
  // A record that a read leaves untouched stays zero. Its kind 0 belongs to no group, so it never
  // reaches the list.
  std::memset(records.data(), 0, records.size() * sizeof(KPsanRecord));
  for (int k = 0; k < count; ++k) wfc_read(F_K_PSAN, k, 1, &records[static_cast<size_t>(k)]);
  // Collecting adds at most one entry per record, so this size suffices for both directions, which
  // reuse the list in turn.
  std::vector<PnmSection> list(static_cast<size_t>(count));

  if (printed_before == 0)
    prn_page_header(1);
  else
    prn_new_page();
  // Taken after the header or the new page, so the number stored is that of the page the diagrams
  // start on.
  if (row >= 0 && row < kOutpPageSlots) outp_state().page_index[row] = prn_current_page();

  g_pnm.slot = 3;
  for (int d = 0; d < 2; ++d) {
    const int n = pnm_collect_sections(records.data(), count, list.data(), d);
    pnm_print_table(records.data(), list.data(), n, d);
    pnm_draw_figures(records.data(), list.data(), n);
  }
  fill_page();
  return 0;
}

// Runs through the records once per kind group and either merges a record into the first entry
// with the same section or appends it. The list must have room for count entries. Records of kinds
// 5, 1 and 1, the last two alike, give two entries.
int pnm_collect_sections(const KPsanRecord* records, int count, PnmSection* list, int direction) {
  int n = 0;
  for (const auto& group : kKindGroups) {
    for (int k = 0; k < count; ++k) {
      const int kind = records[k].pile_type[0];
      // Single-kind groups repeat their number, so this one test serves them and the pair of kinds
      // 1 and 2.
      if (kind != group[0] && kind != group[1]) continue;
      const PnmSection e = entry_of(records[k], k, direction);
      PnmSection* match = nullptr;
      for (int j = 0; j < n && !match; ++j)
        if (same_section(list[j], e)) match = &list[j];
      if (match)
        merge(*match, e);
      else
        list[n++] = e;
    }
  }
  pnm_sort_sections(list, n);
  g_pnm.count = n;
  return n;
}

void pnm_sort_sections(PnmSection* list, int count) {
  // Stability matters: entries that section_before calls level keep the order of their records, so
  // their figure numbers are reproducible.
  std::stable_sort(list, list + count, section_before);
  for (int k = 0; k < count; ++k) list[k].row = list[k].nm_no = static_cast<int16_t>(k + 1);
}

void pnm_print_table(const KPsanRecord*, const PnmSection* list, int count, int direction) {
  // The second direction starts on a fresh page unless nothing has been printed on the current
  // one.
  if (direction == 1 && prn_rows_used() > 0) prn_new_page();
  const int r0 = prn_rows_used() + 2;
  if (direction == 0) {
    prn_text(1, r0, "       ●  Ｎ－Ｍ相関図");
    prn_text(1, r0 + 2, "       ＜　Ｘ方向　＞");
  } else {
    prn_text(1, r0, "       ＜　Ｙ方向　＞");
  }

  // Read again after the titles, since printing them has moved the used rows on.
  const int c = kTableColumn, r = prn_rows_used() + 2;
  prn_hrule(c, r, kTableWidth);
  prn_hrule(c + 6, r + 2, 32);
  prn_hrule(c + 52, r + 2, 52);
  prn_hrule(c, r + 4, kTableWidth);
  prn_text(c, r + 1,
           " Ｎｏ.            杭     頭             N-M   杭長              杭     頭                  Max位置");
  prn_text(c, r + 3,
           "        杭種類  杭種別   杭径   厚さ    No.   (m)       Nmin     Nmax         M        Lm       Mmax");
  for (int off : kRuleOffsets) {
    if (short_rule(off))
      prn_vrule(c + off, r + 3, 2);
    else
      prn_vrule(c + off, r + 1, 4);
  }

  const int sui_count = wfc_rcnt(F_FTS_SUI);
  for (int k = 0; k < count; ++k) {
    const PnmSection& e = list[k];
    FtsSuiRecord sui;
    // Cleared for every entry, so one without a valid record prints zeros and not the values of
    // the line before.
    std::memset(&sui, 0, sizeof sui);
    if (e.sui_record >= 0 && e.sui_record < sui_count) wfc_read(F_FTS_SUI, e.sui_record, 1, &sui);
    const int row = prn_rows_used() + 1;
    prn_text(c + 1, row, table_line(e, sui, direction));
    for (int off : kRuleOffsets) prn_vrule(c + off, row, 1);
  }
  prn_hrule(c, prn_rows_used() + 1, kTableWidth);
}

// Figures start in the lower row, under the table, if it left room, otherwise at slot 1 of a new
// page. Five sections below a short table fill slots 3 and 4, then slots 1 to 3 of the next page.
// The records must be the array the list was collected from, as source indexes it.
void pnm_draw_figures(const KPsanRecord* records, const PnmSection* list, int count) {
  if (prn_rows_used() > kRowsBeforeNewFigurePage) {
    figure_page();
    g_pnm.slot = 1;
  } else {
    g_pnm.slot = 3;
  }
  for (int k = 0; k < count; ++k) {
    if (g_pnm.slot > 4) {
      figure_page();
      g_pnm.slot = 1;
    }
    pnm_draw_section(records[list[k].source], list[k], g_pnm.slot);
    // Advances even when the section's kind draws nothing, which leaves that slot empty.
    ++g_pnm.slot;
  }
}

namespace {

// The first value not below v in the series 100, 200, 250, 500, 750 times 10^k.
double series_step(double v) {
  // The search goes upwards, so the first hit is the smallest: 620 gives 750 and 800 gives 1000.
  // Zero or a negative value gives 100, so a step is never zero.
  constexpr double kMantissas[5] = {100, 200, 250, 500, 750};
  double scale = 1;
  for (int k = 0; k < 30; ++k, scale *= 10)
    for (double m : kMantissas)
      if (m * scale >= v) return m * scale;
  return kMantissas[4] * scale;  // beyond any force a pile can carry
}

}  // namespace

// Rounds both estimates up to a series value and places the N ticks so that one falls on zero.
// With a = 620 and n_low = -900 the step is 750, j = floor(1.2) + 1 = 2, the ticks start at -1500
// and zero_index is 2.
void pnm_axis_scale(AxisTicks& ticks, double a, double b, double n_low, double& n_step, double& m_step,
                    int& zero_index) {
  n_step = series_step(a);
  // Scaling by ten and back lets the M steps start at 10 instead of 100: b = 62 becomes 620, then
  // 750, then 75.
  m_step = series_step(b * 10) / 10;
  double j = std::floor(-n_low / n_step) + 1;  // the smallest j with -j step below the lowest N
  // A lowest N above zero can give j below 1, and the negated test also catches a NaN. At least
  // one interval left of zero remains.
  if (!(j >= 1)) j = 1;
  // Clears both arrays, so m[0] is the zero tick that the loop below does not write.
  ticks = AxisTicks{};
  ticks.n[0] = -j * n_step;
  zero_index = 0;
  for (int i = 1; i < kPnmTicks; ++i) {
    ticks.n[i] = ticks.n[0] + i * n_step;
    if (std::fabs(ticks.n[i]) < kPnmPagesKeyTolerance) zero_index = i;
  }
  for (int i = 1; i <= 10; ++i) ticks.m[i] = i * m_step;
}

void pnm_draw_frame(int figure_kind, int nm_no, int pile_class, int slot, int zero_index, double diameter,
                    const AxisTicks& ticks) {
  PnmState& s = g_pnm;
  // An out-of-range slot is drawn in the nearest valid one rather than indexing past the table.
  const SlotOrigin o = kSlots[std::clamp(slot, 1, 4) - 1];
  s.x0 = o.x;
  s.y0 = o.y;
  grid_lines(zero_index);
  char text[64];
  for (int i = 0; i < kVerticalGrid; ++i) {
    // Ticks are in kN and the axis is captioned in units of 10 kN, so 1500 is labelled 150.
    std::snprintf(text, sizeof text, "%4.0f", ticks.n[i] / 10);
    text_mm(s.x0 + 10 * i - 3, s.y0 - 3, 7, text);
  }
  // Once the first M tick passes 9990 kN m, all M labels drop their decimal. Smaller steps need
  // it: 25 kN m is labelled 2.5.
  const bool wide = ticks.m[1] / 10 > 999;
  for (int j = 0; j < kHorizontalGrid; ++j) {
    std::snprintf(text, sizeof text, wide ? "%6.0f" : "%6.1f", ticks.m[j] / 10);
    text_mm(s.x0 - 10, s.y0 + 10 * j + 1, 7, text);
  }
  text_mm(s.x0 + 100, s.y0 - 8, 8, "N(*10kN)");
  std::snprintf(text, sizeof text, " %d", nm_no);
  text_mm(s.x0 - 6, s.y0 + 80, 10, text);
  text_mm(s.x0 - 6, s.y0 + 75, 8, "M(*10kN・m)");
  const std::string title = figure_title(figure_kind, pile_class, diameter);
  if (!title.empty()) text_mm(s.x0 + 75, s.y0 + 76, 10, title.c_str());
  // Legend for the two line types of this kind: solid for compression with bending, dotted for
  // tension with bending. The gap in the text leaves room for the dotted sample.
  if (figure_kind == kPnmFigSteel) {
    line_mm(s.x0 + 42, s.y0 - 11, s.x0 + 48, s.y0 - 11, kPnmPagesLineMedium);
    text_mm(s.x0 + 50, s.y0 - 9, 7, ":圧縮＋曲げ        :引張＋曲げ");
    line_mm(s.x0 + 72, s.y0 - 11, s.x0 + 78, s.y0 - 11, kPnmPagesLineDotted);
  }
  if (slot == 3 || slot == 4) fill_page();
}

void pnm_redraw_grid(int zero_index) { grid_lines(zero_index); }

// Draws the hatched rectangle first, the curve over it and the grid last, so the hatching does not
// hide the lines. The points are joined in the order given and no closing segment is added.
void pnm_draw_curve(int figure_kind, const PnmPoint* points, double n_step, double m_step, double n_min, double n_max,
                    double design_moment, int count, int zero_index) {
  const PnmState& s = g_pnm;
  double top_m = design_moment, lift = 0;
  // The M axis is scaled by the curve's peak, not by the design moment, which can therefore exceed
  // the frame. The rectangle then ends 1 mm above the top line: with a step of 100, a moment of
  // 850 is drawn at 71 mm instead of 85.
  if (design_moment > 7 * m_step) {
    top_m = 7 * m_step;
    lift = 1;
  }
  const double top = pnm_y(top_m, m_step) + lift;
  const double left = pnm_x(n_min, n_step, zero_index) + 0.3, right = pnm_x(n_max, n_step, zero_index) - 0.3;
  const PrnPoint box[5] = {{left, top}, {right, top}, {right, s.y0}, {left, s.y0}, {left, top}};
  prn_set_brush(kBrushHatch, kPnmPagesLineThin);
  prn_polygon_mm(5, box);

  if (figure_kind != kPnmFigSteel && count > 0) {
    const int n = std::min(count, kPnmMaxPoints);
    std::vector<PrnPoint> curve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
      curve[static_cast<size_t>(k)] = {pnm_x(points[k].n, n_step, zero_index), pnm_y(points[k].m, m_step)};
    prn_line_type(kPnmPagesLineMedium);
    prn_polyline_mm(n, curve.data());
  }
  pnm_redraw_grid(zero_index);
}

// Sorts the caller's array in place, so any earlier order of the points is lost. An empty set
// returns zeros. Points (-300, 0), (500, 120), (2000, 0) give the pair -300 and 2000 and a peak of
// 120 at 500.
void pnm_curve_extent(int mode, int count, PnmPoint* points, double n_pair[2], double& peak_m, double& peak_n) {
  n_pair[0] = n_pair[1] = peak_m = peak_n = 0;
  if (count <= 0) return;
  std::stable_sort(points, points + count, [](const PnmPoint& a, const PnmPoint& b) { return a.n < b.n; });
  peak_m = points[0].m;
  peak_n = points[0].n;
  for (int k = 1; k < count; ++k)
    if (points[k].m > peak_m) {
      peak_m = points[k].m;
      peak_n = points[k].n;
    }
  n_pair[0] = points[0].n;
  n_pair[1] = points[count - 1].n;
  if (mode != 5) return;
  int found = 0;
  double crossing[2];
  // Takes the first two points in N order whose moment is practically zero and ignores later ones.
  for (int k = 0; k < count && found < 2; ++k)
    if (std::fabs(points[k].m) < 0.00001) crossing[found++] = points[k].n;
  // A sweep that stopped at its point limit has no second crossing: the ends serve.
  if (found == 2) {
    n_pair[0] = crossing[0];
    n_pair[1] = crossing[1];
  }
}

// Adding the magnitudes gives the full width when one force is tension and the other compression.
// The divisor is the number of intervals the span should fill and must not be zero.
double pnm_span_estimate(double n1, double n2, double divisor) {
  return (round_digits(std::fabs(n1), -1, 0) + round_digits(std::fabs(n2), -1, 0) + 20) / divisor;
}

// n1 must be the lowest N, as it fixes where the N ticks begin. The returned zero index and steps
// are what pnm_x and pnm_y need to plot more on the same figure.
int pnm_finish_figure(int figure_kind, const PnmSection& entry, int slot, double diameter, double n1, double n2,
                      double peak, double divisor, const PnmPoint* points, int count, double& n_step,
                      double& m_step) {
  AxisTicks ticks;
  int zero_index = 0;
  // The frame has seven M intervals, so rounding peak / 7 upwards keeps the curve inside: a peak
  // of 500 gives 71.4, a step of 75 and a top of 525.
  pnm_axis_scale(ticks, pnm_span_estimate(n1, n2, divisor), peak / 7, n1, n_step, m_step, zero_index);
  pnm_draw_frame(figure_kind, entry.nm_no, entry.pile_class, slot, zero_index, diameter, ticks);
  pnm_draw_curve(figure_kind, points, n_step, m_step, entry.n_min, entry.n_max, entry.design_moment, count,
                 zero_index);
  return zero_index;
}
