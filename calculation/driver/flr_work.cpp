// Work tables of the floor division.
#include "calculation/driver/flr_work.h"

#include <cstring>

namespace {

FlrWork g_work;

}  // namespace

FlrWork& flr_work() { return g_work; }

// Clears the tables in place: pointers handed out earlier stay valid but then read zeros.
void flr_reset_work() { std::memset(&g_work, 0, sizeof g_work); }

FlrElsm* flr_side(int level, int side) {
  // Tested against the table capacity, not mpn, so an unused side still yields a pointer.
  if (level < 0 || level >= kFlrLevels || side < 0 || side >= kFlrSides) return nullptr;
  return &g_work.SKN[level].ELSM[side];
}

FlrElA* flr_entry(int level, int side, int entry) {
  FlrElsm* s = flr_side(level, side);
  if (!s || entry < 0 || entry >= kFlrEntries) return nullptr;
  return &s->EL_A[entry];
}
