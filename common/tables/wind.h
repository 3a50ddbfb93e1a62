// WIND (table 42): the wind data of each storey, one record per storey, top storey first.
// Index 0 of each pair is the X direction, 1 the Y direction.
#pragma once

#include <cstddef>
#include <cstdint>

struct Wind {
  float pressure[2];           // entered velocity pressure q
  float force_coefficient[2];  // entered force coefficient Cf
  float area[2];               // wind-receiving area, m2
  uint8_t reserved[32];
};
static_assert(sizeof(Wind) == 56);
static_assert(offsetof(Wind, force_coefficient) == 8);
static_assert(offsetof(Wind, area) == 16);
static_assert(offsetof(Wind, reserved) == 24);
