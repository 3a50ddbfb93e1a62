// Tests of the drawing primitives: conversions, insets, label placement, screen extents and text.
#include "output/drawings/drw_prim.h"

#include <gtest/gtest.h>

#include <cstring>

#include "output/report/item_work.h"

namespace {

// Gives each test its own context, with round figures so expected positions can be worked by hand.
// Drawing calls append to rec through c.recorder, so results are checked without a window or
// printer.
class DrwPrimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The block must exist before work() dereferences the row. A fatal failure here makes gtest
    // skip the test body.
    ASSERT_TRUE(itw_alloc_block());
    c.row = 43;
    c.origin_x = 80;
    c.origin_y = 60;
    c.char_width = 10;
    c.line_height = 20;
    c.view_scale = 1000;
    c.model_extent = 5000;
    c.figure_x = 10;
    c.figure_y = 10;
    c.print_scale = 100;
    c.recorder = &rec;
  }
  void TearDown() override { itw_reset(); }
  ItemWork& work() { return *itw_row(c.row); }

  DrwContext c;
  std::vector<DrwRecord> rec;
};

TEST_F(DrwPrimTest, ModelToScreenAndPaper) {
  const DrwPoint p[3] = {{0, 0, 0}, {6000, 0, 0}, {10000, 5000, 3000}};
  plat::Point s[3];
  // Screen x is 80 + 25 + x * 20 / 1000, so 6000 gives 225. Screen y runs downward from the
  // extent: 60 + (5000 - 0) * 20 / 1000 = 160, and y 5000 lands on 60. The z of 3000 changes
  // nothing.
  drw_to_screen(c, 3, p, s);
  EXPECT_EQ(s[0], (plat::Point{105, 160}));
  EXPECT_EQ(s[1], (plat::Point{225, 160}));
  EXPECT_EQ(s[2], (plat::Point{305, 60}));
  PrnPoint q[3];
  // Paper y grows upward, unlike the screen: 30 + 5000 / 100 = 80.
  drw_to_paper(c, 3, p, q);
  EXPECT_DOUBLE_EQ(q[0].x, 30);
  EXPECT_DOUBLE_EQ(q[1].x, 90);
  EXPECT_DOUBLE_EQ(q[2].y, 80);
  // The margin acts in model units before scaling: it raises the paper point by 700 / 100 = 7, and
  // on screen takes 700 off the 5000 extent.
  c.frame_margin = 700;
  drw_to_paper(c, 1, p, q);
  EXPECT_DOUBLE_EQ(q[0].y, 37);
  drw_to_screen(c, 1, p, s);
  EXPECT_EQ(s[0].y, 60 + 4300 * 20 / 1000);
  // Large coordinates keep their 64-bit intermediates.
  const DrwPoint far[1] = {{2000000000, 0, 0}};
  c.view_scale = 100000;
  // The product 2000000000 * 20 overflows 32 bits, though the quotient 400000 fits.
  drw_to_screen(c, 1, far, s);
  EXPECT_EQ(s[0].x, 80 + 25 + 400000);
}

TEST_F(DrwPrimTest, Insets) {
  c.view_scale = 500;
  EXPECT_EQ(drw_screen_inset(c, 1000), 0);  // exactly two line heights
  // 1025 * 20 / 500 = 41 pixels, just over the limit of 40; the result is 1000, not the length
  // passed in.
  EXPECT_EQ(drw_screen_inset(c, 1025), 1000);
  EXPECT_EQ(drw_paper_inset(c, 999), 0);
  EXPECT_EQ(drw_paper_inset(c, 1000), 1000);
}

TEST_F(DrwPrimTest, LabelsTrimAndAlign) {
  struct Case {
    int align, size_class;
    const char* text;
    double x;
    const char* trimmed;
  };
  const Case cases[] = {
      {0, 0, "ABC", 50, "ABC"},    {1, 0, "ABC  ", 48.5, "ABC"}, {2, 1, "AB", 50 - 2.6, "AB"},
      {1, 2, "壁  ", 49, "壁"},  // a double-byte character counts 2
  };
  for (const Case& k : cases) {
    rec.clear();
    // The label is trimmed in place, so it needs a writable buffer rather than the literal.
    char buf[32];
    std::strcpy(buf, k.text);
    // Trimming comes before alignment: "ABC  " is centred as three characters, moving left 3 * 0.5
    // = 1.5.
    drw_label(c, k.align, k.size_class, 50, 20, buf);
    EXPECT_STREQ(buf, k.trimmed);
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_DOUBLE_EQ(rec[0].paper[0].x, k.x) << k.text;
    EXPECT_DOUBLE_EQ(rec[0].paper[0].y, 20);
    EXPECT_EQ(rec[0].size, k.size_class);
  }
  EXPECT_EQ(kDrwLabelPoints[0], 6);
  EXPECT_EQ(kDrwLabelPoints[1], 4);
  EXPECT_EQ(kDrwLabelPoints[2], 5);
}

TEST_F(DrwPrimTest, ScreenLineWidensTheExtentInCreateMode) {
  const DrwPoint p[2] = {{0, 0, 0}, {10000, 0, 0}};
  drw_screen_line(c, nullptr, p, drw_mode::create, plat::PenStyle::solid, 2, 0);
  EXPECT_EQ(itw_draw_width(work()), 305 + 30);
  EXPECT_EQ(itw_draw_height(work()), 160 + 60 + 20);
  // Only ever widened.
  const DrwPoint q[2] = {{0, 5000, 0}, {1000, 5000, 0}};
  // This line would need only 125 + 30 = 155 by 60 + 80 = 140, so the stored extent stays.
  drw_screen_line(c, nullptr, q, drw_mode::create, plat::PenStyle::solid, 2, 0);
  EXPECT_EQ(itw_draw_width(work()), 335);
  EXPECT_EQ(itw_draw_height(work()), 240);
  // Kept within 16 bits.
  const DrwPoint far[2] = {{100000000, 0, 0}, {0, -100000000, 0}};
  // Both ends convert to about 2000000 pixels, so each extent stops at 32767.
  drw_screen_line(c, nullptr, far, drw_mode::create, plat::PenStyle::solid, 2, 0);
  EXPECT_EQ(itw_draw_width(work()), 32767);
  EXPECT_EQ(itw_draw_height(work()), 32767);
}

TEST_F(DrwPrimTest, ScreenTextAlignment) {
  struct Case {
    int align;
    const char* text;
    int x;
  };
  // Each character counts 5 pixels here. "W18  " is centred on its three visible ones: half of 15,
  // cut to 7, gives 93.
  const Case cases[] = {{0, "ABCD", 100}, {1, "ABCD", 90}, {2, "ABCD", 80}, {1, "W18  ", 93}};
  for (const Case& k : cases) {
    rec.clear();
    drw_screen_text(c, nullptr, k.align, 100, 50, k.text, 10);
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec[0].screen[0].x, k.x) << k.align << k.text;
  }
  rec.clear();
  // At 90 degrees the centring shift of 10 moves from x to y.
  drw_screen_text_angle(c, nullptr, 1, 100, 50, "ABCD", 10, 90, 12);
  EXPECT_EQ(rec[0].screen[0], (plat::Point{100, 60}));
}

TEST_F(DrwPrimTest, CurveThroughPointsOfOneXIsAnOpenLine) {
  const DrwPoint same[3] = {{1000, 0, 0}, {1000, 1000, 0}, {1000, 3000, 0}};
  // With a single x there is no curve of y over x to fit, so the three given points are joined as
  // they stand.
  drw_screen_curve(c, nullptr, same, drw_mode::paint, plat::PenStyle::solid, 1, 0);
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec[0].screen.size(), 3u);
  for (const plat::Point& p : rec[0].screen) EXPECT_EQ(p.x, 80 + 25 + 20);
  rec.clear();
  drw_paper_curve(c, 1, same);
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec[0].paper.size(), 3u);
  // Rising x: 61 points from end to end.
  rec.clear();
  const DrwPoint rising[3] = {{0, 0, 0}, {3000, 1000, 0}, {6000, 0, 0}};
  drw_screen_curve(c, nullptr, rising, drw_mode::paint, plat::PenStyle::solid, 1, 0);
  ASSERT_EQ(rec[0].screen.size(), 61u);
  EXPECT_EQ(rec[0].screen.front(), (plat::Point{105, 160}));
  EXPECT_EQ(rec[0].screen.back(), (plat::Point{225, 160}));
  // Index 30 of 0 to 60 is halfway, x 3000, where the curve must pass through the given point: 105
  // + 60 and 160 - 20.
  EXPECT_EQ(rec[0].screen[30], (plat::Point{165, 140}));  // the middle point of the spline
}

TEST_F(DrwPrimTest, PolygonClipTest) {
  const int32_t frame[4] = {0, 0, 400, 300};
  const plat::Point outside[4] = {{500, 10}, {600, 10}, {600, 50}, {500, 50}};
  // The polygon starts at x 500, past the frame's edge at 400. A clipped-out shape returns -1 and
  // leaves both the extent and the records untouched.
  EXPECT_EQ(drw_screen_polygon(c, drw_mode::create, nullptr, 4, outside, 0x808080, true, frame), -1);
  EXPECT_EQ(itw_draw_width(work()), 0);
  EXPECT_TRUE(rec.empty());
  // Without the clip test the same shape counts, widening the extent to 600 + 30.
  EXPECT_EQ(drw_screen_polygon(c, drw_mode::create, nullptr, 4, outside, 0x808080, false, frame), 0);
  EXPECT_EQ(itw_draw_width(work()), 630);
  const plat::Point across[4] = {{350, 10}, {600, 10}, {600, 50}, {350, 50}};
  // Partial overlap, from 350 to 600, is enough to be accepted.
  EXPECT_EQ(drw_screen_polygon(c, drw_mode::create, nullptr, 4, across, 0x808080, true, frame), 0);
}

}  // namespace
