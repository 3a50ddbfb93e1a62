// SLKL (table 56): the slab bar list, one record per bar arrangement; a record whose first
// byte is 0 is an empty entry.
#pragma once

#include <cstddef>
#include <cstdint>

struct Slkl {
  char name[10];      // NUL-terminated
  uint8_t unused10[2];
  int16_t bar_size;   // nominal diameter D
  int16_t bar_count;
  float area;         // cm2; 0: from size and count
  int16_t steel;      // MTETSU master number (1-based)
  uint8_t unused22[50];
};
static_assert(sizeof(Slkl) == 72);
static_assert(offsetof(Slkl, bar_size) == 12);
static_assert(offsetof(Slkl, bar_count) == 14);
static_assert(offsetof(Slkl, area) == 16);
static_assert(offsetof(Slkl, steel) == 20);
