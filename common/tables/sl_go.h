// SL_GO (table 28, one record): the stiffness factors of girders with slabs, entered on the
// form "sl_go". Without a record the calculation takes 1.5 and 1.8.
#pragma once

#include <cstddef>
#include <cstdint>

struct SlGo {
  float one_side;    // φ1, slab on one side
  float both_sides;  // φ2, slab on both sides
  uint8_t unused8[32];
};
static_assert(sizeof(SlGo) == 40);
static_assert(offsetof(SlGo, both_sides) == 4);
