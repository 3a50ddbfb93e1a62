// KI_MC (table 57): the wall reinforcement master choice of each storey, one record per
// storey, top storey first. Per direction (0 along x, 1 along y) three thresholds on the
// wall's value split it into four intervals, each with its master number.
#pragma once

#include <cstddef>
#include <cstdint>

struct KiMc {
  int16_t threshold[2][3];
  uint8_t unused12[4];
  int16_t shear_master[2][4];  // MLWLL master numbers of the four intervals
  int16_t wall_master[2][4];   // MHIWLL master numbers of the four intervals
  uint8_t reserved[32];
};
static_assert(sizeof(KiMc) == 80);
static_assert(offsetof(KiMc, threshold) == 0);
static_assert(offsetof(KiMc, threshold[1]) == 6);
static_assert(offsetof(KiMc, shear_master) == 16);
static_assert(offsetof(KiMc, shear_master[1]) == 24);
static_assert(offsetof(KiMc, wall_master) == 32);
static_assert(offsetof(KiMc, wall_master[1]) == 40);
static_assert(offsetof(KiMc, reserved) == 48);
