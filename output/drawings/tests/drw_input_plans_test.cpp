// Tests of the plans of the input model: slab and beam plans, the cantilever plan, the label
// plans, the outline plan and the lower slab plans, on the small building with its inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "output/drawings/drw_generate.h"
#include "output/drawings/drw_plan.h"
#include "output/drawings/drw_prim.h"
#include "output/drawings/tests/drw_fixture.h"

namespace {

using drw_test::DrwTest;
using drw_test::SmallBuilding;

SmallBuilding with_inputs() {
  SmallBuilding b;
  b.inputs = true;
  return b;
}

class DrwInputPlansTest : public DrwTest {
 protected:
  // Draws row's item for floor on paper at the test's print values; its result.
  int32_t paper(int16_t code, int32_t floor) { return paper_drawing(code, floor); }
  int32_t screen(int16_t code, int mode, int32_t floor) { return screen_drawing(code, mode, floor); }
  // The labels (paper) or texts (screen) with that text.
  std::vector<DrwRecord> texts(const std::string& t) const {
    std::vector<DrwRecord> out;
    for (const DrwRecord& r : rec)
      if ((r.what == "label" || r.what == "screen_text") && r.text == t) out.push_back(r);
    return out;
  }
  static PrnPoint paper_of(const DrwPoint& p) { return {10 + 20 + p.x / 100.0, 10 + 20 + p.y / 100.0}; }
  static void expect_at(const DrwRecord& r, double x, double y) {
    EXPECT_NEAR(r.paper[0].x, x, 1e-9) << r.text;
    EXPECT_NEAR(r.paper[0].y, y, 1e-9) << r.text;
  }
  static PSeg& node(int x, int y, int level) { return *outp_cell_node(outp_cell(x, y, level)); }
  static WSeg& seg(int x, int y, int level) { return *outp_cell_segment(outp_cell(x, y, level)); }
  static SSeg& panel(int x, int y, int level) { return *outp_cell_panel(outp_cell(x, y, level)); }
};

TEST_F(DrwInputPlansTest, LabelPlans) {
  load(with_inputs());
  struct Case {
    int16_t code;
    int32_t floor;
    std::vector<std::string> labels;
  } cases[] = {
      {-214, 1, {"0/7/0/0"}}, {-215, 1, {"3/4"}},  {-216, 1, {"Ｘ"}},
      {-217, 1, {"12"}},      {-222, 1, {"150", "0", "0"}}, {-120, 1, {"X<->0"}},
  };
  node(1, 1, 1).special_list[0] = 3;
  node(1, 1, 1).special_list[1] = 4;
  for (const Case& k : cases) {
    rec.clear();
    EXPECT_EQ(paper(k.code, k.floor), 1) << k.code;
    for (const std::string& t : k.labels) EXPECT_FALSE(texts(t).empty()) << k.code << " " << t;
  }
  // An entry with further spans, in attribute 0.
  outp_cell(2, 1, 1)->flags |= 0x10;
  seg(2, 1, 1).special_load[0] = 7 | (2 << 16);
  seg(2, 1, 1).special_load[1] = 0;
  rec.clear();
  paper(-214, 1);
  EXPECT_FALSE(texts("7[2]/0/0/0").empty());
  // The node movement: dx 3.5 mm above, dy 1.0 mm above and dz 1.5 mm below the node.
  rec.clear();
  paper(-222, 1);
  DrwPoint moved{6150, 5000, 0};
  PrnPoint at = paper_of(moved);
  ASSERT_EQ(texts("150").size(), 1u);
  expect_at(texts("150")[0], at.x, at.y + 3.5);
  ASSERT_EQ(texts("0").size(), 2u);
  expect_at(texts("0")[0], at.x, at.y + 1.0);
  expect_at(texts("0")[1], at.x, at.y - 1.5);
  // The cantilever specials in the smallest size class.
  rec.clear();
  paper(-215, 1);
  EXPECT_EQ(texts("3/4")[0].size, 1);
  // A wall-column setting outside the four: no label, the wall still drawn.
  seg(2, 1, 1).wall_column = 7;
  rec.clear();
  paper(-120, 1);
  EXPECT_EQ(texts("X<->0").size(), 4u);
}

TEST_F(DrwInputPlansTest, MiscPlanAnswersByItsLabels) {
  load(with_inputs());
  // Storey 2 has walls but no special load: the check finds nothing, painting draws the walls.
  EXPECT_EQ(screen(-214, drw_mode::check, 2), -1);
  EXPECT_EQ(screen(-214, drw_mode::paint, 2), 1);
  EXPECT_EQ(screen(-214, drw_mode::check, 1), 1);
  EXPECT_EQ(screen(-120, drw_mode::check, 1), 1);
}

TEST_F(DrwInputPlansTest, CantileverSlabCorners) {
  load();
  CantileverSlabBlock e{0, 3, 500, 2000, 1000, 0, 0, {}};
  struct Case {
    const char* what;
    int x, y;
    DrwPoint a, b, d, cc;
  } cases[] = {
      {"along x", 2, 1, {500, 0}, {500, 1000}, {2500, 1000}, {2500, 0}},
      {"along y", 1, 2, {0, 500}, {-1000, 500}, {-1000, 2500}, {0, 2500}},
  };
  for (const Case& k : cases) {
    DrwPoint q[4];
    ASSERT_TRUE(drw_cantilever_corners(k.x, k.y, 1, e, 0, q)) << k.what;
    EXPECT_EQ(q[0], k.a) << k.what;
    EXPECT_EQ(q[1], k.b) << k.what;
    EXPECT_EQ(q[2], k.d) << k.what;
    EXPECT_EQ(q[3], k.cc) << k.what;
  }
  // A skew segment from (0, 0) to (4000, 4000): turned by 45 degrees about its start.
  node(3, 1, 1).x = 4000;
  node(3, 1, 1).y = 4000;
  DrwPoint q[4];
  ASSERT_TRUE(drw_cantilever_corners(2, 1, 1, e, 0, q));
  EXPECT_EQ(q[0], (DrwPoint{353, 353}));
  EXPECT_EQ(q[1], (DrwPoint{-353, 1060}));
  EXPECT_EQ(q[2], (DrwPoint{1060, 2474}));
  EXPECT_EQ(q[3], (DrwPoint{1767, 1767}));
  // A cantilever beam at the end node: that edge follows the beam and nothing turns.
  node(3, 1, 1).cantilever[0].beam_list = 1;
  node(3, 1, 1).cantilever[0].dy = 1000;
  ASSERT_TRUE(drw_cantilever_corners(2, 1, 1, e, 0, q));
  EXPECT_EQ(q[0], (DrwPoint{500, 0}));
  EXPECT_EQ(q[1], (DrwPoint{500, 1000}));
  EXPECT_EQ(q[2], (DrwPoint{4000, 5000}));
  EXPECT_EQ(q[3], (DrwPoint{4000, 4000}));
}

TEST_F(DrwInputPlansTest, CantileverPlan) {
  load(with_inputs());
  EXPECT_EQ(screen(-205, drw_mode::check, 2), 1);
  EXPECT_EQ(screen(-205, drw_mode::check, 1), -1);  // walls alone do not count
  rec.clear();
  EXPECT_EQ(paper(-205, 2), 1);
  // The slab CS1 on Y2 X1-X2 towards +y: grey, its name 1.3 mm above the middle of A and D.
  std::vector<DrwRecord> slabs = of("hatch_polygon");
  ASSERT_EQ(slabs.size(), 1u);
  EXPECT_EQ(slabs[0].brush, 2);
  PrnPoint a = paper_of({500, 5000}), d = paper_of({2500, 6000});
  EXPECT_NEAR(slabs[0].paper[0].x, a.x, 1e-9);
  EXPECT_NEAR(slabs[0].paper[2].y, d.y, 1e-9);
  ASSERT_EQ(texts("CS1").size(), 1u);
  expect_at(texts("CS1")[0], (a.x + d.x) / 2 - 1.5, (a.y + d.y) / 2 + 1.3);  // 3 characters centred
  // The cantilever beam as a medium line from X3 Y2, 1500 mm towards +x; the walls thin.
  bool beam = false;
  for (const DrwRecord& r : of("paper_line"))
    beam |= r.line_type == 2 && r.model[0] == DrwPoint{10000, 5000, 0} && r.model[1] == DrwPoint{11500, 5000, 0};
  EXPECT_TRUE(beam);
  // A side whose slab-list number is 0 draws nothing.
  seg(2, 3, 2).cantilever[0].slab_list = 0;
  rec.clear();
  paper(-205, 2);
  EXPECT_TRUE(of("hatch_polygon").empty());
}

TEST_F(DrwInputPlansTest, SlabPlan) {
  load(with_inputs());
  rec.clear();
  EXPECT_EQ(paper(-201, 2), 1);
  // One label for the region of two panels, between nodes (1, 1) and (5, 3): model (5000, 2500).
  ASSERT_EQ(texts("S1").size(), 1u);
  PrnPoint mid = paper_of({5000, 2500});
  expect_at(texts("S1")[0], mid.x - 1, mid.y + 1.0);
  // Storey 1: the sub-slabs S1 and S2; the middle one without a number has no label.
  rec.clear();
  EXPECT_EQ(paper(-201, 1), 1);
  EXPECT_EQ(texts("S1").size(), 1u);
  EXPECT_EQ(texts("S2").size(), 1u);
  // A panel that starts a region and holds small beams: the region's name twice.
  outp_cell(4, 2, 1)->flags |= panel_flag::slab;
  panel(4, 2, 1).ref_x_index = 4;
  panel(4, 2, 1).ref_y_index = 2;
  rec.clear();
  paper(-201, 1);
  EXPECT_EQ(texts("S1").size(), 2u);
  // The plain building: walls and a beam but no slab: -1, also with its members drawn.
  outp_grid_reset();
  load();
  EXPECT_EQ(screen(-201, drw_mode::check, 1), -1);
  rec.clear();
  EXPECT_EQ(paper(-201, 1), -1);
  EXPECT_FALSE(of("paper_line").empty());
  // Creating draws nothing.
  rec.clear();
  screen(-201, drw_mode::create, 1);
  EXPECT_TRUE(rec.empty());
}

TEST_F(DrwInputPlansTest, BeamPlan) {
  load(with_inputs());
  rec.clear();
  EXPECT_EQ(paper(-202, 1), 1);
  EXPECT_EQ(texts("B1").size(), 2u);
  EXPECT_EQ(texts("G1").size(), 1u);
  // A small beam without a beam-list number is neither drawn nor named.
  panel(4, 2, 1).beam_list[1] = 0;
  rec.clear();
  paper(-202, 1);
  EXPECT_EQ(texts("B1").size(), 1u);
  // An X-running beam whose end nodes coincide: not drawn, but it counts in the check.
  panel(4, 2, 1).beam_list[0] = 0;
  node(5, 3, 1) = node(3, 3, 1);
  rec.clear();
  EXPECT_EQ(paper(-202, 1), -1);
  EXPECT_TRUE(texts("G1").empty());
  EXPECT_EQ(screen(-202, drw_mode::check, 1), 1);
}

TEST_F(DrwInputPlansTest, OutlinePlan) {
  SmallBuilding bare;
  bare.walls.clear();
  bare.beam = {0, 0};
  load(bare);
  EXPECT_EQ(screen(-258, drw_mode::check, 1), 1);  // always something to show
  // The wall on Y1 X1-X2 with an eccentricity of 30 at the layout-3 figure of the print.
  outp_grid_reset();
  SmallBuilding b;
  b.wall_face = 30;
  b.eccentric = true;
  load(b);
  drawing_row(kRowWallPlan, -258);
  c.figure_x = 30.5;
  c.figure_y = 115.25;
  c.print_scale = 200;
  c.frame_margin = 0;
  ASSERT_EQ(drw_generate(c, 1, 1, nullptr, 0, kRowWallPlan, 1), 1);
  std::vector<DrwRecord> walls = of("hatch_polygon");
  ASSERT_FALSE(walls.empty());
  const PrnPoint want[4] = {{50.5, 135.85}, {80.5, 135.85}, {80.5, 134.95}, {50.5, 134.95}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(walls[0].paper[static_cast<size_t>(i)].x, want[i].x, 1e-9) << i;
    EXPECT_NEAR(walls[0].paper[static_cast<size_t>(i)].y, want[i].y, 1e-9) << i;
  }
}

TEST_F(DrwInputPlansTest, RegionBorderNodes) {
  load(with_inputs());
  std::vector<DrwPoint> border;
  ASSERT_EQ(drw_region_border(2, 2, 2, panel(2, 2, 2), border), 1);  // two panels by one
  const DrwPoint want[6] = {{0, 0}, {0, 5000}, {6000, 5000}, {10000, 5000}, {10000, 0}, {6000, 0}};
  ASSERT_EQ(border.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(border[static_cast<size_t>(i)], (DrwPoint{want[i].x, want[i].y, 6000})) << i;
  ASSERT_EQ(drw_region_border(2, 2, 0, panel(2, 2, 0), border), 1);  // one panel
  EXPECT_EQ(border.size(), 4u);
  // A last panel before the first or outside the grid names no region.
  SSeg s = panel(2, 2, 2);
  for (auto [x2, y2] : {std::pair{0, 2}, std::pair{2, -4}, std::pair{40, 2}, std::pair{2, 40}}) {
    s.ref_x_index = static_cast<int16_t>(x2);
    s.ref_y_index = static_cast<int16_t>(y2);
    EXPECT_EQ(drw_region_border(2, 2, 2, s, border), 0) << x2 << " " << y2;
    EXPECT_TRUE(border.empty());
  }
}

TEST_F(DrwInputPlansTest, LowerPlans) {
  load(with_inputs());
  rec.clear();
  EXPECT_EQ(paper(-233, 0), 1);
  // The lower region of one panel at the panel's centre, 1.0 mm up.
  std::vector<DrwRecord> names = texts("LS1");
  ASSERT_EQ(names.size(), 1u);
  PrnPoint centre = paper_of({3000, 2500});
  expect_at(names[0], centre.x - 1.5, centre.y + 1.0);
  // The sub-slabs 1 and 3 of the panel with two small beams.
  rec.clear();
  EXPECT_EQ(paper(-233, 1), 1);
  EXPECT_EQ(texts("LS1").size(), 2u);
  // The lower cantilever slab of side 1 on Y1 X2-X3 lies towards -y.
  rec.clear();
  EXPECT_EQ(paper(-234, 0), 1);
  std::vector<DrwRecord> slabs = of("hatch_polygon");
  ASSERT_EQ(slabs.size(), 1u);
  PrnPoint outer = paper_of({6000, -800});
  EXPECT_NEAR(slabs[0].paper[1].x, outer.x, 1e-9);
  EXPECT_NEAR(slabs[0].paper[1].y, outer.y, 1e-9);
  EXPECT_EQ(screen(-234, drw_mode::check, 0), 1);
  // Walls and no lower cantilever slab: -1 in the check and on paper, the walls drawn.
  EXPECT_EQ(screen(-234, drw_mode::check, 1), -1);
  rec.clear();
  EXPECT_EQ(paper(-234, 1), -1);
  EXPECT_FALSE(of("paper_line").empty());
  // Creating the lower slab plan draws nothing and widens nothing.
  rec.clear();
  itw_draw_width(*itw_row(kRowWallPlan)) = 0;
  screen(-233, drw_mode::create, 0);
  EXPECT_TRUE(rec.empty());
  EXPECT_EQ(itw_draw_width(*itw_row(kRowWallPlan)), 0);
}

TEST_F(DrwInputPlansTest, DamagedPanelRecordsStayInside) {
  load(with_inputs());
  panel(4, 2, 1).beam_count = 9;
  panel(2, 2, 2).ref_x_index = 40;
  panel(2, 2, 0).ref_y_index = -7;
  for (int16_t code : {int16_t{-201}, int16_t{-202}, int16_t{-214}, int16_t{-258}, int16_t{-233}})
    for (int32_t floor : {0, 1, 2}) {
      for (int mode : {0, 1, 2}) screen(code, mode, floor);
      paper(code, floor);
    }
  EXPECT_FALSE(rec.empty());  // drawn, without reading past the records (the sanitizers watch)
}

TEST_F(DrwInputPlansTest, LooksOfTheOutlineCantileverAndLowerCantileverPlans) {
  load(with_inputs());
  for (auto [code, floor] : {std::pair<int16_t, int>{-258, 2}, {-205, 2}, {-234, 0}, {-201, 1}, {-222, 1}}) {
    screen_values();
    c.client = plat::Rect{0, 0, 420, 300};
    drawing_row(kRowWallPlan, code);
    plat::Surface s = paint_png(kRowWallPlan, floor, 420, 300,
                                root_ + "/plan" + std::to_string(-code) + ".png");
    int ink = 0;
    for (uint32_t px : s.pixels) ink += (px & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(ink, 100) << code;
  }
}

}  // namespace
