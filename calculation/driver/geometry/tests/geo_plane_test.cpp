// The crossing of two lines and the codes that tell on which segments it lies; the distances
// of a point from a segment and from a line, with the codes that say where its foot lies;
// segment crossings, offsets and extensions, polygon areas and the point-in-polygon test,
// the on-segment test, line equations and rounding.
#include "calculation/driver/geometry/geo_plane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

TEST(GeoLineCross, CodesTellWhichSegmentsHoldTheCrossing) {
  struct Case {
    double a[2], b[2], c[2], d[2];
    int code;
    double x, y;
  };
  const Case cases[] = {
      {{0, 0}, {10, 0}, {5, -5}, {5, 5}, 0, 5, 0},        // on both
      {{0, 0}, {10, 0}, {15, -5}, {15, 5}, 2, 15, 0},     // beyond the end of the first
      {{0, 0}, {10, 0}, {-3, -5}, {-3, 5}, 2, -3, 0},     // before the start of the first
      {{0, 0}, {10, 0}, {5, 1}, {5, 5}, 1, 5, 0},         // outside the second only
      {{0, 0}, {10, 0}, {20, 1}, {20, 5}, 3, 20, 0},      // outside both
      {{0, 0}, {10, 10}, {0, 10}, {10, 0}, 0, 5, 5},      // diagonals
      {{0, 0}, {10, 0}, {10, -5}, {10, 5}, 0, 10, 0},     // exactly at the first's end
      {{0, 0}, {10, 0}, {0, 0}, {0, 5}, 0, 0, 0},         // at both starts
      {{2, 3}, {2, 9}, {-1, 4}, {1, 4}, 1, 2, 4},         // vertical first, short second
  };
  for (const Case& k : cases) {
    double out[2] = {-1, -1};
    EXPECT_EQ(geo_line_cross(k.a, k.b, k.c, k.d, out), k.code) << k.c[0] << "," << k.c[1];
    EXPECT_NEAR(out[0], k.x, 1e-9);
    EXPECT_NEAR(out[1], k.y, 1e-9);
  }
}

TEST(GeoLineCross, ParallelLinesLeaveThePointAlone) {
  const double a[2] = {0, 0}, b[2] = {10, 0}, c[2] = {0, 5}, d[2] = {10, 5}, e[2] = {20, 0}, z[2] = {0, 0};
  double out[2] = {7, 7};
  EXPECT_EQ(geo_line_cross(a, b, c, d, out), 4);
  EXPECT_EQ(geo_line_cross(a, b, b, e, out), 4);  // collinear
  EXPECT_EQ(geo_line_cross(a, z, c, d, out), 4);  // a point has no direction
  EXPECT_EQ(out[0], 7);
  EXPECT_EQ(out[1], 7);
}

struct DistCase {
  double a[2], b[2], p[2];
  int code;
  double dist;
};

TEST(GeoPointSegment, NearestPartOfTheSegment) {
  const DistCase cases[] = {
      {{0, 0}, {10, 0}, {4, 3}, 0, 3},      // foot inside: perpendicular
      {{0, 0}, {10, 0}, {-3, 4}, 1, 5},     // before the start: to a
      {{0, 0}, {10, 0}, {13, -4}, 2, 5},    // beyond the end: to b
      {{0, 0}, {10, 0}, {10, 2}, 0, 2},     // foot exactly at b
      {{2, 2}, {2, 2}, {5, 6}, 1, 5},       // a == b: to a
  };
  for (const DistCase& k : cases) {
    double d = -1;
    EXPECT_EQ(geo_point_segment(k.a, k.b, k.p, &d), k.code) << k.p[0] << "," << k.p[1];
    EXPECT_NEAR(d, k.dist, 1e-12);
  }
}

TEST(GeoPointLine, PerpendicularDistanceAndWhetherTheFootIsOnTheSegment) {
  const DistCase cases[] = {
      {{0, 0}, {10, 0}, {4, 3}, 0, 3},
      {{0, 0}, {10, 0}, {-3, 4}, 1, 4},     // line distance, foot outside
      {{0, 0}, {0, 10}, {-2, 12}, 1, 2},
      {{2, 2}, {2, 2}, {5, 6}, 2, 5},       // a == b: distance to a
  };
  for (const DistCase& k : cases) {
    double d = -1;
    EXPECT_EQ(geo_point_line(k.a, k.b, k.p, &d), k.code) << k.p[0] << "," << k.p[1];
    EXPECT_NEAR(d, k.dist, 1e-12);
  }
}

TEST(GeoSegCross, CodesAddFourOffTheFirstAndTwoOffTheSecond) {
  struct Case {
    double s[4], t[4];
    int code;
    double x, y;
  };
  const Case cases[] = {
      {{0, 0, 10, 0}, {5, -5, 5, 5}, 1, 5, 0},       // within both
      {{0, 0, 10, 0}, {15, -5, 15, 5}, 5, 15, 0},    // beyond the first's end
      {{0, 0, 10, 0}, {5, 1, 5, 5}, 3, 5, 0},        // off the second only
      {{0, 0, 10, 0}, {20, 1, 20, 5}, 7, 20, 0},     // off both
      {{0, 0, 10, 0}, {10, 5, 10, 8}, 1, 10, 0},     // an end point exactly, though off the second
      {{0, 0, 10, 0}, {-4, 0, -4, 9}, 1, -4, 0},     // the second's start exactly, off the first
  };
  for (const Case& k : cases) {
    double out[2] = {-1, -1};
    EXPECT_EQ(geo_seg_cross(k.s, k.t, out), k.code) << k.t[0] << "," << k.t[1];
    EXPECT_NEAR(out[0], k.x, 1e-9);
    EXPECT_NEAR(out[1], k.y, 1e-9);
  }
  const double s[4] = {0, 0, 10, 0}, t[4] = {0, 5, 10, 5};
  double out[2] = {7, 7};
  EXPECT_EQ(geo_seg_cross(s, t, out), 0);
  EXPECT_EQ(out[0], 7);
}

TEST(GeoPolyArea, ShoelaceInEitherOrientation) {
  const double ccw[4][2] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
  const double cw[4][2] = {{0, 1000}, {1000, 1000}, {1000, 0}, {0, 0}};
  const double closed[5][2] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}};
  const double ell[6][2] = {{0, 0}, {2000, 0}, {2000, 1000}, {1000, 1000}, {1000, 2000}, {0, 2000}};
  EXPECT_EQ(geo_poly_area(4, ccw), 1000000.0);
  EXPECT_EQ(geo_poly_area(4, cw), 1000000.0);
  EXPECT_EQ(geo_poly_area(5, closed), 1000000.0);  // the repeated closing corner adds nothing
  EXPECT_EQ(geo_poly_area(6, ell), 3000000.0);
  EXPECT_EQ(geo_poly_area(0, ccw), 0.0);
}

TEST(GeoOffsetSeg, MovesToTheLeftOfTheDirection) {
  struct Case {
    int32_t seg[6];
    double d;
    int32_t out[6];
  };
  const Case cases[] = {
      {{0, 0, 7, 1000, 0, 8}, 100, {0, 100, 7, 1000, 100, 8}},       // along +x: towards +y
      {{0, 0, 0, 0, 1000, 0}, 100, {-100, 0, 0, -100, 1000, 0}},     // along +y: towards -x
      {{1000, 0, 0, 0, 0, 0}, 100, {1000, -100, 0, 0, -100, 0}},     // along -x: towards -y
      {{0, 0, 0, 1000, 0, 0}, -100, {0, -100, 0, 1000, -100, 0}},    // negative: to the right
      {{0, 0, 0, 1000, 1000, 0}, 100, {-71, 71, 0, 929, 1071, 0}},   // diagonal, rounded
      {{0, 0, 0, 1000, 0, 0}, 2.5, {0, 3, 0, 1000, 3, 0}},           // half away from zero
  };
  for (const Case& k : cases) {
    int32_t out[6] = {};
    EXPECT_EQ(geo_offset_seg(k.seg, k.d, out), 0);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], k.out[i]) << k.seg[3] << "," << k.seg[4] << " " << i;
  }
}

TEST(GeoExtendSeg, LengthensBothEndsAlongTheDirection) {
  const double seg[4] = {0, 0, 30, 40};
  double out[4] = {};
  EXPECT_EQ(geo_extend_seg(seg, 5, out), 0);
  EXPECT_NEAR(out[0], -3, 1e-12);
  EXPECT_NEAR(out[1], -4, 1e-12);
  EXPECT_NEAR(out[2], 33, 1e-12);
  EXPECT_NEAR(out[3], 44, 1e-12);
  const double point[4] = {5, 5, 5, 5};
  double kept[4] = {9, 9, 9, 9};
  EXPECT_EQ(geo_extend_seg(point, 5, kept), -1);
  EXPECT_EQ(kept[0], 9);
}

TEST(GeoPointInPoly, InsideOnTheEdgeAndOutside) {
  const double square[4][2] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
  const double doubled[5][2] = {{0, 0}, {1000, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
  struct Case {
    double p[2];
    int inside;
  };
  const Case cases[] = {
      {{500, 500}, 1}, {{0, 0}, 1}, {{1000, 300}, 1}, {{1001, 300}, 0}, {{-1, -1}, 0}, {{500, 2000}, 0},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(geo_point_in_poly(k.p, 4, square), k.inside) << k.p[0] << "," << k.p[1];
    EXPECT_EQ(geo_point_in_poly(k.p, 5, doubled), k.inside) << k.p[0] << "," << k.p[1];  // repeated corner
  }
}

TEST(GeoRound, HalfAwayFromZero) {
  struct Case {
    double x;
    int32_t r;
  };
  const Case cases[] = {{-2.5, -3}, {2.49, 2}, {2.5, 3}, {-2.49, -2}, {0, 0}, {-0.4, 0}};
  for (const Case& k : cases) {
    EXPECT_EQ(geo_round_int(k.x), k.r) << k.x;
    EXPECT_EQ(static_cast<int32_t>(geo_round(k.x)), k.r) << k.x;
  }
  EXPECT_EQ(geo_round(-2.5), -3.0);
  EXPECT_EQ(geo_round(1.25), 1.75);
}

TEST(GeoPointInBox, OnTheSegmentWithinTheTolerances) {
  struct Case {
    double p[2], seg[4], t;
    int on;
  };
  const Case cases[] = {
      {{500, 0}, {0, 0, 1000, 0}, 0.001, 1},          // on a horizontal segment
      {{500, 0.00005}, {0, 0, 1000, 0}, 0.001, 1},    // a tiny offset counts as none
      {{500, 0.0005}, {0, 0, 1000, 0}, 0.001, 0},     // no slope, but outside the widened box
      {{500, 0.5}, {0, 0, 1000, 0}, 0.001, 0},        // off the line
      {{1000.00005, 0}, {0, 0, 1000, 0}, 0.001, 1},   // in the widened box
      {{1001, 0}, {0, 0, 1000, 0}, 0.001, 0},         // on the line, beyond the end
      {{0, 400}, {0, 0, 0, 1000}, 0.001, 1},          // vertical
      {{300, 300}, {0, 0, 1000, 1000}, 0.001, 1},     // diagonal
      {{300, 301}, {0, 0, 1000, 1000}, 0.001, 0},
      {{300, 301}, {0, 0, 1000, 1000}, 0.01, 1},      // a looser tolerance
      {{0, 0}, {0, 0, 1000, 1000}, 0.001, 0},         // the start of a slanting segment has no slope
  };
  for (const Case& k : cases) EXPECT_EQ(geo_point_in_box(k.p, k.seg, k.t), k.on) << k.p[0] << "," << k.p[1];
}

TEST(GeoLineCoef, SignedDistanceOfTheNormalisedLine) {
  const double p[2] = {0, 0}, q[2] = {10, 0};
  double a = 0, b = 0, c = 0;
  ASSERT_EQ(geo_line_coef(p, q, &a, &b, &c), 1);
  EXPECT_NEAR(a * 3 + b * 4 + c, -4, 1e-12);  // the distance of (3, 4), signed
  const double r[2] = {3, 7}, s[2] = {3, -2};
  ASSERT_EQ(geo_line_coef(r, s, &a, &b, &c), 1);
  EXPECT_NEAR(std::abs(a * 8 + b * 100 + c), 5, 1e-12);
  const double near1[2] = {0, 0}, near2[2] = {0.03, 0};  // squared distance 0.0009
  a = 99;
  EXPECT_EQ(geo_line_coef(near1, near2, &a, &b, &c), 0);
  EXPECT_EQ(a, 99);
}

TEST(GeoPointLineDist, DistanceOrNoLine) {
  const double p[2] = {0, 0}, q[2] = {0, 10}, r[2] = {-7, 50};
  double d = -1;
  EXPECT_EQ(geo_point_line_dist(p, q, r, &d), 0);
  EXPECT_NEAR(d, 7, 1e-12);
  const double same[2] = {0, 0.01};
  d = -1;
  EXPECT_EQ(geo_point_line_dist(p, same, r, &d), 1);
  EXPECT_EQ(d, -1);
}

}  // namespace
