// Foundation references that name no list, or a list of another kind.
#include "common/storage/fnd_references.h"

#include <algorithm>
#include <vector>

#include "common/platform/text.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/chkrsl.h"
#include "common/tables/kmm.h"
#include "common/tables/kslist.h"
#include "common/tables/kst.h"

namespace {

constexpr int32_t kListCapacity = 400;  // list records a list table holds

// The names of a list table's records (an empty name: no list, or one deleted).
struct Names {
  std::vector<char> names;
  int32_t count = 0;
  explicit Names(int16_t table) : names(static_cast<size_t>(kListCapacity) * kWfcListName, 0) {
    count = std::min(std::max(wfc_rcnt(table), 0), kListCapacity);
    if (count > 0) wfc_names(table, names.data(), kListCapacity);
  }
  bool exists(int32_t number) const {
    return number >= 1 && number <= count && names[static_cast<size_t>(number - 1) * kWfcListName] != 0;
  }
};

// The load-concentration list numbers a pile group's text names, each once in the order named;
// numbers past the lists' capacity stop at one past it (it names no list).
std::vector<int32_t> group_lists(const char* text) {
  std::vector<int32_t> out;
  kst_group_ranges(text, [&out](long first, long last) {
    for (long n = std::max(first, 1L); n <= std::min<long>(last, kListCapacity + 1); ++n)
      if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(static_cast<int32_t>(n));
  });
  return out;
}

}  // namespace

std::vector<FndReference> fnd_bad_references() {
  std::vector<FndReference> out;
  const std::vector<KslistRecord> lists = wfc_read_all<KslistRecord>(F_KSLIST);
  auto named = [&lists](int32_t n) {
    return n >= 1 && n <= static_cast<int32_t>(lists.size()) && lists[static_cast<size_t>(n - 1)].name[0] != 0;
  };
  // The pile groups of the horizontal resistance (in use: a horizontal force given) name load-
  // concentration lists whose piles share the force: each must be a list of a pile foundation.
  const std::vector<KstRecord> groups = wfc_read_all<KstRecord>(F_KST);
  if (!groups.empty()) {
    const KstRecord& g = groups[0];
    for (int j = 0; j < kKstGroups; ++j) {
      if (g.values[j][0] == 0 && g.values[j][1] == 0) continue;  // no group
      for (const int32_t n : group_lists(g.texts[j])) {
        const std::string where = plat::sformat("杭水平抵抗 グループ%d 基礎荷重集中リスト%d", j + 1, static_cast<int>(n));
        if (!named(n))
          out.push_back({kChkGroupListMissing, n, F_KST, j, where});
        else if (lists[static_cast<size_t>(n - 1)].footing_kind == 1 || lists[static_cast<size_t>(n - 1)].pile_list <= 0)
          out.push_back({kChkGroupListNotPiled, n, F_KST, j, where});
      }
    }
  }
  // A load-concentration list of a pile foundation names its pile list, and each list its
  // footing list.
  const Names footings(F_FTFTIN), piles(F_FTPIL);
  for (size_t i = 0; i < lists.size(); ++i) {
    const KslistRecord& k = lists[i];
    if (k.name[0] == 0) continue;
    const std::string where = plat::sformat("基礎荷重集中リスト%d", static_cast<int>(i + 1));
    const int32_t index = static_cast<int32_t>(i);
    if (k.footing_list != 0 && !footings.exists(k.footing_list))
      out.push_back({kChkFootingListMissing, k.footing_list, F_KSLIST, index, where});
    if (k.footing_kind != 1 && (k.pile_list <= 0 || !piles.exists(k.pile_list)))
      out.push_back({kChkPileListMissing, k.pile_list, F_KSLIST, index, where});
  }
  // A foundation-girder list names load-concentration lists at its ends.
  const std::vector<KmmRecord> girders = wfc_read_all<KmmRecord>(F_KMM);
  for (size_t i = 0; i < girders.size(); ++i) {
    if (girders[i].name[0] == 0) continue;
    for (const int16_t end : girders[i].end_list)
      if (end != 0 && !named(end))
        out.push_back({kChkGirderListMissing, end, F_KMM, static_cast<int32_t>(i),
                       plat::sformat("地中梁データ%d", static_cast<int>(i + 1))});
  }
  return out;
}
