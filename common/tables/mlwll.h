// MLWLL (table 104): the wall shear reinforcement master.
#pragma once

#include <cstddef>
#include <cstdint>

struct Mlwll {
  char name[12];        // first byte non-zero when defined
  int16_t arrangement;  // 1 single, 2 double, other staggered
  int16_t bar[4];       // bar sizes: two of the horizontal, two of the vertical bars
  int16_t pitch[2];     // horizontal and vertical pitch
  int16_t steel;        // MTETSU number (1-based)
  uint8_t unused28[36];
};
static_assert(sizeof(Mlwll) == 64);
static_assert(offsetof(Mlwll, arrangement) == 12);
static_assert(offsetof(Mlwll, bar) == 14);
static_assert(offsetof(Mlwll, pitch) == 22);
static_assert(offsetof(Mlwll, steel) == 26);
