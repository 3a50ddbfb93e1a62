// Print drawing primitives: millimetres to 0.1 mm, the drawing font, line types and brushes,
// outlines, circles, the spline curve and segment clipping; the demo page read back.
#include "output/print/prn_draw.h"

#include <gtest/gtest.h>

#include <cmath>

#include "output/print/prn_page.h"
#include "output/print/tests/print_support.h"

using namespace verta_test;

namespace {

using plat::Point;
using plat::PrintOpKind;

// Drives the millimetre drawing calls on an open print document and checks the operations the
// platform layer records, not pixels. Most tests open a document, draw, then filter the recording
// by kind; restarting the recording drops earlier operations so that counts start afresh. Pens,
// brushes, font and line types live in one shared print state, and the first primitive on a page
// starts that page and resets them. Settings therefore have to follow a first drawing call.
// Clipping works on plain numbers and needs no document, and the demo page is checked by reading
// the finished PDF back.
class PrintDrawing : public PrintTest {};

TEST_F(PrintDrawing, CircleAndOutlinesInTenthsOfAMillimetre) {
  ASSERT_NE(open_doc(), nullptr);
  ASSERT_EQ(prn_circle_mm({100, 50}, 2.5), 0);
  std::vector<plat::PrintOp> circles = ops(PrintOpKind::ellipse);
  ASSERT_EQ(circles.size(), 1u);
  // Centre 100, 50 with radius 2.5 spans x 97.5 to 102.5 and y 47.5 to 52.5. The first corner
  // carries the larger y because y grows upward from the page's bottom edge, which is where the
  // viewport origin is put.
  EXPECT_EQ(circles[0].points, (std::vector<Point>{{975, 525}, {1025, 475}}));
  EXPECT_EQ(circles[0].map, plat::MapMode::lometric);
  EXPECT_EQ(prn_state().grid.dc->viewport_origin(), (Point{0, prn_state().grid.dc->caps().vert_res}));

  // 0.05 mm is 0.5 units and becomes 0, and 1.99 mm is 19.9 and becomes 19. The negative value
  // tells truncation from flooring: -1.9 gives -1, not -2.
  const PrnPoint tri[3] = {{0.05, 1.99}, {-0.19, 2}, {3, 4}};  // truncated toward zero
  ASSERT_EQ(prn_polyline_mm(3, tri), 0);
  ASSERT_EQ(prn_polyline_mm(2, tri), 0);
  // A single point succeeds but records nothing, so only two polylines are found below. Three
  // points are closed by repeating the first, while two stay an open line.
  ASSERT_EQ(prn_polyline_mm(1, tri), 0);
  std::vector<plat::PrintOp> lines = ops(PrintOpKind::polyline);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].points, (std::vector<Point>{{0, 19}, {-1, 20}, {30, 40}, {0, 19}}));
  EXPECT_EQ(lines[1].points, (std::vector<Point>{{0, 19}, {-1, 20}}));

  plat::print_recording_start();
  // The count is of segments, not points: 2 reads all three points and joins each to the next,
  // without closing the figure.
  ASSERT_EQ(prn_segments_mm(2, tri), 0);
  lines = ops(PrintOpKind::line);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].points, (std::vector<Point>{{-1, 20}, {30, 40}}));

  const Point dev[3] = {{10, 10}, {20, 10}, {20, 30}};
  // Unlike prn_polyline_mm, the device-unit call reports a single point as a failure. Three points
  // are again closed into four.
  EXPECT_EQ(prn_draw_lines(dev, 1), -1);
  EXPECT_EQ(prn_draw_lines(dev, 3), 0);
  EXPECT_EQ(ops(PrintOpKind::polyline).back().points.size(), 4u);
  // The argument 1 aborts the document, so no PDF is written; 0 would finish it.
  prn_end_doc(1);
}

TEST_F(PrintDrawing, TheDrawingFontFromPointsAndAngle) {
  struct Case {
    int dpi, size, height;
  };
  // At 300 dpi, size 10 gives 10 * 300 / 72 = 41.67, hence -42, and size 7 gives 29.17, hence -29.
  // At 600 dpi the height does not double but stays near the 300 dpi value.
  for (Case c : {Case{300, 10, -42}, Case{600, 10, -41}, Case{300, 7, -29}}) {
    ASSERT_NE(open_doc(c.dpi), nullptr);
    prn_text_mm({10, 10}, "start");  // the page's start resets the drawing font
    prn_set_draw_font(30, 0, c.size);
    plat::print_recording_start();
    ASSERT_EQ(prn_text_mm({20, 30}, "三十度"), 0);
    std::vector<plat::PrintOp> t = ops(PrintOpKind::text);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].font.height, c.height) << c.dpi;
    // The angle is stored in tenths of a degree with its sign turned: 30 becomes -300.
    EXPECT_EQ(t[0].font.escapement, -300);
    EXPECT_EQ(t[0].font.face, "ＭＳ ゴシック");
    EXPECT_EQ(t[0].points[0], (Point{200, 300}));
    prn_end_doc(1);
  }
}

TEST_F(PrintDrawing, LineTypesAndBrushesReachTheirPensAndFills) {
  ASSERT_NE(open_doc(), nullptr);
  const PrnPoint seg[2] = {{0, 0}, {10, 0}};
  // This line only gets the page started; otherwise the page start inside the loop would reset the
  // first line type set there.
  prn_polyline_mm(2, seg);
  struct Pen {
    plat::PenStyle style;
    int width;
  };
  // The index is the line type. Types 1 to 3 differ only in width, and the patterned types 4 to 7
  // all keep width 1.
  const Pen pens[8] = {{plat::PenStyle::null, 1},  {plat::PenStyle::solid, 1}, {plat::PenStyle::solid, 3},
                       {plat::PenStyle::solid, 6}, {plat::PenStyle::dot, 1},   {plat::PenStyle::dash, 1},
                       {plat::PenStyle::dash_dot, 1}, {plat::PenStyle::dash_dot_dot, 1}};
  for (int t = 0; t < 8; ++t) {
    prn_line_type(t);
    prn_polyline_mm(2, seg);
    const plat::PrintOp& op = plat::print_recording().back();
    EXPECT_EQ(op.pen.style, pens[t].style) << t;
    EXPECT_EQ(op.pen.width, pens[t].width) << t;
  }
  // The current type again changes nothing, not even the selected set.
  ASSERT_EQ(prn_state().grid.current_set, kPrnSetDrawing);
  // Setting a type that differs drops the selection back to the grid set, as type 6 shows next;
  // repeating the current one must leave the drawing set selected.
  EXPECT_EQ(prn_line_type(7), 0);
  EXPECT_EQ(prn_state().grid.current_set, kPrnSetDrawing);
  prn_line_type(6);
  EXPECT_EQ(prn_state().grid.current_set, kPrnSetGrid);
  prn_line_type(7);
  // Unknown line types and slots change nothing.
  EXPECT_EQ(prn_set_line_type(1, 8), -1);
  EXPECT_EQ(prn_set_line_type(3, 1), -1);
  EXPECT_EQ(prn_set_line_type(1, -1), -1);
  // prn_line_type works on slot 1, so the 7 set before the refused calls must still be there.
  EXPECT_EQ(prn_state().grid.line_type[1], 7);
  EXPECT_EQ(prn_set_line_type(0, 2), 2);

  using plat::Hatch;
  struct Fill {
    int kind;
    plat::BrushStyle style;
    Hatch hatch;
    uint32_t colour;
  };
  // Kind 11 is unknown and fills white like kind 0, yet prn_set_brush still returns 11. The hatch
  // given in the solid rows is only a filler and is not compared.
  const Fill fills[] = {
      {1, plat::BrushStyle::solid, Hatch::horizontal, 0},        {2, plat::BrushStyle::solid, Hatch::horizontal, 0xDFDFDF},
      {3, plat::BrushStyle::solid, Hatch::horizontal, 0xBDBDBD}, {4, plat::BrushStyle::hatched, Hatch::bdiagonal, 0},
      {5, plat::BrushStyle::hatched, Hatch::fdiagonal, 0},       {6, plat::BrushStyle::hatched, Hatch::diagcross, 0},
      {7, plat::BrushStyle::hatched, Hatch::vertical, 0},        {8, plat::BrushStyle::hatched, Hatch::horizontal, 0},
      {9, plat::BrushStyle::hatched, Hatch::cross, 0},           {10, plat::BrushStyle::solid, Hatch::horizontal, 0xF6F6F6},
      {0, plat::BrushStyle::solid, Hatch::horizontal, 0xFFFFFF}, {11, plat::BrushStyle::solid, Hatch::horizontal, 0xFFFFFF},
  };
  const PrnPoint sq[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  for (const Fill& f : fills) {
    EXPECT_EQ(prn_set_brush(f.kind, 3), f.kind);
    ASSERT_EQ(prn_polygon_mm(4, sq), 0);
    const plat::PrintOp& op = plat::print_recording().back();
    EXPECT_EQ(op.brush.style, f.style) << f.kind;
    if (f.style == plat::BrushStyle::hatched) {
      EXPECT_EQ(op.brush.hatch, f.hatch) << f.kind;
    }
    EXPECT_EQ(op.brush.colour, f.colour) << f.kind;
    // The second argument of prn_set_brush is the outline's line type: type 3 is the solid pen of
    // width 6.
    EXPECT_EQ(op.pen.width, 6);
  }
  prn_end_doc(1);
}

TEST_F(PrintDrawing, ThePageStartResetsFontPensAndBrush) {
  ASSERT_NE(open_doc(), nullptr);
  prn_line_type(3);  // before the page: lost
  prn_set_draw_font(90, 0, 20);
  prn_set_brush(5, 2);
  const PrnPoint seg[2] = {{0, 0}, {10, 0}};
  prn_polyline_mm(2, seg);
  prn_text_mm({0, 0}, "x");
  prn_circle_mm({5, 5}, 1);
  std::vector<plat::PrintOp> rec = plat::print_recording();
  ASSERT_EQ(rec.size(), 5u);  // start_doc, start_page, polyline, text, ellipse
  EXPECT_EQ(rec[2].pen.width, 1);
  // This 20 is the reset height, not the size 20 asked for above; a size set by prn_set_draw_font
  // comes out negative.
  EXPECT_EQ(rec[3].font.height, 20);
  EXPECT_EQ(rec[3].font.escapement, 0);
  EXPECT_EQ(rec[4].brush.colour, 0u);
  EXPECT_EQ(rec[4].brush.style, plat::BrushStyle::solid);
  prn_end_doc(1);
}

TEST_F(PrintDrawing, WhileCountingNothingIsDrawnAndNoRowIsUsed) {
  ASSERT_NE(open_doc(), nullptr);
  prn_set_counting(1);
  const PrnPoint pts[3] = {{0, 0}, {10, 0}, {10, 10}};
  const Point dev[2] = {{0, 0}, {1, 1}};
  EXPECT_EQ(prn_text_mm({1, 1}, "x"), -1);
  EXPECT_EQ(prn_polygon_mm(3, pts), -1);
  EXPECT_EQ(prn_circle_mm({1, 1}, 1), -1);
  EXPECT_EQ(prn_draw_lines(dev, 2), -1);
  // While counting, the open-line calls and the spline report success, whereas text, polygon,
  // circle and device lines return -1. A caller cannot read -1 as a device failure in this pass.
  EXPECT_EQ(prn_polyline_mm(3, pts), 0);
  EXPECT_EQ(prn_segments_mm(2, pts), 0);
  EXPECT_EQ(prn_spline_curve(3, pts), 0);
  EXPECT_EQ(prn_rows_used(), 0);
  EXPECT_EQ(plat::print_recording().size(), 1u);  // the document's start only
  // Even a normal end writes no file here, because no page was ever started.
  prn_end_doc(0);
  EXPECT_FALSE(out_exists());
}

TEST_F(PrintDrawing, TheSplineCurvePassesThroughItsPoints) {
  ASSERT_NE(open_doc(), nullptr);
  const PrnPoint pts[4] = {{10, 10}, {20, 30}, {35, 15}, {50, 40}};
  ASSERT_EQ(prn_spline_curve(4, pts), 0);
  std::vector<plat::PrintOp> segs = ops(PrintOpKind::line);
  ASSERT_EQ(segs.size(), 80u);
  EXPECT_EQ(segs.front().points[0], (Point{100, 100}));
  EXPECT_EQ(segs.back().points[1], (Point{500, 400}));
  for (size_t i = 1; i < segs.size(); ++i) EXPECT_EQ(segs[i].points[0], segs[i - 1].points[1]);

  double x[4], y[4], z[4];
  for (int i = 0; i < 4; ++i) x[i] = pts[i].x, y[i] = pts[i].y;
  // Setup fills z, one value per point and zero at both ends, and has to run before
  // prn_spline_eval, which reads it.
  ASSERT_EQ(prn_spline_setup(x, y, z, 4), 0);
  EXPECT_EQ(z[0], 0);
  EXPECT_EQ(z[3], 0);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(prn_spline_eval(x[i], x, y, z, 4), y[i], 1e-9);
  // Points on a line stay on it.
  double lx[3] = {0, 1, 3}, ly[3] = {1, 3, 7}, lz[3];
  // The points lie on y = 2x + 1 at uneven spacing, so x = 2 must give 5.
  ASSERT_EQ(prn_spline_setup(lx, ly, lz, 3), 0);
  EXPECT_NEAR(prn_spline_eval(2, lx, ly, lz, 3), 5, 1e-12);

  // Points the spline cannot take: an open line through them; two points: one segment.
  plat::print_recording_start();
  // These x values fall, and the spline needs them strictly rising. The fallback draws separate
  // segments, since prn_polyline_mm would close three points into a triangle.
  const PrnPoint back[3] = {{30, 0}, {20, 5}, {10, 0}};
  ASSERT_EQ(prn_spline_curve(3, back), 0);
  segs = ops(PrintOpKind::line);
  ASSERT_EQ(segs.size(), 2u);
  EXPECT_EQ(segs[1].points, (std::vector<Point>{{200, 50}, {100, 0}}));
  EXPECT_TRUE(ops(PrintOpKind::polyline).empty());
  ASSERT_EQ(prn_spline_curve(2, back), 0);
  EXPECT_EQ(ops(PrintOpKind::polyline).size(), 1u);
  // The nines are markers: a refused setup must leave z as it was. Two points are too few, and
  // equal x values are refused as well.
  double dz[3] = {9, 9, 9};
  EXPECT_EQ(prn_spline_setup(lx, ly, dz, 2), -1);
  const double same[3] = {0, 1, 1};
  EXPECT_EQ(prn_spline_setup(same, ly, dz, 3), -1);
  EXPECT_EQ(dz[1], 9);
  prn_end_doc(1);
}

TEST_F(PrintDrawing, SegmentsAreClippedToTheFrame) {
  // The last two entries are the x maximum, 100, and the y maximum, 50.
  const int32_t frame[4] = {0, 0, 100, 50};
  struct Case {
    PrnPoint a, b;
    int ret;
    PrnPoint ca, cb;
  };
  // In the second case the line climbs 20 over 100, so at x = 100 it has reached y = 20. In the
  // corner case the left edge is met at (0, 50), already on the top edge, so both ends fall
  // together and the result is still 0.
  const Case cases[] = {
      {{10, 10}, {90, 40}, 0, {10, 10}, {90, 40}},     // inside: unchanged
      {{50, 10}, {150, 30}, 0, {50, 10}, {100, 20}},   // to the right: outer end at x max
      {{-50, 10}, {50, 30}, 0, {0, 20}, {50, 30}},     // from the left
      {{50, 25}, {50, 80}, 0, {50, 25}, {50, 50}},     // through the top
      {{-10, -20}, {150, -20}, 1, {-10, -20}, {150, -20}},  // wholly below
      {{-50, 25}, {150, 25}, 0, {0, 25}, {100, 25}},   // across, left to right
      {{-10, 40}, {20, 70}, 0, {0, 50}, {0, 50}},      // over the top-left corner: left, then the top
      {{50, 60}, {110, 0}, 0, {60, 50}, {100, 10}},    // in at the top, out at the right
      {{200, 200}, {300, 300}, 1, {200, 200}, {300, 300}},  // far away
  };
  for (const Case& c : cases) {
    // The call writes the clipped ends back through its pointers, so it gets copies. With result 1
    // both points keep their values.
    PrnPoint a = c.a, b = c.b;
    EXPECT_EQ(prn_clip_segment(frame, &a, &b), c.ret) << c.a.x << "," << c.a.y;
    EXPECT_NEAR(a.x, c.ca.x, 1e-9);
    EXPECT_NEAR(a.y, c.ca.y, 1e-9);
    EXPECT_NEAR(b.x, c.cb.x, 1e-9);
    EXPECT_NEAR(b.y, c.cb.y, 1e-9);
  }
}

// The demo page: grid text and rules, the ten brushes, the line types, a text at 30 degrees,
// then a cover page. VERTA_KEEP_PDF keeps it to look at.
TEST_F(PrintDrawing, TheDemoPage) {
  ASSERT_NE(open_doc(), nullptr);
  prn_set_header_title("デモ");
  prn_set_page(1);
  prn_page_header(1);
  prn_text(4, 3, "グリッドの文字 ABC 123");
  prn_hrule(4, 5, 60);
  // A vertical rule runs from the centre of the row above its first to the centre of the row below
  // its last: rows 6 to 9 reach from 5 to 10 and so meet both horizontal rules. Column 64 is where
  // those end, 4 + 60.
  prn_vrule(4, 6, 4);
  prn_vrule(64, 6, 4);
  prn_hrule(4, 10, 60);
  prn_text(6, 7, "罫線の中の文字");
  for (int k = 1; k <= 10; ++k) {
    prn_set_brush(k, 1);
    // Squares 20 mm wide every 25 mm: the tenth runs from 235 to 255. Their labels at y 58 sit
    // below them, as y grows upward.
    double x = 10 + (k - 1) * 25;
    const PrnPoint sq[4] = {{x, 60}, {x + 20, 60}, {x + 20, 80}, {x, 80}};
    prn_polygon_mm(4, sq);
    prn_set_draw_font(0, 0, 8);
    prn_text_mm({x, 58}, plat::sformat("brush %d", k));
  }
  for (int t = 1; t <= 7; ++t) {
    prn_line_type(t);
    double y = 50 - t * 5;
    const PrnPoint seg[2] = {{10, y}, {90, y}};
    prn_polyline_mm(2, seg);
    prn_text_mm({95, y + 1.5}, plat::sformat("line type %d", t));
  }
  prn_line_type(1);
  prn_set_brush(2, 1);
  prn_circle_mm({150, 30}, 8);
  const PrnPoint curve[5] = {{170, 10}, {185, 40}, {200, 20}, {215, 45}, {230, 15}};
  prn_spline_curve(5, curve);
  prn_set_draw_font(30, 0, 12);
  prn_text_mm({240, 20}, "三十度の文字");
  prn_new_page();
  PrnFont cover;
  cover.height = 600;
  cover.weight = 700;
  cover.italic = 1;
  cover.face = "ＭＳ 明朝";
  prn_signature_block(cover, "ヴェルタ４", "テスト邸", "設計 太郎");
  // The file has to be finished before it can be read back.
  prn_end_doc(0);
  std::vector<PdfPage> pages = read_pdf(out_);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NE(pages[0].text.find(u8s(u8"罫線の中の文字")), std::string::npos);
  EXPECT_NE(pages[0].text.find("brush 10"), std::string::npos);
  EXPECT_NE(pages[0].text.find("line type 7"), std::string::npos);
  EXPECT_NE(pages[1].text.find(u8s(u8"構造設計者名")), std::string::npos);
}

}  // namespace
