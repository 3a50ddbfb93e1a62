// GDXY (table 39, one record): the beam check settings, entered on the form "gdxy".
#pragma once

#include <cstddef>
#include <cstdint>

struct Gdxy {
  uint8_t checked[2];      // set to 1 by the beam checks after reading
  uint8_t slab_bars;       // not 0: slab bars count in the ultimate moments
  uint8_t anchorage_out;   // 0 the required bar counts are listed, else the anchorage lengths
  uint8_t shear_method[2]; // X, Y: 0 the smaller of formulas 1 and 2, 1 mechanism, 2 magnified seismic shear
  uint8_t unused6[2];
  float shear_factor[2];   // X, Y: factor α (n) of the magnified seismic shear
  uint8_t unused16[44];
};
static_assert(sizeof(Gdxy) == 60);
static_assert(offsetof(Gdxy, slab_bars) == 2);
static_assert(offsetof(Gdxy, anchorage_out) == 3);
static_assert(offsetof(Gdxy, shear_method) == 4);
static_assert(offsetof(Gdxy, shear_factor) == 8);
