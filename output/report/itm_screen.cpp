// Item layout on screen: the body of a plain item in the page-image metafile and the two
// painters of the scrolled items.
#include "output/report/itm_screen.h"

#include <algorithm>

#include "common/platform/window.h"
#include "output/report/item_work.h"
#include "output/report/itm_engine.h"
#include "output/report/itm_text_print.h"
#include "output/report/ws_template.h"

namespace {

// Must equal the screen value that itm_put_head tests for; otherwise the head would go to the
// printed page instead of the grid.
constexpr int kScreenMode = 2;

int cell_x(int c) {
  const ItmState& s = itm_state();
  // Cells left of the scroll position come out negative: with first_column 10 and char_width 8,
  // column 12 gives 16 and column 9 gives -8.
  return (c - s.first_column) * s.char_width;
}
int cell_y(int l) {
  const ItmState& s = itm_state();
  return (l - s.first_line) * s.line_height;
}

// With neither a context nor a metafile set, nothing is drawn.
void itm_screen_line(int x0, int y0, int x1, int y1) {
  ItmState& s = itm_state();
  if (s.draw_dc != nullptr) {
    s.draw_dc->move_to(x0, y0);
    s.draw_dc->line_to(x1, y1);
  } else if (s.target != nullptr) {
    s.target->move_to(x0, y0);
    s.target->line_to(x1, y1);
  }
}

}  // namespace

void itm_screen_rule(int c0, int c1, int l) {
  const ItmState& s = itm_state();
  int y = cell_y(l) + s.half_line;
  itm_screen_line(cell_x(c0) + s.half_width, y, cell_x(c1) + s.half_width, y);
}

void itm_screen_bar(int c, int l) {
  const ItmState& s = itm_state();
  int x = cell_x(c) + s.half_width;
  // The bar spans two line heights, so bars on neighbouring lines overlap without a gap and reach
  // the centre of a rule one line above or below.
  itm_screen_line(x, cell_y(l - 1) + s.half_line, x, cell_y(l + 1) + s.half_line);
}

void itm_screen_text(int c, int l, std::string_view text) {
  ItmState& s = itm_state();
  if (s.draw_dc != nullptr) s.draw_dc->text_out(cell_x(c), cell_y(l), text);
  else if (s.target != nullptr) s.target->text_out(cell_x(c), cell_y(l), text);
}

int itm_bar_count(const ItemWork& w) {
  int n = 0;
  while (n < kWsColumnRules && w.column_rules[n] != -1) ++n;
  return n;
}

// The caller sets pending to -1 and next_keep to 0 beforehand, since they are written here only
// when a key differs or matches. With keys at fields 1 and 3, an equal first key and a differing
// second give next_keep 1 and pending (3 - 1) / 2 = 1. The last record leaves both untouched, so
// no separator comes before the closing rule.
void itm_group_keys(int row, int k, int* pending, int* next_keep) {
  const ItemWork* w = itw_row(row);
  if (w == nullptr || w->fields == nullptr) return;
  // Only records that have a next one to compare with, inside the value arrays.
  if (k + 1 >= w->row_count || static_cast<size_t>(k) + 1 >= ws_value_capacity(row)) return;
  bool changed = false;
  for (int j = 0; j < w->field_count; ++j) {
    const TemplateField& f = w->fields[j];
    if (f.placeholder > 0 || f.format_flag <= 0 || f.short_values == nullptr) continue;
    if (f.short_values[k] != f.short_values[k + 1]) {
      // The first differing key in field order decides how far left the separator reaches; later
      // ones do not move it.
      if (*pending == -1) *pending = (j - 1) / 2;
      changed = true;
    } else if (!changed) {
      *next_keep = j;
    }
  }
}

namespace {

void put_fields_at(int row, const ItemWork& w, int record, int line_offset) {
  char text[kWsTextSlot];
  for (int j = 0; j < w.field_count; ++j) {
    // itm_format_field can return without touching the buffer; the previous field's text would
    // then be drawn again.
    text[0] = '\0';
    itm_format_field(row, j, record, text, sizeof text);
    itm_screen_text(w.fields[j].column, w.head_row + line_offset + w.fields[j].line, text);
  }
}

void bars_on(const ItemWork& w, int bars, int l, int shift = 0) {
  for (int b = 0; b < bars; ++b) itm_screen_bar(w.column_rules[b] + shift, l);
}

// What itm_group_keys finds at record k takes effect at record k + 1: a separator above it, and
// its repeated leading fields left out.
void layout_hend(int row, ItemWork& w) {
  int bars = itm_bar_count(w);
  // itm_put_head left lines_used at the first line under the head.
  int current = w.lines_used;
  int pending = -1, keep = 0, next_keep = 0;
  char text[kWsTextSlot];
  for (int k = 0; k < w.row_count; ++k) {
    keep = next_keep;
    next_keep = 0;
    if (pending >= 0) {
      // A pending index without a bar of its own falls back to a rule over the full width.
      itm_screen_rule(pending < bars ? w.column_rules[pending] : w.rule_start, w.rule_end, current);
      ++current;
      pending = -1;
    }
    bars_on(w, bars, current);
    itm_group_keys(row, k, &pending, &next_keep);
    for (int j = 0; j < w.field_count; ++j) {
      const TemplateField& f = w.fields[j];
      // A field left out as a repeat also loses its row_end, so it does not advance the line.
      if (f.placeholder <= 0 || (k > 0 && j < keep)) continue;
      text[0] = '\0';
      itm_format_field(row, j, k, text, sizeof text);
      itm_screen_text(f.column, current, text);
      if (f.row_end) {
        ++current;
        bars_on(w, bars, current);
      }
    }
    ++current;
  }
  itm_screen_rule(w.rule_start, w.rule_end, current);
  // The closing rule stands on current, so one more line is used; the count is held to the 16-bit
  // field.
  w.lines_used = static_cast<int16_t>(std::min(current + 1, static_cast<int>(INT16_MAX)));
}

// One record of a column table at x0: its rule lines, the bars on every field's line and the
// placed fields, value columns shifted by text_shift.
void column_block(int row, const ItemWork& w, int record, int x0, int text_shift) {
  int width = w.rule_end - w.rule_start;
  int bars = itm_bar_count(w);
  int rules = std::clamp<int>(w.rule_line_count, 0, kWsRuleLines);
  for (int r = 0; r < rules; ++r) itm_screen_rule(x0, x0 + width, w.head_row + w.rule_lines[r]);
  // Fields without placeholder count here too; fields sharing a line draw the same bars again in
  // the same place.
  for (int j = 0; j < w.field_count; ++j) bars_on(w, bars, w.head_row + w.fields[j].line, x0);
  char text[kWsTextSlot];
  for (int j = 0; j < w.field_count; ++j) {
    const TemplateField& f = w.fields[j];
    if (f.placeholder <= 0) continue;
    text[0] = '\0';
    itm_format_field(row, j, record, text, sizeof text);
    itm_screen_text(x0 + f.column + text_shift, w.head_row + f.line, text);
  }
}

}  // namespace

int itm_layout_body(int mode, int row) {
  ItemWork* w = itw_row(row);
  if (w == nullptr) return 1;
  // Must come before the body: it sets head_row, lines_used and head_right_edge, from which the
  // records are placed.
  itm_put_head(kScreenMode, row);
  if (w->fields == nullptr) return 1;
  switch (w->layout_state) {
    case kLayoutEnd:
      for (int k = 0; k < w->row_count; ++k) put_fields_at(row, *w, k, 0);
      break;
    case kLayoutYend:
      // Matches the image copies itm_put_head stacks in layout mode: with last_image_line 9,
      // record 2 starts 20 lines below the first.
      for (int k = 0; k < w->row_count; ++k) put_fields_at(row, *w, k, (w->last_image_line + 1) * k);
      break;
    case kLayoutHend:
      layout_hend(row, *w);
      break;
    case kLayoutTend: {
      // The metafile's values stand one column left of the painter's and the page's.
      int width = w->rule_end - w->rule_start;
      // With width 12 and a head edge at column 20, record 2 starts at column 44.
      for (int k = 0; k < w->row_count; ++k) column_block(row, *w, k, k * width + itm_state().head_right_edge, 0);
      w->widest_line = static_cast<int16_t>(std::clamp(w->widest_line + w->row_count * width, 0, INT16_MAX + 0));
      break;
    }
    default:
      break;
  }
  (void)mode;
  return 1;
}

int itm_paint_rows(int mode, int row) {
  ItmState& s = itm_state();
  ItemWork* w = itw_row(row);
  if (w == nullptr || s.line_height <= 0) return 0;
  // The head does not scroll vertically.
  int first_line = s.first_line;
  // Cleared because cell_y subtracts it from the head and the records alike; the scroll is applied
  // below by choosing the first record, and the value is restored before returning.
  s.first_line = 0;
  itm_put_head(kScreenMode, row);
  int visible = plat::client_rect(s.window).bottom / s.line_height - 1;
  // A body of one line has no lines per record to scroll by: each record takes one line.
  int lpr = std::max<int>(w->lines_per_record, 1);
  int bars = itm_bar_count(*w);
  int j = w->last_image_line + 2;
  char text[kWsTextSlot];
  // Scrolling goes by whole records: first_line 7 with 3 lines per record starts at record 2. The
  // loop stops while there is still room for the closing rule.
  for (int k = first_line / lpr; w->fields != nullptr && k < w->row_count && j + lpr < visible; ++k) {
    bars_on(*w, bars, j);
    if (bars > 0) w->widest_line = static_cast<int16_t>(std::max<int>(w->widest_line, w->column_rules[bars - 1] + 1));
    for (int f = 0; f < w->field_count; ++f) {
      const TemplateField& fd = w->fields[f];
      if (fd.placeholder <= 0) continue;
      text[0] = '\0';
      itm_format_field(row, f, k, text, sizeof text);
      itm_screen_text(fd.column, j, text);
      if (fd.row_end) {
        // Cuts a record short when its row ends would run past the window's last lines.
        if (j >= visible - 1) break;
        ++j;
        bars_on(*w, bars, j);
      }
    }
    ++j;
  }
  itm_screen_rule(w->rule_start, w->rule_end, j);
  // Counts only what was painted, up to the closing rule's line, not the whole table.
  w->lines_used = static_cast<int16_t>(j);
  s.first_line = first_line;
  if (s.window != 0) plat::update_window(s.window);
  (void)mode;
  return 0;
}

int itm_paint_columns(int mode, int row) {
  ItmState& s = itm_state();
  ItemWork* w = itw_row(row);
  if (w == nullptr || s.char_width <= 0) return 0;
  // The head does not scroll horizontally; the records scroll by whole columns.
  int first_column = s.first_column;
  s.first_column = 0;
  itm_put_head(kScreenMode, row);
  int visible = plat::client_rect(s.window).right / s.char_width;
  int width = w->rule_end - w->rule_start;
  // Column 30 with records 12 wide starts at record 2; a zero width starts at record 0 rather than
  // dividing by it.
  int first = width > 0 ? first_column / width : 0;
  int drawn = 0;
  // Only the records that exist: a scroll position near the end shows fewer columns.
  for (int i = 0; w->fields != nullptr && i < w->row_count && first + i < w->row_count &&
                  (i + 1) * width + w->head_bar_column < visible;
       ++i, ++drawn)
    column_block(row, *w, first + i, i * width + s.head_right_edge, 1);
  // Only grows, so painting fewer records after a scroll does not shrink it.
  w->widest_line = static_cast<int16_t>(std::max<int>(w->widest_line, drawn * width + w->head_bar_column));
  s.first_column = first_column;
  (void)mode;
  return 0;
}
