// Opening step: cuts every opening of the wall spans' opening lists into the parts that fall
// on each wall element (OLST, at most five an element) and writes the enclosing-opening
// groups of each span's list to HFTBL.
#pragma once

#include <cstdint>

#include "common/tables/hftbl.h"
#include "common/tables/klist.h"
#include "common/tables/wl_elm.h"

constexpr int kOpnCacheEntries = 16;  // opening lists kept in memory

// What a part carries of its opening and list.
struct OpnListInfo {
  int16_t value = 0;     // the list value (KLIST +12), the parts' K_WT
  int16_t group = 0;     // group number, 0 none
  int16_t list = 0;      // KLIST number, 1-based
  uint8_t position = 0;  // the opening's position in its list, 1-based
  int group_slot = -1;   // the group's slot among the span's groups, -1 none
};

struct OpnCacheEntry {
  int32_t key = 0;  // list number; 0 free
  Klist record{};
  int16_t uses = 0;
};

// The work state of the step.
struct OpnState {
  OpnCacheEntry cache[kOpnCacheEntries];
  int16_t groups[kHftblMembers] = {};  // group numbers met in the current span's list
  int group_count = 0;
  Hftbl work[kHftblMembers] = {};      // the current span's group records
  int32_t next_record = 0;             // HFTBL record of the next span's first group
};

OpnState& opn_state();
// Empty cache and groups, record counter 0 (tests).
void opn_reset();

// The step itself is YK_KSET (recognition/auto_steps.h): it clears HFTBL and the cache, then
// runs YKKS on every wall span of level 1 and up that carries an opening list.
// All openings of the wall span cell (x, y, z), and the span's groups to HFTBL.
void YKKS(int16_t x, int16_t y, int16_t z);
// One opening (five corners in the span's wall coordinates, closed) over every element of
// its line and levels, from the span on, until an element holds it whole.
void YKKCHKSS(int16_t x, int16_t y, int16_t z, const int32_t opening[5][2], const OpnListInfo& info);
// The part of opening O on the element of cell (x, y, z) whose rectangle in wall
// coordinates is E: 2 when the opening lies wholly in the element, 1 when the element lies
// wholly in the opening, 0 otherwise (also when no part is stored).
int opn_place_opening(int16_t x, int16_t y, int16_t z, const int32_t O[5][2], const int32_t E[5][2],
                      const OpnListInfo& info);
// The opening list of the span cell (x, y, z) into out: 0 when it was in the cache, 1 when
// read (an absent list reads as an empty record).
int opn_klist_cache(int16_t x, int16_t y, int16_t z, Klist* out);
// Length of the span at level z (between its end nodes at level z - 1) and its storey
// height (its start node from level z - 1 to z), mm, rounded.
int32_t opn_element_length(int16_t x, int16_t y, int16_t z);
int32_t opn_element_height(int16_t x, int16_t y, int16_t z);
// True when the part is more than 3 mm wide and more than 3 mm high.
bool opn_size_ok(const OlstEntry& entry);
