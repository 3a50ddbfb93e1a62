// Input: device events queued by the back ends and tests, turned into window messages on
// the program's thread (targets, capture, double clicks, key data, key state).
#include "common/platform/input.h"

#include <array>
#include <atomic>
#include <condition_variable>  // steady_clock without <chrono>, whose unit names do not convert to CP932
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>

#include "common/platform/ui_internal.h"

namespace plat {

namespace {

// Carries input from any thread to window messages on the program's thread. The input_* calls fill
// a DeviceEvent, and queue stamps it with the message clock, appends it under the mutex and wakes
// the message queue. Later convert_next_input takes one event at a time and hands it to a convert
// function, which updates the keys, buttons and cursor, picks a target window and pushes the
// messages. That state therefore follows the events converted so far, not those still queued. One
// event may give no message, one or several.
enum class Device { key, chars, move, button, wheel, close };

// One shape for all devices; the unused fields keep their defaults. Only moves fill pt: a button
// or wheel event takes the cursor as it stands when the event is converted.
struct DeviceEvent {
  Device device = Device::key;
  int code = 0;  // virtual key, button or wheel delta
  bool down = false;
  uint32_t key_data = 0;
  uint32_t flags = 0;
  Point pt;
  Hwnd hwnd = 0;
  std::string text;
  uint32_t time = 0;
};

// The last client-area press that may become the first half of a double click. It is cleared by a
// completed double click and by button events outside the client area.
struct LastPress {
  bool valid = false;
  Hwnd hwnd = 0;
  int btn = 0;
  uint32_t time = 0;
  Point pt;
};

struct InputState {
  // Shared with other threads.
  std::mutex mu;
  std::deque<DeviceEvent> events;  // guarded by mu
  // The clock fields are atomic because input_time reads them from whichever thread queues an
  // event, without taking mu.
  std::atomic<uint32_t> time_offset{0};
  std::atomic<bool> time_frozen{false};
  std::atomic<uint32_t> frozen_at{0};  // the clock's reading when it was stopped

  // The program's thread only.
  std::array<bool, vk::count> keys{};
  std::array<bool, 3> buttons{};
  Point cursor;
  // Starts off the cursor's own (0, 0), so that a first move to (0, 0) still counts as a move.
  Point last_move{-1, -1};  // where the last mouse move was delivered from
  LastPress last;
};

InputState& input_state() {
  static InputState s;
  return s;
}

// The first call fixes the zero point of the clock; later calls return the same point.
const std::chrono::steady_clock::time_point& clock_start() {
  static const auto start = std::chrono::steady_clock::now();
  return start;
}

void queue(DeviceEvent e) {
  // Stamped when queued, not when converted, so a program that is slow to take messages does not
  // stretch the time between two presses.
  e.time = input_time();
  auto& s = input_state();
  {
    std::lock_guard lock(s.mu);
    s.events.push_back(std::move(e));
  }
  // Called after the lock is released, so a woken thread does not have to wait for it.
  wake_queue();
}

// Scan codes of the usual (Japanese 106-key) keyboard, set 1.
struct ScanEntry {
  int vkey;
  int scan;
  bool extended;
};
// Some keys share a scan code and differ only in the extended flag: 0x35 is oem_slash without it
// and divide with it, 0x53 is decimal without it and del with it.
constexpr ScanEntry scan_table[] = {
    {vk::back, 0x0E, false},     {vk::tab, 0x0F, false},        {vk::enter, 0x1C, false},
    {vk::shift, 0x2A, false},    {vk::control, 0x1D, false},    {vk::alt, 0x38, false},
    {vk::pause, 0x45, false},    {vk::caps_lock, 0x3A, false},  {vk::escape, 0x01, false},
    {vk::space, 0x39, false},    {vk::page_up, 0x49, true},     {vk::page_down, 0x51, true},
    {vk::end, 0x4F, true},       {vk::home, 0x47, true},        {vk::left, 0x4B, true},
    {vk::up, 0x48, true},        {vk::right, 0x4D, true},       {vk::down, 0x50, true},
    {vk::insert, 0x52, true},    {vk::del, 0x53, true},         {vk::multiply, 0x37, false},
    {vk::add, 0x4E, false},      {vk::subtract, 0x4A, false},   {vk::decimal, 0x53, false},
    {vk::divide, 0x35, true},    {vk::oem_colon, 0x28, false},  {vk::oem_semicolon, 0x27, false},
    {vk::oem_comma, 0x33, false}, {vk::oem_minus, 0x0C, false}, {vk::oem_period, 0x34, false},
    {vk::oem_slash, 0x35, false}, {vk::oem_at, 0x1A, false},    {vk::oem_lbracket, 0x1B, false},
    {vk::oem_yen, 0x7D, false},  {vk::oem_rbracket, 0x2B, false}, {vk::oem_caret, 0x0D, false},
    {vk::oem_backslash, 0x73, false},
};

// Letters by keyboard row, for their scan codes.
constexpr const char* letter_rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
// Codes run on along a row, so 'S', second in its row, is 0x1E + 1 = 0x1F.
constexpr int letter_row_start[] = {0x10, 0x1E, 0x2C};

// Numeric pad digits 0 to 9.
constexpr int numpad_scan[] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};

// Characters of the punctuation keys, plain and shifted.
struct CharEntry {
  int vkey;
  char plain;
  char shifted;
};
constexpr CharEntry char_table[] = {
    {vk::oem_colon, ':', '*'},   {vk::oem_semicolon, ';', '+'}, {vk::oem_comma, ',', '<'},
    {vk::oem_minus, '-', '='},   {vk::oem_period, '.', '>'},    {vk::oem_slash, '/', '?'},
    {vk::oem_at, '@', '`'},      {vk::oem_lbracket, '[', '{'},  {vk::oem_yen, '\\', '|'},
    {vk::oem_rbracket, ']', '}'}, {vk::oem_caret, '^', '~'},    {vk::oem_backslash, '\\', '_'},
};
// Indexed by the digit, with a zero byte holding the place of 0: index 2 is the double quote.
constexpr char shifted_digits[] = "\0!\"#$%&'()";  // Shift+0 gives nothing

// Packs repeat count 1 in the low word, the scan code from bit 16, the extended flag in bit 24 and
// the two state bits on top. Enter gives 0x001C0001 when first pressed, 0x401C0001 on auto-repeat
// and 0xC01C0001 on release.
uint32_t make_key_data(int vkey, bool down, bool was_down) {
  bool ext = false;
  int scan = scan_code(vkey, &ext);
  uint32_t d = 1u | (static_cast<uint32_t>(scan & 0xFF) << 16);
  if (ext) d |= 1u << 24;
  if (!down || was_down) d |= 1u << 30;  // previous state: down
  if (!down) d |= 1u << 31;              // transition: released
  return d;
}

// One disabled window among the parents is enough to refuse input. For 0 the loop does not run and
// the last line answers false.
bool takes_input(Hwnd h) {
  for (Hwnd w = h; w; w = window_parent(w))
    if (!is_enabled(w) || !is_window(w)) return false;
  return h != 0 && is_visible(h);
}

// The window that gets keyboard input: the focus, else the active window.
Hwnd key_target() {
  Hwnd f = get_focus();
  if (f && takes_input(f)) return f;
  Hwnd a = active_window();
  return a && takes_input(a) ? a : 0;
}

// The time is that of the device event, but the position is the cursor at conversion, so
// convert_mouse has to update the cursor before it calls this.
Message make(Hwnd h, uint32_t kind, WParam wp, LParam lp, const DeviceEvent& e) {
  Message m;
  m.hwnd = h;
  m.kind = kind;
  m.wp = wp;
  m.lp = lp;
  m.time = e.time;
  m.pt = input_state().cursor;
  m.extra = e.flags;
  return m;
}

void convert_key(const DeviceEvent& e) {
  auto& s = input_state();
  // Keeps the index into keys in range; codes outside 1 to 255 are dropped.
  if (e.code <= 0 || e.code >= vk::count) return;
  bool was = s.keys[e.code];
  // Recorded before a target is looked for: a release with no window to receive it must still
  // clear the key, or it would seem held from then on.
  s.keys[e.code] = e.down;
  uint32_t data = e.key_data ? e.key_data : make_key_data(e.code, e.down, was);
  Hwnd t = key_target();
  if (!t) return;
  ui::push_input_message(make(t, e.down ? msg::key_down : msg::key_up, static_cast<WParam>(e.code),
                              static_cast<LParam>(data), e));
}

void convert_chars(const DeviceEvent& e) {
  Hwnd t = key_target();
  if (!t) return;
  // The bytes are read as unsigned so that values from 0x80 up do not turn negative on the way to
  // wp. The bytes 0x82 0xA0 give two messages, 0x82 and then 0xA0.
  for (unsigned char c : e.text) ui::push_input_message(make(t, msg::character, c, 0, e));
}

// These three tables are indexed by button code and must keep the order left 0, right 1, middle 2.
constexpr uint32_t down_kinds[] = {msg::left_down, msg::right_down, msg::middle_down};
constexpr uint32_t up_kinds[] = {msg::left_up, msg::right_up, msg::middle_up};
constexpr uint32_t dbl_kinds[] = {msg::left_dblclk, msg::right_dblclk, msg::middle_dblclk};

// The window that gets a mouse message at the cursor: the capture, else the window under
// it; hit tells whether the point is in its client area.
Hwnd mouse_target(int* hit) {
  Point p = input_state().cursor;
  Hwnd cap = get_capture();
  // A capture counts as a hit in the client area wherever the cursor is, so a drag that leaves the
  // window keeps getting moves and its release.
  if (cap) {
    *hit = hit::client;
    return cap;
  }
  Hwnd h = window_from_point(p);
  *hit = h ? hit_test(h, p) : hit::nowhere;
  return h;
}

// Cursor and button state change first, even when the event then reaches no window. After that the
// target is found and checked, and the event is sorted into move, press outside the client area,
// release, double click or plain press.
void convert_mouse(const DeviceEvent& e) {
  auto& s = input_state();
  if (e.device == Device::move) {
    s.cursor = e.pt;
    if (e.pt == s.last_move) return;  // the mouse did not move
    s.last_move = e.pt;
  } else {
    // Guards the index into buttons here and into the message tables further down.
    if (e.code < 0 || e.code > 2) return;
    s.buttons[e.code] = e.down;
  }
  int hit = hit::nowhere;
  Hwnd t = mouse_target(&hit);
  if (!t || !takes_input(top_level_of(t)) || !is_enabled(t)) {
    // No window, or disabled: input is lost. A left press on a window that a modal dialog
    // holds disabled is told to the dialog, which may end on it.
    if (t && e.device != Device::move && e.down && e.code == button::left && is_visible(t)) {
      Hwnd a = active_window();
      // The active window must be a different one: a press on a disabled control inside the active
      // window itself is told to nobody.
      if (a && a != top_level_of(t) && takes_input(a))
        ui::push_input_message(make(a, msg::owner_press, 0, pack_xy(s.cursor.x, s.cursor.y), e));
    }
    return;
  }
  // With a capture this point can lie outside the client area and be negative.
  Point c = screen_to_client(t, s.cursor);
  LParam lp = pack_xy(c.x, c.y);
  // Read after the button was recorded, so a left press carries mk::left and a left release does
  // not.
  WParam keys = ui::mouse_key_state();

  if (e.device == Device::move) {
    // Over the caption or frame the cursor is still updated, but no message is made.
    if (hit == hit::client) ui::push_input_message(make(t, msg::mouse_move, keys, lp, e));
    return;
  }
  if (hit != hit::client) {
    // Presses on the caption or frame; releases there reach nobody.
    s.last.valid = false;
    if (e.down && e.code != button::middle)
      ui::push_input_message(make(t, e.code == button::left ? msg::nc_left_down : msg::nc_right_down, 0,
                                  pack_xy(s.cursor.x, s.cursor.y), e));
    return;
  }
  // A release leaves the remembered press alone; otherwise the second press could not find the
  // first.
  if (!e.down) {
    ui::push_input_message(make(t, up_kinds[e.code], keys, lp, e));
    return;
  }
  if (!(window_style(top_level_of(t)) & style::no_activate))
    ui::activate(top_level_of(t));  // a press raises and activates its window
  // Tested again after the activation: a window that is gone by now gets no press and is not
  // remembered.
  if (!is_window(t)) return;
  const WindowClass* cls = window_class(t);
  // Both limits are inclusive: presses at 1000 and 1500 ms pair up, at 1000 and 1501 they do not.
  // The unsigned difference stays right when the clock wraps past zero between them.
  bool dbl = s.last.valid && s.last.hwnd == t && s.last.btn == e.code && e.time - s.last.time <= double_click_ms &&
             std::abs(s.cursor.x - s.last.pt.x) <= double_click_distance &&
             std::abs(s.cursor.y - s.last.pt.y) <= double_click_distance;
  if (dbl && cls && (cls->style & class_style::dblclks)) {
    // Forgotten at once, so a third quick press is a plain press and can start a new pair.
    s.last.valid = false;
    ui::push_input_message(make(t, dbl_kinds[e.code], keys, lp, e));
    return;
  }
  s.last = LastPress{true, t, e.code, e.time, s.cursor};
  ui::push_input_message(make(t, down_kinds[e.code], keys, lp, e));
}

void convert_wheel(const DeviceEvent& e) {
  auto& s = input_state();
  // The wheel goes to the keyboard's window; the capture or the window under the cursor is used
  // only when there is none.
  Hwnd t = key_target();
  if (!t) {
    int hit = hit::nowhere;
    t = mouse_target(&hit);
  }
  if (!t || !takes_input(t)) return;
  // The delta is cut to 16 bits and put above the key state, with its sign kept in two's
  // complement: -120 becomes 0xFF88 in the upper half.
  WParam wp = (static_cast<WParam>(static_cast<uint16_t>(e.code)) << 16) | ui::mouse_key_state();
  ui::push_input_message(make(t, msg::mouse_wheel, wp, pack_xy(s.cursor.x, s.cursor.y), e));
}

}  // namespace

void input_key(int vkey, bool down, uint32_t key_data, uint32_t flags) {
  DeviceEvent e;
  e.device = Device::key;
  e.code = vkey;
  e.down = down;
  e.key_data = key_data;
  e.flags = flags;
  queue(std::move(e));
}

void input_chars(std::string_view sjis) {
  // Empty text queues nothing and does not wake the program.
  if (sjis.empty()) return;
  DeviceEvent e;
  e.device = Device::chars;
  e.text = std::string(sjis);
  queue(std::move(e));
}

void input_mouse_move(Point screen) {
  DeviceEvent e;
  e.device = Device::move;
  e.pt = screen;
  queue(std::move(e));
}

void input_mouse_button(int btn, bool down) {
  DeviceEvent e;
  e.device = Device::button;
  e.code = btn;
  e.down = down;
  queue(std::move(e));
}

void input_wheel(int delta) {
  DeviceEvent e;
  e.device = Device::wheel;
  e.code = delta;
  queue(std::move(e));
}

void input_close(Hwnd hwnd) {
  DeviceEvent e;
  e.device = Device::close;
  e.hwnd = hwnd;
  queue(std::move(e));
}

namespace {

// Cut to 32 bits, so it starts again from zero after about 49.7 days.
uint32_t clock_ms() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - clock_start());
  return static_cast<uint32_t>(ms.count());
}

}  // namespace

// The added time counts on a stopped clock too: stopped at 1000 and advanced by 600, it reads
// 1600.
uint32_t input_time() {
  auto& s = input_state();
  uint32_t base = s.time_frozen.load() ? s.frozen_at.load() : clock_ms();
  return base + s.time_offset.load();
}

void advance_input_time(uint32_t ms) { input_state().time_offset += ms; }

void freeze_input_time(bool frozen) {
  auto& s = input_state();
  // Stopping a stopped clock must not take a new reading, or time would jump.
  if (frozen == s.time_frozen.load()) return;
  // Stored before the flag is set, so a thread that sees the clock stopped also finds its reading.
  if (frozen) s.frozen_at = clock_ms();
  s.time_frozen = frozen;
}

bool key_is_down(int vkey) { return vkey > 0 && vkey < vk::count && input_state().keys[vkey]; }

// The table goes first, then the regular runs. '5' gives 0x02 + 4 = 0x06; '0' sits after '9' and
// needs its own line.
int scan_code(int vkey, bool* extended) {
  if (extended) *extended = false;
  for (const ScanEntry& e : scan_table)
    if (e.vkey == vkey) {
      if (extended) *extended = e.extended;
      return e.scan;
    }
  if (vkey >= '1' && vkey <= '9') return 0x02 + (vkey - '1');
  if (vkey == '0') return 0x0B;
  for (int r = 0; r < 3; ++r)
    for (int i = 0; letter_rows[r][i]; ++i)
      if (letter_rows[r][i] == vkey) return letter_row_start[r] + i;
  if (vkey >= vk::numpad0 && vkey <= vk::numpad0 + 9) return numpad_scan[vkey - vk::numpad0];
  // F1 to F10 run on from 0x3B; F11 and F12 do not continue that run.
  if (vkey >= vk::f1 && vkey <= vk::f1 + 9) return 0x3B + (vkey - vk::f1);
  if (vkey == vk::f1 + 10) return 0x57;
  if (vkey == vk::f1 + 11) return 0x58;
  return 0;
}

int key_char(int vkey, bool shift) {
  // These keys give the same character with or without Shift.
  switch (vkey) {
    case vk::enter: return 13;
    case vk::escape: return 27;
    case vk::tab: return 9;
    case vk::back: return 8;
    case vk::space: return ' ';
    case vk::multiply: return '*';
    case vk::add: return '+';
    case vk::subtract: return '-';
    case vk::decimal: return '.';
    case vk::divide: return '/';
    default: break;
  }
  if (vkey >= 'A' && vkey <= 'Z') return shift ? vkey : vkey - 'A' + 'a';
  if (vkey >= '0' && vkey <= '9') return shift ? static_cast<unsigned char>(shifted_digits[vkey - '0']) : vkey;
  if (vkey >= vk::numpad0 && vkey <= vk::numpad0 + 9) return '0' + (vkey - vk::numpad0);
  for (const CharEntry& e : char_table)
    if (e.vkey == vkey) return static_cast<unsigned char>(shift ? e.shifted : e.plain);
  return 0;
}

int pending_input() {
  auto& s = input_state();
  std::lock_guard lock(s.mu);
  return static_cast<int>(s.events.size());
}

// Only the event queue is locked; the other state belongs to the program's thread, so this has to
// run there. Time added by advance_input_time stays.
void reset_input() {
  auto& s = input_state();
  {
    std::lock_guard lock(s.mu);
    s.events.clear();
  }
  s.keys.fill(false);
  s.buttons.fill(false);
  s.cursor = Point{};
  s.last_move = Point{-1, -1};
  s.last = LastPress{};
  freeze_input_time(false);
}

namespace ui {

bool convert_next_input() {
  auto& s = input_state();
  DeviceEvent e;
  {
    // The lock covers only the removal. Conversion can activate windows, and input queued from
    // within it would need the same mutex, which cannot be locked twice by one thread.
    std::lock_guard lock(s.mu);
    if (s.events.empty()) return false;
    e = std::move(s.events.front());
    s.events.pop_front();
  }
  switch (e.device) {
    case Device::key: convert_key(e); break;
    case Device::chars: convert_chars(e); break;
    case Device::move:
    case Device::button: convert_mouse(e); break;
    case Device::wheel: convert_wheel(e); break;
    case Device::close:
      // Checked now rather than when queued, since the window may have been destroyed in between.
      if (is_window(e.hwnd)) push_input_message(make(e.hwnd, msg::close, 0, 0, e));
      break;
  }
  // True means that an event was used up, not that a message came of it.
  return true;
}

Point cursor_point() { return input_state().cursor; }
void set_cursor_point(Point p) { input_state().cursor = p; }

uint32_t mouse_key_state() {
  auto& s = input_state();
  uint32_t k = 0;
  if (s.buttons[button::left]) k |= mk::left;
  if (s.buttons[button::right]) k |= mk::right;
  if (s.buttons[button::middle]) k |= mk::middle;
  if (s.keys[vk::shift]) k |= mk::shift;
  if (s.keys[vk::control]) k |= mk::control;
  return k;
}

}  // namespace ui

}  // namespace plat
