// W_SEG2 (table 9): the second segment record, same index as W_SEG: the lower cantilever
// slabs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/tables/w_seg.h"

struct WSeg2 {
  CantileverSlabBlock lower[2];
  int16_t mat_link[2];     // +56: per side the KW_BTS record + 1 of the mat cantilever, in memory only
  uint8_t unused[28];
};
static_assert(sizeof(WSeg2) == 88);
static_assert(offsetof(WSeg2, lower) == 0);
static_assert(offsetof(WSeg2, mat_link) == 56);
