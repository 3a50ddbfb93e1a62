// Window slots: the eleven numbered windows that every screen of the input, recognition and
// calculation programs draws in, the current slot, framework coordinates (origin at the
// bottom-left pixel of the current slot's client area, y growing upwards) and the one state
// record of the framework core (slots, message buffer, hooks, start-up number, kept cursor).
#pragma once

#include <cstdint>

#include "common/platform/messages.h"

constexpr int kFwSlotCount = 11;    // slots 0 to 10
constexpr int kFwSlotRecords = 12;  // records cleared at start; record 11 is never used
constexpr int kFwMainSlot = 0;      // owner of the other slots, the boxes and the clipboard
constexpr int kFwListSlot = 4;      // closing it calls hook_slot4_closed first
constexpr int kFwCaptionExtra = 24;  // outer height over the recorded height of captioned kinds

// Bits of WindowSlot::kind; 0 is a free slot.
namespace fw_kind {
constexpr uint16_t fixed = 1;     // fixed-size kinds
constexpr uint16_t sizeable = 2;  // the sizeable kind (its size is recorded on frame presses)
constexpr uint16_t caption = 4;   // captioned kinds: outer window 24 pixels taller
}  // namespace fw_kind

struct WindowSlot {
  plat::Hwnd hwnd = 0;  // 0 while free
  int16_t width = 0;    // client size asked for, or last recorded by the event queue
  int16_t height = 0;
  uint16_t kind = 0;    // fw_kind bits; 0 free
};

struct FwEvent;
using FwEventHook = void (*)(FwEvent* event);
using FwDestroyHook = void (*)();

// The state of the framework core, one per program.
struct FwState {
  WindowSlot slots[kFwSlotRecords];
  int16_t current = 0;               // the current slot: drawing goes to its window
  plat::Message message;             // the message buffer: the last message taken
  FwEventHook event_hook = nullptr;
  FwDestroyHook destroy_hook = nullptr;
  int8_t startup = 0;                // start-up number from the command line
  int saved_cursor = 0;              // cursor showing when the wait cursor went up
};

// The core state (slots, current slot, message buffer, hooks).
FwState& fw_state();
// Back to the start values: every slot free (windows are not destroyed), slot 0 current,
// no hooks (tests).
void fw_reset_state();

// The slot record of slot 0 to 10, nullptr for any other number.
WindowSlot* fw_slot(int slot);
// True when slot is 0 to 10 and open.
bool fw_slot_open(int slot);

// Opens a window in slot (closing an open one first, which puts "ENDSIM" on the clipboard).
// x = y = -1 centres it on the screen; width and height are the client size; kind 0 to 6
// chooses style, outer height and focus; title is also the window's class name (its first
// registration fixes icon and procedure). Returns slot; -1 (nothing done) for a slot outside
// 0 to 10 or an unknown kind. A window that cannot be created is not reported.
int16_t fw_open_window(int16_t slot, int16_t x, int16_t y, int16_t width, int16_t height, int16_t kind,
                       const char* title);
// Closes an open slot: slot 4 calls hook_slot4_closed first; "ENDSIM" goes on the clipboard;
// the window is destroyed (its destroy hook runs) and the slot freed. A free slot: nothing.
// Returns 0.
int16_t fw_close_window(int16_t slot);
// Moves and resizes an open slot's window (outer height + 24 for captioned kinds) and
// records the size; a free slot is left alone. Returns 0.
int16_t fw_move_window(int16_t slot, int16_t x, int16_t y, int16_t width, int16_t height);
// Makes slot current and returns it; a number outside 0 to 10 changes nothing and gives -1.
int16_t fw_select_slot(int16_t slot);
// Writes the slot's recorded width and height into size[0] and size[1]. Returns 0.
int16_t fw_window_size(int16_t slot, int16_t size[2]);
// Sets the slot window's title. Returns 0.
int16_t fw_set_title(int16_t slot, const char* text);
// The slot's window, 0 while free or for a number outside 0 to 10.
plat::Hwnd fw_hwnd(int16_t slot);
// 1 when a top-level window of class class_name with an empty title exists (an iconic one is
// restored, any other raised), else 0.
int16_t fw_activate(const char* class_name);

// Framework coordinates of the current slot: x unchanged, y = height - y - 1.
int16_t fw_x(int16_t x);
int16_t fw_y(int16_t y);

// Window procedures: fw_main_wndproc for the main class and slots 0 to 3 (the destroy hook
// runs on its destroy message), fw_child_wndproc for slots 4 to 10. Both keep a user's close
// request from destroying the window: the event queue reports it as code 99.
plat::LResult fw_main_wndproc(plat::Hwnd hwnd, uint32_t kind, plat::WParam wp, plat::LParam lp);
plat::LResult fw_child_wndproc(plat::Hwnd hwnd, uint32_t kind, plat::WParam wp, plat::LParam lp);
