// Menus and accelerators: menus held by handle, the bar window, popup windows, the modal
// tracking of a menu by mouse and keys, and key tables.
#include "common/platform/menu.h"

#include <algorithm>
#include <map>

#include "common/platform/controls_internal.h"
#include "common/platform/display.h"
#include "common/platform/headless.h"
#include "common/platform/input.h"
#include "common/platform/text.h"

namespace plat {

namespace {

constexpr int kBarPad = 8;      // pixels each side of a bar item's text
constexpr int kCheckCol = 20;   // the check-mark column of a popup
constexpr int kArrowCol = 16;   // the sub-menu arrow column
constexpr int kSeparatorH = 7;

// `sub` counts when flags has mf::popup, `id` otherwise. The text may hold a tab: what stands
// before it is the label, what follows is the key hint drawn at the right edge of a popup.
struct MenuItem {
  uint32_t flags = 0;
  int id = 0;
  Hmenu sub = 0;
  std::string text;
};

struct Menu {
  bool bar = false;
  std::vector<MenuItem> items;
};

// Holds the menu by handle, so a menu destroyed while its bar is up is simply no longer found.
// `win` is the child window that draws the bar.
struct Bar {
  Hmenu menu = 0;
  Hwnd win = 0;
  int open = -1;  // the item whose popup is open
};

// `hot` is the index of the highlighted row, -1 for none.
struct Popup {
  Hmenu menu = 0;
  int hot = -1;
};

// Handles count up from 1, which leaves 0 free to mean "no menu" or "no table".
struct MenuState {
  std::map<Hmenu, Menu> menus;
  Hmenu next = 1;
  std::map<Haccel, std::vector<Accel>> accels;
  Haccel next_accel = 1;
  std::map<Hwnd, Bar> bars;     // by the window that has the bar
  std::map<Hwnd, Popup> popups;  // by popup window
};

MenuState& menu_state() {
  static MenuState s;
  return s;
}

// The pointer goes into the map, so adding other menus does not disturb it; it dies when this menu
// is erased. Unknown handles give nullptr.
Menu* find_menu(Hmenu m) {
  auto it = menu_state().menus.find(m);
  return it == menu_state().menus.end() ? nullptr : &it->second;
}

// Searches depth first in item order, and the first match wins. An item that opens a sub-menu is
// entered, not compared, so it cannot be found by id. The result points into the item vector and
// is stale once an item is added to or removed from that menu.
MenuItem* find_item(Hmenu m, int id) {
  Menu* menu = find_menu(m);
  if (!menu) return nullptr;
  for (MenuItem& it : menu->items) {
    if ((it.flags & mf::popup)) {
      if (MenuItem* k = find_item(it.sub, id)) return k;
    } else if (!(it.flags & mf::separator) && it.id == id) {
      return &it;
    }
  }
  return nullptr;
}

Font menu_font() { return default_gui_font(); }

std::string label_of(const std::string& t) {
  size_t tab = sjis_find(t, '\t');
  return ctlx::strip_prefix(tab == std::string::npos ? t : t.substr(0, tab));
}

// A label without the "..." of items that open a dialog and the "(X)" of its mnemonic, as
// people name the item ("開く(&O)..." is "開く").
std::string bare_label(const std::string& t) {
  // The dots must go first, since they stand behind the "(X)". The byte between the parentheses
  // must be ASCII, so a double-byte character in parentheses stays part of the name.
  std::string l = label_of(t);
  if (l.size() >= 3 && l.compare(l.size() - 3, 3, "...") == 0) l.resize(l.size() - 3);
  if (l.size() >= 3 && l[l.size() - 3] == '(' && l.back() == ')' && static_cast<unsigned char>(l[l.size() - 2]) < 0x80)
    l.resize(l.size() - 3);
  return l;
}

int row_height() { return menu_font().metrics().height + 6; }
int bar_height() { return menu_font().metrics().height + 8; }

int menu_item_height(const MenuItem& it) { return (it.flags & mf::separator) ? kSeparatorH : row_height(); }

// ---------------------------------------------------------------- the bar

std::vector<Rect> bar_rects(const Menu& m) {
  // One rectangle per item, at the same index as the item. Painting, hit testing and popup
  // placement share this layout. A first item with text 30 pixels wide spans x 2 to 48 (30 + 2 *
  // 8), and the next one starts at 48.
  std::vector<Rect> v;
  Font f = menu_font();
  int x = 2;
  for (const MenuItem& it : m.items) {
    int w = f.text_width(ctlx::strip_prefix(it.text)) + 2 * kBarPad;
    v.push_back({x, 1, x + w, bar_height() - 1});
    x += w;
  }
  return v;
}

// The map is keyed by the window that owns the bar, so finding an entry from the bar's own window
// takes a search.
Bar* bar_of_window(Hwnd bar_win) {
  for (auto& [w, b] : menu_state().bars)
    if (b.win == bar_win) return &b;
  return nullptr;
}

void paint_bar(Hwnd h) {
  Dc dc = window_client_dc(h);
  Rect r = client_rect(h);
  dc.fill_rect(r, Brush::solid(ctlx::face));
  ctlx::hline(dc, 0, r.right, r.bottom - 1, ctlx::shadow);
  Bar* b = bar_of_window(h);
  Menu* m = b ? find_menu(b->menu) : nullptr;
  if (m) {
    dc.select_font(menu_font());
    std::vector<Rect> rects = bar_rects(*m);
    for (size_t i = 0; i < rects.size(); ++i) {
      bool open = static_cast<int>(i) == b->open;
      bool grey = (m->items[i].flags & mf::grayed) != 0;
      if (open) dc.fill_rect(rects[i], Brush::solid(ctlx::select_bg));
      Rect tr{rects[i].left + kBarPad, rects[i].top, rects[i].right - kBarPad + 2, rects[i].bottom};
      if (open) {
        Dc t = dc;
        t.intersect_clip(tr);
        t.set_bk_mode(BkMode::transparent);
        t.set_text_colour(ctlx::select_text);
        t.text_out(tr.left, tr.top + (tr.height() - menu_font().metrics().height) / 2,
                   ctlx::strip_prefix(m->items[i].text));
      } else {
        ctlx::text_in(dc, tr, m->items[i].text, ctlx::Align::left, grey, true);
      }
    }
  }
  ctlx::finish_paint(h);
}

// ---------------------------------------------------------------- popups

int popup_width(const Menu& m) {
  // Labels and key hints are measured separately so that the hints line up at the right. With a
  // widest label of 80 and a widest hint of 40 the popup is 20 + 80 + (40 + 24) + 16 + 4 = 184
  // pixels wide; without hints it is 120.
  Font f = menu_font();
  int left = 0, right = 0;
  for (const MenuItem& it : m.items) {
    size_t tab = sjis_find(it.text, '\t');
    left = std::max(left, f.text_width(label_of(it.text)));
    if (tab != std::string::npos) right = std::max(right, f.text_width(it.text.substr(tab + 1)));
  }
  return kCheckCol + left + (right ? right + 24 : 0) + kArrowCol + 4;
}

int popup_height(const Menu& m) {
  // The 4 are two pixels of edge above the rows and two below; popup_row starts at y 2 to match.
  int h = 4;
  for (const MenuItem& it : m.items) h += menu_item_height(it);
  return h;
}

Rect popup_row(const Menu& m, int index, int width) {
  // Rows differ in height because separators are lower, so the top is the sum of the rows before
  // it. The index must be a valid one; it is not checked here.
  int y = 2;
  for (int i = 0; i < index; ++i) y += menu_item_height(m.items[static_cast<size_t>(i)]);
  return {2, y, width - 2, y + menu_item_height(m.items[static_cast<size_t>(index)])};
}

int popup_item_at(Hwnd win, const Menu& m, Point client) {
  // Can return a separator or a greyed item, which the callers sort out; -1 means the edge or
  // outside the rows.
  int w = client_rect(win).width();
  for (int i = 0; i < static_cast<int>(m.items.size()); ++i)
    if (popup_row(m, i, w).contains(client.x, client.y)) return i;
  return -1;
}

void paint_popup(Hwnd h) {
  Dc dc = window_client_dc(h);
  Rect r = client_rect(h);
  dc.fill_rect(r, Brush::solid(ctlx::face));
  ctlx::raised_edge(dc, r);
  auto pit = menu_state().popups.find(h);
  Menu* m = pit == menu_state().popups.end() ? nullptr : find_menu(pit->second.menu);
  if (m) {
    Font f = menu_font();
    dc.select_font(f);
    dc.set_bk_mode(BkMode::transparent);
    for (int i = 0; i < static_cast<int>(m->items.size()); ++i) {
      const MenuItem& it = m->items[static_cast<size_t>(i)];
      Rect row = popup_row(*m, i, r.width());
      if (it.flags & mf::separator) {
        int y = row.top + row.height() / 2;
        ctlx::hline(dc, row.left + 1, row.right - 1, y - 1, ctlx::shadow);
        ctlx::hline(dc, row.left + 1, row.right - 1, y, ctlx::light);
        continue;
      }
      bool hot = i == pit->second.hot;
      bool grey = (it.flags & mf::grayed) != 0;
      if (hot) dc.fill_rect(row, Brush::solid(ctlx::select_bg));
      uint32_t colour = grey ? ctlx::grey_text : hot ? ctlx::select_text : ctlx::text;
      if (it.flags & mf::checked) {
        int x = row.left + 5, y = row.top + (row.height() - 7) / 2;
        // Draws the tick as seven short vertical strokes: columns 0 to 2 step down from y+2 to
        // y+4, columns 3 to 6 step back up from y+3 to y.
        for (int k = 0; k < 7; ++k) ctlx::vline(dc, x + k, y + (k < 3 ? 2 + k : 4 - (k - 2)), y + (k < 3 ? 5 + k : 7 - (k - 2)), colour);
      }
      size_t tab = sjis_find(it.text, '\t');
      Rect label{row.left + kCheckCol, row.top, row.right - kArrowCol, row.bottom};
      // A greyed item under the highlight takes the other branch, which draws it in the plain grey
      // colour on the selection background.
      if (grey && !hot) {
        ctlx::text_in(dc, label, tab == std::string::npos ? it.text : it.text.substr(0, tab), ctlx::Align::left, true,
                      true);
      } else {
        Dc t = dc;
        t.intersect_clip(label);
        t.set_text_colour(colour);
        t.text_out(label.left, label.top + 3, label_of(it.text));
      }
      if (tab != std::string::npos) {
        std::string keys = it.text.substr(tab + 1);
        dc.set_text_colour(colour);
        dc.text_out(row.right - kArrowCol - f.text_width(keys), row.top + 3, keys);
      }
      if (it.flags & mf::popup) ctlx::arrow(dc, {row.right - kArrowCol, row.top, row.right, row.bottom}, 3, colour);
    }
  }
  ctlx::finish_paint(h);
}

// ---------------------------------------------------------------- tracking

struct Tracker {
  // Receives the command of the chosen item; for a bar it is the same window as bar_owner.
  Hwnd owner = 0;
  Hwnd bar_owner = 0;  // the window whose bar started it (0: a popup menu)
  std::vector<Hwnd> levels;  // open popup windows, outermost first
  bool done = false;
  // 0 means nothing was chosen, so an item whose id is 0 closes the menu without a command.
  int chosen = 0;
};

Popup* popup_of(Hwnd w) {
  auto it = menu_state().popups.find(w);
  return it == menu_state().popups.end() ? nullptr : &it->second;
}

void close_from(Tracker& t, size_t level) {
  // Closes the innermost popup first and leaves `level` popups open: 0 closes the whole chain, l +
  // 1 keeps level l and its parents. The popup leaves both lists before its window is destroyed,
  // so messages sent during the destruction no longer find it.
  while (t.levels.size() > level) {
    Hwnd w = t.levels.back();
    t.levels.pop_back();
    menu_state().popups.erase(w);
    destroy_window(w);
  }
}

Hwnd open_popup(Tracker& t, Hmenu menu, Point at, Hwnd owner_top) {
  Menu* m = find_menu(menu);
  if (!m) return 0;
  int w = popup_width(*m), h = popup_height(*m);
  // Keeps the popup on the screen. On a screen 640 wide, a popup 184 wide asked for at x 500 moves
  // to 456. One that would cross the bottom edge opens upwards from the point instead, but not
  // above 0.
  int x = std::clamp(at.x, 0, std::max(0, screen_width() - w));
  int y = at.y + h > screen_height() ? std::max(0, at.y - h) : at.y;
  Hwnd win = create_window(menupopup_class, "", style::popup | style::no_activate, x, y, w, h, owner_top);
  if (!win) return 0;
  // Entered before the window is shown, because painting looks up the menu here.
  menu_state().popups[win] = Popup{menu, -1};
  show_window(win, show::no_activate);
  t.levels.push_back(win);
  return win;
}

void set_hot(Hwnd win, int hot) {
  Popup* p = popup_of(win);
  // An unchanged row returns early, so mouse moves within one row cause no repaint.
  if (!p || p->hot == hot) return;
  p->hot = hot;
  invalidate(win, false);
}

Bar* tracker_bar(Tracker& t) {
  // Looked up afresh on each call: messages dispatched during tracking may replace or remove the
  // bar, and a kept pointer would then dangle.
  auto it = menu_state().bars.find(t.bar_owner);
  return t.bar_owner && it != menu_state().bars.end() ? &it->second : nullptr;
}

// Opens the popup of bar item i (closing what was open).
void open_bar_item(Tracker& t, int i) {
  Bar* b = tracker_bar(t);
  Menu* m = b ? find_menu(b->menu) : nullptr;
  if (!m || i < 0 || i >= static_cast<int>(m->items.size())) return;
  close_from(t, 0);
  // The item is marked open even when it is greyed or has no popup. The bar then shows it
  // highlighted while no level is open.
  b->open = i;
  invalidate(b->win, false);
  const MenuItem& it = m->items[static_cast<size_t>(i)];
  if ((it.flags & mf::popup) && !(it.flags & mf::grayed)) {
    Rect r = bar_rects(*m)[static_cast<size_t>(i)];
    Point at = client_to_screen(b->win, {r.left, r.bottom + 1});
    open_popup(t, it.sub, at, top_level_of(t.bar_owner));
  }
}

// Opens the sub-menu of the hot item of level l.
void open_sub(Tracker& t, size_t l) {
  Popup* p = popup_of(t.levels[l]);
  Menu* m = p ? find_menu(p->menu) : nullptr;
  if (!m || p->hot < 0) return;
  const MenuItem& it = m->items[static_cast<size_t>(p->hot)];
  // Deeper levels close before the item is examined, so moving on to a plain item also takes away
  // the sub-menu of the previous one.
  close_from(t, l + 1);
  if (!(it.flags & mf::popup) || (it.flags & mf::grayed)) return;
  Rect row = popup_row(*m, p->hot, client_rect(t.levels[l]).width());
  // Two pixels up, because a popup leaves two pixels above its first row; that row then lines up
  // with the row that opened it.
  Point at = client_to_screen(t.levels[l], {row.right, row.top - 2});
  open_popup(t, it.sub, at, top_level_of(t.levels[0]));
}

void choose(Tracker& t, size_t l) {
  Popup* p = popup_of(t.levels[l]);
  Menu* m = p ? find_menu(p->menu) : nullptr;
  if (!m || p->hot < 0) return;
  const MenuItem& it = m->items[static_cast<size_t>(p->hot)];
  // Separators and greyed items do nothing and leave the menu open.
  if (it.flags & (mf::separator | mf::grayed)) return;
  if (it.flags & mf::popup) {
    open_sub(t, l);
    return;
  }
  // Just records the choice; run_tracking posts the command after the popups are gone.
  t.chosen = it.id;
  t.done = true;
}

void track_mouse(Tracker& t, uint32_t kind, Point sp) {
  // The deepest popup under the point.
  for (size_t l = t.levels.size(); l-- > 0;) {
    Hwnd w = t.levels[l];
    if (!window_rect(w).contains(sp.x, sp.y)) continue;
    Popup* p = popup_of(w);
    Menu* m = p ? find_menu(p->menu) : nullptr;
    if (!m) return;
    int i = popup_item_at(w, *m, screen_to_client(w, sp));
    if (kind == msg::mouse_move || kind == msg::left_down) {
      // Acts when the pointer reaches another row, so resting on an item does not close and reopen
      // its sub-menu. On the popup's edge i is -1, which clears the highlight and closes deeper
      // levels.
      if (i != p->hot) {
        set_hot(w, i);
        close_from(t, l + 1);
        if (i >= 0 && (m->items[static_cast<size_t>(i)].flags & mf::popup)) open_sub(t, l);
      }
    } else if (kind == msg::left_up && i >= 0) {
      // The choice falls on release, so both press-drag-release and separate clicks work. The row
      // is made hot first because choose reads it from there.
      set_hot(w, i);
      choose(t, l);
    }
    return;
  }
  Bar* b = tracker_bar(t);
  if (b && window_rect(b->win).contains(sp.x, sp.y)) {
    Menu* m = find_menu(b->menu);
    Point c = screen_to_client(b->win, sp);
    std::vector<Rect> rects = m ? bar_rects(*m) : std::vector<Rect>{};
    for (size_t i = 0; i < rects.size(); ++i)
      if (rects[i].contains(c.x, c.y)) {
        // While a menu is open, moving along the bar switches popups without a press. A release is
        // ignored, so letting go of the button after the opening press leaves the popup up.
        if (static_cast<int>(i) != b->open && kind != msg::left_up) open_bar_item(t, static_cast<int>(i));
        else if (kind == msg::left_down) t.done = true;  // a second press on the open item closes it
        return;
      }
    return;
  }
  if (kind == msg::left_down || kind == msg::right_down) t.done = true;  // a press elsewhere ends it
}

void track_key(Tracker& t, int key) {
  // No popup is open, as after moving to a bar item without one; here Escape is the one key that
  // acts.
  if (t.levels.empty()) {
    if (key == vk::escape) t.done = true;
    return;
  }
  // Keys go to the innermost popup.
  size_t l = t.levels.size() - 1;
  Hwnd w = t.levels[l];
  Popup* p = popup_of(w);
  Menu* m = p ? find_menu(p->menu) : nullptr;
  if (!m) return;
  int n = static_cast<int>(m->items.size());
  auto step = [&](int dir) {
    int i = p->hot;
    for (int k = 0; k < n; ++k) {
      // Wraps at both ends. With 5 items and none hot, down gives (-1 + 1 + 5) % 5 = 0 and up
      // starts from 5, giving (5 - 1 + 5) % 5 = 4. Separators are passed over, greyed items are
      // not; the limit of n tries ends the search in a menu of separators alone.
      i = ((i < 0 && dir < 0 ? n : i) + dir + n) % n;
      if (!(m->items[static_cast<size_t>(i)].flags & mf::separator)) {
        set_hot(w, i);
        return;
      }
    }
  };
  Bar* b = tracker_bar(t);
  switch (key) {
    case vk::up: step(-1); break;
    case vk::down: step(1); break;
    case vk::enter: choose(t, l); break;
    case vk::escape:
      // Escape steps back one level. In the first popup under a bar it ends the tracking, and
      // closing the last level of a popup menu does so too.
      if (l > 0 || !b) close_from(t, l);
      else t.done = true;
      if (t.levels.empty() && !b) t.done = true;
      break;
    case vk::right:
      if (p->hot >= 0 && (m->items[static_cast<size_t>(p->hot)].flags & mf::popup)) {
        open_sub(t, l);
        // The first row is highlighted if a popup really opened; a greyed item opens none.
        if (t.levels.size() > l + 1) set_hot(t.levels[l + 1], 0);
      } else if (b) {
        Menu* bm_ = find_menu(b->menu);
        // Right on an item without a sub-menu goes to the next bar item, from the last one back to
        // the first: with 3 items, (2 + 1) % 3 = 0.
        if (bm_) open_bar_item(t, (b->open + 1) % static_cast<int>(bm_->items.size()));
      }
      break;
    case vk::left:
      if (l > 0) {
        close_from(t, l);
      } else if (b) {
        Menu* bm_ = find_menu(b->menu);
        int c = static_cast<int>(bm_ ? bm_->items.size() : 1);
        // The count is added to keep the value from going negative: with 3 items, left from item 0
        // gives (0 - 1 + 3) % 3 = 2.
        open_bar_item(t, (b->open - 1 + c) % c);
      }
      break;
    default: {  // a mnemonic
      if (key >= 'A' && key <= 'Z')
        for (int i = 0; i < n; ++i)
          if (ctlx::mnemonic_of(m->items[static_cast<size_t>(i)].text) == key) {
            set_hot(w, i);
            choose(t, l);
            break;
          }
      break;
    }
  }
}

// Relies on the mouse message numbers forming one unbroken range.
bool is_mouse(uint32_t k) { return k >= msg::mouse_move && k <= msg::middle_dblclk; }

// The modal loop of a menu: every mouse message goes through the capture to the tracker,
// keys move in the menus; everything else is dispatched as usual.
int run_tracking(Tracker& t) {
  auto grab = [&] {
    // The outermost popup takes the capture, or the bar's window when no popup is open. Which
    // window has it does not matter to the tracker, since positions are turned into screen
    // coordinates first.
    Hwnd want = !t.levels.empty() ? t.levels[0] : (tracker_bar(t) ? tracker_bar(t)->win : 0);
    if (want && get_capture() != want) set_capture(want);
  };
  grab();
  bool quit = false;
  int quit_code = 0;
  while (!t.done) {
    Message m;
    if (!get_message(m)) {
      // The quit message has been taken from the queue by now, so it is posted again after the
      // clean-up for the outer message loop to see.
      quit = true;
      quit_code = static_cast<int>(m.wp);
      break;
    }
    if (is_mouse(m.kind) && m.hwnd) {
      Point sp = client_to_screen(m.hwnd, {lo_word(static_cast<uint64_t>(m.lp)), hi_word(static_cast<uint64_t>(m.lp))});
      // A fast second press arrives as a double click and must count as a press, otherwise it
      // would not close the open bar item.
      uint32_t k = m.kind == msg::left_dblclk ? msg::left_down : m.kind;
      track_mouse(t, k, sp);
    } else if (m.kind == msg::key_down) {
      track_key(t, static_cast<int>(m.wp));
    } else if (m.kind == msg::key_up || m.kind == msg::character) {
      // taken by the menu
    } else if (m.kind != msg::idle) {
      translate_message(m);
      dispatch_message(m);
    }
    if (!t.done) {
      // With no popup and no bar left, nothing could end the loop, so it ends itself.
      if (t.levels.empty() && !tracker_bar(t)) t.done = true;
      else grab();  // the popup that held the capture may have been replaced
    }
  }
  // Popups, capture and bar highlight are cleared before the command is posted, and posting rather
  // than sending lets this function return before the owner acts on it.
  close_from(t, 0);
  if (get_capture()) release_capture();
  if (Bar* b = tracker_bar(t)) {
    b->open = -1;
    invalidate(b->win, false);
  }
  // The high word stays 0 for a menu choice; translate_accelerator puts 1 there, so the receiver
  // can tell them apart. Ids are cut to 16 bits: 0x12345 arrives as 0x2345.
  if (t.chosen) post_message(t.owner, msg::command, static_cast<WParam>(t.chosen) & 0xFFFF, 0);
  if (quit) post_quit(quit_code);
  return t.chosen;
}

LResult bar_proc(Hwnd h, uint32_t kind, WParam wp, LParam lp) {
  switch (kind) {
    case msg::paint:
      paint_bar(h);
      return 0;
    case msg::left_down:
    case msg::left_dblclk: {
      Bar* b = bar_of_window(h);
      Menu* m = b ? find_menu(b->menu) : nullptr;
      if (!m) return 0;
      Point c{lo_word(static_cast<uint64_t>(lp)), hi_word(static_cast<uint64_t>(lp))};
      std::vector<Rect> rects = bar_rects(*m);
      Hwnd owner = window_parent(h);
      for (size_t i = 0; i < rects.size(); ++i) {
        if (!rects[i].contains(c.x, c.y)) continue;
        const MenuItem& it = m->items[i];
        if (it.flags & mf::grayed) return 0;
        // An item directly on the bar acts on the press, with no tracking.
        if (!(it.flags & mf::popup)) {
          post_message(owner, msg::command, static_cast<WParam>(it.id) & 0xFFFF, 0);
          return 0;
        }
        Tracker t;
        t.owner = owner;
        t.bar_owner = owner;
        open_bar_item(t, static_cast<int>(i));
        // Does not return until the menu is closed.
        run_tracking(t);
        return 0;
      }
      return 0;
    }
    case cm::get_dlg_code:
      return dlgc::is_static;
    default:
      return default_window_proc(h, kind, wp, lp);
  }
}

LResult popup_proc(Hwnd h, uint32_t kind, WParam wp, LParam lp) {
  if (kind == msg::paint) {
    paint_popup(h);
    return 0;
  }
  // Covers a popup destroyed by other means than close_from; erasing an entry that is already gone
  // does nothing.
  if (kind == msg::destroy) menu_state().popups.erase(h);
  return default_window_proc(h, kind, wp, lp);
}

void destroy_tree(Hmenu m) {
  Menu* menu = find_menu(m);
  if (!menu) return;
  // The sub-menu handles are copied out first, because erasing the menu invalidates `menu` and its
  // items. A handle that was destroyed earlier is skipped by the lookup.
  std::vector<Hmenu> subs;
  for (const MenuItem& it : menu->items)
    if (it.flags & mf::popup) subs.push_back(it.sub);
  menu_state().menus.erase(m);
  for (Hmenu s : subs) destroy_tree(s);
}

}  // namespace

namespace ctlx {
void register_menus() {
  // Makes repeated calls harmless.
  if (class_registered(menubar_class)) return;
  WindowClass wc;
  wc.name = menubar_class;
  wc.proc = bar_proc;
  wc.background = face;
  register_class(wc);
  wc.name = menupopup_class;
  wc.proc = popup_proc;
  register_class(wc);
}
}  // namespace ctlx

Hmenu create_menu() {
  Hmenu h = menu_state().next++;
  menu_state().menus[h] = Menu{true, {}};
  return h;
}

Hmenu create_popup_menu() {
  Hmenu h = menu_state().next++;
  menu_state().menus[h] = Menu{false, {}};
  return h;
}

bool append_menu(Hmenu menu, uint32_t flags, uintptr_t id_or_popup, std::string_view text) {
  Menu* m = find_menu(menu);
  if (!m) return false;
  MenuItem it;
  it.flags = flags;
  it.text = std::string(text);
  if (flags & mf::popup) {
    Hmenu sub = static_cast<Hmenu>(id_or_popup);
    // The sub-menu must already exist, and a menu cannot hold itself. From here on destroying the
    // parent destroys it too.
    if (!find_menu(sub) || sub == menu) return false;
    it.sub = sub;
  } else {
    it.id = static_cast<int>(id_or_popup);
  }
  m->items.push_back(std::move(it));
  for (auto& [w, b] : menu_state().bars)
    if (b.menu == menu) invalidate(b.win, false);
  return true;
}

bool destroy_menu(Hmenu menu) {
  if (!find_menu(menu)) return false;
  destroy_tree(menu);
  return true;
}

int menu_item_count(Hmenu menu) {
  Menu* m = find_menu(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

Hmenu sub_menu(Hmenu menu, int pos) {
  Menu* m = find_menu(menu);
  if (!m || pos < 0 || pos >= static_cast<int>(m->items.size())) return 0;
  const MenuItem& it = m->items[static_cast<size_t>(pos)];
  return (it.flags & mf::popup) ? it.sub : 0;
}

int menu_item_id(Hmenu menu, int pos) {
  Menu* m = find_menu(menu);
  if (!m || pos < 0 || pos >= static_cast<int>(m->items.size())) return -1;
  const MenuItem& it = m->items[static_cast<size_t>(pos)];
  // -1 stands both for a bad position and for an item that opens a sub-menu.
  return (it.flags & mf::popup) ? -1 : it.id;
}

std::string menu_item_text(Hmenu menu, int pos) {
  Menu* m = find_menu(menu);
  if (!m || pos < 0 || pos >= static_cast<int>(m->items.size())) return {};
  return m->items[static_cast<size_t>(pos)].text;
}

bool remove_menu_at(Hmenu menu, int pos) {
  Menu* m = find_menu(menu);
  if (!m || pos < 0 || pos >= static_cast<int>(m->items.size())) return false;
  // Takes off the entry alone: a sub-menu it opened stays alive under its handle and is no longer
  // destroyed with this menu.
  m->items.erase(m->items.begin() + pos);
  for (auto& [w, b] : menu_state().bars)
    if (b.menu == menu) invalidate(b.win, false);
  return true;
}

void draw_menu_bar(Hwnd hwnd) {
  auto it = menu_state().bars.find(hwnd);
  if (it != menu_state().bars.end() && is_window(it->second.win)) invalidate(it->second.win, false);
}

bool check_menu_item(Hmenu menu, int id, bool checked) {
  MenuItem* it = find_item(menu, id);
  if (!it) return false;
  // Nothing is repainted, since the bar shows no check marks; a popup reads the flag when it is
  // painted.
  it->flags = checked ? (it->flags | mf::checked) : (it->flags & ~mf::checked);
  return true;
}

bool enable_menu_item(Hmenu menu, int id, bool enabled) {
  MenuItem* it = find_item(menu, id);
  if (!it) return false;
  it->flags = enabled ? (it->flags & ~mf::grayed) : (it->flags | mf::grayed);
  // Repaints bars whose own handle was passed. The search itself also reaches into sub-menus,
  // whose items show the new state the next time they are painted.
  for (auto& [w, b] : menu_state().bars)
    if (b.menu == menu) invalidate(b.win, false);
  return true;
}

bool menu_item_checked(Hmenu menu, int id) {
  MenuItem* it = find_item(menu, id);
  return it && (it->flags & mf::checked);
}

bool menu_item_enabled(Hmenu menu, int id) {
  MenuItem* it = find_item(menu, id);
  // An unknown id counts as not enabled, just as it counts as not checked.
  return it && !(it->flags & mf::grayed);
}

bool set_menu(Hwnd hwnd, Hmenu bar) {
  if (!is_window(hwnd)) return false;
  controls_register();
  auto& bars = menu_state().bars;
  auto it = bars.find(hwnd);
  if (it != bars.end()) {
    Hwnd w = it->second.win;
    // Leaves the map before its window is destroyed, so messages sent meanwhile do not find a
    // dying bar. The old menu itself stays alive under its handle.
    bars.erase(it);
    destroy_window(w);
  }
  if (!bar) return true;
  if (!find_menu(bar)) return false;
  // The width is that of the moment; after a resize layout_menu_bar has to fit the bar again.
  Hwnd w = create_window(menubar_class, "", style::child | style::visible, 0, 0, client_rect(hwnd).width(),
                         bar_height(), hwnd, 0);
  if (!w) return false;
  bars[hwnd] = Bar{bar, w, -1};
  return true;
}

Hmenu window_menu(Hwnd hwnd) {
  auto it = menu_state().bars.find(hwnd);
  // The entry can outlive the bar window, for example when the owner was destroyed with its
  // children, hence the check that the window still exists.
  return it == menu_state().bars.end() || !is_window(it->second.win) ? 0 : it->second.menu;
}

int menu_bar_height(Hwnd hwnd) { return window_menu(hwnd) ? bar_height() : 0; }

void layout_menu_bar(Hwnd hwnd) {
  auto it = menu_state().bars.find(hwnd);
  if (it == menu_state().bars.end() || !is_window(it->second.win)) return;
  move_window(it->second.win, 0, 0, client_rect(hwnd).width(), bar_height(), true);
}

int track_popup_menu(Hmenu popup, Point screen, Hwnd owner) {
  controls_register();
  if (!find_menu(popup)) return 0;
  Tracker t;
  t.owner = owner;
  if (!open_popup(t, popup, screen, top_level_of(owner))) return 0;
  // Blocks until the menu closes. The chosen id is returned and also posted to the owner as a
  // command; 0 means it closed without a choice.
  return run_tracking(t);
}

bool choose_menu_path(Hwnd hwnd, const std::vector<std::string>& texts, std::string* why) {
  auto fail = [&](const std::string& w) {
    if (why) *why = w;
    return false;
  };
  Hwnd owner = hwnd;
  // The window's own bar comes first, then that of its top-level window; whichever has the menu
  // also gets the command.
  Hmenu cur = window_menu(owner);
  if (!cur) {
    owner = top_level_of(hwnd);
    cur = window_menu(owner);
  }
  if (!cur) return fail("the window has no menu");
  if (texts.empty()) return fail("no item given");
  for (size_t i = 0; i < texts.size(); ++i) {
    Menu* m = find_menu(cur);
    const MenuItem* found = nullptr;
    for (const MenuItem& it : m->items)
      if (!(it.flags & mf::separator) &&
          (label_of(it.text) == label_of(texts[i]) || bare_label(it.text) == bare_label(texts[i]))) {
        // The first item that matches by full label or by bare label is taken. Each text but the
        // last must name an item with a sub-menu, and the last one must not.
        found = &it;
        break;
      }
    if (!found) return fail("no item \"" + cp932_to_utf8(texts[i]) + "\"");
    if (found->flags & mf::grayed) return fail("item \"" + cp932_to_utf8(texts[i]) + "\" is greyed");
    bool last = i + 1 == texts.size();
    if (last && (found->flags & mf::popup)) return fail("item \"" + cp932_to_utf8(texts[i]) + "\" opens a menu");
    if (!last && !(found->flags & mf::popup)) return fail("item \"" + cp932_to_utf8(texts[i]) + "\" has no menu");
    if (last) {
      // Posts the same command as a click would, without opening a popup.
      post_message(owner, msg::command, static_cast<WParam>(found->id) & 0xFFFF, 0);
      return true;
    }
    cur = found->sub;
  }
  return false;
}

Haccel create_accel_table(const std::vector<Accel>& keys) {
  Haccel h = menu_state().next_accel++;
  menu_state().accels[h] = keys;
  return h;
}

bool destroy_accel_table(Haccel table) { return menu_state().accels.erase(table) > 0; }

bool translate_accelerator(Hwnd hwnd, Haccel table, const Message& m) {
  if (m.kind != msg::key_down) return false;
  auto it = menu_state().accels.find(table);
  if (it == menu_state().accels.end()) return false;
  // Modifiers must match exactly: with Ctrl and Shift held, an entry for Ctrl alone does not fire.
  uint32_t mods = (key_is_down(vk::shift) ? mod::shift : 0) | (key_is_down(vk::control) ? mod::control : 0) |
                  (key_is_down(vk::alt) ? mod::alt : 0);
  for (const Accel& a : it->second) {
    if (a.vkey != static_cast<int>(m.wp) || a.mods != mods) continue;
    Hmenu menu = window_menu(hwnd);
    MenuItem* item = menu ? find_item(menu, a.id) : nullptr;
    // A greyed item swallows its key: no command is sent, yet the result is true so the caller
    // does not treat it as typing. An id that is not in the menu is still sent. Sending, not
    // posting, means the command has been handled on return.
    if (!(item && (item->flags & mf::grayed)))
      send_message(hwnd, msg::command, (1u << 16) | (static_cast<WParam>(a.id) & 0xFFFF), 0);
    return true;
  }
  return false;
}

void reset_menus() {
  auto& s = menu_state();
  // Handles start again from 1, so ones kept from before must not be used. Windows of bars and
  // popups are not destroyed here.
  s = MenuState{};
}

}  // namespace plat
