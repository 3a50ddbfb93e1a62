// Connections and end forces of a line: a girder between the walls at its ends with the four
// restraints, joined girders as one member, the walls' seismic case by the shear stress and
// the inflection ratio with the beam taking a wall's moment, walls standing on nothing, and
// the top factor of a wall carrying another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculation/seismic/tests/wst_fixture.h"
#include "common/tables/kw_fog.h"
#include "common/tables/kw_gou.h"

namespace wst_test {
namespace {

constexpr float kTol = 1e-3f;

// Floor 1 (level 1): a 3000 mm wall ending at the girder's left end, the 6 m girder of the
// middle span, and a 3000 mm wall starting at its right end; the walls stand on nothing.
class EndForces : public StressLine {
 protected:
  void build(bool left_wall, bool right_wall, std::vector<KwKjg> loads, float tau = 0.0f) {
    clear();
    frame(3, 3);
    hanx_ = {0.0f, 0.5f, 0.0f};
    if (left_wall) wall(span(2, 1), 3000, 6000, kStorey, 180, 12.0f);
    for (size_t i = 0; i < loads.size(); ++i) {
      WlElm& el = grid_->cell(4, 1, 1).kind == cell_kind::segment ? at(4, 1) : span(4, 1);
      const int32_t step = kSpan / static_cast<int32_t>(loads.size());
      girder(el, static_cast<int32_t>(i) * step, static_cast<int32_t>(i + 1) * step);
    }
    span(4, 2);
    if (right_wall) wall(span(6, 1), 0, 3000);
    install();
    write_table(F_KW_KJG, loads);
    std::vector<KwNezi> nezi(10);  // two blocks of L = 3 + 0 + 2 lines
    nezi[0].TAU = tau;             // block 0, the X line: floor 1's shear stress
    write_table(F_KW_NEZI, nezi);
    ASSERT_EQ(wst_main(1), 0);
  }
  static KwKjg uniform(float total) {
    KwKjg k{};
    const float C = total * 6.0f / 12.0f, Q = total / 2.0f;
    k.C[0][0] = -C, k.C[0][1] = C;
    k.Q[0][0] = -Q, k.Q[0][1] = Q;
    k.M[0] = total * 6.0f / 8.0f;
    return k;
  }
};

TEST_F(EndForces, GirderBetweenWallsByItsRestraint) {
  const struct {
    bool left, right;
    float ML, MR, QL, QR, MC;
  } cases[] = {{true, true, -30, 30, -30, 30, 15},
               {true, false, -45, 0, -37.5, 22.5, 22.5},
               {false, true, 0, 45, -22.5, 37.5, 22.5},
               {false, false, 0, 0, -30, 30, 45}};
  for (const auto& c : cases) {
    restart();
    build(c.left, c.right, {uniform(60)});
    const auto fog = read_table<KwFog>(F_KW_FOG);
    ASSERT_EQ(fog.size(), 1u);
    const KwFog& f = fog[0];
    EXPECT_NEAR(f.ML[0], c.ML, kTol) << c.left << c.right;
    EXPECT_NEAR(f.MR[0], c.MR, kTol) << c.left << c.right;
    EXPECT_NEAR(f.QL[0], c.QL, kTol) << c.left << c.right;
    EXPECT_NEAR(f.QR[0], c.QR, kTol) << c.left << c.right;
    EXPECT_NEAR(f.MC[0], c.MC, kTol) << c.left << c.right;
    for (const float* v : {f.ML, f.MR, f.MC, f.QL, f.QR}) EXPECT_EQ(v[3], 0.0f);
  }
}

TEST_F(EndForces, JoinedGirdersActAsOneMember) {
  build(true, true, {uniform(20), uniform(40)});
  const auto fog = read_table<KwFog>(F_KW_FOG);
  ASSERT_EQ(fog.size(), 1u);
  EXPECT_NEAR(fog[0].ML[0], -30, kTol);
  EXPECT_NEAR(fog[0].MR[0], 30, kTol);
  EXPECT_NEAR(fog[0].QL[0], -30, kTol);
  EXPECT_NEAR(fog[0].QR[0], 30, kTol);
  EXPECT_NEAR(fog[0].MC[0], 15, kTol);
}

// TAU 50 on walls of 0.54 m2 and 3 m with HAN 0.5: Q 270, end moments -405; the beam alone
// at each wall takes the whole moment, its shears over the span with the extensions of
// 1500 mm to the walls' middles.
TEST_F(EndForces, WallSeismicCaseAndTheBeamTakingIt) {
  build(true, true, {uniform(60)}, 50.0f);
  const auto fow = read_table<KwFow>(F_KW_FOW);
  ASSERT_EQ(fow.size(), 2u);
  const KwFow& w = fow[0];
  EXPECT_NEAR(w.QL[2], 270, kTol);
  EXPECT_NEAR(w.QR[2], 270, kTol);
  EXPECT_NEAR(w.ML[2], -405, kTol);
  EXPECT_NEAR(w.MR[2], -405, kTol);
  EXPECT_NEAR(w.MC[2], 0, kTol);
  EXPECT_FLOAT_EQ(w.N[0], 12.0f);
  EXPECT_FLOAT_EQ(w.top_factor, 1.0f);
  const auto fog = read_table<KwFog>(F_KW_FOG);
  ASSERT_EQ(fog.size(), 1u);
  EXPECT_NEAR(fog[0].ML[2], 405, kTol);
  EXPECT_NEAR(fog[0].MR[2], 405, kTol);
  EXPECT_NEAR(fog[0].QL[2], 90, kTol);
  EXPECT_NEAR(fog[0].QR[2], 90, kTol);
  EXPECT_NEAR(fog[0].MC[2], 0, kTol);
  // Both walls stand on nothing: they are reported; the wall-group table has taken the marks.
  const auto ms = members();
  ASSERT_EQ(ms.size(), 3u);
  EXPECT_EQ(ms[0].no_transfer, 0);
  EXPECT_EQ(ms[1].no_transfer, 0);  // the girder
  EXPECT_NE(log().find("壁の応力が伝達できない： 階[1] 位置[2]"), std::string::npos);
  // The beam's ends point at the two walls' records.
  EXPECT_EQ(ms[1].left_link, 1);
  EXPECT_EQ(ms[1].right_link, 3);
}

// Two equal beams meeting at the top corners of one wall share its moment half and half.
TEST_F(EndForces, TwoBeamsShareAWallsMoment) {
  frame(3, 3);
  hanx_ = {0.0f, 0.5f, 0.0f};
  {
    WlElm& el = span(4, 1);
    girder(el, 0, 1500);
    wall(el, 1500, 4500);
    girder(el, 4500, 6000);
  }
  span(4, 2);
  install();
  KwKjg k{};
  k.BZ[0] = 1.5f, k.BZ[1] = 0.6f, k.BZ[2] = 0.3f;
  write_table(F_KW_KJG, std::vector<KwKjg>{k, k});
  std::vector<KwNezi> nezi(10);
  nezi[0].TAU = 50.0f;
  write_table(F_KW_NEZI, nezi);
  ASSERT_EQ(wst_main(1), 0);
  const auto fog = read_table<KwFog>(F_KW_FOG);
  ASSERT_EQ(fog.size(), 2u);
  EXPECT_NEAR(fog[0].MR[2], 202.5, kTol);
  EXPECT_NEAR(fog[0].ML[2], 0, kTol);
  EXPECT_NEAR(fog[1].ML[2], 202.5, kTol);
  const auto gost = read_table<KwGost>(F_KW_GOSTG);
  ASSERT_EQ(gost.size(), 2u);
  EXPECT_NEAR(gost[0].I, 0.0054, 1e-6);
}

// A wall carrying a wall of the floor above: the lower one takes the top factor 0.5 and is
// passed over by the no-transfer check of the upper one.
TEST_F(EndForces, WallOnWall) {
  frame(1, 3);
  wall(span(2, 0), 0, 6000);
  wall(span(2, 1), 0, 6000);
  install();
  std::vector<KwNezi> nezi(6);
  write_table(F_KW_NEZI, nezi);
  ASSERT_EQ(wst_main(1), 0);
  const auto fow = read_table<KwFow>(F_KW_FOW);
  ASSERT_EQ(fow.size(), 2u);
  EXPECT_FLOAT_EQ(fow[0].top_factor, 0.5f);
  EXPECT_FLOAT_EQ(fow[1].top_factor, 1.0f);
  // Only the lower wall is reported (the table has taken the marks since).
  const std::string text = log();
  EXPECT_NE(text.find("壁の応力が伝達できない： 階[0] 位置[2]"), std::string::npos);
  EXPECT_EQ(text.find("壁の応力が伝達できない： 階[1]"), std::string::npos);
}

}  // namespace
}  // namespace wst_test
