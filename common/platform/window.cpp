// Windows: classes, the windows of the virtual screen, their places, z-order, titles, focus
// and pending paints.
#include "common/platform/window.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <unordered_map>

#include "common/platform/messages.h"
#include "common/platform/ui_internal.h"

namespace plat {

namespace {

// The limit itself is accepted: a side of 8192 passes and 8193 does not. set_screen_size applies
// the same bound.
constexpr int max_screen_side = 8192;  // VERTA_SCREEN beyond this is ignored

// One window's record, held by a unique_ptr in WindowState::windows. A Window* therefore survives
// growth of the table but dangles once destroy_window erases the entry. Any message handler may
// destroy windows, which is why the code calls find again after sending before it touches the
// record.
struct Window {
  Hwnd handle = 0;
  const WindowClass* cls = nullptr;
  std::string title;
  uint32_t style = 0;
  Rect rect;         // outer: screen pixels (top-level) or parent client pixels (child)
  Hwnd owner = 0;    // top-level windows only
  Hwnd parent = 0;   // child windows only
  int id = 0;
  intptr_t data = 0;
  WndProc proc = nullptr;  // set_window_proc: the window's own procedure before its class's
  bool iconic = false;
  bool destroying = false;
  // Goes together with an entry in WindowState::paint_queue: invalidate adds the handle only while
  // this is false, so a window is queued once however often it is invalidated.
  bool paint = false;  // a paint message is pending
  bool erase = false;  // the pending paint erases the client first
  Rect dirty;          // client pixels marked for the pending paint
  std::vector<Hwnd> children;  // bottom to top
  Surface surface;
};

// The state shared by all functions here, reached through window_state(). The z vector holds
// top-level windows only; children are ordered in their parent's own list.
struct WindowState {
  // The transparent std::less<> lets a string_view be looked up without building a string. The
  // unique_ptr keeps each class at a fixed address, which Window::cls points to.
  std::map<std::string, std::unique_ptr<WindowClass>, std::less<>> classes;
  std::unordered_map<Hwnd, std::unique_ptr<Window>> windows;
  std::vector<Hwnd> z;            // top-level windows, bottom to top
  std::vector<Hwnd> paint_queue;  // windows with a pending paint, in order of invalidation
  std::vector<std::vector<uint32_t>> spare_pixels;  // see keep_pixels
  // Counts up from 1 and is not reused before reset_windows, so 0 can stand for no window and an
  // old handle fails in find instead of naming a newer window.
  Hwnd next_handle = 1;
  Hwnd focus = 0;
  Hwnd active = 0;
  int screen_w = default_screen_width;
  int screen_h = default_screen_height;
  DisplayHooks hooks;

  WindowState() { read_screen_size(); }

  // VERTA_SCREEN=WxH, when it is well formed and within the limits.
  void read_screen_size() {
    const char* env = std::getenv("VERTA_SCREEN");
    if (!env) return;
    char* end = nullptr;
    // For "1024x768" the first strtol stops at the x with 1024, and the second must end at the
    // terminator with 768. "1024x" gives a height of 0 and "1024x768a" leaves a tail; both keep
    // the default size.
    long w = std::strtol(env, &end, 10);
    if (!end || (*end != 'x' && *end != 'X')) return;
    long h = std::strtol(end + 1, &end, 10);
    if (*end != '\0' || w <= 0 || h <= 0 || w > max_screen_side || h > max_screen_side) return;
    screen_w = static_cast<int>(w);
    screen_h = static_cast<int>(h);
  }
};

WindowState& window_state() {
  static WindowState s;
  return s;
}

Window* find(Hwnd h) {
  auto& s = window_state();
  auto it = s.windows.find(h);
  return it == s.windows.end() ? nullptr : it->second.get();
}

// Insets of the client area within the outer rectangle: left, top, right, bottom.
Rect insets(uint32_t st) {
  // All four values are thicknesses, also right and bottom, although they travel in a Rect. A
  // caption takes the place of the top border instead of adding to it, and scroll bars add to the
  // right and bottom borders.
  int b = (st & style::border) ? border_width : 0;
  int v = (st & style::vscroll) ? scroll_bar_size : 0;
  int hz = (st & style::hscroll) ? scroll_bar_size : 0;
  return Rect{b, has_caption(st) ? caption_height : b, b + v, b + hz};
}

// The client area relative to the window's own outer corner. A window smaller than its frame gets
// an empty client, not a negative one.
Rect client_in_outer(const Window& w) {
  Rect in = insets(w.style);
  int cw = std::max(0, w.rect.width() - in.left - in.right);
  int ch = std::max(0, w.rect.height() - in.top - in.bottom);
  return Rect{in.left, in.top, in.left + cw, in.top + ch};
}

// The outer rectangle of a window in screen pixels.
Rect screen_rect(const Window& w) {
  // Each step up adds the parent's outer corner and its client inset. A child at 10,20 in a parent
  // at 100,50 whose client starts at 4,24 lands at 114,94. A top-level window has parent 0, which
  // find does not know, so its rectangle is returned as it is.
  Rect r = w.rect;
  Hwnd p = w.parent;
  while (Window* pw = find(p)) {
    Rect c = client_in_outer(*pw);
    r = r.offset(pw->rect.left + c.left, pw->rect.top + c.top);
    p = pw->parent;
  }
  return r;
}

void changed() {
  if (window_state().hooks.windows_changed) window_state().hooks.windows_changed();
}

// Called while the window still carries its visible style, so the hook runs before the state
// changes; changed() is the counterpart for afterwards.
void leaving() {
  if (window_state().hooks.window_leaving) window_state().hooks.window_leaving();
}

void remove_from(std::vector<Hwnd>& v, Hwnd h) { v.erase(std::remove(v.begin(), v.end(), h), v.end()); }

// A window counts as within itself. Handle 0 or a dead handle gives false.
bool window_within(Hwnd h, Hwnd ancestor) {
  for (Window* w = find(h); w; w = find(w->parent))
    if (w->handle == ancestor) return true;
  return false;
}

// The pixel buffers of destroyed windows and of windows that grew, kept for the next window
// that needs one as large. Dialogs and popups come and go by the hundred, and a large buffer
// is otherwise a fresh mapping of memory each time, whose first touch of every page costs more
// than filling it.
constexpr size_t kSpareBuffers = 8;
// A buffer of 128 by 128 pixels is exactly large enough to be kept.
constexpr size_t kSmallestSpare = 16 * 1024;        // pixels; smaller ones are cheap to allocate
constexpr size_t kMostSparePixels = 16 * 1024 * 1024;  // all the spares together

// Sizes are compared by capacity, since that is the memory really held. When the buffer is not
// wanted it is not moved from, and its memory goes when the caller's vector does.
void keep_pixels(std::vector<uint32_t>&& pixels) {
  auto& spare = window_state().spare_pixels;
  if (pixels.capacity() < kSmallestSpare) return;
  // Counts the new buffer too, so the limit is tested against the total as it would be after
  // keeping it.
  size_t held = pixels.capacity();
  for (const auto& p : spare) held += p.capacity();
  if (spare.size() < kSpareBuffers && held <= kMostSparePixels) {
    spare.push_back(std::move(pixels));
    return;
  }
  // Full: the new buffer takes the place of the smallest one when it is larger and fits.
  auto smallest = std::min_element(spare.begin(), spare.end(),
                                   [](const auto& a, const auto& b) { return a.capacity() < b.capacity(); });
  // With eight spares, the smallest of 20,000 pixels, a new buffer of 50,000 replaces that one if
  // the total without the 20,000 stays within the limit. A new buffer of equal size is dropped.
  if (smallest != spare.end() && smallest->capacity() < pixels.capacity() &&
      held - smallest->capacity() <= kMostSparePixels)
    *smallest = std::move(pixels);
}

void fill_surface(Window& w) {
  uint32_t bg = w.cls && w.cls->has_background ? w.cls->background : 0;
  // Covers the outer rectangle, frame included, so drawing in the client has to add the client
  // offset.
  const size_t need = static_cast<size_t>(std::max(0, w.rect.width())) * static_cast<size_t>(std::max(0, w.rect.height()));
  auto& spare = window_state().spare_pixels;
  if (w.surface.pixels.capacity() < need) {
    // The old buffer is set aside first and offered as a spare only after the search: keep_pixels
    // may grow or change the list, which would spoil the iterator, and the old buffer is too small
    // to be a candidate anyway.
    std::vector<uint32_t> old = std::move(w.surface.pixels);
    w.surface.pixels.clear();
    auto best = spare.end();
    for (auto it = spare.begin(); it != spare.end(); ++it)
      if (it->capacity() >= need && (best == spare.end() || it->capacity() < best->capacity())) best = it;
    // The tightest fit is taken, leaving larger spares for larger windows. With none large enough,
    // the resize below allocates.
    if (best != spare.end()) {
      w.surface.pixels = std::move(*best);
      spare.erase(best);
    }
    keep_pixels(std::move(old));
  }
  w.surface.resize(w.rect.width(), w.rect.height(), bg);
}

// The topmost shown, enabled top-level window other than skip, preferring the owner of skip.
Hwnd next_active(Hwnd skip, Hwnd prefer) {
  // Returns 0 when nothing qualifies. The preferred window must pass the same tests as the others:
  // shown, not iconic, enabled.
  auto& s = window_state();
  Window* p = find(prefer);
  if (p && prefer != skip && (p->style & style::visible) && !p->iconic && !(p->style & style::disabled)) return prefer;
  for (auto it = s.z.rbegin(); it != s.z.rend(); ++it) {
    Window* w = find(*it);
    if (*it != skip && w && (w->style & style::visible) && !w->iconic && !(w->style & style::disabled)) return *it;
  }
  return 0;
}

// Raises a top-level window and makes it the active one (activate messages); the focus
// is left alone.
void make_active(Hwnd top) {
  auto& s = window_state();
  Window* w = find(top);
  if (!w || w->parent) return;
  // Raising comes before the test for being active already, so activating the active window still
  // brings it above the others.
  bring_to_top(top);
  if (s.active == top) return;
  Hwnd old = s.active;
  // Set before the messages, so that a handler asking for the active window sees the new one. The
  // old window's handler may destroy the new one, hence the second find.
  s.active = top;
  if (find(old)) send_message(old, msg::activate, 0, 0);
  if (find(top)) send_message(top, msg::activate, 1, 0);
}

// Called when a window stops being a place for the focus (hidden, destroyed).
void leave_focus_and_activation(Window& w) {
  auto& s = window_state();
  // Also covers the focus resting in a descendant, which becomes unreachable together with this
  // window.
  if (s.focus && window_within(s.focus, w.handle)) set_focus(0);
  if (s.active == w.handle) {
    Hwnd next = next_active(w.handle, w.owner);
    // Cleared before the next window is activated, otherwise make_active would send this window a
    // second deactivation message. A window being destroyed gets no deactivation at all.
    s.active = 0;
    if (find(w.handle) && !w.destroying) send_message(w.handle, msg::activate, 0, 0);
    if (next) ui::activate(next);
  }
}

}  // namespace

// The class is copied. A second registration under the same name is refused and the first stays in
// force.
bool register_class(const WindowClass& wc) {
  auto& s = window_state();
  if (!wc.proc || s.classes.count(wc.name)) return false;
  s.classes.emplace(wc.name, std::make_unique<WindowClass>(wc));
  return true;
}

bool class_registered(std::string_view name) { return window_state().classes.find(name) != window_state().classes.end(); }

// Builds the record, enters it in the tables, then sends create and size, shows the window and
// queues its first paint. Returns 0 for an unknown class, a child without a live parent, a create
// handler that answers -1, or a window destroyed by one of its own handlers on the way.
Hwnd create_window(std::string_view class_name, std::string_view title, uint32_t st, int x, int y, int width,
                   int height, Hwnd owner_or_parent, int id, void* param) {
  ui_start();
  auto& s = window_state();
  auto cit = s.classes.find(class_name);
  if (cit == s.classes.end()) return 0;
  bool child = (st & style::child) != 0;
  if (child && !find(owner_or_parent)) return 0;

  auto w = std::make_unique<Window>();
  Hwnd h = s.next_handle++;
  w->handle = h;
  w->cls = cit->second.get();
  w->title = std::string(title);
  // The visible style is held back until show_window, which sends the show message only on a
  // change from hidden to shown.
  w->style = st & ~style::visible;
  w->rect = Rect{x, y, x + std::max(0, width), y + std::max(0, height)};
  if (child) {
    w->parent = owner_or_parent;
    w->id = id;
  } else if (find(owner_or_parent)) {
    w->owner = top_level_of(owner_or_parent);  // a child cannot own: its top-level does
  }
  fill_surface(*w);
  Window* raw = w.get();
  // The window must be in the table before create is sent, because find, and with it every call a
  // handler makes on its own handle, looks only there.
  s.windows.emplace(h, std::move(w));
  if (child)
    find(raw->parent)->children.push_back(h);
  else
    s.z.push_back(h);

  // Carries the style as requested, with the visible bit that the record does not have yet. It
  // lives on the stack, so a handler must not keep the pointer.
  CreateParams cp{class_name, title, st, x, y, width, height, owner_or_parent, id, param};
  if (send_message(h, msg::create, 0, reinterpret_cast<LParam>(&cp)) == -1) {
    destroy_window(h);
    return 0;
  }
  if (!find(h)) return 0;  // destroyed by its own create handling
  Rect c = client_in_outer(*raw);
  send_message(h, msg::size, 0, pack_xy(c.width(), c.height()));
  // A new child is shown without activation, so creating controls does not move the focus.
  if (find(h) && (st & style::visible)) show_window(h, child ? show::no_activate : show::normal);
  if (find(h)) invalidate(h, true);
  return find(h) ? h : 0;
}

// Tears down in a fixed order: owned windows, focus and activation, the destroy message, children,
// then the record. The handle stays valid during the destroy message, and children are still alive
// then.
bool destroy_window(Hwnd h) {
  auto& s = window_state();
  Window* w = find(h);
  if (!w) return false;
  // A handler that destroys its own window again ends here, with the outer call finishing the
  // work.
  if (w->destroying) return true;
  w->destroying = true;

  // Owned windows go first, topmost first.
  std::vector<Hwnd> owned;
  // Collected beforehand because each destruction changes s.z.
  for (Hwnd o : s.z)
    if (Window* ow = find(o); ow && ow->owner == h) owned.push_back(o);
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) destroy_window(*it);

  bool was_visible = (w->style & style::visible) != 0;
  if (was_visible) leaving();
  w->style &= ~style::visible;
  leave_focus_and_activation(*w);
  ui::forget_window(h);
  send_message(h, msg::destroy, 0, 0);

  // A copy, since each child removes itself from the parent's list as it goes.
  std::vector<Hwnd> kids = w->children;
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) destroy_window(*it);

  ui::forget_window(h);  // whatever the destroy handling queued
  remove_from(s.paint_queue, h);
  if (Window* p = find(w->parent)) remove_from(p->children, h);
  remove_from(s.z, h);
  // The destroy handling may have given the focus or activation back to this window, so both are
  // cleared once more.
  if (s.focus == h) s.focus = 0;
  if (s.active == h) s.active = 0;
  // The pixels must be rescued before the erase below frees the record; w is invalid after it.
  keep_pixels(std::move(w->surface.pixels));
  s.windows.erase(h);
  if (was_visible) changed();
  return true;
}

bool is_window(Hwnd h) { return find(h) != nullptr; }

// Returns whether the window was shown before, not whether the call succeeded; an unknown handle
// gives false as well.
bool show_window(Hwnd h, int cmd) {
  Window* w = find(h);
  if (!w) return false;
  bool was = (w->style & style::visible) != 0;
  bool was_iconic = w->iconic;
  if (cmd == show::hide) {
    if (!was) return false;
    leaving();
    w->style &= ~style::visible;
    send_message(h, msg::show, 0, 0);
    if (find(h)) leave_focus_and_activation(*w);
    changed();
    return true;
  }
  w->style |= style::visible;
  // Any command but hide and minimized also restores an iconic window.
  w->iconic = (cmd == show::minimized);
  if (!was) send_message(h, msg::show, 1, 0);
  if (!find(h)) return was;
  if (!was || was_iconic != w->iconic) {
    send_message(h, msg::nc_paint, 0, 0);
    if (find(h)) invalidate(h, true);
  }
  if (!find(h)) return was;
  // An iconic window cannot hold the focus or be active, so both pass on as if it were hidden.
  if (w->iconic) {
    leave_focus_and_activation(*w);
  } else if (!w->parent && (cmd == show::normal || cmd == show::restore)) {
    ui::activate(h);
  }
  changed();
  return was;
}

// Every ancestor must be shown too. The final find separates a walk that reached the top from a
// handle that named no window.
bool is_visible(Hwnd h) {
  for (Window* w = find(h); w; w = find(w->parent))
    if (!(w->style & style::visible) || w->iconic) return false;
  return find(h) != nullptr;
}

bool is_iconic(Hwnd h) {
  Window* w = find(h);
  return w && w->iconic;
}

bool move_window(Hwnd h, int x, int y, int width, int height, bool repaint) {
  Window* w = find(h);
  if (!w) return false;
  width = std::max(0, width);
  height = std::max(0, height);
  bool moved = w->rect.left != x || w->rect.top != y;
  bool sized = w->rect.width() != width || w->rect.height() != height;
  // The new place is stored before any message, so handlers that ask for the rectangle get the new
  // values.
  w->rect = Rect{x, y, x + width, y + height};
  if (sized) fill_surface(*w);
  if (moved) {
    // The move message reports the corner of the client, not of the frame: x plus the left inset,
    // y plus the top one.
    Rect c = client_in_outer(*w);
    send_message(h, msg::move, 0, pack_xy(x + c.left, y + c.top));
  }
  if (sized && find(h)) {
    Rect c = client_in_outer(*w);
    send_message(h, msg::size, 0, pack_xy(c.width(), c.height()));
  }
  if (!find(h)) return true;
  if (sized || repaint) {
    send_message(h, msg::nc_paint, 0, 0);
    if (find(h)) invalidate(h, true);
  }
  changed();
  return true;
}

void bring_to_top(Hwnd h) {
  auto& s = window_state();
  Window* w = find(top_level_of(h));
  if (!w) return;
  // The window, then the windows it owns (recursively) above it, keeping their order.
  std::vector<Hwnd> group{w->handle};
  // Walked by index because the group grows during the loop; each window added is itself searched
  // for windows it owns. The find in group ends the loop even if owners formed a ring.
  for (size_t i = 0; i < group.size(); ++i)
    for (Hwnd o : s.z)
      if (Window* ow = find(o); ow && ow->owner == group[i] && std::find(group.begin(), group.end(), o) == group.end())
        group.push_back(o);
  std::vector<Hwnd> ordered;
  for (Hwnd o : s.z)
    if (o != w->handle && std::find(group.begin(), group.end(), o) != group.end()) ordered.push_back(o);
  std::vector<Hwnd> z;
  for (Hwnd o : s.z)
    if (std::find(group.begin(), group.end(), o) == group.end()) z.push_back(o);
  // With A, B, C from bottom to top and A owning B, raising A gives C, A, B.
  z.push_back(w->handle);
  z.insert(z.end(), ordered.begin(), ordered.end());
  if (z != s.z) {
    s.z = std::move(z);
    changed();
  }
}

// Goes through a message so that a window procedure can keep text its own way. window_title, in
// contrast, reads the stored title and sends nothing. The string lives only for the call.
bool set_window_text(Hwnd h, std::string_view text) {
  if (!find(h)) return false;
  std::string t(text);
  send_message(h, msg::set_text, 0, reinterpret_cast<LParam>(&t));
  return true;
}

std::string window_text(Hwnd h) {
  std::string t;
  if (find(h)) send_message(h, msg::get_text, 0, reinterpret_cast<LParam>(&t));
  return t;
}

std::string window_title(Hwnd h) {
  Window* w = find(h);
  return w ? w->title : std::string();
}

// A null class or title matches anything. The search runs from the top and also finds hidden
// windows.
Hwnd find_window(const char* class_name, const char* title) {
  auto& s = window_state();
  for (auto it = s.z.rbegin(); it != s.z.rend(); ++it) {
    Window* w = find(*it);
    if (!w || w->destroying) continue;
    if (class_name && w->cls->name != class_name) continue;
    if (title && w->title != title) continue;
    return *it;
  }
  return 0;
}

// Returns whether the window was enabled before; an unchanged state sends no message.
bool enable_window(Hwnd h, bool enable) {
  Window* w = find(h);
  if (!w) return false;
  bool was = !(w->style & style::disabled);
  if (was == enable) return was;
  if (enable) {
    w->style &= ~style::disabled;
  } else {
    w->style |= style::disabled;
    if (window_state().focus && window_within(window_state().focus, h)) set_focus(0);
  }
  send_message(h, msg::enable, enable ? 1 : 0, 0);
  // A control looks different when disabled and is drawn again; a top-level window (the
  // owner a modal dialog disables) keeps what was drawn in it, which a program that draws
  // outside its paint handling would otherwise lose under every dialog.
  if (Window* after = find(h); after && (after->style & style::child)) invalidate(h, true);
  return was;
}

bool is_enabled(Hwnd h) {
  Window* w = find(h);
  return w && !(w->style & style::disabled);
}

// Returns the window that had the focus before, or 0 for an unknown handle. It uses make_active
// rather than ui::activate, which would call back into here.
Hwnd set_focus(Hwnd h) {
  auto& s = window_state();
  if (h && !find(h)) return 0;
  if (h) make_active(top_level_of(h));
  // Read only after activation, whose handlers may have moved the focus or destroyed h.
  Hwnd old = s.focus;
  if (old == h || (h && !find(h))) return old;
  s.focus = h;
  if (find(old)) send_message(old, msg::kill_focus, h, 0);
  // The kill_focus handler may have sent the focus elsewhere; then h is no longer told that it has
  // it.
  if (h && find(h) && s.focus == h) send_message(h, msg::set_focus, old, 0);
  return old;
}

Hwnd get_focus() { return window_state().focus; }

Hwnd active_window() { return window_state().active; }

Surface* window_surface(Hwnd h) {
  Window* w = find(h);
  return w ? &w->surface : nullptr;
}

Rect window_rect(Hwnd h) {
  Window* w = find(h);
  return w ? screen_rect(*w) : Rect{};
}

Rect client_rect(Hwnd h) {
  Window* w = find(h);
  if (!w) return Rect{};
  Rect c = client_in_outer(*w);
  return Rect{0, 0, c.width(), c.height()};
}

Point client_offset(Hwnd h) {
  Window* w = find(h);
  if (!w) return Point{};
  Rect c = client_in_outer(*w);
  return Point{c.left, c.top};
}

Point client_to_screen(Hwnd h, Point p) {
  Rect r = window_rect(h);
  Point o = client_offset(h);
  return Point{p.x + r.left + o.x, p.y + r.top + o.y};
}

Point screen_to_client(Hwnd h, Point p) {
  Rect r = window_rect(h);
  Point o = client_offset(h);
  return Point{p.x - r.left - o.x, p.y - r.top - o.y};
}

uint32_t window_style(Hwnd h) {
  Window* w = find(h);
  return w ? w->style : 0;
}

Hwnd window_owner(Hwnd h) {
  Window* w = find(h);
  return w ? w->owner : 0;
}

Hwnd window_parent(Hwnd h) {
  Window* w = find(h);
  return w ? w->parent : 0;
}

// Follows parents only: an owned dialog is its own top level.
Hwnd top_level_of(Hwnd h) {
  Window* w = find(h);
  while (w && w->parent) w = find(w->parent);
  return w ? w->handle : 0;
}

int window_id(Hwnd h) {
  Window* w = find(h);
  return w ? w->id : 0;
}

std::string window_class_name(Hwnd h) {
  Window* w = find(h);
  return w ? w->cls->name : std::string();
}

const WindowClass* window_class(Hwnd h) {
  Window* w = find(h);
  return w ? w->cls : nullptr;
}

void set_window_data(Hwnd h, intptr_t value) {
  if (Window* w = find(h)) w->data = value;
}

intptr_t window_data(Hwnd h) {
  Window* w = find(h);
  return w ? w->data : 0;
}

std::vector<Hwnd> screen_windows() {
  std::vector<Hwnd> v;
  for (Hwnd h : window_state().z)
    if (Window* w = find(h); w && (w->style & style::visible) && !w->iconic) v.push_back(h);
  return v;
}

std::vector<Hwnd> top_level_windows() { return window_state().z; }

// A copy, so a caller may create or destroy children while going through it.
std::vector<Hwnd> child_windows(Hwnd parent) {
  Window* w = find(parent);
  return w ? w->children : std::vector<Hwnd>{};
}

// The topmost child, as the list runs from bottom to top.
Hwnd first_child(Hwnd parent) {
  Window* w = find(parent);
  return w && !w->children.empty() ? w->children.back() : 0;
}

void raise_child(Hwnd h) {
  Window* w = find(h);
  Window* p = w ? find(w->parent) : nullptr;
  if (!p || p->children.back() == h) return;
  remove_from(p->children, h);
  p->children.push_back(h);
  changed();
}

// Direct children only. If several share an id, the one lowest in the order is found.
Hwnd find_child(Hwnd parent, int id) {
  for (Hwnd c : child_windows(parent))
    if (window_id(c) == id) return c;
  return 0;
}

Hwnd window_from_point(Point p) {
  auto& s = window_state();
  for (auto it = s.z.rbegin(); it != s.z.rend(); ++it) {
    Window* w = find(*it);
    if (!w || !(w->style & style::visible) || w->iconic || !w->rect.contains(p.x, p.y)) continue;
    // Descend into the children under the point, topmost first.
    Window* cur = w;
    Point at{p.x - w->rect.left, p.y - w->rect.top};  // within cur's outer rectangle
    for (bool deeper = true; deeper;) {
      deeper = false;
      Rect c = client_in_outer(*cur);
      Point in{at.x - c.left, at.y - c.top};
      for (auto ci = cur->children.rbegin(); ci != cur->children.rend(); ++ci) {
        Window* k = find(*ci);
        // The point must also lie in the parent's client area, so a child reaching beyond it
        // cannot be hit over the frame or outside.
        if (!k || !(k->style & style::visible) || !k->rect.contains(in.x, in.y) || !c.contains(at.x, at.y)) continue;
        cur = k;
        at = Point{in.x - k->rect.left, in.y - k->rect.top};
        deeper = true;
        break;
      }
    }
    return cur->handle;
  }
  return 0;
}

int hit_test(Hwnd h, Point p) {
  Window* w = find(h);
  if (!w) return hit::nowhere;
  Rect r = screen_rect(*w);
  if (!r.contains(p.x, p.y)) return hit::nowhere;
  Rect c = client_in_outer(*w);
  Point at{p.x - r.left, p.y - r.top};
  if (c.contains(at.x, at.y)) return hit::client;
  // Tested after the client, so what remains here is frame. Scroll bars, like edges, count as
  // border.
  if (has_caption(w->style) && at.y < caption_height) return hit::caption;
  return hit::border;
}

// The reverse of client_in_outer: a client rectangle grown by the insets gives the outer size
// needed to hold it.
Rect adjust_window_rect(Rect client, uint32_t st) {
  Rect in = insets(st);
  return Rect{client.left - in.left, client.top - in.top, client.right + in.right, client.bottom + in.bottom};
}

int screen_width() { return window_state().screen_w; }
int screen_height() { return window_state().screen_h; }

void set_screen_size(int width, int height) {
  if (width <= 0 || height <= 0 || width > max_screen_side || height > max_screen_side) return;
  window_state().screen_w = width;
  window_state().screen_h = height;
  changed();
}

void invalidate(Hwnd h, bool erase) {
  Window* w = find(h);
  if (!w || w->destroying) return;
  if (!w->paint) window_state().paint_queue.push_back(h);
  w->paint = true;
  // Once asked for, erasing stays asked for; a later call without erase does not cancel it.
  w->erase = w->erase || erase;
  Rect c = client_in_outer(*w);
  w->dirty = Rect{0, 0, c.width(), c.height()};
  wake_queue();
  changed();
}

void invalidate_rect(Hwnd h, const Rect& r, bool erase) {
  Window* w = find(h);
  if (!w || w->destroying) return;
  Rect c = client_in_outer(*w);
  Rect in{std::max(0, r.left), std::max(0, r.top), std::min(c.width(), r.right), std::min(c.height(), r.bottom)};
  // A rectangle wholly outside the client queues no paint.
  if (in.right <= in.left || in.bottom <= in.top) return;
  // Saved first because invalidate marks the whole client as dirty; the smaller area is put back
  // below.
  Rect was = w->paint ? w->dirty : Rect{};
  invalidate(h, erase);
  if (Window* again = find(h)) {
    // The result is the box around both areas: 10,10 to 20,20 joined with 30,5 to 40,15 gives 10,5
    // to 40,20.
    again->dirty = was.width() > 0 && was.height() > 0
                       ? Rect{std::min(was.left, in.left), std::min(was.top, in.top), std::max(was.right, in.right),
                              std::max(was.bottom, in.bottom)}
                       : in;
  }
}

Rect update_rect(Hwnd h) {
  Window* w = find(h);
  return w && w->paint ? w->dirty : Rect{};
}

// The dirty rectangle is left alone, as update_rect ignores it while no paint is pending.
void validate(Hwnd h) {
  Window* w = find(h);
  if (!w) return;
  w->paint = false;
  w->erase = false;
  remove_from(window_state().paint_queue, h);
}

void update_window(Hwnd h) {
  Window* w = find(h);
  if (!w || !w->paint) return;
  // Taken off the queue before the message is sent, so an invalidation made by the paint handler
  // queues a fresh paint instead of being lost.
  remove_from(window_state().paint_queue, h);
  w->paint = false;  // the erase flag stays for the default paint handling
  send_message(h, msg::paint, 0, 0);
  if (Window* again = find(h)) again->erase = false;
}

bool paint_pending(Hwnd h) {
  Window* w = find(h);
  return w && w->paint;
}

void set_display_hooks(const DisplayHooks& hooks) { window_state().hooks = hooks; }
const DisplayHooks& display_hooks() { return window_state().hooks; }
void notify_windows_changed() { changed(); }

// Drops all windows and classes without sending destroy messages. The new state reads VERTA_SCREEN
// again and its handles restart at 1, so handles kept from before must not be used.
void reset_windows() {
  auto& s = window_state();
  DisplayHooks hooks = s.hooks;
  s = WindowState{};
  s.hooks = hooks;  // the display stays attached
}

namespace ui {

bool next_paint(Message& m, bool remove) {
  auto& s = window_state();
  // The index advances only past hidden windows; erasing a stale entry moves the next one into its
  // place.
  for (size_t i = 0; i < s.paint_queue.size();) {
    Hwnd h = s.paint_queue[i];
    Window* w = find(h);
    if (!w || !w->paint) {
      s.paint_queue.erase(s.paint_queue.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (!is_visible(h)) {  // hidden windows keep their paint until they are shown
      ++i;
      continue;
    }
    m = Message{};
    m.hwnd = h;
    m.kind = msg::paint;
    // Without remove the entry and its flag stay, and the next call reports the same paint again.
    if (remove) {
      s.paint_queue.erase(s.paint_queue.begin() + static_cast<std::ptrdiff_t>(i));
      w->paint = false;  // a paint is delivered once per invalidation; erase waits for the handling
    }
    return true;
  }
  return false;
}

void activate(Hwnd top) {
  auto& s = window_state();
  make_active(top);
  // The activation messages may have made another window active, in which case the focus is not
  // pulled back. A focus already inside the window is kept.
  if (find(top) && s.active == top && !(s.focus && window_within(s.focus, top))) set_focus(top);
}

}  // namespace ui

void erase_client(Hwnd h) {
  Window* w = find(h);
  if (!w) return;
  w->erase = false;
  // An erase hook replaces the fill below entirely, also for classes without a background.
  if (window_state().hooks.erase) {
    window_state().hooks.erase(h);
    return;
  }
  if (!w->cls->has_background) return;
  Rect c = client_in_outer(*w);
  // The surface includes the frame, so the loops start at the client's inset and leave the frame
  // untouched.
  for (int y = c.top; y < c.bottom; ++y)
    for (int x = c.left; x < c.right; ++x) w->surface.set(x, y, w->cls->background);
}

WndProc set_window_proc(Hwnd h, WndProc proc) {
  Window* w = find(h);
  if (!w) return nullptr;
  // The procedure in force until now, so the caller can pass messages on to it or put it back.
  // Setting nullptr returns the window to its class's procedure.
  WndProc old = w->proc ? w->proc : w->cls->proc;
  w->proc = proc;
  return old;
}

bool erase_pending(Hwnd h) {
  Window* w = find(h);
  return w && w->erase;
}

namespace ui {

void store_title(Hwnd h, const std::string& title) {
  if (Window* w = find(h)) w->title = title;
}

WndProc window_proc(Hwnd h) {
  Window* w = find(h);
  if (!w) return nullptr;
  return w->proc ? w->proc : w->cls->proc;
}

}  // namespace ui

}  // namespace plat
