// The floor polygon split: pieces of rectangles, squares and free sides, orientation, and
// the pieces covering their panel.
#include "calculation/driver/poly_split.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using Pts = std::vector<PolyPt>;

// Shoelace sum over the closed outline. The absolute value makes the result independent of the
// walking direction, and an empty piece gives 0 because the loop body with its modulo never runs.
double area(const Pts& p) {
  double s = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const PolyPt& a = p[i];
    const PolyPt& b = p[(i + 1) % p.size()];
    s += a.x * b.y - b.x * a.y;
  }
  return std::fabs(s) / 2;
}

// Corner sums weighted by each edge's cross product. Here s is twice the signed area, so dividing
// by 3 * s is the usual division by six areas, and the sign cancels for clockwise outlines. An
// outline without area would divide by zero.
PolyPt centroid(const Pts& p) {
  double s = 0, cx = 0, cy = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const PolyPt& a = p[i];
    const PolyPt& b = p[(i + 1) % p.size()];
    double c = a.x * b.y - b.x * a.y;
    s += c;
    cx += (a.x + b.x) * c;
    cy += (a.y + b.y) * c;
  }
  return {cx / (3 * s), cy / (3 * s)};
}

// The skeleton is state shared by all callers of the split, so it is reset on both sides of each
// test. Otherwise segments left by one case could turn up in the piece walk of the next.
class PolySplit : public ::testing::Test {
 protected:
  void SetUp() override { poly_reset_skeleton(); }
  void TearDown() override { poly_reset_skeleton(); }

  // Splits the panel and returns the piece of every side (empty when it has none).
  std::vector<Pts> split(const Pts& corners, std::vector<uint8_t> flags = {}) {
    // Sides without a given flag get 0, which means the side has a member; 1 marks a free side.
    flags.resize(corners.size(), 0);
    EXPECT_EQ(poly_split(corners.data(), flags.data(), static_cast<int>(corners.size())), 0);
    std::vector<Pts> pieces;
    for (size_t i = 0; i < corners.size(); ++i) {
      Pts out;
      int k = poly_pieces(corners[i], corners[(i + 1) % corners.size()], out);
      // A negative count means the walk found no closed piece. The side still gets an empty entry,
      // so pieces[i] keeps belonging to side i.
      if (k < 0) out.clear();
      else EXPECT_EQ(static_cast<size_t>(k), out.size());
      pieces.push_back(out);
    }
    return pieces;
  }

  // Corners are compared in order, so the starting corner and the direction count as well as the
  // shape. The size assertion leaves this helper on a mismatch, which keeps the loop from reading
  // past the end of got.
  static void expect_piece(const Pts& got, const Pts& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_NEAR(got[i].x, want[i].x, 0.02) << "corner " << i;
      EXPECT_NEAR(got[i].y, want[i].y, 0.02) << "corner " << i;
    }
  }
};

const Pts kRect = {{0, 0}, {6000, 0}, {6000, 4000}, {0, 4000}};

// The 45 degree bisectors from both ends of a 4000 side meet 2000 inside the panel, which puts the
// ridge between (2000, 2000) and (4000, 2000). The bottom trapezoid is then (6000 + 2000) / 2 *
// 2000 = 8e6.
TEST_F(PolySplit, RectangleGivesTrapezoidsOnTheLongSidesAndTrianglesOnTheShort) {
  std::vector<Pts> p = split(kRect);
  EXPECT_EQ(poly_skeleton().ccw, 1);
  expect_piece(p[0], {{0, 0}, {6000, 0}, {4000, 2000}, {2000, 2000}});
  expect_piece(p[1], {{6000, 0}, {6000, 4000}, {4000, 2000}});
  expect_piece(p[2], {{6000, 4000}, {0, 4000}, {2000, 2000}, {4000, 2000}});
  expect_piece(p[3], {{0, 4000}, {0, 0}, {2000, 2000}});
  EXPECT_NEAR(area(p[0]), 8e6, 1);
  EXPECT_NEAR(centroid(p[0]).x, 3000, 0.1);
  EXPECT_NEAR(centroid(p[0]).y, 833.3, 0.1);
  EXPECT_NEAR(area(p[3]), 4e6, 1);
  EXPECT_NEAR(area(p[0]) + area(p[1]) + area(p[2]) + area(p[3]), 24e6, 1);
  // The direction in which a segment is stored is not part of the contract, so the ridge is
  // accepted either way round.
  bool ridge = false;
  for (const PolySeg& s : poly_skeleton().segs) {
    ridge |= (poly_same_point(s.p0, {2000, 2000}) && poly_same_point(s.p1, {4000, 2000})) ||
             (poly_same_point(s.p1, {2000, 2000}) && poly_same_point(s.p0, {4000, 2000}));
  }
  EXPECT_TRUE(ridge);
}

// With the left side free, the ridge runs on to that side's midpoint (0, 2000). The bottom piece
// grows to (6000 + 4000) / 2 * 2000 = 10e6, and the two long pieces plus the right triangle of 4e6
// still make up 24e6.
TEST_F(PolySplit, SideWithoutMemberIsSharedByItsNeighboursMeetingAtItsMidpoint) {
  std::vector<Pts> p = split(kRect, {0, 0, 0, 1});
  expect_piece(p[0], {{0, 0}, {6000, 0}, {4000, 2000}, {0, 2000}});
  EXPECT_NEAR(area(p[0]), 10e6, 1);
  EXPECT_NEAR(centroid(p[0]).x, 2533.3, 0.1);
  EXPECT_NEAR(centroid(p[0]).y, 933.3, 0.1);
  expect_piece(p[2], {{6000, 4000}, {0, 4000}, {0, 2000}, {4000, 2000}});
  EXPECT_NEAR(area(p[2]), 10e6, 1);
  EXPECT_NEAR(centroid(p[2]).y, 4000 - 933.3, 0.1);
  EXPECT_NEAR(area(p[1]), 4e6, 1);
  // The free side's own piece, if the walk finds one, encloses nothing.
  EXPECT_TRUE(p[3].size() < 3 || area(p[3]) < 1) << p[3].size();
}

TEST_F(PolySplit, SquareGivesFourTrianglesMeetingAtTheCentre) {
  const Pts sq = {{0, 0}, {3000, 0}, {3000, 3000}, {0, 3000}};
  std::vector<Pts> p = split(sq);
  for (size_t i = 0; i < 4; ++i) {
    expect_piece(p[i], {sq[i], sq[(i + 1) % 4], {1500, 1500}});
  }
}

// Pieces come out counterclockwise whatever the panel's direction. Side 0 runs from (0, 0) to (0,
// 4000) here, so its piece starts at (0, 4000) and keeps the interior on its left.
TEST_F(PolySplit, ClockwisePanelWalksEachSideFromItsSecondPoint) {
  const Pts cw = {{0, 0}, {0, 4000}, {6000, 4000}, {6000, 0}};
  std::vector<Pts> p = split(cw);
  EXPECT_EQ(poly_skeleton().ccw, 0);
  expect_piece(p[0], {{0, 4000}, {0, 0}, {2000, 2000}});
  expect_piece(p[3], {{0, 0}, {6000, 0}, {4000, 2000}, {2000, 2000}});
  double sum = 0;
  for (const Pts& q : p) sum += area(q);
  EXPECT_NEAR(sum, 24e6, 1);
}

// Corners run counterclockwise from (rx, 0); equal radii give a regular polygon.
Pts ellipse(int n, double rx, double ry) {
  Pts p;
  for (int i = 0; i < n; ++i) {
    double t = 2 * std::numbers::pi * i / n;
    p.push_back({rx * std::cos(t), ry * std::sin(t)});
  }
  return p;
}

TEST_F(PolySplit, PiecesCoverThePanel) {
  struct Case {
    const char* name;
    Pts corners;
  };
  std::vector<Case> cases;
  for (int n = 3; n <= 12; ++n) cases.push_back({"regular", ellipse(n, 3000, 3000)});
  cases.push_back({"elliptic", ellipse(9, 5000, 2500)});
  cases.push_back({"skewed quadrilateral", {{0, 0}, {5200, 300}, {5000, 4100}, {-200, 3800}}});
  // The corners at 2000 and 4500 lie on a straight line, so neighbouring sides there meet at 180
  // degrees.
  cases.push_back({"bottom side in three members",
                   {{0, 0}, {2000, 0}, {4500, 0}, {6000, 0}, {6000, 4000}, {0, 4000}}});
  for (const Case& c : cases) {
    std::vector<Pts> p = split(c.corners);
    double sum = 0;
    for (const Pts& q : p) sum += area(q);
    EXPECT_NEAR(sum, area(c.corners), 1) << c.name << " of " << c.corners.size();
  }
}

// The corner at (3000, 3000) is reentrant. Only termination, a non-empty skeleton and an upper
// bound of the panel's 27e6 for each piece are checked, not full coverage.
TEST_F(PolySplit, LShapeEndsWithinTheIterationLimits) {
  const Pts l = {{0, 0}, {6000, 0}, {6000, 3000}, {3000, 3000}, {3000, 6000}, {0, 6000}};
  std::vector<Pts> p = split(l);
  EXPECT_FALSE(poly_skeleton().segs.empty());
  for (const Pts& q : p) EXPECT_LE(area(q), area(l) + 1);
}

TEST_F(PolySplit, LargePanelGrowsTheSkeletonBeyondItsOldLimit) {
  const Pts big = ellipse(240, 20000, 18000);
  std::vector<Pts> p = split(big);
  EXPECT_GT(poly_skeleton().segs.size(), 262u);
  double sum = 0;
  for (const Pts& q : p) sum += area(q);
  EXPECT_NEAR(sum, area(big), 1);
}

// Zero corners leave the earlier skeleton alone, whereas two corners replace its state. The
// rectangle is split first so that ccw is 1 and its change to 0 can be seen.
TEST_F(PolySplit, TooFewCornersGiveNoPieces) {
  const Pts two = {{0, 0}, {1000, 0}};
  const uint8_t flags[2] = {0, 0};
  split(kRect);
  size_t before = poly_skeleton().segs.size();
  EXPECT_EQ(poly_split(two.data(), flags, 0), 0);  // nothing happens
  EXPECT_EQ(poly_skeleton().segs.size(), before);
  EXPECT_EQ(poly_skeleton().ccw, 1);
  EXPECT_EQ(poly_split(two.data(), flags, 2), 0);
  EXPECT_EQ(poly_skeleton().ccw, 0);
  Pts out;
  EXPECT_EQ(poly_pieces(two[0], two[1], out), -1);
  EXPECT_EQ(poly_pieces(two[1], two[0], out), -1);
}

// Angles are in degrees from 0 up to 360, with the vertex as the middle argument. They are
// measured counterclockwise from the third point's direction to the first's: 180 - 90 = 90, and
// with the points swapped 90 - 180 becomes 270.
TEST(PolyHelpers, AnglesAndOrientation) {
  EXPECT_DOUBLE_EQ(poly_atan_guard(0, 0), 0);
  EXPECT_NEAR(poly_atan_guard(-1, 0), 270, 1e-12);
  EXPECT_NEAR(poly_angle({-1, 0}, {0, 0}, {0, 1}), 90, 1e-12);
  EXPECT_NEAR(poly_angle({0, 1}, {0, 0}, {-1, 0}), 270, 1e-12);
  EXPECT_DOUBLE_EQ(poly_angle({1, 0}, {0, 0}, {2, 0}), 0);
  const PolyPt tri[3] = {{0, 0}, {10, 0}, {0, 10}};
  const PolyPt rev[3] = {{0, 0}, {0, 10}, {10, 0}};
  EXPECT_EQ(poly_orient(tri, 3), 1);
  EXPECT_EQ(poly_orient(rev, 3), 0);
  // Two points have no orientation and give 0, the same value as a clockwise outline.
  EXPECT_EQ(poly_orient(tri, 2), 0);
}

// Codes 0 to 3 all deliver the crossing of the extended lines: 1 means it lies outside the second
// segment, 2 outside the first, 3 outside both. Code 4 means parallel, and negative codes name a
// segment too short to have a direction; a length of 0.1 already counts as such.
TEST(PolyHelpers, CrossingCodes) {
  struct Case {
    PolySeg s1, s2;
    int code;
    double x, y;
  };
  const Case cases[] = {
      {{{0, 0}, {10, 0}}, {{5, -5}, {5, 5}}, 0, 5, 0},
      {{{0, 0}, {10, 0}}, {{5, 1}, {5, 5}}, 1, 5, 0},
      {{{0, 0}, {10, 0}}, {{15, -5}, {15, 5}}, 2, 15, 0},
      {{{0, 0}, {10, 0}}, {{15, 1}, {15, 5}}, 3, 15, 0},
      {{{0, 0}, {10, 0}}, {{0, 1}, {10, 1.1}}, 4, 0, 0},    // within the parallel tolerance
      {{{0, 0}, {0.1, 0}}, {{5, -5}, {5, 5}}, -2, 0, 0},   // first degenerate
      {{{0, 0}, {10, 0}}, {{5, 5}, {5, 5.1}}, -1, 0, 0},   // second degenerate
  };
  for (const Case& k : cases) {
    // The preset -7 lies on none of the expected crossings, so it shows whether the output was
    // written.
    PolyPt x{-7, -7};
    EXPECT_EQ(poly_cross(k.s1, k.s2, &x), k.code) << k.s2.p0.x << "," << k.s2.p0.y;
    if (k.code >= 0 && k.code < 4) {
      EXPECT_NEAR(x.x, k.x, 1e-9);
      EXPECT_NEAR(x.y, k.y, 1e-9);
    } else {
      EXPECT_EQ(x.x, -7);  // untouched
    }
  }
}

// The cutting segment acts as an endless line, but the polyline's pieces keep their ends. The
// first cut stops at x = -50 and still meets the long piece at (0, 2000), while x = 5000 misses
// the last piece, which ends at 3000, and gives 4.
TEST(PolyHelpers, CutLineSkipsDegeneratePiecesOfThePolyline) {
  const PolyPt line[4] = {{0, 0}, {0, 0.05}, {0, 4000}, {3000, 4000}};
  PolyPt x;
  EXPECT_EQ(poly_cut_line(line, 4, {{-100, 2000}, {-50, 2000}}, &x), 0);
  EXPECT_NEAR(x.y, 2000, 1e-9);
  EXPECT_EQ(poly_cut_line(line, 4, {{5000, -10}, {5000, 10}}, &x), 4);
}

TEST(PolyHelpers, PointAgainstPolygon) {
  // A panel with a corner on the test line's height (y = 2000) where the outline passes
  // through, and one where it only touches.
  const PolyPt p[6] = {{0, 0}, {4000, 0}, {4000, 2000}, {6000, 4000}, {0, 4000}, {-2000, 2000}};
  struct Case {
    PolyPt x;
    int where;
  };
  // The codes are 0 outside, 1 inside, 2 on an edge and 3 on a corner. A point 0.01 off the bottom
  // edge still counts as on it.
  const Case cases[] = {
      {{1000, 1000}, 1}, {{2000, 2000}, 1}, {{1000, 3000}, 1}, {{5000, 1000}, 0},
      {{-3000, 2000}, 0}, {{7000, 2000}, 0}, {{2000, 0.01}, 2}, {{4000, 2000}, 3},
      {{0, 0}, 3},        {{2000, -500}, 0},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(poly_point_inside(6, p, k.x), k.where) << k.x.x << "," << k.x.y;
  }
}

// From side 0 the forward search passes 1 and the backward search passes 4 and 3, so both reach 2.
// When no other side is active, both results fall back to the starting side.
TEST(PolyHelpers, ActiveSidesSkipDoneSidesCyclically) {
  const uint8_t done[5] = {0, 1, 0, 1, 1};
  int next, prev;
  poly_active_sides(0, 5, done, &next, &prev);
  EXPECT_EQ(next, 2);
  EXPECT_EQ(prev, 2);
  const uint8_t all[3] = {0, 1, 1};
  poly_active_sides(0, 3, all, &next, &prev);
  EXPECT_EQ(next, 0);
  EXPECT_EQ(prev, 0);
}

// A reversed segment counts as a repeat and a zero-length one is dropped. The two lines cross at
// (5, 0), which leaves four halves of length 5.
TEST(PolyHelpers, CleanupSplitsAtCrossingsAndDropsRepeats) {
  poly_reset_skeleton();
  // This is a reference to the shared list, so the cleanup's result is read through s. Without the
  // fixture the test has to reset the skeleton itself.
  std::vector<PolySeg>& s = poly_skeleton().segs;
  s = {{{0, 0}, {10, 0}}, {{5, -5}, {5, 5}}, {{10, 0}, {0, 0}}, {{3, 3}, {3, 3}}};
  poly_skeleton_cleanup();
  // The horizontal (given twice) in two halves, the vertical in two halves.
  ASSERT_EQ(s.size(), 4u);
  for (const PolySeg& g : s) {
    EXPECT_NEAR(std::hypot(g.p1.x - g.p0.x, g.p1.y - g.p0.y), 5, 1e-9);
  }
  poly_reset_skeleton();
}

TEST_F(PolySplit, PieceWalkReturnsMinusOneWhenTheSkeletonIsOpen) {
  // The skeleton is set by hand because no split runs here, and the walk needs the orientation to
  // pick its starting end. One segment leads from (10, 0) to (5, 5) and stops; the second leads
  // back to (0, 0) and closes a triangle of three corners.
  poly_skeleton().ccw = 1;
  poly_skeleton().segs = {{{10, 0}, {5, 5}}};
  Pts out;
  EXPECT_EQ(poly_pieces({0, 0}, {10, 0}, out), -1);
  poly_skeleton().segs.push_back({{5, 5}, {0, 0}});
  EXPECT_EQ(poly_pieces({0, 0}, {10, 0}, out), 3);
}

}  // namespace
