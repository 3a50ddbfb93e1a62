// W_SEG2 (table 9): the second segment record, same index as W_SEG: the lower cantilever
// slabs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/tables/w_seg.h"

struct WSeg2 {
  CantileverSlabBlock lower[2];
  uint8_t unused[32];
};
static_assert(sizeof(WSeg2) == 88);
static_assert(offsetof(WSeg2, lower) == 0);
