// Stress model: the member rule, the direction of a vector, the quicksort's order of equal
// keys and the floor sort's, the geometry of walls and girders, the line records with their numbering, the joints
// and bearing-wall marks, slender walls with their warning, openings beside a wall, stacked
// walls of one floor, the inflection ratios, the stress step's shear stresses, and the
// failures that stop the run or a direction.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "calculation/driver/warn.h"
#include "calculation/seismic/tests/wst_fixture.h"
#include "common/tables/hftbl.h"
#include "common/tables/kw_gou.h"

namespace wst_test {
namespace {

TEST(WstDirection, AxesDiagonalsAndAngles) {
  const struct {
    double du, dv, want;
  } cases[] = {{0, 5, 90},  {0, -5, 270}, {5, 0, 0},    {-5, 0, 180}, {0, 0, -1},
               {3, 3, 45},  {-3, 3, 135}, {-3, -3, 225}, {3, -3, 315},
               {1, 2, std::atan2(2.0, 1.0) * 57.29577951308232},
               {1, -2, std::atan2(-2.0, 1.0) * 57.29577951308232 + 360}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(wst_direction(c.du, c.dv), c.want) << c.du << "," << c.dv;
}

// The scheme written out on plain arrays, as the reference for the order of equal keys.
void reference_sort(int* key, int* id, int lo, int hi) {
  int pivot = key[(lo + hi) / 2];
  int i = lo, j = hi;
  while (i <= j) {
    while (key[i] < pivot) i++;
    while (pivot < key[j]) j--;
    if (i <= j) {
      int t = key[i];
      key[i] = key[j];
      key[j] = t;
      t = id[i];
      id[i] = id[j];
      id[j] = t;
      i++;
      j--;
    }
  }
  if (lo < j) reference_sort(key, id, lo, j);
  if (i < hi) reference_sort(key, id, i, hi);
}

TEST(WstQsort, EqualKeysKeepTheSchemesOrder) {
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    const int n = 1 + static_cast<int>(rng() % 40);
    std::vector<std::pair<int, int>> records;
    std::vector<int> key(static_cast<size_t>(n)), id(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      key[static_cast<size_t>(i)] = static_cast<int>(rng() % 4);
      id[static_cast<size_t>(i)] = i;
      records.emplace_back(key[static_cast<size_t>(i)], i);
    }
    reference_sort(key.data(), id.data(), 0, n - 1);
    wst_qsort(records, 0, n - 1, [](const std::pair<int, int>& r) { return r.first; });
    for (int i = 0; i < n; ++i) ASSERT_EQ(records[static_cast<size_t>(i)].second, id[static_cast<size_t>(i)]) << "round " << round;
  }
}

// The floor sort orders the members' places and moves each member once: the order, also of
// equal keys, is that of the two sorts moving the members themselves.
TEST(WstSortFloor, MovesTheMembersAsTheSortsOnTheMembersWould) {
  std::mt19937 rng(11);
  for (int round = 0; round < 100; ++round) {
    const int n = 1 + static_cast<int>(rng() % 40);
    WstFloor floor;
    for (int i = 0; i < n; ++i) {
      WstMember m;
      m.wt_elm.wza[WtElm::L_D][0] = static_cast<int32_t>(rng() % 3);
      m.wt_elm.wza[WtElm::L_D][1] = static_cast<int32_t>(rng() % 3);
      m.record = i;
      m.extra_loads.assign(static_cast<size_t>(i % 3), i);
      floor.members.push_back(m);
    }
    std::vector<WstMember> want = floor.members;
    wst_qsort(want, 0, n - 1, [](const WstMember& m) { return m.wt_elm.wza[WtElm::L_D][1]; });
    wst_qsort(want, 0, n - 1, [](const WstMember& m) { return m.wt_elm.wza[WtElm::L_D][0]; });
    wst_sort_floor(floor);
    ASSERT_EQ(floor.members.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      ASSERT_EQ(floor.members[i].record, want[i].record) << "round " << round << " place " << i;
      ASSERT_EQ(floor.members[i].extra_loads, want[i].extra_loads);
    }
  }
}

class StressModel : public StressLine {};

TEST_F(StressModel, MemberRuleByKindMarkersAndSharedStoreys) {
  frame(1, 3);
  storeys_ = {0, 1, 1};  // levels 1 and 2 form one storey
  install();
  const struct {
    uint32_t flags;
    int level;
    bool member;
  } cases[] = {
      {piece_flag::wall_column, 1, true},
      {piece_flag::girder, 1, false},  // belongs to the level above
      {piece_flag::wall_girder, 1, false},
      {piece_flag::girder | piece_flag::foundation_girder, 1, true},
      {piece_flag::girder, 2, true},
      {piece_flag::girder, 0, true},
      {piece_flag::wall_column | 0x10000, 1, false},
      {piece_flag::wall_column | 0x40, 1, false},
      {piece_flag::wall_column | 0x80, 1, false},
      {piece_flag::wall_column | 0x20000, 1, false},
      {piece_flag::wall_column | piece_flag::foundation_girder, 0, true},
      {0, 0, false},
  };
  for (const auto& c : cases) EXPECT_EQ(wst_is_member(c.flags, c.level), c.member) << std::hex << c.flags << " level " << c.level;
}

// A foundation girder writes no end forces: it takes no KW_FOG number (-1), so that no reader
// finds another member's forces under its name, and the girder after it takes the first; it
// spans between its own ends, with no extension to a wall standing on it.
TEST_F(StressModel, FoundationGirderTakesNoEndForceNumber) {
  frame(3, 2);
  wall(span(2, 1), 0, 6000);
  girder(span(2, 0), 0, 6000, 600, 300, piece_flag::foundation_girder);
  girder(span(4, 1), 0, 6000);
  span(6, 1);
  install();
  ASSERT_EQ(wst_main(0), 0);
  // The foundation girder is the member of floor 0 under the wall; the girder stands on it.
  std::vector<std::pair<int, const WtElm*>> girders;
  const auto ms = members();
  for (const WtElm& m : ms)
    if (m.kind == kWtElmGirder) girders.emplace_back(m.floor, &m);
  ASSERT_EQ(girders.size(), 2u);
  std::sort(girders.begin(), girders.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const WtElm& foundation = *girders[0].second;
  const WtElm& girder = *girders[1].second;
  EXPECT_EQ(foundation.member_number, -1);
  EXPECT_EQ(foundation.ext_left, 0);
  EXPECT_EQ(foundation.ext_right, 0);
  EXPECT_EQ(girder.member_number, 0);
}

// A wall of 6000 x 3000 x 180 at the start of the line on the lowest level, and a girder of
// 600 x 300 in the next span below a level whose base height is 3000.
TEST_F(StressModel, GeometryOfAWallAndAGirderWithTheLineRecords) {
  frame(2, 2);
  wall(span(2, 0), 0, 6000);
  girder(span(4, 0), 0, 6000);
  span(4, 1);
  install();
  ASSERT_EQ(wst_main(0), 0);
  const auto ms = members();
  ASSERT_EQ(ms.size(), 2u);
  const WtElm& w = ms[0];
  const int32_t wall_corners[4][2] = {{0, 0}, {6000, 0}, {6000, 3000}, {0, 3000}};
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(w.wza[c][0], wall_corners[c][0]) << c;
    EXPECT_EQ(w.wza[c][1], wall_corners[c][1]) << c;
  }
  EXPECT_FLOAT_EQ(w.area, 1.08f);
  EXPECT_EQ(w.length, 6000);
  EXPECT_EQ(w.thickness, 180);
  EXPECT_EQ(w.D1[0], 3000);
  EXPECT_EQ(w.D1[1], 0);
  EXPECT_EQ(w.D2[0], 3000);
  EXPECT_EQ(w.D2[1], 3000);
  EXPECT_EQ(w.kind, kWtElmWall);
  EXPECT_EQ(w.left_height, 3000);
  EXPECT_EQ(w.right_height, 3000);
  EXPECT_DOUBLE_EQ(w.plan_angle, 0.0);
  EXPECT_DOUBLE_EQ(w.lean_angle, 90.0);
  EXPECT_EQ(w.member_number, 0);
  EXPECT_EQ(w.position, 0);

  const WtElm& g = ms[1];
  EXPECT_EQ(g.wza[WtElm::L_D][0], 6000);
  EXPECT_EQ(g.wza[WtElm::R_D][0], 12000);
  EXPECT_EQ(g.wza[WtElm::L_U][1], 3000);
  EXPECT_EQ(g.wza[WtElm::R_U][1], 3000);
  EXPECT_EQ(g.wza[WtElm::L_D][1], 2400);
  EXPECT_EQ(g.wza[WtElm::R_D][1], 2400);
  EXPECT_EQ(g.D1[0], 6000);
  EXPECT_EQ(g.D1[1], 3000);
  EXPECT_EQ(g.D2[0], 12000);
  EXPECT_EQ(g.kind, kWtElmGirder);
  EXPECT_EQ(g.member_number, 0);  // the first beam
  EXPECT_EQ(g.position, 1);
  const uint8_t* raw = reinterpret_cast<const uint8_t*>(&g);
  for (int b : {142, 143, 152, 153, 154, 155}) EXPECT_EQ(raw[b], 0) << b;
  for (int b = 172; b < 240; ++b) ASSERT_EQ(raw[b], 0) << b;

  // One X line with both members, then the three Y lines without any, each pointing at the
  // next free record.
  const auto ctl = read_table<WtCtl>(F_WT_CTL);
  ASSERT_EQ(ctl.size(), 4u);
  EXPECT_EQ(ctl[0].direction, 0);
  EXPECT_EQ(ctl[0].line, 0);
  EXPECT_EQ(ctl[0].floors, 2);
  EXPECT_EQ(ctl[0].walls, 1);
  EXPECT_EQ(ctl[0].beams, 1);
  EXPECT_EQ(ctl[0].first_record, 0);
  for (size_t i = 1; i < ctl.size(); ++i) {
    EXPECT_EQ(ctl[i].direction, 1);
    EXPECT_EQ(ctl[i].line, static_cast<int>(i - 1));
    EXPECT_EQ(ctl[i].walls, 0);
    EXPECT_EQ(ctl[i].beams, 0);
    EXPECT_EQ(ctl[i].first_record, 2);
  }
  const auto joints = read_table<Wtjt>(F_WTJT);
  ASSERT_EQ(joints.size(), 2u);
  EXPECT_EQ(joints[1].x, 4);
  EXPECT_EQ(joints[1].y, 1);
  EXPECT_EQ(joints[1].level, 0);
  EXPECT_EQ(joints[1].piece, 0);
  EXPECT_EQ(ms[1].first_joint, 1);
  EXPECT_EQ(ms[1].joint_count, 1);
  const std::string text = log();
  EXPECT_NE(text.find("+++ 通り番号：Ｙ[ 1] +++"), std::string::npos);
  EXPECT_NE(text.find("+++ 通り番号：Ｘ[ 3] +++"), std::string::npos);
}

// The drop of the wall's own level lowers its top, that of the level below its bottom; a
// girder takes its own level's drop at both.
TEST_F(StressModel, DropsOfTheLevels) {
  frame(2, 3);
  drops_ = {0, 100, 40};
  wall(span(2, 1), 0, 6000);
  girder(span(4, 1), 0, 6000);
  span(4, 2);
  install();
  ASSERT_EQ(wst_main(0), 0);
  const auto ms = members();
  ASSERT_EQ(ms.size(), 2u);
  EXPECT_EQ(ms[0].wza[WtElm::L_D][1], 3000);
  EXPECT_EQ(ms[0].wza[WtElm::L_U][1], 5900);
  EXPECT_EQ(ms[0].top_drop, 100);
  EXPECT_EQ(ms[0].bottom_drop, 0);
  EXPECT_EQ(ms[1].wza[WtElm::L_U][1], 5900);
  EXPECT_EQ(ms[1].wza[WtElm::L_D][1], 5300);
  EXPECT_EQ(ms[1].bottom_drop, 100);
}

// A girder of the top level takes its heights from its start node; a grid column lying flat
// (lean angle 0) leaves them as they are.
TEST_F(StressModel, FlatLeanAngleLeavesTheTopAlone) {
  frame(1, 2);
  calc_test::PlanGrid& g = *grid_;
  g.node(1, 1, 0, 0, 0).z = 3000;
  g.node(3, 1, 0, 6000, 0).z = 3000;
  g.node(1, 1, 1, 0, 3000).z = 3000;
  girder(span(2, 1), 0, 6000);
  install();
  ASSERT_EQ(wst_main(0), 0);
  const auto ms = members();
  ASSERT_EQ(ms.size(), 1u);
  EXPECT_DOUBLE_EQ(ms[0].lean_angle, 0.0);
  EXPECT_EQ(ms[0].wza[WtElm::L_U][1], 3000);
  EXPECT_EQ(ms[0].wza[WtElm::L_D][1], 2400);
}

TEST_F(StressModel, BuildingOfTwoByOneSpansHasFiveLineRecords) {
  calc_test::BuildingPlan plan;
  const calc_test::Building b = calc_test::write_building(plan);
  write_table(F_KW_KJC, std::vector<KwKjc>(static_cast<size_t>(b.column_loads)));
  write_table(F_KW_KJG, std::vector<KwKjg>(static_cast<size_t>(b.girder_lines)));
  write_table(F_HAN_I, std::vector<HanI>(static_cast<size_t>(b.nz + 1)));
  load_model();
  ASSERT_EQ(wst_main(0), 0);
  const auto ctl = read_table<WtCtl>(F_WT_CTL);
  ASSERT_EQ(ctl.size(), 5u);
  int32_t next = 0;
  for (size_t i = 0; i < ctl.size(); ++i) {
    EXPECT_EQ(ctl[i].direction, i < 2 ? 0 : 1) << i;
    EXPECT_EQ(ctl[i].line, i < 2 ? i : i - 2) << i;
    EXPECT_EQ(ctl[i].first_record, next) << i;
    next += ctl[i].walls + ctl[i].beams;
  }
  EXPECT_GT(ctl[0].walls, 0);
  EXPECT_GT(ctl[0].beams, 0);
  EXPECT_EQ(static_cast<int32_t>(members().size()), next);
}

// Walls of 449 and 450 mm, the latter with and without an opening of clear height 1600 mm
// at its left end: which are slender, the warning, and the bearing marks saved with the
// element model.
TEST_F(StressModel, SlenderWallsWarningAndBearingMarks) {
  const struct {
    int32_t length;
    bool opening;
    uint8_t kind;
    bool warned;
  } cases[] = {{449, false, kWtElmNarrow, false}, {450, true, kWtElmNarrow, true}, {450, false, kWtElmWall, false}};
  for (const auto& c : cases) {
    restart();
    wfc_log(nullptr);
    clear();
    frame(1, 1);
    WlElm& el = span(2, 0);
    if (c.opening) opening(el, 0, 800, 1000, 2400);
    wall(el, 1000, 1000 + c.length);
    install();
    ASSERT_EQ(wst_main(0), 0);
    const auto ms = members();
    ASSERT_EQ(ms.size(), 1u);
    EXPECT_EQ(ms[0].kind, c.kind) << c.length;
    EXPECT_EQ(ms[0].KH, c.opening ? 1600 : 0);
    EXPECT_EQ(warn_get(37), c.warned ? 1.0f : 0.0f);
    EXPECT_EQ(log().find("HOSO <<<  W >= 450  &&  W <  h/3 >>>") != std::string::npos, c.warned);
    if (c.warned) {
      EXPECT_NE(log().find("FL_ATM[ 0].WK_ATM[ 0]->KH=1600:LEN1= 450:LEN2= 450"), std::string::npos);
    }
    ASSERT_EQ(calc_save_model(), 0);
    const auto saved = read_table<WlElm>(F_WL_ELM);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ((saved[1].ELM[0].P & 0x8000) != 0, c.kind == kWtElmWall) << c.length;
  }
}

// The opening of the neighbouring cell whose last piece carries it on, and an opening widened
// over its group's part in the next cell, become the wall's end openings.
TEST_F(StressModel, EndOpeningsFromTheNextCellAndFromAGroup) {
  // The carried-on opening reaches the wall of the next cell.
  frame(2, 1);
  {
    WlElm& el = span(2, 0);
    el.ELM[0].P = piece_flag::wall_column | wst_flag::opening_on;  // a wall piece ending at 6000
    el.ELM[0].MP = 4000;
    el.ELM[0].EP = 6000;
    el.ELM[0].OT[2] = 150;
    el.N = 1;
    el.ELM[0].FRD = static_cast<int32_t>(columns_.size());
    columns_.push_back(KwKjc{});
    opening(el, 4000, 500, 6000, 2500);
  }
  wall(span(4, 0), 0, 3000);
  install();
  ASSERT_EQ(wst_main(0), 0);
  auto ms = members();
  ASSERT_EQ(ms.size(), 2u);
  EXPECT_EQ(ms[1].KH, 2000);
  EXPECT_EQ(ms[1].opening_bottom, 0);  // the missing right opening counts as 0

  // A group of two opening parts on both sides of the node: the part in the second cell is
  // widened to the first part's height.
  restart();
  clear();
  frame(2, 1);
  {
    WlElm& el = span(2, 0);
    wall(el, 0, 5000);
    OlstEntry& o = opening(el, 5000, 800, 6000, 2400);
    o.HMN = 1;
    o.group = 0;
  }
  {
    WlElm& el = span(4, 0);
    OlstEntry& o = opening(el, 0, 1000, 1000, 2000);
    o.HMN = 1;
    o.group = 0;
    wall(el, 1000, 6000);
  }
  Hftbl group{};
  group.count = 2;
  group.cell[0][0] = 2, group.cell[0][1] = 1;
  group.cell[1][0] = 4, group.cell[1][1] = 1;
  write_table(F_HFTBL, std::vector<Hftbl>{group});
  install();
  ASSERT_EQ(wst_main(0), 0);
  ms = members();
  ASSERT_EQ(ms.size(), 2u);
  EXPECT_EQ(ms[0].KH, 1600);  // its own part, at its right end
  EXPECT_EQ(ms[1].KH, 1600);  // the part of its cell, widened to the group's height
}

// Two levels of one storey: the wall above is joined into the wall below and the member
// keeps the common u range from the lowest bottom to the highest top.
TEST_F(StressModel, WallAboveInTheSameStoreyIsJoined) {
  frame(1, 3);
  storeys_ = {0, 1, 1};
  wall(span(2, 1), 0, 6000, 1500);
  {
    WlElm& el = span(2, 2);
    el.PT[4][0] = 4500;
    wall(el, 1000, 5000, 1500);
  }
  install();
  ASSERT_EQ(wst_main(0), 0);
  const auto ms = members();
  ASSERT_EQ(ms.size(), 1u);
  EXPECT_EQ(ms[0].floor, 1);
  EXPECT_EQ(ms[0].wza[WtElm::L_D][0], 1000);
  EXPECT_EQ(ms[0].wza[WtElm::R_D][0], 5000);
  EXPECT_EQ(ms[0].wza[WtElm::L_D][1], 3000);
  EXPECT_EQ(ms[0].wza[WtElm::R_U][1], 6000);
  EXPECT_EQ(ms[0].length, 4000);
  EXPECT_EQ(ms[0].joint_count, 2);
  const auto joints = read_table<Wtjt>(F_WTJT);
  ASSERT_EQ(joints.size(), 2u);
  EXPECT_EQ(joints[0].level, 1);
  EXPECT_EQ(joints[1].level, 2);
  const auto ctl = read_table<WtCtl>(F_WT_CTL);
  EXPECT_EQ(ctl[0].floors, 2);
}

// A member's own inflection ratio is kept and warned about; the others take their floor's.
TEST_F(StressModel, InflectionRatioOfMemberAndFloor) {
  frame(2, 2);
  hanx_ = {0.0f, 0.45f};
  wall(span(2, 1), 0, 6000).INFL_H = 0.6f;
  wall(span(4, 1), 0, 6000);
  install();
  ASSERT_EQ(wst_main(0), 0);
  const auto ms = members();
  ASSERT_EQ(ms.size(), 1u);  // side by side with equal thickness: one member
  EXPECT_FLOAT_EQ(ms[0].HAN, 0.6f);
  EXPECT_EQ(warn_get(32), 1.0f);
  EXPECT_NE(log().find("Warning ：Floor[  1] Pos[  0] 部材別反曲点[0.600000]"), std::string::npos);

  restart();
  wfc_log(nullptr);
  clear();
  frame(2, 2);
  hanx_ = {0.0f, 0.45f};
  wall(span(2, 1), 0, 6000, kStorey, 180);
  wall(span(4, 1), 0, 6000, kStorey, 200);
  install();
  ASSERT_EQ(wst_main(0), 0);
  const auto plain = members();
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_FLOAT_EQ(plain[0].HAN, 0.45f);
  EXPECT_FLOAT_EQ(plain[1].HAN, 0.45f);
  EXPECT_EQ(warn_get(32), 0.0f);
}

// The stress step takes each floor's shear stress of the line from KW_NEZI.
TEST_F(StressModel, StressStepTakesTheLinesShearStress) {
  frame(1, 2);
  wall(span(2, 1), 0, 6000);
  girder(span(2, 0), 0, 6000);
  install();
  std::vector<KwNezi> nezi(3);  // one block of L = 1 + 0 + 2 lines
  nezi[0].TAU = 50.0f;
  nezi[1].TAU = 60.0f;
  write_table(F_KW_NEZI, nezi);
  ASSERT_EQ(wst_main(1), 0);
  const auto ms = members();
  ASSERT_EQ(ms.size(), 2u);
  EXPECT_FLOAT_EQ(ms[0].TAU, 0.0f);  // floor 0
  EXPECT_FLOAT_EQ(ms[1].TAU, 50.0f);
  EXPECT_EQ(ms[1].floor, 1);

  // Without the records the run stops.
  write_table(F_KW_NEZI, std::vector<KwNezi>{});
  wfc_log(nullptr);
  EXPECT_EQ(wst_main(1), -1);
  EXPECT_NE(log().find("<<< Error >>> WFC_READ( F_KW_NEZI, REC[  0] )"), std::string::npos);
  EXPECT_NE(errors().find("20001"), std::string::npos);
}

TEST_F(StressModel, StartFailsWithoutTheProjectRecord) {
  frame(1, 1);
  wall(span(2, 0), 0, 6000);
  install();
  write_table(F_WKIBO, std::vector<Wkibo>{});
  EXPECT_EQ(wst_main(0), -1);
  EXPECT_NE(log().find("<<< Error >>> WFC_READ( F_WKIBO, REC[  0] )"), std::string::npos);
  EXPECT_NE(errors().find("20001"), std::string::npos);
  EXPECT_EQ(wfc_rcnt(F_WT_CTL), 0);
}

// A wall whose column load record cannot be read ends the X direction; the Y lines are still
// written and the run goes on.
TEST_F(StressModel, UnreadableLoadRecordSkipsTheDirection) {
  frame(1, 1);
  wall(span(2, 0), 0, 6000).FRD = 5;
  install();
  ASSERT_EQ(wst_main(0), 0);
  EXPECT_NE(log().find("<<< Error >>> WFC_READ( F_KW_KJC, REC[  5] )"), std::string::npos);
  EXPECT_NE(log().find("              REC=ELMS(2,1,0)->elm[0].frd=5"), std::string::npos);
  EXPECT_NE(errors().find("20001"), std::string::npos);
  const auto ctl = read_table<WtCtl>(F_WT_CTL);
  ASSERT_EQ(ctl.size(), 2u);
  EXPECT_EQ(ctl[0].direction, 1);
  EXPECT_EQ(wfc_rcnt(F_WT_ELM), 0);
}

}  // namespace
}  // namespace wst_test
