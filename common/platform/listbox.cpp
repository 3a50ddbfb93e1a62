// List boxes and combo boxes: lines of Shift-JIS text with a value each, one selected line,
// a scroll bar when the lines do not fit, tab stops, double clicks; combo boxes show the
// selection in a field (or an edit box) and drop a list down below it.
#include <algorithm>
#include <string>
#include <vector>

#include "common/platform/controls.h"
#include "common/platform/controls_internal.h"
#include "common/platform/display.h"
#include "common/platform/input.h"
#include "common/platform/text.h"

namespace plat {
namespace ctlx {

namespace {

constexpr int kDefaultTabUnits = 32;  // dialog units between the default tab stops
constexpr int kDroppedRows = 8;       // rows of a dropped list when the template gives no room
constexpr int kWheelRows = 3;

struct Item {
  std::string text;
  LParam data = 0;
};

// The lines shared by list boxes and combo boxes.
struct Lines {
  // The order here is the order shown, and a line number is simply an index into items. sel is
  // such an index too, or -1 for no line; insert and remove shift it so that it stays on the same
  // line when others move.
  std::vector<Item> items;
  int sel = -1;

  int count() const { return static_cast<int>(items.size()); }
  bool valid(int i) const { return i >= 0 && i < count(); }

  // Sorted text goes before the first line whose upper-cased text is greater, so equal lines keep
  // the order in which they were added: with "A", "b", "C", a new "B" lands at 2. The scan relies
  // on the lines being in order already.
  int add(const std::string& t, bool sorted) {
    int at = count();
    if (sorted) {
      std::string key = sjis_upper(t);
      at = 0;
      while (at < count() && sjis_upper(items[static_cast<size_t>(at)].text) <= key) ++at;
    }
    return insert(at, t);
  }
  int insert(int at, const std::string& t) {
    // A position out of range, such as -1, appends the line.
    if (at < 0 || at > count()) at = count();
    items.insert(items.begin() + at, Item{t, 0});
    // A line put at or above the selected one pushes it down: sel 2 and an insert at 2 give sel 3.
    // With nothing selected sel is -1, below every valid position, and stays so.
    if (sel >= at) ++sel;
    return at;
  }
  // Answers how many lines are left, or lb_err for a position out of range. Removing the selected
  // line leaves nothing selected rather than choosing a neighbour.
  int remove(int at) {
    if (!valid(at)) return lb_err;
    items.erase(items.begin() + at);
    if (sel == at) sel = -1;
    else if (sel > at) --sel;
    return count();
  }
  // The first line after start (wrapping round) that begins with (or is) the text, case-blind.
  int find(int start, const std::string& t, bool exact) const {
    std::string key = sjis_upper(t);
    for (int k = 1; k <= count(); ++k) {
      int i = ((start < 0 ? -1 : start) + k) % count();
      std::string s = sjis_upper(items[static_cast<size_t>(i)].text);
      // As a prefix, a line shorter than the key cannot match, while an empty key matches the
      // first line tried.
      if (exact ? s == key : s.compare(0, key.size(), key) == 0) return i;
    }
    return lb_err;
  }
};

// Messages that read and change the lines, the same for both kinds (the combo's codes are
// mapped onto the list's). True when handled.
bool lines_message(Lines& L, uint32_t kind, WParam wp, LParam lp, bool sorted, LResult* res) {
  // Going through the signed type keeps -1 as -1, which insert takes as "at the end" and valid
  // rejects.
  int i = static_cast<int>(static_cast<intptr_t>(wp));
  // For other messages lp is not a string (set_item_data passes a plain value), so text may be
  // used only in the cases that carry text.
  const std::string* text = reinterpret_cast<const std::string*>(lp);
  switch (kind) {
    case lb::add_string: *res = text ? L.add(*text, sorted) : lb_err; return true;
    case lb::insert_string: *res = text ? L.insert(i, *text) : lb_err; return true;
    case lb::delete_string: *res = L.remove(i); return true;
    case lb::reset_content:
      L.items.clear();
      L.sel = -1;
      *res = 0;
      return true;
    case lb::get_count: *res = L.count(); return true;
    case lb::get_cur_sel: *res = L.sel; return true;
    case lb::get_text:
      if (!L.valid(i)) {
        *res = lb_err;
        return true;
      }
      // lp may be null: the caller then learns only the length. The length counts bytes, not
      // characters, as double-byte characters take two.
      if (lp) *reinterpret_cast<std::string*>(lp) = L.items[static_cast<size_t>(i)].text;
      *res = static_cast<LResult>(L.items[static_cast<size_t>(i)].text.size());
      return true;
    case lb::get_text_len:
      *res = L.valid(i) ? static_cast<LResult>(L.items[static_cast<size_t>(i)].text.size()) : lb_err;
      return true;
    case lb::set_item_data:
      if (!L.valid(i)) {
        *res = lb_err;
        return true;
      }
      L.items[static_cast<size_t>(i)].data = lp;
      *res = 0;
      return true;
    case lb::get_item_data: *res = L.valid(i) ? L.items[static_cast<size_t>(i)].data : lb_err; return true;
    case lb::find_string:
    case lb::find_string_exact:
      *res = text && L.count() ? L.find(i, *text, kind == lb::find_string_exact) : lb_err;
      return true;
    default: return false;
  }
}

// Only messages that lines_message can answer alone are mapped; 0 sends combo_proc on to its own
// switch. cb::set_cur_sel stays out because the combo box must also bring its edit field up to
// date.
uint32_t combo_to_list(uint32_t kind) {
  switch (kind) {
    case cb::add_string: return lb::add_string;
    case cb::insert_string: return lb::insert_string;
    case cb::delete_string: return lb::delete_string;
    case cb::reset_content: return lb::reset_content;
    case cb::get_count: return lb::get_count;
    case cb::get_cur_sel: return lb::get_cur_sel;
    case cb::get_lb_text: return lb::get_text;
    case cb::get_lb_text_len: return lb::get_text_len;
    case cb::set_item_data: return lb::set_item_data;
    case cb::get_item_data: return lb::get_item_data;
    case cb::find_string_exact: return lb::find_string_exact;
    default: return 0;
  }
}

// ---------------------------------------------------------------- list boxes

struct ListState : CtlBase {
  // A dropped list works on a copy of its combo box's lines. Its sel is only the highlighted line
  // until combo_close takes it over.
  Lines lines;
  int top = 0;
  std::vector<int> stops;  // pixels
  int tab_every = 0;       // pixels between stops past the last one
  bool selecting = false;  // the mouse is held on the lines
  bool thumb = false;      // the scroll thumb is being dragged
  bool hthumb = false;     // the horizontal one
  // The distance in pixels from the start of the dragged thumb to the pointer, taken at the press,
  // so that the thumb does not jump to the pointer on the first move.
  int grab = 0;
  int extent = 0;          // pixels the lines may take across (lb::set_horizontal_extent)
  int left = 0;            // pixels scrolled sideways
  // When set, this list sends no list box notifications, leaves the mouse capture alone between
  // press and release, and reports its end through combo_close.
  Hwnd combo = 0;          // the combo box this list dropped down from
  bool after_lead = false;  // the last character was a lead byte: its trail jumps nowhere
};

// True for a character that picks a line by its first letter: a single-byte one, not a
// part of a double-byte character.
bool jump_char(bool* after_lead, WParam wp) {
  // The flag is kept between calls because a double-byte character comes as two messages. For the
  // bytes 0x83 0x41 the first sets the flag, and the second is then taken as a trail instead of
  // the letter A. The flag must see each character, so callers call this before searching.
  bool trail = *after_lead;
  *after_lead = !trail && sjis_lead(static_cast<unsigned char>(wp & 0xFF));
  return !trail && !*after_lead && wp >= 0x20 && wp < 0x80;
}

// Drawing, hit testing and the height of a dropped list all use this value and must agree. The 2
// extra pixels leave one above and one below the text, which paint_list draws at y + 1.
int item_height(const ListState& st) { return st.font.metrics().height + 2; }
int avg_width(const Font& f) { return std::max(1, f.metrics().ave_char_width); }

Rect list_inner(Hwnd h) {
  Rect r = client_rect(h);
  int e = (window_style(h) & ctl::client_edge) ? 2 : 0;
  return {r.left + e, r.top + e, r.right - e, r.bottom - e};
}

// A horizontal bar when the extent is wider than the list.
bool has_hscroll(Hwnd h, const ListState& st) { return st.extent > list_inner(h).width(); }

// Counts whole rows only: 100 pixels at 14 a row give 7, and a bar 20 pixels high would leave 80,
// giving 5. The minimum of 1 keeps paging and clamping sensible in a list lower than one row.
int visible_rows(Hwnd h, const ListState& st) {
  int height = list_inner(h).height() - (has_hscroll(h, st) ? scroll_size : 0);
  return std::max(1, height / item_height(st));
}

// This depends on the horizontal bar through visible_rows, while has_hscroll compares the extent
// with the full inner width and does not ask about this bar. Making it ask would have the two call
// each other without end.
bool has_scroll(Hwnd h, const ListState& st) {
  return !(window_style(h) & lbs::no_vscroll) && st.lines.count() > visible_rows(h, st);
}

// Each bar stops short of the other when both are shown, which leaves the corner that paint_list
// fills.
Rect scroll_rect(Hwnd h, const ListState& st) {
  Rect in = list_inner(h);
  return {in.right - scroll_size, in.top, in.right, in.bottom - (has_hscroll(h, st) ? scroll_size : 0)};
}

Rect hscroll_rect(Hwnd h, const ListState& st) {
  Rect in = list_inner(h);
  return {in.left, in.bottom - scroll_size, in.right - (has_scroll(h, st) ? scroll_size : 0), in.bottom};
}

// The area left for text once the bars are taken off; painting, hit testing and sideways scrolling
// all measure from it.
Rect rows_rect(Hwnd h, const ListState& st) {
  Rect in = list_inner(h);
  if (has_scroll(h, st)) in.right -= scroll_size;
  if (has_hscroll(h, st)) in.bottom -= scroll_size;
  return in;
}

int max_left(Hwnd h, const ListState& st) { return std::max(0, st.extent - rows_rect(h, st).width()); }

ScrollGeom list_hscroll_geom(Hwnd h, const ListState& st) {
  return scroll_layout(hscroll_rect(h, st), false, 0, std::max(0, st.extent - 1), rows_rect(h, st).width(), st.left);
}

// Clamps, and repaints only on a real change, so callers may pass a position past either end.
void set_left(Hwnd h, ListState& st, int left) {
  left = std::clamp(left, 0, max_left(h, st));
  if (left == st.left) return;
  st.left = left;
  invalidate(h, false);
}

// The highest first line that still fills the view: 20 lines with 6 visible give 14. When all
// lines fit it is 0.
int max_top(Hwnd h, const ListState& st) { return std::max(0, st.lines.count() - visible_rows(h, st)); }

ScrollGeom list_scroll_geom(Hwnd h, const ListState& st) {
  return scroll_layout(scroll_rect(h, st), true, 0, std::max(0, st.lines.count() - 1), visible_rows(h, st), st.top);
}

void set_top(Hwnd h, ListState& st, int top) {
  top = std::clamp(top, 0, max_top(h, st));
  if (top == st.top) return;
  st.top = top;
  invalidate(h, false);
}

void ensure_visible(Hwnd h, ListState& st, int i) {
  if (i < 0) return;
  int rows = visible_rows(h, st);
  if (i < st.top) set_top(h, st, i);
  else if (i >= st.top + rows) set_top(h, st, i - rows + 1);
}

int item_at(Hwnd h, const ListState& st, Point p) {
  Rect rr = rows_rect(h, st);
  // Without this test a point just above the rows would count as the top line, since the division
  // rounds towards zero. Only the height is judged here, and a point below the rows can yield a
  // line not in view, so callers check the rectangle where that matters.
  if (p.y < rr.top) return -1;
  int i = st.top + (p.y - rr.top) / item_height(st);
  return st.lines.valid(i) ? i : -1;
}

// A user's choice of line: selected, shown, and the parent told when it asked to be.
void user_select(Hwnd h, ListState& st, int i) {
  if (!st.lines.valid(i)) return;
  // Done before the test for an unchanged selection, so that choosing the selected line again
  // still brings it back into view.
  ensure_visible(h, st, i);
  if (i == st.lines.sel) return;
  st.lines.sel = i;
  invalidate(h, false);
  // The parent runs inside this call and may destroy the list, so a caller that goes on using its
  // state must fetch it again with get.
  if (!st.combo && (window_style(h) & lbs::notify)) notify(h, lbn::sel_change);
}

void combo_close(Hwnd combo, bool ok);

void paint_list(Hwnd h) {
  auto* st = get<ListState>(h);
  Dc dc = window_client_dc(h);
  Rect r = client_rect(h);
  bool dis = !enabled_all(h);
  dc.fill_rect(r, Brush::solid(window_bg));
  if (window_style(h) & ctl::client_edge) sunken_edge(dc, r);
  if (!st) return finish_paint(h);
  dc.select_font(st->font);
  Rect rr = rows_rect(h, *st);
  int ih = item_height(*st);
  bool focus = get_focus() == h;
  {
    // The clip is set on rows; the bars are drawn later through dc, as they lie outside rr.
    Dc rows = dc;
    rows.intersect_clip(rr);
    rows.set_bk_mode(BkMode::transparent);
    for (int i = st->top; i < st->lines.count(); ++i) {
      int y = rr.top + (i - st->top) * ih;
      // Rows are drawn until one starts below the area, so a last row that fits only in part is
      // still shown, cut off by the clip.
      if (y >= rr.bottom) break;
      bool sel = i == st->lines.sel;
      Rect line{rr.left, y, rr.right, y + ih};
      if (sel) rows.fill_rect(line, Brush::solid(select_bg));
      rows.set_text_colour(dis ? grey_text : sel ? select_text : text);
      text_tabbed(rows, rr.left + 2 - st->left, y + 1, st->lines.items[static_cast<size_t>(i)].text, st->stops,
                  st->tab_every > 0 ? st->tab_every : kDefaultTabUnits * avg_width(st->font) / 4);
      if (sel && focus) focus_rect(rows, line);
    }
    // With no line selected, the first row's place gets the focus mark, so that the focus can be
    // seen even in an empty list.
    if (focus && st->lines.sel < 0) focus_rect(rows, {rr.left, rr.top, rr.right, rr.top + ih});
  }
  if (has_scroll(h, *st)) draw_scroll(dc, scroll_rect(h, *st), true, list_scroll_geom(h, *st), !dis);
  if (has_hscroll(h, *st)) draw_scroll(dc, hscroll_rect(h, *st), false, list_hscroll_geom(h, *st), !dis);
  if (has_scroll(h, *st) && has_hscroll(h, *st)) {  // the corner between the bars
    Rect in = list_inner(h);
    dc.fill_rect({in.right - scroll_size, in.bottom - scroll_size, in.right, in.bottom}, Brush::solid(face));
  }
  finish_paint(h);
}

// Keys that move the selection; true when the key was one of them.
bool list_key(Hwnd h, ListState& st, int key) {
  int n = st.lines.count();
  // With no lines the clamp below would have an upper bound under its lower one, so an empty list
  // takes no key.
  if (n == 0) return false;
  int rows = visible_rows(h, st);
  int cur = st.lines.sel;
  int to = cur;
  switch (key) {
    // With nothing selected, up and down both choose the first line. The result may step past
    // either end here; the clamp at the end brings it back.
    case vk::up: to = cur < 0 ? 0 : cur - 1; break;
    case vk::down: to = cur < 0 ? 0 : cur + 1; break;
    case vk::page_up: to = cur - rows + 1; break;
    case vk::page_down: to = cur + rows - 1; break;
    case vk::home: to = 0; break;
    case vk::end: to = n - 1; break;
    default: return false;
  }
  user_select(h, st, std::clamp(to, 0, n - 1));
  return true;
}

LResult list_proc(Hwnd h, uint32_t kind, WParam wp, LParam lp) {
  LResult res = 0;
  if (common_message(h, kind, wp, lp, &res)) return res;
  auto* st = get<ListState>(h);
  if (st && lines_message(st->lines, kind, wp, lp, (window_style(h) & lbs::sort) != 0, &res)) {
    // Messages that only read need no repaint. After the others the list may be shorter, and top
    // could point past its end: at top 14 of 20 lines, a reset must bring it back to 0.
    if (kind != lb::get_count && kind != lb::get_cur_sel && kind != lb::get_text && kind != lb::get_text_len &&
        kind != lb::get_item_data && kind != lb::find_string && kind != lb::find_string_exact) {
      st->top = std::clamp(st->top, 0, max_top(h, *st));
      invalidate(h, false);
    }
    return res;
  }
  auto point = [&] { return Point{lo_word(static_cast<uint64_t>(lp)), hi_word(static_cast<uint64_t>(lp))}; };
  switch (kind) {
    case msg::create: {
      auto* s = make<ListState>(h);
      s->tab_every = kDefaultTabUnits * avg_width(s->font) / 4;
      return 0;
    }
    case msg::destroy:
      drop(h);
      return 0;
    case msg::paint:
      paint_list(h);
      return 0;
    case msg::size:
      // A larger list has less to scroll, so positions that were valid before may now lie past the
      // limit.
      if (st) {
        st->top = std::clamp(st->top, 0, max_top(h, *st));
        st->left = std::clamp(st->left, 0, max_left(h, *st));
      }
      return 0;
    case lb::set_horizontal_extent:
      if (st) {
        st->extent = std::max(0, static_cast<int>(wp));
        st->left = std::clamp(st->left, 0, max_left(h, *st));
        // The horizontal bar may have come or gone with the new extent, which changes how many
        // rows fit and with that the limit for top.
        st->top = std::clamp(st->top, 0, max_top(h, *st));
        invalidate(h, false);
      }
      return 0;
    case lb::get_horizontal_extent:
      return st ? st->extent : 0;
    case cm::get_dlg_code:
      return dlgc::want_arrows | dlgc::want_chars;
    case msg::set_focus:
    case msg::kill_focus:
      invalidate(h, false);
      if (st && !st->combo && (window_style(h) & lbs::notify))
        notify(h, kind == msg::set_focus ? lbn::set_focus : lbn::kill_focus);
      return 0;
    case msg::enable:
      invalidate(h, false);
      return 0;
    case lb::set_cur_sel: {
      if (!st) return lb_err;
      int i = static_cast<int>(static_cast<intptr_t>(wp));
      // -1 is valid and clears the selection, yet the answer is then lb_err as well, so that
      // answer alone does not tell a failure. The parent is not notified of a selection set this
      // way.
      if (i != -1 && !st->lines.valid(i)) return lb_err;
      st->lines.sel = i;
      ensure_visible(h, *st, i);
      invalidate(h, false);
      return i < 0 ? lb_err : i;
    }
    case lb::get_top_index:
      return st ? st->top : 0;
    case lb::set_top_index:
      if (st) set_top(h, *st, static_cast<int>(static_cast<intptr_t>(wp)));
      return 0;
    case lb::get_item_height:
      return st ? item_height(*st) : 0;
    case lb::item_from_point:
      return st ? item_at(h, *st, point()) : lb_err;
    case lb::set_tab_stops: {
      if (!st) return 0;
      int aw = avg_width(st->font);
      int n = static_cast<int>(wp);
      const int* units = reinterpret_cast<const int*>(lp);
      st->stops.clear();
      st->tab_every = kDefaultTabUnits * aw / 4;
      // One value sets an even spacing, several set single stops, and otherwise the default
      // spacing stays. A unit is a quarter of the average character width: 20 units at 8 pixels
      // give 40. The minimum of 1 matters because paint_list takes 0 as no spacing at all.
      if (n == 1 && units) {
        st->tab_every = std::max(1, units[0] * aw / 4);
      } else if (n > 1 && units) {
        for (int i = 0; i < n; ++i) st->stops.push_back(units[i] * aw / 4);
      }
      invalidate(h, false);
      return 1;
    }
    case msg::left_down:
    // Double clicks share the path of single presses, so that fast clicks on a scroll arrow each
    // move the list.
    case msg::left_dblclk: {
      if (!st) return 0;
      Point p = point();
      if (st->combo) {  // the dropped list: a press outside closes it
        if (!client_rect(h).contains(p.x, p.y)) {
          combo_close(st->combo, false);
          return 0;
        }
      } else if (get_focus() != h) {
        set_focus(h);
        st = get<ListState>(h);  // the parent heard of the focus
        if (!st) return 0;
      }
      if (has_hscroll(h, *st) && hscroll_rect(h, *st).contains(p.x, p.y)) {
        ScrollGeom g = list_hscroll_geom(h, *st);
        int step = avg_width(st->font), page = rows_rect(h, *st).width();
        if (g.up.contains(p.x, p.y)) set_left(h, *st, st->left - step);
        else if (g.down.contains(p.x, p.y)) set_left(h, *st, st->left + step);
        else if (g.thumb.contains(p.x, p.y)) {
          st->hthumb = true;
          st->grab = p.x - g.thumb.left;
          // A dropped list has held the capture since combo_drop, and it must keep it to notice
          // presses outside.
          if (!st->combo) set_capture(h);
        } else if (!g.thumb.empty()) {
          set_left(h, *st, st->left + (p.x < g.thumb.left ? -page : page));
        }
        return 0;
      }
      if (has_scroll(h, *st) && scroll_rect(h, *st).contains(p.x, p.y)) {
        ScrollGeom g = list_scroll_geom(h, *st);
        if (g.up.contains(p.x, p.y)) set_top(h, *st, st->top - 1);
        else if (g.down.contains(p.x, p.y)) set_top(h, *st, st->top + 1);
        else if (g.thumb.contains(p.x, p.y)) {
          st->thumb = true;
          st->grab = p.y - g.thumb.top;
          if (!st->combo) set_capture(h);
        } else if (!g.thumb.empty()) {
          int rows = visible_rows(h, *st);
          // A press beside the thumb moves a whole page towards the pointer.
          set_top(h, *st, st->top + (p.y < g.thumb.top ? -rows : rows));
        }
        return 0;
      }
      int i = item_at(h, *st, p);
      if (i >= 0) user_select(h, *st, i);
      st = get<ListState>(h);  // the parent may have done anything on the news
      if (!st) return 0;
      // Set even when the press hit no line, so that dragging from the empty part onto a line
      // selects it.
      st->selecting = true;
      if (!st->combo) set_capture(h);
      if (kind == msg::left_dblclk && i >= 0 && !st->combo && (window_style(h) & lbs::notify))
        notify(h, lbn::dbl_clk);
      return 0;
    }
    case msg::mouse_move: {
      if (!st) return 0;
      Point p = point();
      if (st->hthumb) {
        ScrollGeom g = list_hscroll_geom(h, *st);
        // Pointer minus grab is where the thumb should start; scroll_pos_at turns that into a
        // position, and set_left clamps it.
        set_left(h, *st, scroll_pos_at(g, false, 0, std::max(0, st->extent - 1), rows_rect(h, *st).width(),
                                       p.x - st->grab));
        return 0;
      }
      if (st->thumb) {
        ScrollGeom g = list_scroll_geom(h, *st);
        set_top(h, *st, scroll_pos_at(g, true, 0, std::max(0, st->lines.count() - 1), visible_rows(h, *st),
                                      p.y - st->grab));
        return 0;
      }
      bool inside = rows_rect(h, *st).contains(p.x, p.y);
      if (st->combo && inside) {  // the dropped list follows the mouse
        int i = item_at(h, *st, p);
        if (i >= 0 && i != st->lines.sel) {
          // Set directly rather than through user_select, so that passing over a row shown only in
          // part does not scroll the list under the pointer.
          st->lines.sel = i;
          invalidate(h, false);
        }
      } else if (st->selecting) {
        Rect rr = rows_rect(h, *st);
        int i = item_at(h, *st, p);
        if (p.y < rr.top) i = std::max(0, st->top - 1);
        else if (p.y >= rr.bottom) i = std::min(st->lines.count() - 1, st->top + visible_rows(h, *st));
        if (i >= 0) user_select(h, *st, i);
      }
      return 0;
    }
    case msg::left_up: {
      if (!st) return 0;
      Point p = point();
      // Remembered before the flags are cleared: letting go of a thumb while the pointer is over
      // the lines must not choose one.
      bool was_thumb = st->thumb || st->hthumb;
      st->selecting = false;
      st->thumb = false;
      st->hthumb = false;
      if (st->combo) {
        // A release outside the lines leaves the list open. That is what happens with the release
        // of the very click that opened it, which arrives here because the list has the capture.
        // combo_close destroys this window, so st must not be used after it.
        if (!was_thumb && rows_rect(h, *st).contains(p.x, p.y) && item_at(h, *st, p) >= 0)
          combo_close(st->combo, true);
        return 0;
      }
      if (get_capture() == h) release_capture();
      return 0;
    }
    case msg::capture_changed:
      if (st) {
        // Once the capture is gone the release may never arrive here, so a drag under way ends
        // now.
        st->selecting = false;
        st->thumb = false;
        st->hthumb = false;
      }
      return 0;
    case msg::mouse_wheel:
      if (st) set_top(h, *st, st->top - hi_word(wp) / wheel_delta * kWheelRows);
      return 0;
    case msg::key_down:
      if (st) list_key(h, *st, static_cast<int>(wp));
      return 0;
    case msg::character: {  // a letter jumps to the next line that begins with it
      if (!st || !jump_char(&st->after_lead, wp)) return 0;
      // The search starts after the selected line, so typing the same letter again walks through
      // the lines that begin with it and wraps round.
      int i = st->lines.find(st->lines.sel, std::string(1, static_cast<char>(wp)), false);
      if (i >= 0) user_select(h, *st, i);
      return 0;
    }
    default:
      return default_window_proc(h, kind, wp, lp);
  }
}

// ---------------------------------------------------------------- combo boxes

struct ComboState : CtlBase {
  // Kept as given because combo_fit shrinks the window to the field; after a change of font the
  // room for the list is worked out from this, not from the shrunken window.
  int asked = 0;  // the height the combo box was made with: its field and its list
  // The combo box's own lines and selection; the dropped list gets a copy.
  Lines lines;
  Hwnd list = 0;  // the dropped list
  Hwnd edit = 0;  // the edit field (dropdown)
  int list_height = 0;
  bool pressed = false;
  // Set while combo_close takes the list down, to stop it from being entered again.
  bool closing = false;
  bool after_lead = false;
};

uint32_t combo_kind(Hwnd h) {
  uint32_t k = window_style(h) & cbs::kind_mask;
  return k == 0 ? cbs::dropdown_list : k;
}

int field_height(const ComboState& st) { return st.font.metrics().height + 8; }

// The field takes the font's height; what the combo box was made taller holds the list.
void combo_fit(Hwnd h, ComboState& st) {
  int fh = field_height(st);
  // With a font height of 12 the field is 20 high, so a combo box made 100 high leaves 80 for the
  // list. 0 makes combo_drop use its default number of rows.
  st.list_height = st.asked > fh ? st.asked - fh : 0;
  Rect r = client_rect(h);
  if (r.height() == fh) return;
  Rect wr = window_rect(h);
  Hwnd parent = window_parent(h);
  Point at{wr.left, wr.top};
  if (parent) {
    // window_rect gives screen coordinates but a child is placed relative to its parent: a left
    // edge at 150 with the parent's client area starting at 100 gives 50.
    Point org = client_to_screen(parent, {0, 0});
    at = {wr.left - org.x, wr.top - org.y};
  }
  move_window(h, at.x, at.y, wr.width(), fh, true);
}

Rect button_rect(Hwnd h) {
  Rect r = client_rect(h);
  return {r.right - 2 - scroll_size, r.top + 2, r.right - 2, r.bottom - 2};
}

// Shows the selected line in the edit field.
void combo_show_selection(ComboState& st) {
  if (st.edit && st.lines.valid(st.lines.sel)) {
    set_window_text(st.edit, st.lines.items[static_cast<size_t>(st.lines.sel)].text);
    send_message(st.edit, em::set_sel, 0, -1);
  }
}

void combo_drop(Hwnd h) {
  auto* st = get<ComboState>(h);
  if (!st || st->list) return;
  notify(h, cbn::drop_down);  // the parent may fill the lines now
  st = get<ComboState>(h);
  if (!st || st->list) return;
  // A temporary state that only lends its font to item_height, so that the height is right before
  // the list window exists.
  ListState probe;
  probe.font = st->font;
  int ih = item_height(probe);
  int room = st->list_height > ih ? st->list_height : kDroppedRows * ih + 2;
  // The list is as high as its lines need, within one row and the room there is. At 14 a row, 3
  // lines take 44 pixels, while 20 lines stop at the default 8 * 14 + 2 = 114. An empty list still
  // shows one row.
  int height = std::clamp(std::max(1, st->lines.count()) * ih + 2, ih + 2, std::max(ih + 2, room));
  Rect wr = window_rect(h);
  int y = wr.bottom;
  // The list opens upwards only when it would pass the bottom of the screen and fits above;
  // otherwise it stays below.
  if (y + height > screen_height() && wr.top - height >= 0) y = wr.top - height;
  Hwnd l = create_window(ctl::listbox_class, "", style::popup | style::border | style::no_activate, wr.left, y,
                         wr.width(), height,
                         top_level_of(h));
  auto* ls = get<ListState>(l);
  if (!ls) {
    destroy_window(l);
    return;
  }
  ls->font = st->font;
  ls->lines = st->lines;
  // Must be set before the list is shown and takes the mouse, as list_proc decides by it whether
  // to act as a dropped list.
  ls->combo = h;
  st->list = l;
  ensure_visible(l, *ls, ls->lines.sel);
  show_window(l, show::no_activate);
  // With the capture, presses anywhere reach the list, which is how it learns of one outside and
  // closes.
  set_capture(l);
  // The keyboard focus stays with the combo box or its edit field; keys come in there and
  // combo_proc passes them on to the list.
  if (get_focus() != h && get_focus() != st->edit) set_focus(h);
  invalidate(h, false);
}

void combo_close(Hwnd h, bool ok) {
  auto* st = get<ComboState>(h);
  if (!st || !st->list || st->closing) return;
  st->closing = true;
  Hwnd l = st->list;
  auto* ls = get<ListState>(l);
  // Read before the list is destroyed, as its state goes with it.
  int chosen = ls ? ls->lines.sel : -1;
  // Cleared before the capture is released and the window destroyed, so that messages caused by
  // these steps find no open list.
  st->list = 0;
  if (get_capture() == l) release_capture();
  destroy_window(l);
  bool changed = ok && chosen >= 0 && chosen != st->lines.sel;
  if (changed) {
    st->lines.sel = chosen;
    combo_show_selection(*st);
  }
  st->closing = false;
  invalidate(h, false);
  // The new selection is already in place here, so a parent that asks for it gets the new line.
  // The notifications come last and use only h, since the parent may destroy the combo box in
  // answer.
  notify(h, cbn::close_up);
  if (changed) notify(h, cbn::sel_change);
  notify(h, ok ? cbn::sel_end_ok : cbn::sel_end_cancel);
}

// Selection moves by keys while the list is closed.
void combo_step(Hwnd h, ComboState& st, int key) {
  int n = st.lines.count();
  if (n == 0) return;
  int cur = st.lines.sel, to = cur;
  switch (key) {
    case vk::up: to = cur - 1; break;
    case vk::down: to = cur + 1; break;
    case vk::home: to = 0; break;
    case vk::end: to = n - 1; break;
    default: return;
  }
  to = std::clamp(to, 0, n - 1);
  if (to == cur) return;
  st.lines.sel = to;
  combo_show_selection(st);
  invalidate(h, false);
  notify(h, cbn::sel_change);
}

void paint_combo(Hwnd h) {
  auto* st = get<ComboState>(h);
  Dc dc = window_client_dc(h);
  Rect r = client_rect(h);
  bool dis = !enabled_all(h);
  dc.fill_rect(r, Brush::solid(dis ? face : window_bg));
  sunken_edge(dc, r);
  Rect b = button_rect(h);
  dc.fill_rect(b, Brush::solid(face));
  if (st && st->list) frame(dc, b, shadow);
  else raised_edge(dc, b);
  arrow(dc, b, 1, dis ? grey_text : text);
  // Only this kind draws its selection itself; in the other the edit field shows the text.
  if (st && combo_kind(h) == cbs::dropdown_list) {
    dc.select_font(st->font);
    Rect field{3, 3, b.left - 1, r.bottom - 3};
    bool focus = get_focus() == h && !st->list;
    if (focus) dc.fill_rect(field, Brush::solid(select_bg));
    if (st->lines.valid(st->lines.sel)) {
      Rect tr{field.left + 2, field.top, field.right - 1, field.bottom};
      if (focus) {
        Dc t = dc;
        t.intersect_clip(tr);
        t.set_bk_mode(BkMode::transparent);
        t.set_text_colour(select_text);
        t.text_out(tr.left, tr.top + (tr.height() - st->font.metrics().height) / 2,
                   st->lines.items[static_cast<size_t>(st->lines.sel)].text);
      } else {
        text_in(dc, tr, st->lines.items[static_cast<size_t>(st->lines.sel)].text, Align::left, dis);
      }
    }
    if (focus) focus_rect(dc, field);
  }
  finish_paint(h);
}

LResult combo_proc(Hwnd h, uint32_t kind, WParam wp, LParam lp) {
  LResult res = 0;
  if (common_message(h, kind, wp, lp, &res)) {
    // The edit field must follow the font, and the height of the field depends on it, so the combo
    // box is fitted again.
    if (kind == cm::set_font)
      if (auto* st = get<ComboState>(h)) {
        if (st->edit) send_message(st->edit, cm::set_font, wp, lp);
        combo_fit(h, *st);
      }
    return res;
  }
  auto* st = get<ComboState>(h);
  if (uint32_t lk = combo_to_list(kind); lk && st) {
    lines_message(st->lines, lk, wp, lp, (window_style(h) & cbs::sort) != 0, &res);
    if (lk == lb::reset_content && st->edit) set_window_text(st->edit, "");
    if (st->list)
      if (auto* ls = get<ListState>(st->list)) {  // the dropped list shows the same lines
        ls->lines = st->lines;
        invalidate(st->list, false);
      }
    if (lk != lb::get_count && lk != lb::get_cur_sel && lk != lb::get_text && lk != lb::get_text_len) invalidate(h, false);
    return res;
  }
  switch (kind) {
    case msg::create: {
      auto* s = make<ComboState>(h);
      auto* cp = reinterpret_cast<const CreateParams*>(lp);
      s->asked = cp ? cp->height : 0;
      if (combo_kind(h) == cbs::dropdown) {
        Rect r = client_rect(h);
        s->edit = create_window(ctl::edit_class, "", style::child | style::visible, 3, 3,
                                std::max(1, r.width() - 6 - scroll_size), std::max(1, r.height() - 6), h,
                                combo_edit_id);
      }
      combo_fit(h, *s);
      return 0;
    }
    case msg::size:
      if (st && st->edit) {
        Rect r = client_rect(h);
        move_window(st->edit, 3, 3, std::max(1, r.width() - 6 - scroll_size), std::max(1, r.height() - 6), true);
      }
      return 0;
    case msg::destroy:
      // The list is a popup of its own and is taken down here directly: combo_close would send
      // notifications for a combo box that is going away.
      if (st && st->list) {
        Hwnd l = st->list;
        st->list = 0;
        destroy_window(l);
      }
      drop(h);
      return 0;
    case msg::paint:
      paint_combo(h);
      return 0;
    case cm::get_dlg_code:
      // While the list is open the combo box asks for all keys, so that a dialog does not take
      // Enter and Escape, which close the list.
      return dlgc::want_arrows | dlgc::want_chars | (st && st->list ? dlgc::want_all_keys : 0);
    case msg::set_focus:
      // The focus goes on to the edit field with its text selected. The parent is told later, when
      // the edit field reports its own focus through msg::command.
      if (st && st->edit) {
        set_focus(st->edit);
        send_message(st->edit, em::set_sel, 0, -1);
        return 0;
      }
      invalidate(h, false);
      notify(h, cbn::set_focus);
      return 0;
    case msg::kill_focus:
      // wp is the window that gets the focus. The second test keeps a combo box without an edit
      // field from taking a wp of 0 for its own field.
      if (st && static_cast<Hwnd>(wp) == st->edit && st->edit) return 0;  // into its own edit field
      if (st && st->list) combo_close(h, false);
      invalidate(h, false);
      notify(h, cbn::kill_focus);
      return 0;
    case msg::enable:
      if (st && st->edit) enable_window(st->edit, wp != 0);
      invalidate(h, false);
      return 0;
    case msg::command:  // from the edit field
      if (st && static_cast<Hwnd>(lp) == st->edit) {
        uint32_t code = static_cast<uint32_t>(wp >> 16);
        if (code == en::change) notify(h, cbn::edit_change);
        else if (code == en::set_focus) notify(h, cbn::set_focus);
        else if (code == en::kill_focus) {
          // If the focus went back to the combo box itself, the list stays open.
          if (st->list && get_focus() != h) combo_close(h, false);
          notify(h, cbn::kill_focus);
        }
      }
      return 0;
    case msg::set_text:
      if (!st || !lp) return 0;
      if (st->edit) return send_message(st->edit, msg::set_text, 0, lp);
      {
        // Without an edit field, setting the text means selecting the line that equals it, case
        // aside. If there is none, the selection stays and the answer is 0.
        int i = st->lines.count() ? st->lines.find(-1, *reinterpret_cast<const std::string*>(lp), true) : cb_err;
        if (i < 0) return 0;
        st->lines.sel = i;
        invalidate(h, false);
      }
      return 1;
    case msg::get_text: {
      std::string t;
      if (st && st->edit) t = window_text(st->edit);
      else if (st && st->lines.valid(st->lines.sel)) t = st->lines.items[static_cast<size_t>(st->lines.sel)].text;
      if (lp) *reinterpret_cast<std::string*>(lp) = t;
      return static_cast<LResult>(t.size());
    }
    case cb::set_cur_sel: {
      if (!st) return cb_err;
      int i = static_cast<int>(static_cast<intptr_t>(wp));
      if (i != -1 && !st->lines.valid(i)) return cb_err;
      st->lines.sel = i;
      if (i >= 0) combo_show_selection(*st);
      else if (st->edit) set_window_text(st->edit, "");
      invalidate(h, false);
      return i < 0 ? cb_err : i;
    }
    case cb::show_dropdown:
      if (wp) combo_drop(h);
      else combo_close(h, false);
      return 1;
    case cb::get_dropped_state:
      return st && st->list ? 1 : 0;
    case cb::get_list:
      return st ? static_cast<LResult>(st->list) : 0;
    case cb::limit_text:
      if (st && st->edit) send_message(st->edit, em::limit_text, wp, 0);
      return st && st->edit ? 1 : cb_err;
    case msg::left_down:
    case msg::left_dblclk: {
      if (!st) return 0;
      if (get_focus() != h && get_focus() != st->edit) set_focus(h);
      st = get<ComboState>(h);  // the parent heard of the focus
      if (!st) return 0;
      if (st->list) {
        combo_close(h, false);
      } else {
        Point p{lo_word(static_cast<uint64_t>(lp)), hi_word(static_cast<uint64_t>(lp))};
        // A drop-down list opens from a press anywhere on it, one with an edit field only from its
        // button.
        if (combo_kind(h) == cbs::dropdown_list || button_rect(h).contains(p.x, p.y)) combo_drop(h);
      }
      return 0;
    }
    case msg::key_down: {
      if (!st) return 0;
      int key = static_cast<int>(wp);
      // Alt with up or down opens a closed list and accepts an open one, so it must be told apart
      // from plain arrows, which move the selection.
      bool alt_down = key_is_down(vk::alt) && (key == vk::down || key == vk::up);
      if (st->list) {
        auto* ls = get<ListState>(st->list);
        if (key == vk::enter || key == vk::f1 + 3 || alt_down) combo_close(h, true);
        else if (key == vk::escape) combo_close(h, false);
        else if (ls) list_key(st->list, *ls, key);
        return 0;
      }
      if (key == vk::f1 + 3 || alt_down) combo_drop(h);  // F4 or Alt+Down
      else combo_step(h, *st, key);
      return 0;
    }
    case msg::character: {
      // With an edit field characters are text to type, so only a combo box without one jumps by
      // letter.
      if (!st || st->edit || !jump_char(&st->after_lead, wp) || st->lines.count() == 0) return 0;
      int i = st->lines.find(st->lines.sel, std::string(1, static_cast<char>(wp)), false);
      if (i >= 0 && i != st->lines.sel) {
        st->lines.sel = i;
        invalidate(h, false);
        notify(h, cbn::sel_change);
      }
      return 0;
    }
    default:
      return default_window_proc(h, kind, wp, lp);
  }
}

}  // namespace

// The edit field of a dropdown combo box hands the keys of the list to its combo box.
bool combo_edit_key(Hwnd edit, int key) {
  Hwnd combo = window_parent(edit);
  if (window_class_name(combo) != ctl::combobox_class) return false;
  auto* st = get<ComboState>(combo);
  if (!st || st->edit != edit) return false;
  // Up, down and F4 always go to the combo box. Enter, Escape and the page keys go there only
  // while the list is open; otherwise false leaves them to the caller.
  bool list_key_wanted = key == vk::up || key == vk::down || key == vk::f1 + 3 ||
                         (st->list && (key == vk::enter || key == vk::escape || key == vk::page_up ||
                                       key == vk::page_down));
  if (!list_key_wanted) return false;
  send_message(combo, msg::key_down, static_cast<WParam>(key), 0);
  return true;
}

void register_lists() {
  // Both classes are registered together, so the list box class stands for the pair and later
  // calls do nothing.
  if (class_registered(ctl::listbox_class)) return;
  WindowClass wc;
  wc.name = ctl::listbox_class;
  wc.proc = list_proc;
  wc.background = window_bg;
  wc.style = class_style::dblclks;
  register_class(wc);
  wc.name = ctl::combobox_class;
  wc.proc = combo_proc;
  // wc is used again, so the double-click style has to be cleared: two fast presses on a combo box
  // then count as two single ones, one opening the list and the next closing it.
  wc.style = 0;
  register_class(wc);
}

}  // namespace ctlx
}  // namespace plat
