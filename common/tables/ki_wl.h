// KI_WL (table 31): the wall settings of each storey, one record per plan level, top level
// first.
#pragma once

#include <cstddef>
#include <cstdint>

struct KiWl {
  int16_t concrete;  // concrete master number of the storey's walls (1-based into MCONC, 0 none)
  uint8_t reserved[50];
};
static_assert(sizeof(KiWl) == 52);
static_assert(offsetof(KiWl, concrete) == 0);
static_assert(offsetof(KiWl, reserved) == 2);
