// SNOWS (table 27, one record): the snow load settings, entered on the form "snows".
#pragma once

#include <cstddef>
#include <cstdint>

struct Snows {
  int16_t value0;           // vertical snow depth, cm (listed only)
  uint8_t unused2[2];
  int32_t value4;           // snow load per cm of depth, N/m2 (listed only)
  int16_t mode;             // 0 not considered, 1 short term, 2 short and long term
  uint8_t unused10[2];
  float long_share;         // s1, share of the snow in the long-term loads
  float coefficient16;      // s2, the snow-case factor
  float coefficient20;      // s3, the short-term share that the seismic loads apply
  float seismic_share;      // share of the snow in the seismic weights
  uint8_t unused28[28];
};
static_assert(sizeof(Snows) == 56);
static_assert(offsetof(Snows, value4) == 4);
static_assert(offsetof(Snows, mode) == 8);
static_assert(offsetof(Snows, long_share) == 12);
static_assert(offsetof(Snows, coefficient16) == 16);
static_assert(offsetof(Snows, coefficient20) == 20);
static_assert(offsetof(Snows, seismic_share) == 24);
