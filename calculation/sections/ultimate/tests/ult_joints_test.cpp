// Joints of the mechanism: the foot of a first-storey wall against the foundation girders
// beside it, the top of a wall against the girders of its storey and the wall above, and the
// moments along a stack of walls standing on each other.
#include <gtest/gtest.h>

#include <vector>

#include "calculation/driver/calc_model.h"
#include "calculation/driver/testing/calc_building.h"
#include "calculation/driver/testing/calc_test_fixture.h"
#include "calculation/sections/ultimate/ult.h"
#include "calculation/sections/wallgroup/wte_search.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ckw_pcg.h"
#include "common/tables/ckw_pcw.h"
#include "common/tables/kw_gost.h"
#include "common/tables/wt_elm.h"

namespace {

using calc_test::read_table;
using calc_test::write_table;

struct FootCase {
  const char* name;
  bool left, right;
  int32_t right_gap;  // mm between the right girder's end and the wall axis
  float wall, left_m, right_m;
  float wall_mcs, left_mcs, right_mcs;
  uint8_t wall_meka, left_meka, right_meka;
};

class UltJointTest : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    ult_reset();
    ult_state().n = 1;
  }
  void TearDown() override {
    ult_reset();
    wte_reset();
    CalcTest::TearDown();
  }
};

TEST_F(UltJointTest, FootJointSettlesTheWeakerSide) {
  const FootCase cases[] = {
      {"no girder", false, false, 0, 100, 0, 0, 100, 0, 0, 1, 0, 0},
      {"one stronger girder", true, false, 0, 100, 150, 0, 100, 100, 0, 1, 0, 0},
      {"one weaker girder", true, false, 0, 100, 60, 0, 60, 60, 0, 0, 1, 0},
      {"two girders share by stiffness", true, true, 0, 90, 150, 80, 90, 60, 30, 1, 0, 0},
      {"two weaker girders", true, true, 0, 300, 150, 80, 230, 150, 80, 0, 1, 1},
      {"a girder 6 mm away takes no part", true, true, 6, 100, 150, 80, 100, 100, 0, 1, 0, 0},
  };
  for (const FootCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<WtElm> e(1);
    e[0].kind = kWtElmWall, e[0].floor = 1, e[0].ultimate_record = 0;
    e[0].D1[WtElm::U] = 3000;
    std::vector<CkwPcg> girders;
    for (int side = 0; side < 2; ++side) {
      if (!(side == 0 ? c.left : c.right)) continue;
      WtElm g{};
      g.kind = kWtElmGirder, g.floor = 0;
      g.ultimate_record = static_cast<int32_t>(girders.size());
      g.member_number = side;
      g.ext_left = g.ext_right = 200;
      if (side == 0) g.D2[WtElm::U] = 2800;
      else g.D1[WtElm::U] = 3200 + c.right_gap;
      e.push_back(g);
      CkwPcg r{};
      for (int d = 0; d < 2; ++d) r.mus[2 * d + (side == 0 ? 1 : 0)] = side == 0 ? c.left_m : c.right_m;
      girders.push_back(r);
    }
    // Stiffness I / (span + extensions): the left girder twice the right one.
    KwGost sl{}, sr{};
    sl.I = 2, sl.span = 3.6f;
    sr.I = 1, sr.span = 3.6f;
    write_table(F_KW_GOSTG, std::vector<KwGost>{sl, sr});
    CkwPcw w{};
    w.mus[1] = w.mus[3] = c.wall;
    write_table(F_CKW_PCW, std::vector<CkwPcw>{w});
    write_table(F_CKW_PCG, girders);
    ASSERT_EQ(ult_foot_joints(e.data(), static_cast<int16_t>(e.size())), 0);
    wfc_close_all();
    const CkwPcw wr = read_table<CkwPcw>(F_CKW_PCW)[0];
    const auto gr = read_table<CkwPcg>(F_CKW_PCG);
    for (int d = 0; d < 2; ++d) {
      EXPECT_NEAR(wr.mcs[2 * d + 1], c.wall_mcs, 1e-4);
      EXPECT_EQ(wr.meka[2 * d + 1], c.wall_meka);
      if (c.left) {
        EXPECT_NEAR(gr[0].mcs[2 * d + 1], c.left_mcs, 1e-4);
        EXPECT_EQ(gr[0].meka[2 * d + 1], c.left_meka);
      }
      if (c.right) {
        EXPECT_NEAR(gr.back().mcs[2 * d], c.right_mcs, 1e-4);
        EXPECT_EQ(gr.back().meka[2 * d], c.right_meka);
      }
    }
  }
}

// The top of wall a (first storey, 2,500 mm from u 1,000 to 3,500) against a girder on
// either side and the wall above. Moments of loading 1 are twice those of loading 0, so that
// a mixed-up loading shows.
struct TopCase {
  const char* name;
  bool left, right, above;
  int32_t right_gap;  // mm between the right girder's top-left corner and the wall's top-right
  float left_m, right_m;  // the girders' moments at the wall
  float wall_mcs, above_mcs, left_mcs, right_mcs;
  uint8_t wall_meka, above_meka, left_meka, right_meka;
};

TEST_F(UltJointTest, TopJointSettlesTheWeakerSide) {
  // The wall's head 100, the wall above's foot 50; stiffness: wall 3 : wall above 1, left
  // girder 2 : right girder 1.
  const TopCase cases[] = {
      {"no girder, no wall above", false, false, false, 0, 0, 0, 100, 0, 0, 0, 1, 0, 0, 0},
      {"no girder, the walls yield", false, false, true, 0, 0, 0, 100, 50, 0, 0, 1, 1, 0, 0},
      {"one stronger girder takes the walls' sum", true, false, true, 0, 200, 0, 100, 50, 150, 0, 1, 1, 0, 0},
      {"one stronger right girder", false, true, false, 0, 0, 200, 100, 0, 0, 100, 1, 0, 0, 0},
      {"two girders share by stiffness", true, true, true, 0, 100, 100, 100, 50, 100, 50, 1, 1, 0, 0},
      {"two weaker girders, no wall above", true, true, false, 0, 30, 40, 70, 0, 30, 40, 0, 0, 1, 1},
      {"two weaker girders, the walls share", true, true, true, 0, 30, 40, 52.5f, 17.5f, 30, 40, 0, 0, 1, 1},
      {"one weaker girder, the walls share", true, false, true, 0, 30, 0, 22.5f, 7.5f, 30, 0, 0, 0, 1, 0},
      {"a girder 6 mm away takes no part", true, true, false, 6, 30, 40, 30, 0, 30, 0, 0, 0, 1, 0},
  };
  ult_state().n = 2;
  for (const TopCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<WtElm> e;
    std::vector<CkwPcw> walls;
    std::vector<CkwPcg> girders;
    WtElm a{};
    a.kind = kWtElmWall, a.floor = 1, a.position = 1, a.ultimate_record = 0, a.member_number = 0;
    a.length = 2500;
    a.wza[WtElm::L_U][WtElm::U] = 1000, a.wza[WtElm::R_U][WtElm::U] = 3500;
    a.D1[WtElm::U] = a.D2[WtElm::U] = 2250;
    e.push_back(a);
    CkwPcw wr{};
    for (int d = 0; d < 2; ++d) wr.mus[2 * d] = 100.0f * (d + 1), wr.mus[2 * d + 1] = 80.0f * (d + 1);
    walls.push_back(wr);
    for (int side = 0; side < 2; ++side) {
      if (!(side == 0 ? c.left : c.right)) continue;
      WtElm g{};
      g.kind = kWtElmGirder, g.floor = 1, g.position = static_cast<uint8_t>(side == 0 ? 0 : 2);
      g.ultimate_record = static_cast<int32_t>(girders.size());
      g.member_number = side;
      if (side == 0) g.wza[WtElm::R_U][WtElm::U] = 1000;
      else g.wza[WtElm::L_U][WtElm::U] = 3500 + c.right_gap;
      e.push_back(g);
      CkwPcg r{};
      for (int d = 0; d < 2; ++d) r.mus[2 * d + (side == 0 ? 1 : 0)] = (side == 0 ? c.left_m : c.right_m) * (d + 1);
      girders.push_back(r);
    }
    if (c.above) {
      WtElm up{};
      up.kind = kWtElmWall, up.floor = 2, up.ultimate_record = 1, up.member_number = 1;
      up.length = 2500;
      up.D1[WtElm::U] = up.D2[WtElm::U] = 2250 + 449;
      e.push_back(up);
      CkwPcw ur{};
      for (int d = 0; d < 2; ++d) ur.mus[2 * d + 1] = 50.0f * (d + 1);
      walls.push_back(ur);
    }
    KwGost sl{}, sr{}, sa{}, su{};
    sl.I = 2, sl.span = 3.6f;
    sr.I = 1, sr.span = 3.6f;
    sa.I = 3, su.I = 1;
    write_table(F_KW_GOSTG, std::vector<KwGost>{sl, sr});
    write_table(F_KW_GOSTC, std::vector<KwGost>{sa, su});
    write_table(F_CKW_PCW, walls);
    write_table(F_CKW_PCG, girders);
    ASSERT_EQ(ult_top_joints(e.data(), static_cast<int16_t>(e.size())), 0);
    wfc_close_all();
    const auto wr2 = read_table<CkwPcw>(F_CKW_PCW);
    const auto gr = read_table<CkwPcg>(F_CKW_PCG);
    for (int d = 0; d < 2; ++d) {
      const float f = static_cast<float>(d + 1);
      EXPECT_NEAR(wr2[0].mcs[2 * d], c.wall_mcs * f, 1e-3);
      EXPECT_EQ(wr2[0].meka[2 * d], c.wall_meka);
      // The foot joints run again at the end: no foundation girder, the wall's foot yields.
      EXPECT_NEAR(wr2[0].mcs[2 * d + 1], 80 * f, 1e-3);
      EXPECT_EQ(wr2[0].meka[2 * d + 1], 1);
      if (c.above) {
        EXPECT_NEAR(wr2[1].mcs[2 * d + 1], c.above_mcs * f, 1e-3);
        EXPECT_EQ(wr2[1].meka[2 * d + 1], c.above_meka);
      }
      if (c.left) {
        EXPECT_NEAR(gr[0].mcs[2 * d + 1], c.left_mcs * f, 1e-3);
        EXPECT_EQ(gr[0].meka[2 * d + 1], c.left_meka);
      }
      if (c.right) {
        EXPECT_NEAR(gr.back().mcs[2 * d], c.right_mcs * f, 1e-3);
        EXPECT_EQ(gr.back().meka[2 * d], c.right_meka);
      }
    }
  }
}

TEST_F(UltJointTest, WallThatCannotPassItsStressOnHasNoFootMoment) {
  // A second-storey wall: the foot joints leave it alone, so only the flag changes its foot.
  ult_state().n = 2;
  for (uint8_t flag : {0, 1}) {
    SCOPED_TRACE(flag);
    WtElm w{};
    w.kind = kWtElmWall, w.floor = 2, w.ultimate_record = 0, w.no_transfer = flag;
    CkwPcw r{};
    for (int d = 0; d < 2; ++d) r.mus[2 * d] = 100, r.mcs[2 * d + 1] = 33, r.meka[2 * d + 1] = 1;
    write_table(F_CKW_PCW, std::vector<CkwPcw>{r});
    ASSERT_EQ(ult_top_joints(&w, 1), 0);
    wfc_close_all();
    const CkwPcw out = read_table<CkwPcw>(F_CKW_PCW)[0];
    for (int d = 0; d < 2; ++d) {
      EXPECT_FLOAT_EQ(out.mcs[2 * d + 1], flag ? 0 : 33);
      EXPECT_EQ(out.meka[2 * d + 1], flag ? 0 : 1);
      EXPECT_FLOAT_EQ(out.mcs[2 * d], 100);
      EXPECT_EQ(out.meka[2 * d], 1);
    }
  }
}

// Walls standing on each other, 3 m high, every end moment 99 before; the shears of loading 1
// twice those of loading 0.
struct StackCase {
  const char* name;
  int walls;         // walls on floors 1, 2, ...
  int girder_beside; // floor of a girder beside the wall there, 0 none
  float head[3];     // mcs(0, 0) of each wall, from the bottom
  float foot[3];     // mcs(0, 1)
};

TEST_F(UltJointTest, StackMomentsFollowFromTheShearsAbove) {
  // q(0) of the walls from the bottom: 10, 20, 40 kN.
  const StackCase cases[] = {
      {"two walls without a girder", 2, 0, {-60, 0}, {99, 60}},
      {"three walls, a girder beside the top one", 3, 3, {-180, -120, 99}, {99, 180, 120}},
      {"a girder beside the lower wall splits the stack", 2, 1, {99, 0}, {99, 99}},
  };
  wte_state().rn = 3;
  ult_state().n = 3;
  const float q[] = {10, 20, 40};
  for (const StackCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<WtElm> e;
    std::vector<CkwPcw> recs;
    for (int i = 0; i < c.walls; ++i) {
      WtElm w{};
      w.kind = kWtElmWall, w.floor = static_cast<uint8_t>(i + 1), w.position = 1;
      w.ultimate_record = i;
      w.wza[WtElm::L_D][WtElm::U] = 1000, w.wza[WtElm::R_D][WtElm::U] = 3500;
      w.D1[WtElm::U] = w.D2[WtElm::U] = 2250;
      w.D1[WtElm::V] = 3000 * i, w.D2[WtElm::V] = 3000 * (i + 1);
      e.push_back(w);
      CkwPcw r{};
      for (int d = 0; d < 2; ++d) {
        r.q[d] = q[i] * (d + 1);
        r.mcs[2 * d] = r.mcs[2 * d + 1] = 99 * (d + 1);
      }
      recs.push_back(r);
      if (c.girder_beside == i + 1) {
        WtElm g{};
        g.kind = kWtElmGirder, g.floor = w.floor, g.position = 0, g.ultimate_record = -1;
        g.wza[WtElm::R_D][WtElm::U] = 1000;
        e.push_back(g);
      }
    }
    write_table(F_CKW_PCW, recs);
    ASSERT_EQ(ult_wall_stacks(e.data(), static_cast<int16_t>(e.size())), 0);
    wfc_close_all();
    const auto out = read_table<CkwPcw>(F_CKW_PCW);
    for (int i = 0; i < c.walls; ++i)
      for (int d = 0; d < 2; ++d) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(out[i].mcs[2 * d], c.head[i] * (d + 1), 1e-3);
        EXPECT_NEAR(out[i].mcs[2 * d + 1], c.foot[i] * (d + 1), 1e-3);
      }
  }
}

}  // namespace
