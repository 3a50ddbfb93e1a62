// Reinforcement master selection: the bar masters of every wall and beam segment, chosen
// per storey and direction from the value of the member's list record.
#pragma once

#include <cstdint>

// Fills words 10 (MLWLL) and 11 (MLGIR) of every segment of every level and word 13 (MHIWLL)
// of every segment above level 0 from KI_MC and KI_MG. A level whose row the table lacks
// uses the table's default row. 0, or -1 when the tables cannot be loaded into memory
// (nothing is written then).
int16_t pcl_select_bar_masters();
// The value at +12 of the wall list record of the segment at the grid position (x, y,
// level); 0 when the segment has no wall list. first 0 empties the wall cache first.
int16_t pcl_wall_value(int16_t first, const int16_t cell[3]);
// The same for the beam list (GLIST) and the beam cache.
int16_t pcl_beam_value(int16_t first, const int16_t cell[3]);

// The value caches of one run: 16 entries each, a hit raises the entry's use count, a full
// cache gives the least-used entry (the first of several) to a new list.
constexpr int kPclCacheEntries = 16;
struct PclCacheEntry {
  int16_t list;
  int16_t value;
  int32_t uses;  // 0: free
};
struct PclCache {
  PclCacheEntry entries[kPclCacheEntries];
  int16_t taken;
};
struct PclState {
  PclCache walls{};
  PclCache beams{};
  bool caching = true;   // tests switch the caches off to compare
  int32_t list_reads = 0;  // list records read, counted for tests
};
PclState& pcl_state();
void pcl_reset_state();
