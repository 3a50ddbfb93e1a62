// Mat-slab panel check: a fixed two-way panel against the slab formulas, the square panel, the
// cantilever slabs by their span flag, the uplift case, the allowable stresses of each mode,
// and the panels left as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "calculation/driver/testing/calc_test_fixture.h"
#include "calculation/foundations/kiso_workset.h"
#include "calculation/foundations/step/foundation_design.h"
#include "calculation/foundations/step/tests/footing_masters.h"
#include "common/tables/kw_btb.h"
#include "common/tables/kw_bts.h"
#include "common/tables/mconc.h"
#include "common/tables/mtetsu.h"
#include "common/tables/slist.h"

namespace {

using calc_test::read_table;
using calc_test::write_table;

constexpr float kUntouched = 99;  // a case-1 value an earlier run left

class MatSlab : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    zcmft_reset();
    zcmft.kyopi.resize(1);
    zcmft.kyopi[0].slab_concrete = 1;
    zcmft.kyopi[0].slab_bar_master = 1;
    zcmft.kyopi[0].slab_bar_centre = 7;
    write_footing_masters();
    KwBtbRecord even{}, odd{};
    even.x = 2;
    odd.x = 3;
    write_table(F_KW_BTB, std::vector<KwBtbRecord>{even, odd});
    Slist slab{};
    slab.finish_load = 2000;
    write_table(F_SLIST, std::vector<Slist>{slab});
  }
  void TearDown() override {
    zcmft_reset();
    CalcTest::TearDown();
  }

  // A 300 mm panel with mean contact pressure 17.2 kN/m2: w0 = 17.2 - 24 x 0.3 = 10.
  static KwBtsRecord panel(int32_t lx, int32_t ly, uint8_t kind = 0, int16_t point = 0) {
    KwBtsRecord p{};
    p.lx = lx;
    p.ly = ly;
    p.sigma_m = 17.2f;
    p.thickness = 300;
    p.kind = kind;
    p.points[0] = point;
    p.point_count = 1;
    for (auto& m : p.moment[1]) m = kUntouched;
    p.load[1] = p.long_load[1] = p.share[1] = kUntouched;
    return p;
  }
};

TEST_F(MatSlab, FixedPanelTakesTheTwoWaySlabFormulas) {
  KwBtsRecord square = panel(5000, 5000);
  square.uplift = 20000;  // 20 kN/m2 > W5 = 1 + 2: case 1 loads 17 kN/m2
  square.w = 1000;
  square.slab_list = 1;
  KwBtsRecord heavy = panel(5000, 5000);
  heavy.uplift = 2000;  // 2 kN/m2 <= W5 = 3: case 1 as case 0
  heavy.w = 1000;
  heavy.slab_list = 1;
  write_table(F_KW_BTS, std::vector<KwBtsRecord>{panel(4000, 6000), square, heavy});
  ASSERT_EQ(beta_slab(0), 0);
  const auto out = read_table<KwBtsRecord>(F_KW_BTS);
  ASSERT_EQ(out.size(), 3u);

  const KwBtsRecord& p = out[0];
  const double j = 0.20125;
  EXPECT_EQ(p.side, 1);  // even x index, Lx <= Ly
  EXPECT_NEAR(p.dt, 0.07, 1e-7);
  EXPECT_NEAR(p.j, j, 1e-7);
  EXPECT_NEAR(p.ft, 195, 1e-4);
  EXPECT_NEAR(p.fa, 0.7, 1e-6);
  EXPECT_NEAR(p.load[0], 10, 1e-5);
  EXPECT_NEAR(p.long_load[0], 10, 1e-5);
  EXPECT_NEAR(p.share[0], 8.3505, 1e-4);
  const double M[4] = {-11.134, 7.4227, -6.6667, 4.4444};
  for (int r = 0; r < 4; ++r) {
    EXPECT_NEAR(p.moment[0][r], M[r], 1e-3) << r;
    EXPECT_NEAR(p.bar_area[0][r], std::fabs(p.moment[0][r]) / (195000 * j) * 1e4, 1e-4) << r;
  }
  EXPECT_NEAR(p.bar_area[0][0], 2.837, 1e-3);
  EXPECT_NEAR(p.shear[0][0], 20.8, 1e-4);
  EXPECT_NEAR(p.shear[0][1], 18.4, 1e-4);
  EXPECT_NEAR(p.perimeter[0][0], 20.8 / (700 * j) * 100, 1e-3);
  EXPECT_NEAR(p.perimeter[0][1], 18.4 / (700 * j) * 100, 1e-3);
  // Shear stresses of the shears per metre: 20.8 / 0.20125 = 103.35 and 18.4 / 0.20125 =
  // 91.43 kN/m2 (not divided by the spans 4 and 6 m as well).
  EXPECT_NEAR(p.tau[0][0], 103.35, 1e-2);
  EXPECT_NEAR(p.tau[0][1], 91.43, 1e-2);
  // Without an uplift limit the second case keeps what it held.
  EXPECT_EQ(p.moment[1][0], kUntouched);
  EXPECT_EQ(p.load[1], kUntouched);
  EXPECT_EQ(p.share[1], kUntouched);

  // A square panel carries half the load each way; both cases with their own loads.
  const KwBtsRecord& s = out[1];
  const double w[2] = {7, 17};
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(s.load[i], w[i], 1e-5) << i;
    EXPECT_NEAR(s.share[i], w[i] / 2, 1e-5) << i;
    EXPECT_NEAR(s.moment[i][2], -w[i] * 25 / 24, 1e-4) << i;
    EXPECT_NEAR(s.shear[i][0], 0.52 * w[i] * 5, 1e-4) << i;
  }
  EXPECT_NEAR(out[2].load[1], 7, 1e-5);
  EXPECT_NEAR(out[2].moment[1][0], out[2].moment[0][0], 1e-6);
}

TEST_F(MatSlab, CantileverSpansByItsFlag) {
  struct Case {
    int32_t lx, ly;
    int16_t point;  // load point 0 has an even x index, 1 an odd one
    int flag;
  } cases[] = {{3000, 5000, 0, 1}, {3000, 5000, 1, 0}, {5000, 3000, 0, 0}, {5000, 3000, 1, 1}};
  std::vector<KwBtsRecord> panels;
  for (const Case& c : cases) panels.push_back(panel(c.lx, c.ly, 1, c.point));
  write_table(F_KW_BTS, panels);
  ASSERT_EQ(beta_slab(0), 0);
  const auto out = read_table<KwBtsRecord>(F_KW_BTS);
  for (size_t i = 0; i < out.size(); ++i) {
    const KwBtsRecord& p = out[i];
    SCOPED_TRACE(testing::Message() << "panel " << i);
    EXPECT_EQ(p.side, cases[i].flag);
    // w = 10 kN/m2 on the short span of 3 m (flag 0) or the long one of 5 m (flag 1).
    const double l = cases[i].flag == 0 ? 3 : 5;
    const int at = cases[i].flag == 0 ? 0 : 2;
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(p.moment[0][r], r == at ? 10 * l * l / 2 : 0, 1e-4) << r;
    EXPECT_NEAR(p.shear[0][cases[i].flag], 10 * l, 1e-4);
    EXPECT_EQ(p.shear[0][1 - cases[i].flag], 0);
    // 10 l / j: 149.07 kN/m2 on 3 m, 248.45 on 5 m.
    EXPECT_NEAR(p.tau[0][cases[i].flag], l == 3 ? 149.07 : 248.45, 1e-2);
  }
}

TEST_F(MatSlab, ShortTermModeTakesTheShortTermStresses) {
  write_table(F_KW_BTS, std::vector<KwBtsRecord>{panel(4000, 6000)});
  ASSERT_EQ(beta_slab(1), 0);
  const KwBtsRecord p = read_table<KwBtsRecord>(F_KW_BTS).at(0);
  EXPECT_NEAR(p.ft, 295, 1e-4);
  EXPECT_NEAR(p.fa, 1.05, 1e-6);
  EXPECT_NEAR(p.bar_area[0][0], 11.134 / (295000 * 0.20125) * 1e4, 1e-3);
}

TEST_F(MatSlab, SlabListLoadAndItsAbsence) {
  KwBtsRecord listed = panel(4000, 6000), unlisted = panel(4000, 6000);
  listed.slab_list = 1;    // 2 kN/m2 off the net load
  unlisted.slab_list = 9;  // no such record: nothing off
  write_table(F_KW_BTS, std::vector<KwBtsRecord>{listed, unlisted});
  ASSERT_EQ(beta_slab(0), 0);
  const auto out = read_table<KwBtsRecord>(F_KW_BTS);
  EXPECT_NEAR(out[0].load[0], 8, 1e-5);
  EXPECT_NEAR(out[1].load[0], 10, 1e-5);
  // The traces stay out of the run log; the three counts go in.
  EXPECT_EQ(log().find("bts.slst"), std::string::npos);
  for (const char* line : {"wfc_rcnt( F_KW_BETA )=   0", "wfc_rcnt( F_KW_BTB ) =   2", "wfc_rcnt( F_KW_BTS ) =   2"})
    EXPECT_NE(log().find(line), std::string::npos) << line;
}

TEST_F(MatSlab, PanelsLeftAsTheyWereWithoutMasters) {
  struct Case {
    const char* name;
    int16_t concrete, bar;
  } cases[] = {{"no concrete", 0, 1}, {"no bar master", 1, 0}, {"concrete beyond the master", 4, 1},
               {"bar beyond the master", 1, 4}};
  const std::vector<KwBtsRecord> panels = {panel(4000, 6000), panel(3000, 3000, 1)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_table(F_KW_BTS, panels);
    zcmft.kyopi[0].slab_concrete = c.concrete;
    zcmft.kyopi[0].slab_bar_master = c.bar;
    ASSERT_EQ(beta_slab(0), 0);
    const auto out = read_table<KwBtsRecord>(F_KW_BTS);
    ASSERT_EQ(out.size(), panels.size());
    EXPECT_EQ(std::memcmp(out.data(), panels.data(), sizeof(KwBtsRecord) * panels.size()), 0);
  }
}

TEST_F(MatSlab, PanelWithoutReadableFirstPointIsPassedOver) {
  // The first panel's load point has an odd x index; the second's names no load point, so it
  // has no span flag of its own and is left as it was (not given the first panel's flag).
  const std::vector<KwBtsRecord> panels = {panel(3000, 5000, 1, 1), panel(3000, 5000, 1, 7)};
  write_table(F_KW_BTS, panels);
  ASSERT_EQ(beta_slab(0), 0);
  const auto out = read_table<KwBtsRecord>(F_KW_BTS);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].side, 0);
  EXPECT_NEAR(out[0].moment[0][0], 45, 1e-4);
  EXPECT_EQ(std::memcmp(&out[1], &panels[1], sizeof(KwBtsRecord)), 0);
}

TEST_F(MatSlab, PanelWithoutSizeKeepsFiniteValues) {
  write_table(F_KW_BTS, std::vector<KwBtsRecord>{panel(0, 0), panel(0, 4000, 1, 1)});
  ASSERT_EQ(beta_slab(0), 0);
  for (const KwBtsRecord& p : read_table<KwBtsRecord>(F_KW_BTS))
    for (size_t off = 708; off < 860; off += 4) {
      float v;
      std::memcpy(&v, reinterpret_cast<const uint8_t*>(&p) + off, sizeof v);
      EXPECT_TRUE(std::isfinite(v)) << off;
    }
}

}  // namespace
