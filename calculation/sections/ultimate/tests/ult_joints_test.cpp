// Foot joints of a first-storey wall against the foundation girders beside it.
#include <gtest/gtest.h>

#include <vector>

#include "calculation/driver/calc_model.h"
#include "calculation/driver/testing/calc_building.h"
#include "calculation/driver/testing/calc_test_fixture.h"
#include "calculation/sections/ultimate/ult.h"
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

}  // namespace
