// MLWLL (table 104): the wall shear reinforcement master.
#pragma once

#include <cstddef>
#include <cstdint>

struct Mlwll {
  char name[12];        // first byte non-zero when defined
  int16_t arrangement;  // 1 single layer, 2 double, 3 double staggered
  int16_t bar[4];       // bar sizes (nominal diameters): two of the vertical, two of the horizontal
                        // bars; 0 no second size
  int16_t pitch[2];     // vertical and horizontal pitch, mm
  int16_t steel;        // MTETSU number (1-based)
  uint8_t unused28[36];
};
static_assert(sizeof(Mlwll) == 64);
static_assert(offsetof(Mlwll, arrangement) == 12);
static_assert(offsetof(Mlwll, bar) == 14);
static_assert(offsetof(Mlwll, pitch) == 22);
static_assert(offsetof(Mlwll, steel) == 26);
