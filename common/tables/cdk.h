// CDK (table 40, one record): the wall-column check settings, entered on the form "cdk".
#pragma once

#include <cstddef>
#include <cstdint>

struct Cdk {
  uint8_t variant[2];       // design-shear variant per direction; set to 1 by the check after reading
  uint8_t unused2;
  uint8_t lever_arm;        // 0 j = 0.8 L, else j = 7/8 (L - dt)
  uint8_t attached_walls;   // not 0: walls attached at the ends are considered
  uint8_t end_wall_bars;    // not 0: wall bars in the end zones count
  int16_t wall_bar_cover;   // mm
  float pitch_factor;       // pitch allowance k
  uint8_t anchorage_out;    // 0 the required bar counts are listed, else the anchorage lengths
  uint8_t simple_moment;    // not 0: simplified allowable moment of the seismic cases (wall standard)
  uint8_t unused14[2];
  float dt_one;             // dt of an end with one bar group: cm, or a fraction of L below 1
  float dt_two;             // with two bar groups
  uint8_t unused24[56];
};
static_assert(sizeof(Cdk) == 80);
static_assert(offsetof(Cdk, lever_arm) == 3);
static_assert(offsetof(Cdk, attached_walls) == 4);
static_assert(offsetof(Cdk, end_wall_bars) == 5);
static_assert(offsetof(Cdk, wall_bar_cover) == 6);
static_assert(offsetof(Cdk, pitch_factor) == 8);
static_assert(offsetof(Cdk, anchorage_out) == 12);
static_assert(offsetof(Cdk, simple_moment) == 13);
static_assert(offsetof(Cdk, dt_one) == 16);
static_assert(offsetof(Cdk, dt_two) == 20);
