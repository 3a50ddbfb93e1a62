// The crossing of two lines and the codes that tell on which segments it lies; the distances
// of a point from a segment and from a line, with the codes that say where its foot lies.
#include "calculation/driver/geometry/geo_plane.h"

#include <gtest/gtest.h>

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

}  // namespace
