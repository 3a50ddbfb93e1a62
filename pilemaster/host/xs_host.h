// Form host of the pile master program: the main form that starts the program in the first
// tick of its timer, the 256 slots that give every window and off-screen image of the program
// a place and a drawing surface on the form, the translation of the form's key and mouse
// messages into polled event records, the message box and the full-width entry dialog, and
// the drawing services on the slots' surfaces (colour numbers, one screen font, one-bit
// patterns).
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/platform/surface.h"
#include "common/platform/window.h"

constexpr int kXsSlotCount = 256;
constexpr int kXsWindowsDirBuffer = 50;  // bytes of the buffer xs_windows_dir fills
constexpr int kXsWideWork = 512;         // bytes of the work area of xs_edit_wide_buffer
constexpr int kXsWideText = 255;         // bytes the entry dialog gives back at the most
constexpr int kXsBmpWork = 655360;       // bytes of one pattern's rows at the most
constexpr int kXsBmpHead = 62;           // bytes before the pixel rows of a pattern file

// Event kinds of XsEvent.
constexpr int kXsNone = 0, kXsLeft = 1, kXsRight = 2, kXsMiddle = 3, kXsKey = 4, kXsMotion = 5;

// The host's event record: one event of a batch of messages.
struct XsEvent {
  int32_t kind;      // kXs...
  int32_t released;  // 0 press, 1 release (button kinds)
  int32_t left_down;  // 1 while the left button is held
  int32_t x, y;      // pointer position in the control under the pointer
  uint16_t key;      // keysym or character (kind 4)
  int32_t window;    // slot under the pointer (0 for the work panel)
};

// --- entry -----------------------------------------------------------------------------

// The process entry: makes the main form "ヴェルタ杭マスター入力" (black, minimised, its timer
// started, which ticks as soon as the form is idle), runs the message loop until the form is
// gone; the first timer tick runs the program (the shell's ks_main) once and closes the form
// when it returns. The program's exit code (plat::exit_code: 0, or 2 after a save that failed).
using XsProgram = int (*)(int argc, char** argv);
int xs_win_main(int argc, char** argv, XsProgram program);

// --- trace ----------------------------------------------------------------------------

// The program's trace lines (what it reads and writes, and what went wrong inside it) go to
// the standard output only when the setting VERTA_TRACE is 1, each flushed at once; a normal
// run writes nothing there.
bool xs_tracing();
void xs_trace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// --- slots -----------------------------------------------------------------------------

// Forgets every slot and clears the event record; of the queue only the keys stay, for the
// program's polls. Places the form at 4, 4, 1,016 x 760. 0.
int xs_reset();
int xs_clear_slots();
// A new slot at (x, y) of the work panel, w x h, taking the lowest free number; a window
// slot gets mouse events, an off-screen slot (at 0, 0, never shown) none. Its surface is
// w + 100 wide when w >= 800 else 1,000, h + 100 high when h >= 400 else 700, black; of it
// only the top-left part that holds what was drawn (and then at least the window) takes
// memory, and black fills need none.
// -1 when all slots are in use.
int xs_create_window(int x, int y, int w, int h);
int xs_create_pixmap(int w, int h);
int xs_new_slot(int x, int y, int w, int h);
// Frees a slot so that its number is given out again; nothing for a slot not in use. 0.
int xs_destroy_window(int slot);
int xs_destroy_pixmap(int slot);
int xs_free_slot(int slot);
// The targets of drawing: the current window (target 0) and off-screen slot (otherwise).
int xs_select(int slot);
int xs_select_pixmap(int slot);

// --- events ----------------------------------------------------------------------------

// One poll: 0 nothing; 1 key (key byte set, x, y -1); 2 motion; 3, 4, 5 press of the left,
// middle, right button, -3, -4, -5 their release; -1 the second report of the previous key
// (without touching the platform). x, y in the window's pixels; window the slot under the
// pointer (for a key, of the last pointer event before it). The events a batch of messages
// gives are queued and handed out one a poll, in order (a double-byte character as two key
// events, lead byte first); motion is queued only when nothing came before it in the batch,
// and a key or button event after it takes its place. The platform is asked again when the
// queue is empty; when nothing is pending then, it waits once in the platform's message
// wait, which returns at the latest with its idle message. Events that reach the form while
// the message box or the entry dialog runs are dropped.
int xs_poll_event(uint8_t* key, int* x, int* y, int* window);

// --- services --------------------------------------------------------------------------

// A modal box with the text, the title "確認" and an OK button; 1 when closed with OK.
int xs_message_box(const char* text);
// The same box for a refusal or a failure that the program's end tells: its line also goes
// to standard error (plat::box_line).
int xs_refuse(const char* text);
// The Windows directory into buf (kXsWindowsDirBuffer bytes): at most 49 bytes, never
// splitting a double-byte character. 0.
int xs_windows_dir(char* buf);
// Full-width entry into the len bytes of buffer from byte pos: the entry dialog on that text;
// the result is cut to the room left (len - pos bytes) without splitting a character and
// copied back. Nothing for len >= 512, a negative len or pos, or pos > len. col, row unused. 0.
int xs_edit_wide_buffer(int col, int row, char* buffer, int len, int pos);
// The entry dialog "全角入力" on the NUL-terminated text in a buffer of size bytes, which it
// overwrites with the edited text (at most min(255, size - 1) bytes, never splitting a
// character), also when the dialog is closed by its title bar. 0.
int xs_wide_dialog(plat::Hwnd owner, char* text, int size);

// --- drawing (target 0: the current window; otherwise the current off-screen slot) -------

int xs_set_fg(int n);
int xs_set_text_fg(int n);
// Looks the name up in the font list; an unknown one prints "Font Select Error !!" and
// selects 0. Text is always drawn in one fixed-pitch 16-pixel face. 0.
int xs_select_font(const char* name);
// Text with its top-left at (x, y - 14), transparent, in the text foreground.
int xs_draw_text(int target, int x, int y, const char* text);
// The rectangle from (x, y) to (x + w, y + h), right and bottom edges excluded.
int xs_fill_rect(int target, int x, int y, int w, int h);
// One-pixel lines in the foreground, the end point not drawn.
int xs_draw_line(int target, int x1, int y1, int x2, int y2);
int xs_draw_polyline(int target, int n, const int* xs, const int* ys);
// Fills (x, y, w, h) of the current window with a pw x ph one-bit pattern (X bitmap bit
// order: leftmost pixel in bit 0; rows of ceil(pw / 8) bytes), tiled from (x, y): set bits
// in colour fg, clear bits in colour bg.
int xs_tile_pattern(int x, int y, int w, int h, int pw, int ph, const uint8_t* bits, int fg, int bg);
// Writes a one-bit image as a bitmap file (rows padded to 4 bytes, last row first, bits
// reversed and inverted: a set source bit becomes colour 0 of the palette). palette: 8
// bytes, blue, green, red, 0 of colours 0 and 1. 0; -1 when the rows do not fit the work
// area or the file cannot be written.
int xs_write_bmp(const char* file, int w, int h, const uint8_t* bits, const uint8_t* palette);
// Places the current window at (x, y), w x h, and clears (0, 0, w, h) of its surface black.
int xs_move_slot(int x, int y, int w, int h);
// Brings the current window above every other slot.
int xs_raise_slot();
// Paints the form at once.
int xs_flush();

// --- inspection (tests, and the screen interface) ---------------------------------------

struct XsSlotInfo {
  bool used;
  bool window;  // a window slot (shown, mouse events); false for an off-screen slot
  int x, y, w, h;
};
XsSlotInfo xs_slot_info(int slot);
// The drawing surface of a slot in use; null otherwise.
plat::Surface* xs_slot_surface(int slot);
// The RGB value (0x00RRGGBB) of a colour number in the table in force.
uint32_t xs_colour(int n);
int xs_font_number();
plat::Hwnd xs_form();
const XsEvent& xs_event();
// True once the user asked to close the main form.
bool xs_close_requested();
// Makes the main form without running the message loop (tests and xs_win_main): the form
// created, the colour table chosen, the timer started unless no_timer. The form's handle.
plat::Hwnd xs_create_form(bool no_timer);
// Back to the state of a new process (tests).
void xs_reset_state();
