// KI_QI (table 33): the seismic data given directly for each storey, one record per plan
// level, top level first. Index 0 of each pair is the X direction, 1 the Y direction.
#pragma once

#include <cstddef>
#include <cstdint>

struct KiQi {
  float weight[2];        // Wi given directly
  float ai[2];            // Ai given directly
  float ci[2];            // Ci given directly
  float qi[2];            // Qi given directly
  int16_t direct;         // non-zero: the non-zero direct values and the given shear stresses apply
  uint8_t unused34[2];
  float added_weight[2];  // additional weight AWi
  float shear_stress[2];  // given wall shear stress (0: not given)
  uint8_t reserved[16];
};
static_assert(sizeof(KiQi) == 68);
static_assert(offsetof(KiQi, ai) == 8);
static_assert(offsetof(KiQi, ci) == 16);
static_assert(offsetof(KiQi, qi) == 24);
static_assert(offsetof(KiQi, direct) == 32);
static_assert(offsetof(KiQi, added_weight) == 36);
static_assert(offsetof(KiQi, shear_stress) == 44);
static_assert(offsetof(KiQi, reserved) == 52);
