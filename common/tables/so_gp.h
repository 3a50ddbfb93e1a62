// SO_GP (table 38): the beam bar depth of each storey, one record per plan level, top level
// first.
#pragma once

#include <cstddef>
#include <cstdint>

struct SoGp {
  float dt[2];  // distance from the tension face to the bar centroid, X and Y beams, cm
  uint8_t reserved[48];
};
static_assert(sizeof(SoGp) == 56);
static_assert(offsetof(SoGp, dt) == 0);
static_assert(offsetof(SoGp, reserved) == 8);
