// Girder mechanism record: flexural strengths, the mechanism shear with a narrow wall at an
// end, the moments moved to the joints and the ultimate shear strength.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/testing/calc_building.h"
#include "calculation/driver/testing/calc_test_fixture.h"
#include "calculation/sections/bars/bar_tables.h"
#include "calculation/sections/ultimate/tests/ult_fixture.h"
#include "calculation/sections/ultimate/ult.h"
#include "common/framework/fw_memory.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ckw_pcg.h"
#include "common/tables/kw_gdaw.h"
#include "common/tables/mconc.h"
#include "common/tables/mlgir.h"
#include "common/tables/mtetsu.h"
#include "common/tables/slkl.h"
#include "common/tables/so_gp.h"
#include "common/tables/wt_elm.h"
#include "common/tables/wtjt.h"

namespace {

using calc_test::write_table;

class UltGirderTest : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    ult_reset();
    ult_state().ghan.strength_factor = 1.0f;
    ult_test::write_materials();
    // 300 x 600, d 54 cm, j 47.25 cm, 3-D22 top and bottom, stirrups 2-D10@200, QL 50 kN.
    g_.main_steel = 0, g_.stirrup_steel = 1, g_.concrete = 0;
    for (int p = 0; p < 3; ++p) {
      g_.width[p] = 30, g_.depth[p] = 60, g_.bottom_depth[p] = 54, g_.bottom_arm[p] = 47.25f;
      for (int t = 0; t < 2; ++t) g_.bars[p][t][0] = 3, g_.bars[p][t][1] = 22;
      g_.stirrups[p][0] = 2, g_.stirrups[p][1] = 10, g_.stirrups[p][2] = 200;
    }
    g_.shear[0][0] = g_.shear[2][0] = 50;
    // Clear span 5,400 mm between walls 300 mm beyond its ends.
    WtElm girder{};
    girder.kind = kWtElmGirder;
    girder.length = 5400;
    girder.left_height = 600;
    girder.ext_left = girder.ext_right = 300;
    girder.D1[WtElm::U] = 300, girder.D2[WtElm::U] = 5700;
    elements_ = {girder};
  }
  void TearDown() override {
    ult_reset();
    CalcTest::TearDown();
  }
  KwGdaw g_{};
  std::vector<WtElm> elements_;
};

TEST_F(UltGirderTest, StrengthsShearAndJointMoments) {
  CkwPcg r{};
  ASSERT_EQ(ult_girder(r, g_, elements_.data(), 0, 1), 0);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(r.muf[i], 194.665, 0.05) << i;
  EXPECT_NEAR(r.q[0], 72.098, 0.02);
  EXPECT_NEAR(r.mus[1], 216.294, 0.05);
  EXPECT_EQ(r.clear_span, 5400);
  EXPECT_EQ(r.mek_l[0], 300);
  EXPECT_EQ(r.width[1], 300);
  EXPECT_EQ(r.effective_depth[2], 540);
  EXPECT_EQ(r.bar_strength, 34500);
  EXPECT_EQ(r.Fc, 2100);
  EXPECT_FLOAT_EQ(r.QL[1], 50);
  EXPECT_NEAR(r.qu[0], 189.00, 0.1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r.han[i], 0) << i;
  // The shear span ratio of loading 0 at the left end: 194.665 / ((72.098 + 50) · 0.54).
  EXPECT_NEAR(r.muf[0] / ((r.q[0] + r.QL[0]) * 0.54), 2.952, 0.001);
}

TEST_F(UltGirderTest, NarrowWallAtAnEndTakesThatEndOutOfTheShear) {
  WtElm narrow{};
  narrow.kind = kWtElmNarrow;
  narrow.D2[WtElm::U] = 0;  // the axis at the girder's left end less its extension
  elements_.push_back(narrow);
  CkwPcg r{};
  ult_girder(r, g_, elements_.data(), 0, 2);
  EXPECT_NEAR(r.q[0], 36.049, 0.01);
  EXPECT_NEAR(r.q[1], 36.049, 0.01);
  EXPECT_NEAR(r.muf[0], 194.665, 0.05);  // the strength itself stays
}

// The slab bars counted with the top bars: the girder's two joints lie on two segment cells
// whose wall segments name slab-bar lists; SLKL holds one list with its area and one with
// bars only.
TEST_F(UltGirderTest, SlabBarsFromTheFirstJointNamingAList) {
  const struct {
    const char* name;
    int32_t lists[2];  // slab-bar list of each joint's segment, 0 none
    double area;       // cm2
  } cases[] = {
      {"no list", {0, 0}, 0},
      {"the first joint's list with its area", {1, 2}, 5.0},
      {"the second joint's list, bars only", {0, 2}, rbar_area_s(4, 13)},
      {"a list outside the table", {0, 9}, 0},
  };
  Slkl with_area{}, bars_only{};
  with_area.area = 5.0f;
  bars_only.bar_count = 4, bars_only.bar_size = 13;
  write_table(F_SLKL, std::vector<Slkl>{with_area, bars_only});
  CalcGrid& grid = calc_grid();
  grid.rcnt.cells_x = 2, grid.rcnt.cells_y = 1, grid.rcnt.cell_levels = 1, grid.rcnt.segment_count = 2;
  grid.idseg = static_cast<IdSeg*>(iimalloc(2 * sizeof(IdSeg)));
  grid.wseg = static_cast<WSeg*>(iimalloc(2 * sizeof(WSeg)));
  ASSERT_NE(grid.idseg, nullptr);
  ASSERT_NE(grid.wseg, nullptr);
  for (int i = 0; i < 2; ++i) {
    grid.idseg[i] = IdSeg{};
    grid.idseg[i].kind = cell_kind::segment;
    grid.idseg[i].record = i;
    grid.wseg[i] = WSeg{};
  }
  const double bars = rbar_area_s(3, 22);
  auto strength = [](double area) { return area / 10000 * 34500 * 10 * 0.9 * 54 / 100; };
  // The joint table of a large building runs past 16 bits: the joints are found there too.
  for (int32_t first : {0, 40000, 70000})
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at joint " + std::to_string(first));
    std::vector<Wtjt> joints(static_cast<size_t>(first) + 2, Wtjt{0, 0, 0, 0, {}});
    joints.back().x = 1;
    write_table(F_WTJT, joints);
    wt_set_first_joint(elements_[0], first);
    elements_[0].joint_count = 2;
    for (int i = 0; i < 2; ++i) grid.wseg[i].slab_bar = c.lists[i];
    CkwPcg r{};
    ult_girder(r, g_, elements_.data(), 0, 1);
    EXPECT_NEAR(r.slab_bars, c.area, 1e-4);
    // The top bars resist loading 1 at the left end and loading 0 at the right end.
    EXPECT_NEAR(r.muf[2], strength(bars + c.area), 1e-3);
    EXPECT_NEAR(r.muf[1], strength(bars + c.area), 1e-3);
    EXPECT_NEAR(r.muf[0], strength(bars), 1e-3);
    EXPECT_NEAR(r.muf[3], strength(bars), 1e-3);
  }
}

TEST_F(UltGirderTest, ShearStrengthLimits) {
  // Few stirrups count as 0.2 %; a shear span ratio below 1 counts as 1.
  CkwPcg r{};
  ult_girder(r, g_, elements_.data(), 0, 1);
  const double base = ult_girder_shear(0, 0, g_, r);
  CkwPcg sparse = r;
  sparse.pitch[0] = 600;  // pw' 0.00079
  CkwPcg limit = r;
  limit.pitch[0] = 237;   // pw' 0.0020
  EXPECT_NEAR(ult_girder_shear(0, 0, g_, sparse), ult_girder_shear(0, 0, g_, limit), 0.2);
  CkwPcg stiff = r;
  stiff.muf[0] = 1;  // r far below 1
  CkwPcg one = r;
  one.muf[0] = static_cast<float>((r.q[0] + r.QL[0]) * 0.54);  // r = 1
  EXPECT_NEAR(ult_girder_shear(0, 0, g_, stiff), ult_girder_shear(0, 0, g_, one), 1e-3);
  EXPECT_GT(ult_girder_shear(0, 0, g_, one), base);
}

}  // namespace

namespace {

// Bond of the main bars: the fixture's girder with a bar master of 3-D22 and stirrups
// 2-D10@200, a cover of 5 cm from the storey setting and an anchorage length of 100 cm.
class UltBondTest : public UltGirderTest {
 protected:
  void SetUp() override {
    UltGirderTest::SetUp();
    Mlgir m{};
    m.name[0] = 'G';
    m.value10 = 22;
    m.main_steel = 1;
    m.value26[0] = 10, m.value26[1] = 2, m.value26[2] = 200;
    write_table(F_MLGIR, std::vector<Mlgir>{m});
    SoGp gp{};
    gp.dt[0] = gp.dt[1] = 5;
    write_table(F_SO_GP, std::vector<SoGp>{gp});
    g_.bar_master = 1;
    g_.concrete_kind = 1;
    for (float& ld : g_.anchorage_length) ld = 100;
  }
  CkwPcg bond() {
    CkwPcg r{};
    ult_girder(r, g_, elements_.data(), 0, 1);
    ult_girder_bond(r, g_, elements_.data(), 0, 1);
    return r;
  }
};

TEST_F(UltBondTest, BondFactorsAndFailures) {
  CkwPcg r = bond();
  const double fb = 2100 / 100.0 / 40 + 0.9;
  EXPECT_NEAR(r.bond_fb[0], 0.8 * fb, 1e-5);  // left end, top
  EXPECT_NEAR(r.bond_fb[2], fb, 1e-5);        // left end, bottom
  EXPECT_NEAR(r.bond_tau[2], 345 * 22 / (100.0 * 40), 1e-4);
  EXPECT_NEAR(r.bond_W[2], rbar_area_s(2, 10) * 8000 / 600, 1e-4);
  EXPECT_EQ(r.bond_C[1], 0);  // no second layer: the second group stays empty
  for (uint8_t ng : r.bond_ng) EXPECT_EQ(ng, 0);
  EXPECT_EQ(ult_state().bond_fail[0], 0);

  g_.concrete_kind = 2;  // lightweight: top bars at 0.64 of the base value and too weak here
  r = bond();
  EXPECT_NEAR(r.bond_fb[0], 0.64 * fb, 1e-5);
  EXPECT_EQ(r.bond_ng[0], 1);
  EXPECT_EQ(r.bond_ng[2], 0);
  EXPECT_EQ(ult_state().bond_fail[0], 1);
  EXPECT_EQ(ult_state().bond_fail[1], 0);
}

TEST_F(UltBondTest, LimitsSecondLayerAndNoAnchorageLength) {
  g_.second_layer[0][1] = 1;  // left end, bottom: a second group at 0.6
  g_.layer_gap = 40;
  g_.crack[2] = 1;            // right end: the deducted depth exceeds ld
  g_.layer_depths[0][2] = 120;
  CkwPcg r = bond();
  EXPECT_NEAR(r.bond_fb[3], 0.6 * (2100 / 100.0 / 40 + 0.9), 1e-5);
  EXPECT_FLOAT_EQ(r.bond_C[2], 40);  // at most the clear distance between the layers
  EXPECT_EQ(r.bond_ng[10], 1);
  EXPECT_FLOAT_EQ(r.bond_tau[10], 0);
  EXPECT_FLOAT_EQ(r.bond_deduct[10], 120);

  Mlgir m{};
  m.name[0] = 'G';
  m.value10 = 22, m.main_steel = 1;
  m.value26[0] = 10, m.value26[1] = 2, m.value26[2] = 50;  // dense stirrups: W capped
  write_table(F_MLGIR, std::vector<Mlgir>{m});
  r = bond();
  EXPECT_FLOAT_EQ(r.bond_W[0], 2.5f * 22);
  for (int p = 0; p < 3; ++p) g_.bars[p][0][1] = g_.bars[p][1][1] = 10;  // D10: K capped
  r = bond();
  EXPECT_FLOAT_EQ(r.bond_K[0], 2.5f);
}

}  // namespace
