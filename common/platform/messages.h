// Messages: the program's message queue (blocking take, peek, translate, dispatch, default
// handling, post and send), mouse capture, the cursor, timers and the idle wake-up.
//
// Order of delivery: characters made by translate_message, posted messages, the quit
// message, input (one device event at a time, turned into messages: see input.h), paint,
// due timers; then, in get_message only, the script (VERTA_SCRIPT) or the display back end
// is asked for more input; with nothing at all an idle message arrives every idle_interval_ms.
//
// Parameter packing:
// - mouse messages: wp the button and modifier state (mk::), lp x in the low and y in the
//   high 16 bits, signed, client pixels (with capture they may lie outside the client area).
// - key_down / key_up: wp the virtual key (vk::), lp the key data: repeat count in bits 0-15,
//   scan code in bits 16-23, extended key bit 24, previous state bit 30, transition bit 31.
// - character: wp one Shift-JIS byte. A double-byte character arrives as two character
//   messages, its lead byte first and then its trail byte; lp is the key data of the key
//   that made it (0 for text from an input method).
// - mouse_wheel: the delta (a multiple of wheel_delta, positive away from the user) in the
//   high 16 bits of wp, the mk:: state in the low; lp the screen position packed as above.
// - size: lp the client width in the low and height in the high 16 bits.
// - command: wp the command id (low 16 bits) and notification (high 16 bits), lp the control.
// - timer: wp the timer id.
// - close: a user's close request; the default handling destroys the window.
// - nc_paint and create are sent, never queued; size and destroy are sent as well.
#pragma once

#include <cstdint>

#include "common/platform/window.h"

namespace plat {

// Message kinds. Kinds from user_first on are free for modules and programs.
namespace msg {
constexpr uint32_t none = 0;
constexpr uint32_t create = 1;       // lp: const CreateParams*
constexpr uint32_t destroy = 2;
constexpr uint32_t size = 3;
constexpr uint32_t move = 4;         // lp: new client origin (screen or parent client), packed
constexpr uint32_t paint = 5;
constexpr uint32_t nc_paint = 6;
constexpr uint32_t close = 7;
constexpr uint32_t quit = 8;         // wp: the exit code given to post_quit
constexpr uint32_t set_text = 9;     // lp: const std::string* (Shift-JIS)
constexpr uint32_t get_text = 10;    // lp: std::string* to fill
constexpr uint32_t set_focus = 11;   // wp: the window that lost the focus
constexpr uint32_t kill_focus = 12;  // wp: the window that gets the focus
constexpr uint32_t activate = 13;    // wp: 1 when activated, 0 when deactivated
constexpr uint32_t enable = 14;      // wp: 1 enabled, 0 disabled
constexpr uint32_t show = 15;        // wp: 1 shown, 0 hidden
constexpr uint32_t command = 16;
constexpr uint32_t timer = 17;
constexpr uint32_t idle = 18;        // the idle wake-up; hwnd 0
constexpr uint32_t erase_background = 19;
constexpr uint32_t key_down = 0x20;
constexpr uint32_t key_up = 0x21;
constexpr uint32_t character = 0x22;
constexpr uint32_t mouse_move = 0x30;
constexpr uint32_t left_down = 0x31;
constexpr uint32_t left_up = 0x32;
constexpr uint32_t left_dblclk = 0x33;
constexpr uint32_t right_down = 0x34;
constexpr uint32_t right_up = 0x35;
constexpr uint32_t right_dblclk = 0x36;
constexpr uint32_t middle_down = 0x37;
constexpr uint32_t middle_up = 0x38;
constexpr uint32_t middle_dblclk = 0x39;
constexpr uint32_t mouse_wheel = 0x3A;
constexpr uint32_t nc_left_down = 0x40;  // a press on the caption or frame; lp screen position
constexpr uint32_t nc_right_down = 0x41;
// A left press on a window that a modal dialog holds disabled (its owner): sent to the active
// window, the dialog, instead of being lost; lp the screen position. A dialog that does not
// take it leaves the press lost as before.
constexpr uint32_t owner_press = 0x42;
constexpr uint32_t capture_changed = 0x50;  // sent to the window losing the capture
constexpr uint32_t help = 0x53;  // F1 in a dialog: wp the focused control's id (0 none), lp that control
constexpr uint32_t user_first = 0x400;

// The name of a kind for logs ("key_down"); "msg_<n>" for kinds without one.
const char* name(uint32_t kind);
}  // namespace msg

// Button and modifier state in the wp of mouse messages.
namespace mk {
constexpr uint32_t left = 1;
constexpr uint32_t right = 2;
constexpr uint32_t shift = 4;
constexpr uint32_t control = 8;
constexpr uint32_t middle = 16;
}  // namespace mk

constexpr int wheel_delta = 120;  // one notch

// Packing helpers.
inline LParam pack_xy(int x, int y) {
  return static_cast<LParam>(static_cast<uint32_t>(static_cast<uint16_t>(x)) |
                             (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16));
}
inline int16_t lo_word(uint64_t v) { return static_cast<int16_t>(v & 0xFFFF); }
inline int16_t hi_word(uint64_t v) { return static_cast<int16_t>((v >> 16) & 0xFFFF); }

struct Message {
  Hwnd hwnd = 0;
  uint32_t kind = msg::none;
  WParam wp = 0;
  LParam lp = 0;
  uint32_t time = 0;  // ms of the message clock (input_time)
  Point pt;           // cursor in screen pixels when the message was made
  uint32_t extra = 0;  // input flags (input.h: input_flag::)
};

constexpr int idle_interval_ms = 50;  // the idle message comes at least this often

// Takes the next message, waiting for one. False when it is the quit message (m then holds
// it, with the exit code in wp).
bool get_message(Message& m);

// Takes (remove) or looks at the next message without waiting; false when there is none.
// peek never advances the script.
bool peek_message(Message& m, bool remove);

// Makes character messages from a key_down (printable keys with the shift state, Enter 13,
// Escape 27, Tab 9, Backspace 8, Ctrl+letter 1 to 26); they are taken next, before any other
// message. True when it made one.
bool translate_message(const Message& m);
// Drops the character messages that translate_message made from key_down and that are still
// waiting; a window that ended on the key's down message uses it, so that the key's second
// report does not reach the window below. True when one was dropped.
bool drop_translated(const Message& key_down);

// Calls the procedure of the message's window; 0 for no window or the idle message.
LResult dispatch_message(const Message& m);

// The default handling: close destroys the window; paint erases the client (when asked)
// and validates it; nc_paint calls the display's hook; set_text keeps the title; get_text
// gives it; nc_left_down raises and activates the window; everything else gives 0.
LResult default_window_proc(Hwnd hwnd, uint32_t kind, WParam wp, LParam lp);

// Queues a message for a window (or 0 for the thread). Safe from any thread; wakes a
// get_message that waits. A message whose window is gone by the time it would be taken is
// dropped.
void post_message(Hwnd hwnd, uint32_t kind, WParam wp = 0, LParam lp = 0);

// Calls the window's procedure at once (program thread only); 0 for no window.
LResult send_message(Hwnd hwnd, uint32_t kind, WParam wp = 0, LParam lp = 0);

// Asks get_message to return the quit message once the posted messages are taken. Safe
// from any thread.
void post_quit(int exit_code);

// Wakes a get_message that waits (safe from any thread): it looks for input again at once.
void wake_queue();

// Mouse capture: the capturing window gets every mouse message, with client coordinates
// that may lie outside its client area. set_capture returns the previous capture.
Hwnd set_capture(Hwnd hwnd);
void release_capture();
Hwnd get_capture();

// Cursor shapes.
namespace cursor {
constexpr int arrow = 0;
constexpr int cross = 1;
constexpr int wait = 2;
constexpr int ibeam = 3;
}  // namespace cursor
// Sets the cursor shape; returns the previous one.
int set_cursor(int shape);
int cursor_shape();
// The cursor in screen pixels. set_cursor_pos moves it (clamped to the screen) and, as a
// moved mouse does, gives a mouse move to the window under it.
Point cursor_pos();
void set_cursor_pos(Point screen);

// Timers: a timer message for hwnd with wp = id every interval ms (taken when nothing else
// waits; a late timer gives one message, not a burst). Setting an existing id restarts it.
// Returns id, or 0 when interval_ms is not positive.
uint32_t set_timer(Hwnd hwnd, uint32_t id, int interval_ms);
bool kill_timer(Hwnd hwnd, uint32_t id);

// What get_message asks for input when it would otherwise wait.
// The input feed (the script interpreter) may inject input; it returns 0 when it injected
// something, the ms after which it wants to be asked again, or feed_done when it has no
// more to give. It is asked only by get_message, never by peek_message.
constexpr int feed_done = -1;
using InputFeed = int (*)();
void set_input_feed(InputFeed feed);
// True when there is no feed, or when it answered feed_done the last time it was asked: no
// more input will come from it.
bool input_feed_exhausted();
// The display back end's wait: waits up to ms for device input (injecting what arrives
// with the input_* calls) and returns early after its wake function was called, which
// wake_queue and post_message do. Without one the queue waits on its own condition.
struct DisplayWait {
  void (*wait)(int ms) = nullptr;
  void (*wake)() = nullptr;
};
void set_display_wait(const DisplayWait& w);

// The idle interval (idle_interval_ms unless a test changes it; reset restores it).
void set_idle_interval(int ms);

// Number of messages waiting in the posted queue (tests).
int queued_messages();

// Forgets every queued message, input, timer, the capture, the quit request and the cursor
// state (tests).
void reset_messages();

// Starts the user-interface layer once: the screen size, and the script of VERTA_SCRIPT when
// it is set. Called by create_window and get_message; programs need not call it.
void ui_start();

// Resets windows, messages, input and the script (tests).
void reset_ui();

}  // namespace plat
