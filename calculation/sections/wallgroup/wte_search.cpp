// Neighbour searches over the members of one wall group (see wte_search.h).
#include "calculation/sections/wallgroup/wte_search.h"

#include <cmath>
#include <cstdlib>

namespace {

WteState g_state;

constexpr int64_t kStackReach = 450;  // a wall above or below: axis x less than this apart
constexpr int64_t kSideReach = 5;     // a girder end at a lower corner: at most this apart
constexpr double kNarrowReach = 5;    // a narrow wall at a girder end: whole mm below this

constexpr int32_t kFirst = 1;
constexpr int32_t kSecond = 2;

// Coordinate differences in 64 bits: no sum of two millimetre values can overflow.
int64_t dist(int32_t p, int32_t q) { return std::llabs(static_cast<int64_t>(p) - q); }

bool in_range(int16_t count, int16_t a) { return a >= 0 && a < count; }

bool penthouse(const WtElm& m) { return m.floor > g_state.rn + g_state.rb; }

// The first member of the storey above a that passes the test; 0 when none.
template <typename Test>
int16_t next_storey(const WtElm* e, int16_t count, int16_t a, int32_t all_storeys, Test test) {
  if (!in_range(count, a)) return 0;
  for (int16_t i = 0; i < count; ++i) {
    if (all_storeys == 0 && penthouse(e[i])) continue;
    if (e[i].floor == e[a].floor + 1 && test(e[i])) return i;
  }
  return 0;
}

bool stacked(const WtElm& a, const WtElm& i) {
  return dist(a.D1[WtElm::U], i.D2[WtElm::U]) < kStackReach;
}

// Girder i against a's lower corners: i's lower-right at a's lower-left is the first side,
// i's lower-left at a's lower-right the second.
bool meets_first(const WtElm& a, const WtElm& i) {
  return dist(a.wza[WtElm::L_D][WtElm::U], i.wza[WtElm::R_D][WtElm::U]) <= kSideReach;
}
bool meets_second(const WtElm& a, const WtElm& i) {
  return dist(a.wza[WtElm::R_D][WtElm::U], i.wza[WtElm::L_D][WtElm::U]) <= kSideReach;
}

}  // namespace

WteState& wte_state() { return g_state; }

void wte_reset() { g_state = WteState{}; }

int16_t wte_next_storey(const WtElm* e, int16_t count, int16_t a, int32_t all_storeys) {
  return next_storey(e, count, a, all_storeys, [&](const WtElm& i) {
    return (i.kind == kWtElmWall || i.kind == kWtElmNarrow) && stacked(e[a], i);
  });
}

int16_t wte_next_storey_k0(const WtElm* e, int16_t count, int16_t a, int32_t all_storeys) {
  return next_storey(e, count, a, all_storeys,
                     [&](const WtElm& i) { return i.kind == kWtElmWall && stacked(e[a], i); });
}

int16_t wte_next_storey_ovl(const WtElm* e, int16_t count, int16_t a, int32_t all_storeys) {
  return next_storey(e, count, a, all_storeys, [&](const WtElm& i) {
    if (i.kind != kWtElmWall) return false;
    int32_t left = e[a].wza[WtElm::L_U][WtElm::U];
    int32_t right = e[a].wza[WtElm::R_U][WtElm::U];
    auto inside = [&](int32_t x) { return left < x && x < right; };
    return inside(i.wza[WtElm::L_D][WtElm::U]) || inside(i.wza[WtElm::R_D][WtElm::U]);
  });
}

int16_t wte_prev_storey(const WtElm* e, int16_t count, int16_t a) {
  if (!in_range(count, a)) return 0;
  for (int16_t i = 0; i < count; ++i) {
    if (e[i].floor < e[a].floor && e[i].kind == kWtElmWall && e[i].floor + 1 == e[a].floor &&
        stacked(e[a], e[i]))
      return i;
  }
  return 0;
}

int32_t wte_side_pair(const WtElm* e, int16_t count, int16_t a, int16_t* first,
                      int16_t* second) {
  if (!in_range(count, a)) return 0;
  int32_t mask = 0;
  for (int16_t i = 0; i < count; ++i) {
    if (e[i].floor > e[a].floor) break;  // the storeys come in order
    if (e[i].kind != kWtElmGirder || e[i].floor != e[a].floor) continue;
    if (!(mask & kFirst) && wt_position(e[i]) + 1 == wt_position(e[a]) && meets_first(e[a], e[i])) {
      *first = i;
      mask |= kFirst;
    }
    if (!(mask & kSecond) && wt_position(e[a]) + 1 == wt_position(e[i]) && meets_second(e[a], e[i])) {
      *second = i;
      mask |= kSecond;
    }
  }
  return mask;
}

int32_t wte_side_pair_prev(const WtElm* e, int16_t count, int16_t a, int16_t* first,
                           int16_t* second) {
  if (!in_range(count, a)) return 0;
  int16_t below = wte_prev_storey(e, count, a);
  int32_t mask = below != 0 ? wte_side_pair(e, count, below, first, second) : 0;
  // Then the girders of the storey below by their ends alone: their positions along the line
  // need not neighbour a's.
  for (int16_t i = 0; i < count; ++i) {
    if (e[i].floor >= e[a].floor) break;
    if (e[i].kind != kWtElmGirder || e[i].floor + 1 != e[a].floor) continue;
    if (!(mask & kFirst) && meets_first(e[a], e[i])) {
      *first = i;
      mask |= kFirst;
    }
    if (!(mask & kSecond) && meets_second(e[a], e[i])) {
      *second = i;
      mask |= kSecond;
    }
  }
  return mask;
}

int32_t wte_end_narrow_walls(const WtElm* e, int16_t a, int16_t count) {
  if (!in_range(count, a)) return 0;
  const WtElm& g = e[a];
  int32_t mask = 0;
  for (int16_t i = 0; i < count && mask != (kFirst | kSecond); ++i) {
    if (e[i].kind != kWtElmNarrow || e[i].floor != g.floor) continue;
    // The extensions run along the girder's axis; along the line only their projection counts.
    double theta = std::atan2(static_cast<double>(g.D2[WtElm::V]) - g.D1[WtElm::V],
                              static_cast<double>(g.D2[WtElm::U]) - g.D1[WtElm::U]);
    double axis = e[i].D2[WtElm::U];
    double left = g.D1[WtElm::U] - std::cos(theta) * g.ext_left;
    if (std::fabs(std::trunc(left - axis)) < kNarrowReach) mask |= kFirst;
    double right = g.D2[WtElm::U] + std::cos(theta) * g.ext_right;
    if (std::fabs(std::trunc(axis - right)) < kNarrowReach) mask |= kSecond;
  }
  return mask;
}
