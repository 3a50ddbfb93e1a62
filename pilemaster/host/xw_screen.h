// Screen drawing and event interface of the pile master program: numbered windows and
// off-screen images in one table of 50 entries, text at 8 x 16 character cells or at pixel
// positions on a background box, remembered colours, and the next event with the program's
// one-byte key codes and the number of the window it happened in.
#pragma once

#include <cstdint>

constexpr int kXwWindows = 50;

// One entry of the window table; free when both slots are -1.
struct XwWindow {
  int32_t x, y;  // place on the work panel as created (0, 0 for an off-screen image)
  int32_t w, h;  // size as created
  int32_t background;   // colour number it was filled with
  int32_t window_slot;  // host slot of a window, -1 for none
  int32_t pixmap_slot;  // host slot of an off-screen image, -1 for none
};

// Event codes of xw_next_event.
constexpr int kXwNothing = 0, kXwKey = 1, kXwKeyAgain = -1, kXwMotion = 2;

// Key code bytes of xw_map_key the program acts on.
constexpr uint8_t kXwLeft = 240, kXwRight = 241, kXwUp = 242, kXwDown = 243, kXwF9 = 144, kXwF10 = 145,
                  kXwDelete = 25, kXwEscape = 27, kXwEnter = 13;

int xw_init();
// A window at (x, y) of w x h filled with the background colour: the lowest free entry, which
// becomes the current window (the font "8x16" selected, the form painted); -1 when all 50
// are in use.
int xw_create_window(int x, int y, int w, int h, int background);
// An off-screen image of w x h filled with the background colour: the lowest free entry
// (the current off-screen number does not change); -1 when all are in use.
int xw_create_pixmap(int w, int h, int background);
// Destroy the window or off-screen image of an entry. 0; -1 for a number not in use.
int xw_destroy_window(int n);
int xw_destroy_pixmap(int n);
// Make a window (off-screen image) in use current: n, or -1 (nothing changed) when it is
// not in use.
int xw_select_window(int n);
int xw_select_pixmap(int n);
// Moves and resizes the current window and clears it black (its entry keeps the values of
// its creation). 0; -1 when the current window is not in use.
int xw_move_window(int x, int y, int w, int h);
// Brings the current window to the front. 0; -1 when it is not in use.
int xw_raise_window();
int xw_bell(int a, int b);

int xw_set_fg(int n);
int xw_set_bg(int n);
// Text in the remembered foreground on a box in the remembered background, 8 pixels a byte:
// at column col, row row (box from 16 * row + 2, 16 high), or at pixel x with baseline y
// (box from y - 14). Target 0 the current window, otherwise the current off-screen image.
// Both leave the host's line and fill colour at the background. 0; -1 when the target is
// not in use.
int xw_text_cell(int target, int col, int row, const char* text);
int xw_text(int target, int x, int y, const char* text);

// One poll of the host: the event code, with window set to the entry whose window the host
// reported; 0 (window left as it was) when no entry holds that host slot. x, y in the
// window's pixels (-1 for keys); key set for codes 1 and -1.
int xw_next_event(uint8_t* key, int* x, int* y, int* window);
// The key code byte of a host key (keysym or character): the table's byte, else the low byte.
int xw_map_key(uint16_t key, uint8_t* byte);
// Whether the key of the last key event (code 1 or -1) is a typed character byte from 0x80
// up (a byte of a double-byte character, a half-width kana) rather than the function or
// cursor key whose code byte has the same value.
bool xw_key_is_text_byte();

// The table and the current numbers (tests).
const XwWindow& xw_window(int n);
int xw_current_window();
int xw_current_pixmap();
