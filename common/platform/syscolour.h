// System colours: the colours of window parts that programs read for their own painting
// (the window background, window text, menus, the active border), with the message that
// tells every top-level window when they change.
#pragma once

#include <cstdint>

namespace plat {

// Colour indices, numbered as the programs name them.
namespace colour {
constexpr int menu = 4;
constexpr int window = 5;
constexpr int window_text = 8;
constexpr int active_border = 10;
}  // namespace colour

// Sent to every top-level window after a system colour changed.
namespace msg {
constexpr uint32_t sys_colour_change = 0x2E0;
}  // namespace msg

// The colour (0x00RRGGBB) of an index; black for an index without one.
uint32_t sys_colour(int index);

// Changes colours (parallel arrays of count entries) and sends msg::sys_colour_change to
// every top-level window. Indices without a colour are passed over.
void set_sys_colours(int count, const int* indices, const uint32_t* colours);

// Back to the standard colours (tests).
void reset_sys_colours();

}  // namespace plat
