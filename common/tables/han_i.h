// HAN_I (table 30): the inflection-point height ratios, one record per row of the storey
// table WKAI, top row first.
#pragma once

#include <cstddef>
#include <cstdint>

struct HanI {
  char level_name[8];   // copied from WKAI, NUL at byte 5
  char storey_name[8];  // copied from WKAI, NUL at byte 13
  float HAN[2];         // inflection-point height ratio for X and Y
  uint8_t reserved[32];
};
static_assert(sizeof(HanI) == 56);
static_assert(offsetof(HanI, storey_name) == 8);
static_assert(offsetof(HanI, HAN) == 16);
static_assert(offsetof(HanI, reserved) == 24);
