// Form host: the main form and its timer, the slots, the event record and its poll, the
// message box and the full-width entry dialog.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/platform/dialog.h"
#include "common/platform/display.h"
#include "common/platform/files.h"
#include "common/platform/input.h"
#include "common/platform/messages.h"
#include "common/platform/msgbox.h"
#include "common/platform/process.h"
#include "common/platform/script.h"
#include "common/platform/text.h"
#include "pilemaster/host/xs_internal.h"
#include "pilemaster/host/xw_screen.h"

namespace {

constexpr const char* kFormClass = "TForm1";
constexpr const char* kFormTitle = "ヴェルタ杭マスター入力";
constexpr uint32_t kFormStyle = plat::style::caption | plat::style::sysmenu | plat::style::minimize_box;
constexpr uint32_t kTimerId = 1;
// The program runs inside the first tick of the form's timer. A timer message comes only when
// no other waits, so the tick comes as soon as the form has taken what arrived at its start;
// waiting longer would only keep the first screen from the user.
constexpr int kTimerMs = 10;
constexpr int kNoTarget = -2;   // no control holds the mouse
constexpr int kWorkPanel = -1;  // the work panel under every slot

// Key codes of the form's key handlers.
constexpr int kVkAlt = 18, kVkDelete = 46, kVkF1 = 112, kVkF10 = 121, kVkLeft = 37, kVkDown = 40;
constexpr uint16_t kKeyFOffset = 178;   // F1 (112) gives keysym 0xFFBE
constexpr uint16_t kKeyArrowOffset = 0xFF2C;  // Left (37) gives keysym 0xFF51
constexpr uint16_t kKeyDelete = 0xFFFF;

// The entry dialog: edit Edit1 and button "入力" on a 443 x 38 client, in dialog units of its
// font (1.5 pixels a unit).
constexpr int kWideEdit = 1001;
constexpr int kWideButton = 1;

XsState g_xs;

// Window slot under a point of the work panel, topmost first; the work panel when none.
int slot_at(int x, int y) {
  for (auto it = g_xs.z.rbegin(); it != g_xs.z.rend(); ++it) {
    const XsSlot& s = g_xs.slots[*it];
    if (x >= s.x && y >= s.y && x < s.x + s.w && y < s.y + s.h) return *it;
  }
  return kWorkPanel;
}

// Stores the position relative to the control and its window number in the event, and
// remembers them as those of the last pointer event.
void store_position(XsEvent& e, int target, int x, int y) {
  if (target >= 0) {
    e.x = x - g_xs.slots[target].x;
    e.y = y - g_xs.slots[target].y;
    e.window = target;
  } else {
    e.x = x;
    e.y = y;
    e.window = 0;
  }
  g_xs.last_x = e.x;
  g_xs.last_y = e.y;
  g_xs.last_window = e.window;
}

// A new event of the batch, at the last pointer position and window.
XsEvent new_event(int kind) {
  XsEvent e{};
  e.kind = kind;
  e.left_down = g_xs.left_down;
  e.x = g_xs.last_x;
  e.y = g_xs.last_y;
  e.window = g_xs.last_window;
  return e;
}

// Queues a key or button event of the batch. Pointer motion never stands before one: a
// motion waiting alone in the queue gives way, as it would in a single event record.
void queue_event(const XsEvent& e) {
  if (!g_xs.queue.empty() && g_xs.queue.back().kind == kXsMotion) g_xs.queue.pop_back();
  g_xs.queue.push_back(e);
}

// The control a mouse message belongs to: the one that took the press while a button is
// held, else the one under the pointer.
int mouse_target(int x, int y) {
  if (g_xs.mouse_owner != kNoTarget && (g_xs.mouse_owner < 0 || g_xs.slots[g_xs.mouse_owner].used))
    return g_xs.mouse_owner;
  return slot_at(x, y);
}

void mouse_down(int button, int x, int y) {
  const int target = mouse_target(x, y);
  g_xs.mouse_owner = target;
  plat::set_capture(g_xs.form);
  XsEvent e = new_event(button);
  if (button == kXsLeft)
    g_xs.left_down = 1;
  else if (button == kXsRight && g_xs.left_down == 1)
    e.kind = kXsMiddle;
  if (g_xs.alt_down) e.kind = kXsMiddle;
  e.left_down = g_xs.left_down;
  store_position(e, target, x, y);
  queue_event(e);
}

void mouse_up(int button, int x, int y) {
  const int target = mouse_target(x, y);
  g_xs.mouse_owner = kNoTarget;
  plat::release_capture();
  g_xs.left_down = 0;
  XsEvent e = new_event(button);
  e.released = 1;
  store_position(e, target, x, y);
  queue_event(e);
}

// Motion is reported only when nothing else happened in the batch before it.
void mouse_move(int x, int y) {
  if (!g_xs.queue.empty()) return;
  XsEvent e = new_event(kXsMotion);
  store_position(e, mouse_target(x, y), x, y);
  g_xs.queue.push_back(e);
}

// A double click: the middle kind at the last pointer position.
void double_click(int x, int y) {
  const int target = mouse_target(x, y);
  g_xs.last_window = target >= 0 ? target : 0;
  queue_event(new_event(kXsMiddle));
}

void key_event(uint16_t key) {
  XsEvent e = new_event(kXsKey);
  e.key = key;
  queue_event(e);
}

void key_down(int vk) {
  if (vk == kVkAlt)
    g_xs.alt_down = true;
  else if (vk >= kVkF1 && vk <= kVkF10)
    key_event(static_cast<uint16_t>(vk - kKeyFOffset));
  else if (vk == kVkDelete)
    key_event(kKeyDelete);
}

void key_up(int vk) {
  if (vk == kVkAlt)
    g_xs.alt_down = false;
  else if (vk >= kVkLeft && vk <= kVkDown)
    key_event(static_cast<uint16_t>(vk + kKeyArrowOffset));
}

// A character as a signed byte: control characters and every byte from 0x80 up become
// 0xFF00 + c in 16 bits. The two bytes of a double-byte character come as two characters,
// lead byte first, and are queued as two key events.
void key_press(uint8_t byte) {
  const int c = static_cast<int8_t>(byte);
  key_event(static_cast<uint16_t>(c <= 27 ? 0xFF00 + c : c));
}

void run_program() {
  plat::kill_timer(g_xs.form, kTimerId);
  g_xs.running = true;
  plat::move_window(g_xs.form, 2, 2, 1024, 790);
  if (g_xs.program) g_xs.program(g_xs.argc, g_xs.argv);
  g_xs.running = false;
  plat::destroy_window(g_xs.form);
}

plat::LResult form_proc(plat::Hwnd hwnd, uint32_t kind, plat::WParam wp, plat::LParam lp) {
  const int x = plat::lo_word(static_cast<uint64_t>(lp)), y = plat::hi_word(static_cast<uint64_t>(lp));
  switch (kind) {
    case plat::msg::key_down: key_down(static_cast<int>(wp)); return 0;
    case plat::msg::key_up: key_up(static_cast<int>(wp)); return 0;
    case plat::msg::character: key_press(static_cast<uint8_t>(wp)); return 0;
    case plat::msg::left_down: mouse_down(kXsLeft, x, y); return 0;
    case plat::msg::right_down:
    case plat::msg::right_dblclk: mouse_down(kXsRight, x, y); return 0;
    case plat::msg::middle_down:
    case plat::msg::middle_dblclk: mouse_down(kXsMiddle, x, y); return 0;
    case plat::msg::left_up: mouse_up(kXsLeft, x, y); return 0;
    case plat::msg::right_up: mouse_up(kXsRight, x, y); return 0;
    case plat::msg::middle_up: mouse_up(kXsMiddle, x, y); return 0;
    case plat::msg::mouse_move: mouse_move(x, y); return 0;
    case plat::msg::left_dblclk: double_click(x, y); return 0;
    case plat::msg::paint: xs_compose(); return 0;
    case plat::msg::timer:
      if (wp == kTimerId && !g_xs.running) run_program();
      return 0;
    case plat::msg::close:
      // The program owns the run once it started: a close request is left for it to see.
      if (g_xs.running) {
        g_xs.close_requested = true;
        return 0;
      }
      break;
    case plat::msg::destroy:
      if (hwnd == g_xs.form) {
        g_xs.form = 0;
        plat::post_quit(0);
      }
      return 0;
    default:
      break;
  }
  return plat::default_window_proc(hwnd, kind, wp, lp);
}

// Takes and handles every message that waits, without waiting; true when there was one.
bool pump() {
  bool any = false;
  plat::Message m;
  while (plat::peek_message(m, true)) {
    any = true;
    if (m.kind == plat::msg::quit) {
      g_xs.close_requested = true;
      continue;
    }
    plat::translate_message(m);
    plat::dispatch_message(m);
  }
  return any;
}

// Waits once in the platform's message wait (the script runs there; the idle message ends
// it at the latest) and handles what arrived.
void wait_once() {
  plat::Message m;
  if (!plat::get_message(m)) {
    g_xs.close_requested = true;
    return;
  }
  plat::translate_message(m);
  plat::dispatch_message(m);
  pump();
}

// What reaches the form while a message box or the entry dialog runs is not input for the
// program, which only takes what its polls gather: the events queued meanwhile are dropped.
void drop_events_after(size_t kept) {
  while (g_xs.queue.size() > kept) g_xs.queue.pop_back();
}

}  // namespace

XsState& xs_state() { return g_xs; }

void xs_reset_state() {
  if (g_xs.form && plat::is_window(g_xs.form)) {
    const plat::Hwnd form = g_xs.form;
    g_xs.form = 0;
    plat::destroy_window(form);
  }
  g_xs = XsState{};
}

plat::Hwnd xs_form() { return g_xs.form; }
const XsEvent& xs_event() { return g_xs.ev; }
bool xs_close_requested() { return g_xs.close_requested; }

plat::Hwnd xs_create_form(bool no_timer) {
  plat::WindowClass wc;
  wc.name = kFormClass;
  wc.proc = form_proc;
  wc.style = plat::class_style::dblclks;
  wc.background = 0;
  plat::register_class(wc);
  // The colour table is chosen once, from the environment at the start.
  const char* col = std::getenv("QUORSKCOL");
  g_xs.table = col && std::strcmp(col, "1") == 0 ? 2 : 1;
  g_xs.alt_down = false;
  g_xs.first_show = true;
  g_xs.form = plat::create_window(kFormClass, kFormTitle, kFormStyle, 0, 0, 0, 0);
  plat::show_window(g_xs.form, plat::show::minimized);
  if (!no_timer) plat::set_timer(g_xs.form, kTimerId, kTimerMs);
  return g_xs.form;
}

int xs_win_main(int argc, char** argv, XsProgram program) {
  g_xs.program = program;
  g_xs.argc = argc;
  g_xs.argv = argv;
  plat::display_start();
  plat::script_start_from_env();
  xs_create_form(false);
  plat::Message m;
  while (plat::get_message(m)) {
    plat::translate_message(m);
    plat::dispatch_message(m);
  }
  return plat::exit_code();  // 2 after a save that failed
}

// --- slots -----------------------------------------------------------------------------

int xs_clear_slots() {
  for (XsSlot& s : g_xs.slots) s = XsSlot{};
  g_xs.z.clear();
  g_xs.ev.kind = 0;
  g_xs.ev.released = 0;
  g_xs.ev.left_down = 0;
  g_xs.ev.key = 0;
  g_xs.left_down = 0;
  // Keys typed before the program's first screen are the user's input for it and wait for its
  // polls; pointer events name places on windows that are gone and are let go.
  std::erase_if(g_xs.queue, [](const XsEvent& e) { return e.kind != kXsKey; });
  for (XsEvent& e : g_xs.queue) e.window = 0;
  return 0;
}

int xs_reset() {
  xs_clear_slots();
  if (g_xs.form) plat::move_window(g_xs.form, 4, 4, 1016, 760);
  return 0;
}

int xs_new_slot(int x, int y, int w, int h) {
  for (int n = 0; n < kXsSlotCount; ++n) {
    XsSlot& s = g_xs.slots[n];
    if (s.used) continue;
    s = XsSlot{};
    s.used = true;
    s.x = x;
    s.y = y;
    s.w = w;
    s.h = h;
    s.image_w = w >= 800 ? w + 100 : 1000;
    s.image_h = h >= 400 ? h + 100 : 700;
    return n;
  }
  return -1;
}

int xs_create_window(int x, int y, int w, int h) {
  const int n = xs_new_slot(x, y, w, h);
  if (n < 0) return n;
  g_xs.slots[n].window = true;
  g_xs.z.push_back(n);
  xs_changed();
  return n;
}

int xs_create_pixmap(int w, int h) { return xs_new_slot(0, 0, w, h); }

int xs_free_slot(int slot) {
  if (slot < 0 || slot >= kXsSlotCount || !g_xs.slots[slot].used) return 0;
  const bool shown = g_xs.slots[slot].window;
  g_xs.slots[slot] = XsSlot{};
  g_xs.z.erase(std::remove(g_xs.z.begin(), g_xs.z.end(), slot), g_xs.z.end());
  if (g_xs.mouse_owner == slot) g_xs.mouse_owner = kNoTarget;
  if (shown && g_xs.form) {
    xs_changed();
    plat::update_window(g_xs.form);
  }
  return 0;
}

int xs_destroy_window(int slot) { return xs_free_slot(slot); }
int xs_destroy_pixmap(int slot) { return xs_free_slot(slot); }

int xs_select(int slot) {
  g_xs.current_window = slot;
  return 0;
}

int xs_select_pixmap(int slot) {
  g_xs.current_pixmap = slot;
  return 0;
}

XsSlotInfo xs_slot_info(int slot) {
  if (slot < 0 || slot >= kXsSlotCount || !g_xs.slots[slot].used) return {};
  const XsSlot& s = g_xs.slots[slot];
  return {true, s.window, s.x, s.y, s.w, s.h};
}

plat::Bitmap* xs_slot_room(int slot, const plat::Rect& need) {
  if (slot < 0 || slot >= kXsSlotCount || !g_xs.slots[slot].used) return nullptr;
  XsSlot& s = g_xs.slots[slot];
  s.drawn = true;
  const plat::Rect cover = need.intersect({0, 0, s.image_w, s.image_h});
  if (cover.right <= s.image.width() && cover.bottom <= s.image.height()) return &s.image;
  // Grown at once to the window too, so that drawing inside it never grows it again.
  const int w = std::min(s.image_w, std::max({cover.right, s.image.width(), s.w}));
  const int h = std::min(s.image_h, std::max({cover.bottom, s.image.height(), s.h}));
  plat::Bitmap grown(w, h);
  if (!s.image.empty()) {
    const plat::Surface& from = *s.image.surface();
    plat::Surface& to = *grown.surface();
    for (int y = 0; y < from.height; ++y)
      std::copy_n(&from.pixels[static_cast<size_t>(y) * from.width], from.width, &to.pixels[static_cast<size_t>(y) * to.width]);
  }
  s.image = grown;
  return &s.image;
}

plat::Bitmap* xs_slot_image(int slot) {
  if (slot < 0 || slot >= kXsSlotCount || !g_xs.slots[slot].used) return nullptr;
  const XsSlot& s = g_xs.slots[slot];
  return xs_slot_room(slot, {0, 0, s.image_w, s.image_h});
}

plat::Surface* xs_slot_surface(int slot) {
  plat::Bitmap* image = xs_slot_image(slot);
  return image ? image->surface() : nullptr;
}

// --- events ----------------------------------------------------------------------------

int xs_poll_event(uint8_t* key, int* x, int* y, int* window) {
  XsEvent& e = g_xs.ev;
  if (g_xs.repeat) {
    g_xs.repeat = false;
    xw_map_key(e.key, key);
    *x = -1;
    *y = -1;
    *window = g_xs.repeat_window;
    return -1;
  }
  if (g_xs.first_show && g_xs.form && plat::is_iconic(g_xs.form)) {
    g_xs.first_show = false;
    plat::show_window(g_xs.form, plat::show::restore);
    plat::set_focus(g_xs.form);
  }
  *key = 0;
  *x = -1;
  *y = -1;
  // The events of one batch are handed out one a poll; the platform is asked again only
  // when they are all out. A busy poll would spin a core and starve a script: with nothing
  // pending, wait once.
  if (g_xs.queue.empty() && !pump() && g_xs.queue.empty()) wait_once();
  if (g_xs.queue.empty()) {
    e.kind = kXsNone;
    e.key = 0;
    e.released = 0;
    e.window = g_xs.last_window;
  } else {
    e = g_xs.queue.front();
    g_xs.queue.pop_front();
  }
  int result = 0;
  switch (e.kind) {
    case kXsLeft:
    case kXsRight:
      *x = e.x;
      *y = e.y;
      result = (e.kind == kXsLeft ? 3 : 5) * (e.released ? -1 : 1);
      break;
    case kXsMiddle:
      *x = e.x;
      *y = e.y;
      result = e.released ? -4 : 4;
      break;
    case kXsKey:
      result = 1;
      xw_map_key(e.key, key);
      g_xs.repeat_window = e.window;
      g_xs.repeat = true;
      break;
    case kXsMotion:
      *x = e.x;
      *y = e.y;
      result = 2;
      break;
    default:
      break;
  }
  *window = e.window;
  return result;
}

// --- services --------------------------------------------------------------------------

namespace {

int confirm_box(const char* text, uint32_t flags) {
  const size_t kept = g_xs.queue.size();
  const int id = plat::message_box(g_xs.form, text ? text : "", "確認", flags);
  pump();
  if (id == plat::id::ok) pump();
  drop_events_after(kept);
  return id == plat::id::ok ? 1 : 0;
}

}  // namespace

int xs_message_box(const char* text) { return confirm_box(text, plat::mb::ok); }

int xs_refuse(const char* text) { return confirm_box(text, plat::mb::ok | plat::mb::to_stderr); }

int xs_windows_dir(char* buf) {
  const std::string dir = plat::sjis_cut(plat::windows_dir(), kXsWindowsDirBuffer - 1);
  std::memcpy(buf, dir.c_str(), dir.size() + 1);
  return 0;
}

int xs_wide_dialog(plat::Hwnd owner, char* text, int size) {
  if (!text || size < 1) return 0;
  plat::DialogTemplate t;
  t.caption = "全角入力";
  t.style = plat::style::popup | plat::style::caption | plat::style::sysmenu | plat::ds::center;
  t.cx = 295;
  t.cy = 25;
  t.items.push_back({kWideEdit, plat::ctl::edit_class, plat::style::tab_stop | plat::style::border,
                     std::string(text, strnlen(text, static_cast<size_t>(size))), 5, 5, 251, 13});
  t.items.push_back({kWideButton, plat::ctl::button_class, plat::style::tab_stop, "入力", 261, 5, 29, 17});
  std::string result;
  const size_t kept = g_xs.queue.size();
  plat::dialog_box(t, owner, [&](plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam) -> plat::LResult {
    if (kind != plat::msg::command) return 0;
    const int id = static_cast<int>(wp & 0xFFFF);
    // The button and the title bar's close (Cancel) both take the text.
    if (id != kWideButton && id != plat::id::cancel) return 0;
    result = plat::window_text(plat::find_child(dlg, kWideEdit));
    plat::end_dialog(dlg, id);
    return 1;
  });
  drop_events_after(kept);
  result = plat::sjis_cut(result, std::min(kXsWideText, size - 1));
  std::memcpy(text, result.c_str(), result.size() + 1);
  return 0;
}

int xs_edit_wide_buffer(int, int, char* buffer, int len, int pos) {
  if (!buffer || len < 0 || len >= kXsWideWork || pos < 0 || pos > len) return 0;
  char work[kXsWideWork] = {};
  std::memcpy(work, buffer, static_cast<size_t>(len));
  work[len] = '\0';
  xs_wide_dialog(g_xs.form, work + pos, len - pos + 1);
  std::memcpy(buffer, work, static_cast<size_t>(len));
  return 0;
}
