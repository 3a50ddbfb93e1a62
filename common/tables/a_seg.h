// A_SEG (table 5): the names and coordinates of the grid lines and levels: X lines, then Y
// lines, then levels.
#pragma once

#include <cstddef>
#include <cstdint>

struct ASeg {
  char name[6];       // at most 5 characters and a terminating byte
  uint8_t unused0[2];
  int32_t coordinate;  // x, y or z of the line or level, mm
  uint8_t unused1[16];
};
static_assert(sizeof(ASeg) == 28);
static_assert(offsetof(ASeg, coordinate) == 8);
