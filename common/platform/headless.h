// Headless back end: no display; input comes from tests through these calls or from the
// script named by VERTA_SCRIPT (script.h). The calls queue device input (input.h) that the
// program turns into messages as it takes them.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/platform/input.h"
#include "common/platform/window.h"

namespace plat {

// True when the program runs without a display: VERTA_HEADLESS=1, or neither DISPLAY nor
// WAYLAND_DISPLAY is set.
bool headless_mode();

// Modifier bits of a key combination.
namespace mod {
constexpr uint32_t shift = 1;
constexpr uint32_t control = 2;
constexpr uint32_t alt = 4;
}  // namespace mod

// The virtual key of a key name, without regard to case: Enter (Return), Escape (Esc), Tab,
// Backspace (Back), Space, Delete (Del), Insert (Ins), Home, End, PageUp (PgUp), PageDown
// (PgDn), Left, Right, Up, Down, Shift, Ctrl (Control), Alt, Pause, CapsLock, F1 to F12,
// Num0 to Num9, NumDecimal, NumAdd, NumSubtract, NumMultiply, NumDivide, a letter or digit,
// or one punctuation character that its key gives without Shift ("-", ",", ".", "/", ":",
// ";", "@", "[", "]", "^", "\"). 0 for an unknown name.
int key_from_name(std::string_view name);

// Parses "Ctrl+C", "Shift+Tab", "Ctrl+Shift+F1", "Enter": modifiers joined to the key by
// '+'. False for an unknown name.
bool parse_key_combo(std::string_view combo, int* vkey, uint32_t* mods);

// Presses and releases a key (key down, key up).
void press_key(int vkey);
// Presses a combination: the modifiers down, the key down and up, the modifiers up in
// reverse order. False (nothing queued) for an unknown name.
bool press_keys(std::string_view combo);

// Types Shift-JIS text: printable ASCII through the keys of a Japanese keyboard (Shift held
// where the character needs it), "\n" as Enter, "\t" as Tab, "\b" as Backspace ("\r" is
// skipped); every other character (double-byte, half-width katakana) as characters from an
// input method: a double-byte character as two character messages, lead byte first.
void type_sjis(std::string_view sjis);
// The same for UTF-8 text (converted to Shift-JIS first).
void type_text(std::string_view utf8);

// The mouse at a client position of a window (program thread: reads the window's place).
void mouse_move_to(Hwnd hwnd, Point client);
void mouse_press_at(Hwnd hwnd, Point client, int btn = button::left);
void mouse_release_at(Hwnd hwnd, Point client, int btn = button::left);
void click_at(Hwnd hwnd, Point client, int btn = button::left);
// Two clicks at once (a double click for classes that ask for double clicks).
void double_click_at(Hwnd hwnd, Point client, int btn = button::left);
// Press at from, moves in steps, release at to.
void drag(Hwnd hwnd, Point from, Point to, int btn = button::left, int steps = 4);

// The mouse at a screen position.
void mouse_move_screen(Point screen);
void click_screen(Point screen, int btn = button::left);

// Takes every message that is ready without waiting (peek), translating and dispatching
// each; returns how many it took (tests). The quit message is left alone: it returns then.
int pump_messages();

}  // namespace plat
