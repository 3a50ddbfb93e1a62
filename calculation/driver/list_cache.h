// Small caches of list records that the load routines keep for the whole program: a fixed
// number of slots, each with a use count (0 = empty) and the record index it holds, and a
// least-used replacement, so that a list read for one member serves the next ones.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int16_t kListCacheNoUses = 32000;  // above any use count: where the least-used search starts

// Looks index up in slots. The search stops at the first empty slot: a hit counts one use
// more and is returned with found = true. Otherwise found = false and the slot to fill is
// returned, claimed for index with one use: the empty slot met, else the one with the
// fewest uses (the first of equal ones); the caller fills in its values.
// Slot needs the members uses (int16_t) and index (int32_t).
template <typename Slot, size_t N>
Slot* list_cache_find(Slot (&slots)[N], int32_t index, bool& found) {
  found = false;
  Slot* slot = nullptr;
  for (Slot& s : slots) {
    if (s.uses == 0) {
      slot = &s;
      break;
    }
    if (s.index == index) {
      ++s.uses;
      found = true;
      return &s;
    }
  }
  if (!slot) {
    slot = &slots[0];
    int16_t fewest = kListCacheNoUses;
    for (Slot& s : slots)
      if (s.uses < fewest) {
        fewest = s.uses;
        slot = &s;
      }
  }
  slot->uses = 1;
  slot->index = index;
  return slot;
}
