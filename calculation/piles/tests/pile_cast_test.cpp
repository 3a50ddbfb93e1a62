// Cast-in-place piles: bar counts from the three force cases, bar spacing and its byte
// count, the shear check, and a direction without a diameter row.
#include "calculation/piles/pile_cast.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calculation/foundations/kiso_workset.h"
#include "calculation/piles/pile_material.h"
#include "calculation/sections/bars/bar_tables.h"
#include "common/storage/tests/storage_fixture.h"
#include "common/tables/mtetsu.h"

namespace {

class PileCast : public storage_test::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    zcmft_reset();
    zcmft.kyopi.resize(1);
    zcmft.kyopi[0].master_set = 1;
    zcmft.plst.resize(1);
    FtpilRecord& l = zcmft.plst[0];
    l.bar_cover = 100;  // mm
    l.bar_grade = 1;
    l.min_bar_pct = 0.4f;
    for (FtpilSizeRow& row : l.rows[0]) row.bar_size_head = row.bar_size_middle = 25;
    // Bars at 2,000 kgf/cm2 short-term, stored as 100 times N/mm2.
    Mtetsu steel{};
    steel.ft_long = 13334;
    steel.ft_short = 19613;
    ASSERT_GE(wfc_writ(F_MTETSU, 0, 1, &steel), 0);

    rec = KPsanRecord{};
    rec.d[0] = 1000;  // mm
    rec.dia_no[0] = 1;
    rec.fc_design[0] = 160;  // fc_S 80 with the 2001 set
  }
  void TearDown() override {
    zcmft_reset();
    StorageTest::TearDown();
  }
  KPsanRecord rec;
};

TEST_F(PileCast, TheLargestCountOfTheThreeCasesIsKept) {
  // Case 0 has no axial force and no moment; cases 1 and 2 are the tension case of the ring
  // kernel in both directions and both sections.
  for (int d = 0; d < 2; ++d) {
    rec.nk[d][0][0] = rec.nk[d][1][0] = -200;
    rec.m_head[d][0][0] = 10;
    rec.m_ground[d][1][0] = -10;  // the negated in-ground moment, used as its absolute value
  }
  EXPECT_EQ(pile_cast_design(1, rec), 0);
  for (int d = 0; d < 2; ++d) {
    for (int s = 0; s < 2; ++s) {
      EXPECT_FLOAT_EQ(rec.ag[d][s], static_cast<float>(rbar_area(25, 25))) << d << s;
      EXPECT_NEAR(rec.ag[d][s], 126.75, 1e-4);
      EXPECT_NEAR(rec.pg[d][s], 1.614, 0.0005);
    }
  }
  EXPECT_EQ(rec.bar_count[0], 25);
  EXPECT_EQ(rec.bar_count[1], 25);
  EXPECT_EQ(rec.bar_size[0], 25);
  EXPECT_NEAR(rec.ft_s[0], 1999.97, 0.01);
  EXPECT_NEAR(rec.ft_l[1], 1359.69, 0.01);
  EXPECT_FLOAT_EQ(rec.dt, 10);

  // Forces in Y only, the middle without moment: X keeps the minimum ratio, the middle needs
  // the bars of the tension alone, and each section's count is the larger direction's.
  for (int d = 0; d < 2; ++d) rec.m_ground[d][1][0] = 0;
  rec.nk[0][0][0] = rec.nk[0][1][0] = 0;
  rec.nk[1][1][0] = 0;  // case 2 of Y without force: case 1 must still count
  EXPECT_EQ(pile_cast_design(1, rec), 0);
  EXPECT_NEAR(rec.ag[0][0], rbar_area(7, 25), 1e-5);
  EXPECT_NEAR(rec.ag[0][1], rbar_area(7, 25), 1e-5);
  EXPECT_NEAR(rec.ag[1][0], rbar_area(25, 25), 1e-5);
  EXPECT_NEAR(rec.ag[1][1], rbar_area(20, 25), 1e-5);  // 100 cm2 of tension at 2,000
  EXPECT_EQ(rec.bar_count[0], 25);
  EXPECT_EQ(rec.bar_count[1], 20);
}

TEST_F(PileCast, SpacingAndCountByte) {
  struct Case {
    double min_pct;
    int size;
    int count_byte;
    double spacing;
  } cases[] = {
      {1.2, 25, 19, 132.28},    // 94.25 cm2 at least: 19 bars of D25, 80 pi / 19
      {2.707, 10, 0, 8.38},     // 300 bars of D10: no byte for the count, spacing 80 pi / 300
  };
  for (const Case& c : cases) {
    zcmft.plst[0].min_bar_pct = static_cast<float>(c.min_pct);
    for (FtpilSizeRow& row : zcmft.plst[0].rows[0])
      row.bar_size_head = row.bar_size_middle = static_cast<int16_t>(c.size);
    EXPECT_EQ(pile_cast_design(1, rec), 0);
    for (int s = 0; s < 2; ++s) {
      EXPECT_EQ(rec.bar_count[s], c.count_byte) << c.min_pct;
      EXPECT_NEAR(rec.bar_spacing[s], c.spacing, 0.005) << c.min_pct;
    }
  }
}

TEST_F(PileCast, SectionOverCapacityGetsTheOverRatioAndFailsInBending) {
  // D 80 cm, cover 10 cm, fc_S 80, n 15: at the largest ratio 0.04 the section carries at most
  // (15 x 0.04 + 1) pi 80 x 40^2 = 643,398 kgf in compression. Case 1 with 100 + 600 t is over:
  // ratio 0.041, 0.041 pi 40^2 = 206.09 cm2, 41 bars of D25 (5.07 cm2). The long-term case
  // (100 t, fc_L 40, no moment) needs no bars and would leave the minimum 6 bars.
  rec.d[0] = 800;
  rec.nl[0] = 100;
  rec.nk[1][0][0] = 600;
  EXPECT_EQ(pile_cast_design(1, rec), kCastBendingNg);
  EXPECT_EQ(rec.bar_count[0], 41);
  EXPECT_EQ(rec.bar_count[1], 41);
  EXPECT_NEAR(rec.ag[1][0], 207.87, 0.01);
  EXPECT_NEAR(rec.ag[0][0], rbar_area(6, 25), 1e-4) << "X has no seismic force";
  // 60 pi / 41 = 4.597 cm between the 41 bars of the 60 cm ring.
  EXPECT_NEAR(rec.bar_spacing[0], 45.97, 0.005);

  // A head moment of 75.36 t m (739 kN m) with 16.72 t (164 kN): over capacity at 4 % too.
  rec.nl[0] = 16.72f;
  rec.nk[1][0][0] = 0;
  rec.m_head[1][0][0] = 75.36f;
  EXPECT_EQ(pile_cast_design(1, rec), kCastBendingNg);
  EXPECT_EQ(rec.bar_count[0], 41);
  EXPECT_EQ(rec.bar_count[1], 6);

  rec.qd[0][0] = 100;  // both at once
  EXPECT_EQ(pile_cast_design(1, rec), kCastShearNg + kCastBendingNg);
}

TEST_F(PileCast, ShearStress) {
  rec.fc_design[0] = 240;  // fs_S 8.32 with the 2001 set and no flags
  rec.qd[1][0] = 100;
  EXPECT_EQ(pile_cast_design(1, rec), kCastShearNg);
  EXPECT_NEAR(rec.tau_max[1][0], 16.98, 0.005);
  EXPECT_EQ(rec.tau_max[0][0], 0);

  rec.qd[1][0] = 48;  // 8.15 kgf/cm2
  EXPECT_EQ(pile_cast_design(1, rec), 0);

  double tau = 0;
  EXPECT_EQ(pile_cast_shear(100, 8.32, -100000, tau), -1) << "the sign of QD does not matter";
  EXPECT_NEAR(tau, 16.98, 0.005);
  EXPECT_EQ(pile_cast_shear(0, 1, 100000, tau), 0);
  EXPECT_EQ(tau, 0);
}

TEST_F(PileCast, MissingDataComputesNoBars) {
  rec.qd[0][0] = 100;
  rec.dia_no[0] = 0;
  EXPECT_EQ(pile_cast_design(1, rec), kCastShearNg) << "the shear check still runs";
  EXPECT_NEAR(rec.tau_max[0][0], 16.98, 0.005);
  EXPECT_EQ(rec.ag[0][0], 0);
  EXPECT_EQ(rec.bar_count[0], 0);
  EXPECT_EQ(rec.bar_size[0], 0);

  rec.dia_no[0] = 11;  // beyond the ten rows
  pile_cast_design(1, rec);
  EXPECT_EQ(rec.ag[1][1], 0);

  rec.dia_no[0] = 1;
  zcmft.plst[0].bar_grade = 0;  // no bar grade: the sections stay 0
  pile_cast_design(1, rec);
  EXPECT_EQ(rec.ag[0][0], 0);
  EXPECT_EQ(rec.ft_s[0], 0);
  zcmft.plst[0].bar_grade = 2;  // beyond the steel master
  pile_cast_design(1, rec);
  EXPECT_EQ(rec.ag[0][0], 0);

  rec.d[0] = 0;
  EXPECT_EQ(pile_cast_design(1, rec), kCastShearNg);
}

}  // namespace
