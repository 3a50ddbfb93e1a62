// GDLIST (table 62): the beam section list, one record per section that the per-member
// settings name; a record whose first byte is 0 is an empty entry.
#pragma once

#include <cstddef>
#include <cstdint>

struct Gdlist {
  char name[10];       // NUL-terminated
  uint8_t unused10[2];
  int16_t beam_list;   // GLIST number (1-based)
  int16_t bar_master;  // MLGIR number (1-based)
  int16_t level;       // level counted from the top (1 = the highest, the WKAI record + 1)
  uint8_t unused18[34];
};
static_assert(sizeof(Gdlist) == 52);
static_assert(offsetof(Gdlist, beam_list) == 12);
static_assert(offsetof(Gdlist, bar_master) == 14);
static_assert(offsetof(Gdlist, level) == 16);
