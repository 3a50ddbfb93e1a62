// Basement diagrams: the moment curve and the foot on a member, the scales, and the pages of
// a one-cell box list (load page, stress sheets by figures a sheet), with frames and records
// whose counts and extents the drawing must not trust.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/tables/box_inp.h"
#include "output/diagrams/dgm_basement.h"
#include "output/diagrams/dgm_pages.h"
#include "output/diagrams/tests/dgm_fixture.h"
#include "output/shell/outp_select.h"

namespace {

using dgm_test::DiagramTest;
using plat::Point;
using plat::PrintOpKind;

TEST(BasementGeometry, FootMomentCurveAndFrameScale) {
  PrnPoint foot;
  EXPECT_EQ(dgm_foot_on_line({1, 1}, {1 + 1e-14, 1}, {5, 5}, foot), 1);
  EXPECT_EQ(foot.x, 1);
  EXPECT_EQ(foot.y, 1);
  EXPECT_EQ(dgm_foot_on_line({0, 0}, {10, 0}, {4, 7}, foot), 0);
  EXPECT_DOUBLE_EQ(foot.x, 4);
  EXPECT_DOUBLE_EQ(foot.y, 0);

  const PrnPoint pts[3] = {{0, 1.3}, {-2.5, 0.7}, {-5, -0.2}};  // a member running to the left
  PrnPoint curve[kMomentSegments + 1];
  EXPECT_EQ(dgm_moment_curve(pts, 3, curve), kMomentSegments);
  EXPECT_EQ(curve[0].x, pts[0].x);
  EXPECT_EQ(curve[0].y, pts[0].y);
  EXPECT_EQ(curve[kMomentSegments].x, pts[2].x);
  EXPECT_EQ(curve[kMomentSegments].y, pts[2].y);
  EXPECT_NEAR(curve[12].x, -2.5, 1e-12);
  EXPECT_NEAR(curve[12].y, 0.7, 1e-12);

  EXPECT_EQ(dgm_frame_scale(250, 130, 10, 5), 25);
  EXPECT_EQ(dgm_frame_scale(250, 130, 0, 5), 26);
  EXPECT_EQ(dgm_frame_scale(250, 130, 10, 0), 25);
  EXPECT_EQ(dgm_frame_scale(250, 130, 0, 0), 0);
}

// A one-cell box: nodes 1 (0, 0), 2 (5, 0), 3 (5, 3), 4 (0, 3); members bottom slab 1-2
// (kind 6), right wall 2-3 (kind 3), top slab 4-3 (kind 4), left wall 1-4 (kind 1) in
// every case and in the load member table; supports at nodes 1 and 2.
struct BoxFixture {
  std::vector<uint8_t> out = std::vector<uint8_t>(kBoxImageSize, 0);
  std::vector<uint8_t> in = std::vector<uint8_t>(kBoxInputSize, 0);

  template <typename T>
  static void put(std::vector<uint8_t>& b, size_t at, T v) {
    std::memcpy(b.data() + at, &v, sizeof v);
  }
  void node(int n, float x, float y) {
    put(out, 452 + 8 * static_cast<size_t>(n), x);
    put(out, 456 + 8 * static_cast<size_t>(n), y);
  }
  void member(size_t at, int i, int j, int kind) {
    put<int16_t>(out, at + 4, static_cast<int16_t>(i));
    put<int16_t>(out, at + 6, static_cast<int16_t>(j));
    put<int16_t>(out, at + 8, static_cast<int16_t>(kind));
  }
  static size_t case_member(int c, int m) { return 1460 + 11648 * static_cast<size_t>(c) + 112 * static_cast<size_t>(m); }
  BoxFixture() {
    std::memcpy(out.data(), "name1", 5);
    std::memcpy(out.data() + 10, "name2", 5);
    put<int16_t>(out, 74, 4);
    put<int16_t>(out, 80, 4);
    put<int16_t>(out, 100, 1);
    put<int16_t>(out, 138, 4);
    put<int16_t>(out, 140, 2);
    put<int16_t>(out, 144, 1);
    put<int16_t>(out, 146, 2);
    node(1, 0, 0);
    node(2, 5, 0);
    node(3, 5, 3);
    node(4, 0, 3);
    const int ends[4][3] = {{1, 2, 6}, {2, 3, 3}, {4, 3, 4}, {1, 4, 1}};
    for (int m = 0; m < 4; ++m) {
      for (int c = 0; c < 8; ++c) member(case_member(c, m), ends[m][0], ends[m][1], ends[m][2]);
      member(156212 + 112 * static_cast<size_t>(m), ends[m][0], ends[m][1], ends[m][2]);
      put<float>(out, case_member(7, m) + 52, 5.f);
      put<float>(out, case_member(7, m) + 56, -5.f);
      put<float>(out, case_member(7, m) + 60, 5.f);
    }
    put<float>(out, case_member(0, 0) + 52, 100.f);  // larger than the combination: not the scale
    put<float>(in, 168, 3.f);                        // earth pressure on side 1 only
    put<float>(in, 128, 10.f);                       // the height limit of the pressure blocks
    put<float>(out, 1268, 10.f);
    put<float>(out, 1272, 20.f);
    in[37] = 2;                                       // no snow case
  }
};

class Basement : public DiagramTest {
 protected:
  void SetUp() override {
    DiagramTest::SetUp();
    OutSelState& s = outp_select_state();
    s.basement_diagrams = 1;
    for (int32_t& c : s.basement_cases) c = 1;
    s.per_sheet = 2;
    ASSERT_NE(open_doc(), nullptr);
  }
  void TearDown() override {
    prn_end_doc(0);
    outp_select_state() = OutSelState{};
    DiagramTest::TearDown();
  }
  void store(const BoxFixture& f) {
    ASSERT_NE(wfc_writ(F_BOX_OUTPUT, 0, 1, f.out.data()), -1);
    ASSERT_NE(wfc_writ(F_BOX_INP, 0, 1, f.in.data()), -1);
  }
  // The pages of a text, in order.
  static std::vector<int> pages_of(const std::string& s) {
    std::vector<int> v;
    for (const plat::PrintOp& op : ops(PrintOpKind::text))
      if (op.text == s) v.push_back(op.page);
    return v;
  }
  static int texts(const std::string& s) {
    int n = 0;
    for (const plat::PrintOp& op : ops(PrintOpKind::text)) n += op.text == s;
    return n;
  }
};

TEST_F(Basement, LoadPageThenTwoSheetsForEveryCaseLeft) {
  store(BoxFixture{});
  ASSERT_EQ(dgm_basement_pages(nullptr, 0), 0);
  // Cases left: dead and live, earth pressure, ground reaction, combination; N and M on one
  // sheet, Q and the deflection on the next.
  const std::vector<int> n = pages_of("Ｎ図 (kN)"), m = pages_of("Ｍ図 (kN.m)"), q = pages_of("Ｑ図 (kN)"),
                         d = pages_of("δ図 (mm)");
  ASSERT_EQ(n.size(), 4u);
  ASSERT_EQ(d.size(), 4u);
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(n[k], 2 + 2 * static_cast<int>(k));
    EXPECT_EQ(m[k], n[k]);
    EXPECT_EQ(q[k], n[k] + 1);
    EXPECT_EQ(d[k], q[k]);
  }
  bool title = false;
  for (const dgm_test::GridText& t : grid_texts())
    if (t.page == 1 && t.column == 22 && t.row == 3 && t.text == "地下室の荷重図") title = true;
  EXPECT_TRUE(title);
  const plat::PrintOp* heading = mm_text("[  水 平 土 圧   ] name1  name2");
  ASSERT_NE(heading, nullptr);
  // Right of the title 地下室の応力図 at the same height, not under it.
  EXPECT_EQ(heading->points[0], (Point{1000, 1880}));
  EXPECT_EQ(texts("[  水 平 土 圧   ] name1  name2"), 4);
  EXPECT_EQ(texts("土圧"), 1);  // the earth block of the left wall on the load page
}

// Water above the box stands on the top slab: the load page draws it there (水圧) beside the
// water on the wall, as the design loads the slab with it; without the buoyancy considered
// the water acts on the wall alone. One cell of 5.0 m, walls and top slab of 30 cm, 10 m
// between the slabs, water at 12.0 m: 10 x (12.0 - 10.15) x 5.3 / 5.0 = 19.61 kN/m.
TEST_F(Basement, WaterAboveTheBoxIsDrawnOnTheTopSlab) {
  for (const uint8_t buoyancy : {1, 2}) {
    SCOPED_TRACE(buoyancy);
    BoxFixture f;
    f.in[35] = buoyancy;
    BoxFixture::put<int16_t>(f.in, 54, 1);
    BoxFixture::put<float>(f.in, 112, 5.0f);
    for (size_t k = 0; k < 6; ++k) BoxFixture::put<float>(f.in, 132 + 4 * k, 30.0f);
    BoxFixture::put<float>(f.in, 172, 12.0f);
    BoxFixture::put<float>(f.in, 196, 10.0f);
    BoxInp list;
    std::memcpy(&list, f.in.data(), sizeof list);
    EXPECT_NEAR(box_water_on_top(list), buoyancy == 1 ? 10 * 1.85 * 5.3 / 5.0 : 0.0, 1e-4);
    store(f);
    ASSERT_EQ(dgm_basement_pages(nullptr, 0), 0);
    // The pages add up: the first list's two blocks, then the second's one.
    EXPECT_EQ(texts("水圧"), buoyancy == 1 ? 2 : 3);
  }
}

// Every sheet, the load page and each sheet of figures, one or two or four a sheet, carries one
// page header, and the numbers follow the sheets without a gap (a header printed at a sheet's
// start and again at its end put two numbers on every sheet after the first and skipped one).
TEST_F(Basement, OneHeaderASheetAndNoNumberSkipped) {
  store(BoxFixture{});
  for (int per_sheet : {1, 2, 4}) {
    SCOPED_TRACE(per_sheet);
    outp_select_state().per_sheet = per_sheet;
    prn_end_page();
    plat::print_recording_start();
    dgm_basement_pages(nullptr, 0);
    std::map<int, std::vector<int>> numbers;  // device page -> the numbers printed on it
    std::set<int> pages;
    for (const plat::PrintOp& op : ops(PrintOpKind::text)) {
      pages.insert(op.page);
      if (op.text.rfind("PAGE ", 0) == 0) numbers[op.page].push_back(std::atoi(op.text.c_str() + 5));
    }
    ASSERT_GE(pages.size(), 3u);
    int previous = 0;
    for (int page : pages) {
      SCOPED_TRACE(page);
      ASSERT_EQ(numbers[page].size(), 1u);
      if (previous != 0) {
        EXPECT_EQ(numbers[page][0], previous + 1);
      }
      previous = numbers[page][0];
    }
  }
}

TEST_F(Basement, FiguresASheetAndTheSwitch) {
  store(BoxFixture{});
  for (int stored : {0, 3, 7}) {
    outp_select_state().per_sheet = stored;
    prn_end_page();
    plat::print_recording_start();
    dgm_basement_pages(nullptr, 0);
    const std::vector<int> n = pages_of("Ｎ図 (kN)"), d = pages_of("δ図 (mm)");
    ASSERT_EQ(n.size(), 4u) << stored;
    for (size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(d[k], n[k]) << stored;  // four figures a sheet
      if (k > 0) {
        EXPECT_GT(n[k], n[k - 1]) << stored;
      }
    }
    EXPECT_EQ(pages_of("Ｍ図 (kN.m)"), n);
  }
  outp_select_state().basement_diagrams = 0;
  plat::print_recording_start();
  dgm_basement_pages(nullptr, 0);
  EXPECT_TRUE(ops(PrintOpKind::text).empty());
  EXPECT_TRUE(ops(PrintOpKind::line).empty());
}

TEST_F(Basement, MomentCurveOfTheCombinationScale) {
  BoxFixture f;
  BoxRecord out;
  out.bytes = f.out;
  dgm_basement_value_scales(out);
  EXPECT_EQ(dgm_basement_scales().moment, 2);  // 10 mm for the combination's 5, not case 0's 100
  prn_text_mm({0, 0}, " ");  // the page begun
  plat::print_recording_start();
  const PrnPoint p[2] = {{10, 10}, {60, 10}};
  dgm_basement_member(out, 7, 1, 0, p);
  const std::vector<plat::PrintOp> lines = ops(PrintOpKind::line);
  ASSERT_GE(lines.size(), 24u);
  EXPECT_EQ(lines[0].points[0], (Point{100, 200}));   // P_i lifted by M_i s
  EXPECT_EQ(lines[23].points[1], (Point{600, 0}));    // P_j less M_j s
}

TEST_F(Basement, DegenerateFramesAndCountsBeyondTheRecord) {
  BoxFixture f;
  for (int n = 1; n <= 4; ++n) f.node(n, 0, n == 1 || n == 2 ? 0.f : 3.f);  // every node on x = 0
  BoxFixture::put<int16_t>(f.out, 80, 30000);
  BoxFixture::put<int16_t>(f.out, 138, 30000);
  BoxFixture::put<int16_t>(f.out, 140, 500);
  BoxFixture::put<int16_t>(f.out, 74, 30000);
  BoxFixture::put<int16_t>(f.out, 1460 + 4, 9999);  // a member naming a node past the table
  f.in[33] = 200;  // more point loads than the record holds
  store(f);
  ASSERT_EQ(dgm_basement_pages(nullptr, 0), 0);
  EXPECT_GT(ops(PrintOpKind::line).size(), 0u);
}

}  // namespace
