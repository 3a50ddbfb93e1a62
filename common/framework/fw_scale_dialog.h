// Building-scale dialog: dialog 120 "初期データ", the name of a new project and the numbers
// of its storeys and spans, as the input program asks for them when it creates a project.
#pragma once

#include <cstdint>

// The caller's six texts, in this order; each buffer holds at least the characters given
// plus a NUL.
namespace fw_scale {
constexpr int name = 0;       // 32 characters
constexpr int above = 1;      // storeys above ground, 2
constexpr int basement = 2;   // 2
constexpr int penthouse = 3;  // 2
constexpr int spans_x = 4;    // 3
constexpr int spans_y = 5;    // 3
constexpr int count = 6;
}  // namespace fw_scale

// Runs dialog 120 owned by slot's window on the six texts: its edit boxes start with them,
// "決定" writes what was typed back into them and closes only when the storeys above ground
// are 1 to 5, the basement storeys 0 to 3, the penthouse storeys 0 to 2 and both span
// counts 1 to 100 (otherwise a warning names the first wrong number and the dialog stays
// open); "キャンセル" empties the name and closes. Escape and the close box do nothing. The
// slot's window has the focus afterwards. Returns 0; an empty name means cancelled.
int16_t fw_scale_dialog(int16_t slot, char* const texts[fw_scale::count]);
