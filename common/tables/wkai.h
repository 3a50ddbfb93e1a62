// WKAI (table 22): the storey table, one record per row, top first. Row 0 is the roof level,
// rows 1 to R-2 the storeys from the top down, row R-1 the foundation row (R = above +
// basement + penthouse + 2); plan level i takes its names from row R-2-i.
#pragma once

#include <cstddef>
#include <cstdint>

struct Wkai {
  char level_name[8];        // beam level: 5 characters, blank-padded, NUL at byte 5
  char storey_name[8];       // column storey standing on the level: NUL at byte 13; empty in row 0
  int32_t storey_height;     // mm, from this level to the level of the row above
  int32_t support_distance;  // vertical support distance, mm
  uint8_t reserved[28];
};
static_assert(sizeof(Wkai) == 52);
static_assert(offsetof(Wkai, storey_name) == 8);
static_assert(offsetof(Wkai, storey_height) == 16);
static_assert(offsetof(Wkai, support_distance) == 20);
static_assert(offsetof(Wkai, reserved) == 24);
