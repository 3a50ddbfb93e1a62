// Framework events: the platform's window messages turned into the framework's own event
// records (key, point in framework coordinates, slot, code), the event and destroy hooks,
// mouse capture, the cursor position and the message pump of long drawings.
#pragma once

#include <cstdint>

#include "common/framework/fw_slots.h"

// Event codes: the code field of FwEvent (negative codes are releases).
enum EventCode : int32_t {
  ev_none = 0,
  ev_key = 1,          // key down of a mapped key, or a character (key: value or character)
  ev_key_up = -1,      // key up of a mapped key
  ev_move = 2,         // mouse move
  ev_left_down = 3,
  ev_left_up = -3,
  ev_double_click = 4,  // left or right button
  ev_right_down = 5,
  ev_right_up = -5,
  ev_paint = 10,        // paint, or a press on the caption or frame
  ev_size = 20,
  ev_wheel = 30,        // key 0: turned away from the user, 1: towards
  ev_close = 99,        // the user asked to close the slot's window (it stays open)
};

// Key values of the mapped keys.
namespace fw_key {
constexpr uint8_t enter = 13;
constexpr uint8_t shift = 0;
constexpr uint8_t escape = 27;
constexpr uint8_t left = 240;
constexpr uint8_t right = 241;
constexpr uint8_t up = 242;
constexpr uint8_t down = 243;
constexpr uint8_t del = 25;
constexpr uint8_t decimal = 0;  // numeric-pad point
}  // namespace fw_key

// The event record; the caller owns it. x and y are framework coordinates of the event's slot.
struct FwEvent {
  uint8_t key = 0;
  int16_t x = 0;
  int16_t y = 0;
  int32_t slot = 0;  // slot of the window the message was for
  int32_t code = 0;  // EventCode
};

// Takes exactly one message (waiting for one), translates and dispatches it and reports the
// event it gave: its code, 0 when it gave none (the record then keeps its earlier key, x, y
// and code; only the slot may have been written), or for a command message the command
// identifier. The current slot is the same afterwards. The event hook sees the record of
// every message taken.
int fw_get_event(FwEvent* event);
// Calls fw_get_event until it gives a non-zero value; returns it as a 16-bit number.
int16_t fw_wait_event(FwEvent* event);

// A loop that ends on the key-down event of the message just taken calls this: the character
// message of the same press (Escape gives both) is dropped, so that the one press does not
// end the loop that runs next as well. Returns 1 when one was dropped, 0 when none waits.
int16_t fw_drop_key_char();

// The event hook (called with the record of every message fw_get_event takes) and the
// destroy hook (called when a window of the main procedure is destroyed); nullptr turns a
// hook off. Return 0.
int16_t fw_set_event_hook(FwEventHook hook);
int16_t fw_set_destroy_hook(FwDestroyHook hook);

// on non-zero: the mouse is captured to the slot's window; 0 releases it. Returns 0.
int16_t fw_capture(int16_t on, int16_t slot);
// set non-zero: moves the cursor to point (screen pixels); 0: writes the cursor's screen
// position into point. Returns 0.
int16_t fw_cursor_pos(int16_t set, int16_t point[2]);

// Takes one message without waiting and dispatches it: 1 when it was a left button down,
// else 0 (also when there was none). Long drawings call it between items and stop on 1.
// Weak: the recognition program defines its own that returns 0 and takes nothing.
int16_t fw_pump();
