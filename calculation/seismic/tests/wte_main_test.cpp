// Wall-group element table: beams split under walls, walls standing off the centre of the
// wall under them, stacked-wall chains, the walls' axial forces, and the failures. The lines
// are made by hand: members in table order (floor, then u), end forces at their member
// numbers.
#include "calculation/seismic/wte_main.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "calculation/seismic/tests/wst_fixture.h"
#include "common/platform/memory.h"
#include "common/tables/kw_fog.h"
#include "common/tables/kw_gost.h"
#include "common/tables/kw_gou.h"
#include "common/tables/kw_gsepa.h"

namespace wst_test {
namespace {

constexpr double kWteTol = 1e-3;
constexpr int kHeight = 3000;

KwFow wall_forces(float N, float ML, float MR) {
  KwFow f{};
  f.N[2] = N, f.ML[2] = ML, f.MR[2] = MR;
  f.ML[0] = 1.5f;  // a long-term value that must come through unchanged
  return f;
}
KwFog beam_forces(float ML, float MR, float QL) {
  KwFog f{};
  f.ML[2] = ML, f.MR[2] = MR, f.QL[2] = f.QR[2] = QL;
  f.ML[0] = 2.5f;
  return f;
}

class WallGroupTable : public StressLine {
 protected:
  using StressLine::wall;

  void TearDown() override {
    plat::reset_memory();
    StressLine::TearDown();
  }

  // Starts a line of the given floors afresh.
  void start(int floors) {
    floors_ = floors;
    members_.clear(), fow_.clear(), fog_.clear(), gost_.clear();
  }

  // A wall of a floor from u0 to u1, its axis in the middle.
  int wall(int floor, int position, int u0, int u1, KwFow f = {}) {
    WtElm m = outline(floor, position, u0, u1);
    m.kind = kWtElmWall;
    m.D1[0] = m.D2[0] = (u0 + u1) / 2;
    m.D1[1] = floor * kHeight, m.D2[1] = (floor + 1) * kHeight;
    m.member_number = static_cast<int32_t>(fow_.size());
    fow_.push_back(f);
    return add(m);
  }
  // A beam of a floor from u0 to u1 with its extensions to the supports; I and span give
  // its stiffness.
  int beam(int floor, int position, int u0, int u1, int ext_left = 0, int ext_right = 0, KwFog f = {},
           float I = 0, float span = 0) {
    WtElm m = outline(floor, position, u0, u1);
    m.kind = kWtElmGirder;
    m.D1[0] = u0, m.D2[0] = u1;
    m.D1[1] = m.D2[1] = floor * kHeight;
    m.ext_left = ext_left, m.ext_right = ext_right;
    m.member_number = static_cast<int32_t>(fog_.size());
    fog_.push_back(f);
    KwGost g{};
    g.I = I, g.span = span;
    gost_.push_back(g);
    return add(m);
  }

  // Writes the line as the only one of the project.
  void install_line() {
    WtCtl line{};
    line.floors = static_cast<uint8_t>(floors_);
    for (const WtElm& m : members_) ++(m.kind == kWtElmGirder ? line.beams : line.walls);
    write_table(F_WT_CTL, std::vector<WtCtl>{line});
    write_table(F_WT_ELM, members_);
    write_table(F_KW_FOW, fow_);
    write_table(F_KW_FOG, fog_);
    write_table(F_KW_GOSTG, gost_);
  }
  void run() {
    install_line();
    ASSERT_EQ(wte_main(0), 0);
  }

  int floors_ = 0;
  std::vector<WtElm> members_;
  std::vector<KwFow> fow_;
  std::vector<KwFog> fog_;
  std::vector<KwGost> gost_;

 private:
  WtElm outline(int floor, int position, int u0, int u1) {
    WtElm m{};
    m.floor = static_cast<uint8_t>(floor);
    m.position = static_cast<uint8_t>(position);
    const int v0 = floor * kHeight, v1 = v0 + kHeight;
    const int32_t corners[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    std::memcpy(m.wza, corners, sizeof corners);
    m.length = u1 - u0;
    m.left_height = m.right_height = kHeight;
    return m;
  }
  int add(const WtElm& m) {
    members_.push_back(m);
    return static_cast<int>(members_.size()) - 1;
  }
};

void expect_beam(const KwFog& f, double ML, double MR, double MC, double Q, const char* what) {
  EXPECT_NEAR(f.ML[2], ML, kWteTol) << what;
  EXPECT_NEAR(f.MR[2], MR, kWteTol) << what;
  EXPECT_NEAR(f.MC[2], MC, kWteTol) << what;
  EXPECT_NEAR(f.QL[2], Q, kWteTol) << what;
  EXPECT_NEAR(f.QR[2], Q, kWteTol) << what;
}

void expect_segment(const KwGsepa& g, float SEG, float RIGHT, int32_t FOG_L, int32_t FOG_R, uint8_t NEXT, int32_t WALL) {
  EXPECT_FLOAT_EQ(g.SEG, SEG);
  EXPECT_FLOAT_EQ(g.RIGHT, RIGHT);
  EXPECT_FLOAT_EQ(g.SPAN, SEG + RIGHT);
  EXPECT_EQ(g.FOG_L, FOG_L);
  EXPECT_EQ(g.FOG_R, FOG_R);
  EXPECT_EQ(g.NEXT, NEXT);
  EXPECT_EQ(g.WALL, WALL);
}

// A wall (MR 60) centred on a beam whose supports lie 3 m to each side: the beam is split
// into two parts taking the wall's moment half and half.
TEST_F(WallGroupTable, WallCentredOnABeam) {
  start(2);
  const int b = beam(0, 0, 300, 5700, 300, 300);
  const int w = wall(1, 0, 2000, 4000, wall_forces(0, 0, 60));
  members_[static_cast<size_t>(w)].no_transfer = 1;
  run();
  const auto gsepa = read_table<KwGsepa>(F_KW_GSEPA);
  ASSERT_EQ(gsepa.size(), 1u);
  expect_segment(gsepa[0], 3, 3, 2, 3, 0, w);
  const auto fog = read_table<KwFog>(F_KW_FOG);
  ASSERT_EQ(fog.size(), 3u);
  expect_beam(fog[1], 0, -30, -15, -10, "left part");
  expect_beam(fog[2], -30, 0, 15, -10, "right part");
  EXPECT_FLOAT_EQ(fog[1].ML[0], 0.0f);  // the beam's own (empty) other cases are copied
  const auto ms = members();
  EXPECT_EQ(ms[static_cast<size_t>(b)].wall_group, 1);
  EXPECT_EQ(ms[static_cast<size_t>(w)].no_transfer, 0);
  EXPECT_EQ(wfc_rcnt(F_KW_OVH), 0);
}

// The parts of a split beam go behind the last beam number, not at the table's record
// count: a beam numbered past the records written (one that wrote none, as a foundation
// girder did) keeps its number to itself.
TEST_F(WallGroupTable, SplitPartsGoBehindTheLastBeamNumber) {
  start(2);
  beam(0, 0, 300, 5700, 300, 300);
  const int other = beam(0, 1, 6300, 9000);
  const int w = wall(1, 0, 2000, 4000, wall_forces(0, 0, 60));
  members_[static_cast<size_t>(w)].no_transfer = 1;
  members_[static_cast<size_t>(other)].member_number = 2;  // number 1 and 2 wrote no record
  fog_.resize(1);
  run();
  const auto gsepa = read_table<KwGsepa>(F_KW_GSEPA);
  ASSERT_EQ(gsepa.size(), 1u);
  expect_segment(gsepa[0], 3, 3, 4, 5, 0, w);
  const auto fog = read_table<KwFog>(F_KW_FOG);
  ASSERT_EQ(fog.size(), 5u);
  expect_beam(fog[3], 0, -30, -15, -10, "left part");
  expect_beam(fog[4], -30, 0, 15, -10, "right part");
  for (size_t r : {1u, 2u}) expect_beam(fog[r], 0, 0, 0, 0, "no part in another beam's number");
}

// Two walls on one 12 m beam (axes at 3 and 8 m, MR 60 and 40): the second split starts
// from the first wall and splits the first wall's right part again.
TEST_F(WallGroupTable, TwoWallsOnOneBeam) {
  start(2);
  const int b = beam(0, 0, 0, 12000, 0, 0, beam_forces(0, 0, 0));
  const int w1 = wall(1, 0, 2000, 4000, wall_forces(0, 0, 60));
  const int w2 = wall(1, 1, 7000, 9000, wall_forces(0, 0, 40));
  members_[static_cast<size_t>(w1)].no_transfer = members_[static_cast<size_t>(w2)].no_transfer = 1;
  run();
  const auto gsepa = read_table<KwGsepa>(F_KW_GSEPA);
  ASSERT_EQ(gsepa.size(), 2u);
  expect_segment(gsepa[0], 3, 9, 2, 2, 1, w1);  // FOG_R: 1 + the second KW_GSEPA record
  expect_segment(gsepa[1], 5, 4, 4, 5, 0, w2);
  const auto fog = read_table<KwFog>(F_KW_FOG);
  ASSERT_EQ(fog.size(), 5u);
  // The first wall's moment shared over 3 m to the left and 5 m to the next wall.
  expect_beam(fog[1], 0, -37.5, -18.75, -12.5, "first left");
  expect_beam(fog[2], -22.5, 0, 11.25, -2.5, "first right");
  // The second wall splits the first's right part: 5 m to the left, 4 m to the support.
  expect_beam(fog[3], -22.5, -160.0 / 9, (-160.0 / 9 + 22.5) / 2, (-22.5 - 160.0 / 9) / 5, "second left");
  expect_beam(fog[4], -200.0 / 9, 0, 100.0 / 9, -50.0 / 9, "second right");
  for (int i = 1; i < 5; ++i) EXPECT_FLOAT_EQ(fog[static_cast<size_t>(i)].ML[0], 2.5f) << i;
  EXPECT_EQ(members()[static_cast<size_t>(b)].wall_group, 1);
}

// A second wall on the same axis as the first leaves a part of no length between them: its
// end moments have no span, so its shears stay those of the part it was split from (no
// infinite value), with error 8001 and a run-log line.
TEST_F(WallGroupTable, BeamPartWithoutLength) {
  start(2);
  beam(0, 0, 0, 12000, 0, 0, beam_forces(0, 0, 0));
  const int w1 = wall(1, 0, 2000, 4000, wall_forces(0, 0, 60));
  const int w2 = wall(1, 1, 2000, 4000, wall_forces(0, 0, 40));
  members_[static_cast<size_t>(w1)].no_transfer = members_[static_cast<size_t>(w2)].no_transfer = 1;
  run();
  const auto gsepa = read_table<KwGsepa>(F_KW_GSEPA);
  ASSERT_EQ(gsepa.size(), 2u);
  EXPECT_FLOAT_EQ(gsepa[1].SEG, 0.0f);
  const auto fog = read_table<KwFog>(F_KW_FOG);
  ASSERT_EQ(fog.size(), 5u);
  for (const KwFog& f : fog)
    for (float v : {f.ML[2], f.MR[2], f.MC[2], f.QL[2], f.QR[2]}) EXPECT_TRUE(std::isfinite(v));
  EXPECT_FLOAT_EQ(fog[3].QL[2], fog[2].QL[2]);  // the part it was split from, before the split
  EXPECT_NE(errors().find("8001 材長ゼロ"), std::string::npos) << errors();
  EXPECT_NE(log().find("wte: beam (0,0,0) position[1] part length 0.000, seismic shear left out"), std::string::npos)
      << log();
}

// An upper wall (ML 10, MR -20) with beams at its sides (shears 30 and -10: N 20) standing
// on a lower wall (ML 5, MR 7, 6 m long, top centre at 6 m): off the centre by 1 m its
// moment goes to the lower wall, or to a beam at the lower wall's corner; centred on it the
// axial force has no lever and V stays 0.
TEST_F(WallGroupTable, WallStandingOnAWall) {
  const struct {
    int axis;      // of the upper wall
    int beams;     // at the lower wall: 0 none, 1 left, 2 right
    float SIDE, E, M1, M2, V;
    double ML, MR, N;  // of the lower wall
    double beam_M;     // the beam's moment at the lower wall
  } cases[] = {
      {7000, 0, 1, 1, 20, -20, -20, 40, -28, -28.0 / 6, 0},
      {7000, 1, 1, 1, 20, -20, -20, 5, 7, 40.0 / 3 + 20, 40},
      {7000, 2, 1, 1, 20, -20, -20, 5, 7, -40.0 / 3 + 20, 40},
      {6000, 0, 1, 0, 20, 0, 0, 20, -8, -8.0 / 6, 0},
  };
  for (const auto& c : cases) {
    restart();
    start(2);
    const int left = c.beams == 1 ? beam(0, 0, 0, 3000) : -1;
    const int k = wall(0, 1, 3000, 9000, wall_forces(0, 5, 7));
    const int right = c.beams == 2 ? beam(0, 2, 9000, 12000) : -1;
    beam(1, 0, c.axis - 4000, c.axis - 1000, 0, 0, beam_forces(0, 0, 30));
    const int i = wall(1, 1, c.axis - 1000, c.axis + 1000, wall_forces(50, 10, -20));
    beam(1, 2, c.axis + 1000, c.axis + 4000, 0, 0, beam_forces(0, 0, -10));
    members_[static_cast<size_t>(i)].no_transfer = 1;
    run();
    const std::string what = std::to_string(c.axis) + " " + std::to_string(c.beams);
    const auto ovh = read_table<KwOvh>(F_KW_OVH);
    ASSERT_EQ(ovh.size(), 1u) << what;
    EXPECT_EQ(ovh[0].SIDE, c.SIDE) << what;
    EXPECT_NEAR(ovh[0].E, c.E, kWteTol) << what;
    EXPECT_NEAR(ovh[0].M1, c.M1, kWteTol) << what;
    EXPECT_NEAR(ovh[0].M2, c.M2, kWteTol) << what;
    EXPECT_NEAR(ovh[0].MDIF, c.M2 - c.M1, kWteTol) << what;
    EXPECT_NEAR(ovh[0].V, c.V, kWteTol) << what;
    EXPECT_EQ(members()[static_cast<size_t>(k)].overhang[0], 1) << what;
    const auto fow = read_table<KwFow>(F_KW_FOW);
    const KwFow& lower = fow[0];
    EXPECT_NEAR(lower.ML[2], c.ML, kWteTol) << what;
    EXPECT_NEAR(lower.MR[2], c.MR, kWteTol) << what;
    EXPECT_NEAR(lower.N[2], c.N, kWteTol) << what;
    EXPECT_FLOAT_EQ(lower.ML[0], 1.5f) << what;
    const auto fog = read_table<KwFog>(F_KW_FOG);
    if (left >= 0) expect_beam(fog[0], 0, c.beam_M, c.beam_M / 2, c.beam_M / 3, "left beam");
    if (right >= 0) expect_beam(fog[0], c.beam_M, 0, -c.beam_M / 2, c.beam_M / 3, "right beam");
    for (const KwFow& f : fow)
      for (const float* v : {f.N, f.ML, f.MC, f.MR}) EXPECT_TRUE(std::isfinite(v[2])) << what;
    for (const float v : {ovh[0].E, ovh[0].M1, ovh[0].M2, ovh[0].MDIF, ovh[0].V}) EXPECT_TRUE(std::isfinite(v)) << what;
  }
}

// A wall with beams at both sides forms no chain: its moments stay, its axial force comes
// from the beams' shears.
TEST_F(WallGroupTable, SingleWallBetweenBeams) {
  start(1);
  beam(0, 0, 0, 3000, 0, 0, beam_forces(0, 0, 30));
  const int w = wall(0, 1, 3000, 6000, wall_forces(0, 10, -20));
  beam(0, 2, 6000, 9000, 0, 0, beam_forces(0, 0, -10));
  run();
  const auto fow = read_table<KwFow>(F_KW_FOW);
  EXPECT_NEAR(fow[0].N[2], 20, kWteTol);
  EXPECT_FLOAT_EQ(fow[0].ML[2], 10.0f);
  EXPECT_FLOAT_EQ(fow[0].MR[2], -20.0f);
  EXPECT_EQ(members()[static_cast<size_t>(w)].group_mark, 0);
  EXPECT_EQ(wfc_rcnt(F_KW_GSEPA), 0);
}

// Three walls stacked without beams pass their moments down as one chain; the lowest, on a
// foundation girder, puts the rest into the two beams under it by I / span (1 : 3), or half
// and half when neither beam has a stiffness.
TEST_F(WallGroupTable, StackedWallsIntoTheBeamsBelow) {
  const struct {
    float I_left, I_right;
    double M_left, M_right;
  } cases[] = {{0.002f, 0.006f, -11, -33}, {0, 0, -22, -22}};
  for (const auto& c : cases) {
    restart();
    start(4);
    beam(0, 0, 0, 2000, 0, 0, {}, c.I_left, 2.0f);
    beam(0, 1, 4000, 6000, 0, 0, {}, c.I_right, 2.0f);
    const int low = wall(1, 0, 2000, 4000, wall_forces(0, 1, 2));
    wall(2, 0, 2000, 4000, wall_forces(0, 5, 6));
    wall(3, 0, 2000, 4000, wall_forces(0, 10, 20));
    members_[static_cast<size_t>(low)].SP = 1;
    run();
    const auto fow = read_table<KwFow>(F_KW_FOW);
    ASSERT_EQ(fow.size(), 3u);
    const struct {
      double ML, MR, N;
    } want[] = {{-41, 44, 22}, {-30, 41, 20.5}, {0, 30, 15}};
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(fow[i].ML[2], want[i].ML, kWteTol) << i;
      EXPECT_NEAR(fow[i].MR[2], want[i].MR, kWteTol) << i;
      EXPECT_NEAR(fow[i].MC[2], (want[i].MR - want[i].ML) / 2, kWteTol) << i;
      EXPECT_NEAR(fow[i].N[2], want[i].N, kWteTol) << i;
    }
    const auto ms = members();
    for (size_t i = 2; i < 5; ++i) EXPECT_EQ(ms[i].group_mark, 1) << i;
    EXPECT_NEAR(ms[static_cast<size_t>(low)].axial_sum, 22, kWteTol);
    const auto fog = read_table<KwFog>(F_KW_FOG);
    expect_beam(fog[0], 0, c.M_left, c.M_left / 2, c.M_left / 2, "left beam");
    expect_beam(fog[1], c.M_right, 0, -c.M_right / 2, c.M_right / 2, "right beam");
  }
}

// A chain member without length has no lever for its moment: its seismic axial force is 0,
// logged, and no infinite value reaches its record.
TEST_F(WallGroupTable, ChainMemberWithoutLength) {
  start(2);
  const int w = wall(1, 0, 2000, 2000, wall_forces(0, 1, 2));
  members_[static_cast<size_t>(w)].SP = 1;
  run();
  const auto fow = read_table<KwFow>(F_KW_FOW);
  ASSERT_EQ(fow.size(), 1u);
  EXPECT_EQ(fow[0].N[2], 0.0f);
  EXPECT_NEAR(fow[0].MR[2], 3, kWteTol);  // the moment itself still goes down the chain
  EXPECT_EQ(members()[0].axial_sum, 0.0f);
  EXPECT_NE(log().find("wte: wall (0,0,1) length 0, N taken as 0"), std::string::npos) << log();
}

// A wall beside a beam carrying a wall (MR 70, on the beam 3 m from its left support and
// 4 m from its right one) gets that wall's share of the axial force: through its two edges
// when the wall on the beam is a chain of its own, at its axis when it has beams beside it
// (N 35 from their shears).
TEST_F(WallGroupTable, AxialForceFromTheWallsOnTheBeam) {
  const struct {
    bool beside;
    double N;
  } cases[] = {{false, -40.0 / 3 + (-160.0 / 21 - 15 + 25 + 30.0 / 7)}, {true, -40.0 / 3 + (-160.0 / 21 + 20 + 30.0 / 7)}};
  for (const auto& c : cases) {
    restart();
    start(2);
    const int w = wall(0, 0, 0, 2000);
    beam(0, 1, 2000, 8000, 1000, 0);
    if (c.beside) beam(1, 0, 1000, 3000, 0, 0, beam_forces(0, 0, 35));
    const int u = wall(1, c.beside ? 1 : 0, 3000, 5000, wall_forces(0, 0, 70));
    if (c.beside) beam(1, 2, 5000, 7000);
    members_[static_cast<size_t>(u)].no_transfer = 1;
    run();
    const auto fow = read_table<KwFow>(F_KW_FOW);
    EXPECT_NEAR(fow[static_cast<size_t>(members()[static_cast<size_t>(w)].member_number)].N[2], c.N, kWteTol) << c.beside;
    EXPECT_NEAR(fow[1].N[2], 35, kWteTol) << c.beside;
  }
}

TEST_F(WallGroupTable, NoLineRecords) {
  EXPECT_EQ(wte_main(0), -1);
  EXPECT_NE(log().find("WCT malloc error"), std::string::npos);
  EXPECT_NE(errors().find("24000"), std::string::npos);
  EXPECT_EQ(wfc_rcnt(F_KW_GSEPA), 0);
  EXPECT_EQ(wfc_rcnt(F_KW_OVH), 0);
}

// Without room for one line's members that line is left as it is and the next one is built.
TEST_F(WallGroupTable, LineWithoutRoomIsSkipped) {
  start(2);
  beam(0, 0, 300, 5700, 300, 300);
  wall(1, 0, 2000, 4000, wall_forces(0, 0, 60));
  members_[1].no_transfer = 1;
  install_line();
  // The same line twice: the second one's members follow the first's.
  std::vector<WtCtl> lines = read_table<WtCtl>(F_WT_CTL);
  lines.push_back(lines[0]);
  lines[1].first_record = 2;
  write_table(F_WT_CTL, lines);
  std::vector<WtElm> ms = members_;
  ms.insert(ms.end(), members_.begin(), members_.end());
  write_table(F_WT_ELM, ms);
  plat::mem_fail_nth(2);  // the first line's members
  ASSERT_EQ(wte_main(0), 0);
  EXPECT_NE(log().find("wte malloc error n(2)"), std::string::npos);
  EXPECT_NE(errors().find("24000"), std::string::npos);
  const auto got = members();
  EXPECT_EQ(got[1].no_transfer, 1);
  EXPECT_EQ(got[2].wall_group, 1);
  EXPECT_EQ(read_table<KwGsepa>(F_KW_GSEPA).size(), 1u);
}

// The stress step goes on when the table cannot be built.
TEST_F(WallGroupTable, StressStepGoesOnWithoutTheTable) {
  frame(1, 2);
  wall(span(2, 0), 0, 6000);
  install();
  write_table(F_KW_NEZI, std::vector<KwNezi>(6));
  plat::mem_fail_nth(1);
  EXPECT_EQ(wst_main(1), 0);
  EXPECT_NE(log().find("WCT malloc error"), std::string::npos);
  EXPECT_GT(wfc_rcnt(F_WT_CTL), 0);
}

}  // namespace
}  // namespace wst_test
