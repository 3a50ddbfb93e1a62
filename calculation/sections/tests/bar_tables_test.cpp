// Bar tables, the counting rule, round_digits and num_is_zero.
#include "calculation/sections/bars/bar_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The expected counts follow one rule: whole bars that fit in the area, plus one, and at least
// two. For D13, 2.53 / 1.27 holds one whole bar and gives 2, while 2.54 holds exactly two and
// gives 3; an area of 0 is raised to 2.
TEST(BarTables, CountsByRequiredArea) {
  struct Case {
    double area;
    int32_t size;
    int32_t bars;
  } cases[] = {
      {0, 13, 2},     {2.53, 13, 2},  {2.54, 13, 3},  {12.7, 13, 11},
      {2.54, 14, 3},  // an unlisted size counts as D13 ...
      {1.42, 14, 2},  // ... not as D10, which would make 1.42 two whole bars and so 3
      {5.07, 25, 2},  {5.08, 25, 2},  {15.3, 25, 4},  {13.4, 41, 2},
      {26.8, 41, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rbar_count(c.area, c.size), c.bars) << c.area << " cm2 of D" << c.size;
}

// Size 14 is unlisted: here it takes the D10 area (3 x 0.71 = 2.13), a perimeter of 0 and a
// diameter of 18, whereas rbar_count treats it as D13. The diameter does not depend on n, so no
// bars of D13 still give 14.
TEST(BarTables, AreaPerimeterAndDiameterByDeformedSize) {
  struct Case {
    int32_t n, size;
    double area, perim, outdia;
  } cases[] = {
      {1, 10, 0.71, 3, 11},  {1, 13, 1.27, 4, 14},  {1, 16, 1.99, 5, 18}, {1, 19, 2.87, 6, 21},
      {1, 22, 3.87, 7, 25},  {1, 25, 5.07, 8, 28},  {1, 29, 6.42, 9, 33}, {1, 32, 7.94, 10, 36},
      {1, 35, 9.57, 11, 40}, {1, 38, 11.4, 12, 43}, {1, 41, 13.4, 13, 18},
      {3, 14, 2.13, 0, 18},  {2, 14, 1.42, 0, 18},  {0, 13, 0, 0, 14},    {4, 25, 20.28, 32, 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << "-D" << c.size);
    EXPECT_DOUBLE_EQ(rbar_area(c.n, c.size), c.area);
    EXPECT_DOUBLE_EQ(rbar_area_s(static_cast<int16_t>(c.n), static_cast<int16_t>(c.size)), c.area);
    EXPECT_DOUBLE_EQ(rbar_area_real(c.n, static_cast<int16_t>(c.size)), c.area);
    EXPECT_DOUBLE_EQ(rbar_perim(c.n, c.size), c.perim);
    EXPECT_EQ(rbar_perim_s(static_cast<int16_t>(c.n), static_cast<int16_t>(c.size)),
              static_cast<int16_t>(c.perim));
    EXPECT_DOUBLE_EQ(rbar_outdia(static_cast<int16_t>(c.size)), c.outdia);
  }
  // The real-valued form keeps a fractional bar count: 2.5 x 1.27 = 3.175.
  EXPECT_DOUBLE_EQ(rbar_area_real(2.5, 13), 3.175);
  EXPECT_DOUBLE_EQ(rbar_area_real(1.5, 7), 1.065);  // unlisted: as D10
}

TEST(BarTables, PerimeterOfSixteenBitFormRoundsHalfUp) {
  EXPECT_EQ(rbar_perim_s(4, 25), 32);
  EXPECT_EQ(rbar_perim_s(-1, 10), -2);  // −3 + 0.5, truncated toward zero
  // An unlisted size has perimeter 0, and the added 0.5 is truncated away.
  EXPECT_EQ(rbar_perim_s(3, 7), 0);
}

// Round bars have no fallback size: an unlisted one gives area 0 and count 0.
TEST(BarTables, RoundBars) {
  struct Case {
    int32_t size;
    double area;  // of one bar
    int32_t bars_for_3cm2;
  } cases[] = {
      {6, 0.28, 0},  {7, 0.38, 0},  {8, 0.5, 0},  // an area, but no count
      {9, 0.64, 5},  {12, 1.13, 3}, {13, 1.33, 3}, {16, 2.01, 2}, {19, 2.84, 2},
      {22, 3.8, 2},  {25, 4.91, 2}, {28, 6.16, 2}, {32, 8.04, 2},
      {10, 0, 0},    {35, 0, 0},    {0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "round " << c.size);
    EXPECT_DOUBLE_EQ(rbar_area_round(1, c.size), c.area);
    EXPECT_EQ(rbar_count_round(3.0, c.size), c.bars_for_3cm2);
  }
  EXPECT_DOUBLE_EQ(rbar_area_round(3, 6), 0.84);
  EXPECT_EQ(rbar_count_round(2 * 1.13, 12), 3);  // an exact multiple gets one bar more
  // No required area still gives the minimum of two bars.
  EXPECT_EQ(rbar_count_round(0, 32), 2);
}

// Converting NaN or an out-of-range double to an integer is undefined in C++, so the count must
// settle both first: NaN gives the minimum, a huge area the int32_t maximum.
TEST(BarTables, CountOfUnusableAreaStaysFinite) {
  EXPECT_EQ(rbar_count(std::numeric_limits<double>::quiet_NaN(), 13), 2);
  EXPECT_EQ(rbar_count(1e300, 13), std::numeric_limits<int32_t>::max());
}

// The cases fit adding (10 - c) / 10 of a unit in digit n to the magnitude, then truncating: code
// 5 rounds halves away from zero, 10 cuts off, and 0 lifts even an exact 2 to 3. Zero stays zero
// under each code, and n = -2 rounds to hundreds.
TEST(RoundDigits, RoundsByCode) {
  struct Case {
    double x;
    int32_t n, c;
    double r;
  } cases[] = {
      {2.345, 2, 5, 2.35},   {-2.345, 2, 5, -2.35},   {2.349, 2, 10, 2.34}, {-2.349, 2, 10, -2.34},
      {1.5, 0, 0, 2},        {2, 0, 0, 3},            {0, 3, 0, 0},         {0, 2, 5, 0},
      {0, 0, 10, 0},         {0.0123401, 5, 5, 0.01234}, {2.5, 0, 5, 3},    {-2.5, 0, 5, -3},
      {3.99, 0, 10, 3},      {-3.99, 0, 10, -3},      {1234.5, -2, 5, 1200}, {1.000000001, 9, 0, 1.000000002},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(round_digits(c.x, c.n, c.c), c.r) << c.x << " " << c.n << " " << c.c;
}

// The tolerance of 0.00001 is inclusive on both sides, and NaN counts as zero while infinity does
// not.
TEST(NumIsZero, ToleranceAndNotANumber) {
  struct Case {
    double x;
    int32_t zero;
  } cases[] = {
      {0, 1},         {0.00001, 1}, {-0.00001, 1}, {0.0000101, 0}, {-0.0000101, 0}, {1, 0},
      {std::numeric_limits<double>::quiet_NaN(), 1}, {std::numeric_limits<double>::infinity(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(num_is_zero(c.x), c.zero) << c.x;
}

}  // namespace
