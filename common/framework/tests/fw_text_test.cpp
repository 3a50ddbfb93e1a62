#include "common/framework/fw_text.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/framework/fw_draw.h"
#include "common/framework/tests/fw_draw_support.h"

namespace {

using verta_test::DrawTest;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kYellow = 0xFFFF00;  // entry 19

// Counts the pixels of one colour inside and outside a device rectangle.
struct Count {
  int inside = 0, outside = 0;
};
Count count(uint32_t colour, plat::Rect r) {
  Count c;
  plat::Surface* s = plat::window_surface(fw_hwnd(0));
  for (int y = 0; y < s->height; ++y)
    for (int x = 0; x < s->width; ++x)
      if (s->get(x, y) == colour) (r.contains(x, y) ? c.inside : c.outside)++;
  return c;
}

TEST_F(DrawTest, TextCellSitsAboveItsFrameworkRow) {
  fw_set_colour(1);
  fw_text(20, 100, "AB");
  // Cell rows: device fw_y(100) - 16 .. fw_y(100) - 1, framework rows 101 to 116.
  int top = kHeight - 1 - 100 - 16;
  Count c = count(kWhite, {20, top, 36, top + 16});
  EXPECT_GT(c.inside, 10);
  EXPECT_EQ(c.outside, 0);
}

TEST_F(DrawTest, OpaqueTextFillsItsCellsWithTheBackgroundColour) {
  fw_set_colour(1);
  fw_set_bkcolour(19);
  fw_text_opaque(20, 100, "AB");
  int top = kHeight - 1 - 100 - 16;
  plat::Rect cells{20, top, 36, top + 16};
  Count white = count(kWhite, cells), yellow = count(kYellow, cells);
  EXPECT_EQ(white.inside + yellow.inside, 16 * 16);
  EXPECT_EQ(white.outside + yellow.outside, 0);
  EXPECT_GT(white.inside, 10);
}

TEST_F(DrawTest, FontSizeChangesTheCells) {
  int16_t size[2];
  fw_font_size(size);
  EXPECT_EQ(size[0], 8);
  EXPECT_EQ(size[1], 16);
  fw_set_font_size(10, 20);
  fw_font_size(size);
  EXPECT_EQ(size[0], 10);
  EXPECT_EQ(size[1], 20);
  fw_set_font_face("something else");  // the face stays, the size too
  fw_font_size(size);
  EXPECT_EQ(size[0], 10);
  fw_set_colour(1);
  fw_set_bkcolour(19);
  fw_text_opaque(0, 200, "AB");  // every byte one 10-pixel cell, 20 high
  int top = kHeight - 1 - 200 - 20;
  plat::Rect cells{0, top, 20, top + 20};
  EXPECT_EQ(count(kWhite, cells).inside + count(kYellow, cells).inside, 20 * 20);
  EXPECT_EQ(count(kYellow, cells).outside, 0);
}

TEST_F(DrawTest, CellTextAndBoxesSitOnTheGrid) {
  fw_set_colour(1);
  fw_set_bkcolour(19);
  fw_cell_text(2, 1, "壁A");  // a double-byte character takes two cells
  plat::Rect cells{16, 16, 40, 32};
  EXPECT_EQ(count(kWhite, cells).inside + count(kYellow, cells).inside, 24 * 16);
  EXPECT_EQ(count(kYellow, cells).outside, 0);
  fw_cell_text_transparent(2, 5, "A");
  EXPECT_EQ(count(kYellow, {16, 80, 24, 96}).inside, 0);
  EXPECT_GT(count(kWhite, {16, 80, 24, 96}).inside, 5);

  fw_set_colour(10);
  fw_cell_box(1, 10, 3, 2);  // device (8, 160) to (32, 192), black outline
  EXPECT_EQ(px(20, 175), 0xFF0000u);
  EXPECT_EQ(px(8, 175), 0x000000u);
  EXPECT_EQ(px(31, 175), 0x000000u);
  EXPECT_EQ(px(32, 175), 0x000000u);
  EXPECT_EQ(px(20, 191), 0x000000u);
}

TEST_F(DrawTest, CellAndPixelConversions) {
  struct Case {
    int16_t x, y;
    int16_t column, row;
  };
  const Case to_cell[] = {{17, 399, 2, 0}, {17, 0, 2, 25}, {0, 384, 0, 1}, {7, 385, 0, 0}, {8, 200, 1, 12}};
  for (const Case& c : to_cell) {
    int16_t p[2] = {c.x, c.y}, cell[2];
    EXPECT_EQ(fw_pixel_to_cell(0, p, cell), 0);
    EXPECT_EQ(cell[0], c.column) << c.x << "," << c.y;
    EXPECT_EQ(cell[1], c.row) << c.x << "," << c.y;
  }
  const Case to_pixel[] = {{16, 384, 2, 0}, {0, 0, 0, 24}, {80, 192, 10, 12}};
  for (const Case& c : to_pixel) {
    int16_t cell[2] = {c.column, c.row}, p[2];
    EXPECT_EQ(fw_cell_to_pixel(0, cell, p), 0);
    EXPECT_EQ(p[0], c.x);
    EXPECT_EQ(p[1], c.y);
  }
  // A height that is not a multiple of 16: the division comes first, so row 0's framework row
  // is 384 on a 410-high slot as on a 400-high one, and the top 10 rows fall in row 0.
  ASSERT_EQ(fw_open_window(3, 300, 0, 100, 410, 0, "odd"), 3);
  int16_t cell[2] = {2, 0}, p[2];
  fw_cell_to_pixel(3, cell, p);
  EXPECT_EQ(p[0], 16);
  EXPECT_EQ(p[1], 384);
  const int16_t top[2] = {17, 409}, bottom[2] = {17, 0};
  fw_pixel_to_cell(3, top, cell);
  EXPECT_EQ(cell[1], 0);
  fw_pixel_to_cell(3, bottom, cell);
  EXPECT_EQ(cell[1], 25);
}

}  // namespace
