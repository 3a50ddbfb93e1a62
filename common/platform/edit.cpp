// Edit boxes: Shift-JIS text with a length limit in bytes that never splits a double-byte
// character, a selection and a caret, characters from the keyboard and from an input
// method (a double-byte character arrives as its lead byte, then its trail byte), the
// clipboard, and single-line or multi-line layout.
#include <algorithm>
#include <string>
#include <vector>

#include "common/platform/clipboard.h"
#include "common/platform/controls.h"
#include "common/platform/controls_internal.h"
#include "common/platform/display.h"
#include "common/platform/input.h"
#include "common/platform/msgbox.h"
#include "common/platform/text.h"

namespace plat {
namespace ctlx {

// Keeps the text and selection of an edit box and answers its window messages. edit_proc is the
// way in: after common_message has had its turn it fetches the window's EditState and hands bytes
// to on_char, keys to edit_on_key and mouse points to pos_at. Typing, pasting, deleting and
// em::replace_sel all change the text through replace, while msg::set_text stores it directly.
// Both edits and caret moves go through changed_view, which scrolls to the caret and asks for a
// repaint; paint_edit then draws from the state. Lines are not stored: split_lines finds them
// again from the text whenever they are needed.
bool combo_edit_key(Hwnd edit, int key);

namespace {

constexpr int kMargin = 2;  // pixels between the edge and the text

struct EditState : CtlBase {
  std::string text;
  // Anchor and caret are byte offsets into text, and either may be the larger. They belong on
  // character boundaries and never between '\r' and '\n', because the measuring code cuts the text
  // at them.
  size_t anchor = 0;  // the selection runs from anchor to caret
  size_t caret = 0;
  // Counted in bytes and applied only in replace, so text stored by msg::set_text may be longer.
  size_t limit = edit_default_limit;
  int pending_lead = -1;  // a lead byte waiting for its trail byte
  int scroll_x = 0;       // pixels scrolled sideways
  int top_line = 0;       // first line shown (multi-line)
  bool modified = false;
  bool readonly = false;
  bool dragging = false;
};

struct Line {
  size_t start = 0, end = 0;  // end: before the line break
};

bool multiline(Hwnd h) { return (window_style(h) & es::multiline) != 0; }
// The range takes in ASCII letters (0x41 is 'A'), so a byte can be judged a trail byte only when a
// lead byte came before it.
bool is_trail(int c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// Gives at least one line, even for empty text, so callers may index the result. "ab\r\n" gives
// {0,2} and {4,4}: a break at the end opens an empty last line where the caret can stand. A
// single-line box is one line whatever the text holds.
std::vector<Line> split_lines(const std::string& t, bool multi) {
  std::vector<Line> v;
  if (!multi) return {Line{0, t.size()}};
  size_t start = 0;
  for (;;) {
    size_t nl = t.find('\n', start);  // never a trail byte
    if (nl == std::string::npos) {
      v.push_back({start, t.size()});
      return v;
    }
    size_t end = (nl > start && t[nl - 1] == '\r') ? nl - 1 : nl;
    v.push_back({start, end});
    start = nl + 1;
  }
}

// A position equal to a line's end still belongs to that line. One between '\r' and '\n' would
// fall to the next line, before its start, and the width from start to position would be negative;
// align keeps such positions out.
size_t line_of(const std::vector<Line>& lines, size_t pos) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (pos <= lines[i].end) return i;
  return lines.empty() ? 0 : lines.size() - 1;
}

size_t line_start_before(const std::string& t, size_t i) {
  // Zero is handled apart because i - 1 would wrap round and search the whole text. The start of a
  // line is a sure character boundary, from which Shift-JIS can be read forward; reading backwards
  // cannot tell a trail byte from a single one.
  size_t nl = i == 0 ? std::string::npos : t.rfind('\n', i - 1);
  return nl == std::string::npos ? 0 : nl + 1;
}

// The character boundary at or before i.
size_t align(const std::string& t, size_t i) {
  i = std::min(i, t.size());
  size_t p = line_start_before(t, i);
  while (p < i) {
    size_t n = sjis_char_len(t, p);
    if (p + n > i) break;
    p += n;
  }
  // In "a\r\nb" position 2 becomes 1, so the break stays whole.
  if (p > 0 && p < t.size() && t[p] == '\n' && t[p - 1] == '\r') --p;  // inside a line break
  return p;
}

size_t next_pos(const std::string& t, size_t i) {
  if (i >= t.size()) return t.size();
  // A '\r\n' pair is stepped over as one character, so one Delete or one press of Right passes the
  // whole break.
  if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') return i + 2;
  return i + sjis_char_len(t, i);
}

size_t prev_pos(const std::string& t, size_t i) {
  if (i == 0) return 0;
  if (i >= 2 && t[i - 1] == '\n' && t[i - 2] == '\r') return i - 2;
  if (t[i - 1] == '\n') return i - 1;  // a bare line break (from set_text) is one character too
  // Walks forward from the line start and remembers where the last character began. With a single
  // byte at 0 and a double-byte character at 1 and 2, i = 3 gives 1.
  size_t p = line_start_before(t, i), last = p;
  while (p < i) {
    last = p;
    p += sjis_char_len(t, p);
  }
  return last;
}

size_t sel_min(const EditState& st) { return std::min(st.anchor, st.caret); }
size_t sel_max(const EditState& st) { return std::max(st.anchor, st.caret); }

// What is drawn for the text of [a, b): stars for passwords.
std::string shown(Hwnd h, const EditState& st, size_t a, size_t b) {
  std::string_view part(st.text.data() + a, b - a);
  if (!(window_style(h) & es::password)) return std::string(part);
  // One star for each character, not each byte, so a double-byte character shows as one star.
  size_t n = 0;
  for (size_t i = 0; i < part.size(); i += sjis_char_len(part, i)) ++n;
  return std::string(n, '*');
}

// Measures what is drawn, not what is stored, so the caret, the selection and mouse hits line up
// with the stars of a password box.
int width_of(Hwnd h, const EditState& st, size_t a, size_t b) { return st.font.text_width(shown(h, st, a, b)); }

Rect inner(Hwnd h) {
  Rect r = client_rect(h);
  int e = (window_style(h) & ctl::client_edge) ? 2 : 0;
  // With a client edge, a single-line box of 100 by 20 pixels gives left 4, top 2, right 96,
  // bottom 18.
  return {r.left + e + kMargin, r.top + e + (multiline(h) ? kMargin : 0), r.right - e - kMargin, r.bottom - e};
}

int line_height(const EditState& st) { return st.font.metrics().height; }

// The top of the first line in client pixels.
int text_top(Hwnd h, const EditState& st) {
  Rect in = inner(h);
  if (multiline(h)) return in.top;
  return in.top + std::max(0, (in.height() - line_height(st)) / 2);
}

// The left of a line's text: alignment in a single-line box, else the scrolled margin.
int line_left(Hwnd h, const EditState& st, const Line& l) {
  Rect in = inner(h);
  uint32_t s = window_style(h);
  if (!multiline(h)) {
    int w = width_of(h, st, l.start, l.end);
    // Alignment counts only while the text is narrower than the box. Wider text starts at the left
    // and scrolls, so that the caret can reach all of it.
    if ((s & es::right) && w < in.width()) return in.right - w;
    if ((s & es::center) && w < in.width()) return in.left + (in.width() - w) / 2;
  }
  return in.left - st.scroll_x;
}

void scroll_to_caret(Hwnd h, EditState& st) {
  Rect in = inner(h);
  std::vector<Line> lines = split_lines(st.text, multiline(h));
  size_t li = line_of(lines, st.caret);
  int x = width_of(h, st, lines[li].start, st.caret);
  int w = std::max(1, in.width());
  // The view jumps a quarter of the width further than needed, so that typing on does not scroll
  // at each character. With w = 100, x = 150 and no scroll yet, scroll_x becomes 76 and the caret
  // stands at column 74.
  if (x - st.scroll_x > w - 1) st.scroll_x = x - w + 1 + w / 4;
  if (x < st.scroll_x) st.scroll_x = std::max(0, x - w / 4);
  if (!multiline(h)) {
    int total = width_of(h, st, 0, st.text.size());
    // Takes back scrolling that would leave blank space after the text. If the text of the example
    // above ends at the caret, scroll_x falls from 76 to 51 and the caret stands in the last
    // column, 99.
    if (total - st.scroll_x < w - 1) st.scroll_x = std::max(0, total - w + 1);
    return;
  }
  int visible = std::max(1, in.height() / std::max(1, line_height(st)));
  int L = static_cast<int>(li);
  if (L < st.top_line) st.top_line = L;
  if (L >= st.top_line + visible) st.top_line = L - visible + 1;
}

// The text position nearest to a client point.
size_t pos_at(Hwnd h, const EditState& st, Point p) {
  std::vector<Line> lines = split_lines(st.text, multiline(h));
  size_t li = 0;
  if (multiline(h)) {
    int row = (p.y - text_top(h, st)) / std::max(1, line_height(st)) + st.top_line;
    li = static_cast<size_t>(std::clamp(row, 0, static_cast<int>(lines.size()) - 1));
  }
  const Line& l = lines[li];
  int x = p.x - line_left(h, st, l);
  size_t best = l.start;
  int acc = 0;
  for (size_t i = l.start; i < l.end;) {
    size_t n = sjis_char_len(st.text, i);
    int cw = width_of(h, st, i, i + n);
    // The left half of a character gives the position before it, the right half the one after:
    // with characters 8 pixels wide, x = 3 gives the first position and x = 4 the second. Beyond
    // the last character the result is the line's end.
    if (x < acc + cw / 2) return i;
    acc += cw;
    i += n;
    best = i;
  }
  return best;
}

void changed_view(Hwnd h, EditState& st) {
  scroll_to_caret(h, st);
  invalidate(h, false);
}

// Replaces the selection with s as far as the limit allows (never splitting a double-byte
// character). by_user: tells the parent (change, and max_text when something was cut).
void replace(Hwnd h, EditState& st, std::string s, bool by_user) {
  // The readonly flag is not looked at here; the paths for user input test it before they call.
  uint32_t style = window_style(h);
  if (!multiline(h)) {  // one line: up to the first line break
    size_t br = s.find_first_of("\r\n");
    if (br != std::string::npos) s.resize(br);
  }
  // Goes character by character because a trail byte can have the value of a lower-case letter,
  // and changing it would make another character.
  if (style & es::uppercase)
    for (size_t i = 0; i < s.size(); i += sjis_char_len(s, i))
      if (s[i] >= 'a' && s[i] <= 'z') s[i] = static_cast<char>(s[i] - 'a' + 'A');
  size_t a = sel_min(st), b = sel_max(st);
  size_t keep = st.text.size() - (b - a);
  // The selected bytes are about to go, so they count as free: with limit 10, 9 bytes of text and
  // 2 selected, 7 stay and there is room for 3. The text may already exceed the limit, and the
  // unsigned difference would then wrap, hence the test.
  size_t room = st.limit > keep ? st.limit - keep : 0;
  bool cut = false;
  if (s.size() > room) {
    s = sjis_cut(s, room);
    cut = true;
  }
  // With a selection the work goes on even when s is empty: that is how deleting is done, and it
  // also means a selection is removed when nothing of the new text fits.
  if (s.empty() && a == b) {
    if (cut && by_user) {
      beep();
      notify(h, en::max_text);
    }
    return;
  }
  st.text.replace(a, b - a, s);
  st.anchor = st.caret = a + s.size();
  st.modified = true;
  changed_view(h, st);
  // The parent is told after text, caret and scroll position are up to date, so it finds the new
  // state if it asks. Nothing below reads st.
  notify(h, en::change);
  if (cut && by_user) {
    beep();
    notify(h, en::max_text);
  }
}

void move_caret(Hwnd h, EditState& st, size_t to, bool extend) {
  st.caret = to;
  if (!extend) st.anchor = to;
  changed_view(h, st);
}

std::string selected(const EditState& st) { return st.text.substr(sel_min(st), sel_max(st) - sel_min(st)); }

void copy(Hwnd h, const EditState& st) {
  // A password never reaches the clipboard through here.
  if (sel_min(st) == sel_max(st) || (window_style(h) & es::password)) return;
  desktop_clipboard_set_text(selected(st));
}

void paste(Hwnd h, EditState& st) {
  if (st.readonly) return;
  auto t = desktop_clipboard_text();
  if (!t) return;
  std::string s = *t;
  size_t nul = s.find('\0');
  if (nul != std::string::npos) s.resize(nul);
  // One character that is not a digit refuses the whole paste. The check comes before replace
  // drops what follows a line break, so "12\r\n" is refused too.
  if (window_style(h) & es::number) {
    for (char c : s)
      if (c < '0' || c > '9') {
        beep();
        return;
      }
  }
  replace(h, st, s, true);
}

void on_char(Hwnd h, EditState& st, int c) {
  // This comes before all other tests because the second byte may look like a letter or like
  // another lead byte. The two bytes are inserted together, so the text never holds half a
  // character and the limit accepts or refuses the pair as one: 0x82 then 0xA0 arrives as one
  // character.
  if (st.pending_lead >= 0) {
    int lead = st.pending_lead;
    st.pending_lead = -1;
    if (is_trail(c)) {
      if (st.readonly || (window_style(h) & es::number)) {
        beep();
        return;
      }
      std::string s{static_cast<char>(lead), static_cast<char>(c)};
      replace(h, st, s, true);
      return;
    }
    // A lead byte without a trail byte is dropped; c stands on its own.
  }
  if (sjis_lead(static_cast<unsigned char>(c))) {
    st.pending_lead = c;
    return;
  }
  switch (c) {
    case 1:  // Ctrl+A
      st.anchor = 0;
      move_caret(h, st, st.text.size(), true);
      return;
    case 3:  // Ctrl+C
      copy(h, st);
      return;
    case 22:  // Ctrl+V
      paste(h, st);
      return;
    case 24:  // Ctrl+X
      if (st.readonly) return;
      copy(h, st);
      // In a password box nothing was copied, so nothing is removed either.
      if (!(window_style(h) & es::password) && sel_min(st) != sel_max(st)) replace(h, st, std::string(), true);
      return;
    case 8:  // Backspace
      if (st.readonly) return;
      if (sel_min(st) == sel_max(st)) {
        if (st.caret == 0) return;
        // Selects the character before the caret and lets replace delete it. An empty replacement
        // always fits, so deleting works even in text beyond the limit.
        st.anchor = st.caret;
        st.caret = prev_pos(st.text, st.caret);
      }
      replace(h, st, std::string(), true);
      return;
    case 13:
      if (multiline(h) && !st.readonly) replace(h, st, "\r\n", true);
      return;
    default:
      break;
  }
  // Control codes without a case above are ignored. Single bytes above 0x7F go on, which lets
  // half-width katakana through.
  if (c < 0x20 || c == 0x7F) return;
  if (st.readonly) return;
  if ((window_style(h) & es::number) && (c < '0' || c > '9')) {
    beep();
    return;
  }
  replace(h, st, std::string(1, static_cast<char>(c)), true);
}

void edit_on_key(Hwnd h, EditState& st, int key) {
  bool shift = key_is_down(vk::shift), ctrl = key_is_down(vk::control);
  std::vector<Line> lines = split_lines(st.text, multiline(h));
  size_t li = line_of(lines, st.caret);
  auto vertical = [&](int rows) {
    int target = std::clamp(static_cast<int>(li) + rows, 0, static_cast<int>(lines.size()) - 1);
    int x = width_of(h, st, lines[li].start, st.caret) + line_left(h, st, lines[li]);
    Point p{x, text_top(h, st) + (target - st.top_line) * line_height(st) + 1};
    move_caret(h, st, pos_at(h, st, p), shift);
  };
  switch (key) {
    case vk::left:
      // Without Shift a selection first collapses to its near edge, and the caret does not step
      // further on that press.
      if (!shift && sel_min(st) != sel_max(st)) move_caret(h, st, sel_min(st), false);
      else move_caret(h, st, ctrl ? lines[li].start : prev_pos(st.text, st.caret), shift);
      break;
    case vk::right:
      if (!shift && sel_min(st) != sel_max(st)) move_caret(h, st, sel_max(st), false);
      else move_caret(h, st, ctrl ? lines[li].end : next_pos(st.text, st.caret), shift);
      break;
    case vk::home: move_caret(h, st, ctrl ? 0 : lines[li].start, shift); break;
    case vk::end: move_caret(h, st, ctrl ? st.text.size() : lines[li].end, shift); break;
    case vk::up:
      if (multiline(h)) vertical(-1);
      break;
    case vk::down:
      if (multiline(h)) vertical(1);
      break;
    case vk::page_up:
    case vk::page_down:
      if (multiline(h)) {
        int rows = std::max(1, inner(h).height() / std::max(1, line_height(st)));
        vertical(key == vk::page_up ? -rows : rows);
      }
      break;
    case vk::del:
      if (st.readonly) break;
      if (shift) {  // Shift+Delete cuts
        copy(h, st);
        if (sel_min(st) != sel_max(st)) replace(h, st, std::string(), true);
        break;
      }
      if (sel_min(st) == sel_max(st)) {
        if (st.caret >= st.text.size()) break;
        // As with Backspace, the character after the caret becomes the selection that replace
        // deletes.
        st.anchor = st.caret;
        st.caret = next_pos(st.text, st.caret);
      }
      replace(h, st, std::string(), true);
      break;
    case vk::insert:
      if (ctrl) copy(h, st);
      else if (shift) paste(h, st);
      break;
    default:
      break;
  }
}

void paint_edit(Hwnd h) {
  auto* st = get<EditState>(h);
  Dc dc = window_client_dc(h);
  Rect r = client_rect(h);
  bool dis = !enabled_all(h);
  dc.fill_rect(r, Brush::solid(dis || (st && st->readonly) ? face : window_bg));
  if (window_style(h) & ctl::client_edge) sunken_edge(dc, r);
  // The background is drawn even without a state, and both ways out end in finish_paint.
  if (!st) return finish_paint(h);
  dc.select_font(st->font);
  Rect in = inner(h);
  // Leaves one pixel of the margin on each side for drawing and keeps long text off the edge,
  // which is already drawn by now.
  Rect clip{in.left - kMargin + 1, in.top, in.right + kMargin - 1, in.bottom};
  dc.intersect_clip(clip);
  dc.set_bk_mode(BkMode::transparent);
  bool focus = get_focus() == h;
  std::vector<Line> lines = split_lines(st->text, multiline(h));
  int lh = line_height(*st);
  int top = text_top(h, *st);
  size_t a = sel_min(*st), b = sel_max(*st);
  for (size_t i = static_cast<size_t>(st->top_line); i < lines.size(); ++i) {
    int y = top + static_cast<int>(i - static_cast<size_t>(st->top_line)) * lh;
    if (y >= in.bottom) break;
    const Line& l = lines[i];
    int x = line_left(h, *st, l);
    dc.set_text_colour(dis ? grey_text : text);
    dc.text_out(x, y, shown(h, *st, l.start, l.end));
    if (focus && a != b) {
      // Limits the selection to this line: a selection 3 to 9 over lines {0,5} and {7,10} gives 3
      // to 5 and 7 to 9. That part is drawn a second time, over the plain text, at its measured
      // offset. Lines outside the selection give s0 == s1 and are skipped.
      size_t s0 = std::clamp(a, l.start, l.end), s1 = std::clamp(b, l.start, l.end);
      if (s0 < s1) {
        int x0 = x + width_of(h, *st, l.start, s0);
        int w = width_of(h, *st, s0, s1);
        dc.fill_rect({x0, y, x0 + w, y + lh}, Brush::solid(select_bg));
        dc.set_text_colour(select_text);
        dc.text_out(x0, y, shown(h, *st, s0, s1));
      }
    }
    if (focus && st->caret >= l.start && st->caret <= l.end && line_of(lines, st->caret) == i) {
      int cx = x + width_of(h, *st, l.start, st->caret);
      vline(dc, cx, y, y + lh, text);
    }
  }
  finish_paint(h);
}

LResult edit_proc(Hwnd h, uint32_t kind, WParam wp, LParam lp) {
  LResult res = 0;
  if (common_message(h, kind, wp, lp, &res)) {
    if (kind == cm::set_font)
      if (auto* st = get<EditState>(h)) scroll_to_caret(h, *st);
    return res;
  }
  // There may be no state for the window, so the cases below test st before using it.
  auto* st = get<EditState>(h);
  switch (kind) {
    case msg::create: {
      auto* s = make<EditState>(h);
      s->text = window_title(h);
      s->readonly = (window_style(h) & es::readonly) != 0;
      return 0;
    }
    case msg::destroy:
      drop(h);
      return 0;
    case msg::paint:
      paint_edit(h);
      return 0;
    case msg::size:
      if (st) scroll_to_caret(h, *st);
      return 0;
    case cm::get_dlg_code: {
      LResult c = dlgc::want_chars | dlgc::has_set_sel | dlgc::want_arrows;
      // Enter is asked for only by a multi-line box with the want_return style.
      if (multiline(h) && (window_style(h) & es::want_return)) c |= dlgc::want_enter;
      Hwnd parent = window_parent(h);  // the field of a combo box whose list is dropped takes every key
      if (parent && window_class_name(parent) == ctl::combobox_class && send_message(parent, cb::get_dropped_state))
        c |= dlgc::want_all_keys;
      return c;
    }
    case msg::set_text:
      if (!st || !lp) return 0;
      // The text is taken whole: neither the limit, the upper-case style nor the cut at a line
      // break applies here.
      st->text = *reinterpret_cast<const std::string*>(lp);
      st->anchor = st->caret = 0;
      st->scroll_x = 0;
      st->top_line = 0;
      // A lead byte typed before must not join with the first byte typed into the new text.
      st->pending_lead = -1;
      st->modified = false;
      invalidate(h, false);
      notify(h, en::change);
      return 1;
    case msg::get_text:
      if (!st) return 0;
      if (lp) *reinterpret_cast<std::string*>(lp) = st->text;
      // The length in bytes is returned even without a target string, so a caller can ask for the
      // size alone.
      return static_cast<LResult>(st->text.size());
    case msg::set_focus:
      if (st) invalidate(h, false);
      notify(h, en::set_focus);
      return 0;
    case msg::kill_focus:
      if (st) {
        st->pending_lead = -1;
        st->dragging = false;
        // Selection and caret are drawn only with the focus, so gaining or losing it needs a
        // repaint.
        invalidate(h, false);
      }
      notify(h, en::kill_focus);
      return 0;
    case msg::enable:
      invalidate(h, false);
      return 0;
    case msg::character:
      if (st) on_char(h, *st, static_cast<int>(wp & 0xFF));
      return 0;
    case msg::key_down:
      if (combo_edit_key(h, static_cast<int>(wp))) return 0;  // the keys of a combo box's list
      if (st) edit_on_key(h, *st, static_cast<int>(wp));
      return 0;
    case msg::left_down: {
      if (!st) return 0;
      if (get_focus() != h) set_focus(h);
      st = get<EditState>(h);  // the parent heard of the focus
      if (!st) return 0;
      size_t p = pos_at(h, *st, {lo_word(static_cast<uint64_t>(lp)), hi_word(static_cast<uint64_t>(lp))});
      move_caret(h, *st, p, (wp & mk::shift) != 0);
      st->dragging = true;
      // With the capture, moves outside the box arrive too, so a drag beyond the edge goes on
      // extending the selection and scrolls the view along.
      set_capture(h);
      return 0;
    }
    case msg::mouse_move:
      if (st && st->dragging)
        move_caret(h, *st, pos_at(h, *st, {lo_word(static_cast<uint64_t>(lp)), hi_word(static_cast<uint64_t>(lp))}),
                   true);
      return 0;
    case msg::left_up:
      if (st && st->dragging) {
        st->dragging = false;
        release_capture();
      }
      return 0;
    case msg::capture_changed:
      if (st) st->dragging = false;
      return 0;
    case msg::left_dblclk: {  // selects the word (a run without blanks) under the mouse
      if (!st) return 0;
      size_t p = pos_at(h, *st, {lo_word(static_cast<uint64_t>(lp)), hi_word(static_cast<uint64_t>(lp))});
      size_t a = p, b = p;
      while (a > 0) {
        size_t q = prev_pos(st->text, a);
        // Looking at the first byte of each character is enough, since a blank or line break is
        // never a trail byte. In "ab cd" a double click at position 4 selects 3 to 5.
        if (st->text[q] == ' ' || st->text[q] == '\n' || st->text[q] == '\r') break;
        a = q;
      }
      while (b < st->text.size() && st->text[b] != ' ' && st->text[b] != '\r' && st->text[b] != '\n')
        b = next_pos(st->text, b);
      st->anchor = a;
      move_caret(h, *st, b, true);
      return 0;
    }
    case em::get_sel: {
      if (!st) return 0;
      size_t a = sel_min(*st), b = sel_max(*st);
      if (wp) *reinterpret_cast<int*>(wp) = static_cast<int>(a);
      if (lp) *reinterpret_cast<int*>(lp) = static_cast<int>(b);
      // The result has 16 bits for each end: a selection 3 to 5 gives 0x00050003. Positions above
      // 0xFFFF come out complete only through the pointers.
      return static_cast<LResult>((a & 0xFFFF) | ((b & 0xFFFF) << 16));
    }
    case em::set_sel: {
      if (!st) return 0;
      intptr_t s = static_cast<intptr_t>(wp), e = lp;
      // A negative start drops the selection where the caret is and ignores the end. A negative
      // end means the end of the text, so 0 and -1 select everything.
      if (s < 0) {
        st->anchor = st->caret;
      } else {
        size_t n = st->text.size();
        // Callers may pass any byte offset; align moves one inside a double-byte character or a
        // line break back to its start. A start beyond the end is kept that way and leaves the
        // caret at the lower position.
        size_t s1 = align(st->text, std::min(static_cast<size_t>(s), n));
        size_t e1 = e < 0 ? n : align(st->text, std::min(static_cast<size_t>(e), n));
        st->anchor = s1;
        st->caret = e1;
      }
      changed_view(h, *st);
      return 1;
    }
    case em::replace_sel:
      // As a change by the program it works in a read-only box and gives no beep or max_text when
      // cut, but the parent still hears of the change.
      if (st && lp) replace(h, *st, *reinterpret_cast<const std::string*>(lp), false);
      return 0;
    case em::limit_text:
      // Zero restores the default. Text already longer is not shortened; replace then finds no
      // room until enough is deleted.
      if (st) st->limit = wp == 0 ? static_cast<size_t>(edit_default_limit) : static_cast<size_t>(wp);
      return 0;
    case em::get_limit:
      return st ? static_cast<LResult>(st->limit) : 0;
    case em::set_readonly:
      if (st) {
        st->readonly = wp != 0;
        invalidate(h, false);
      }
      return 1;
    case em::get_modify:
      return st && st->modified ? 1 : 0;
    case em::set_modify:
      if (st) st->modified = wp != 0;
      return 0;
    case em::get_line_count:
      return st ? static_cast<LResult>(split_lines(st->text, multiline(h)).size()) : 0;
    default:
      return default_window_proc(h, kind, wp, lp);
  }
}

}  // namespace

void register_edit() {
  // Lets the function be called again without registering the class twice.
  if (class_registered(ctl::edit_class)) return;
  WindowClass wc;
  wc.name = ctl::edit_class;
  wc.proc = edit_proc;
  wc.background = window_bg;
  // Without this style the window gets no double-click messages, and selecting a word would not
  // work.
  wc.style = class_style::dblclks;
  wc.cursor = cursor::ibeam;
  register_class(wc);
}

}  // namespace ctlx
}  // namespace plat
