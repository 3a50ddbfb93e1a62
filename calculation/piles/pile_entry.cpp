// Pile master entries: the checked lookup from a pile list's numbers.
#include "calculation/piles/pile_entry.h"

const PileMasterEntry* pile_master_entry(const std::vector<PileMasterRecord>& set, int g, int k, int n) {
  if (set.size() < static_cast<size_t>(kPileGuidelines)) return nullptr;
  if (g < 1 || g > kPileGuidelines || k < 1 || k > kPileTypesPerGuideline || n < 1 || n > kPileEntriesPerType)
    return nullptr;
  return &set[g - 1].pile_types[k - 1].entries[n - 1];
}
