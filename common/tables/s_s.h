// S_S (table 34): the floor areas of each plan level as entered, one record per level, top
// level first.
#pragma once

#include <cstddef>
#include <cstdint>

struct SS {
  float area;             // entered slab area, m2
  float cantilever_area;  // entered cantilever-slab area, m2
  int16_t computed;       // non-zero: the calculation computes both areas itself
  uint8_t unused[34];
};
static_assert(sizeof(SS) == 44);
static_assert(offsetof(SS, cantilever_area) == 4);
static_assert(offsetof(SS, computed) == 8);
