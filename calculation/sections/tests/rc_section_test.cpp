// Allowable moment and required bar ratio of a symmetrically reinforced section, checked
// against the equilibrium of the section solved here from first principles.
#include "calculation/sections/bars/rc_section.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kN = 15;

// A wall section 30 cm thick and 100 cm deep with bars 5 cm from each edge.
constexpr double kT = 30, kL = 100, kD1 = 0.05;

// Stresses and moment of a section with the neutral axis x cm from the compressed edge,
// concrete cracked below it: a triangle of concrete, bars at n times the concrete strain.
// edge: concrete edge stress; bars_t: stress of the far bars (tension positive).
struct State {
  double edge, bars_t, moment;
};

double axial_per_edge(double x, double pt) {  // N per unit edge stress
  double as = pt * kT * kL, d = (1 - kD1) * kL, dc = kD1 * kL;
  return 0.5 * x * kT + as * kN * (x - dc) / x - as * kN * (d - x) / x;
}

State state(double x, double pt, double edge) {
  double as = pt * kT * kL, d = (1 - kD1) * kL, dc = kD1 * kL, c = kL / 2;
  double sc = kN * edge * (x - dc) / x, st = kN * edge * (d - x) / x;
  double m = 0.5 * edge * x * kT * (c - x / 3) + as * sc * (c - dc) + as * st * (d - c);
  return {edge, st, m};
}

// Largest moment the cracked section carries with the axial force n_force (N) at the
// allowable stresses fc and ft: the axis where the first material reaches its limit.
State cracked_allowable(double fc, double ft, double pt, double n_force) {
  double lo = 1e-6, hi = kL;  // the pure-bending axis: no axial force for any edge stress
  for (int k = 0; k < 200; ++k) {
    double mid = (lo + hi) / 2;
    (axial_per_edge(mid, pt) < 0 ? lo : hi) = mid;
  }
  double x0 = hi;
  if (n_force == 0) {
    double edge = ft * x0 / (kN * ((1 - kD1) * kL - x0));
    return state(x0, pt, std::min(edge, fc));
  }
  auto use = [&](double x) {
    State s = state(x, pt, n_force / axial_per_edge(x, pt));
    return std::max(s.edge / fc, s.bars_t / ft);
  };
  lo = x0, hi = kL;
  for (int k = 0; k < 200; ++k) {
    double mid = (lo + hi) / 2;
    (use(mid) > 1 ? lo : hi) = mid;
  }
  return state(hi, pt, n_force / axial_per_edge(hi, pt));
}

double ratio(double m) { return m / (kT * kL * kL); }  // moment over t·L²

TEST(RcSection, PureBendingIsGovernedByTheBars) {
  double r = rcsec_allowable_moment(700, 19500, kD1, 0.00258, kT, kL, 0);
  EXPECT_NEAR(r, 44.475, 0.001);
  EXPECT_NEAR(r * kT * kL * kL, 13342386, 30);

  State s = cracked_allowable(700, 19500, 0.00258, 0);
  EXPECT_NEAR(ratio(s.moment), r, r * 1e-9);
  EXPECT_NEAR(s.bars_t, 19500, 1e-6);
  EXPECT_NEAR(s.edge, 372, 0.5);

  double xn1, rk;
  ASSERT_EQ(rcsec_m_steel(kN, 0.00258, 0, 19500, kD1, &xn1, &rk), 1);
  EXPECT_NEAR(xn1 * kL, 21.14, 0.005);
}

TEST(RcSection, AgreesWithTheCrackedSectionUnderLoad) {
  struct Case {
    double fc, ft, pt, n_force, r;  // r: the expected value, 0 to skip it
  } cases[] = {
      {700, 19500, 0.00258, 300000, 78.310},    // the concrete governs
      {1400, 29500, 0.00258, 300000, 105.83},   // the bars govern
      {700, 19500, 0.00258, 100000, 0},
      {700, 19500, 0.01, 300000, 0},
      {700, 19500, 0.02, 600000, 0},
      {1400, 29500, 0.015, 900000, 0},
      {700, 19500, 0.01, 1200000, 0},           // σ ≥ fc/2 with enough bars to crack
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fc " << c.fc << " pt " << c.pt << " N " << c.n_force);
    double r = rcsec_allowable_moment(c.fc, c.ft, kD1, c.pt, kT, kL, c.n_force);
    if (c.r != 0) {
      EXPECT_NEAR(r, c.r, 0.005);
    }
    EXPECT_NEAR(r, ratio(cracked_allowable(c.fc, c.ft, c.pt, c.n_force).moment), r * 1e-6);
  }
  State s = cracked_allowable(700, 19500, 0.00258, 300000);
  EXPECT_NEAR(s.bars_t, 17898, 1);
  EXPECT_NEAR(s.edge, 700, 1e-6);
}

TEST(RcSection, WholeSectionInCompression) {
  // Uncracked: edge stress σ/A' + m·0.5/I' with the transformed area and second moment per
  // unit, A' = 1 + 2·n·pt and I' = 1/12 + 2·n·pt·(0.5 − d1)².
  for (double sigma : {500.0, 600.0, 760.0, 800.0}) {
    double pt = 0.00258, a = 1 + 2 * kN * pt, i = 1.0 / 12 + 2 * kN * pt * std::pow(0.5 - kD1, 2);
    double expected = std::max(0.0, (700 - sigma / a) * i / 0.5);
    EXPECT_NEAR(rcsec_allowable_moment(700, 19500, kD1, pt, kT, kL, sigma * kT * kL), expected,
                1e-9)
        << sigma;
  }
}

TEST(RcSection, NoSectionGivesNoMoment) {
  struct Case {
    double fc, ft, pt, t, l;
  } cases[] = {
      {700, 19500, 0.041, kT, kL}, {0, 19500, 0.01, kT, kL}, {700, 0, 0.01, kT, kL},
      {700, 19500, 0.01, 0, kL},   {700, 19500, 0.01, kT, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rcsec_allowable_moment(c.fc, c.ft, kD1, c.pt, c.t, c.l, 100000), 0)
        << c.fc << " " << c.ft << " " << c.pt << " " << c.t << " " << c.l;
  EXPECT_GT(rcsec_allowable_moment(700, 19500, kD1, 0.04, kT, kL, 0), 0);
}

TEST(RcSection, SectionInTensionIsCarriedByTheBars) {
  // σ below σT = −ft·pmax/(1 − d1): the bars alone, R = (0.5 − d1)·σ + (1 − 2·d1)·ft·pt.
  double sigma = -1000, pt = 0.04;
  double r = rcsec_allowable_moment(700, 19500, kD1, pt, kT, kL, sigma * kT * kL);
  EXPECT_DOUBLE_EQ(r, (0.5 - kD1) * sigma + (1 - 2 * kD1) * 19500 * pt);
  EXPECT_DOUBLE_EQ(rcsec_r_tension(pt, sigma, 19500, kD1), r);
  // Too few bars for the force: nothing left for a moment.
  EXPECT_EQ(rcsec_allowable_moment(700, 19500, kD1, 0.01, kT, kL, sigma * kT * kL), 0);
}

TEST(RcSection, KernelsSayWhenThereIsNoSolution) {
  double xn1 = 1, r = 1;
  EXPECT_EQ(rcsec_m_full(kN, 0, 700, 700, kD1, &xn1, &r), 0);  // q = 0
  EXPECT_EQ(xn1, 0);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(rcsec_m_partial(kN, 0.01, 100, 0, kD1, &xn1, &r), 0);
  EXPECT_EQ(rcsec_m_steel(kN, 0.01, 100, 0, kD1, &xn1, &r), 0);
  EXPECT_EQ(rcsec_m_steel(kN, 0, -1300, 19500, kD1, &xn1, &r), 0);  // w < 0
  EXPECT_EQ(rcsec_r_partial(kN, 0, 0, 700, kD1, &xn1, &r), 0);       // w = 0
  EXPECT_EQ(r, 0);
  EXPECT_EQ(rcsec_r_steel(kN, 0, -1300, 19500, kD1, &xn1, &r), 0);
  ASSERT_EQ(rcsec_m_steel(kN, 0.01, 0, 19500, 1, &xn1, &r), 1);      // no lever arm
  EXPECT_EQ(r, 0);
}

TEST(RcSection, RequiredRatioIsTheFirstFineStepThatSuffices) {
  double pt = rcsec_required_pt(700, 19500, 13342386, kD1, kT, kL, 0);
  EXPECT_NEAR(pt, 0.00260, 1e-9);
  // The ratio found carries the moment, one fine step less does not.
  EXPECT_GE(rcsec_allowable_moment(700, 19500, kD1, pt, kT, kL, 0) * kT * kL * kL, 13342386);
  EXPECT_LT(rcsec_allowable_moment(700, 19500, kD1, pt - kRcsecFine, kT, kL, 0) * kT * kL * kL,
            13342386);
  EXPECT_EQ(rcsec_required_pt(700, 19500, -13342386, kD1, kT, kL, 0), pt);  // |M|

  // Under compression, and the whole section in compression.
  for (double n_force : {300000.0, 1200000.0, 1800000.0}) {
    double m = 0.8 * rcsec_allowable_moment(700, 19500, kD1, 0.02, kT, kL, n_force) * kT * kL * kL;
    double p = rcsec_required_pt(700, 19500, m, kD1, kT, kL, n_force);
    SCOPED_TRACE(n_force);
    EXPECT_GE(rcsec_allowable_moment(700, 19500, kD1, p, kT, kL, n_force) * kT * kL * kL,
              m * (1 - 1e-9));
    EXPECT_LE(p, 0.02);
  }
}

TEST(RcSection, RequiredRatioAtTheLimits) {
  struct Case {
    double m, n_force, pt;
  } cases[] = {
      {0, 0, 0},                          // no moment, no bars
      {0, 300000, 0},
      {0, -100000, 100000 / (kT * kL) / (2 * 19500)},  // −σ/(2·ft): 0.00085470
  };
  for (const Case& c : cases)
    EXPECT_NEAR(rcsec_required_pt(700, 19500, c.m, kD1, kT, kL, c.n_force), c.pt, 1e-12)
        << c.m << " " << c.n_force;
  EXPECT_NEAR(rcsec_required_pt(700, 19500, 0, kD1, kT, kL, -100000), 0.00085470, 1e-8);

  // A demand beyond the capacity at 0.04 ends just above it.
  double over = rcsec_required_pt(700, 19500, 5e8, kD1, kT, kL, 0);
  EXPECT_GT(over, 0.04);
  EXPECT_LE(over, 0.042 + 1e-9);

  struct Bad {
    double fc, ft, t, l;
  } bad[] = {{0, 19500, kT, kL}, {700, -1, kT, kL}, {700, 19500, 0, kL}, {700, 19500, kT, 0}};
  for (const Bad& b : bad) EXPECT_EQ(rcsec_required_pt(b.fc, b.ft, 1e6, kD1, b.t, b.l, 0), 0);

  // A demand that is not a number ends the search instead of walking forever.
  double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(rcsec_required_pt(700, 19500, nan, kD1, kT, kL, 0), 0);
}

TEST(RcSection, SearchStep) {
  struct Case {
    double m, r, pt;
    int32_t mode;
    double pt_after;
    int32_t done_after, mode_after;
  } cases[] = {
      {2, 1, 0.010, kRcsecModeCoarse, 0.011, 0, kRcsecModeCoarse},
      {2, 1, 0.041, kRcsecModeCoarse, 0.042, 1, kRcsecModeCoarse},
      {2, 1, 0.010, kRcsecModeFine, 0.01005, 0, kRcsecModeFine},
      {2, 1, 0.04, kRcsecModeFine, 0.04005, 1, kRcsecModeFine},
      {1, 1, 0.010, kRcsecModeCoarse, 0.010, 1, kRcsecModeCoarse},
      {1, 2, 0.010, kRcsecModeCoarse, 0.009, 0, kRcsecModeFine},
      {1, 2, 0.0005, kRcsecModeCoarse, 0, 1, kRcsecModeFine},
      {1, 2, 0.010, kRcsecModeFine, 0.010, 1, kRcsecModeFine},
  };
  for (const Case& c : cases) {
    double pt = c.pt;
    int32_t done = 0, mode = c.mode;
    rcsec_pt_step(c.m, c.r, kRcsecPmax, &pt, &done, &mode);
    SCOPED_TRACE(testing::Message() << c.m << " " << c.r << " " << c.pt << " " << c.mode);
    EXPECT_NEAR(pt, c.pt_after, 1e-12);
    EXPECT_EQ(done, c.done_after);
    EXPECT_EQ(mode, c.mode_after);
  }
}

}  // namespace
