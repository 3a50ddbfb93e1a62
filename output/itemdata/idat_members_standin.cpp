// Stand-in until the member lists are built: their items fail to load and stay greyed.
#include "output/itemdata/idat_members.h"

namespace {
int not_built(IdatLine&) { return -1; }
}  // namespace

IdatLineBuilder idat_member_builder(int code) {
  const bool listed = (code >= 50 && code <= 56) || code == 61 || code == 62 || code == 83;
  return listed ? not_built : nullptr;
}

int idat_member_walk(int, int) { return -1; }
