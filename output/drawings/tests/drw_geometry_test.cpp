// Tests of the member outline geometry.
#include "output/drawings/drw_geometry.h"

#include <gtest/gtest.h>

#include "common/storage/tests/storage_fixture.h"
#include "common/tables/ftftin.h"

namespace {

// Angles run counter-clockwise from the +x axis, in degrees from 0 up to but not including 360. A
// segment heading right and down by 3 and 4 therefore gives 360 - 53.13 = 306.87, not a negative
// angle. A segment of zero length has no direction and answers -1.
TEST(DrwGeometry, AngleOfASegment) {
  struct Case {
    DrwSegment s;
    double angle;
  };
  const Case cases[] = {
      {{0, 0, 3, 3}, 45},   {{0, 0, 3, -3}, 315}, {{0, 0, -3, 3}, 135}, {{0, 0, -3, -3}, 225},
      {{0, 0, -3, 0}, 180}, {{0, 0, 5, 0}, 0},    {{1, 1, 1, 9}, 90},    {{1, 1, 1, -9}, 270},
      {{0, 0, 0, 0}, -1},   {{0, 0, 3, 4}, 53.13010235415598}, {{0, 0, 3, -4}, 306.86989764584402},
  };
  for (const Case& c : cases) EXPECT_NEAR(drw_angle_deg(c.s), c.angle, 1e-9) << c.s.x1 << "," << c.s.y1;
}

TEST(DrwGeometry, RotatePointTruncates) {
  int32_t x = 1000, y = 0;
  // The point turns about the origin and is overwritten in place, so both coordinates must be set
  // again before the next call.
  drw_rotate_point(x, y, 90);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 1000);
  x = 1000, y = 1000;
  drw_rotate_point(x, y, 45);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 1414);  // 1414.21 truncated
}

TEST(DrwGeometry, LineIntersection) {
  double out[2] = {7, 7};
  EXPECT_EQ(drw_line_intersect({0, 0, 10, 0}, {5, -5, 5, 5}, out), 0);
  EXPECT_NEAR(out[0], 5, 1e-9);
  EXPECT_NEAR(out[1], 0, 1e-9);
  EXPECT_EQ(drw_line_intersect({0, 0, 10, 10}, {10, 0, 0, 10}, out), 0);
  EXPECT_NEAR(out[0], 5, 1e-9);
  EXPECT_NEAR(out[1], 5, 1e-9);
  // Marker values: the parallel case below must return -1 and leave the output as it was.
  out[0] = out[1] = 7;
  EXPECT_EQ(drw_line_intersect({0, 0, 10, 0}, {0, 5, -10, 5}, out), -1);  // parallel
  EXPECT_EQ(out[0], 7);
  EXPECT_EQ(out[1], 7);
}

// Left is as seen from the first point towards the second: along +x the line moves to +y, along +y
// to -x, and a negative distance moves it right. The height z is carried over unchanged.
TEST(DrwGeometry, OffsetLineToTheLeft) {
  struct Case {
    DrwPoint seg[2];
    double d;
    DrwPoint out[2];
  };
  const Case cases[] = {
      {{{0, 0, 5}, {1000, 0, 5}}, 100, {{0, 100, 5}, {1000, 100, 5}}},
      {{{0, 0, 0}, {0, 1000, 0}}, 100, {{-100, 0, 0}, {-100, 1000, 0}}},
      {{{0, 0, 0}, {1000, 0, 0}}, -60, {{0, -60, 0}, {1000, -60, 0}}},
      {{{0, 0, 0}, {1000, 1000, 0}}, 100, {{-71, 71, 0}, {929, 1071, 0}}},  // 70.7 rounded away from 0
  };
  for (const Case& c : cases) {
    DrwPoint out[2];
    drw_offset_line(c.seg, c.d, out);
    EXPECT_EQ(out[0], c.out[0]) << c.d;
    EXPECT_EQ(out[1], c.out[1]) << c.d;
  }
}

TEST(DrwGeometry, BandFacesAndDepth) {
  DrwPoint seg[2] = {{0, 0, 3000}, {6000, 0, 3000}};
  DrwBand b;
  // The 90 goes to each side of the axis and the 600 downwards from it, so z runs from 3000 to
  // 2400. Points 0 to 3 are the right face and 4 to 7 the left, each ordered start bottom, start
  // top, end top, end bottom.
  drw_offset_band(seg, 90, 600, b);
  const DrwPoint expect[8] = {{0, -90, 2400},    {0, -90, 3000},   {6000, -90, 3000}, {6000, -90, 2400},
                              {0, 90, 2400},     {0, 90, 3000},    {6000, 90, 3000},  {6000, 90, 2400}};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(b.p[i], expect[i]) << i;
}

// The footing's sizes come from a stored record, so these tests need the storage fixture.
class DrwFootingTest : public storage_test::StorageTest {};

TEST_F(DrwFootingTest, FootingPlacedOnItsMember) {
  FtftinRecord f{};
  f.length_x = 2.0f;
  f.length_y = 1.5f;
  f.depth = 0.5f;
  wfc_writ(F_FTFTIN, 0, 1, &f);
  KslistRecord list{};
  list.footing_list = 1;
  list.centre_position = 9999999;
  DrwPoint seg[2] = {{0, 0, 0}, {6000, 0, 0}};
  DrwBand b;
  ASSERT_EQ(drw_footing_outline(2, seg, list, b), 1);
  // Along x 2 m centred at 3000, across 1.5 m, 0.5 m deep.
  EXPECT_EQ(b.p[1], (DrwPoint{2000, -750, 0}));
  EXPECT_EQ(b.p[2], (DrwPoint{4000, -750, 0}));
  EXPECT_EQ(b.p[6], (DrwPoint{4000, 750, 0}));
  EXPECT_EQ(b.p[7], (DrwPoint{4000, 750, -500}));
  // A member running in y takes the sizes the other way round; a position in mm is kept.
  DrwPoint upright[2] = {{0, 0, 0}, {0, 6000, 0}};
  // Now 1.5 m lies along the member: 1000 - 750 = 250 to 1000 + 750 = 1750.
  list.centre_position = 1000;
  ASSERT_EQ(drw_footing_outline(3, upright, list, b), 1);
  EXPECT_EQ(b.p[1], (DrwPoint{1000, 250, 0}));  // across 2 m: the right face at +1000
  EXPECT_EQ(b.p[2], (DrwPoint{1000, 1750, 0}));
}

TEST_F(DrwFootingTest, NoFootingRecordGivesNoBand) {
  FtftinRecord f{};
  wfc_writ(F_FTFTIN, 0, 1, &f);
  DrwPoint seg[2] = {{0, 0, 0}, {6000, 0, 0}};
  DrwBand untouched;
  untouched.p[0] = {1, 2, 3};
  // Only record 1 was written, so none of these numbers names a footing.
  for (int16_t number : {int16_t{0}, int16_t{2}, int16_t{-1}}) {
    KslistRecord list{};
    list.footing_list = number;
    DrwBand b = untouched;
    EXPECT_EQ(drw_footing_outline(2, seg, list, b), 0) << number;
    EXPECT_EQ(b.p[0], untouched.p[0]);
  }
}

}  // namespace
