// JIS_K (table 25): the seismic and calculation settings record, as far as the input
// program's data-version migration touches it.
#pragma once

#include <cstddef>
#include <cstdint>

struct JisK {
  uint8_t unused0[71];
  uint8_t byte71;
  uint8_t unused1[14];
  uint8_t byte86;
  uint8_t byte87;
  float value88;
  uint8_t unused2[16];
};
static_assert(sizeof(JisK) == 108);
static_assert(offsetof(JisK, byte71) == 71);
static_assert(offsetof(JisK, byte86) == 86);
static_assert(offsetof(JisK, byte87) == 87);
static_assert(offsetof(JisK, value88) == 88);
