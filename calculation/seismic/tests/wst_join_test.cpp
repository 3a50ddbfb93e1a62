// Joining on one floor of a line: stacked walls against walls side by side, chains of
// collinear girders with their extra load records, girders kept apart by a crossing wall,
// the slope change that stops girders but not walls, and the limits of the joint and load
// lists.
#include <gtest/gtest.h>

#include <vector>

#include "calculation/seismic/tests/wst_fixture.h"

namespace wst_test {
namespace {

// Members of floor 0 on the line y = 1, each from piece 0 of the cell at position x.
class Joining : public StressLine {
 protected:
  void SetUp() override {
    StressLine::SetUp();
    frame(4, 1);
    for (int x = 2; x <= 8; x += 2) span(x, 0);
  }
  void ready() {
    install();
    wst_state().jis.value88 = -1.0f;  // the usual 15 degrees
  }

  static WstMember member(uint32_t kind, int x, int32_t u0, int32_t u1, int32_t v0, int32_t v1, int16_t thick = 300) {
    WstMember m;
    m.kind = kind;
    m.section[2] = thick;
    m.position = static_cast<int16_t>(x);
    m.lean_angle = 90.0;
    WtElm& w = m.wt_elm;
    w.wza[WtElm::L_D][0] = w.wza[WtElm::L_U][0] = u0;
    w.wza[WtElm::R_D][0] = w.wza[WtElm::R_U][0] = u1;
    w.wza[WtElm::L_D][1] = w.wza[WtElm::R_D][1] = v0;
    w.wza[WtElm::L_U][1] = w.wza[WtElm::R_U][1] = v1;
    m.wtjt.push_back(Wtjt{static_cast<int16_t>(x), 1, 0, 0, {}});
    return m;
  }
  static WstMember girder_at(int x, int32_t u0, int32_t u1, int32_t load) {
    WstMember m = member(wst_kind::girder, x, u0, u1, 2400, 3000);
    m.load_record = load;
    return m;
  }
};

TEST_F(Joining, StackedWallsJoinButWallsSideBySideDoNot) {
  ready();
  WstFloor floor;
  floor.members.push_back(member(wst_kind::wall, 2, 0, 6000, 0, 3000, 180));
  floor.members.push_back(member(wst_kind::wall, 4, 6000, 12000, 0, 3000, 180));
  wst_join_stacked(floor);
  EXPECT_FALSE(floor.members[1].removed);

  floor.members[1] = member(wst_kind::wall, 2, 1000, 5000, 3500, 6000, 200);
  wst_join_stacked(floor);
  ASSERT_TRUE(floor.members[1].removed);
  const WtElm& w = floor.members[0].wt_elm;
  EXPECT_EQ(w.wza[WtElm::L_D][0], 1000);
  EXPECT_EQ(w.wza[WtElm::R_U][0], 5000);
  EXPECT_EQ(w.wza[WtElm::R_D][1], 0);
  EXPECT_EQ(w.wza[WtElm::L_U][1], 6000);
  EXPECT_EQ(floor.members[0].section[2], 200);
  EXPECT_EQ(floor.members[0].wtjt.size(), 2u);
}

// Three girders of equal width, each within 10 mm of the previous one's end, and a fourth
// whose load record the list already holds: one member listing each other record once.
TEST_F(Joining, ChainOfCollinearGirdersListsEveryOtherLoadOnce) {
  ready();
  WstFloor floor;
  floor.members.push_back(girder_at(2, 0, 6000, 10));
  floor.members.push_back(girder_at(4, 6009, 12000, 11));
  floor.members.push_back(girder_at(6, 12000, 18000, 12));
  floor.members.push_back(girder_at(8, 18000, 24000, 11));
  floor.members[2].wt_elm.wza[WtElm::R_D][1] = 2300;  // deeper at its right end
  wst_join_collinear(floor, 0);
  for (size_t i = 1; i < 4; ++i) EXPECT_TRUE(floor.members[i].removed) << i;
  const WstMember& j = floor.members[0];
  EXPECT_EQ(j.extra_loads, (std::vector<int32_t>{11, 12}));
  EXPECT_EQ(j.wtjt.size(), 4u);
  EXPECT_EQ(j.wt_elm.wza[WtElm::L_D][0], 0);
  EXPECT_EQ(j.wt_elm.wza[WtElm::R_D][0], 24000);
  EXPECT_EQ(j.wt_elm.wza[WtElm::L_D][1], 2400);
  EXPECT_EQ(j.wt_elm.wza[WtElm::R_D][1], 2400);

  // A gap of 10 mm keeps them apart.
  WstFloor apart;
  apart.members.push_back(girder_at(2, 0, 6000, 10));
  apart.members.push_back(girder_at(4, 6010, 12000, 11));
  wst_join_collinear(apart, 0);
  EXPECT_FALSE(apart.members[1].removed);
}

TEST_F(Joining, CrossingWallAtTheMeetingCellKeepsGirdersApart) {
  at(2, 0).BTS = 0x20;  // a wall attached at the end node of the first cell
  ready();
  WstFloor floor;
  floor.members.push_back(girder_at(2, 0, 6000, 10));
  floor.members.push_back(girder_at(4, 6000, 12000, 11));
  wst_join_collinear(floor, 0);
  EXPECT_FALSE(floor.members[1].removed);
}

TEST_F(Joining, SlopeChangeStopsGirdersButNotWalls) {
  ready();
  const struct {
    uint32_t kind;
    bool joined;
  } cases[] = {{wst_kind::wall, true}, {wst_kind::girder, false}};
  for (const auto& c : cases) {
    WstFloor floor;
    floor.members.push_back(member(c.kind, 2, 0, 6000, 0, 3000));
    floor.members.push_back(member(c.kind, 4, 6000, 12000, 0, 3000));
    floor.members[1].slope = 3.0;
    wst_join_collinear(floor, 0);
    EXPECT_EQ(floor.members[1].removed != 0, c.joined) << c.kind;
    EXPECT_EQ(floor.members[0].wt_elm.slope_change, 1) << c.kind;
  }
  // Below 3 degrees the pair joins without the mark.
  WstFloor floor;
  floor.members.push_back(member(wst_kind::girder, 2, 0, 6000, 0, 3000));
  floor.members.push_back(member(wst_kind::girder, 4, 6000, 12000, 0, 3000));
  floor.members[1].slope = 2.9;
  wst_join_collinear(floor, 0);
  EXPECT_TRUE(floor.members[1].removed);
  EXPECT_EQ(floor.members[0].wt_elm.slope_change, 0);
}

TEST_F(Joining, JointListRefusesPastOneHundred) {
  ready();
  WstFloor floor;
  floor.members.push_back(member(wst_kind::wall, 2, 0, 6000, 0, 3000));
  floor.members.push_back(member(wst_kind::wall, 4, 6000, 12000, 0, 3000));
  floor.members[0].wtjt.resize(99);
  EXPECT_EQ(set_wtjt(floor, 0, 1), 0);
  EXPECT_EQ(floor.members[0].wtjt.size(), 100u);
  EXPECT_EQ(set_wtjt(floor, 0, 1), -1);
  EXPECT_EQ(floor.members[0].wtjt.size(), 100u);
}

// The 101st extra load record is not added; the run log names the floor and member.
TEST_F(Joining, FullExtraLoadListIsLogged) {
  ready();
  WstFloor floor;
  floor.members.push_back(girder_at(2, 0, 6000, 10));
  floor.members.push_back(girder_at(4, 6000, 12000, 500));
  for (int i = 0; i < kWstExtraLoads; ++i) floor.members[0].extra_loads.push_back(100 + i);
  wst_join_collinear(floor, 3);
  EXPECT_TRUE(floor.members[1].removed);
  EXPECT_EQ(floor.members[0].extra_loads.size(), static_cast<size_t>(kWstExtraLoads));
  EXPECT_NE(log().find("floor[3] member[0] record[500]"), std::string::npos);
}

}  // namespace
}  // namespace wst_test
