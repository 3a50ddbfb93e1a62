// Composite-section search: the whole section compressed against the closed form, the
// neutral axis inside, the retry at shifted targets, and the data it refuses.
#include "calculation/piles/sections/pilesec_sc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The section of the worked example: D 60, steel 0.9, wall 10 cm; E_c 400,000, E_s 2,100,000.
int moment(double nt, double c_mm, double& m, double fc = 400, double ec = 400000) {
  return pilesec_sc_moment(1, 60, 0.9, 10, nt, ec, 2100000, fc, 2400, 2400, c_mm, m);
}

class ScSearch : public ::testing::Test {
 protected:
  void SetUp() override { pilesec_sc_reset(); }
};

TEST_F(ScSearch, WholeSectionCompressedMatchesTheClosedForm) {
  double m = 0;
  ASSERT_EQ(moment(456195.4, 0, m), 0);
  const ScSection& s = pilesec_sc_section();
  EXPECT_DOUBLE_EQ(s.rc, 29.1);
  EXPECT_DOUBLE_EQ(s.ri, 20);
  EXPECT_DOUBLE_EQ(s.rs, 29.55);
  EXPECT_DOUBLE_EQ(s.n, 5.25);
  EXPECT_NEAR(s.as, 167.10, 0.005);
  EXPECT_EQ(s.state, kScWholeConcrete);
  // Stress from f_c at one edge to 0 at the other: half of f_c (A_c + n A_s) as axial force.
  const double q = s.ri / s.rc;
  const double closed = kSecPi * 400 * std::pow(s.rc, 3) * (1 - std::pow(q, 4)) / 8 +
                        s.n * 400 * s.as * s.rs * s.rs / (4 * s.rc);
  EXPECT_NEAR(m, closed, closed * 1e-5);
  EXPECT_NEAR(m, 5639571, 5639571 * 1e-5);

  ASSERT_EQ(moment(436436.3, 1, m), 0);  // 1 mm of corrosion
  EXPECT_NEAR(m / 100000, 53.352, 0.0005);
  EXPECT_DOUBLE_EQ(pilesec_sc_section().dp, 59.8);
  EXPECT_DOUBLE_EQ(pilesec_sc_section().tsp, 0.8);
  EXPECT_DOUBLE_EQ(pilesec_sc_section().tp, 9.9);

  double t_m = 0;
  EXPECT_EQ(pilesec_sc_allow(60, 0.9, 10, 456195.4, 400000, 2100000, 400, 2400, 2400, 0, t_m), 1);
  EXPECT_NEAR(t_m, 56.40, 0.005);
}

TEST_F(ScSearch, NeutralAxisInsideReproducesTheTarget) {
  double m = 0;
  ASSERT_EQ(moment(100000, 0, m), 0);
  const int state = pilesec_sc_section().state;
  EXPECT_TRUE(state == kScInsideSteel || state == kScInsideConcrete || state == kScInsideSteelC) << state;
  EXPECT_NEAR(pilesec_sc_section().nn, 100000, 0.1);
  EXPECT_EQ(pilesec_sc_section().mm, m);

  // Type 2: the axial force at zero moment.
  double n = 0;
  ASSERT_EQ(pilesec_sc_moment(2, 60, 0.9, 10, 0, 400000, 2100000, 400, 2400, 2400, 0, n), 0);
  EXPECT_EQ(pilesec_sc_section().target_m, 0);
  EXPECT_EQ(n, pilesec_sc_section().nn);
}

TEST_F(ScSearch, RetryAtShiftedTargets) {
  const double nt = -192000;  // a target the angle search cannot meet directly
  pilesec_sc_load(60, 0.9, 10, nt, 400000, 2100000, 400, 2400, 2400, 0);
  ASSERT_EQ(pilesec_na_bisect(1), -1);
  double want = 0;
  bool any = false;
  for (int i = 1; i <= 2 && !any; ++i) {
    pilesec_sc_load(60, 0.9, 10, nt - 20000 * i, 400000, 2100000, 400, 2400, 2400, 0);
    if (pilesec_na_bisect(1) != 0) continue;
    const double below = pilesec_sc_section().mm;
    pilesec_sc_load(60, 0.9, 10, nt + 20000 * i, 400000, 2100000, 400, 2400, 2400, 0);
    if (pilesec_na_bisect(1) != 0) continue;
    want = (below + pilesec_sc_section().mm) / 2;
    any = true;
  }
  ASSERT_TRUE(any);
  double m = 0;
  ASSERT_EQ(moment(nt, 0, m), 0);
  EXPECT_DOUBLE_EQ(m, want);

  // Far beyond what the steel can carry in tension: no round succeeds, the target is restored.
  m = 123;
  EXPECT_EQ(moment(-2000000, 0, m), -1);
  EXPECT_EQ(pilesec_sc_section().nt, -2000000);
}

TEST_F(ScSearch, RefusesZeroValuesAndBadSections) {
  struct Bad {
    const char* what;
    double d, ts, t, ec, es, fc, fst, fsc;
  } bads[] = {
      {"E_c 0", 60, 0.9, 10, 0, 2100000, 400, 2400, 2400},   {"E_s 0", 60, 0.9, 10, 400000, 0, 400, 2400, 2400},
      {"f_c 0", 60, 0.9, 10, 400000, 2100000, 0, 2400, 2400}, {"f_st 0", 60, 0.9, 10, 400000, 2100000, 400, 0, 2400},
      {"f_sc 0", 60, 0.9, 10, 400000, 2100000, 400, 2400, 0}, {"solid", 60, 0.9, 30, 400000, 2100000, 400, 2400, 2400},
      {"wall beyond", 60, 0.9, 40, 400000, 2100000, 400, 2400, 2400},
      {"no concrete ring", 60, 30, 30, 400000, 2100000, 400, 2400, 2400},
      {"no cosine", 60, 0.9, 10, 400000, 2100000, 400, -2400, 2400},
  };
  for (const Bad& b : bads) {
    pilesec_sc_load(b.d, b.ts, b.t, 100000, b.ec, b.es, b.fc, b.fst, b.fsc, 0);
    EXPECT_EQ(pilesec_na_bisect(1), -1) << b.what;
    EXPECT_EQ(pilesec_sc_section().state, kScNone) << b.what << ": nothing evaluated";
    double m = 7;
    EXPECT_EQ(pilesec_sc_moment(1, b.d, b.ts, b.t, 100000, b.ec, b.es, b.fc, b.fst, b.fsc, 0, m), -1) << b.what;
    EXPECT_EQ(m, 7) << b.what;
  }
}

// The swept curve: every point is the moment the section search gives at its force (with
// the fixed 1 mm of corrosion), forces ascend, the ends sit below the peak, and the record
// keeps the diameter and steel thickness as given.
TEST_F(ScSearch, NmCurvePointsAreMomentsOfTheSection) {
  PileNmCurve curve;
  curve.count = 99;
  pilesec_nm_curve(60, 0.9, 10, 0, 400000, 2100000, 140, 2400, 2400, curve);
  EXPECT_EQ(curve.d, 60);
  EXPECT_EQ(curve.t, 0.9);
  ASSERT_GT(curve.count, 5);
  ASSERT_LE(curve.count, kNmCurvePoints);
  double peak = 0;
  for (int k = 0; k < curve.count; ++k) {
    const double n = curve.points[k][0], m = curve.points[k][1];
    if (k > 0) {
      EXPECT_GT(n, curve.points[k - 1][0]) << k;
    }
    peak = std::max(peak, m);
    pilesec_sc_load(60, 0.9, 10, n * 1000, 400000, 2100000, 140, 2400, 2400, 1);
    ASSERT_EQ(pilesec_na_bisect(1), 0) << k;
    EXPECT_NEAR(pilesec_sc_section().mm / 100000, m, 1e-9) << k;
  }
  EXPECT_LT(curve.points[0][1], peak);
  EXPECT_LT(curve.points[curve.count - 1][1], peak);
}

TEST_F(ScSearch, NmCurveOfASectionWithoutStrengthIsEmpty) {
  PileNmCurve curve;
  EXPECT_EQ(pilesec_nm_curve(60, 0.9, 10, 0, 0, 0, 0, 0, 0, curve), -1);
  EXPECT_EQ(curve.count, 0);
}

}  // namespace
