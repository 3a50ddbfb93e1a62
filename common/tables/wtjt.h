// WTJT (table 143): the joints of the wall-group elements, one record per joint.
#pragma once

#include <cstdint>

struct Wtjt {
  int16_t x;  // grid x index
  int16_t y;  // grid y index
  uint8_t unused4[20];
};
static_assert(sizeof(Wtjt) == 24);
