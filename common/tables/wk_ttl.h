// WK_TTL (table 76): the wall area of one level in each direction, record n for level n + 1,
// written by the recognition program.
#pragma once

#include <cstddef>
#include <cstdint>

struct WkTtl {
  float ttl[2];     // cm2 of the walls on lines along x and along y
  uint8_t reserved8[24];
};
static_assert(sizeof(WkTtl) == 32);
static_assert(offsetof(WkTtl, reserved8) == 8);
