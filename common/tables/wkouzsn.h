// WKOUZSN (table 36): the hanging distances (drop of a level's beams), one record per row of
// the storey table WKAI, top row first.
#pragma once

#include <cstddef>
#include <cstdint>

struct Wkouzsn {
  char level_name[8];   // copied from WKAI
  char storey_name[8];  // copied from WKAI
  int32_t hang_x;       // hanging distance for the X direction, mm
  int32_t hang_y;       // for the Y direction, mm
  uint8_t reserved[32];
};
static_assert(sizeof(Wkouzsn) == 56);
static_assert(offsetof(Wkouzsn, storey_name) == 8);
static_assert(offsetof(Wkouzsn, hang_x) == 16);
static_assert(offsetof(Wkouzsn, hang_y) == 20);
static_assert(offsetof(Wkouzsn, reserved) == 24);
