// KI_HOXY (table 59): the horizontal force of each storey given directly, one record per
// storey, top storey first, penthouse storeys included.
#pragma once

#include <cstddef>
#include <cstdint>

struct KiHoxy {
  float force[2];  // horizontal force of the storey for X and Y, kN
  uint8_t reserved[32];
};
static_assert(sizeof(KiHoxy) == 40);
static_assert(offsetof(KiHoxy, force) == 0);
static_assert(offsetof(KiHoxy, reserved) == 8);
