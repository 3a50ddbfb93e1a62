// CSKI (table 41, one record): the shear formulas of the wall-column check per direction d
// and variant v (the check takes v from CDK, which it sets to 1 first, so v is 0).
#pragma once

#include <cstddef>
#include <cstdint>

struct Cski {
  uint8_t shear_method[2][2];  // [v][d]: 1 mechanism, 2 magnified seismic shear, else the smaller
  float shear_factor[2][2];    // [v][d]: factor n of the magnified seismic shear
  uint8_t strength[2][2];      // [v][d]: not 0 the ultimate shear strength formula (Qau), else Qas
  uint8_t unused24[64];
};
static_assert(sizeof(Cski) == 88);
static_assert(offsetof(Cski, shear_factor) == 4);
static_assert(offsetof(Cski, shear_factor[1]) == 12);
static_assert(offsetof(Cski, strength) == 20);
