// SNOWS (table 27, one record): the snow load settings.
#pragma once

#include <cstddef>
#include <cstdint>

struct Snows {
  int16_t value0;
  uint8_t unused2[2];
  int32_t value4;
  int16_t mode;             // 0 not considered, 1 short term, 2 short and long term
  uint8_t unused10[2];
  float long_share;         // snow coefficient for long-term loads
  float coefficient16;      // two further coefficients
  float coefficient20;
  float seismic_share;      // snow coefficient for the seismic weight
  uint8_t unused28[28];
};
static_assert(sizeof(Snows) == 56);
static_assert(offsetof(Snows, value4) == 4);
static_assert(offsetof(Snows, mode) == 8);
static_assert(offsetof(Snows, long_share) == 12);
static_assert(offsetof(Snows, seismic_share) == 24);
