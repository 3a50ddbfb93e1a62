// Form host: the state shared by its two files.
#pragma once

#include <array>
#include <deque>
#include <vector>

#include "common/platform/bitmap.h"
#include "pilemaster/host/xs_host.h"

struct XsSlot {
  bool used = false;
  bool window = false;  // shown on the form with mouse events; false: an off-screen image
  int x = 0, y = 0, w = 0, h = 0;
  // The drawing surface, larger than the window so that drawing a little outside it stays on
  // it: image_w x image_h, black. Only its top-left part that holds what was drawn is kept,
  // image, grown to cover each drawing (and then at least the window); the rest is black. A
  // run creates many slots that are drawn on late, never, or only in black, and windows far
  // smaller than their surface.
  int image_w = 0, image_h = 0;
  bool drawn = false;  // drawn on since it was made: the form shows the window's part of it
  plat::Bitmap image;
};

struct XsState {
  plat::Hwnd form = 0;
  int argc = 0;
  char** argv = nullptr;
  XsProgram program = nullptr;
  bool running = false;  // the program runs inside the timer tick
  bool close_requested = false;
  bool alt_down = false;
  bool first_show = false;
  int table = 1;  // colour table 1, or 2 for QUORSKCOL "1"
  int current_window = 0;
  int current_pixmap = 0;
  int font = 0;
  int fg = 0;
  int text_fg = 0;
  XsEvent ev{};               // the event the last poll handed out
  std::deque<XsEvent> queue;  // events of the batch not handed out yet, oldest first
  int left_down = 0;          // 1 while the left button is held
  int last_x = 0, last_y = 0;  // position of the last pointer event
  int last_window = 0;         // window of the last pointer event
  bool repeat = false;  // the key of the last poll is reported once more
  int repeat_window = 0;
  int mouse_owner = -2;  // the control that took the press (-1 the work panel, -2 none)
  std::array<XsSlot, kXsSlotCount> slots;
  std::vector<int> z;  // window slots, bottom to top
};

XsState& xs_state();

// The whole surface of a slot in use (image_w x image_h); null for a slot not in use.
plat::Bitmap* xs_slot_image(int slot);
// The kept part of the surface of a slot in use, grown to cover need (cut to the surface);
// the slot counts as drawn on from now. Empty while nothing but black was drawn and need
// lies outside the surface or is empty. Null for a slot not in use.
plat::Bitmap* xs_slot_room(int slot, const plat::Rect& need);

// Paints the work panel: black, then every window slot's surface in z-order.
void xs_compose();
// Marks the form for painting after a slot's surface changed.
void xs_changed();
