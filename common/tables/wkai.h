// WKAI (table 22): the storey table, one record per row, top first.
#pragma once

#include <cstddef>
#include <cstdint>

struct Wkai {
  char level_name[8];    // at most 5 characters, NUL at byte 5
  char storey_name[8];
  int32_t height;        // mm
  int32_t support_distance;  // mm
  uint8_t unused[28];
};
static_assert(sizeof(Wkai) == 52);
static_assert(offsetof(Wkai, storey_name) == 8);
static_assert(offsetof(Wkai, height) == 16);
static_assert(offsetof(Wkai, support_distance) == 20);
