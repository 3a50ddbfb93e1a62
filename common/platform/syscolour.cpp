// System colours: the standard colours of window parts and their change message.
#include "common/platform/syscolour.h"

#include "common/platform/messages.h"

namespace plat {

namespace {

constexpr int kColours = 16;

// The flag array marks which slots hold a colour, since the value alone cannot: window_text is
// 0x000000, black, and still counts as set.
struct ColourState {
  uint32_t rgb[kColours] = {};
  bool set[kColours] = {};
  ColourState() {
    put(colour::menu, 0xD4D0C8);
    put(colour::window, 0xFFFFFF);
    put(colour::window_text, 0x000000);
    put(colour::active_border, 0xD4D0C8);
  }
  void put(int i, uint32_t c) {
    rgb[i] = c;
    set[i] = true;
  }
};

ColourState& syscolour_state() {
  static ColourState s;
  return s;
}

// The range tests come first so that an index outside 0 to 15 never reaches the array.
bool known(int index) { return index >= 0 && index < kColours && syscolour_state().set[index]; }

}  // namespace

uint32_t sys_colour(int index) { return known(index) ? syscolour_state().rgb[index] : 0; }

void set_sys_colours(int count, const int* indices, const uint32_t* colours) {
  for (int i = 0; i < count; ++i)
    if (known(indices[i])) syscolour_state().rgb[indices[i]] = colours[i] & 0xFFFFFF;
  // Runs after the whole batch is stored, so handlers read the final colours. A handler may
  // destroy a window later in the list, hence the check before each send.
  for (Hwnd h : top_level_windows())
    if (is_window(h)) send_message(h, msg::sys_colour_change, 0, 0);
}

// Sends no message to the windows.
void reset_sys_colours() { syscolour_state() = ColourState{}; }

}  // namespace plat
