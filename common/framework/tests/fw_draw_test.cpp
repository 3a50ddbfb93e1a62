/*
 * Draws through the framework's calls and compares single pixels, lit rows and columns or the
 * whole frame buffer with what each shape should cover. Framework y counts upwards from the bottom
 * while the buffer's rows count downwards, so in the 400-pixel window framework row y is device
 * row 399 - y; fpx reads the former and px the latter. Colour, XOR mode, clip and the cached pen
 * and brush are global and last from call to call. DrawTest resets them around each test, and the
 * tests without a window do so themselves.
 */
#include "common/framework/fw_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/framework/fw_bitmap.h"
#include "common/framework/fw_slots.h"
#include "common/framework/fw_text.h"
#include "common/framework/tests/fw_draw_support.h"
#include "common/platform/clipboard.h"

namespace {

using verta_test::DrawTest;

// Colours are written as 0xRRGGBB, the form in which the palette and the frame buffer give them.
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kPink = 0xFF8080;  // entry 2
constexpr uint32_t kRed = 0xFF0000;   // entry 10
constexpr uint32_t kBlue = 0x0000FF;  // entry 30

// Numbers wrap around the 48 entries in both directions: 48 is entry 0, 50 is entry 2 and -1 is
// entry 47.
TEST(FwPalette, EntriesAndWrapping) {
  struct Case {
    int n;
    uint32_t rgb;
  };
  const Case cases[] = {
      {0, 0x000000},  {1, 0xFFFFFF},  {2, 0xFF8080},  {3, 0xBFBF65}, {13, 0xC0DCC0}, {15, 0xA4C8F0},
      {24, 0x800040}, {36, 0x004000}, {39, 0xA0A0A0}, {47, 0x404040}, {48, 0x000000}, {50, 0xFF8080},
      {-1, 0x404040},
  };
  for (const Case& c : cases) EXPECT_EQ(fw_palette_rgb(c.n), c.rgb) << c.n;
}

// Setters return the reduced number: 50 - 48 = 2 and 97 - 2 * 48 = 1. fw_set_xor differs: it
// returns 0 here, and its 5 is read back as 1.
TEST(FwDrawState, SettersReduceTheirNumbers) {
  fw_reset_draw_state();
  EXPECT_EQ(fw_colour(), 7);
  EXPECT_EQ(fw_bkcolour(), 0);
  EXPECT_EQ(fw_set_colour(50), 2);
  EXPECT_EQ(fw_colour(), 2);
  EXPECT_EQ(fw_set_bkcolour(97), 1);
  EXPECT_EQ(fw_bkcolour(), 1);
  EXPECT_EQ(fw_set_colour(-1), 47);  // never an index before the palette
  EXPECT_EQ(fw_set_line_style(7), 2);
  EXPECT_EQ(fw_set_xor(5), 0);
  EXPECT_EQ(fw_xor_mode(), 1);
  fw_set_xor(0);
  EXPECT_EQ(fw_xor_mode(), 0);
  fw_reset_draw_state();
}

// One pen and one brush are kept, each with the number of the colour it was made for; -1 means
// there is none yet. fw_init replaces those left by the calls above with the ones for colours 7
// and 0.
TEST(FwDrawState, PenAndBrushAreMadeOnlyForANewColour) {
  fw_reset_draw_state();
  EXPECT_EQ(fw_draw_state().pen_colour, -1);
  EXPECT_EQ(fw_pen(2).colour, kPink);
  EXPECT_EQ(fw_draw_state().pen_colour, 2);
  EXPECT_EQ(fw_pen(10).colour, kRed);
  EXPECT_EQ(fw_draw_state().pen_colour, 10);
  EXPECT_EQ(fw_brush(30).colour, kBlue);
  EXPECT_EQ(fw_brush(30).style, plat::BrushStyle::solid);
  EXPECT_EQ(fw_draw_state().brush_colour, 30);
  fw_init();
  EXPECT_EQ(fw_draw_state().pen_colour, 7);    // the current colour's pen
  EXPECT_EQ(fw_draw_state().brush_colour, 0);  // the background colour's brush
  fw_reset_draw_state();
}

TEST_F(DrawTest, ColourFiftyDrawsEntryTwo) {
  EXPECT_EQ(fw_set_colour(50), 2);
  fw_line(0, 0, 10, 0);
  EXPECT_EQ(fpx(5, 0), kPink);
}

// Ten pixels, columns 0 to 9, in device row 399: column 10, where the line ends, stays black.
TEST_F(DrawTest, HorizontalLineFromTheBottomRowLeavesItsEndPixel) {
  fw_set_colour(1);
  fw_line(0, 0, 10, 0);
  EXPECT_EQ(lit_rows(), std::vector<int>{399});
  EXPECT_EQ(lit_columns(), range(0, 9));
}

// Unlike a line, the box includes its far edges: width 20 from 10 reaches column 30, and height 5
// from 10 reaches row 15, which is device rows 384 to 389.
TEST_F(DrawTest, BoxCoversItsFrameworkRowsAndColumnsInclusive) {
  fw_set_colour(1);
  fw_box(10, 10, 20, 5);
  EXPECT_EQ(lit_rows(), range(kHeight - 1 - 15, kHeight - 1 - 10));  // framework rows 10 to 15
  EXPECT_EQ(lit_columns(), range(10, 30));
  EXPECT_EQ(fpx(10, 10), 0xFFFFFFu);
  EXPECT_EQ(fpx(30, 15), 0xFFFFFFu);
  EXPECT_EQ(fpx(20, 12), kBlack);  // an outline only
}

TEST_F(DrawTest, FilledShapesHaveABlackOutlineInCopyMode) {
  fw_set_colour(10);
  fw_fill_box(10, 10, 20, 10);
  EXPECT_EQ(fpx(20, 15), kRed);
  EXPECT_EQ(fpx(10, 15), kBlack);  // outline
  EXPECT_EQ(fpx(20, 20), kBlack);
  fw_ellipse(100, 100, 40, 20);
  EXPECT_EQ(fpx(100, 100), kRed);
  fw_set_colour(30);
  // Here x and y are the centre: width 20 around 100 starts at column 90, and height 10 around 50
  // covers rows 45 to 54.
  fw_framed_box(100, 50, 20, 10);  // device coordinates, outlined in its own colour
  EXPECT_EQ(px(100, 50), kBlue);
  EXPECT_EQ(px(90, 50), kBlue);  // left edge x - w/2
  EXPECT_EQ(px(89, 50), kBlack);
  EXPECT_EQ(px(100, 54), kBlue);  // bottom edge y + h/2, excluded
  EXPECT_EQ(px(100, 55), kBlack);
}

// If fill and outline overlapped, the shared pixels would be XORed twice and turn white again. The
// odd width gives 100 - 21 / 2 = 90 as the left column. The loops look one pixel beyond the box on
// every side.
TEST_F(DrawTest, FramedBoxInXorModeChangesEveryPixelOfItsBoxOnce) {
  fw_set_colour(1);
  fw_framed_box(100, 50, 21, 10);   // copied: a white box to XOR over
  fw_set_xor(1);
  fw_set_colour(10);
  fw_framed_box(100, 50, 21, 10);   // device columns 90 to 110, rows 45 to 54
  for (int x = 89; x <= 111; ++x)
    for (int y = 44; y <= 55; ++y) {
      bool in = x >= 90 && x <= 110 && y >= 45 && y <= 54;
      EXPECT_EQ(px(x, y), in ? 0x00FFFFu : kBlack) << x << "," << y;  // white XOR red; outline too
    }
}

// The box of 40 x 40 is centred on the point: top row 399 - 100 - 20 = 279, left column 80. The
// right edge 120 is excluded, so the last column is 119.
TEST_F(DrawTest, ArcIsTheWholeOutline) {
  fw_set_colour(1);
  fw_arc(100, 100, 40, 40);
  int top_row = kHeight - 1 - 100 - 20;
  EXPECT_EQ(px(100, top_row), 0xFFFFFFu);  // where it starts and ends
  EXPECT_EQ(fpx(100, 100), kBlack);       // the inside is not filled
  EXPECT_EQ(px(80, kHeight - 1 - 100), 0xFFFFFFu);
  EXPECT_EQ(px(119, kHeight - 1 - 100), 0xFFFFFFu);
}

// XOR undoes itself only if the second round changes exactly the pixels of the first. The shapes
// overlap each other and the text, so any call that copied instead would leave a trace.
TEST_F(DrawTest, XorDrawnTwiceRestoresTheFrameBuffer) {
  fw_set_colour(27);
  fw_fill_box(0, 0, 150, 300);  // something to XOR over
  fw_set_colour(1);
  fw_text(5, 5, "ABC");
  std::vector<uint32_t> before = verta_test::DrawTest::frame();
  fw_set_xor(1);
  fw_set_colour(19);
  const int16_t tri[] = {10, 10, 120, 30, 60, 200};
  const int16_t segs[] = {0, 0, 50, 60, 5, 90, 100, 90};
  for (int round = 0; round < 2; ++round) {
    fw_line(3, 7, 180, 250);
    fw_box(20, 20, 40, 30);
    fw_fill_box(50, 50, 60, 70);
    fw_fill_polygon(3, tri);
    fw_segments(2, segs);
    fw_polyline(3, tri);
    fw_arc(100, 200, 50, 30);
    fw_ellipse(100, 200, 50, 30);
    fw_framed_box(100, 100, 30, 20);
    // Makes sure the first round drew something; otherwise the final comparison would pass for
    // calls that do nothing.
    if (round == 0) {
      EXPECT_NE(frame(), before);
    }
  }
  EXPECT_EQ(frame(), before);
}

// A polygon of n points around a 100 x 100 square's edge.
std::vector<int16_t> square_points(int n) {
  std::vector<int16_t> pts;
  for (int i = 0; i < n; ++i) {
    // The edge is 400 long: with n = 200, point 75 lies at t = 150, so at (100, 50), and the
    // offset of 20 moves it to (120, 70). The centre of the square ends up at (70, 70).
    double t = 400.0 * i / n;  // distance along the edge
    int x, y;
    if (t < 100) x = static_cast<int>(t), y = 0;
    else if (t < 200) x = 100, y = static_cast<int>(t - 100);
    else if (t < 300) x = static_cast<int>(300 - t), y = 100;
    else x = 0, y = static_cast<int>(400 - t);
    pts.push_back(static_cast<int16_t>(x + 20));
    pts.push_back(static_cast<int16_t>(y + 20));
  }
  return pts;
}

// With 200 points nothing is drawn, yet the result is 0 as for a drawn polygon, so the pixels have
// to decide.
TEST_F(DrawTest, FillPolygonDrawsUpTo199Points) {
  fw_set_colour(10);
  std::vector<int16_t> many = square_points(200);
  EXPECT_EQ(fw_fill_polygon(200, many.data()), 0);
  EXPECT_EQ(fpx(70, 70), kBlack);
  EXPECT_EQ(lit_rows(), std::vector<int>{});
  std::vector<int16_t> fewer = square_points(199);
  EXPECT_EQ(fw_fill_polygon(199, fewer.data()), 0);
  EXPECT_EQ(fpx(70, 70), kRed);
}

// The count means segments of four numbers for fw_segments, but points of two numbers for
// fw_polyline.
TEST_F(DrawTest, SegmentsAreSeparateAndPolylineIsConnected) {
  fw_set_colour(1);
  const int16_t segs[] = {0, 100, 10, 100, 50, 100, 60, 100};
  fw_segments(2, segs);
  EXPECT_EQ(fpx(5, 100), 0xFFFFFFu);
  EXPECT_EQ(fpx(30, 100), kBlack);  // no line between the two segments
  EXPECT_EQ(fpx(55, 100), 0xFFFFFFu);
  const int16_t path[] = {0, 200, 10, 200, 10, 210};
  fw_polyline(3, path);
  EXPECT_EQ(fpx(10, 200), 0xFFFFFFu);  // the joint
  EXPECT_EQ(fpx(10, 205), 0xFFFFFFu);
  EXPECT_EQ(fpx(10, 210), kBlack);     // the last end pixel is left out
}

// Width 30 from column 10 ends at 39. The corner's own row 20 is outside: the 40 rows above it are
// 21 to 60, or device rows 339 to 378.
TEST_F(DrawTest, ClipIsTheRectangleAboveItsCorner) {
  fw_clip(1, 10, 20, 30, 40);  // framework columns 10..39, rows 21..60
  fw_set_colour(1);
  fw_fill_box(0, 0, 150, 150);
  EXPECT_EQ(lit_columns(), range(10, 39));
  EXPECT_EQ(lit_rows(), range(kHeight - 1 - 60, kHeight - 1 - 21));
  // Any other value than 1 turns it off, like 0.
  for (int16_t off : {int16_t{2}, int16_t{0}}) {
    fw_clip(1, 10, 20, 30, 40);
    fw_clip(off, 10, 20, 30, 40);
    EXPECT_EQ(fw_draw_state().clip_on, 0);
  }
  fw_fill_box(0, 0, 150, 150);
  EXPECT_EQ(fpx(100, 100), 0xFFFFFFu);
}

// The rectangle lies outside the 5 x 5 clip, and XOR with black would change nothing, so black
// pixels prove that both are ignored. It covers columns 10 to 29 and device rows 349 to 353.
TEST_F(DrawTest, FillRect0IgnoresXorAndClip) {
  fw_set_colour(1);
  fw_fill_box(0, 0, 100, 100);
  fw_set_xor(1);
  fw_clip(1, 0, 0, 5, 5);
  fw_fill_rect0(10, 50, 20, 5);  // device rows fw_y(50) .. + 4
  EXPECT_EQ(px(15, kHeight - 1 - 50), kBlack);
  EXPECT_EQ(px(15, kHeight - 1 - 50 + 4), kBlack);
  EXPECT_EQ(px(15, kHeight - 1 - 50 + 5), 0xFFFFFFu);
  EXPECT_EQ(px(30, kHeight - 1 - 50), 0xFFFFFFu);
}

// The second window is 50 high, so framework row 0 is its device row 49. Slot 0 must stay black.
TEST_F(DrawTest, DrawingGoesToTheCurrentSlot) {
  ASSERT_EQ(fw_open_window(3, 300, 0, 50, 50, 0, "other"), 3);
  fw_select_slot(3);
  EXPECT_EQ(fw_current_slot(), 3);
  fw_set_colour(1);
  fw_line(0, 0, 10, 0);
  EXPECT_EQ(plat::window_surface(fw_hwnd(3))->get(0, 49), 0xFFFFFFu);
  EXPECT_EQ(lit_rows(), std::vector<int>{});
}

// Something of each kind is set up first: a second window, a saved rectangle, a clip and clipboard
// text. The x on the clipboard must give way to ENDSIM, and -1 marks both a free save place and a
// missing pen.
TEST_F(DrawTest, EndFreesEverythingAndClosesEveryOpenSlot) {
  ASSERT_EQ(fw_open_window(5, 300, 0, 50, 50, 0, "five"), 5);
  ASSERT_EQ(fw_save_rect(0, 10, 5, 5), 0);
  fw_clip(1, 0, 0, 5, 5);
  plat::clipboard_set_text("x");
  EXPECT_EQ(fw_end(), 0);
  EXPECT_FALSE(fw_slot_open(0));
  EXPECT_FALSE(fw_slot_open(5));
  EXPECT_EQ(plat::clipboard_get_text().value_or(""), "ENDSIM");
  EXPECT_EQ(fw_draw_state().saved[0].in_use, -1);
  EXPECT_EQ(fw_draw_state().clip_on, 0);
  EXPECT_EQ(fw_draw_state().pen_colour, -1);
  EXPECT_FALSE(fw_draw_state().font.has_value());
}

}  // namespace
