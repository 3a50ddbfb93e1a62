/*
 * Keeps a list's entries packed at the front of its slots, members and shares moving in step under
 * one count. Adding and removing look the entry up first and change only the record in memory.
 * Placing an entry runs them over the table record by record, reading each and writing it back
 * where membership is to change.
 */
#include "common/storage/kslist_members.h"

#include <algorithm>
#include <iterator>

#include "common/storage/wfc_tables.h"

namespace {

// The used entries: the count as stored, never beyond the slots (a count read from the file
// is not trusted).
int used(const KslistRecord& list) { return std::clamp<int>(list.member_count, 0, kKslistMembers); }

}  // namespace

int kslist_find_member(const KslistRecord& list, int16_t entry) {
  for (int i = 0; i < used(list); ++i)
    if (list.members[i] == entry) return i;
  return -1;
}

bool kslist_add_member(KslistRecord& list, int16_t entry) {
  if (kslist_find_member(list, entry) >= 0) return true;
  const int n = used(list);
  if (n >= kKslistMembers) return false;
  list.members[n] = entry;
  list.shares[n] = 100.0f;
  list.member_count = static_cast<int16_t>(n + 1);
  return true;
}

bool kslist_remove_member(KslistRecord& list, int16_t entry) {
  const int at = kslist_find_member(list, entry);
  if (at < 0) return false;
  const int n = used(list);
  // With three entries and at = 0, slots 1 and 2 move to 0 and 1, and slot 2 is then zeroed.
  for (int i = at; i + 1 < n; ++i) {
    list.members[i] = list.members[i + 1];
    list.shares[i] = list.shares[i + 1];
  }
  list.members[n - 1] = 0;
  list.shares[n - 1] = 0.0f;
  list.member_count = static_cast<int16_t>(n - 1);
  return true;
}

void kslist_clear_members(KslistRecord& list) {
  // Old shares may stay: a later add sets its slot's share afresh.
  list.member_count = 0;
  std::fill(std::begin(list.members), std::end(list.members), int16_t{0});
}

int kslist_place_member(int16_t list, int16_t entry) {
  const int32_t lists = wfc_rcnt(F_KSLIST);
  if (list < 0 || list > lists) return -1;
  int result = 0;
  for (int32_t r = 0; r < lists; ++r) {
    KslistRecord k{};
    if (wfc_read(F_KSLIST, r, 1, &k) == -1) {
      if (r == list - 1) result = -1;
      continue;
    }
    // Tested before the add below, after which the entry would be found. With list 0 no r equals
    // -1, so every record takes the removal.
    const bool changed = r == list - 1 ? kslist_find_member(k, entry) < 0 : kslist_remove_member(k, entry);
    if (r == list - 1 && !kslist_add_member(k, entry)) result = -1;
    if (changed && wfc_writ(F_KSLIST, r, 1, &k) == -1) result = -1;
  }
  return result;
}
