// Closed-form allowables of prestressed and steel-pipe sections against worked values.
#include "calculation/piles/sections/pile_allow.h"

#include <gtest/gtest.h>

namespace {

// Compares the prestressed and steel-pipe allowables with numbers that follow from short hand
// formulas, and checks that zero radii, stresses or second moments yield zeros instead of a
// division. The tests share no state and can run in any order.
TEST(PileAllow, PrestressedSection) {
  double m = -1;
  EXPECT_EQ(pile_pc_allow(400, 800, 50, 500, 100000, 40, m), 0);
  EXPECT_DOUBLE_EQ(m, 21.25);

  double pair[2];
  pile_pc_allow_m(20, 50, 800, 500, 100000, 40, 0, pair);
  // -(50 + 40) * 500 at zero moment; the upper bound is (800 - 40) * 500.
  EXPECT_DOUBLE_EQ(pair[0], -45000);
  EXPECT_DOUBLE_EQ(pair[1], 380000);
  pile_pc_allow_m(20, 50, 800, 500, 100000, 40, 1e6, pair);  // a moment narrows both bounds
  // The moment adds a stress of 1e6 * 20 / 1e5 = 200, lifting the lower bound to 55000 and cutting
  // the upper to 280000.
  EXPECT_DOUBLE_EQ(pair[0], (1e6 * 20 / 1e5 - 90) * 500);
  EXPECT_DOUBLE_EQ(pair[1], (760 - 200) * 500.0);
  pile_pc_allow_m(20, 50, 800, 500, 0, 40, 0, pair);
  EXPECT_EQ(pair[0], 0);
  EXPECT_EQ(pair[1], 0);

  double mp, np;
  pile_pc_allow_n(20, 50, 800, 500, 100000, 40, mp, np);
  // The point where both bounds meet: stress 425 = (90 + 760) / 2 times 1e5 / 20, with N = (425 -
  // 90) * 500. In t m this is the 21.25 above.
  EXPECT_DOUBLE_EQ(mp, 2125000);
  EXPECT_DOUBLE_EQ(np, 167500);
  pile_pc_allow_n(0, 50, 800, 500, 100000, 40, mp, np);  // no radius: no division
  EXPECT_EQ(mp, 0);
  EXPECT_EQ(np, 0);
}

TEST(PileAllow, SteelPipeWithCorrosion) {
  const double corrosion[2] = {1, 0};
  double m1, m2;
  ASSERT_EQ(pile_pipe_allow(500, 9, corrosion, 2112, 2112, 2400, m1, m2), 0);
  // 36970.4 / 24.9 * 2112 kgf cm; m2 uses 2400 instead.
  EXPECT_NEAR(m1, 31.358, 0.0005);
  EXPECT_NEAR(m2, 35.634, 0.0005);
  EXPECT_EQ(corrosion[0], 1);  // the caller's pair in mm
  EXPECT_EQ(corrosion[1], 0);
  double again1, again2;
  pile_pipe_allow(500, 9, corrosion, 2112, 2112, 2400, again1, again2);
  EXPECT_EQ(again1, m1);
  EXPECT_EQ(again2, m2);

  const double cm[2] = {0.1, 0};
  double a, ac, i, ic;
  pile_pipe_section(50, 0.9, cm, a, ac, i, ic);
  EXPECT_NEAR(ac, 123.150, 0.0005);
  EXPECT_NEAR(ic, 36970.4, 0.05);
  const double none[2] = {0, 0};
  pile_pipe_section(50, 0.9, none, a, ac, i, ic);
  EXPECT_NEAR(a, 138.827, 0.0005);
  EXPECT_NEAR(i, 41849.7, 0.05);
  EXPECT_EQ(ac, a);
  EXPECT_EQ(ic, i);
  const double inner[2] = {0, 0.2};  // an inner allowance widens the bore
  pile_pipe_section(50, 0.9, inner, a, ac, i, ic);
  // The bore is 50 - 2 * 0.9 + 2 * 0.2 = 48.6.
  EXPECT_NEAR(ac, kPipePi / 4 * (2500 - 48.6 * 48.6), 1e-9);

  // 250 mm of outer loss equals the whole radius.
  const double half[2] = {250, 0};  // y = 0: no moment, no division
  pile_pipe_allow(500, 9, half, 2112, 2112, 2400, m1, m2);
  EXPECT_EQ(m1, 0);
  EXPECT_EQ(m2, 0);
}

TEST(PileAllow, PipeInteractionIntercepts) {
  double m, pair[2];
  // First row: m = 1400 * 5000 / 25, nt = -1400 * 100, nc = 1600 * 100. A zero y clears only the
  // moment, while a zero i clears the axial pair too.
  struct Case {
    double fc, fb, a, i, y;
    double m, nt, nc;
  } cases[] = {
      {1600, 1400, 100, 5000, 25, 280000, -140000, 160000},
      {1600, 0, 100, 5000, 25, 0, 0, 0},      // no bending stress
      {1600, 1400, 100, 0, 25, 0, 0, 0},      // no second moment
      {1600, 1400, 100, 5000, 0, 0, -140000, 160000},
  };
  for (const Case& c : cases) {
    pile_pipe_allow_m(c.fc, c.fb, c.a, c.i, c.y, m, pair);
    EXPECT_EQ(m, c.m);
    EXPECT_EQ(pair[0], c.nt);
    EXPECT_EQ(pair[1], c.nc);
  }
  // One stress serves bending and both axial limits: 1600 * 5000 / 25 = 320000.
  struct Case2 {
    double f, a, i, y;
    double m, nt, nc;
  } cases2[] = {
      {1600, 100, 5000, 25, 320000, -160000, 160000},
      {0, 100, 5000, 25, 0, 0, 0},
      {1600, 100, 0, 25, 0, 0, 0},
      {1600, 100, 5000, 0, 0, -160000, 160000},
  };
  for (const Case2& c : cases2) {
    pile_pipe_allow_m2(c.f, c.a, c.i, c.y, m, pair);
    EXPECT_EQ(m, c.m);
    EXPECT_EQ(pair[0], c.nt);
    EXPECT_EQ(pair[1], c.nc);
  }
}

}  // namespace
