// Neighbour searches over the members of one wall group, on small lines built here.
#include "calculation/sections/wallgroup/wte_search.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr int32_t kStorey = 3000;  // mm

// A member of a line from its left and right x; walls have their axis at mid-width, girders
// from their upper-left to their upper-right corner at the storey's top.
WtElm member(uint8_t kind, uint8_t floor, int32_t position, int32_t left, int32_t right) {
  WtElm m;
  std::memset(&m, 0, sizeof m);
  m.kind = kind;
  m.floor = floor;
  wt_set_position(m, position);
  int32_t bottom = floor * kStorey, top = bottom + kStorey;
  m.wza[WtElm::L_D][WtElm::U] = left, m.wza[WtElm::L_D][WtElm::V] = bottom;
  m.wza[WtElm::R_D][WtElm::U] = right, m.wza[WtElm::R_D][WtElm::V] = bottom;
  m.wza[WtElm::R_U][WtElm::U] = right, m.wza[WtElm::R_U][WtElm::V] = top;
  m.wza[WtElm::L_U][WtElm::U] = left, m.wza[WtElm::L_U][WtElm::V] = top;
  if (kind == kWtElmGirder) {
    m.D1[WtElm::U] = left, m.D1[WtElm::V] = top;
    m.D2[WtElm::U] = right, m.D2[WtElm::V] = top;
  } else {
    m.D1[WtElm::U] = m.D2[WtElm::U] = (left + right) / 2;
    m.D1[WtElm::V] = bottom + kStorey / 2;
    m.D2[WtElm::V] = top;
  }
  return m;
}

WtElm wall(uint8_t floor, int32_t position, int32_t left, int32_t right) {
  return member(kWtElmWall, floor, position, left, right);
}
WtElm narrow(uint8_t floor, int32_t position, int32_t left, int32_t right) {
  return member(kWtElmNarrow, floor, position, left, right);
}
WtElm girder(uint8_t floor, int32_t position, int32_t left, int32_t right) {
  return member(kWtElmGirder, floor, position, left, right);
}

int16_t n(const std::vector<WtElm>& line) { return static_cast<int16_t>(line.size()); }

class WteSearch : public testing::Test {
 protected:
  void SetUp() override {
    wte_reset();
    wte_state().rn = 2;
    wte_state().rb = 0;
  }
};

TEST_F(WteSearch, WallOfTheStoreyAbove) {
  // a is the wall at index 1 (axis 1000); the storey above holds candidates at index 2 on.
  struct Case {
    WtElm above;
    int16_t next, k0;
  } cases[] = {
      {wall(1, 0, 1400, 1498), 2, 2},     // axis 1449: 449 mm off
      {wall(1, 0, 1400, 1500), 0, 0},     // axis 1450
      {wall(1, 0, 502, 600), 2, 2},       // axis 551: 449 mm the other way
      {narrow(1, 0, 1400, 1498), 2, 0},   // narrow walls only for wte_next_storey
      {girder(1, 0, 0, 2000), 0, 0},
      {wall(2, 0, 900, 1100), 0, 0},      // two storeys up
  };
  for (const Case& c : cases) {
    std::vector<WtElm> line = {girder(0, 0, 0, 900), wall(0, 1, 900, 1100), c.above};
    SCOPED_TRACE(testing::Message() << "axis " << c.above.D2[WtElm::U]);
    EXPECT_EQ(wte_next_storey(line.data(), n(line), 1, 1), c.next);
    EXPECT_EQ(wte_next_storey_k0(line.data(), n(line), 1, 1), c.k0);
  }
  // The first match wins.
  std::vector<WtElm> line = {wall(0, 0, 900, 1100), narrow(1, 0, 900, 1000),
                             wall(1, 1, 950, 1050)};
  EXPECT_EQ(wte_next_storey(line.data(), n(line), 0, 1), 1);
  EXPECT_EQ(wte_next_storey_k0(line.data(), n(line), 0, 1), 2);
}

TEST_F(WteSearch, PenthouseStoreysOnlyWithTheAllStoreysFlag) {
  // rn + rb = 2: floor 3 is a penthouse storey.
  std::vector<WtElm> line = {wall(0, 0, 0, 1000), wall(2, 0, 0, 1000), wall(3, 0, 200, 800)};
  EXPECT_EQ(wte_next_storey(line.data(), n(line), 1, 0), 0);
  EXPECT_EQ(wte_next_storey(line.data(), n(line), 1, 1), 2);
  EXPECT_EQ(wte_next_storey_k0(line.data(), n(line), 1, 0), 0);
  EXPECT_EQ(wte_next_storey_k0(line.data(), n(line), 1, 1), 2);
  EXPECT_EQ(wte_next_storey_ovl(line.data(), n(line), 1, 0), 0);
  EXPECT_EQ(wte_next_storey_ovl(line.data(), n(line), 1, 1), 2);
  wte_state().rb = 1;  // one basement storey more: floor 3 is above ground
  EXPECT_EQ(wte_next_storey(line.data(), n(line), 1, 0), 2);
}

TEST_F(WteSearch, WallOverlappingTheTopEdge) {
  // a spans 1000..3000 at its top; candidates stand on the storey above.
  struct Case {
    WtElm above;
    int16_t found;
  } cases[] = {
      {wall(1, 0, 500, 1000), 0},     // lower-right exactly on a's upper-left
      {wall(1, 0, 3000, 3500), 0},    // lower-left exactly on a's upper-right
      {wall(1, 0, 500, 1001), 2},     // lower-right just inside
      {wall(1, 0, 2999, 3500), 2},    // lower-left just inside
      {wall(1, 0, 1500, 2500), 2},
      {wall(1, 0, 500, 3500), 0},     // wider than a: neither corner inside
      {narrow(1, 0, 1500, 1700), 0},  // walls only
  };
  for (const Case& c : cases) {
    std::vector<WtElm> line = {girder(0, 0, 0, 1000), wall(0, 1, 1000, 3000), c.above};
    EXPECT_EQ(wte_next_storey_ovl(line.data(), n(line), 1, 1), c.found)
        << c.above.wza[WtElm::L_D][WtElm::U] << ".." << c.above.wza[WtElm::R_D][WtElm::U];
  }
}

TEST_F(WteSearch, WallOfTheStoreyBelow) {
  std::vector<WtElm> line = {wall(0, 0, 0, 1000), wall(0, 1, 2000, 2898), narrow(0, 2, 3000, 3100),
                             wall(1, 0, 0, 1000), wall(1, 1, 2000, 2000), wall(1, 2, 3000, 3100),
                             wall(2, 0, 1000, 1900)};
  EXPECT_EQ(wte_prev_storey(line.data(), n(line), 3), 0);  // the match is index 0: none
  EXPECT_EQ(wte_prev_storey(line.data(), n(line), 4), 1);  // 2000 against 2449: 449 mm
  EXPECT_EQ(wte_prev_storey(line.data(), n(line), 5), 0);  // a narrow wall below does not count
  EXPECT_EQ(wte_prev_storey(line.data(), n(line), 6), 0);  // 1450 against 2000 and 500: too far
  EXPECT_EQ(wte_prev_storey(line.data(), n(line), 0), 0);
  line[1] = wall(0, 1, 2000, 2900);                        // 450 mm off
  EXPECT_EQ(wte_prev_storey(line.data(), n(line), 4), 0);
}

TEST_F(WteSearch, GirdersAtTheSides) {
  // a: the wall at index 2, position 1 of floor 0, lower corners 1000 and 2000.
  struct Case {
    WtElm left, right;
    int32_t mask;
  } cases[] = {
      {girder(0, 0, 0, 995), girder(0, 2, 2005, 3000), 3},   // 5 mm both sides
      {girder(0, 0, 0, 994), girder(0, 2, 2006, 3000), 0},   // 6 mm
      {girder(0, 0, 0, 1005), girder(0, 2, 1995, 3000), 3},
      {girder(0, 3, 0, 1000), girder(0, 4, 2000, 3000), 0},  // not the neighbouring positions
      {wall(0, 0, 0, 1000), narrow(0, 2, 2000, 2100), 0},    // girders only
      {girder(0, 0, 0, 1000), girder(1, 2, 2000, 3000), 1},  // the storey above ends the scan
  };
  for (const Case& c : cases) {
    std::vector<WtElm> line = {c.left, girder(0, 9, -1000, 0), wall(0, 1, 1000, 2000), c.right};
    int16_t first = -7, second = -7;
    int32_t mask = wte_side_pair(line.data(), n(line), 2, &first, &second);
    SCOPED_TRACE(testing::Message() << "case mask " << c.mask);
    EXPECT_EQ(mask, c.mask);
    EXPECT_EQ(first, (c.mask & 1) ? 0 : -7);  // written only with its bit
    EXPECT_EQ(second, (c.mask & 2) ? 3 : -7);
  }
}

// A floor of a long line holds more than 256 members: the neighbours of the wall at 256 are
// those at 255 and 257, not any at 0 or 1 whose low 8 bits would pass for them.
TEST_F(WteSearch, SidesPastEightBits) {
  std::vector<WtElm> line = {girder(0, 0, 0, 1000), girder(0, 255, 0, 1000), wall(0, 256, 1000, 2000),
                             girder(0, 257, 2000, 3000)};
  int16_t first = -1, second = -1;
  EXPECT_EQ(wte_side_pair(line.data(), n(line), 2, &first, &second), 3);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 3);
}

TEST_F(WteSearch, SideSearchKeepsTheFirstAndStopsAtTheStoreyAbove) {
  std::vector<WtElm> line = {wall(0, 0, -500, 0),      girder(0, 0, 0, 1000),
                             girder(0, 0, 500, 1000),  wall(0, 1, 1000, 2000),
                             girder(1, 0, 0, 1000),    girder(0, 2, 2000, 3000)};
  int16_t first = -1, second = -1;
  EXPECT_EQ(wte_side_pair(line.data(), n(line), 3, &first, &second), 1);
  EXPECT_EQ(first, 1);    // two girders meet the first side: the earlier one
  EXPECT_EQ(second, -1);  // the girder after the storey-1 member is never reached
}

TEST_F(WteSearch, GirdersAtTheSidesOfTheStoreyBelow) {
  // The wall under a (index 2) has a girder on its first side only (index 1); a is narrower
  // than it, and a girder of the storey below at another position meets a's lower-right
  // corner by its coordinates alone (index 3).
  std::vector<WtElm> line = {wall(0, 0, -500, 0),       girder(0, 1, 0, 1000),
                             wall(0, 2, 1000, 2400),   girder(0, 7, 2003, 2600),
                             wall(1, 0, 1000, 2000)};
  int16_t first = -1, second = -1;
  EXPECT_EQ(wte_side_pair_prev(line.data(), n(line), 4, &first, &second), 3);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 3);

  // Without a wall underneath only the coordinates count.
  line[2] = narrow(0, 2, 1000, 2400);
  first = second = -1;
  EXPECT_EQ(wte_side_pair_prev(line.data(), n(line), 4, &first, &second), 3);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 3);

  // The girders of a's own storey are not looked at, and a wall on floor 0 has none below.
  std::vector<WtElm> flat = {girder(0, 0, 0, 1000), wall(0, 1, 1000, 2000),
                             girder(0, 2, 2000, 3000)};
  first = second = -1;
  EXPECT_EQ(wte_side_pair_prev(flat.data(), n(flat), 1, &first, &second), 0);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(second, -1);
}

TEST_F(WteSearch, NarrowWallsAtTheExtendedGirderEnds) {
  // An inclined girder from (0, 3000) to (4000, 6000) with 500 mm extensions: cos θ = 0.8, so
  // the ends lie at −400 and 4400 along the line.
  WtElm g = girder(0, 1, 0, 4000);
  g.D1[WtElm::V] = 3000, g.D2[WtElm::V] = 6000;
  g.ext_left = 500, g.ext_right = 500;
  struct Case {
    WtElm other;
    int32_t mask;
  } cases[] = {
      {narrow(0, 0, -414, -394), 1},  // axis −404: 4 mm
      {narrow(0, 0, -415, -395), 0},  // axis −405: 5 mm
      {narrow(0, 0, -406, -386), 1},  // axis −396: −4 mm
      {narrow(0, 0, -405, -385), 0},  // axis −395: −5 mm
      {narrow(0, 2, 4394, 4414), 2},  // axis 4404
      {narrow(0, 2, 4395, 4415), 0},  // axis 4405
      {wall(0, 0, -414, -394), 0},    // narrow walls only
      {narrow(1, 0, -414, -394), 0},  // of the girder's storey
  };
  for (const Case& c : cases) {
    std::vector<WtElm> line = {c.other, g};
    EXPECT_EQ(wte_end_narrow_walls(line.data(), 1, n(line)), c.mask) << c.other.D2[WtElm::U];
  }
  // Level: the whole extensions.
  WtElm level = girder(0, 1, 0, 4000);
  level.ext_left = level.ext_right = 500;
  std::vector<WtElm> line = {narrow(0, 0, -510, -490), level, narrow(0, 2, 4490, 4510)};
  EXPECT_EQ(wte_end_narrow_walls(line.data(), 1, n(line)), 3);
}

TEST_F(WteSearch, MemberOutsideTheLineFindsNothing) {
  std::vector<WtElm> line = {wall(0, 0, 0, 1000), wall(1, 0, 0, 1000)};
  for (int16_t a : {int16_t{-1}, int16_t{2}, int16_t{32767}}) {
    int16_t first = -1, second = -1;
    EXPECT_EQ(wte_next_storey(line.data(), n(line), a, 1), 0);
    EXPECT_EQ(wte_next_storey_k0(line.data(), n(line), a, 1), 0);
    EXPECT_EQ(wte_next_storey_ovl(line.data(), n(line), a, 1), 0);
    EXPECT_EQ(wte_prev_storey(line.data(), n(line), a), 0);
    EXPECT_EQ(wte_side_pair(line.data(), n(line), a, &first, &second), 0);
    EXPECT_EQ(wte_side_pair_prev(line.data(), n(line), a, &first, &second), 0);
    EXPECT_EQ(wte_end_narrow_walls(line.data(), a, n(line)), 0);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(second, -1);
  }
  EXPECT_EQ(wte_next_storey(nullptr, 0, 0, 1), 0);
}

}  // namespace
