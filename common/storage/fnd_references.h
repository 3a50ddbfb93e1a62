// Foundation references that name no list, or a list of another kind: the pile groups of the
// horizontal resistance, the load-concentration lists and the foundation-girder lists, read as
// the foundation step reads them (it leaves each such reference out). The data check names them
// (heavy where a point loses its footing or its piles); the print names them beside the lists
// it prints.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FndReference {
  int16_t code;       // the data check's finding (kChkGroupListMissing ... in chkrsl.h)
  int32_t number;     // the list number the reference names
  int16_t table;      // the table holding the reference: F_KST, F_KSLIST or F_KMM
  int32_t index;      // its pile group (F_KST) or record (F_KSLIST, F_KMM), from 0
  std::string where;  // the reference as the lists name it ("杭水平抵抗 グループ1 基礎荷重集中リスト2")
};

// The references of the current project that name no list or a list of another kind, in the
// order pile groups, load-concentration lists, foundation-girder lists. Tables that cannot be
// read whole hold no reference.
std::vector<FndReference> fnd_bad_references();
