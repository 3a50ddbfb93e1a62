// SO_GS (table 32): the concrete of each floor level, one record per plan level, top level
// first down to the foundation level.
#pragma once

#include <cstddef>
#include <cstdint>

struct SoGs {
  int16_t beam_concrete;  // concrete master number of the level's beams (1-based into MCONC)
  uint8_t unused2[2];
  int16_t slab_concrete;  // concrete master number of the level's slabs
  uint8_t reserved[34];
};
static_assert(sizeof(SoGs) == 40);
static_assert(offsetof(SoGs, beam_concrete) == 0);
static_assert(offsetof(SoGs, slab_concrete) == 4);
static_assert(offsetof(SoGs, reserved) == 6);
