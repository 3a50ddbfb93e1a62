// Device contexts: the pixel rules of lines, shapes, fills, mix modes, clips, block copies,
// pictures and text.
#include "common/platform/dc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using plat::Brush;
using plat::Dc;
using plat::Point;
using plat::Rect;
using plat::Surface;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;

// The pixels of s that differ from bg, as (x, y) pairs.
std::set<std::pair<int, int>> drawn(const Surface& s, uint32_t bg = kWhite) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (s.get(x, y) != bg) out.insert({x, y});
  return out;
}

// Bounds of the drawn pixels: left, top, right (inclusive), bottom (inclusive).
Rect drawn_bounds(const Surface& s, uint32_t bg = kWhite) {
  Rect b{1 << 30, 1 << 30, -1, -1};
  for (auto [x, y] : drawn(s, bg)) {
    b.left = std::min(b.left, x);
    b.top = std::min(b.top, y);
    b.right = std::max(b.right, x);
    b.bottom = std::max(b.bottom, y);
  }
  return b;
}

TEST(Dc, LineLeavesItsEndPixel) {
  Surface s(40, 20, kWhite);
  Dc dc(s);
  dc.move_to(0, 0);
  dc.line_to(10, 0);
  std::set<std::pair<int, int>> want;
  for (int x = 0; x < 10; ++x) want.insert({x, 0});
  EXPECT_EQ(drawn(s), want);
  EXPECT_EQ(dc.position(), (Point{10, 0}));
  EXPECT_EQ(s.get(0, 0), 0u);  // the default pen is black
}

TEST(Dc, LinesInEveryDirectionHaveOnePixelAStepAndNoEnd) {
  struct Case {
    Point a, b;
  };
  const Case cases[] = {{{20, 10}, {30, 14}}, {{20, 10}, {10, 6}}, {{20, 10}, {23, 19}},
                        {{20, 10}, {17, 0}},  {{20, 10}, {30, 0}}, {{20, 10}, {20, 10}}};
  for (const Case& c : cases) {
    Surface s(40, 20, kWhite);
    Dc dc(s);
    dc.move_to(c.a.x, c.a.y);
    dc.line_to(c.b.x, c.b.y);
    auto px = drawn(s);
    int steps = std::max(std::abs(c.b.x - c.a.x), std::abs(c.b.y - c.a.y));
    EXPECT_EQ(static_cast<int>(px.size()), steps) << c.b.x << "," << c.b.y;
    EXPECT_EQ(px.count({c.b.x, c.b.y}), 0u);
    if (steps) {
      EXPECT_EQ(px.count({c.a.x, c.a.y}), 1u);
    }
  }
}

TEST(Dc, PolylineJoinsAreDrawnOnce) {
  Surface s(20, 20, 0);
  Dc dc(s);
  dc.select_pen(plat::Pen::solid(kWhite));
  dc.set_mix(plat::Mix::xor_pen);
  Point pts[] = {{2, 2}, {10, 2}, {10, 10}, {2, 10}};
  dc.polyline(pts, 4);
  EXPECT_EQ(s.get(10, 2), kWhite);  // XOR twice would have cleared the join
  EXPECT_EQ(s.get(10, 10), kWhite);
  EXPECT_EQ(s.get(2, 10), 0u);      // the last end is not drawn
  EXPECT_EQ(dc.position(), (Point{0, 0}));  // a polyline leaves the position alone
}

TEST(Dc, RectangleExcludesRightAndBottom) {
  Surface s(40, 30, kWhite);
  Dc dc(s);
  dc.select_brush(Brush::solid(kRed));
  dc.rectangle({10, 10, 20, 15});
  EXPECT_EQ(drawn_bounds(s), (Rect{10, 10, 19, 14}));
  EXPECT_EQ(drawn(s).size(), 50u);
  EXPECT_EQ(s.get(10, 10), 0u);    // outline with the pen
  EXPECT_EQ(s.get(19, 14), 0u);
  EXPECT_EQ(s.get(11, 11), kRed);  // inside with the brush
  EXPECT_EQ(s.get(18, 13), kRed);

  Surface n(40, 30, kWhite);
  Dc dn(n);
  dn.select_pen(plat::Pen::none());
  dn.select_brush(Brush::solid(kRed));
  dn.rectangle({10, 10, 20, 15});
  EXPECT_EQ(drawn_bounds(n), (Rect{10, 10, 18, 13}));  // one less without a pen
}

TEST(Dc, XorTwiceRestoresEveryByte) {
  Surface s(64, 48);
  for (size_t i = 0; i < s.pixels.size(); ++i) s.pixels[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
  const Surface before = s;
  Dc dc(s);
  dc.set_mix(plat::Mix::xor_pen);
  dc.select_pen(plat::Pen::solid(0x12A4F0));
  dc.select_brush(Brush::solid(0xFFFF00));
  for (int pass = 0; pass < 2; ++pass) {
    dc.move_to(1, 1);
    dc.line_to(60, 40);
    Point poly[] = {{5, 5}, {40, 8}, {20, 30}, {45, 44}};
    dc.polygon(poly, 4);
    dc.ellipse({10, 10, 30, 26});
    dc.rectangle({30, 2, 50, 20});
  }
  EXPECT_EQ(std::memcmp(s.pixels.data(), before.pixels.data(), s.pixels.size() * 4), 0);
  // A wide pen too: its round ends overlap, each pixel still goes once.
  dc.select_pen(plat::Pen::solid(0xFFFFFF, 5));
  Point pl[] = {{5, 40}, {20, 30}, {35, 42}, {50, 20}};
  dc.polyline(pl, 4);
  EXPECT_NE(std::memcmp(s.pixels.data(), before.pixels.data(), s.pixels.size() * 4), 0);
  dc.polyline(pl, 4);
  EXPECT_EQ(std::memcmp(s.pixels.data(), before.pixels.data(), s.pixels.size() * 4), 0);
}

TEST(Dc, ClipStopsALineAtItsEdge) {
  Surface s(40, 20, kWhite);
  Dc dc(s);
  dc.set_clip(plat::Region({0, 0, 5, 20}));
  dc.move_to(0, 3);
  dc.line_to(30, 3);
  EXPECT_EQ(drawn_bounds(s), (Rect{0, 3, 4, 3}));
  // Intersections narrow it further; clearing gives the whole surface back.
  dc.intersect_clip({2, 0, 40, 20});
  dc.move_to(0, 5);
  dc.line_to(30, 5);
  EXPECT_EQ(s.get(1, 5), kWhite);
  EXPECT_EQ(s.get(2, 5), 0u);
  EXPECT_EQ(s.get(5, 5), kWhite);
  dc.clear_clip();
  dc.move_to(0, 7);
  dc.line_to(30, 7);
  EXPECT_EQ(s.get(29, 7), 0u);
}

TEST(Dc, AreaContextDrawsAtItsOffsetAndNotOutside) {
  Surface s(50, 50, kWhite);
  Dc dc(s, Rect{10, 20, 30, 40});
  dc.move_to(-5, 0);
  dc.line_to(40, 0);
  EXPECT_EQ(drawn_bounds(s), (Rect{10, 20, 29, 20}));
  EXPECT_EQ(dc.get_pixel(0, 0), 0u);
  EXPECT_EQ(dc.get_pixel(25, 0), 0u);  // outside the area reads 0
}

TEST(Dc, OriginsMoveLogicalPoints) {
  Surface s(50, 50, kWhite);
  Dc dc(s);
  dc.set_viewport_origin({10, 10});
  dc.set_window_origin({2, 3});
  dc.set_pixel(2, 3, kRed);
  EXPECT_EQ(s.get(10, 10), kRed);
  EXPECT_EQ(dc.to_logical({10, 10}), (Point{2, 3}));
}

TEST(Dc, PolygonFillRules) {
  // A pentagram: its centre is outside by the alternate rule and inside by the winding rule.
  Point star[] = {{25, 2}, {37, 45}, {3, 17}, {47, 17}, {13, 45}};
  for (auto rule : {plat::FillRule::alternate, plat::FillRule::winding}) {
    Surface s(50, 50, kWhite);
    Dc dc(s);
    dc.select_pen(plat::Pen::none());
    dc.select_brush(Brush::solid(kRed));
    dc.set_fill_rule(rule);
    dc.polygon(star, 5);
    EXPECT_EQ(s.get(25, 25), rule == plat::FillRule::winding ? kRed : kWhite);
    EXPECT_EQ(s.get(25, 8), kRed);  // a point of the star
  }
}

TEST(Dc, PolygonOutlineRunsThroughEveryVertex) {
  Surface s(40, 30, kWhite);
  Dc dc(s);
  dc.select_brush(Brush::solid(kRed));
  Point box[] = {{10, 10}, {20, 10}, {20, 15}, {10, 15}};
  dc.polygon(box, 4);
  EXPECT_EQ(drawn_bounds(s), (Rect{10, 10, 20, 15}));
  EXPECT_EQ(s.get(20, 15), 0u);
  EXPECT_EQ(s.get(15, 12), kRed);
  // Without a pen the fill takes the pixels whose centres are inside: right and bottom out.
  Surface f(40, 30, kWhite);
  Dc df(f);
  df.select_pen(plat::Pen::none());
  df.select_brush(Brush::solid(kRed));
  df.polygon(box, 4);
  EXPECT_EQ(drawn_bounds(f), (Rect{10, 10, 19, 14}));
}

TEST(Dc, EllipseStaysInsideItsBox) {
  Surface s(60, 40, kWhite);
  Dc dc(s);
  dc.select_brush(Brush::solid(kRed));
  dc.ellipse({10, 5, 40, 25});
  EXPECT_EQ(drawn_bounds(s), (Rect{10, 5, 39, 24}));
  EXPECT_EQ(s.get(25, 15), kRed);
  EXPECT_EQ(s.get(10, 15), 0u);  // the outline at the left end of the middle row
  EXPECT_EQ(s.get(10, 5), kWhite);  // the corner is outside
}

TEST(Dc, HugeShapesCostTheirVisiblePartOnly) {
  Surface s(50, 50, kWhite);
  Dc dc(s);
  dc.select_brush(Brush::solid(kRed));
  dc.select_pen(plat::Pen::solid(0, 3));
  dc.ellipse({-32000, -32000, 32000, 32000});  // the window lies well inside it
  EXPECT_EQ(s.get(0, 0), kRed);
  EXPECT_EQ(s.get(49, 49), kRed);
  dc.ellipse({-31990, 0, 10, 32000});  // its right end crosses the window
  EXPECT_EQ(s.get(9, 16000 % 50), kRed);  // unchanged far from the middle row
  dc.arc({-32000, -32000, 32000, 32000}, {0, 0}, {0, 0});
  dc.move_to(-32000, -32000);
  dc.line_to(32000, 32000);
  EXPECT_EQ(s.get(25, 25), 0u);
}

TEST(Dc, ArcDrawsOnlyItsPart) {
  Surface s(60, 60, kWhite);
  Dc dc(s);
  // Counter-clockwise from the right (3 o'clock) to the top (12 o'clock): the upper right quarter.
  dc.arc({10, 10, 50, 50}, {60, 30}, {30, 0});
  Rect b = drawn_bounds(s);
  EXPECT_GE(b.left, 29);
  EXPECT_LE(b.bottom, 30);
  EXPECT_EQ(b.right, 49);
  EXPECT_EQ(b.top, 10);
  // Start and end the same way: the whole outline.
  Surface w(60, 60, kWhite);
  Dc dw(w);
  dw.arc({10, 10, 50, 50}, {30, 0}, {30, 0});
  EXPECT_EQ(drawn_bounds(w), (Rect{10, 10, 49, 49}));
}

TEST(Dc, StyledPensAndHatchedBrushes) {
  Surface s(40, 10, kWhite);
  Dc dc(s);
  dc.set_bk_mode(plat::BkMode::transparent);
  dc.select_pen(plat::Pen::styled(plat::PenStyle::dot, 0));
  dc.move_to(0, 0);
  dc.line_to(12, 0);
  std::string row;
  for (int x = 0; x < 12; ++x) row += s.get(x, 0) == 0 ? '#' : '.';
  EXPECT_EQ(row, "###...###...");
  // Opaque: the gaps take the background colour.
  dc.set_bk_mode(plat::BkMode::opaque);
  dc.set_bk_colour(kRed);
  dc.move_to(0, 1);
  dc.line_to(6, 1);
  EXPECT_EQ(s.get(4, 1), kRed);

  Surface h(16, 16, kWhite);
  Dc dh(h);
  dh.set_bk_mode(plat::BkMode::transparent);
  dh.fill_rect({0, 0, 16, 16}, Brush::hatched(plat::Hatch::cross, 0));
  EXPECT_EQ(h.get(0, 5), 0u);
  EXPECT_EQ(h.get(5, 0), 0u);
  EXPECT_EQ(h.get(3, 5), kWhite);
  EXPECT_EQ(h.get(8, 3), 0u);  // the pattern repeats every 8 pixels
}

TEST(Dc, BlockCopyOutAndBackRestoresPixels) {
  Surface s(40, 30);
  for (size_t i = 0; i < s.pixels.size(); ++i) s.pixels[i] = static_cast<uint32_t>(i * 7919) & 0xFFFFFF;
  const Surface before = s;
  Dc screen(s);
  plat::Bitmap bmp(12, 8);
  Dc mem(bmp);
  mem.copy_from(0, 0, 12, 8, screen, 5, 6);
  EXPECT_EQ(bmp.surface()->get(0, 0), s.get(5, 6));
  screen.fill_rect({0, 0, 40, 30}, Brush::solid(0));
  screen.copy_from(5, 6, 12, 8, mem, 0, 0);
  for (int y = 6; y < 14; ++y)
    for (int x = 5; x < 17; ++x) ASSERT_EQ(s.get(x, y), before.get(x, y));
  EXPECT_EQ(s.get(4, 6), 0u);

  // XOR copy twice restores; invert twice restores.
  Surface t = before;
  Dc dt(t);
  dt.copy_from(0, 0, 12, 8, mem, 0, 0, plat::Rop::src_invert);
  dt.copy_from(0, 0, 12, 8, mem, 0, 0, plat::Rop::src_invert);
  dt.pattern_fill({3, 3, 20, 20}, plat::Rop::dst_invert);
  dt.pattern_fill({3, 3, 20, 20}, plat::Rop::dst_invert);
  EXPECT_EQ(t.pixels, before.pixels);
  // Overlapping copy within one surface (a scroll) reads the source before writing.
  Surface u = before;
  Dc du(u);
  du.copy_from(1, 0, 39, 30, du, 0, 0);
  EXPECT_EQ(u.get(10, 3), before.get(9, 3));
}

TEST(Dc, StretchTakesNearestPixels) {
  plat::Bitmap src(2, 2);
  src.surface()->set(0, 0, 1);
  src.surface()->set(1, 0, 2);
  src.surface()->set(0, 1, 3);
  src.surface()->set(1, 1, 4);
  Dc ds(src);
  Surface s(8, 8, kWhite);
  Dc dc(s);
  dc.stretch_from(0, 0, 4, 4, ds, 0, 0, 2, 2);
  EXPECT_EQ(s.get(1, 1), 1u);
  EXPECT_EQ(s.get(2, 1), 2u);
  EXPECT_EQ(s.get(3, 3), 4u);
  EXPECT_EQ(s.get(4, 0), kWhite);
}

// A 4-bit bottom-up picture of w x h with 16 colours; pixel (x, y) has index (x + y) % 16.
std::vector<uint8_t> dib4(int w, int h, uint32_t (*colour)(int)) {
  size_t stride = ((static_cast<size_t>(w) * 4 + 31) / 32) * 4;
  std::vector<uint8_t> d(40 + 64 + stride * h, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) d[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put32(0, 40);
  put32(4, static_cast<uint32_t>(w));
  put32(8, static_cast<uint32_t>(h));
  d[12] = 1;
  d[14] = 4;
  for (int i = 0; i < 16; ++i) {
    uint32_t c = colour(i);
    d[40 + i * 4] = static_cast<uint8_t>(c);           // blue
    d[40 + i * 4 + 1] = static_cast<uint8_t>(c >> 8);  // green
    d[40 + i * 4 + 2] = static_cast<uint8_t>(c >> 16); // red
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int idx = (x + y) % 16;
      size_t row = static_cast<size_t>(h - 1 - y);  // bottom-up
      uint8_t& b = d[104 + row * stride + x / 2];
      b = static_cast<uint8_t>(x % 2 ? (b | idx) : (b | (idx << 4)));
    }
  return d;
}

uint32_t palette16(int i) { return plat::rgb(i * 16, 255 - i * 16, (i * 37) & 255); }

TEST(Dc, FourBitPictureDrawsItsColours) {
  auto bytes = dib4(16, 3, palette16);
  plat::Dib dib;
  ASSERT_TRUE(plat::dib_parse(bytes.data(), bytes.size(), &dib));
  EXPECT_EQ(dib.width, 16);
  EXPECT_EQ(dib.table_count, 16);
  Surface s(30, 10, kWhite);
  Dc dc(s);
  dc.set_mix(plat::Mix::xor_pen);  // pictures ignore the mix
  ASSERT_TRUE(dc.draw_dib(2, 4, dib));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(s.get(2 + x, 4 + y), palette16((x + y) % 16)) << x << "," << y;
  EXPECT_EQ(s.get(1, 4), kWhite);
  EXPECT_EQ(s.get(18, 4), kWhite);
  EXPECT_EQ(s.get(2, 7), kWhite);
  // Clipped.
  Surface c(30, 10, kWhite);
  Dc dcc(c);
  dcc.set_clip(plat::Region({0, 0, 5, 10}));
  dcc.draw_dib(2, 4, dib);
  EXPECT_EQ(c.get(4, 4), palette16(2));
  EXPECT_EQ(c.get(5, 4), kWhite);
}

TEST(Dc, PicturesOfOtherDepthsAndBrokenOnes) {
  // 1-bit, 12-byte (older) header, 3-byte colours: 8 x 2, top row 0xF0, bottom row 0x0F.
  std::vector<uint8_t> one = {12, 0, 0, 0, 8, 0, 2, 0, 1, 0, 1, 0,
                              0, 0, 0, 255, 255, 255,  // black, white
                              0x0F, 0, 0, 0, 0xF0, 0, 0, 0};
  plat::Dib d1;
  ASSERT_TRUE(plat::dib_parse(one.data(), one.size(), &d1));
  EXPECT_EQ(d1.pixel(0, 0), kWhite);
  EXPECT_EQ(d1.pixel(7, 0), 0u);
  EXPECT_EQ(d1.pixel(0, 1), 0u);
  // 24-bit, 2 x 1.
  std::vector<uint8_t> t(40 + 8, 0);
  t[0] = 40; t[4] = 2; t[8] = 1; t[12] = 1; t[14] = 24;
  t[40] = 0x11; t[41] = 0x22; t[42] = 0x33;  // blue, green, red
  plat::Dib d24;
  ASSERT_TRUE(plat::dib_parse(t.data(), t.size(), &d24));
  EXPECT_EQ(d24.pixel(0, 0), 0x332211u);
  // Too short for its rows, a 14-byte header, a compressed one: refused.
  plat::Dib bad;
  EXPECT_FALSE(plat::dib_parse(t.data(), t.size() - 1, &bad));
  std::vector<uint8_t> h14 = t;
  h14[0] = 14;
  EXPECT_FALSE(plat::dib_parse(h14.data(), h14.size(), &bad));
  std::vector<uint8_t> rle = t;
  rle[16] = 1;
  EXPECT_FALSE(plat::dib_parse(rle.data(), rle.size(), &bad));
  // An 8-bit index beyond a short colour table draws black, not memory beyond it.
  std::vector<uint8_t> e(40 + 4 + 4, 0);
  e[0] = 40; e[4] = 1; e[8] = 1; e[12] = 1; e[14] = 8; e[32] = 1;
  e[40] = 0xFF; e[41] = 0xFF; e[42] = 0xFF;
  e[44] = 200;
  plat::Dib d8;
  ASSERT_TRUE(plat::dib_parse(e.data(), e.size(), &d8));
  EXPECT_EQ(d8.pixel(0, 0), 0u);
  // A 24-bit picture with a used-colour count carries that table before its rows.
  std::vector<uint8_t> tt(40 + 2 * 4 + 8, 0);
  tt[0] = 40; tt[4] = 2; tt[8] = 1; tt[12] = 1; tt[14] = 24; tt[32] = 2;
  tt[48] = 0x11; tt[49] = 0x22; tt[50] = 0x33;
  plat::Dib dt;
  ASSERT_TRUE(plat::dib_parse(tt.data(), tt.size(), &dt));
  EXPECT_EQ(dt.pixel(0, 0), 0x332211u);
  EXPECT_FALSE(plat::dib_parse(tt.data(), tt.size() - 1, &bad));  // the table leaves too few bytes
}

TEST(Dc, RegionsStayDisjoint) {
  plat::Region a({0, 0, 10, 10});
  plat::Region u = plat::Region::unite(a, plat::Region({5, 5, 15, 15}));
  int area = 0;
  for (const Rect& r : u.rects()) area += r.width() * r.height();
  EXPECT_EQ(area, 175);
  EXPECT_TRUE(u.contains(12, 12));
  EXPECT_FALSE(u.contains(12, 2));
  plat::Region i = plat::Region::intersect(u, plat::Region({8, 0, 20, 20}));
  EXPECT_EQ(i.bounds(), (Rect{8, 0, 15, 15}));
  // XOR through a clip of overlapping rectangles still goes once a pixel.
  Surface s(20, 20, 0);
  Dc dc(s);
  dc.set_clip(u);
  dc.set_mix(plat::Mix::xor_pen);
  dc.select_pen(plat::Pen::none());
  dc.select_brush(Brush::solid(kWhite));
  dc.rectangle({0, 0, 21, 21});
  EXPECT_EQ(s.get(7, 7), kWhite);
}

}  // namespace
