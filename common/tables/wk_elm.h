// WK_ELM (table 75): one wall of a level, a run of wall columns along a grid line, with its
// thickness, length and area, written by the recognition program in the order the walls
// are found; the calculation's wall shear reinforcement reads it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wk_end {
constexpr uint8_t start_on_fg = 0x1;  // the start end stands on a foundation girder without a wall below
constexpr uint8_t end_on_fg = 0x2;    // and the end end
}  // namespace wk_end

struct WkElm {
  int16_t t;        // wall thickness, mm
  uint8_t sp;       // wk_end bits
  uint8_t reserved3;
  int32_t l;        // wall length with the end lengths, mm
  float wa;         // wall area, cm2
  float tau;        // 0
  int32_t l2;       // 0
  uint8_t reserved20[20];
};
static_assert(sizeof(WkElm) == 40);
static_assert(offsetof(WkElm, sp) == 2);
static_assert(offsetof(WkElm, l) == 4);
static_assert(offsetof(WkElm, wa) == 8);
static_assert(offsetof(WkElm, tau) == 12);
static_assert(offsetof(WkElm, l2) == 16);
