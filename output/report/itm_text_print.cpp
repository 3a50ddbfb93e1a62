// Text item printing: the head of an item on the page or the screen, and its records page by
// page in the four layouts.
#include "output/report/itm_text_print.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/platform/text.h"
#include "output/itemdata/idat_dispatch.h"
#include "output/print/prn_page.h"
#include "output/report/item_work.h"
#include "output/report/itm_engine.h"
#include "output/report/itm_screen.h"
#include "output/shell/outp_items.h"
#include "output/shell/outp_main.h"

namespace {

constexpr int kRowOverview = 71;   // the overview sheet: no page header, a page of its own
constexpr int kRowContents = 129;  // the contents page: no page header
constexpr int kRowBondChecks = 123;  // its page header goes without the JOB field
constexpr int16_t kCodeContents = 557;

constexpr int kPageMode = 1;
constexpr int kItmTextPrintScreenMode = 2;

void record_first_page(int row) {
  if (row >= 0 && row < kOutpPageSlots) outp_state().page_index[row] = prn_current_page();
}

// Whether a "--" starting at column c of text opens a rule.
bool rule_at(std::string_view text, size_t c) {
  return c < static_cast<size_t>(kItmRuleColumnLimit) && c + 1 < text.size() && text[c] == '-' && text[c + 1] == '-';
}

// The head's primitives on the page (with the right half of a two-up table) or the screen.
struct HeadOut {
  int mode;
  bool two_up_layout;  // layout number 2
  bool two_up = false; // set by the first rule when the table has more than one record

  void rule(int c0, int c1, int row) const {
    if (mode == kItmTextPrintScreenMode) {
      itm_screen_rule(c0, c1, row);
      return;
    }
    prn_hrule(c0, row, c1 - c0);
    if (doubled()) prn_hrule(c0 + kItmTwoUpOffset, row, c1 - c0);
  }
  void bar(int c, int row) const {
    if (mode == kItmTextPrintScreenMode) {
      itm_screen_bar(c, row);
      return;
    }
    prn_vrule(c, row, 1);
    if (doubled()) prn_vrule(c + kItmTwoUpOffset, row, 1);
  }
  void word(int c, int row, std::string_view w) const {
    if (mode == kItmTextPrintScreenMode) {
      itm_screen_text(c, row, w);
      return;
    }
    prn_text(c, row, w);
    if (doubled()) prn_text(c + kItmTwoUpOffset, row, w);
  }
  bool doubled() const { return two_up_layout && two_up; }
};

// One page-image line on row: rules, bars and words.
void put_line(HeadOut& out, const ItemWork& w, std::string_view text, int row, bool* first_rule) {
  ItmState& s = itm_state();
  size_t c = 0;
  while (c < text.size()) {
    char ch = text[c];
    if (rule_at(text, c)) {
      size_t end = c;
      while (end < text.size() && text[end] == '-') ++end;
      if (*first_rule) {
        *first_rule = false;
        out.two_up = w.row_count > 1;
      }
      out.rule(static_cast<int>(c), static_cast<int>(end), row);
      s.head_right_edge = std::max(s.head_right_edge, static_cast<int>(end) - 1);
      c = end;
    } else if (ch == '|') {
      out.bar(static_cast<int>(c), row);
      s.head_right_edge = std::max(s.head_right_edge, static_cast<int>(c));
      ++c;
    } else if (ch == ' ' || ch == '\t' || ch == '\n') {
      ++c;
    } else {
      size_t start = c;
      while (c < text.size()) {
        char k = text[c];
        if (k == '|' || k == ' ' || k == '\n' || k == '\t' || rule_at(text, c)) break;
        c += plat::sjis_char_len(text, c);
      }
      out.word(static_cast<int>(start), row, text.substr(start, c - start));
    }
  }
}

// The fit test of the page: false when the head (with one record block of a table) would end
// below the page's last rows.
bool head_fits(const ItemWork& w, int start) {
  int rpp = prn_rows_per_page();
  if (w.layout_state == kLayoutHend) return start <= rpp - 5 - (w.last_image_line + w.lines_per_record - 1);
  return start <= rpp - 2 - w.last_image_line;
}

std::string_view image_line(const ItemWork& w, int i) {
  return std::string_view(w.page_image[i], strnlen(w.page_image[i], kWsLineBytes));
}

}  // namespace

int itm_put_head(int mode, int row) {
  ItmState& s = itm_state();
  ItemWork* w = itw_row(row);
  if (w == nullptr) return 0;
  s.head_right_edge = 0;
  int start = mode == kItmTextPrintScreenMode ? 1 : prn_rows_used() + 3;
  if (mode != kItmTextPrintScreenMode && !head_fits(*w, start)) {
    if (row == kRowOverview || row == kRowContents) prn_end_page();
    else if (start >= kItmBreakRow) prn_new_page();
    start = prn_rows_used() + 3;
    record_first_page(row);
  }
  w->head_row = start;
  int last = std::min<int>(w->last_image_line, kWsImageLines - 1);
  // On the screen a YEND item shows its page image once per record, one under the other.
  int copies = mode == kItmTextPrintScreenMode && w->layout_state == kLayoutYend && s.mode == itm_mode::layout
                   ? std::max<int>(w->row_count, 1)
                   : 1;
  HeadOut out{mode, w->layout_number == 2};
  bool first_rule = true;
  int line = start;
  for (int copy = 0; copy < copies; ++copy)
    for (int i = 0; i <= last; ++i, ++line) put_line(out, *w, image_line(*w, i), line, &first_rule);
  w->lines_used = static_cast<int16_t>(std::min(line, static_cast<int>(INT16_MAX)));
  return 0;
}

namespace {

void field_text(int row, int field, int record, char* text, size_t size) {
  text[0] = '\0';
  itm_format_field(row, field, record, text, size);
}

// END and YEND: the fields of a record at their places under the head.
void print_fields(int row, const ItemWork& w, int record) {
  char text[kWsTextSlot];
  for (int j = 0; j < w.field_count; ++j) {
    field_text(row, j, record, text, sizeof text);
    prn_text(w.fields[j].column, w.head_row + w.fields[j].line, text);
  }
}

void print_hend(int row, ItemWork& w) {
  int rpp = prn_rows_per_page();
  int lpr = w.lines_per_record;
  int rs = w.rule_start, re = w.rule_end;
  int bars = itm_bar_count(w);
  int n = w.row_count;
  bool two_up = w.layout_number == 2;
  int current = prn_rows_used() + 1;
  int pending = -1, keep = 0, next_keep = 0;
  char text[kWsTextSlot];
  for (int k = 0; k < n; ++k) {
    keep = next_keep;
    next_keep = 0;
    if (rpp - 3 < current + lpr - 1) {
      prn_hrule(rs, current, re - rs);
      if (two_up) prn_hrule(rs + kItmTwoUpOffset, current, re - rs);
      if (k == n - 1) {
        // The last record alone on a new page goes in the left half; the head there too.
        w.layout_number = 1;
        two_up = false;
      }
      prn_new_page();
      itm_put_head(kPageMode, row);
      current = prn_rows_used() + 1;
      keep = next_keep = 0;
      pending = -1;
    } else if (pending >= 0) {
      int from = pending < bars ? w.column_rules[pending] : rs;
      prn_hrule(from, current, re - from);
      ++current;
      pending = -1;
    }
    bool right = two_up && k % 2 == 1;
    for (int b = 0; b < bars; ++b) prn_vrule(w.column_rules[b] + (right ? kItmTwoUpOffset : 0), current, 1);
    itm_group_keys(row, k, &pending, &next_keep);
    if (two_up) {
      for (int j = 0; j < w.field_count; ++j) {
        const TemplateField& f = w.fields[j];
        if (f.placeholder <= 0 || (k > 0 && j < keep)) continue;
        field_text(row, j, k, text, sizeof text);
        prn_text(f.column + (right ? kItmTwoUpOffset : 0), current, text);
      }
    } else {
      // The record's lines (a line ends at its last field's mark). The lines after the last one
      // that holds a value hold nothing of this record (the unused slots of a list): they are
      // left out rather than printed as empty rows of the table. A blank line before it stays,
      // so that every line keeps its place under the head.
      std::vector<std::vector<std::pair<int, std::string>>> lines(1);
      size_t used = 0;
      for (int j = 0; j < w.field_count; ++j) {
        const TemplateField& f = w.fields[j];
        if (f.placeholder <= 0 || (k > 0 && j < keep)) continue;
        field_text(row, j, k, text, sizeof text);
        lines.back().emplace_back(f.column, text);
        if (std::strspn(text, " ") != std::strlen(text)) used = lines.size() - 1;
        if (f.row_end) lines.emplace_back();
      }
      for (size_t i = 0; i <= used && i < lines.size(); ++i) {
        if (i > 0) {
          ++current;
          for (int b = 0; b < bars; ++b) prn_vrule(w.column_rules[b], current, 1);
        }
        for (const auto& [column, value] : lines[i]) prn_text(column, current, value.c_str());
      }
    }
    if (!two_up || k % 2 == 1 || k == n - 1) ++current;
  }
  prn_hrule(rs, current, re - rs);
  if (two_up && n > 1) prn_hrule(rs + kItmTwoUpOffset, n % 2 == 0 ? current : current - 1, re - rs);
}

void print_tend(int row, const ItemWork& w) {
  ItmState& s = itm_state();
  int rpp = prn_rows_per_page();
  int width = w.rule_end - w.rule_start;
  int bars = itm_bar_count(w);
  int rules = std::clamp<int>(w.rule_line_count, 0, kWsRuleLines);
  char text[kWsTextSlot];
  int slot = 0;
  for (int k = 0; k < w.row_count; ++k) {
    if ((slot + 1) * width + s.head_right_edge > prn_grid_columns() - 5) {
      if (prn_rows_used() > rpp - 2 - w.last_image_line) prn_new_page();
      itm_put_head(kPageMode, row);
      slot = 0;
    }
    int x0 = slot * width + s.head_right_edge;
    for (int r = 0; r < rules; ++r) prn_hrule(x0, w.head_row + w.rule_lines[r], width);
    for (int j = 0; j < w.field_count; ++j)
      for (int b = 0; b < bars; ++b) prn_vrule(x0 + w.column_rules[b], w.head_row + w.fields[j].line, 1);
    for (int j = 0; j < w.field_count; ++j) {
      const TemplateField& f = w.fields[j];
      if (f.placeholder <= 0) continue;
      field_text(row, j, k, text, sizeof text);
      prn_text(x0 + f.column + 1, w.head_row + f.line, text);
    }
    ++slot;
  }
}

}  // namespace

int dat_outp(int mode, int row) {
  ItemWork* w = itw_row(row);
  const ReportItem* item = outp_item(row);
  if (w == nullptr || item == nullptr) return 1;
  if (prn_rows_used() < 1 && row != kRowOverview && row != kRowContents) prn_page_header(row == kRowBondChecks ? 0 : 1);
  if (prn_rows_used() > 1 && row == kRowContents) prn_end_page();
  // The contents show the page numbers of the job under way.
  if (item->code == kCodeContents) idat_dispatch(kCodeContents, row);
  record_first_page(row);
  itm_put_head(kPageMode, row);
  // A two-up table whose last record falls onto a new page prints it single; the item stays
  // two-up for every later pass and job, so that they all paginate alike.
  int16_t layout_number = w->layout_number;
  // An item whose template did not load has no fields to print under its head.
  switch (w->fields != nullptr ? w->layout_state : 0) {
    case kLayoutEnd:
      for (int k = 0; k < w->row_count; ++k) print_fields(row, *w, k);
      break;
    case kLayoutYend:
      for (int k = 0; k < w->row_count; ++k) {
        if (k > 0) {
          prn_new_page();
          itm_put_head(kPageMode, row);
        }
        print_fields(row, *w, k);
      }
      break;
    case kLayoutHend:
      print_hend(row, *w);
      break;
    case kLayoutTend:
      print_tend(row, *w);
      break;
    default:
      break;
  }
  w->layout_number = layout_number;
  // The overview sheet and the contents each fill their page: the next item starts on a page
  // of its own, with its header (under the contents it would run on headerless, unnumbered).
  if (row == kRowOverview || row == kRowContents) prn_text(0, prn_rows_per_page() - 2, " ");
  outp_state().item_printed = 1;
  (void)mode;
  return 1;
}
