// Report item windows: the child slot table, the window procedure of the report item windows
// (text items and drawings) and JFSELECT2, the view choice of a drawing child.
#include "output/shell/outp_child.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/platform/controls.h"
#include "common/platform/dialog.h"
#include "common/platform/display.h"
#include "common/platform/mdi.h"
#include "common/platform/metafile.h"
#include "common/platform/msgbox.h"
#include "common/platform/scroll.h"
#include "common/platform/text.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/wkai.h"
#include "common/tables/wsp.h"
#include "output/drawings/drw_view.h"
#include "output/report/itm_engine.h"
#include "output/shell/outp_fonts.h"
#include "output/shell/outp_grid.h"
#include "output/shell/outp_items.h"
#include "output/shell/outp_main.h"

namespace {

constexpr int kDrawingFontHeight = -20;  // drawing children measure with this font
constexpr int kDrawingTopGap = 5;        // pixels above the drawing
constexpr int kHorizontalPage = 8;       // columns of a horizontal page step
// Values of ItemWork::kind. An item of another kind counts as one plain block: its width comes
// from the widest line and it scrolls whole.
constexpr int kKindRows = 1, kKindColumns = 2;
constexpr int kViewSizeMax = 20;
constexpr int kViewSizeStart = 10;

// Character cell in pixels. measure() keeps both values at 1 or more, because the scroll code
// divides by them.
struct Measures {
  int char_width = 1;
  int line_height = 1;
};

Measures measure(int height) {
  plat::TextMetrics tm = outp_create_screen_font(height).metrics();
  return Measures{std::max(1, tm.ave_char_width), std::max(1, tm.height + tm.external_leading)};
}

// Maps a window's slot back to its item row: control id kItemFirstControl + 3 gives row 3. While
// the window is being created it has no slot yet, so the row comes from current_row, which must
// already name the item being opened.
int row_of(const ChildSlot* slot) { return slot ? slot->control_id - kItemFirstControl : outp_state().current_row; }

// False also for a row without item work, so it can be asked before the row is known to be valid.
bool is_drawing_row(int row) {
  const ItemWork* w = itw_row(row);
  return w && item_is_drawing(w->field_count);
}

// Storeys above ground, basement and penthouse together; a negative sum counts as none, so the
// name and list code starts from 0.
int storey_count() {
  const Wkibo& k = outp_state().wkibo;
  return std::max(0, k.above + k.basement + k.penthouse);
}

std::string titled(int row, const std::string& name) {
  return plat::sformat("%s ----- [%s]", outp_item(row)->title, name.c_str());
}

// Pushes the slot's ranges and positions to both bars. Only the last call asks for a redraw, so
// the bars are drawn once, with all four values in place.
void set_scroll(plat::Hwnd h, const ChildSlot& s) {
  plat::set_scroll_range(h, plat::bar::vert, 0, s.v_range, false);
  plat::set_scroll_pos(h, plat::bar::vert, s.v_pos, false);
  plat::set_scroll_range(h, plat::bar::horz, 0, s.h_range, false);
  plat::set_scroll_pos(h, plat::bar::horz, s.h_pos, true);
}

// Exchanges the frame's menu between the child and the plain set through the MDI client. The menu
// bar must be redrawn separately, as setting an MDI menu does not redraw it.
void swap_menu(plat::Hwnd h, bool child) {
  OutpState& s = outp_state();
  plat::Hwnd client = plat::window_parent(h);
  plat::send_message(client, plat::msg::mdi_set_menu, child ? s.child_menu : s.frame_menu,
                     child ? s.child_window_menu : s.frame_window_menu);
  plat::draw_menu_bar(s.frame);
}

// The first child of the MDI client is the topmost one, so a window already in front gets no
// second activation.
void activate_if_behind(plat::Hwnd h) {
  plat::Hwnd client = plat::window_parent(h);
  if (plat::first_child(client) != h) plat::send_message(client, plat::msg::mdi_activate, h);
}

// The first free slot, taken for the window of row; null when none is free.
ChildSlot* take_slot(plat::Hwnd h, int row) {
  // The slot is cleared first so that scroll positions and the metafile handle start at zero.
  // Writing a nonzero control_id is what marks it as taken; until then outp_free_child_slot would
  // hand out the same slot again.
  ChildSlot* slot = outp_free_child_slot();
  if (!slot) return nullptr;
  *slot = ChildSlot{};
  slot->window = h;
  slot->control_id = kItemFirstControl + row;
  slot->row_step = 1;
  return slot;
}

// ---------------------------------------------------------------- text children

// The content size of the item by its kind, in rows and pixels.
void text_content(ChildSlot& s, int row, const Measures& m) {
  // Height is counted in text rows but width in pixels; text_ranges relies on this difference. The
  // row must have item work, which outp_child_proc checks before it dispatches.
  const ItemWork& w = *itw_row(row);
  s.row_step = 1;
  if (w.kind == kKindRows) {
    // For example 10 records of 2 lines with last_image_line 3 give 10 * 2 + 4 + 3 = 27 rows.
    s.content_height = w.row_count * w.lines_per_record + 4 + w.last_image_line;
    s.content_width = w.widest_line * m.char_width;
    // Vertical scrolling moves by whole records, so a record of 2 lines makes v_pos advance in
    // twos.
    s.row_step = std::max(1, static_cast<int>(w.lines_per_record));
  } else if (w.kind == kKindColumns) {
    // In this kind each record is a column block. With rule_start 20 and rule_end 30 a block is 10
    // characters wide, and 5 records take 50 characters.
    s.block_width = w.rule_end - w.rule_start;
    s.content_height = w.lines_used;
    s.content_width = s.block_width * w.row_count * m.char_width;
  } else {
    s.content_height = w.lines_used;
    s.content_width = w.widest_line * m.char_width;
  }
}

// Recomputes both ranges from the content size and the present client area, and pulls the
// positions back inside them. text_content must have run before, since it supplies content_height,
// content_width, row_step and block_width.
void text_ranges(plat::Hwnd h, ChildSlot& s, int row, const Measures& m) {
  const ItemWork& w = *itw_row(row);
  plat::Rect c = plat::client_rect(h);
  int step = std::max(1, s.row_step);
  int v = std::max(0, s.content_height - c.height() / m.line_height);
  // Rounded up to a multiple of the step so that the last record can still be reached: 27 rows
  // with 12 visible leave 15, which becomes 16 at step 2.
  s.v_range = (v + step - 1) / step * step;
  // The position is rounded down to a record boundary, so 7 becomes 6 at step 2. As the range is a
  // multiple of the step too, the smaller of the two still lies on a boundary.
  s.v_pos = std::min(s.v_pos / step * step, s.v_range);
  int hr;
  if (w.kind == kKindColumns) {
    int block = std::max(1, s.block_width);
    // Subtracts only whole blocks that fit beside the head column. With 50 characters of content,
    // a client 46 wide, head_bar_column 5 and blocks of 10, (46 - 5 - 1) / 10 = 4 blocks fit and
    // the range is 50 - 40 = 10, one block.
    hr = s.content_width / m.char_width - ((c.width() / m.char_width - w.head_bar_column - 1) / block) * block;
  } else {
    // Rounds the excess up to whole characters and adds two: 20 pixels too wide at 8 per character
    // is 2.5 + 2.999, cut to 5.
    hr = static_cast<int>(static_cast<double>(s.content_width - c.width()) / m.char_width + 2.999);
  }
  s.h_range = std::max(0, hr);
  s.h_pos = std::min(s.h_pos, s.h_range);
  set_scroll(h, s);
}

// Runs the item engine in layout mode, recording into a new metafile that text_paint later hands
// back to the engine. The ranges are not touched here; text_ranges has to follow, from the size
// message or the relayout command.
void outp_child_lay_out(plat::Hwnd h, ChildSlot& s, int row) {
  OutpState& st = outp_state();
  Measures m = measure(st.font_height);
  text_content(s, row, m);
  plat::Dc dc = plat::window_client_dc(h);
  dc.select_font(outp_create_screen_font(st.font_height));
  // The slot owns its metafile. A repeated lay-out gives up the old one before the handle is
  // overwritten below; the destroy branch of outp_child_proc gives up the last one.
  plat::delete_metafile(reinterpret_cast<plat::Metafile*>(s.metafile));
  plat::Metafile* mf = plat::create_metafile();
  itm_engine(itm_mode::layout, row, h, &dc, mf, 0, 0);
  s.metafile = reinterpret_cast<intptr_t>(plat::close_metafile(mf));
  // The lay-out may have measured the item anew (lines used, widest line).
  text_content(s, row, m);
}

// Draws the item at the slot's scroll position from the metafile of the last lay-out. It works on
// a client dc instead of a begin/end paint pair, so it has to erase and validate by itself.
void text_paint(plat::Hwnd h, ChildSlot& s, int row) {
  OutpState& st = outp_state();
  if (plat::erase_pending(h)) plat::erase_client(h);
  plat::Dc dc = plat::window_client_dc(h);
  dc.select_font(outp_create_screen_font(st.font_height));
  dc.set_text_colour(st.colour_text);
  dc.set_bk_colour(st.colour_window);
  dc.select_pen(plat::Pen::solid(st.colour_text));
  itm_engine(itm_mode::paint, row, h, &dc, reinterpret_cast<plat::Metafile*>(s.metafile), s.v_pos, s.h_pos);
  // Without this the window would stay invalid and paint messages would keep coming.
  plat::validate(h);
  plat::notify_windows_changed();
}

// Turns a scroll code into a signed count of steps, not rows; text_vscroll multiplies by row_step.
// The result may overshoot, for example for top and bottom after that multiplication, so the
// callers clamp it.
int vertical_step(plat::Hwnd h, const ChildSlot& s, int code, int thumb, int line_height) {
  int rows = plat::client_rect(h).height() / line_height;
  int step = std::max(1, s.row_step);
  switch (code) {
    case plat::sb::line_up: return -1;
    case plat::sb::line_down: return 1;
    // A page moves at least one step, even when the client area is lower than a single line.
    case plat::sb::page_up: return std::min(-1, -rows);
    case plat::sb::page_down: return std::max(1, rows);
    // The thumb is rounded up to a record boundary: thumb 7 at step 2 with v_pos 2 gives (8 - 2) /
    // 2 = 3 steps, which ends at row 8.
    case plat::sb::thumb_position: return ((thumb + step - 1) / step * step - s.v_pos) / step;
    case plat::sb::top: return -s.v_pos;
    case plat::sb::bottom: return s.v_range - s.v_pos;
    default: return 0;
  }
}

void text_vscroll(plat::Hwnd h, ChildSlot& s, int row, int code, int thumb) {
  Measures m = measure(outp_state().font_height);
  const ItemWork& w = *itw_row(row);
  int step = vertical_step(h, s, code, thumb, m.line_height) * std::max(1, s.row_step);
  // Keeps v_pos between 0 and v_range. Both limits are multiples of row_step, so a clamped move
  // still ends on a record boundary.
  step = std::clamp(step, -s.v_pos, s.v_range - s.v_pos);
  if (step == 0) return;
  // Must change before update_window below, because the paint that it triggers draws from v_pos.
  s.v_pos += step;
  if (w.kind == kKindRows) {
    // Only the body moves; the head stays where it is.
    plat::Rect body{0, (w.last_image_line + 2) * m.line_height + 1, w.widest_line * m.char_width,
                    w.lines_used * m.line_height - 1};
    // With no body area to shift, the whole window is repainted at the new position instead.
    if (body.empty()) plat::invalidate(h);
    else plat::scroll_window(h, 0, -step * m.line_height, &body);
  } else {
    plat::scroll_window(h, 0, -step * m.line_height);
  }
  plat::set_scroll_pos(h, plat::bar::vert, s.v_pos);
  plat::update_window(h);
}

// Horizontal counterpart of text_vscroll. Plain items move by characters; items of column blocks
// move by whole blocks, so h_pos stays a multiple of the block width.
void text_hscroll(plat::Hwnd h, ChildSlot& s, int row, int code, int thumb) {
  Measures m = measure(outp_state().font_height);
  const ItemWork& w = *itw_row(row);
  bool columns = w.kind == kKindColumns;
  int block = std::max(1, s.block_width);
  int step = 0;
  switch (code) {
    case plat::sb::line_up: step = -1; break;
    case plat::sb::line_down: step = 1; break;
    case plat::sb::page_up: step = -kHorizontalPage; break;
    case plat::sb::page_down: step = kHorizontalPage; break;
    // For column blocks the distance is cut to whole blocks: thumb 27 from h_pos 10 with blocks of
    // 10 gives 1 block, so h_pos becomes 20.
    case plat::sb::thumb_position: step = columns ? (thumb - s.h_pos) / block : thumb - s.h_pos; break;
    default: break;
  }
  // From here on the step is in characters for both kinds; a page of 8 therefore means 8 blocks
  // for column items.
  if (columns) step *= block;
  step = std::clamp(step, -s.h_pos, s.h_range - s.h_pos);
  if (step == 0) return;
  s.h_pos += step;
  if (columns) {
    // Only the blocks move; the head column stays.
    plat::Rect c = plat::client_rect(h);
    int left = (w.head_bar_column + 1) * m.char_width;
    // Counts only blocks that fit completely, the same rule text_ranges uses for the range, so a
    // cut-off block at the right edge is not shifted.
    int blocks = std::max(0, (c.width() - left) / (block * m.char_width));
    // The top edge moves up with v_pos, since items of this kind scroll whole in the vertical
    // direction.
    plat::Rect area{left, (3 - s.v_pos) * m.line_height, left + blocks * block * m.char_width,
                    w.lines_used * m.line_height};
    if (area.empty()) plat::invalidate(h);
    else plat::scroll_window(h, -step * m.char_width, 0, &area);
  } else {
    plat::scroll_window(h, -step * m.char_width, 0);
  }
  plat::set_scroll_pos(h, plat::bar::horz, s.h_pos);
  plat::update_window(h);
}

// Message handler for text items. slot is null during create and also afterwards if the table was
// full; such a window still exists, but it is left to default painting and ignores size and scroll
// messages.
plat::LResult text_child(plat::Hwnd h, ChildSlot* slot, int row, uint32_t kind, plat::WParam wp, plat::LParam lp) {
  switch (kind) {
    case plat::msg::create:
      // Only the lay-out is done here; the ranges need the client size and are set when the size
      // message arrives.
      if ((slot = take_slot(h, row))) outp_child_lay_out(h, *slot, row);
      return 0;
    case plat::msg::size:
      if (slot) text_ranges(h, *slot, row, measure(outp_state().font_height));
      return 0;
    case plat::msg::paint:
      if (slot) text_paint(h, *slot, row);
      else plat::default_window_proc(h, kind, wp, lp);
      return 0;
    case plat::cm::vscroll:
      // A zero lp means the window's own scroll bar and not a scroll bar control. The low word of
      // wp is the scroll code, the high word the thumb position.
      if (slot && lp == 0) text_vscroll(h, *slot, row, static_cast<int>(wp & 0xFFFF), static_cast<int>((wp >> 16) & 0xFFFF));
      return 0;
    case plat::cm::hscroll:
      if (slot && lp == 0) text_hscroll(h, *slot, row, static_cast<int>(wp & 0xFFFF), static_cast<int>((wp >> 16) & 0xFFFF));
      return 0;
    case plat::msg::command:
      if (slot && (wp & 0xFFFF) == static_cast<plat::WParam>(outp_cmd::relayout)) {
        outp_child_lay_out(h, *slot, row);
        // The new lay-out may have another height or width, so the ranges and positions must be
        // fitted again.
        text_ranges(h, *slot, row, measure(outp_state().font_height));
        return 0;
      }
      return plat::def_mdi_child_proc(h, kind, wp, lp);
    case plat::msg::right_down:
      activate_if_behind(h);
      return plat::def_mdi_child_proc(h, kind, wp, lp);
    default:
      return plat::def_mdi_child_proc(h, kind, wp, lp);
  }
}

// ---------------------------------------------------------------- drawing children

struct ViewChoice {
  int code = 0;
  int row = 0;
  plat::Hwnd window = 0;
};

// One shared instance is enough because the dialog is modal.
ViewChoice& view_choice() {
  static ViewChoice v;
  return v;
}

// Drawings carry their category in a negative field count: -300 gives 3.
int category_of(int row) { return itw_row(row)->field_count / -100; }

std::string drawing_name(int row) {
  ItemWork& w = *itw_row(row);
  switch (category_of(row)) {
    case 1: return outp_wkai_name(storey_count(), true);
    case 2: return outp_wkai_name(storey_count(), false);
    case 3:
    case 4: return itw_draw_direction(w) == 0 ? outp_line_name(F_WSPY, 0) : outp_line_name(F_WSPX, 0);
    default: return "";
  }
}

// Vertical pixel offset that drawing_paint passes on as band_line. With v_pos 3, line height 20,
// content height 900 and base_line 40 it is 5 - 60 + 900 - 40 = 805. It has to be recomputed
// whenever v_pos or content_height changes.
void drawing_offset(ChildSlot& s, const Measures& m) {
  s.drawing_offset = kDrawingTopGap - s.v_pos * m.line_height + s.content_height - drw_shared().base_line;
}

void drawing_create(plat::Hwnd h, ChildSlot& s, int row) {
  ItemWork& w = *itw_row(row);
  // The category is set before drw_view runs, as the drawing context is shared by all drawing
  // windows.
  drw_shared().category = static_cast<int16_t>(category_of(row));
  drw_view(drw_mode::create, h, nullptr, row, 0, 0);
  // The size is read only after the create pass, which works on this row's item.
  s.content_width = itw_draw_width(w);
  s.content_height = itw_draw_height(w);
}

// Fits the ranges to the client area and puts the view back to the bottom left, so each resize or
// relayout drops the earlier scroll position.
void drawing_ranges(plat::Hwnd h, ChildSlot& s) {
  Measures m = measure(kDrawingFontHeight);
  plat::Rect c = plat::client_rect(h);
  // A drawing of 900 pixels in a client of 500 at line height 20 gives 400 / 20 + 1 = 21 steps;
  // one that is much smaller than the client gives 0.
  s.v_range = std::max(0, (s.content_height - c.height()) / m.line_height + 1);
  s.v_pos = s.v_range;
  s.h_range = std::max(0, (s.content_width - c.width()) / m.char_width + 2);
  s.h_pos = 0;
  // Must follow the assignment of v_pos, which enters the offset.
  drawing_offset(s, m);
  set_scroll(h, s);
}

// Paints one drawing through the shared drawing context. Band line and category are loaded on
// every paint, since another drawing window may have left its own values there.
void drawing_paint(plat::Hwnd h, ChildSlot& s, int row) {
  OutpState& st = outp_state();
  if (plat::erase_pending(h)) plat::erase_client(h);
  plat::Dc dc = plat::window_client_dc(h);
  dc.select_font(outp_create_screen_font(kDrawingFontHeight));
  DrwContext& ctx = drw_shared();
  plat::Rect c = plat::client_rect(h);
  // Clips away the strip left of left_margin; drawing_scroll likewise leaves that strip in place
  // when it moves the picture sideways.
  dc.set_clip(plat::Region(plat::Rect{ctx.left_margin, 0, c.width(), c.height()}));
  ctx.band_line = s.drawing_offset;
  ctx.category = static_cast<int16_t>(category_of(row));
  dc.set_text_colour(st.colour_text);
  dc.set_bk_colour(st.colour_window);
  drw_view(drw_mode::paint, h, &dc, row, s.v_pos, s.h_pos);
  ItemWork& w = *itw_row(row);
  // Takes over the size as it stands after painting. The scroll ranges keep their values until the
  // next size or relayout message.
  s.content_width = itw_draw_width(w);
  s.content_height = itw_draw_height(w);
  plat::validate(h);
  plat::notify_windows_changed();
}

// Scrolls in single text lines or characters of the drawing font. The position is updated before
// update_window, because the repaint reads it from the slot.
void drawing_scroll(plat::Hwnd h, ChildSlot& s, bool vertical, int code, int thumb) {
  Measures m = measure(kDrawingFontHeight);
  int step = 0;
  if (vertical) {
    // vertical_step works on a copy with row_step 1, so a step is exactly one line and the slot
    // itself stays unchanged.
    ChildSlot one = s;
    one.row_step = 1;
    step = vertical_step(h, one, code, thumb, m.line_height);
    step = std::clamp(step, -s.v_pos, s.v_range - s.v_pos);
  } else {
    switch (code) {
      case plat::sb::line_up: step = -1; break;
      case plat::sb::line_down: step = 1; break;
      case plat::sb::page_up: step = -kHorizontalPage; break;
      case plat::sb::page_down: step = kHorizontalPage; break;
      case plat::sb::thumb_position: step = thumb - s.h_pos; break;
      default: break;
    }
    step = std::clamp(step, -s.h_pos, s.h_range - s.h_pos);
  }
  if (step == 0) return;
  plat::Rect c = plat::client_rect(h);
  if (vertical) {
    s.v_pos += step;
    drawing_offset(s, m);  // the band follows the scroll position
    plat::scroll_window(h, 0, -step * m.line_height);
    plat::set_scroll_pos(h, plat::bar::vert, s.v_pos);
  } else {
    s.h_pos += step;
    plat::Rect right{drw_shared().left_margin, 0, c.width(), c.height()};
    plat::scroll_window(h, -step * m.char_width, 0, &right);
    plat::set_scroll_pos(h, plat::bar::horz, s.h_pos);
  }
  plat::update_window(h);
}

// Default view of a drawing, restored when its window is destroyed so that the next opening starts
// afresh. Lines are stored as 2 * index + 1, so 1 means the first line.
void reset_view(int row) {
  ItemWork& w = *itw_row(row);
  itw_draw_direction(w) = 0;
  itw_draw_xline(w) = 1;
  itw_draw_yline(w) = 1;
  // The floor counts back from the end of the storey count. With 5 storeys, category 1 lists 1 to
  // 5 and floor 1 selects index 4; category 2 lists 0 to 5 and floor 0 selects index 5. Both are
  // the last entry.
  itw_draw_floor(w) = category_of(row) == 1 ? 1 : 0;
  itw_draw_size(w) = kViewSizeStart;
}

// Builds the dialog in memory. The caption stays empty here because view_init sets it according to
// the drawing's category.
plat::DialogTemplate view_template() {
  using plat::DialogItem;
  plat::DialogTemplate t;
  t.caption = "";
  t.style = plat::dialog_style | plat::ds::screen_pos;
  t.cx = 150;
  t.cy = 170;
  using namespace outp_view_ctl;
  t.items = {
      DialogItem{list, plat::ctl::listbox_class, plat::style::border | plat::style::tab_stop | plat::lbs::notify, "", 6,
                 6, 70, 130},
      DialogItem{x_dir, plat::ctl::button_class, plat::bs::radio | plat::style::tab_stop | plat::style::group,
                 " Ｘ方向", 84, 8, 60, 12},
      DialogItem{y_dir, plat::ctl::button_class, plat::bs::radio, " Ｙ方向", 84, 22, 60, 12},
      DialogItem{-1, plat::ctl::static_class, plat::ss::left, "表示サイズ", 84, 44, 60, 10},
      DialogItem{size, plat::ctl::trackbar_class, plat::style::tab_stop, "", 80, 56, 66, 16},
      DialogItem{plat::id::ok, plat::ctl::button_class, plat::bs::default_push | plat::style::tab_stop, "OK", 20, 146,
                 50, 15},
      DialogItem{plat::id::cancel, plat::ctl::button_class, plat::bs::push | plat::style::tab_stop, "ｷｬﾝｾﾙ", 80, 146,
                 50, 15}};
  return t;
}

void run_view_choice(plat::Hwnd h, int row) {
  // Must be filled before the dialog opens, since view_init reads the row from it.
  view_choice() = ViewChoice{itw_row(row)->field_count, row, h};
  plat::Hwnd top = plat::top_level_of(h);
  // The result is 1 only when OK found a changed view; otherwise the drawing is neither rebuilt
  // nor repainted.
  if (plat::dialog_box(view_template(), top, outp_view_select_dlg_proc) == 1) {
    // Sent, not posted, so size, ranges and offset are already new when the repaint comes.
    plat::send_message(h, plat::msg::command, outp_cmd::relayout);
    plat::invalidate(h);
  }
}

// Message handler for drawings, built like text_child. The differences are that create also sets
// the title and that a right click opens the view choice.
plat::LResult drawing_child(plat::Hwnd h, ChildSlot* slot, int row, uint32_t kind, plat::WParam wp, plat::LParam lp) {
  switch (kind) {
    case plat::msg::create:
      if (!(slot = take_slot(h, row))) return 0;
      drawing_create(h, *slot, row);
      plat::set_window_text(h, titled(row, drawing_name(row)));
      return 0;
    case plat::msg::size:
      if (slot) drawing_ranges(h, *slot);
      return 0;
    case plat::msg::paint:
      if (slot) drawing_paint(h, *slot, row);
      else plat::default_window_proc(h, kind, wp, lp);
      return 0;
    case plat::cm::vscroll:
    case plat::cm::hscroll:
      if (slot && lp == 0)
        drawing_scroll(h, *slot, kind == plat::cm::vscroll, static_cast<int>(wp & 0xFFFF),
                       static_cast<int>((wp >> 16) & 0xFFFF));
      return 0;
    case plat::msg::command:
      if (slot && (wp & 0xFFFF) == static_cast<plat::WParam>(outp_cmd::relayout)) {
        drawing_create(h, *slot, row);
        drawing_ranges(h, *slot);
        return 0;
      }
      return plat::def_mdi_child_proc(h, kind, wp, lp);
    case plat::msg::right_down:
      activate_if_behind(h);
      run_view_choice(h, row);
      return 0;
    default:
      return plat::def_mdi_child_proc(h, kind, wp, lp);
  }
}

// ---------------------------------------------------------------- JFSELECT2

struct ViewDialog {
  int direction = 0;  // as the dialog opened
  int size = 0;
  int result = 0;
};

ViewDialog& view_dialog() {
  static ViewDialog v;
  return v;
}

// Fills the list with the line names for one direction and selects the stored line. Called when
// the dialog opens and again when the direction is switched.
void fill_lines(plat::Hwnd dlg, int direction) {
  const Wkibo& k = outp_state().wkibo;
  plat::Hwnd list = plat::dialog_item(dlg, outp_view_ctl::list);
  plat::send_message(list, plat::lb::reset_content);
  int16_t table = direction == 1 ? F_WSPX : F_WSPY;
  int spans = direction == 1 ? k.spans_x : k.spans_y;
  // The loop includes the end value because 3 spans are bounded by 4 lines.
  for (int i = 0; i <= spans; ++i) plat::list_add(list, outp_line_name(table, i));
  ItemWork& w = *itw_row(view_choice().row);
  int pos = direction == 1 ? itw_draw_yline(w) : itw_draw_xline(w);
  // Undoes the 2 * index + 1 coding: a stored 5 selects index 2.
  plat::list_select(list, pos / 2);
}

// Prepares the dialog from the item's present view. Categories 1 and 2 choose a storey and have no
// use for the direction buttons; 3 and 4 choose a line in one of two directions.
void view_init(plat::Hwnd dlg) {
  int row = view_choice().row;
  ItemWork& w = *itw_row(row);
  ViewDialog& v = view_dialog();
  v = ViewDialog{itw_draw_direction(w), itw_draw_size(w), 0};
  // At the cursor, moved left and up as far as it must to stay on the screen.
  plat::Rect r = plat::window_rect(dlg);
  plat::Point at = plat::cursor_pos();
  // With the cursor at 1900, a screen of 1920 and a dialog 300 wide, x becomes 1620. The outer
  // maximum keeps the left edge visible if the dialog is wider than the screen.
  int x = std::max(0, std::min(at.x, plat::screen_width() - r.width()));
  int y = std::max(0, std::min(at.y, plat::screen_height() - r.height()));
  plat::move_window(dlg, x, y, r.width(), r.height());
  plat::Hwnd list = plat::dialog_item(dlg, outp_view_ctl::list);
  const char* title = outp_item(row)->title;
  int n = storey_count();
  int category = category_of(row);
  if (category == 1 || category == 2) {
    plat::set_window_text(dlg, plat::sformat("%s   階選択", title));
    plat::enable_item(dlg, outp_view_ctl::x_dir, false);
    plat::enable_item(dlg, outp_view_ctl::y_dir, false);
    // Category 1 starts at 1 and category 2 at 0, which is why view_ok adds 1 to the selection
    // only for category 1.
    for (int i = category == 1 ? 1 : 0; i <= n; ++i) plat::list_add(list, outp_wkai_name(i, category == 1));
    plat::list_select(list, n - itw_draw_floor(w));
  } else if (category == 3 || category == 4) {
    plat::set_window_text(dlg, plat::sformat("%s   通り選択", title));
    plat::check_radio(dlg, outp_view_ctl::x_dir, outp_view_ctl::y_dir,
                      v.direction == 1 ? outp_view_ctl::y_dir : outp_view_ctl::x_dir);
    fill_lines(dlg, v.direction == 1 ? 1 : 0);
  }
  plat::send_item_message(dlg, outp_view_ctl::size, plat::tbm::set_range, 0, kViewSizeMax);
  plat::send_item_message(dlg, outp_view_ctl::size, plat::tbm::set_pos, static_cast<plat::WParam>(v.size));
}

// Stores the chosen view in the item, renames the drawing window and closes the dialog with 1 if
// something changed, else 0.
void view_ok(plat::Hwnd dlg) {
  int row = view_choice().row;
  ItemWork& w = *itw_row(row);
  ViewDialog& v = view_dialog();
  int sel = plat::list_selection(plat::dialog_item(dlg, outp_view_ctl::list));
  if (sel < 0) return;  // nothing chosen: the dialog stays
  int size = static_cast<int>(plat::send_item_message(dlg, outp_view_ctl::size, plat::tbm::get_pos));
  if (size != v.size) {
    itw_draw_size(w) = size;
    v.result = 1;
  }
  int category = category_of(row);
  int n = storey_count();
  if (category == 1 || category == 2) {
    // Compared before the next line overwrites the old floor. The value is the distance from the
    // storey count: with 5 storeys, index 3 is stored as 2.
    if (itw_draw_floor(w) != n - sel) v.result = 1;
    itw_draw_floor(w) = n - sel;
    std::string name = category == 1 ? outp_wkai_name(sel + 1, true) : outp_wkai_name(sel, false);
    plat::set_window_text(view_choice().window, titled(row, name));
  } else if (category == 3 || category == 4) {
    int direction = itw_draw_direction(w);
    // The same field that fill_lines used for the selection, bound by reference so that the
    // comparison and the store below hit the same line.
    int32_t& pos = direction == 1 ? itw_draw_yline(w) : itw_draw_xline(w);
    // The direction was already written to the item when the radio button was clicked, so it is
    // compared with the value from the opening of the dialog.
    if (pos != 2 * sel + 1 || direction != v.direction) v.result = 1;
    pos = 2 * sel + 1;
    std::string name = outp_line_name(direction == 1 ? F_WSPX : F_WSPY, sel);
    plat::set_window_text(view_choice().window, titled(row, name));
  }
  int result = v.result;
  v.result = 0;
  plat::end_dialog(dlg, result);
}

}  // namespace

// The table starts zeroed, and a control_id of 0 means a free slot, so it needs no set-up call.
ChildTable& outp_children() {
  static ChildTable t{};
  return t;
}

// Marks all slots free by zeroing the table. It only forgets the handles; windows and metafiles
// are not released here.
void outp_free_child_slots() { std::memset(&outp_children(), 0, sizeof(ChildTable)); }

// Finds the slot of a window, or null if it has none. The control_id test skips free slots.
ChildSlot* outp_child_slot(plat::Hwnd window) {
  if (!window) return nullptr;
  for (ChildSlot& s : outp_children().slots)
    if (s.control_id != 0 && s.window == window) return &s;
  return nullptr;
}

ChildSlot* outp_free_child_slot() {
  for (ChildSlot& s : outp_children().slots)
    if (s.control_id == 0) return &s;
  return nullptr;
}

// Window procedure shared by text items and drawings. It finds slot and row, handles activation,
// end of session and destruction the same way for both, and passes the rest to drawing_child or
// text_child.
plat::LResult outp_child_proc(plat::Hwnd h, uint32_t kind, plat::WParam wp, plat::LParam lp) {
  // A window being created has no slot, so the lookup is skipped and row_of falls back to
  // current_row.
  ChildSlot* slot = kind == plat::msg::create ? nullptr : outp_child_slot(h);
  int row = row_of(slot);
  if (!itw_row(row)) return plat::def_mdi_child_proc(h, kind, wp, lp);
  switch (kind) {
    case plat::msg::mdi_activate:
      // lp names the window being activated. The one losing activation does nothing, as the window
      // that gains it sets the menu.
      if (static_cast<plat::Hwnd>(lp) == h) swap_menu(h, true);
      return 0;
    case plat::msg::query_end_session:
      return 1;
    case plat::msg::destroy: {
      plat::Hwnd client = plat::window_parent(h);
      // The frame gets its own menu back only when no child is active any more.
      if (plat::send_message(client, plat::msg::mdi_get_active) == 0) swap_menu(h, false);
      if (slot) {
        // The metafile goes before the slot is cleared, since clearing loses the handle. The row
        // was worked out earlier, so reset_view can still use it afterwards.
        plat::delete_metafile(reinterpret_cast<plat::Metafile*>(slot->metafile));
        *slot = ChildSlot{};
        if (is_drawing_row(row)) reset_view(row);
      }
      return plat::def_mdi_child_proc(h, kind, wp, lp);
    }
    default:
      break;
  }
  if (is_drawing_row(row)) {
    // Set for every message, because the context is shared and the last message may have been for
    // a drawing of another category.
    drw_shared().category = static_cast<int16_t>(category_of(row));
    return drawing_child(h, slot, row, kind, wp, lp);
  }
  return text_child(h, slot, row, kind, wp, lp);
}

// Dialog procedure of the view choice; returns 1 for what it handled and 0 for the rest. The item
// is found through view_choice().
plat::LResult outp_view_select_dlg_proc(plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam) {
  if (kind == plat::dm::init) {
    view_init(dlg);
    return 1;
  }
  if (kind != plat::msg::command) return 0;
  int id = static_cast<int>(wp & 0xFFFF), code = static_cast<int>((wp >> 16) & 0xFFFF);
  ItemWork& w = *itw_row(view_choice().row);
  switch (id) {
    case outp_view_ctl::x_dir:
    case outp_view_ctl::y_dir: {
      int direction = id == outp_view_ctl::y_dir ? 1 : 0;
      plat::check_radio(dlg, outp_view_ctl::x_dir, outp_view_ctl::y_dir, id);
      // Clicking the direction already in force leaves the list and its selection alone.
      if (direction != itw_draw_direction(w)) {
        // Stored at once because view_ok reads the direction from the item, not from the buttons.
        itw_draw_direction(w) = static_cast<int16_t>(direction);
        fill_lines(dlg, direction);
      }
      return 1;
    }
    case outp_view_ctl::list:
      // A double click on an entry counts as OK; other list notifications are accepted without
      // effect.
      if (code == static_cast<int>(plat::lbn::dbl_clk)) view_ok(dlg);
      return 1;
    case plat::id::ok:
      view_ok(dlg);
      return 1;
    case plat::id::cancel: {
      int result = view_dialog().result;
      view_dialog().result = 0;
      plat::end_dialog(dlg, result);
      return 1;
    }
    default:
      return 0;
  }
}
