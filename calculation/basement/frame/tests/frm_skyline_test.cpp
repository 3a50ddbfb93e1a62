// Skyline equations: numbering with links, the profile, assembly, the pivot checks of
// colsol and its solutions against LAPACK's banded solver.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calculation/basement/frame/frm_skyline.h"
#include "calculation/basement/frame/tests/band_solve.h"
#include "calculation/basement/frame/tests/frame_support.h"

namespace frame_test {
namespace {

using Skyline = FrameTest;

// Outcome of one sky_number call. The joint and target fields identify the offending link when rc
// is -1.
struct Numbered {
  int rc;
  std::vector<int32_t> eqn;
  int32_t neq, joint, target;
};

// Runs sky_number on a readable list of joints. Its arrays count joints from 1, three directions
// each, so the first three entries of both belong to no joint and the list's entry j - 1 goes to
// position 3 * j.
Numbered number(const std::vector<std::vector<int32_t>>& joints) {
  int nc = static_cast<int>(joints.size());
  std::vector<int32_t> codes(3 * (nc + 1), 0);
  for (int j = 1; j <= nc; j++)
    for (int d = 0; d < 3; d++) codes[3 * j + d] = joints[j - 1][d];
  // The values 77 and -1 occur in no expected result, so an equation number or count that
  // sky_number fails to write shows up as a mismatch.
  Numbered n{0, std::vector<int32_t>(3 * (nc + 1), 77), -1, 0, 0};
  n.rc = sky_number(nc, codes.data(), n.eqn.data(), &n.neq, &n.joint, &n.target);
  // Drops the unused leading triple; with no joints this leaves an empty vector.
  n.eqn.erase(n.eqn.begin(), n.eqn.begin() + 3);
  return n;
}

// A code of 0 is free and takes the next equation, a negative code is fixed and gives 0, and a
// positive code links to the same direction of that joint and gives its equation number negated.
// In the chain against the joint order, joints 1 and 2 use up equations 1 to 4, joint 3 then gets
// 5 in x, and both links to it become -5.
TEST_F(Skyline, NumberingFollowsLinksToTheirFinalMaster) {
  struct Case {
    const char* what;
    std::vector<std::vector<int32_t>> joints;
    std::vector<int32_t> eqn;
    int32_t neq;
  } cases[] = {
      {"free, fixed and linked", {{0, 0, 0}, {-1, -1, 0}, {1, 2, -1}}, {1, 2, 3, 0, 0, 4, -1, 0, 0}, 4},
      {"a chain", {{0, 0, 0}, {-1, -1, 0}, {1, 2, -1}, {3, 0, 0}},
       {1, 2, 3, 0, 0, 4, -1, 0, 0, -1, 5, 6}, 6},
      {"a chain against the joint order", {{2, 0, 0}, {3, 0, 0}, {0, -5, 0}},
       {-5, 1, 2, -5, 3, 4, 5, 0, 6}, 6},
      {"all fixed", {{-1, -1, -1}}, {0, 0, 0}, 0},
      {"no joint", {}, {}, 0},
  };
  for (const Case& c : cases) {
    Numbered n = number(c.joints);
    EXPECT_EQ(n.rc, 0) << c.what;
    EXPECT_EQ(n.eqn, c.eqn) << c.what;
    EXPECT_EQ(n.neq, c.neq) << c.what;
  }
}

// In these cases a cycle is reported at its lowest joint with that joint's direct target, while a
// joint number beyond the last is reported at the joint that holds it: the chain 1 to 2 to 40000
// names joint 2, not joint 1.
TEST_F(Skyline, NumberingRefusesCyclesAndJointsOutsideTheModel) {
  struct Case {
    const char* what;
    std::vector<std::vector<int32_t>> joints;
    int32_t joint, target;
  } cases[] = {
      {"two joints linked to each other", {{0, 0, 0}, {0, 3, 0}, {0, 2, 0}}, 2, 3},
      {"a joint linked to itself", {{0, 0, 1}}, 1, 1},
      {"a longer cycle", {{2, 0, 0}, {3, 0, 0}, {1, 0, 0}}, 1, 2},
      {"a joint beyond the last", {{0, 0, 0}, {0, 0, 3}}, 2, 3},
      {"a chain ending beyond the last", {{0, 2, 0}, {0, 40000, 0}}, 2, 40000},
  };
  for (const Case& c : cases) {
    Numbered n = number(c.joints);
    EXPECT_EQ(n.rc, -1) << c.what;
    EXPECT_EQ(n.joint, c.joint) << c.what;
    EXPECT_EQ(n.target, c.target) << c.what;
  }
}

// The profile of a system of neq equations built from elements, with its solution.
struct System {
  int neq;
  // All three count from 1. diag needs one entry more than colh because diag[neq + 1] closes the
  // last column.
  std::vector<double> colh, diag, sss;
  size_t nterm = 0;
  int32_t maxh = 0;

  explicit System(int n) : neq(n), colh(n + 1), diag(n + 2) {}
  // Must run before assembly, since it sizes and clears sss. All elements have to be measured
  // before the diagonals are placed, as each column's height shifts the positions of the columns
  // after it.
  void profile(const std::vector<std::vector<int32_t>>& elements) {
    for (const auto& e : elements)
      EXPECT_EQ(sky_column_heights(e.data(), static_cast<int>(e.size()), neq, colh.data()), 0);
    // Each column occupies its height plus one for the diagonal: heights 0, 1, 1 give diagonals at
    // 1, 2, 4, the end at 6, five terms and a maxh of 2.
    sky_diagonals(colh.data(), neq, diag.data(), &nterm, &maxh);
    sss.assign(nterm + 1, 0.0);
  }
};

TEST_F(Skyline, SingleEquation) {
  System s(1);
  s.profile({{0, 1, 0}});
  EXPECT_EQ(s.diag, (std::vector<double>{0, 1, 2}));
  EXPECT_EQ(s.nterm, 1u);
  EXPECT_EQ(s.maxh, 1);
  double k[9] = {0, 0, 0, 0, 4, 0, 0, 0, 0};
  // Zeros mark fixed directions, so only the middle term of k, 4, enters the matrix.
  int32_t eqm[3] = {0, 1, 0};
  EXPECT_EQ(sky_assemble(k, eqm, 3, s.sss.data(), s.diag.data(), 1), 0);
  // Mode 1 factors the matrix in place and needs no load vector; mode 2 then solves with those
  // factors and overwrites the load with the displacement, here 2 / 4.
  EXPECT_EQ(colsol(s.sss.data(), nullptr, s.diag.data(), 1, 1), 0);
  double disp[2] = {0, 2};
  EXPECT_EQ(colsol(s.sss.data(), disp, s.diag.data(), 1, 2), 0);
  EXPECT_EQ(disp[1], 0.5);
  EXPECT_EQ(progress(), "");
}

TEST_F(Skyline, ThreeEquationsFromTwoBlocks) {
  System s(3);
  // Equation 2 is reached through a link (negative number): it adds into the same column.
  std::vector<int32_t> first = {1, 2}, second = {-2, 3};
  s.profile({first, second});
  EXPECT_EQ(s.colh, (std::vector<double>{0, 0, 1, 1}));
  EXPECT_EQ(s.diag, (std::vector<double>{0, 1, 2, 4, 6}));
  EXPECT_EQ(s.nterm, 5u);
  EXPECT_EQ(s.maxh, 2);
  double a[4] = {4, 1, 1, 1.5}, b[4] = {1.5, 1, 1, 2};
  EXPECT_EQ(sky_assemble(a, first.data(), 2, s.sss.data(), s.diag.data(), 3), 0);
  EXPECT_EQ(sky_assemble(b, second.data(), 2, s.sss.data(), s.diag.data(), 3), 0);
  // A column is stored from its diagonal upwards: 4, then 1.5 + 1.5 = 3 with the 1 above it, then
  // 2 with the 1 above it.
  EXPECT_EQ(s.sss, (std::vector<double>{0, 4, 3, 1, 2, 1}));
  sky_guard(s.sss.data(), s.diag.data(), 3);
  ASSERT_EQ(colsol(s.sss.data(), nullptr, s.diag.data(), 3, 1), 0);
  double x[4] = {0, 1, 2, 3};
  EXPECT_EQ(colsol(s.sss.data(), x, s.diag.data(), 3, 2), 0);
  // Check by substitution: 4 · 2/9 + 1/9 = 1, 2/9 + 3 · 1/9 + 13/9 = 2 and 1/9 + 2 · 13/9 = 3.
  EXPECT_NEAR(x[1], 2.0 / 9, 1e-14);
  EXPECT_NEAR(x[2], 1.0 / 9, 1e-14);
  EXPECT_NEAR(x[3], 13.0 / 9, 1e-14);
  EXPECT_EQ(progress(), "");
}

TEST_F(Skyline, NumbersOutsideTheSystemAreLeftOut) {
  System s(2);
  s.profile({{1, 2}});
  std::vector<int32_t> bad = {2, 3};
  EXPECT_EQ(sky_column_heights(bad.data(), 2, 2, s.colh.data()), -1);
  // The refused number 3 leaves column 2 at the height its own element gave it.
  EXPECT_EQ(s.colh, (std::vector<double>{0, 0, 1}));
  double k[4] = {1, 1, 1, 1};
  EXPECT_EQ(sky_assemble(k, bad.data(), 2, s.sss.data(), s.diag.data(), 2), -1);
  EXPECT_EQ(s.sss, (std::vector<double>{0, 0, 1, 0}));  // only (2, 2) lies in the system
  // A pair outside the profile: column 3 of a system whose column heights do not reach row 1.
  System t(3);
  t.profile({{1, 2}, {2, 3}});
  std::vector<int32_t> wide = {1, 3};
  EXPECT_EQ(sky_assemble(k, wide.data(), 2, t.sss.data(), t.diag.data(), 3), -1);
  // Column 3 reaches up only to row 2, so (1, 1) and (3, 3) are added at positions 1 and 4 while
  // (1, 3) has no place and is dropped.
  EXPECT_EQ(t.sss, (std::vector<double>{0, 1, 0, 0, 1, 0}));
}

TEST_F(Skyline, ColumnHeightsFromTheFirstMinimum) {
  std::vector<double> colh(10004, 0.0);
  std::vector<int32_t> eqm = {10002, 0, -10003};
  EXPECT_EQ(sky_column_heights(eqm.data(), 3, 10003, colh.data()), 0);
  EXPECT_EQ(colh[10002], 2);  // measured from 10,000, where the search starts
  EXPECT_EQ(colh[10003], 3);
  // Zeros do not count towards the minimum and the sign is ignored: the lowest equation is 4,
  // giving heights 7 - 4 = 3 and 5 - 4 = 1.
  std::vector<int32_t> low = {7, 0, 4, -5, 0, 0};
  EXPECT_EQ(sky_column_heights(low.data(), 6, 10003, colh.data()), 0);
  EXPECT_EQ(colh[7], 3);
  EXPECT_EQ(colh[5], 1);
  EXPECT_EQ(colh[4], 0);
}

TEST_F(Skyline, PivotsAndDivisors) {
  // Not positive definite: the second pivot is 1 − 2·2 = −3.
  System s(2);
  s.profile({{1, 2}});
  s.sss = {0, 1, 1, 2};
  EXPECT_EQ(colsol(s.sss.data(), nullptr, s.diag.data(), 2, 1), -1);
  EXPECT_EQ(progress(),
            "(1) STOP - STIFFNESS MATRIX NOT POSITIVE DEFINITE"
            "(1)        NONPOSITIVE PIVOT FOR EQUATION  N=       2:SSS[2]=       -3");

  // A tiny pivot is no divisor: the multiplier becomes 0 and the work goes on.
  wfc_log(nullptr);
  s.sss = {0, 1e-40, 2, 1};
  EXPECT_EQ(colsol(s.sss.data(), nullptr, s.diag.data(), 2, 1), 0);
  EXPECT_EQ(progress(), "(1) <<< 1:colsol : fabs Error >>> SSS[  3]=        1:SSS[  1]=    1E-40");
  // With the multiplier 0 the second pivot stays 2 - 0 · 1 = 2, and the multiplier replaces the
  // off-diagonal term at position 3.
  EXPECT_EQ(s.sss, (std::vector<double>{0, 1e-40, 2, 0}));
  wfc_log(nullptr);
  double x[3] = {0, 5, 4};
  EXPECT_EQ(colsol(s.sss.data(), x, s.diag.data(), 2, 2), 0);
  EXPECT_EQ(progress(), "(1) <<< 2:colsol : fabs Error >>> SSS[  1]=    1E-40:DISP[  1]=        5");
  EXPECT_EQ(x[1], 0.0);
  // The zero multiplier uncouples the equations, so this is simply 4 / 2.
  EXPECT_EQ(x[2], 2.0);

  // The guard makes zero and negative diagonals 1.0 and keeps the others.
  System g(3);
  g.profile({{1, 2}, {3}});
  // The diagonals sit at positions 1, 2 and 4; 0.25 at position 3 is the off-diagonal term (1, 2),
  // which the guard must not touch.
  g.sss = {0, 0.0, -2.0, 0.25, 0.0};
  sky_guard(g.sss.data(), g.diag.data(), 3);
  EXPECT_EQ(g.sss, (std::vector<double>{0, 1.0, 1.0, 0.25, 1.0}));
}

TEST_F(Skyline, SolvesABandLikeLapack) {
  BandSystem band(300, 12, 20240517u);
  SkylineWork w;
  std::vector<double> x, y, ab;
  ASSERT_EQ(skyline_solve(band, w, x), 0);
  // The height counts the diagonal as well as the kd terms above it.
  EXPECT_EQ(w.maxh, band.kd + 1);
  // Every column would hold 13 terms, but the first 12 are cut short by the top of the matrix and
  // lack 12 + 11 + ... + 1 = 78 of them.
  EXPECT_EQ(w.nterm, static_cast<size_t>(300 * 13 - 12 * 13 / 2));
  ASSERT_EQ(lapack_solve(band, ab, y), 0);
  // The small absolute part keeps the bound usable where a solution component is close to zero.
  for (int i = 1; i <= band.n; i++) EXPECT_NEAR(x[i], y[i], 1e-12 * std::fabs(y[i]) + 1e-15) << i;
  EXPECT_LE(band.residual(x), 1e-13);
  EXPECT_EQ(progress(), "");
}

}  // namespace
}  // namespace frame_test
