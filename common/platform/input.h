// Input: device events (keys, mouse, wheel, text from an input method, close requests) as
// the display back ends and tests inject them, turned into window messages when the program
// takes messages: hit testing, capture, double clicks, key data and the key state.
//
// The input_* calls are safe from any thread: they only queue the device event and wake the
// queue. The conversion runs on the program's thread, one device event at a time.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/platform/messages.h"

namespace plat {

// Virtual-key codes.
namespace vk {
constexpr int back = 8;
constexpr int tab = 9;
constexpr int enter = 13;
constexpr int shift = 16;
constexpr int control = 17;
constexpr int alt = 18;
constexpr int pause = 19;
constexpr int caps_lock = 20;
constexpr int escape = 27;
constexpr int space = 32;
constexpr int page_up = 33;
constexpr int page_down = 34;
constexpr int end = 35;
constexpr int home = 36;
constexpr int left = 37;
constexpr int up = 38;
constexpr int right = 39;
constexpr int down = 40;
constexpr int insert = 45;
constexpr int del = 46;
constexpr int digit0 = 48;  // '0' to '9' are 48 to 57
constexpr int a = 65;       // 'A' to 'Z' are 65 to 90
constexpr int numpad0 = 96;  // numeric pad 0 to 9 are 96 to 105
constexpr int multiply = 106;
constexpr int add = 107;
constexpr int subtract = 109;
constexpr int decimal = 110;  // numeric-pad point
constexpr int divide = 111;
constexpr int f1 = 112;       // F1 to F12 are 112 to 123
// Punctuation keys of the Japanese keyboard.
constexpr int oem_colon = 0xBA;      // ':' '*'
constexpr int oem_semicolon = 0xBB;  // ';' '+'
constexpr int oem_comma = 0xBC;      // ',' '<'
constexpr int oem_minus = 0xBD;      // '-' '='
constexpr int oem_period = 0xBE;     // '.' '>'
constexpr int oem_slash = 0xBF;      // '/' '?'
constexpr int oem_at = 0xC0;         // '@' '`'
constexpr int oem_lbracket = 0xDB;   // '[' '{'
constexpr int oem_yen = 0xDC;        // '\' '|'
constexpr int oem_rbracket = 0xDD;   // ']' '}'
constexpr int oem_caret = 0xDE;      // '^' '~'
constexpr int oem_backslash = 0xE2;  // '\' '_'
constexpr int count = 256;
}  // namespace vk

// Flags carried in Message::extra.
namespace input_flag {
// The key event's character comes separately (input_char from the back end's text input):
// translate_message makes none from it.
constexpr uint32_t no_translate = 1;
}  // namespace input_flag

// Mouse buttons.
namespace button {
constexpr int left = 0;
constexpr int right = 1;
constexpr int middle = 2;
}  // namespace button

// Double-click time and distance: a second press of the same button on the same window
// within both is a double click.
constexpr uint32_t double_click_ms = 500;
constexpr int double_click_distance = 4;

// A key pressed or released. key_data 0 makes the usual key data from the key's scan code
// (repeat count 1, previous-state and transition bits from the key state); a non-zero
// key_data is delivered as it stands. Pressing a key that is down is an auto-repeat.
void input_key(int vkey, bool down, uint32_t key_data = 0, uint32_t flags = 0);

// Characters from an input method or the back end's text input: each Shift-JIS byte of text
// becomes a character message (a double-byte character as lead then trail byte) for the
// focus window.
void input_chars(std::string_view sjis);

// The mouse moved to a screen point.
void input_mouse_move(Point screen);
// A button pressed or released at the current cursor position.
void input_mouse_button(int btn, bool down);
// The wheel turned by delta (positive away from the user) at the cursor.
void input_wheel(int delta);
// A user's close request for a window (close box, script): a close message is queued.
void input_close(Hwnd hwnd);

// The message clock in ms: a steady clock from the start of the run, plus whatever
// advance_input_time added (so tests can step past the double-click time without waiting).
uint32_t input_time();
void advance_input_time(uint32_t ms);
// Stops (or starts again) the message clock for tests: while it stands, input_time moves only
// by advance_input_time, so a test of the double-click time does not depend on how fast the
// machine runs it. reset_input starts it again.
void freeze_input_time(bool frozen);

// Whether a key is down as far as the messages taken so far tell (vk::shift for either
// shift key, and so on).
bool key_is_down(int vkey);

// The scan code (set 1) the usual keyboard gives for a virtual key; 0 when unknown.
// extended is set for the keys that carry the extended-key bit (arrows, Delete ...).
int scan_code(int vkey, bool* extended = nullptr);

// The character a key gives with the shift state on a Japanese keyboard; 0 for keys that
// give none.
int key_char(int vkey, bool shift);

// Device events queued and not yet turned into messages (tests).
int pending_input();

// Forgets the queued device events, key state, buttons and the double-click memory.
void reset_input();

}  // namespace plat
