// Multiple-document windows: the client class, its children, their arrangement, the window
// list and the default handling of frames and children.
#include "common/platform/mdi.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "common/platform/display.h"
#include "common/platform/input.h"
#include "common/platform/script.h"
#include "common/platform/scroll.h"
#include "common/platform/text.h"

namespace plat {

namespace {

// Keeps one record per client window in a static map, added when the client handles msg::create
// and erased on msg::destroy. Requests reach client_proc as messages; it finds the record and
// passes it to the helpers that create, arrange, minimise or maximise children. The frame and
// child default procedures turn menu choices, clicks and closes into messages to the client.
// Changes of active child pass through mdi_activate, which hands on the maximised state, tells
// both children and rebuilds the numbered window list. Sent messages can run handlers that destroy
// windows, so handles and records are looked up again after them. mdi_register must run before a
// client can be created.
constexpr uint32_t kWorkspaceColour = 0x808080;
// What a child's own style may add: the scroll-bar wishes and the class bits.
constexpr uint32_t kChildStyleBits = style::vscroll | style::hscroll | style::class_bits;

struct Kid {
  Hwnd h = 0;
  bool minimized = false;
  Rect restore;  // place before it was minimised or maximised
};

// Maximising is a state of the client, not of a child, so at most one child, the active one, is
// maximised at a time.
struct Client {
  Hmenu list_menu = 0;
  int first_id = 0;
  std::vector<Kid> kids;  // window-list order: order of creation
  Hwnd active = 0;
  bool maximized = false;  // the active child fills the client
  // The separator counts too: three children give 4.
  int listed = 0;          // items this client appended to list_menu
  int cascade = 0;         // place of the next child left to the client
};

struct MdiState {
  // Map entries stay at their address while other clients come and go, so a Client pointer holds
  // until its own entry is erased.
  std::map<Hwnd, Client> clients;
};

MdiState& mdi_state() {
  static MdiState s;
  return s;
}

Client* client_state(Hwnd client) {
  auto it = mdi_state().clients.find(client);
  return it == mdi_state().clients.end() ? nullptr : &it->second;
}

// The pointer goes into the kids vector, so adding or removing a child can invalidate it; look it
// up again after anything that sends messages.
Kid* kid_of(Client& c, Hwnd h) {
  for (Kid& k : c.kids)
    if (k.h == h) return &k;
  return nullptr;
}

// Children whose windows are gone (destroyed without the client) leave the list.
void prune(Client& c) {
  c.kids.erase(std::remove_if(c.kids.begin(), c.kids.end(), [](const Kid& k) { return !is_window(k.h); }),
               c.kids.end());
  if (c.active && !is_window(c.active)) c.active = 0;
}

// Subtracts the screen position of the parent's client origin: a child at screen (130, 90) in a
// parent whose client area starts at (100, 50) is at (30, 40), the coordinates move_window is
// given here.
Rect rect_in_parent(Hwnd h) {
  Rect r = window_rect(h);
  Point o = client_to_screen(window_parent(h), Point{0, 0});
  return r.offset(-o.x, -o.y);
}

void redraw_frame(Hwnd h) {
  if (!is_window(h)) return;
  send_message(h, msg::nc_paint, 0, 0);
  notify_windows_changed();
}

// The numbered list after a separator at the end of the list popup, the active one checked.
void update_list(Hwnd client, Client& c) {
  prune(c);
  // Removes from the end of the popup, so the items of this list must still be the last ones
  // there.
  for (; c.listed > 0; --c.listed) remove_menu_at(c.list_menu, menu_item_count(c.list_menu) - 1);
  if (!c.kids.empty() && append_menu(c.list_menu, mf::separator, 0, "")) {
    c.listed = 1;
    for (size_t i = 0; i < c.kids.size(); ++i) {
      std::string text = std::to_string(i + 1) + " " + window_title(c.kids[i].h);
      uint32_t flags = c.kids[i].h == c.active ? mf::checked : mf::string;
      // The id must match the index def_frame_proc computes: with first_id 100, the third child is
      // shown as "3 title" with id 102. Only items really appended are counted, so the later
      // removal takes away no others.
      if (append_menu(c.list_menu, flags, static_cast<uintptr_t>(c.first_id + static_cast<int>(i)), text)) ++c.listed;
    }
  }
  draw_menu_bar(window_parent(client));
}

// The places of minimised children: left to right along the bottom, rows upwards.
void arrange_icons(Hwnd client, Client& c) {
  Rect cr = client_rect(client);
  // At least one per row, so a client narrower than an icon does not divide by zero. With three
  // per row, the fifth icon (i = 4) goes to column 1 of the second row from the bottom.
  int per_row = std::max(1, cr.width() / mdi_icon_width);
  int i = 0;
  for (const Kid& k : c.kids) {
    if (!k.minimized) continue;
    int col = i % per_row, row = i / per_row;
    move_window(k.h, col * mdi_icon_width, cr.height() - (row + 1) * caption_height, mdi_icon_width, caption_height);
    ++i;
  }
}

int icon_rows(Hwnd client, const Client& c) {
  int n = static_cast<int>(std::count_if(c.kids.begin(), c.kids.end(), [](const Kid& k) { return k.minimized; }));
  int per_row = std::max(1, client_rect(client).width() / mdi_icon_width);
  // Rounds up: four icons at three per row need (4 + 2) / 3 = 2 rows, and none need 0.
  return (n + per_row - 1) / per_row;
}

void fill_client(Hwnd client, Hwnd h) {
  Rect cr = client_rect(client);
  move_window(h, 0, 0, cr.width(), cr.height());
}

// Leaves c.maximized to the caller, because the test here still needs it. A child that is neither
// minimised nor maximised is not moved.
void restore_kid(Client& c, Kid& k) {
  if (k.minimized || (c.maximized && k.h == c.active)) {
    Rect r = k.restore;
    k.minimized = false;
    move_window(k.h, r.left, r.top, r.width(), r.height());
  }
}

void mdi_activate(Hwnd client, Client& c, Hwnd child) {
  // Raises the child even when it is already active; the return below skips only the messages and
  // the list.
  if (child) raise_child(child);
  if (c.active == child) return;
  Hwnd old = c.active;
  // Set before any message goes out, so a handler that asks for the active child gets the new one,
  // and a nested activation of the same child stops at the check above.
  c.active = child;
  if (c.maximized) {
    // The maximised state moves to the child activated.
    if (Kid* ko = kid_of(c, old); ko && !ko->minimized)
      move_window(old, ko->restore.left, ko->restore.top, ko->restore.width(), ko->restore.height());
    if (Kid* kn = kid_of(c, child)) {
      // A minimised child already holds its normal place in restore; reading its rectangle now
      // would store the icon's place instead.
      if (!kn->minimized) kn->restore = rect_in_parent(child);
      kn->minimized = false;
      fill_client(client, child);
    } else {
      c.maximized = false;
    }
  }
  if (old && is_window(old)) {
    // Both children get the same pair, old in wp and new in lp, so each can tell from its own
    // handle whether it gains or loses activation.
    send_message(old, msg::mdi_activate, old, static_cast<LParam>(child));
    redraw_frame(old);
  }
  if (child && is_window(child)) {
    send_message(child, msg::mdi_activate, old, static_cast<LParam>(child));
    redraw_frame(child);
    if (is_window(child)) set_focus(child);
  }
  update_list(client, c);
}

// The child below the given one in the z-order (the topmost other child), 0 when none.
Hwnd next_below(Hwnd client, Client& c, Hwnd h) {
  // The list is walked backwards to meet the topmost window first; child windows that are not in
  // kids are passed over.
  std::vector<Hwnd> z = child_windows(client);
  for (auto it = z.rbegin(); it != z.rend(); ++it)
    if (*it != h && kid_of(c, *it) && is_window(*it)) return *it;
  return 0;
}

Hwnd create_kid(Hwnd client, Client& c, const MdiCreate& mc) {
  Rect cr = client_rect(client);
  // Three quarters of the client, with a floor: an 800 by 600 client gives 600 by 450.
  int w = mc.width == mdi_use_default ? std::max(100, cr.width() * 3 / 4) : mc.width;
  int h = mc.height == mdi_use_default ? std::max(60, cr.height() * 3 / 4) : mc.height;
  int x = mc.x, y = mc.y;
  // One default coordinate is enough to have both replaced by the cascade place.
  if (x == mdi_use_default || y == mdi_use_default) {
    int step = caption_height;
    // Starts again at the corner when the child would stick out. With a step of 20 and a 600 by
    // 450 child in an 800 by 600 client, places 0 to 7 fit; place 8 would need 160 + 450 = 610 in
    // height.
    if (c.cascade * step + w > cr.width() || c.cascade * step + h > cr.height()) c.cascade = 0;
    x = y = c.cascade * step;
    ++c.cascade;
  }
  uint32_t st = style::child | style::caption | style::sysmenu | style::minimize_box | style::maximize_box |
                style::border | (mc.style & kChildStyleBits);
  int id = c.first_id + static_cast<int>(c.kids.size());
  // The child's create handling receives the address of mc as its parameter, so mc must stay valid
  // until create_window returns.
  Hwnd kid = create_window(mc.class_name, mc.title, st, x, y, w, h, client, id,
                           const_cast<MdiCreate*>(&mc));
  if (!kid) return 0;
  Client* again = client_state(client);  // the create handling may have made more children
  if (!again) return kid;
  // The child joins the list only now, so during its own create handling it is not yet found by
  // kid_of. Its restore place starts as the rectangle asked for.
  again->kids.push_back(Kid{kid, false, Rect{x, y, x + w, y + h}});
  show_window(kid, show::no_activate);
  mdi_activate(client, *again, kid);
  return kid;
}

void destroy_kid(Hwnd client, Client& c, Hwnd child) {
  if (!kid_of(c, child)) return;
  if (c.active == child) {
    // The successor is activated while the child still exists, so the maximised state passes on
    // and the child hears that it loses activation.
    Hwnd next = next_below(client, c, child);
    if (next) {
      mdi_activate(client, c, next);
    } else {
      c.active = 0;
      c.maximized = false;
      // The last child has no successor, so it is told with a new handle of 0.
      send_message(child, msg::mdi_activate, child, 0);
    }
  }
  destroy_window(child);
  // Destroying the child runs handlers that may also remove the client, hence the fresh lookup.
  if (Client* cs = client_state(client)) update_list(client, *cs);
}

// The children to arrange (not minimised), the active one first, then top to bottom.
std::vector<Hwnd> arranged(Hwnd client, Client& c) {
  std::vector<Hwnd> v;
  // Relies on a set active handle being in kids; prune and the child's destroy handling drop the
  // two together.
  if (c.active && !kid_of(c, c.active)->minimized) v.push_back(c.active);
  std::vector<Hwnd> z = child_windows(client);
  for (auto it = z.rbegin(); it != z.rend(); ++it)
    if (Kid* k = kid_of(c, *it); k && *it != c.active && !k->minimized) v.push_back(*it);
  return v;
}

void cascade(Hwnd client, Client& c) {
  c.maximized = false;
  std::vector<Hwnd> v = arranged(client, c);
  Rect cr = client_rect(client);
  int w = std::max(100, cr.width() * 3 / 4), h = std::max(60, (cr.height() - icon_rows(client, c) * caption_height) * 3 / 4);
  // Counts the diagonal places that fit: 800 by 600 with 600 by 450 windows and a caption height
  // of 20 gives min(10, 7) + 1 = 8, so the ninth window returns to the corner. A client smaller
  // than the window size still gets 1, which keeps the remainders valid.
  int fit = std::max(1, std::min((cr.width() - w) / caption_height, (cr.height() - h) / caption_height) + 1);
  int n = static_cast<int>(v.size());
  for (int i = 0; i < n; ++i) {  // bottom first, so the active child ends on top
    Hwnd kid = v[static_cast<size_t>(n - 1 - i)];
    int at = (i % fit) * caption_height;
    move_window(kid, at, at, w, h);
    raise_child(kid);
  }
  // The next child created with default coordinates continues the staircase.
  c.cascade = n % fit;
}

void tile(Hwnd client, Client& c, WParam how) {
  c.maximized = false;
  std::vector<Hwnd> v = arranged(client, c);
  if (v.empty()) return;
  Rect cr = client_rect(client);
  int n = static_cast<int>(v.size());
  int height = std::max(caption_height, cr.height() - icon_rows(client, c) * caption_height);
  for (int i = 0; i < n; ++i) {
    if (how == mdi_tile::horizontal) {
      // Multiplying before dividing makes each edge the start of the next tile, leaving no gap:
      // height 100 for three gives 0-33, 33-66 and 66-100.
      int top = height * i / n, bottom = height * (i + 1) / n;
      move_window(v[static_cast<size_t>(i)], 0, top, cr.width(), bottom - top);
    } else {
      int left = cr.width() * i / n, right = cr.width() * (i + 1) / n;
      move_window(v[static_cast<size_t>(i)], left, 0, right - left, height);
    }
  }
}

void minimize(Hwnd client, Client& c, Kid& k) {
  // A second minimise would overwrite the restore place with the icon's.
  if (k.minimized) return;
  if (c.maximized && k.h == c.active)
    c.maximized = false;  // its place before the maximising is kept
  else
    k.restore = rect_in_parent(k.h);
  k.minimized = true;
  arrange_icons(client, c);
}

void maximize(Hwnd client, Client& c, Kid& k) {
  // Copied because k may dangle once mdi_activate has run handlers that change kids.
  Hwnd h = k.h;
  if (c.active != h) mdi_activate(client, c, h);  // a maximised child hands its state over here
  Kid* kid = kid_of(c, h);
  if (!kid) return;
  // Only a child in its normal place is measured; otherwise restore already holds that place.
  if (!c.maximized && !kid->minimized) kid->restore = rect_in_parent(h);
  kid->minimized = false;
  c.maximized = true;
  fill_client(client, h);
  arrange_icons(client, c);
}

LResult client_proc(Hwnd h, uint32_t kind, WParam wp, LParam lp) {
  // Handled before the lookup, since the record does not exist yet. Without a ClientCreate the
  // list menu and first id stay 0.
  if (kind == msg::create) {
    const auto* cp = reinterpret_cast<const CreateParams*>(lp);
    const auto* cc = static_cast<const ClientCreate*>(cp->param);
    Client c;
    if (cc) {
      c.list_menu = cc->window_menu;
      c.first_id = cc->first_child_id;
    }
    mdi_state().clients[h] = c;
    return 0;
  }
  Client* c = client_state(h);
  if (!c) return default_window_proc(h, kind, wp, lp);
  switch (kind) {
    case msg::destroy:
      // The popup is not destroyed here, so the list items are taken out while the record still
      // knows how many there are; after the erase, c must not be used.
      for (; c->listed > 0; --c->listed) remove_menu_at(c->list_menu, menu_item_count(c->list_menu) - 1);
      mdi_state().clients.erase(h);
      return 0;
    case msg::mdi_create:
      return static_cast<LResult>(create_kid(h, *c, *reinterpret_cast<const MdiCreate*>(lp)));
    case msg::mdi_destroy:
      destroy_kid(h, *c, static_cast<Hwnd>(wp));
      return 0;
    case msg::mdi_activate:
      if (Kid* k = kid_of(*c, static_cast<Hwnd>(wp))) {
        // An icon is put back in its normal place first, so that mdi_activate, if the client is
        // maximised, measures that place and not the icon's.
        if (k->minimized) {
          k->minimized = false;
          move_window(k->h, k->restore.left, k->restore.top, k->restore.width(), k->restore.height());
          arrange_icons(h, *c);
        }
        mdi_activate(h, *c, k->h);
      }
      return 0;
    case msg::mdi_get_active:
      prune(*c);
      return static_cast<LResult>(c->active);
    case msg::mdi_cascade:
      cascade(h, *c);
      return 1;
    case msg::mdi_tile:
      tile(h, *c, wp);
      return 1;
    case msg::mdi_icon_arrange:
      arrange_icons(h, *c);
      return 0;
    case msg::mdi_next:
      if (c->active) {
        // The active child goes to the bottom; the one that was under it becomes active.
        std::vector<Hwnd> z = child_windows(h);
        // Walks from the opposite end to next_below. As the child found is raised, repeated
        // requests go round all the children instead of swapping two.
        for (Hwnd k : z)
          if (k != c->active && kid_of(*c, k)) {
            mdi_activate(h, *c, k);
            break;
          }
      }
      return 0;
    case msg::mdi_maximize:
      if (Kid* k = kid_of(*c, static_cast<Hwnd>(wp))) maximize(h, *c, *k);
      return 0;
    case msg::mdi_minimize:
      if (Kid* k = kid_of(*c, static_cast<Hwnd>(wp))) minimize(h, *c, *k);
      return 0;
    case msg::mdi_restore:
      if (Kid* k = kid_of(*c, static_cast<Hwnd>(wp))) {
        // Noted before restoring, because the flag can be cleared only after restore_kid has
        // tested it.
        bool was_max = c->maximized && k->h == c->active;
        restore_kid(*c, *k);
        if (was_max) c->maximized = false;
        arrange_icons(h, *c);
      }
      return 0;
    case msg::mdi_set_menu: {
      Hwnd frame = window_parent(h);
      Hmenu old = window_menu(frame);
      Hmenu bar = static_cast<Hmenu>(wp), list = static_cast<Hmenu>(lp);
      if (list && list != c->list_menu) {
        // The old popup is emptied before the switch, because listed counts items in that menu. A
        // zero bar or list leaves the present one in use.
        for (; c->listed > 0; --c->listed) remove_menu_at(c->list_menu, menu_item_count(c->list_menu) - 1);
        c->list_menu = list;
      }
      if (bar && bar != old) set_menu(frame, bar);
      update_list(h, *c);
      return static_cast<LResult>(old);
    }
    case msg::size:
      // A maximised child follows the client's size; icons are placed again because they hang from
      // the bottom edge.
      if (c->maximized && c->active) fill_client(h, c->active);
      arrange_icons(h, *c);
      return 0;
    default:
      return default_window_proc(h, kind, wp, lp);
  }
}

// Looks for a child by exact title and asks to be called again until one appears or the limit
// passes. The optional second argument replaces the call's own timeout.
ScriptResult cmd_mdi_child(ScriptCall& call) {
  if (call.args.empty() || call.args.size() > 2) return ScriptResult::fail("expected: TITLE [MS]");
  int limit = call.timeout_ms;
  if (call.args.size() == 2 && !script_int(call.args[1], &limit)) return ScriptResult::fail("bad time: " + call.args[1]);
  for (auto& [client, c] : mdi_state().clients)
    for (const Kid& k : c.kids)
      if (is_window(k.h) && window_title(k.h) == call.args[0]) {
        *call.target = k.h;
        return ScriptResult::done();
      }
  // Checked after the search, so a child that appears just at the limit is still found.
  if (call.elapsed_ms >= limit)
    return ScriptResult::fail("no child window \"" + cp932_to_utf8(call.args[0]) + "\"");
  return ScriptResult::again(50);
}

}  // namespace

LResult def_frame_proc(Hwnd frame, Hwnd client, uint32_t kind, WParam wp, LParam lp) {
  Client* c = client_state(client);
  switch (kind) {
    case msg::command:
      if (c) {
        prune(*c);
        int id = static_cast<int>(wp & 0xFFFF);
        int index = id - c->first_id;
        // Ids outside the window list go on to the default handling. With first_id 100 and three
        // children, only 100 to 102 are taken.
        if (index >= 0 && index < static_cast<int>(c->kids.size())) {
          send_message(client, msg::mdi_activate, c->kids[static_cast<size_t>(index)].h, 0);
          return 0;
        }
      }
      break;
    case msg::size:
      if (c) {
        Rect r = client_rect(frame);
        int top = menu_bar_height(frame);
        // The client gets what the menu bar leaves, never a negative height.
        move_window(client, 0, top, r.width(), std::max(0, r.height() - top));
        layout_menu_bar(frame);
      }
      return 0;
    case msg::set_focus:
      // Focus given to the frame is passed on to the active child, so typing reaches it.
      if (c && c->active && is_window(c->active)) set_focus(c->active);
      return 0;
    default:
      break;
  }
  return default_window_proc(frame, kind, wp, lp);
}

LResult def_mdi_child_proc(Hwnd child, uint32_t kind, WParam wp, LParam lp) {
  Hwnd client = mdi_client_of(child);
  Client* c = client_state(client);
  switch (kind) {
    case msg::close:
      if (c) {
        // Closing goes through the client, so that a successor is activated before the window is
        // destroyed.
        send_message(client, msg::mdi_destroy, child, 0);
        return 0;
      }
      break;
    case msg::left_down:
    case msg::right_down:
    case msg::middle_down:
    case msg::left_dblclk:
      if (c && c->active != child) send_message(client, msg::mdi_activate, child, 0);
      return 0;
    case msg::nc_left_down:
    case msg::nc_right_down:
      if (c && c->active != child) send_message(client, msg::mdi_activate, child, 0);
      if (kind == msg::nc_left_down && scroll_bar_mouse(child, kind, wp, lp)) return 0;
      // Tested again because the activation above may have run handlers that destroyed the child.
      if (kind == msg::nc_left_down && is_window(child)) {
        Point p{lo_word(static_cast<uint64_t>(lp)), hi_word(static_cast<uint64_t>(lp))};
        // Posted, not sent, so this handler finishes before the close is dealt with.
        if (close_box_rect(child).contains(p.x, p.y)) post_message(child, msg::close);
      }
      return 0;
    case msg::destroy:
      if (c) {
        c->kids.erase(std::remove_if(c->kids.begin(), c->kids.end(), [&](const Kid& k) { return k.h == child; }),
                      c->kids.end());
        if (c->active == child) c->active = 0;
      }
      return default_window_proc(child, kind, wp, lp);
    case msg::set_text: {
      // The default handling comes first, so that the rebuilt list reads the new title.
      LResult r = default_window_proc(child, kind, wp, lp);
      if (c) update_list(client, *c);
      return r;
    }
    default:
      break;
  }
  return default_window_proc(child, kind, wp, lp);
}

// Takes Ctrl+F4 and Ctrl+F6 without Shift or Alt. True means the key is used up, even when there
// is no active child to close.
bool translate_mdi_sys_accel(Hwnd client, const Message& m) {
  Client* c = client_state(client);
  if (!c || m.kind != msg::key_down || !key_is_down(vk::control) || key_is_down(vk::shift) || key_is_down(vk::alt))
    return false;
  if (m.wp == static_cast<WParam>(vk::f1 + 3)) {  // F4
    // Sent to the child itself, so its own procedure can handle the close before the default does.
    if (c->active && is_window(c->active)) send_message(c->active, msg::close, 0, 0);
    return true;
  }
  if (m.wp == static_cast<WParam>(vk::f1 + 5)) {  // F6
    send_message(client, msg::mdi_next, 0, 0);
    return true;
  }
  return false;
}

// Gives 0 when the parent is not a client, and the child procedure then uses default handling.
Hwnd mdi_client_of(Hwnd child) {
  Hwnd p = window_parent(child);
  return client_state(p) ? p : 0;
}

std::vector<Hwnd> mdi_children(Hwnd client) {
  std::vector<Hwnd> v;
  if (Client* c = client_state(client)) {
    prune(*c);
    for (const Kid& k : c->kids) v.push_back(k.h);
  }
  return v;
}

bool mdi_is_minimized(Hwnd child) {
  Client* c = client_state(window_parent(child));
  Kid* k = c ? kid_of(*c, child) : nullptr;
  return k && k->minimized;
}

bool mdi_is_maximized(Hwnd child) {
  Client* c = client_state(window_parent(child));
  return c && c->maximized && c->active == child;
}

bool mdi_is_active(Hwnd child) {
  Client* c = client_state(window_parent(child));
  // The test of child keeps 0 from matching a client with no active child.
  return c && child && c->active == child;
}

void mdi_register() {
  if (class_registered(mdiclient_class)) return;
  WindowClass wc;
  wc.name = mdiclient_class;
  wc.proc = client_proc;
  wc.background = kWorkspaceColour;
  register_class(wc);
  script_register("mdi-child", cmd_mdi_child);
}

// Drops the records only; windows and menus are not touched, and a client still open then gets
// default handling.
void reset_mdi() { mdi_state() = MdiState{}; }

}  // namespace plat
