// Controls: the shared state and drawing helpers, and the simpler classes (static text and
// pictures, buttons, check boxes, radio buttons, group boxes, scroll bars, tab controls,
// track bars, progress bars, status bars). Edit boxes live in edit.cpp, list and combo
// boxes in listbox.cpp.
#include "common/platform/controls.h"
#include "common/platform/mdi.h"

#include <algorithm>
#include <map>
#include <optional>

#include "common/platform/controls_internal.h"
#include "common/platform/dialog.h"
#include "common/platform/display.h"
#include "common/platform/input.h"
#include "common/platform/text.h"

namespace plat {

// Registration functions of the other user-interface modules.
namespace ctlx {
void register_edit();
void register_lists();
void register_dialog();
void register_menus();
void register_ui_script_commands();
}  // namespace ctlx

namespace ctlx {

namespace {

// Owns the state object of each control, keyed by window handle. The window procedures look it up
// again for each message and work on raw pointers, so such a pointer is good only until put, drop
// or reset_controls removes the object. Adding another control does not move it, since it is held
// by unique_ptr.
struct ControlState {
  std::map<Hwnd, std::unique_ptr<CtlBase>> ctls;
};

ControlState& state() {
  static ControlState s;
  return s;
}

// Restores a context's clip when it goes.
class ClipGuard {
 public:
  // The clip is copied before r is cut into it, so saved_ holds what was in force outside the
  // guard. It is empty when the context had no clip, and the destructor then clears instead of
  // setting. The Dc must outlive the guard, which keeps a reference.
  ClipGuard(Dc& dc, const Rect& r) : dc_(dc), saved_(dc.clip()) { dc.intersect_clip(r); }
  ~ClipGuard() {
    if (saved_)
      dc_.set_clip(*saved_);
    else
      dc_.clear_clip();
  }

 private:
  Dc& dc_;
  std::optional<Region> saved_;
};

}  // namespace

const Font* new_control_font();

// Gives a copy of the font new_control_font points at, or the default interface font when it
// returns null.
Font initial_font() {
  const Font* f = new_control_font();
  return f ? *f : default_gui_font();
}

// Null means that the window has no state: its create message has not been handled yet, drop has
// run, or it is no control at all. Callers have to test for it.
CtlBase* base(Hwnd h) {
  auto& m = state().ctls;
  auto it = m.find(h);
  return it == m.end() ? nullptr : it->second.get();
}

// Replaces and destroys a state already stored for h, so pointers obtained earlier for that handle
// must not be used afterwards.
void put(Hwnd h, std::unique_ptr<CtlBase> st) { state().ctls[h] = std::move(st); }

void drop(Hwnd h) { state().ctls.erase(h); }

// Handles the font messages for all classes here; each window procedure calls it first and returns
// *result when it gives true. Without a state it gives false, so that the message still reaches
// the procedure's own switch.
bool common_message(Hwnd h, uint32_t kind, WParam wp, LParam lp, LResult* result) {
  CtlBase* b = base(h);
  if (!b) return false;
  if (kind == cm::set_font) {
    // The Font is copied into the state, so the sender's object need not live on. A null lp keeps
    // the present font and the message still counts as handled; wp only says whether to repaint.
    if (lp) b->font = *reinterpret_cast<const Font*>(lp);
    if (wp) invalidate(h, true);
    *result = 0;
    return true;
  }
  if (kind == cm::get_font) {
    if (lp) *reinterpret_cast<Font*>(lp) = b->font;
    *result = 1;
    return true;
  }
  return false;
}

// Tells the parent with the code in the high word and the control's id in the low word: code 2
// from id 100 gives 0x00020064. The parent's handler may destroy h, so callers should do this last
// or look their state up again afterwards.
void notify(Hwnd h, uint32_t code) {
  Hwnd parent = window_parent(h);
  if (!parent) return;
  WParam wp = (static_cast<WParam>(code & 0xFFFF) << 16) | (static_cast<WParam>(window_id(h)) & 0xFFFF);
  send_message(parent, msg::command, wp, static_cast<LParam>(h));
}

std::vector<Hwnd> sibling_order(Hwnd h) { return dialog_navigation_order(window_parent(h)); }

// Finds the run of siblings around h that starts at a window with style::group and ends before the
// next one. With the order A (group), B, C, D (group), asking for C gives A, B, C. A window
// missing from the order forms a group of its own.
std::vector<Hwnd> group_of(Hwnd h) {
  std::vector<Hwnd> order = sibling_order(h);
  auto it = std::find(order.begin(), order.end(), h);
  if (it == order.end()) return {h};
  size_t at = static_cast<size_t>(it - order.begin());
  // The backward walk tests the window itself first, so a control that carries style::group begins
  // its own group; with no such style before it, the run starts at the first sibling.
  size_t first = at;
  while (first > 0 && !(window_style(order[first]) & style::group)) --first;
  size_t last = at + 1;
  while (last < order.size() && !(window_style(order[last]) & style::group)) ++last;
  return std::vector<Hwnd>(order.begin() + static_cast<std::ptrdiff_t>(first),
                           order.begin() + static_cast<std::ptrdiff_t>(last));
}

// Ends the paint routines below, on their early returns for a missing state too, so that a control
// without state is still marked as painted.
void finish_paint(Hwnd h) {
  validate(h);
  notify_windows_changed();
}

// The end x2 is left out, as in rectangles: x1 = 3, x2 = 6 paints 3, 4 and 5. An empty or reversed
// run paints nothing, which lets callers pass shrunken boxes unchecked.
void hline(Dc& dc, int x1, int x2, int y, uint32_t c) {
  if (x2 > x1) dc.fill_rect({x1, y, x2, y + 1}, Brush::solid(c));
}

void vline(Dc& dc, int x, int y1, int y2, uint32_t c) {
  if (y2 > y1) dc.fill_rect({x, y1, x + 1, y2}, Brush::solid(c));
}

void frame(Dc& dc, const Rect& r, uint32_t c) {
  hline(dc, r.left, r.right, r.top, c);
  hline(dc, r.left, r.right, r.bottom - 1, c);
  vline(dc, r.left, r.top, r.bottom, c);
  vline(dc, r.right - 1, r.top, r.bottom, c);
}

namespace {

// The top and left lines stop one pixel short, leaving the top right and bottom left corners to
// the second colour. The raised and sunken looks come from swapping light and dark between the
// two.
void edge(Dc& dc, const Rect& r, uint32_t top_left, uint32_t bottom_right) {
  hline(dc, r.left, r.right - 1, r.top, top_left);
  vline(dc, r.left, r.top, r.bottom - 1, top_left);
  hline(dc, r.left, r.right, r.bottom - 1, bottom_right);
  vline(dc, r.right - 1, r.top, r.bottom, bottom_right);
}

Rect inset(const Rect& r, int d) { return {r.left + d, r.top + d, r.right - d, r.bottom - d}; }

}  // namespace

// Two nested one-pixel rings, so content has to stay two pixels inside r to leave the edge whole;
// the thin forms below take one pixel.
void sunken_edge(Dc& dc, const Rect& r) {
  edge(dc, r, shadow, light);
  edge(dc, inset(r, 1), dark, face);
}

void raised_edge(Dc& dc, const Rect& r) {
  edge(dc, r, light, dark);
  edge(dc, inset(r, 1), face, shadow);
}

void thin_sunken(Dc& dc, const Rect& r) { edge(dc, r, shadow, light); }
void thin_raised(Dc& dc, const Rect& r) { edge(dc, r, light, shadow); }

// Draws each border pixel whose x + y is even. Because the rule uses absolute coordinates, the
// four sides agree at the corners, and rectangles that touch keep one dot pattern.
void focus_rect(Dc& dc, const Rect& r) {
  if (r.empty()) return;
  for (int x = r.left; x < r.right; ++x) {
    if ((x + r.top) % 2 == 0) dc.set_pixel(x, r.top, text);
    if ((x + r.bottom - 1) % 2 == 0) dc.set_pixel(x, r.bottom - 1, text);
  }
  for (int y = r.top; y < r.bottom; ++y) {
    if ((r.left + y) % 2 == 0) dc.set_pixel(r.left, y, text);
    if ((r.right - 1 + y) % 2 == 0) dc.set_pixel(r.right - 1, y, text);
  }
}

// Draws a triangle line by line from its tip; dir is 0 up, 1 down, 2 left, anything else right. A
// 16 x 16 box gives n = 4 lines, 1, 3, 5 and 7 pixels long. The minimum of 2 keeps a tiny arrow
// recognisable.
void arrow(Dc& dc, const Rect& r, int dir, uint32_t c) {
  int n = std::max(2, std::min(r.width(), r.height()) / 4);  // rows of the triangle
  int cx = r.left + r.width() / 2, cy = r.top + r.height() / 2;
  for (int i = 0; i < n; ++i) {
    int half = i;  // the row i from the tip is 2i+1 wide
    switch (dir) {
      case 0: hline(dc, cx - half, cx + half + 1, cy - n / 2 + i, c); break;
      case 1: hline(dc, cx - half, cx + half + 1, cy + n / 2 - i, c); break;
      case 2: vline(dc, cx - n / 2 + i, cy - half, cy + half + 1, c); break;
      default: vline(dc, cx + n / 2 - i, cy - half, cy + half + 1, c); break;
    }
  }
}

// Removes the '&' marks and gives the byte offset, in the result, of the first marked character,
// or npos. "E&xit" becomes "Exit" with offset 1, "A&&B" becomes "A&B" with none, and a lone '&' at
// the end stays. It moves by whole Shift-JIS characters so that none is split.
std::string strip_prefix(std::string_view s, size_t* underline) {
  std::string out;
  if (underline) *underline = std::string::npos;
  for (size_t i = 0; i < s.size();) {
    size_t n = sjis_char_len(s, i);
    if (n == 1 && s[i] == '&' && i + 1 < s.size()) {
      if (s[i + 1] != '&' && underline && *underline == std::string::npos) *underline = out.size();
      ++i;
      // The character after the mark is measured anew, as it may be a two-byte one; it is then
      // copied without being read as a mark itself, which is how "&&" yields one '&'.
      n = sjis_char_len(s, i);
    }
    out.append(s.substr(i, n));
    i += n;
  }
  return out;
}

// Gives the key for a label as an upper-case letter or a digit, so "E&xit" and "E&Xit" both give
// 'X'. A marked character of another kind, such as the first byte of a two-byte one, gives 0, the
// same as no mark.
int mnemonic_of(std::string_view s) {
  size_t u = std::string::npos;
  std::string t = strip_prefix(s, &u);
  if (u == std::string::npos || u >= t.size()) return 0;
  unsigned char c = static_cast<unsigned char>(t[u]);
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
  return 0;
}

// Draws one line, centred vertically and cut to r. It leaves the context's text colour and
// transparent background mode changed; only the clip is put back.
void text_in(Dc& dc, const Rect& r, std::string_view raw, Align a, bool disabled, bool prefix) {
  if (r.empty()) return;
  ClipGuard clip(dc, r);
  size_t u = std::string::npos;
  std::string stripped = prefix ? strip_prefix(raw, &u) : std::string(raw);
  std::string_view s = stripped;
  // Measured on the stripped text, since the '&' marks take no room: a text 40 wide centred in a
  // box of 100 starts 30 in. A text wider than the box gives a negative offset when centred and is
  // cut on both sides.
  Size ext = dc.text_extent(s);
  int x = r.left;
  if (a == Align::center) x = r.left + (r.width() - ext.cx) / 2;
  if (a == Align::right) x = r.right - ext.cx;
  int y = r.top + (r.height() - ext.cy) / 2;
  dc.set_bk_mode(BkMode::transparent);
  if (disabled) {
    // The light copy goes first, one pixel down and right, so that the grey text drawn over it
    // looks engraved.
    dc.set_text_colour(light);
    dc.text_out(x + 1, y + 1, s);
    dc.set_text_colour(grey_text);
  } else {
    dc.set_text_colour(text);
  }
  dc.text_out(x, y, s);
  if (u != std::string::npos && u < s.size()) {
    // The underline's place is the width of the text before the marked character, and its length
    // is that character's own width, so it fits proportional fonts.
    int ux = x + dc.text_extent(s.substr(0, u)).cx;
    int uw = dc.text_extent(s.substr(u, sjis_char_len(s, u))).cx;
    int uy = y + dc.font().metrics().ascent + 1;
    hline(dc, ux, ux + uw, uy, disabled ? grey_text : text);
  }
}

// Splits at line breaks, then folds lines wider than width. A width of 0 or less turns folding
// off, which paint_static uses for its no-wrap kind. The result has at least one entry, an empty
// one for an empty text.
std::vector<std::string> wrap_lines(const Font& f, std::string_view s, int width) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t nl = sjis_find(s, '\n', start);
    std::string_view line = s.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Wrap the line.
    while (width > 0 && !line.empty() && f.text_width(line) > width) {
      // fit is the end of the longest run of whole characters that still fits; blank is the end of
      // the last space inside that run, or 0 when there was none.
      size_t fit = 0, blank = 0;
      for (size_t i = 0; i < line.size();) {
        size_t n = sjis_char_len(line, i);
        if (f.text_width(line.substr(0, i + n)) > width) break;
        i += n;
        fit = i;
        if (line[i - 1] == ' ' && n == 1) blank = i;
      }
      // Taking one character even when it does not fit makes each round shorten the line;
      // otherwise a box narrower than a character would loop for good.
      if (fit == 0) fit = sjis_char_len(line, 0);  // one character wider than the box
      // Breaks after the last space that fits, else in the middle of a word. With room for 8
      // characters, "hello world" has fit = 8 and blank = 6, so it gives "hello" and goes on with
      // "world".
      size_t cut = (blank > 0 && fit < line.size()) ? blank : fit;
      std::string_view head = line.substr(0, cut);
      while (!head.empty() && head.back() == ' ') head.remove_suffix(1);
      out.emplace_back(head);
      line.remove_prefix(cut);
      while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    }
    out.emplace_back(line);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return out;
}

// Draws the pieces between tabs one by one; cur is the pen's distance from x, and the stops are
// counted from x as well.
void text_tabbed(Dc& dc, int x, int y, std::string_view s, const std::vector<int>& stops, int tab_default) {
  int cur = 0;
  size_t start = 0;
  for (;;) {
    size_t tab = sjis_find(s, '\t', start);
    std::string_view seg = s.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
    dc.text_out(x + cur, y, seg);
    cur += dc.text_extent(seg).cx;
    if (tab == std::string_view::npos) break;
    int next = -1;
    // Takes the first stop beyond the pen, so stops must be in ascending order. A stop exactly at
    // the pen is passed over, which makes a tab move on by at least one pixel.
    for (int st : stops)
      if (st > cur) {
        next = st;
        break;
      }
    if (next < 0) {
      // Past the listed stops, tabs go to the next multiple of d: with d = 20 a pen at 25 goes to
      // 40, and one at 40 goes to 60. The minimum of 1 keeps the division from being by zero.
      int d = std::max(1, tab_default);
      next = (cur / d + 1) * d;
    }
    cur = next;
    start = tab + 1;
  }
}

// Draws the picture from shapes and text by name; a name it does not know gets the small window.
// The pen and brush are set back to default ones at the end, not to those the caller had selected.
void draw_icon(Dc& dc, int x, int y, std::string_view name) {
  Rect r{x, y, x + icon_size, y + icon_size};
  FontDesc fs;
  fs.height = -24;
  fs.weight = 700;
  fs.face = "ＭＳ Ｐゴシック";
  Font glyph(fs);
  // Centres one character on the icon, moved down by dy, and selects the earlier font again so
  // that the caller's choice survives.
  auto mark = [&](std::string_view ch, uint32_t colour, int dy) {
    Font old = dc.select_font(glyph);
    Size e = dc.text_extent(ch);
    dc.set_bk_mode(BkMode::transparent);
    dc.set_text_colour(colour);
    dc.text_out(x + (icon_size - e.cx) / 2, y + (icon_size - e.cy) / 2 + dy, ch);
    dc.select_font(old);
  };
  if (name == "stop") {
    dc.select_pen(Pen::solid(0x800000));
    dc.select_brush(Brush::solid(0xE00000));
    dc.ellipse(r);
    dc.select_pen(Pen::solid(light, 3));
    dc.move_to(x + 10, y + 10);
    dc.line_to(x + 22, y + 22);
    dc.move_to(x + 22, y + 10);
    dc.line_to(x + 10, y + 22);
  } else if (name == "question" || name == "info") {
    dc.select_pen(Pen::solid(0x000080));
    dc.select_brush(Brush::solid(light));
    dc.ellipse(r);
    mark(name == "question" ? "?" : "i", 0x0000C0, 1);
  } else if (name == "exclamation") {
    Point tri[3] = {{x + 16, y + 1}, {x + 31, y + 30}, {x + 1, y + 30}};
    dc.select_pen(Pen::solid(dark));
    dc.select_brush(Brush::solid(0xFFD800));
    dc.polygon(tri, 3);
    mark("!", text, 3);
  } else {  // an application icon: a small window
    dc.fill_rect({x + 2, y + 4, x + 30, y + 28}, Brush::solid(light));
    frame(dc, {x + 2, y + 4, x + 30, y + 28}, dark);
    dc.fill_rect({x + 3, y + 5, x + 29, y + 10}, Brush::solid(caption_active_colour));
  }
  dc.select_pen(Pen());
  dc.select_brush(Brush());
}

// Divides a scroll bar into arrows, track and thumb. Painting, hit testing and dragging all take
// their rectangles from here, so they agree on where things are. A thumb left empty means that
// there is nothing to scroll.
ScrollGeom scroll_layout(const Rect& r, bool vertical, int min, int max, int page, int pos) {
  ScrollGeom g;
  int len = vertical ? r.height() : r.width();
  int thick = vertical ? r.width() : r.height();
  // The arrows are square until the bar is shorter than two of them; then each takes half and the
  // track vanishes.
  int arrow_len = std::min(thick, len / 2);
  if (vertical) {
    g.up = {r.left, r.top, r.right, r.top + arrow_len};
    g.down = {r.left, r.bottom - arrow_len, r.right, r.bottom};
    g.track = {r.left, g.up.bottom, r.right, g.down.top};
  } else {
    g.up = {r.left, r.top, r.left + arrow_len, r.bottom};
    g.down = {r.right - arrow_len, r.top, r.right, r.bottom};
    g.track = {g.up.right, r.top, g.down.left, r.bottom};
  }
  int track_len = vertical ? g.track.height() : g.track.width();
  // The highest position leaves the last page in view: max 99 with a page of 25 stops at 75.
  // Without a page it is max itself.
  int maxpos = page > 0 ? max - page + 1 : max;
  if (maxpos <= min || track_len < 8) return g;  // nothing to scroll: no thumb
  // The thumb covers the same share of the track as the page does of the range, but at least 8
  // pixels so it can be grabbed. A track of 200 with range 0 to 99 and page 25 gives 200 * 25 /
  // 100 = 50.
  int thumb = page > 0 ? std::max(8, static_cast<int>(static_cast<long long>(track_len) * page / (max - min + 1)))
                       : std::min(thick, track_len);
  thumb = std::min(thumb, track_len);
  int p = std::clamp(pos, min, maxpos);
  // Spreads the positions over the room left beside the thumb. In a track of 200 with a thumb of
  // 50 and positions 0 to 75, position 30 lies at 30 * 150 / 75 = 60. The product is taken in long
  // long so that large ranges do not overflow.
  int off = static_cast<int>(static_cast<long long>(p - min) * (track_len - thumb) / (maxpos - min));
  if (vertical)
    g.thumb = {r.left, g.track.top + off, r.right, g.track.top + off + thumb};
  else
    g.thumb = {g.track.left + off, r.top, g.track.left + off + thumb, r.bottom};
  return g;
}

void draw_scroll(Dc& dc, const Rect& r, bool vertical, const ScrollGeom& g, bool enabled) {
  (void)r;
  dc.fill_rect(g.track, Brush::solid(0xECE9E2));
  for (int i = 0; i < 2; ++i) {
    const Rect& a = i == 0 ? g.up : g.down;
    dc.fill_rect(a, Brush::solid(face));
    raised_edge(dc, a);
    // Matches the numbering of arrow: 0 and 1 are up and down, 2 and 3 left and right. Both arrows
    // turn grey when there is no thumb, even on an enabled bar.
    int dir = vertical ? i : 2 + i;
    arrow(dc, a, dir, enabled && !g.thumb.empty() ? text : grey_text);
  }
  if (!g.thumb.empty()) {
    dc.fill_rect(g.thumb, Brush::solid(face));
    raised_edge(dc, g.thumb);
  }
}

// The reverse of scroll_layout. Here c is where the thumb's leading edge should be, so a drag has
// to subtract the grab distance from the mouse first.
int scroll_pos_at(const ScrollGeom& g, bool vertical, int min, int max, int page, int c) {
  int maxpos = page > 0 ? max - page + 1 : max;
  if (g.thumb.empty() || maxpos <= min) return min;
  int track_len = vertical ? g.track.height() : g.track.width();
  int thumb = vertical ? g.thumb.height() : g.thumb.width();
  int start = vertical ? g.track.top : g.track.left;
  int room = track_len - thumb;
  if (room <= 0) return min;
  int off = std::clamp(c - start, 0, room);
  // Adding half of room rounds to the nearest position. With room 150 and positions 0 to 75, an
  // offset of 60 gives (4500 + 75) / 150 = 30, the position that scroll_layout puts there.
  return min + static_cast<int>((static_cast<long long>(off) * (maxpos - min) + room / 2) / room);
}

// A control counts as enabled only if its ancestors are too, so the controls of a disabled dialog
// are drawn grey although their own flag is still set.
bool enabled_all(Hwnd h) {
  for (Hwnd w = h; w; w = window_parent(w))
    if (!is_enabled(w)) return false;
  return true;
}

}  // namespace ctlx

using namespace ctlx;

namespace {

// Points packed in lp.
Point lp_point(LParam lp) { return {lo_word(static_cast<uint64_t>(lp)), hi_word(static_cast<uint64_t>(lp))}; }

bool focused(Hwnd h) { return get_focus() == h; }

// Labels, pictures and group boxes take no clicks: the mouse acts on the window under them,
// so that a press on a dialog's label reaches the dialog (a right click that closes it).
// The point is moved into the parent's client area; a double click becomes a press where
// the parent's class asks for none. True when kind was a mouse message and passed on.
bool pass_mouse_to_parent(Hwnd h, uint32_t kind, WParam wp, LParam lp) {
  // Relies on the mouse messages being numbered in one run from mouse_move to middle_dblclk.
  if (kind < msg::mouse_move || kind > msg::middle_dblclk) return false;
  Hwnd parent = window_parent(h);
  // Without a parent the message is used up rather than handed to the default procedure.
  if (!parent) return true;
  // The point is relative to h, so it goes through screen coordinates to become relative to the
  // parent.
  Point at = screen_to_client(parent, client_to_screen(h, lp_point(lp)));
  if (kind == msg::left_dblclk || kind == msg::right_dblclk || kind == msg::middle_dblclk) {
    const WindowClass* cls = window_class(parent);
    if (!cls || !(cls->style & class_style::dblclks)) kind -= 2;  // the press of the same button
  }
  send_message(parent, kind, wp, pack_xy(at.x, at.y));
  return true;
}

// ---------------------------------------------------------------- static

struct StaticState : CtlBase {
  // A Bitmap shares its surface with its copies, so drawing into the sender's bitmap later shows
  // here at the next repaint.
  Bitmap image;
  std::string icon;
};

void paint_static(Hwnd h) {
  // The state may be missing; the background and the sunken edge are drawn even so, and only the
  // content is skipped.
  auto* st = get<StaticState>(h);
  Dc dc = window_client_dc(h);
  Rect r = client_rect(h);
  uint32_t s = window_style(h);
  uint32_t kind = s & ss::kind_mask;
  dc.fill_rect(r, Brush::solid(face));
  if (s & ss::sunken) thin_sunken(dc, r);
  if (!st) return finish_paint(h);
  dc.select_font(st->font);
  if (kind == ss::bitmap) {
    if (!st->image.empty()) {
      Dc src(st->image);
      int x = 0, y = 0;
      // A picture larger than the control gets negative offsets here, which shows its middle part.
      if (s & ss::center_image) {
        x = (r.width() - st->image.width()) / 2;
        y = (r.height() - st->image.height()) / 2;
      }
      dc.copy_from(x, y, st->image.width(), st->image.height(), src, 0, 0);
    }
  } else if (kind == ss::icon) {
    // Without an icon set by message, the window's title serves as the icon's name.
    draw_icon(dc, 0, 0, st->icon.empty() ? window_title(h) : st->icon);
  } else if (kind == ss::etched_frame) {
    thin_sunken(dc, r);
    thin_raised(dc, {r.left + 1, r.top + 1, r.right, r.bottom});
  } else {
    bool wrap = kind != ss::left_no_wrap;
    // The title is wrapped afresh at each paint, so a new size, font or text needs no stored lines
    // to be brought up to date.
    std::vector<std::string> lines = wrap_lines(st->font, window_title(h), wrap ? r.width() : 0);
    int lh = st->font.metrics().height;
    Align a = kind == ss::center ? Align::center : kind == ss::right ? Align::right : Align::left;
    for (size_t i = 0; i < lines.size(); ++i) {
      int y = static_cast<int>(i) * lh;
      // Lines that start below the control are skipped; one that starts inside is drawn even if it
      // does not fit whole.
      if (y >= r.height()) break;
      text_in(dc, {0, y, r.width(), y + lh}, lines[i], a, !enabled_all(h), true);
    }
  }
  finish_paint(h);
}

LResult static_proc(Hwnd h, uint32_t kind, WParam wp, LParam lp) {
  LResult res = 0;
  if (common_message(h, kind, wp, lp, &res)) return res;
  switch (kind) {
    case msg::create:
      make<StaticState>(h);
      return 0;
    case msg::destroy:
      drop(h);
      return 0;
    case msg::paint:
      paint_static(h);
      return 0;
    case cm::get_dlg_code:
      return dlgc::is_static;
    case msg::set_text:
      default_window_proc(h, kind, wp, lp);
      invalidate(h, true);
      return 1;
    case stm::set_image:
      if (auto* st = get<StaticState>(h)) {
        // A null lp takes the picture away; the icon message below works the same way with its
        // name.
        st->image = lp ? *reinterpret_cast<const Bitmap*>(lp) : Bitmap();
        invalidate(h, true);
      }
      return 0;
    case stm::set_icon:
      if (auto* st = get<StaticState>(h)) {
        st->icon = lp ? *reinterpret_cast<const std::string*>(lp) : std::string();
        invalidate(h, true);
      }
      return 0;
    case msg::left_down:
    case msg::left_dblclk:
      // Without the notify style the click leaves the switch and goes on to the parent below,
      // together with the other mouse messages.
      if (!(window_style(h) & ss::notify)) break;
      notify(h, kind == msg::left_down ? stn::clicked : stn::dbl_clk);
      return 0;
    default:
      break;
  }
  if (!(window_style(h) & ss::notify) && pass_mouse_to_parent(h, kind, wp, lp)) return 0;
  return default_window_proc(h, kind, wp, lp);
}

// ---------------------------------------------------------------- buttons

struct ButtonState : CtlBase {
  uint32_t kind = bs::push;  // from the style; bm::set_style moves the default between push buttons
  // Painting treats any value but 0 as set. A click on an automatic box switches between 0 and 1,
  // while bm::set_check stores what it is given.
  int check = 0;
  bool pressed = false;   // drawn pushed in
  bool tracking = false;  // the mouse is held down on it
  bool space = false;     // the space bar is held down on it
};

uint32_t button_kind(Hwnd h) {
  auto* st = get<ButtonState>(h);
  // Before the create message is handled there is no state, so the kind comes from the window
  // style; later the state's kind counts, because bm::set_style changes only that one.
  return st ? st->kind : window_style(h) & bs::kind_mask;
}
bool is_check(uint32_t k) { return k == bs::check || k == bs::auto_check; }
bool is_radio(uint32_t k) { return k == bs::radio || k == bs::auto_radio; }

void set_check(Hwnd h, int c) {
  auto* st = get<ButtonState>(h);
  if (!st || st->check == c) return;
  st->check = c;
  invalidate(h, false);
}

// What a click does: automatic boxes change their mark, then the parent is told.
void button_clicked(Hwnd h) {
  uint32_t k = button_kind(h);
  auto* st = get<ButtonState>(h);
  if (!st) return;
  if (k == bs::auto_check) set_check(h, st->check ? 0 : 1);
  if (k == bs::auto_radio) {
    // Clears only the automatic radio buttons in the same sibling group; other controls between
    // them are passed over. The clicked one is set last, so clicking one already set leaves it
    // set.
    for (Hwnd o : group_of(h))
      if (o != h && window_class_name(o) == ctl::button_class && button_kind(o) == bs::auto_radio) set_check(o, 0);
    set_check(h, 1);
  }
  // Sent after the marks have changed, so the parent reads the new state when it asks. Nothing is
  // touched afterwards, since the parent may close the dialog from here.
  notify(h, bn::clicked);
}

void paint_button(Hwnd h) {
  auto* st = get<ButtonState>(h);
  Dc dc = window_client_dc(h);
  Rect r = client_rect(h);
  uint32_t k = button_kind(h);
  bool dis = !enabled_all(h);
  dc.fill_rect(r, Brush::solid(face));
  if (!st) return finish_paint(h);
  dc.select_font(st->font);
  std::string label = window_title(h);
  int fh = st->font.metrics().height;
  if (k == bs::group_box) {
    // The frame starts at half the caption's height, so that the caption sits in the middle of the
    // top line.
    int top = fh / 2;
    Rect fr{0, top, r.right, r.bottom};
    // Two frames, one pixel apart, look like a groove cut into the surface.
    frame(dc, {fr.left, fr.top, fr.right - 1, fr.bottom - 1}, shadow);
    frame(dc, {fr.left + 1, fr.top + 1, fr.right, fr.bottom}, light);
    if (!label.empty()) {
      int w = dc.text_extent(strip_prefix(label)).cx;
      // Wipes the top line behind the caption, with two pixels to spare on either side, before the
      // text goes there.
      dc.fill_rect({6, 0, 6 + w + 4, fh}, Brush::solid(face));
      text_in(dc, {8, 0, 8 + w, fh}, label, Align::left, dis, true);
    }
    return finish_paint(h);
  }
  if (k == bs::push || k == bs::default_push) {
    Rect b = r;
    if (k == bs::default_push) {
      frame(dc, b, text);
      b = {b.left + 1, b.top + 1, b.right - 1, b.bottom - 1};
    }
    if (st->pressed) {
      frame(dc, b, shadow);
    } else {
      raised_edge(dc, b);
    }
    // A pressed button moves its label one pixel down and right; the focus rectangle stays where
    // it is.
    int d = st->pressed ? 1 : 0;
    text_in(dc, {b.left + 2 + d, b.top + 2 + d, b.right - 2 + d, b.bottom - 2 + d}, label, Align::center, dis, true);
    if (focused(h)) focus_rect(dc, {b.left + 3, b.top + 3, b.right - 3, b.bottom - 3});
    return finish_paint(h);
  }
  // Check boxes and radio buttons: the mark, then the text beside it.
  constexpr int box = 13;
  bool left_text = (window_style(h) & bs::left_text) != 0;
  int by = (r.height() - box) / 2;
  // With the left-text style the mark moves to the right end and the label starts at 0; otherwise
  // the label begins at 13 + 4 = 17.
  int bx = left_text ? r.width() - box : 0;
  uint32_t fill = (dis || st->pressed) ? face : window_bg;
  if (is_check(k)) {
    Rect b{bx, by, bx + box, by + box};
    dc.fill_rect(b, Brush::solid(fill));
    sunken_edge(dc, b);
    if (st->check) {
      uint32_t c = dis ? grey_text : text;
      // A tick: down from (3,5) to (5,7), then up to (9,3), three pixels thick.
      for (int i = 0; i < 7; ++i) {
        int x = bx + 3 + i;
        int y = by + (i < 3 ? 5 + i : 7 - (i - 2));
        vline(dc, x, y, y + 3, c);
      }
    }
  } else {
    Rect b{bx, by, bx + 12, by + 12};
    dc.select_pen(Pen::solid(shadow));
    dc.select_brush(Brush::solid(fill));
    dc.ellipse(b);
    dc.select_pen(Pen::solid(dark));
    dc.select_brush(Brush::none());
    dc.ellipse({b.left + 1, b.top + 1, b.right - 1, b.bottom - 1});
    if (st->check) {
      dc.select_pen(Pen::none());
      dc.select_brush(Brush::solid(dis ? grey_text : text));
      dc.ellipse({b.left + 4, b.top + 4, b.left + 9, b.top + 9});
    }
    dc.select_pen(Pen());
    dc.select_brush(Brush());
  }
  int tx = left_text ? 0 : box + 4;
  int tw = dc.text_extent(strip_prefix(label)).cx;
  // Ends the label at its own width or at the room left, whichever is smaller, so that the focus
  // rectangle hugs the text and not the whole control.
  int tr = left_text ? std::min(tw, r.width() - box - 4) : std::min(r.width(), tx + tw);
  Rect tbox{tx, 0, tr, r.height()};
  text_in(dc, tbox, label, Align::left, dis, true);
  if (focused(h) && !label.empty()) {
    int ty = (r.height() - fh) / 2;
    focus_rect(dc, {tx - 1, std::max(0, ty - 1), std::min(r.width(), tr + 1), std::min(r.height(), ty + fh + 1)});
  }
  finish_paint(h);
}

void button_set_pressed(Hwnd h, bool p) {
  auto* st = get<ButtonState>(h);
  if (!st || st->pressed == p) return;
  st->pressed = p;
  invalidate(h, false);
}

LResult button_proc(Hwnd h, uint32_t kind, WParam wp, LParam lp) {
  LResult res = 0;
  if (common_message(h, kind, wp, lp, &res)) return res;
  auto* st = get<ButtonState>(h);
  uint32_t k = button_kind(h);
  // Has to come before the switch, whose mouse cases would otherwise swallow the press meant for
  // the dialog under the group box.
  if (k == bs::group_box && pass_mouse_to_parent(h, kind, wp, lp)) return 0;
  switch (kind) {
    case msg::create:
      make<ButtonState>(h)->kind = window_style(h) & bs::kind_mask;
      return 0;
    case msg::destroy:
      drop(h);
      return 0;
    case msg::paint:
      paint_button(h);
      return 0;
    case cm::get_dlg_code:
      // These codes tell the dialog how to treat the control; for a push button they also say
      // whether it is the default one at the moment.
      if (k == bs::group_box) return dlgc::is_static;
      if (k == bs::default_push) return dlgc::button | dlgc::default_push;
      if (k == bs::push) return dlgc::button | dlgc::undef_push;
      return dlgc::button | (is_radio(k) ? dlgc::radio : 0);
    case msg::set_text:
      default_window_proc(h, kind, wp, lp);
      invalidate(h, true);
      return 1;
    case msg::set_focus:
    case msg::kill_focus:
      if (kind == msg::kill_focus && st) {
        // Losing the focus drops a press begun with the space bar, so the later key release clicks
        // nothing. A press held by the mouse stays drawn.
        st->space = false;
        if (!st->tracking) button_set_pressed(h, false);
      }
      invalidate(h, false);
      return 0;
    case msg::enable:
      invalidate(h, false);
      return 0;
    case msg::left_down:
    case msg::left_dblclk:
      if (k == bs::group_box || !st) return 0;
      set_focus(h);
      st = get<ButtonState>(h);  // the old focus told its parent, which may have done anything
      if (!st) return 0;
      set_capture(h);
      st->tracking = true;
      button_set_pressed(h, true);
      return 0;
    case msg::mouse_move:
      if (st && st->tracking) {
        Point p = lp_point(lp);
        // While the mouse is held, the button looks pressed only with the pointer over it, which
        // shows whether letting go would click.
        button_set_pressed(h, client_rect(h).contains(p.x, p.y));
      }
      return 0;
    case msg::left_up:
      if (st && st->tracking) {
        // Cleared before the capture is released, so that a capture_changed message caused by the
        // release finds no press to cancel. The click comes last and only when the pointer is
        // still inside.
        st->tracking = false;
        Point p = lp_point(lp);
        bool inside = client_rect(h).contains(p.x, p.y);
        release_capture();
        button_set_pressed(h, false);
        if (inside) button_clicked(h);
      }
      return 0;
    case msg::capture_changed:
      // The capture went elsewhere in the middle of a press: the press is dropped without a click.
      if (st && st->tracking) {
        st->tracking = false;
        button_set_pressed(h, false);
      }
      return 0;
    case msg::key_down:
      if (wp == static_cast<WParam>(vk::space) && st && k != bs::group_box) {
        st->space = true;
        button_set_pressed(h, true);
      }
      return 0;
    case msg::key_up:
      // Needs the flag from key_down, so a release whose press went to another window does not
      // click.
      if (wp == static_cast<WParam>(vk::space) && st && st->space) {
        st->space = false;
        button_set_pressed(h, false);
        button_clicked(h);
      }
      return 0;
    case bm::get_check:
      return st ? st->check : 0;
    case bm::set_check:
      set_check(h, static_cast<int>(wp));
      return 0;
    case bm::get_state:
      // Packs the mark into the low bits, 4 for pressed and 8 for focus: a set check box with the
      // focus gives 9.
      return st ? ((st->pressed ? 4 : 0) | (focused(h) ? 8 : 0) | st->check) : 0;
    case bm::set_state:
      button_set_pressed(h, wp != 0);
      return 0;
    case bm::set_style:
      // Only push buttons may change kind here, which moves the default frame from one to another;
      // check boxes and radio buttons ignore the message.
      if (st && (k == bs::push || k == bs::default_push)) {
        st->kind = static_cast<uint32_t>(wp) & bs::kind_mask;
        invalidate(h, false);
      }
      return 0;
    case bm::click:
      if (k != bs::group_box) button_clicked(h);
      return 0;
    default:
      return default_window_proc(h, kind, wp, lp);
  }
}

// ---------------------------------------------------------------- scroll bars

struct ScrollState : CtlBase {
  int min = 0, max = 100, pos = 0, page = 0;
  // What the mouse took hold of at left_down; left_up uses it to tell whether a final thumb
  // position has to be sent.
  enum class Drag { none, up, down, page_up, page_down, thumb } drag = Drag::none;
  int grab = 0;       // where in the thumb the mouse took it
  int track_pos = 0;  // the position while the thumb is dragged
};

bool scroll_vertical(Hwnd h) { return (window_style(h) & sbs::vert) != 0; }

ScrollGeom scroll_geom(Hwnd h, const ScrollState& st, int pos) {
  return scroll_layout(client_rect(h), scroll_vertical(h), st.min, st.max, st.page, pos);
}

void scroll_tell(Hwnd h, uint32_t code, int pos) {
  Hwnd parent = window_parent(h);
  if (!parent) return;
  // Only the low 16 bits of the position fit: 70000 arrives as 4464. A parent with a longer range
  // can ask by sbm::get_pos for the stored position.
  WParam wp = (static_cast<WParam>(static_cast<uint16_t>(pos)) << 16) | code;
  send_message(parent, scroll_vertical(h) ? cm::vscroll : cm::hscroll, wp, static_cast<LParam>(h));
}

void paint_scroll(Hwnd h) {
  auto* st = get<ScrollState>(h);
  Dc dc = window_client_dc(h);
  Rect r = client_rect(h);
  dc.fill_rect(r, Brush::solid(face));
  if (st) {
    // During a drag the thumb is drawn where the mouse has it, while pos stays as it was. Only
    // messages such as sbm::set_pos change pos, so the thumb goes back after the drag unless the
    // parent sets the new position.
    int pos = st->drag == ScrollState::Drag::thumb ? st->track_pos : st->pos;
    draw_scroll(dc, r, scroll_vertical(h), scroll_geom(h, *st, pos), enabled_all(h));
  }
  finish_paint(h);
}

LResult scroll_proc(Hwnd h, uint32_t kind, WParam wp, LParam lp) {
  LResult res = 0;
  if (common_message(h, kind, wp, lp, &res)) return res;
  auto* st = get<ScrollState>(h);
  using Drag = ScrollState::Drag;
  switch (kind) {
    case msg::create:
      make<ScrollState>(h);
      return 0;
    case msg::destroy:
      drop(h);
      return 0;
    case msg::paint:
      paint_scroll(h);
      return 0;
    case cm::get_dlg_code:
      return dlgc::want_arrows;
    case sbm::set_pos: {
      if (!st) return 0;
      int old = st->pos;
      // The same limit as in scroll_layout: range 0 to 99 with page 10 stops at 90. When the page
      // covers more than the range this falls below min, and the max in the clamp then holds the
      // position at min.
      int maxpos = st->page > 0 ? st->max - st->page + 1 : st->max;
      st->pos = std::clamp(static_cast<int>(static_cast<intptr_t>(wp)), st->min, std::max(st->min, maxpos));
      if (old != st->pos) invalidate(h, false);
      return old;
    }
    case sbm::get_pos:
      return st ? st->pos : 0;
    case sbm::set_range:
      if (st) {
        st->min = static_cast<int>(static_cast<intptr_t>(wp));
        // A max below min is raised to min, because std::clamp requires its bounds in order.
        st->max = std::max(st->min, static_cast<int>(lp));
        st->pos = std::clamp(st->pos, st->min, st->max);
        invalidate(h, false);
      }
      return 0;
    case sbm::get_range:
      // Each end is cut to 16 bits, so a min of -1 comes back as 0xFFFF in the low word.
      return st ? ((st->min & 0xFFFF) | (static_cast<LResult>(st->max & 0xFFFF) << 16)) : 0;
    case sbm::set_page:
      if (st) {
        st->page = std::max(0, static_cast<int>(wp));
        invalidate(h, false);
      }
      return 0;
    case msg::left_down:
    case msg::left_dblclk: {
      if (!st) return 0;
      Point p = lp_point(lp);
      ScrollGeom g = scroll_geom(h, *st, st->pos);
      bool v = scroll_vertical(h);
      int along = v ? p.y : p.x;
      // Taking the capture lets the moves and the release arrive even when the pointer leaves the
      // bar.
      set_capture(h);
      if (g.up.contains(p.x, p.y)) {
        st->drag = Drag::up;
        scroll_tell(h, sb::line_up, st->pos);
      } else if (g.down.contains(p.x, p.y)) {
        st->drag = Drag::down;
        scroll_tell(h, sb::line_down, st->pos);
      } else if (g.thumb.contains(p.x, p.y)) {
        st->drag = Drag::thumb;
        // Keeping the distance from the thumb's edge stops the thumb from jumping under the
        // pointer when the drag begins.
        st->grab = along - (v ? g.thumb.top : g.thumb.left);
        st->track_pos = st->pos;
      } else if (!g.thumb.empty()) {
        bool before = along < (v ? g.thumb.top : g.thumb.left);
        st->drag = before ? Drag::page_up : Drag::page_down;
        scroll_tell(h, before ? sb::page_up : sb::page_down, st->pos);
      }
      return 0;
    }
    case msg::mouse_move:
      if (st && st->drag == Drag::thumb) {
        Point p = lp_point(lp);
        // Only the track and the thumb's length are used from this, and neither depends on the
        // position passed in.
        ScrollGeom g = scroll_geom(h, *st, st->pos);
        bool v = scroll_vertical(h);
        int np = scroll_pos_at(g, v, st->min, st->max, st->page, (v ? p.y : p.x) - st->grab);
        // The parent hears of a drag only when the position changes, not for each mouse move
        // within one step.
        if (np != st->track_pos) {
          st->track_pos = np;
          invalidate(h, false);
          scroll_tell(h, sb::thumb_track, np);
        }
      }
      return 0;
    case msg::left_up:
      if (st && st->drag != Drag::none) {
        Drag d = st->drag;
        // The kind of drag is saved and cleared before the capture goes, since capture_changed
        // clears it too. After that the parent gets the final position for a thumb drag, then
        // end_scroll in either case.
        st->drag = Drag::none;
        release_capture();
        if (d == Drag::thumb) scroll_tell(h, sb::thumb_position, st->track_pos);
        scroll_tell(h, sb::end_scroll, 0);
        invalidate(h, false);
      }
      return 0;
    case msg::capture_changed:
      if (st) st->drag = Drag::none;
      return 0;
    case msg::key_down:
      if (!st) return 0;
      switch (static_cast<int>(wp)) {
        case vk::up:
        case vk::left: scroll_tell(h, sb::line_up, st->pos); break;
        case vk::down:
        case vk::right: scroll_tell(h, sb::line_down, st->pos); break;
        case vk::page_up: scroll_tell(h, sb::page_up, st->pos); break;
        case vk::page_down: scroll_tell(h, sb::page_down, st->pos); break;
        case vk::home: scroll_tell(h, sb::top, st->pos); break;
        case vk::end: scroll_tell(h, sb::bottom, st->pos); break;
        default: return 0;
      }
      // Each key press ends with end_scroll just as a mouse action does, so the parent sees the
      // same sequence from both.
      scroll_tell(h, sb::end_scroll, 0);
      return 0;
    default:
      return default_window_proc(h, kind, wp, lp);
  }
}

// ---------------------------------------------------------------- tab controls

struct TabState : CtlBase {
  std::vector<std::string> items;
  // The index of the chosen tab, or -1 when there are no tabs.
  int cur = -1;
};

int tab_height(const TabState& st) { return st.font.metrics().height + 8; }

// The rectangles of the tabs along the top.
std::vector<Rect> tab_rects(const TabState& st) {
  // Painting and mouse hits both use these, so a tab is clickable where it is drawn. The first
  // starts at x = 2, and each is its text's width plus 16 wide: texts of 30 and 40 give 2 to 48
  // and 48 to 104.
  std::vector<Rect> v;
  int x = 2, th = tab_height(st);
  for (const std::string& t : st.items) {
    int w = st.font.text_width(t) + 16;
    v.push_back({x, 2, x + w, th});
    x += w;
  }
  return v;
}

void paint_tab(Hwnd h) {
  auto* st = get<TabState>(h);
  Dc dc = window_client_dc(h);
  Rect r = client_rect(h);
  dc.fill_rect(r, Brush::solid(face));
  if (!st) return finish_paint(h);
  dc.select_font(st->font);
  int th = tab_height(*st);
  Rect page{0, th, r.right, r.bottom};
  raised_edge(dc, page);
  std::vector<Rect> tabs = tab_rects(*st);
  bool dis = !enabled_all(h);
  for (size_t i = 0; i < tabs.size(); ++i) {
    Rect t = tabs[i];
    bool sel = static_cast<int>(i) == st->cur;
    // The chosen tab grows by two pixels to the sides and top, and one pixel at the bottom covers
    // the page's upper edge, so tab and page look joined. This needs the page drawn before the
    // tabs.
    if (sel) t = {t.left - 2, t.top - 2, t.right + 2, t.bottom + 1};
    dc.fill_rect(t, Brush::solid(face));
    hline(dc, t.left + 1, t.right - 1, t.top, light);
    vline(dc, t.left, t.top + 1, t.bottom, light);
    vline(dc, t.right - 2, t.top + 1, t.bottom, shadow);
    vline(dc, t.right - 1, t.top + 1, t.bottom, dark);
    text_in(dc, {t.left + 4, t.top + 2, t.right - 4, t.bottom}, st->items[i], Align::center, dis);
    if (sel && focused(h)) focus_rect(dc, {t.left + 3, t.top + 3, t.right - 3, t.bottom - 2});
  }
  finish_paint(h);
}

// The way of choosing for the mouse and the keys. The parent hears sel_changing while the old tab
// is still current and sel_change once the new one is; its answer to the first is not looked at.
// Choosing the current tab or one out of range does nothing, so the arrow keys stop at the ends.
void tab_choose(Hwnd h, TabState& st, int i) {
  if (i < 0 || i >= static_cast<int>(st.items.size()) || i == st.cur) return;
  notify(h, tcn::sel_changing);
  st.cur = i;
  invalidate(h, false);
  notify(h, tcn::sel_change);
}

LResult tab_proc(Hwnd h, uint32_t kind, WParam wp, LParam lp) {
  LResult res = 0;
  if (common_message(h, kind, wp, lp, &res)) return res;
  auto* st = get<TabState>(h);
  switch (kind) {
    case msg::create:
      make<TabState>(h);
      return 0;
    case msg::destroy:
      drop(h);
      return 0;
    case msg::paint:
      paint_tab(h);
      return 0;
    case cm::get_dlg_code:
      return dlgc::want_arrows;
    case msg::set_focus:
    case msg::kill_focus:
      invalidate(h, false);
      return 0;
    case tcm::insert_item: {
      if (!st || !lp) return -1;
      int i = static_cast<int>(static_cast<intptr_t>(wp));
      int n = static_cast<int>(st->items.size());
      // An index out of range, such as -1, adds the tab at the end.
      if (i < 0 || i > n) i = n;
      st->items.insert(st->items.begin() + i, *reinterpret_cast<const std::string*>(lp));
      // The first tab becomes the chosen one. Later a tab put at or before the chosen one moves
      // cur along, so the same tab stays chosen: with cur = 1, inserting at 0 makes it 2.
      if (st->cur < 0) st->cur = 0;
      else if (i <= st->cur && n > 0) ++st->cur;
      invalidate(h, false);
      return i;
    }
    case tcm::delete_all:
      if (st) {
        st->items.clear();
        st->cur = -1;
        invalidate(h, false);
      }
      return 1;
    case tcm::get_count:
      return st ? static_cast<LResult>(st->items.size()) : 0;
    case tcm::get_cur_sel:
      return st ? st->cur : -1;
    case tcm::set_cur_sel: {
      if (!st) return -1;
      int old = st->cur;
      int i = static_cast<int>(static_cast<intptr_t>(wp));
      // Choosing by message sends the parent no notification, unlike tab_choose; an index out of
      // range keeps the present tab. Either way the old index is returned.
      if (i >= 0 && i < static_cast<int>(st->items.size())) {
        st->cur = i;
        invalidate(h, false);
      }
      return old;
    }
    case tcm::get_item_text: {
      int i = static_cast<int>(static_cast<intptr_t>(wp));
      if (!st || !lp || i < 0 || i >= static_cast<int>(st->items.size())) return -1;
      *reinterpret_cast<std::string*>(lp) = st->items[i];
      return static_cast<LResult>(st->items[i].size());
    }
    case tcm::page_rect:
      if (st && lp) {
        // The area for a page's own controls in client coordinates: below the tabs, with 4 pixels
        // left free on each side.
        Rect r = client_rect(h);
        *reinterpret_cast<Rect*>(lp) = {4, tab_height(*st) + 4, r.right - 4, r.bottom - 4};
      }
      return 1;
    case msg::left_down:
    case msg::left_dblclk: {
      if (!st) return 0;
      Point p = lp_point(lp);
      std::vector<Rect> tabs = tab_rects(*st);
      for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].contains(p.x, p.y)) {
          if (window_style(h) & style::tab_stop) set_focus(h);
          tab_choose(h, *st, static_cast<int>(i));
          break;
        }
      return 0;
    }
    case msg::key_down:
      if (!st) return 0;
      if (wp == static_cast<WParam>(vk::left)) tab_choose(h, *st, st->cur - 1);
      if (wp == static_cast<WParam>(vk::right)) tab_choose(h, *st, st->cur + 1);
      return 0;
    default:
      return default_window_proc(h, kind, wp, lp);
  }
}

// ---------------------------------------------------------------- track bars

struct TrackState : CtlBase {
  int min = 0, max = 100, pos = 0, tic = 1;
  bool dragging = false;
};

constexpr int kThumbW = 11;

// The channel's run in x: the thumb's centre moves from left to right.
void track_span(Hwnd h, int* left, int* right) {
  // The ends leave 4 pixels plus half a thumb free, so the thumb never sticks out: a bar 200 wide
  // gives 9 and 191. The right end is held above the left, because track_pos_at divides by their
  // distance.
  Rect r = client_rect(h);
  *left = 4 + kThumbW / 2;
  *right = std::max(*left + 1, r.right - 4 - kThumbW / 2);
}

int track_x(Hwnd h, const TrackState& st, int pos) {
  int l = 0, r = 0;
  track_span(h, &l, &r);
  if (st.max <= st.min) return l;
  // With ends 9 and 191 and a range of 0 to 100, position 50 lies at 9 + 50 * 182 / 100 = 100.
  return l + static_cast<int>(static_cast<long long>(pos - st.min) * (r - l) / (st.max - st.min));
}

int track_pos_at(Hwnd h, const TrackState& st, int x) {
  int l = 0, r = 0;
  track_span(h, &l, &r);
  if (st.max <= st.min) return st.min;
  // Pointers beyond the ends count as the ends. The half added below rounds to the nearest
  // position, so x = 100 in a bar 200 wide gives 50 again for the range 0 to 100.
  int off = std::clamp(x - l, 0, r - l);
  return st.min + static_cast<int>((static_cast<long long>(off) * (st.max - st.min) + (r - l) / 2) / (r - l));
}

// Moves the thumb and tells the parent (last: the parent may destroy the bar).
void track_set(Hwnd h, TrackState& st, int pos, uint32_t code) {
  pos = std::clamp(pos, st.min, st.max);
  if (pos != st.pos) {
    st.pos = pos;
    invalidate(h, false);
  }
  // Sent even when the position did not change, because end_scroll and the final thumb position
  // are told through here too.
  Hwnd parent = window_parent(h);
  if (parent)
    send_message(parent, cm::hscroll, (static_cast<WParam>(static_cast<uint16_t>(pos)) << 16) | code,
                 static_cast<LParam>(h));
}

void paint_track(Hwnd h) {
  auto* st = get<TrackState>(h);
  Dc dc = window_client_dc(h);
  Rect r = client_rect(h);
  dc.fill_rect(r, Brush::solid(face));
  if (!st) return finish_paint(h);
  int l = 0, rr = 0;
  track_span(h, &l, &rr);
  // The channel is centred in a low bar but stays 12 pixels from the top in a high one, which
  // leaves room for the marks beneath it.
  int cy = std::min(r.height() / 2, 12);
  Rect chan{l - 2, cy - 2, rr + 2, cy + 2};
  sunken_edge(dc, chan);
  // A tic of 0 means no marks; it must not reach the loop, which would then never move on.
  if (st->tic > 0 && st->max > st->min)
    for (int v = st->min; v <= st->max; v += st->tic) {
      int x = track_x(h, *st, v);
      vline(dc, x, cy + 12, cy + 15, text);
      if (st->max - st->min > 400 * st->tic) break;  // too dense to be worth drawing
    }
  int x = track_x(h, *st, st->pos);
  Rect thumb{x - kThumbW / 2, cy - 10, x - kThumbW / 2 + kThumbW, cy + 10};
  dc.fill_rect(thumb, Brush::solid(face));
  raised_edge(dc, thumb);
  if (focused(h)) focus_rect(dc, {0, 0, r.right, r.bottom});
  finish_paint(h);
}

LResult track_proc(Hwnd h, uint32_t kind, WParam wp, LParam lp) {
  LResult res = 0;
  if (common_message(h, kind, wp, lp, &res)) return res;
  auto* st = get<TrackState>(h);
  switch (kind) {
    case msg::create:
      make<TrackState>(h);
      return 0;
    case msg::destroy:
      drop(h);
      return 0;
    case msg::paint:
      paint_track(h);
      return 0;
    case cm::get_dlg_code:
      return dlgc::want_arrows;
    case msg::set_focus:
    case msg::kill_focus:
      invalidate(h, false);
      return 0;
    case tbm::set_range:
      if (st) {
        st->min = static_cast<int>(static_cast<intptr_t>(wp));
        st->max = std::max(st->min, static_cast<int>(lp));
        st->pos = std::clamp(st->pos, st->min, st->max);
        invalidate(h, false);
      }
      return 0;
    case tbm::get_range:
      return st ? ((st->min & 0xFFFF) | (static_cast<LResult>(st->max & 0xFFFF) << 16)) : 0;
    case tbm::get_pos:
      return st ? st->pos : 0;
    case tbm::set_pos:
      if (st) {
        st->pos = std::clamp(static_cast<int>(static_cast<intptr_t>(wp)), st->min, st->max);
        invalidate(h, false);
      }
      return 0;
    case tbm::set_tic_freq:
      if (st) {
        st->tic = std::max(0, static_cast<int>(wp));
        invalidate(h, false);
      }
      return 0;
    case msg::left_down:
    case msg::left_dblclk: {
      if (!st) return 0;
      if (window_style(h) & style::tab_stop) set_focus(h);
      Point p = lp_point(lp);
      int x = track_x(h, *st, st->pos);
      // A press within 6 pixels of the thumb's centre takes hold of it, one more than half its
      // width of 11.
      if (std::abs(p.x - x) <= kThumbW / 2 + 1) {
        st->dragging = true;
        set_capture(h);
      } else {
        // A press beside the thumb moves it by a fifth of the range, at least 1: 20 for 0 to 100.
        // It goes towards the pointer but may pass it.
        int page = std::max(1, (st->max - st->min) / 5);
        track_set(h, *st, st->pos + (p.x < x ? -page : page), p.x < x ? sb::page_up : sb::page_down);
        // The state is looked up again because the parent, told in the call before, may have
        // destroyed the bar. Its position is read afresh as well, since the parent may have set
        // another one.
        if (auto* again = get<TrackState>(h)) track_set(h, *again, again->pos, sb::end_scroll);
      }
      return 0;
    }
    case msg::mouse_move:
      if (st && st->dragging) track_set(h, *st, track_pos_at(h, *st, lp_point(lp).x), sb::thumb_track);
      return 0;
    case msg::left_up:
      if (st && st->dragging) {
        // Cleared before the release, so that the drag is over whatever capture_changed does. The
        // last point then sets the final position.
        st->dragging = false;
        release_capture();
        track_set(h, *st, track_pos_at(h, *st, lp_point(lp).x), sb::thumb_position);
        if (auto* again = get<TrackState>(h)) track_set(h, *again, again->pos, sb::end_scroll);
      }
      return 0;
    case msg::capture_changed:
      if (st) st->dragging = false;
      return 0;
    case msg::key_down: {
      if (!st) return 0;
      int page = std::max(1, (st->max - st->min) / 5);
      switch (static_cast<int>(wp)) {
        case vk::left:
        case vk::up: track_set(h, *st, st->pos - 1, sb::line_up); break;
        case vk::right:
        case vk::down: track_set(h, *st, st->pos + 1, sb::line_down); break;
        case vk::page_up: track_set(h, *st, st->pos - page, sb::page_up); break;
        case vk::page_down: track_set(h, *st, st->pos + page, sb::page_down); break;
        case vk::home: track_set(h, *st, st->min, sb::top); break;
        case vk::end: track_set(h, *st, st->max, sb::bottom); break;
        default: return 0;
      }
      if (auto* again = get<TrackState>(h)) track_set(h, *again, again->pos, sb::end_scroll);
      return 0;
    }
    default:
      return default_window_proc(h, kind, wp, lp);
  }
}

// ---------------------------------------------------------------- progress bars

struct ProgressState : CtlBase {
  int min = 0, max = 100, pos = 0, step = 10;
};

void paint_progress(Hwnd h) {
  auto* st = get<ProgressState>(h);
  Dc dc = window_client_dc(h);
  Rect r = client_rect(h);
  dc.fill_rect(r, Brush::solid(face));
  thin_sunken(dc, r);
  if (st && st->max > st->min) {
    Rect in{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    // The filled length in pixels: 30 of 0 to 100 in a room 100 wide gives 30. The caller's check
    // that max is above min keeps this from dividing by zero.
    int filled = static_cast<int>(static_cast<long long>(st->pos - st->min) * in.width() / (st->max - st->min));
    // Blocks are two thirds as wide as they are high, with gaps of 2. A height of 15 gives blocks
    // of 10 starting at 0, 12 and 24; with 30 filled, the last one is cut to 6, so the bar ends
    // exactly at its value.
    int block = std::max(4, in.height() * 2 / 3);
    for (int x = in.left; x < in.left + filled; x += block + 2)
      dc.fill_rect({x, in.top, std::min(x + block, in.left + filled), in.bottom}, Brush::solid(select_bg));
  }
  finish_paint(h);
}

LResult progress_proc(Hwnd h, uint32_t kind, WParam wp, LParam lp) {
  LResult res = 0;
  if (common_message(h, kind, wp, lp, &res)) return res;
  auto* st = get<ProgressState>(h);
  // Uses st without a test, so the cases that call it have to check st first.
  auto set_pos = [&](int p) {
    int old = st->pos;
    st->pos = std::clamp(p, st->min, st->max);
    if (old != st->pos) invalidate(h, false);
    return old;
  };
  switch (kind) {
    case msg::create:
      make<ProgressState>(h);
      return 0;
    case msg::destroy:
      drop(h);
      return 0;
    case msg::paint:
      paint_progress(h);
      return 0;
    case cm::get_dlg_code:
      return dlgc::is_static;
    case pbm::set_range: {
      if (!st) return 0;
      LResult old = (st->min & 0xFFFF) | (static_cast<LResult>(st->max & 0xFFFF) << 16);
      st->min = static_cast<int>(static_cast<intptr_t>(wp));
      st->max = std::max(st->min, static_cast<int>(lp));
      st->pos = std::clamp(st->pos, st->min, st->max);
      invalidate(h, false);
      return old;
    }
    case pbm::set_pos:
      return st ? set_pos(static_cast<int>(static_cast<intptr_t>(wp))) : 0;
    case pbm::get_pos:
      return st ? st->pos : 0;
    case pbm::set_step: {
      if (!st) return 0;
      int old = st->step;
      st->step = static_cast<int>(static_cast<intptr_t>(wp));
      return old;
    }
    case pbm::step_it: {
      if (!st) return 0;
      int next = st->pos + st->step;
      // With the range 0 to 100 and a step of 10, position 95 goes to 105 and so to 5; reaching
      // exactly 100 stays there until the next step.
      if (next > st->max) next = st->min + (next - st->max);  // past the end it starts again
      return set_pos(next);
    }
    default:
      return default_window_proc(h, kind, wp, lp);
  }
}

// ---------------------------------------------------------------- status bars

struct StatusState : CtlBase {
  // The right end of each part in client coordinates, where a negative one means the bar's right
  // end. Both vectors must keep the same length, as painting reads texts by the index of edges; at
  // first there is one part over the whole bar.
  std::vector<int> edges{-1};
  std::vector<std::string> texts{std::string()};
};

int status_height(const StatusState& st) { return st.font.metrics().height + 8; }

void status_fit(Hwnd h) {
  auto* st = get<StatusState>(h);
  Hwnd parent = window_parent(h);
  if (!st || !parent) return;
  Rect pc = client_rect(parent);
  // The height follows the font, so the bar is fitted again after a font change, on being shown,
  // and when the parent sends sbr::reposition, for example after its own size changed.
  int sh = status_height(*st);
  move_window(h, 0, pc.bottom - sh, pc.width(), sh, true);
}

void paint_status(Hwnd h) {
  auto* st = get<StatusState>(h);
  Dc dc = window_client_dc(h);
  Rect r = client_rect(h);
  dc.fill_rect(r, Brush::solid(face));
  if (!st) return finish_paint(h);
  dc.select_font(st->font);
  hline(dc, 0, r.right, 0, light);
  int left = 0;
  for (size_t i = 0; i < st->edges.size(); ++i) {
    int right = st->edges[i] < 0 ? r.right : std::min(st->edges[i], r.right);
    // A part whose end is not to the right of the one before gets no room and is not drawn, yet
    // keeps its index and text.
    if (right <= left) continue;
    Rect part{left, 2, right - 2, r.bottom};
    thin_sunken(dc, part);
    text_in(dc, {part.left + 4, part.top + 1, part.right - 2, part.bottom - 1}, st->texts[i], Align::left, false);
    left = right;
  }
  finish_paint(h);
}

LResult status_proc(Hwnd h, uint32_t kind, WParam wp, LParam lp) {
  LResult res = 0;
  // The new font is already stored when status_fit measures it; fitting earlier would use the old
  // height.
  if (common_message(h, kind, wp, lp, &res)) {
    if (kind == cm::set_font) status_fit(h);
    return res;
  }
  auto* st = get<StatusState>(h);
  switch (kind) {
    case msg::create:
      make<StatusState>(h)->texts[0] = window_title(h);
      return 0;
    case msg::show:
      if (wp) status_fit(h);
      return 0;
    case msg::destroy:
      drop(h);
      return 0;
    case msg::paint:
      paint_status(h);
      return 0;
    case cm::get_dlg_code:
      return dlgc::is_static;
    case sbr::reposition:
      status_fit(h);
      return 1;
    case sbr::set_parts: {
      int n = static_cast<int>(wp);
      if (!st || n < 1 || n > statusbar_max_parts || !lp) return 0;
      const int* e = reinterpret_cast<const int*>(lp);
      st->edges.assign(e, e + n);
      // Parts that remain keep their texts, new ones start empty. As n is at least 1 here,
      // texts[0] is always there for the window text messages below.
      st->texts.resize(static_cast<size_t>(n));
      invalidate(h, false);
      return 1;
    }
    case sbr::get_parts:
      return st ? static_cast<LResult>(st->edges.size()) : 0;
    case sbr::set_text: {
      size_t i = static_cast<size_t>(wp);
      if (!st || i >= st->texts.size() || !lp) return 0;
      st->texts[i] = *reinterpret_cast<const std::string*>(lp);
      invalidate(h, false);
      return 1;
    }
    case sbr::get_text: {
      size_t i = static_cast<size_t>(wp);
      if (!st || i >= st->texts.size() || !lp) return 0;
      *reinterpret_cast<std::string*>(lp) = st->texts[i];
      return static_cast<LResult>(st->texts[i].size());
    }
    case msg::set_text:
      // The window's text and the first part are kept the same from this side; sbr::set_text
      // changes only the part, which is why get_text answers from the state.
      if (st && lp) st->texts[0] = *reinterpret_cast<const std::string*>(lp);
      default_window_proc(h, kind, wp, lp);
      invalidate(h, false);
      return 1;
    case msg::get_text:  // the text of the first part
      if (!st) return default_window_proc(h, kind, wp, lp);
      if (lp) *reinterpret_cast<std::string*>(lp) = st->texts[0];
      return static_cast<LResult>(st->texts[0].size());
    default:
      return default_window_proc(h, kind, wp, lp);
  }
}

WindowClass control_class(const char* name, WndProc proc, uint32_t bg, uint32_t cs = 0) {
  WindowClass wc;
  wc.name = name;
  wc.proc = proc;
  wc.background = bg;
  wc.style = cs;
  return wc;
}

}  // namespace

void controls_register() {
  // The static class stands for the seven registered here, so a repeated call skips them all; the
  // registrations after the block run on each call.
  if (!class_registered(ctl::static_class)) {
    // Labels ask for double clicks to report them to the parent; pass_mouse_to_parent turns them
    // back into presses for a parent that does not want any.
    register_class(control_class(ctl::static_class, static_proc, face, class_style::dblclks));
    register_class(control_class(ctl::button_class, button_proc, face));
    register_class(control_class(ctl::scrollbar_class, scroll_proc, face));
    register_class(control_class(ctl::tab_class, tab_proc, face));
    register_class(control_class(ctl::trackbar_class, track_proc, face));
    register_class(control_class(ctl::progress_class, progress_proc, face));
    register_class(control_class(ctl::statusbar_class, status_proc, face));
  }
  register_edit();
  register_lists();
  register_dialog();
  register_menus();
  register_ui_script_commands();
  mdi_register();
}

Font default_gui_font() {
  // Built on the first call and kept; callers get copies of it.
  static const Font f = dialog_font("ＭＳ Ｐゴシック", 9);
  return f;
}

LResult send_text_message(Hwnd h, uint32_t kind, WParam wp, std::string_view text) {
  // Text messages carry a pointer to a std::string in lp, and this copy dies when the call
  // returns. A receiver has to copy the text and not keep the pointer, as the handlers above do.
  std::string t(text);
  return send_message(h, kind, wp, reinterpret_cast<LParam>(&t));
}

namespace {
bool is_combo(Hwnd h) { return window_class_name(h) == ctl::combobox_class; }
}  // namespace

int list_add(Hwnd list, std::string_view text) {
  // List and combo boxes have messages of their own for the same action; the class name decides,
  // here and in the three helpers below.
  return static_cast<int>(send_text_message(list, is_combo(list) ? cb::add_string : lb::add_string, 0, text));
}

std::string list_text(Hwnd list, int index) {
  std::string t;
  // A negative answer means that there is no such entry, and the result is then an empty string,
  // which looks the same as an entry without text.
  if (send_message(list, is_combo(list) ? cb::get_lb_text : lb::get_text, static_cast<WParam>(index),
                   reinterpret_cast<LParam>(&t)) < 0)
    return std::string();
  return t;
}

int list_selection(Hwnd list) {
  if (!is_window(list)) return -1;
  return static_cast<int>(send_message(list, is_combo(list) ? cb::get_cur_sel : lb::get_cur_sel));
}

bool list_select(Hwnd list, int index) {
  if (!is_window(list)) return false;
  // Taking the selection away with a negative index counts as success whatever the box answers;
  // for other indexes a negative answer means failure.
  return send_message(list, is_combo(list) ? cb::set_cur_sel : lb::set_cur_sel, static_cast<WParam>(index)) >= 0 ||
         index < 0;
}

// Destroys the states of all controls without touching their windows. Messages that still reach
// such a window find no state and take the null branches.
void reset_controls() { ctlx::state().ctls.clear(); }

}  // namespace plat
