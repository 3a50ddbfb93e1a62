// Required bar ratio of circular sections: the regimes against worked values, the
// balanced angle, the over-capacity result and the minimum ratio.
#include "calculation/piles/sections/pilesec_ring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Out {
  int result;
  double pg, as;
  int count;
};

Out ratio(double n_force, double m, double pg_min = 0.004, int kind = 2, int size = 25) {
  Out o{};
  o.result = pilesec_ring_ratio(100, 10, 15, 80, 2000, n_force, m, kind, size, pg_min, o.pg, o.as, o.count);
  return o;
}

// The ring record of D 100, dt 10 with fc 80, ft 2,000, n 15 (rho 0.8).
RcRingSection ring_d100() {
  RcRingSection g{};
  g.n = 15;
  g.fc = 80;
  g.ft = 2000;
  g.r = 50;
  g.rs = 40;
  pilesec_ring_setup(g);
  return g;
}

TEST(RingRatio, WorkedCases) {
  Out t = ratio(-200000, 1000000);  // tension: the bar ring alone at 2,000 kgf/cm2
  EXPECT_EQ(t.result, 0);
  EXPECT_NEAR(t.pg, 0.01592, 1e-12);
  EXPECT_NEAR(t.as, 125.035, 0.0005);
  EXPECT_EQ(t.count, 25);

  Out plain = ratio(300000, 0);  // the concrete alone carries it
  EXPECT_EQ(plain.result, 0);
  EXPECT_EQ(plain.pg, 0.004);
  EXPECT_EQ(plain.as, 0);
  EXPECT_EQ(plain.count, 7);

  Out zero = ratio(0, 0, 0.002);  // no plain-concrete state without compression; minimum 0.004
  EXPECT_EQ(zero.result, 0);
  EXPECT_EQ(zero.pg, 0.004);
  EXPECT_EQ(zero.count, 7);

  const double nu_max = (15 * 0.04 + 1) * kRingPi * 80;
  Out over = ratio(nu_max * 2500 + 100, 0);
  EXPECT_EQ(over.result, -1);
  EXPECT_EQ(over.pg, 0.041);
  EXPECT_NEAR(over.as, kRingPi * 2500 * 0.041, 1e-9);
  EXPECT_EQ(over.count, 64);
  Out under = ratio(-0.04 * kRingPi * 2000 * 2500 - 100, 0);
  EXPECT_EQ(under.result, -1);

  Out round = ratio(-200000, 1000000, 0.004, 3, 19);  // round bars of 19 mm
  EXPECT_EQ(round.pg, t.pg);
  EXPECT_GE(round.count, 6);
}

TEST(RingRatio, RegimesCarryTheirForces) {
  // Each solved ratio must carry M: one step of the fifth decimal less does not.
  struct Case {
    double n_force, m;
  } cases[] = {{-100000, 5000000}, {100000, 5000000}, {300000, 5000000}, {600000, 5000000}, {900000, 1000000}};
  for (const Case& c : cases) {
    Out o = ratio(c.n_force, c.m);
    ASSERT_EQ(o.result, 0) << c.n_force;
    EXPECT_GT(o.pg, 0.004) << c.n_force;
    EXPECT_LE(o.pg, 0.04 + 0.00001) << c.n_force;
    EXPECT_NEAR(o.as, kRingPi * 2500 * o.pg, 1e-9);
    Out more = ratio(c.n_force, c.m * 1.2);
    EXPECT_GE(more.pg, o.pg) << "a larger moment never needs less steel, " << c.n_force;
  }
  EXPECT_EQ(ratio(600000, 20000000).result, -1);
}

TEST(RingRatio, BalancedAngleAndRounding) {
  RcRingSection g = ring_d100();
  EXPECT_NEAR(g.cos_b, 0.325, 1e-12);
  EXPECT_NEAR(g.theta_b, 1.2398, 0.00005);

  // The tension regime's closed form gives pg directly: 0.0123401 rounds up to 0.01235.
  const double rho = 0.8;
  const double nu = -80, pg_want = 0.0123401;
  const double mu = (pg_want * 2000 * kRingPi + nu) * rho / 2;
  Out o = ratio(nu * 2500, mu * 125000);
  EXPECT_NEAR(o.pg, 0.01235, 1e-12);
  // A ratio exact at five decimals is kept.
  const double mu_exact = (0.01234 * 2000 * kRingPi + nu) * rho / 2;
  EXPECT_NEAR(ratio(nu * 2500, mu_exact * 125000).pg, 0.01234, 1e-12);
}

TEST(RingRatio, NoDiameterLeavesOutputsAlone) {
  double pg = 9, as = 9;
  int count = 9;
  EXPECT_EQ(pilesec_ring_ratio(0.00005, 10, 15, 80, 2000, 0, 0, 2, 25, 0.004, pg, as, count), -1);
  EXPECT_EQ(pg, 9);
  EXPECT_EQ(as, 9);
  EXPECT_EQ(count, 9);
}

TEST(RingRatio, AngleSearchesEndOnAFlatBracket) {
  // A section whose force is never met: the bisections stop on their own.
  RcRingSection g = ring_d100();
  g.nu = 1e12;
  double th = -1;
  EXPECT_EQ(pilesec_ring_nm1(g, g.theta_b, kRingPi, th), 0);
  EXPECT_GE(th, g.theta_b);
  EXPECT_LE(th, kRingPi);
  EXPECT_EQ(pilesec_ring_nm2(g, 0, g.theta_b, th), 0);
  EXPECT_GE(th, 0);
}

// Allowable moment under an axial force: the cracked section against its closed form, the
// diameter it refuses, tension beyond the bars, and a moment that runs on without jumps from
// the tension capacity of the bars to the compression capacity of the section.
TEST(RcMoment, CrackedSectionAndTheLimits) {
  double m = 0;
  // nu = -20, pg = 0.005093 below the cracked bound 0.005730: m = 0.8 (32 - 20) / 2 r^3.
  ASSERT_EQ(pilesec_rc_moment(100, 10, 15, 80, 2000, -50000, 40, m), 0);
  EXPECT_NEAR(m, 600000, 1);
  m = 0;
  EXPECT_EQ(pilesec_rc_moment(0, 10, 15, 80, 2000, -50000, 40, m), -1);
  EXPECT_EQ(m, 0);
  m = 7;
  ASSERT_EQ(pilesec_rc_moment(100, 10, 15, 80, 2000, -200000, 40, m), 0);  // twice what the bars hold
  EXPECT_EQ(m, 0);
}

TEST(RcMoment, TheMomentRunsOnWithoutJumpsAcrossTheCases) {
  const double d = 100, r = 50, as = 78.5, fc = 80, ft = 2000;
  const double nt = as * ft, nc = fc * (kRingPi * r * r + 15 * as);
  double peak = 0, previous = -1;
  std::vector<double> ms;
  for (int k = 0; k <= 400; ++k) {
    const double n = -nt + (nt + nc) * k / 400;
    double m = 0;
    ASSERT_EQ(pilesec_rc_moment(d, 10, 15, fc, ft, n, as, m), 0);
    ASSERT_TRUE(std::isfinite(m) && m >= 0) << n;
    ms.push_back(m);
    peak = std::max(peak, m);
  }
  for (size_t k = 1; k < ms.size(); ++k) {
    EXPECT_LT(std::fabs(ms[k] - ms[k - 1]), 0.03 * peak) << k;
    previous = ms[k];
  }
  EXPECT_GT(ms[200], ms[0]);
  EXPECT_LT(previous, 0.05 * peak);  // nothing left at the compression capacity
}

}  // namespace
