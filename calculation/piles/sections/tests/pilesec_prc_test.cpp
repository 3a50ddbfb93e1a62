// PRC section: the prestress losses of the set-up, the capacity search against its own
// evaluation, the failing limits, and the steel table.
#include "calculation/piles/sections/pilesec_prc.h"

#include <gtest/gtest.h>

namespace {

// D 40, t 6.5, series 1 class 1.
PrcSectionRecord section() {
  PrcSectionRecord p{};
  p.d = 40;
  p.t = 6.5;
  p.a = 684.08;
  p.ec = 400000;
  p.eci = 350000;
  p.ep = p.es = 2000000;
  p.sigma_pi = 10000;
  p.fy = 3000;
  p.fc_limit = 800;
  const PrcSteelRow* row = pilesec_prc_row(1, 40, 0);
  p.ap = row->ap;
  p.as = row->as;
  pilesec_prc_radii(p.d, p.t, *row, p.rp, p.rs);
  return p;
}

TEST(PrcSection, SetUpLosses) {
  pilesec_prc_reset();
  PrcSectionRecord p = section();
  EXPECT_EQ(p.ap, 6.4);
  EXPECT_EQ(p.as, 12.7);
  EXPECT_DOUBLE_EQ(p.rp, 16.75);
  EXPECT_DOUBLE_EQ(p.rs, 16.55);
  pilesec_prc_setup(p);
  const PrcState& s = pilesec_prc_vars();
  EXPECT_NEAR(s.sigma_p0, 9907.16, 0.005);
  EXPECT_NEAR(s.sigma_c0, 85.968, 0.0005);
  EXPECT_NEAR(s.d_sigma_phi, 1067.08, 0.005);
  EXPECT_NEAR(s.d_sigma_r, 621.84, 0.005);
  EXPECT_NEAR(s.sigma_pe, 8218.24, 0.005);
  EXPECT_NEAR(s.sigma_ce, 71.312, 0.0005);
  EXPECT_EQ(p.phi, 2.0);
  EXPECT_EQ(p.eps_cs, 0.00015);
  EXPECT_EQ(p.gamma, 0.08);
  EXPECT_EQ(p.fy, -3000);
  pilesec_prc_setup(p);  // a second set-up keeps it negative
  EXPECT_EQ(p.fy, -3000);
}

TEST(PrcSection, CapacitySearchReproducesTheTarget) {
  for (double nt : {-100000.0, -20000.0, 50000.0, 200000.0, 400000.0}) {
    PrcSectionRecord p = section();
    p.nt = nt;
    ASSERT_EQ(pilesec_cap_search(p), 0) << nt;
    // The governing limit evaluated at its neutral axis carries N_t.
    const bool limit1 = p.m == p.m1;
    EXPECT_NEAR(limit1 ? p.n1 : p.n2, nt, 0.001) << nt;
    EXPECT_GT(p.m, 0);
    PrcSectionRecord q = section();
    q.nt = nt;
    EXPECT_EQ(pilesec_cap_search2(q), 0);
    EXPECT_EQ(q.m, p.m);
  }
}

TEST(PrcSection, FailingLimits) {
  PrcSectionRecord p = section();
  p.nt = -1e8;  // beyond any tension the section carries
  EXPECT_EQ(pilesec_cap_search(p), -1);
  EXPECT_EQ(p.m, 0);

  p = section();
  p.nt = 1e7;  // beyond the compression: the concrete-strain moment, not below 0
  EXPECT_EQ(pilesec_cap_search(p), -1);
  EXPECT_GE(p.m, 0);
  EXPECT_EQ(p.m, p.m2 < 0 ? 0 : p.m2);

  p = section();
  p.nt = 1e7;
  EXPECT_EQ(pilesec_prc_search(1, 2, p), -1);
}

TEST(PrcSection, SteelTable) {
  struct Case {
    int series;
    double d;
    int cls;
    bool found;
    double ap, as;
  } cases[] = {
      {1, 35, 0, true, 4.48, 8.9},   {1, 36, 0, false, 0, 0},      {1, 30, 4, true, 0, 0},  // no pair: zeros
      {1, 60, 5, true, 9.42, 77.1},  {2, 100, 5, true, 25, 128.48}, {2, 45, 0, true, 6.3, 13.9},
      {2, 70, 6, false, 0, 0},       {3, 40, 0, false, 0, 0},       {1, 70, 0, false, 0, 0},
      {1, 40, -1, false, 0, 0},
  };
  for (const Case& c : cases) {
    const PrcSteelRow* r = pilesec_prc_row(c.series, c.d, c.cls);
    ASSERT_EQ(r != nullptr, c.found) << c.series << " " << c.d << " " << c.cls;
    if (r) {
      EXPECT_EQ(r->ap, c.ap);
      EXPECT_EQ(r->as, c.as);
    }
  }
}

}  // namespace
