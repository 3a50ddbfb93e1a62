// Load values of the floor loads: the slab loads per square metre with and without snow,
// the beam section with its finish factor for every finish shape, the small beam's own
// weight share, and the unit weights of a level's concretes.
#include "calculation/driver/cmq_values.h"

#include <gtest/gtest.h>

#include <vector>

#include "calculation/driver/testing/calc_test_fixture.h"
#include "common/tables/slist.h"
#include "common/tables/snows.h"

using calc_test::write_table;

namespace {

constexpr double kTol = 1e-9;

class Values : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    cmq_reset();
    Slist s{};
    s.name[0] = 'S';
    s.thickness = 150;
    s.finish_load = 500;
    const int32_t loads[5] = {600, 0, 0, 1800, 800};
    for (int i = 0; i < 5; ++i) s.loads[i] = loads[i];
    write_table(F_SLIST, std::vector<Slist>{s});
  }
  void TearDown() override {
    cmq_reset();
    CalcTest::TearDown();
  }
};

TEST_F(Values, SlabLoadsWithTheSnowOfItsKind) {
  struct Case {
    int16_t kind;
    double K, S, J, KS;
  };
  // Dead load 0.15 x 24 + 0.5 = 4.1; the snow shares 0.7 and 0.35 only with kind 2.
  const Case cases[] = {{2, 5.9, 0.6, 5.11, 6.32}, {1, 5.9, 0.6, 4.9, 5.9}};
  for (const Case& c : cases) {
    Snows s{};
    s.mode = c.kind;
    s.long_share = 0.7f;
    s.seismic_share = 0.35f;
    write_table(F_SNOWS, std::vector<Snows>{s});
    cmq_read_snow();
    SlabLoadValues v;
    ASSERT_EQ(cmq_slab_values(0, 24.0, cmq_state().snow, v), 0);
    EXPECT_NEAR(v.K, c.K, 1e-6) << c.kind;
    EXPECT_NEAR(v.S, c.S, 1e-6) << c.kind;
    EXPECT_NEAR(v.J, c.J, 1e-6) << c.kind;
    EXPECT_NEAR(v.KS, c.KS, 1e-6) << c.kind;
    EXPECT_EQ(cmq_last_thickness(), 150);
  }
  // A record beyond the table: zero values, and no thickness handed out.
  SlabLoadValues v;
  v.K = 1;
  cmq_slab_values(1, 24.0, cmq_state().snow, v);
  EXPECT_EQ(v.K, 0.0);
  EXPECT_EQ(v.J, 0.0);
  EXPECT_EQ(cmq_last_thickness(), 0);
}

TEST(BeamSection, FinishFactorByShape) {
  // B 300, D 600, slab 150 and a finish of 1000 N/m2: the finished perimeter over D.
  struct Case {
    int16_t shape, depth;
    double finish;
  };
  const Case cases[] = {{1, 600, 1.2 / 0.6}, {2, 600, 0.6 / 0.6}, {3, 600, 0.45 / 0.6}, {4, 600, 0.9 / 0.6},
                        {5, 600, 0.75 / 0.6}, {6, 600, 1.0}, {0, 600, 0}, {7, 600, 0}, {3, 0, 0}};
  for (const Case& c : cases) {
    GlistRecord g{};
    g.width = 300;
    g.depth = c.depth;
    g.shape = c.shape;
    g.finish_load = 1000;
    g.slab_thickness = 150;
    const CmqBeamSection s = cmq_beam_section(g);
    EXPECT_NEAR(s.finish, c.finish, kTol) << c.shape << " " << c.depth;
    EXPECT_NEAR(s.depth_below, c.depth * 0.001 - 0.15, kTol);
    EXPECT_NEAR(s.width, 0.3, kTol);
  }
}

TEST(BeamSection, SmallBeamEndTakesAQuarterOfTheWeight) {
  CmqBeamSection s;
  s.depth_below = 0.45;
  s.width = 0.3;
  EXPECT_NEAR(cmq_small_beam_weight(4.0, s, 24.0), 3.24, kTol);  // 0.45 x 0.3 x 24 x 4 / 4
  s.finish = 0.75;
  EXPECT_NEAR(cmq_small_beam_weight(4.0, s, 24.0), 0.45 * (7.2 + 0.75), kTol);
  EXPECT_EQ(cmq_small_beam_weight(0.0, s, 24.0), 0.0);
}

TEST_F(Values, LevelConcretes) {
  Mconc c{};
  c.name[0] = 'C';
  c.unit_weight = 24.0f;
  Mconc light = c;
  light.unit_weight = 18.0f;
  write_table(F_MCONC, std::vector<Mconc>{c, light});
  write_table(F_KI_WL, std::vector<KiWl>(1));
  SoGs g{};
  g.beam_concrete = 1;
  g.slab_concrete = 2;
  SoGs bad{};
  bad.beam_concrete = 3;
  write_table(F_SO_GS, std::vector<SoGs>{g, bad});
  cmq_read_masters();
  EXPECT_EQ(cmq_level_unit_weight(0, CmqConcrete::beams), 24.0f);
  EXPECT_EQ(cmq_level_unit_weight(0, CmqConcrete::slabs), 18.0f);
  EXPECT_EQ(cmq_level_unit_weight(1, CmqConcrete::beams), 0.0f);  // no such concrete
  EXPECT_EQ(cmq_level_unit_weight(2, CmqConcrete::beams), 0.0f);  // no such level
  EXPECT_EQ(cmq_level_unit_weight(-1, CmqConcrete::slabs), 0.0f);
  EXPECT_EQ(cmq_load_mode(), 1);
}

}  // namespace
