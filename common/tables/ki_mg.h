// KI_MG (table 60): the beam reinforcement master choice of each level, one record per plan
// level, top level first. Per direction (0 along x, 1 along y) three thresholds on the
// beam's value split it into four intervals, each with its MLGIR master number.
#pragma once

#include <cstddef>
#include <cstdint>

struct KiMg {
  int16_t threshold[2][3];
  uint8_t unused12[4];
  int16_t beam_master[2][4];
  uint8_t reserved[48];
};
static_assert(sizeof(KiMg) == 80);
static_assert(offsetof(KiMg, threshold[1]) == 6);
static_assert(offsetof(KiMg, beam_master) == 16);
static_assert(offsetof(KiMg, beam_master[1]) == 24);
static_assert(offsetof(KiMg, reserved) == 32);
