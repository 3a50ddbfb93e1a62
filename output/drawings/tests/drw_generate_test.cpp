// Tests of the drawing generator, the wall outline plan, the grid lines and the member drawers.
#include "output/drawings/drw_generate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "output/drawings/drw_plan.h"
#include "output/drawings/drw_prim.h"
#include "output/drawings/tests/drw_fixture.h"

namespace {

using drw_test::DrwTest;
using drw_test::SmallBuilding;

TEST(DrwKinds, EveryCodeOfTheCatalogue) {
  struct Case {
    int32_t code;
    int index;
    DrawingKind kind;
  };
  const Case cases[] = {
      {-100, 0, DK_WALL_OUTLINE_PLAN},     {-201, 1, DK_SLAB_PLAN},
      {-202, 2, DK_BEAM_PLAN},             {-203, 3, DK_WALL_AXIAL_PLAN},
      {-104, 4, DK_WALL_LENGTH_PLAN},      {-205, 5, DK_CANTILEVER_PLAN},
      {-306, 6, DK_WALL_ELEVATION},        {-307, 7, DK_LOAD_WALL_ELEVATION},
      {-351, 51, DK_LOAD_WALL_ELEVATION},  {-408, 8, DK_STRESS_ELEVATION},
      {-409, 9, DK_MOMENT_DIAGRAM},        {-452, 52, DK_MOMENT_DIAGRAM},
      {-453, 53, DK_MOMENT_DIAGRAM},       {-454, 54, DK_MOMENT_DIAGRAM},
      {-455, 55, DK_MOMENT_DIAGRAM},       {-456, 56, DK_MOMENT_DIAGRAM},
      {-462, 62, DK_MOMENT_DIAGRAM},       {-410, 10, DK_NODE_MOMENT_DIAGRAM},
      {-411, 11, DK_NODE_MOMENT_DIAGRAM},  {-412, 12, DK_COLLAPSE_MOMENT_DIAGRAM},
      {-413, 13, DK_COLLAPSE_MOMENT_DIAGRAM}, {-214, 14, DK_MISC_PLAN},
      {-215, 15, DK_MISC_PLAN},            {-216, 16, DK_MISC_PLAN},
      {-217, 17, DK_MISC_PLAN},            {-222, 22, DK_MISC_PLAN},
      {-318, 18, DK_BEAM_BAR_ELEVATION},   {-319, 19, DK_INFLECTION_ELEVATION},
      {-120, 20, DK_WALL_COLUMN_PLAN},     {-221, 21, DK_BEAM_SECTION_PLAN},
      {-123, 23, DK_WALL_BAR_PLAN},        {-124, 24, DK_WALL_SHEAR_BAR_PLAN},
      {-230, 30, DK_FOUNDATION_REACTION_PLAN}, {-231, 31, DK_FOOTING_PLAN},
      {-232, 32, DK_FOUNDATION_LOAD_PLAN}, {-233, 33, DK_LOWER_SLAB_PLAN},
      {-234, 34, DK_LOWER_CANTILEVER_PLAN}, {-235, 35, DK_SEISMIC_AXIAL_PLAN},
      {-457, 57, DK_SECTION_RATIO_DIAGRAM}, {-460, 60, DK_SECTION_RATIO_DIAGRAM},
      {-461, 61, DK_SECTION_RATIO_DIAGRAM}, {-258, 58, DK_OUTLINE_PLAN},
      {-359, 59, DK_OUTLINE_ELEVATION},    {-463, 63, DK_BENDING_RESISTANCE_DIAGRAM},
      {-464, 64, DK_BENDING_RESISTANCE_DIAGRAM},
      // Codes without a drawing.
      {-226, 26, DK_NONE}, {-240, 40, DK_NONE}, {-150, 50, DK_NONE}, {63, -1, DK_NONE},
      {-901, 1, DK_SLAB_PLAN},  // kind index alone; the shell never hands these pages here
  };
  for (const Case& k : cases) {
    EXPECT_EQ(drw_kind_index(k.code), k.index) << k.code;
    EXPECT_EQ(drw_kind(k.code), k.kind) << k.code;
  }
}

class DrwGenerateTest : public DrwTest {};

TEST_F(DrwGenerateTest, CodesWithoutADrawingDrawNothing) {
  load();
  screen_values();
  for (int16_t code : {int16_t{-226}, int16_t{-240}, int16_t{-150}, int16_t{63}}) {
    drawing_row(kRowWallPlan, code);
    for (int mode : {0, 1, 2}) EXPECT_EQ(drw_generate(c, 0, mode, nullptr, 0, kRowWallPlan, 1), -1) << code;
    EXPECT_EQ(drw_generate(c, 1, 1, nullptr, 0, kRowWallPlan, 1), -1) << code;
  }
  EXPECT_TRUE(rec.empty());
  EXPECT_EQ(drw_generate(c, 0, 0, nullptr, 0, 999, 1), -1);  // no such row
}

TEST_F(DrwGenerateTest, WallOutlinePlanOnPaper) {
  load();
  paper_values();
  drawing_row(kRowWallPlan, -100);
  ASSERT_EQ(drw_generate(c, 1, 1, nullptr, 0, kRowWallPlan, 1), 1);
  std::vector<DrwRecord> lines = of("paper_line");
  std::vector<DrwRecord> labels = of("label");
  ASSERT_EQ(lines.size(), 5u);
  ASSERT_EQ(labels.size(), 5u);
  // X-running walls first (Y1 X1-X2, Y1 X2-X3, Y2 X1-X2), then Y-running (X1, X3).
  EXPECT_EQ(lines[0].line_type, 2);
  EXPECT_DOUBLE_EQ(lines[0].paper[0].x, 30);
  EXPECT_DOUBLE_EQ(lines[0].paper[0].y, 30);
  EXPECT_DOUBLE_EQ(lines[0].paper[1].x, 90);
  EXPECT_DOUBLE_EQ(lines[0].paper[1].y, 30);
  EXPECT_EQ(labels[0].text, "W18");
  EXPECT_EQ(labels[0].size, 0);
  EXPECT_EQ(labels[0].align, 1);
  EXPECT_DOUBLE_EQ(labels[0].paper[0].x, 58.5);
  EXPECT_DOUBLE_EQ(labels[0].paper[0].y, 31.0);
  EXPECT_DOUBLE_EQ(lines[2].paper[0].y, 80);
  EXPECT_DOUBLE_EQ(lines[3].paper[0].x, 30);  // X1 Y1-Y2
  EXPECT_DOUBLE_EQ(lines[3].paper[1].y, 80);
  EXPECT_DOUBLE_EQ(lines[4].paper[0].x, 130);
}

TEST_F(DrwGenerateTest, WallOutlinePlanOnScreenInItsThreeModes) {
  load();
  screen_values();
  ItemWork& w = drawing_row(kRowWallPlan, -100);
  // Check: an answer and nothing recorded.
  EXPECT_EQ(drw_generate(c, 0, 0, nullptr, 0, kRowWallPlan, 1), 1);
  EXPECT_TRUE(rec.empty());
  // Create: nothing painted, the extent from 0 x 0 to 335 x 240.
  EXPECT_EQ(itw_draw_width(w), 0);
  EXPECT_EQ(drw_generate(c, 0, 1, nullptr, 0, kRowWallPlan, 1), 1);
  EXPECT_EQ(itw_draw_width(w), 335);
  EXPECT_EQ(itw_draw_height(w), 240);
  EXPECT_TRUE(of("screen_text").empty());
  ASSERT_EQ(of("screen_line").size(), 5u);
  EXPECT_EQ(of("screen_line")[0].mode, 1);
  // Paint: the dotted grid first, then each wall and its name.
  rec.clear();
  plat::Surface s(400, 300, 0xFFFFFF);
  plat::Dc dc(s);
  EXPECT_EQ(drw_generate(c, 0, 2, &dc, 0, kRowWallPlan, 1), 1);
  std::vector<DrwRecord> lines = of("screen_line");
  ASSERT_EQ(lines.size(), 7u + 5u);  // four X spans and three Y spans, five walls
  for (int i = 0; i < 7; ++i) EXPECT_EQ(lines[i].pen_style, static_cast<int>(plat::PenStyle::dot)) << i;
  const DrwRecord& wall = lines[7];
  EXPECT_EQ(wall.pen_width, 2);
  EXPECT_EQ(wall.pen_style, static_cast<int>(plat::PenStyle::solid));
  EXPECT_EQ(wall.screen[0], (plat::Point{105, 160}));
  EXPECT_EQ(wall.screen[1], (plat::Point{225, 160}));
  std::vector<DrwRecord> names = of("screen_text");
  ASSERT_EQ(names.size(), 5u);
  EXPECT_EQ(names[0].text, "W18");
  EXPECT_EQ(names[0].size, 10);
  EXPECT_EQ(names[0].screen[0], (plat::Point{158, 154}));
  // The wall's line reached the surface in the text colour.
  EXPECT_EQ(s.get(150, 160) & 0xFFFFFF, 0u);
}

TEST_F(DrwGenerateTest, FloorWithoutWalls) {
  SmallBuilding b;
  b.walls.clear();
  load(b);
  screen_values();
  drawing_row(kRowWallPlan, -100);
  EXPECT_EQ(drw_generate(c, 0, 0, nullptr, 0, kRowWallPlan, 1), -1);
  EXPECT_EQ(drw_generate(c, 0, 1, nullptr, 0, kRowWallPlan, 1), -1);
  EXPECT_TRUE(rec.empty());
  plat::Surface s(400, 300, 0xFFFFFF);
  plat::Dc dc(s);
  EXPECT_EQ(drw_generate(c, 0, 2, &dc, 0, kRowWallPlan, 1), -1);
  EXPECT_EQ(of("screen_line").size(), 7u);  // the grid lines still
  paper_values();
  EXPECT_EQ(drw_generate(c, 1, 1, nullptr, 0, kRowWallPlan, 1), -1);
  // The ground floor holds no walls either.
  EXPECT_EQ(drw_generate(c, 0, 0, nullptr, 0, kRowWallPlan, 0), -1);
}

TEST_F(DrwGenerateTest, WallWithoutListIsDrawnWithoutAName) {
  load();
  paper_values();
  drawing_row(kRowWallPlan, -100);
  wfc_del(F_WLIST);  // every wall's list number now lies past the end
  ASSERT_EQ(drw_generate(c, 1, 1, nullptr, 0, kRowWallPlan, 1), 1);
  EXPECT_EQ(of("paper_line").size(), 5u);
  for (const DrwRecord& r : of("label")) EXPECT_EQ(r.text, "");
}

TEST_F(DrwGenerateTest, StoreyOnePlanAsPicture) {
  load();
  screen_values();
  drawing_row(kRowWallPlan, -100);
  std::string path = root_ + "/wall_outline_plan.png";
  plat::Surface s = paint_png(kRowWallPlan, 1, 400, 300, path);
  EXPECT_TRUE(std::filesystem::exists(path));
  // Dotted grid: the grid line under the beam span Y2 X2-X3 alternates ink and paper.
  int ink = 0;
  for (int x = 230; x < 300; ++x) ink += (s.get(x, 60) & 0xFFFFFF) == 0;
  EXPECT_GT(ink, 5);
  EXPECT_LT(ink, 65);
}

// ---- grid lines ----

TEST_F(DrwGenerateTest, GridLinesOfPlansAndFrames) {
  load();
  paper_values();
  drawing_row(kRowWallPlan, -100);
  c.row = kRowWallPlan;
  drw_grid_lines(c, 1, nullptr, 1, 1);
  std::vector<DrwRecord> lines = of("paper_line");
  ASSERT_EQ(lines.size(), 7u);
  for (const DrwRecord& r : lines) EXPECT_EQ(r.line_type, 4);
  rec.clear();
  drw_grid_lines(c, 1, nullptr, 4, 1);
  EXPECT_TRUE(rec.empty());
  // The X frame line Y1: two spans on each of three levels, three grid lines over two storeys.
  c.paper_direction = 0;
  drw_grid_lines(c, 1, nullptr, 3, 1);
  lines = of("paper_line");
  ASSERT_EQ(lines.size(), 6u + 6u);
  EXPECT_EQ(lines[0].model[0], (DrwPoint{0, 0, 0}));
  EXPECT_EQ(lines[0].model[1], (DrwPoint{6000, 0, 0}));
  EXPECT_EQ(lines[6].model[0], (DrwPoint{0, 0, 0}));
  EXPECT_EQ(lines[6].model[1], (DrwPoint{0, 3000, 3000}));
  // The Y frame line X3: one span a level, two grid lines.
  rec.clear();
  c.paper_direction = 1;
  drw_grid_lines(c, 1, nullptr, 3, 5);
  lines = of("paper_line");
  ASSERT_EQ(lines.size(), 3u + 4u);
  EXPECT_EQ(lines[0].model[1], (DrwPoint{5000, 0, 0}));
}

// ---- members ----

TEST_F(DrwGenerateTest, WallMemberWithEccentricity) {
  SmallBuilding b;
  b.wall_face = 30;
  b.eccentric = true;
  load(b);
  paper_values();
  drawing_row(kRowWallPlan, -100);
  c.row = kRowWallPlan;
  const int32_t clip[4] = {0, 0, 400, 300};
  EXPECT_EQ(drw_wall_member(c, 2 | (1 << 16), 1, 1, 1, nullptr, 0, clip), 0);  // Y1 X1-X2
  std::vector<DrwRecord> polygons = of("hatch_polygon");
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(polygons[0].brush, 3);
  EXPECT_EQ(polygons[0].line_type, 1);
  const double expect[4][2] = {{30, 31.2}, {90, 31.2}, {90, 29.4}, {30, 29.4}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(polygons[0].paper[static_cast<size_t>(i)].x, expect[i][0], 1e-9) << i;
    EXPECT_NEAR(polygons[0].paper[static_cast<size_t>(i)].y, expect[i][1], 1e-9) << i;
  }
  ASSERT_EQ(of("label").size(), 1u);
  EXPECT_DOUBLE_EQ(of("label")[0].paper[0].x, 58.5);
  // 3 mm above the axis the name (a row of the font deep) would reach down over the upper face
  // at 31.2: it rises to stand 0.3 mm clear of it.
  EXPECT_DOUBLE_EQ(of("label")[0].paper[0].y, 31.2 + 0.3 + drw_label_row(0));
  // X1 Y1-Y2 runs in y: the eccentricity counts the other way, the name stands upright.
  rec.clear();
  EXPECT_EQ(drw_wall_member(c, 1 | (2 << 16), 1, 1, 1, nullptr, 0, clip), 0);
  polygons = of("hatch_polygon");
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_NEAR(polygons[0].paper[0].x, 30 - 0.6, 1e-9);  // left face at x = -60
  EXPECT_NEAR(polygons[0].paper[2].x, 30 + 1.2, 1e-9);  // right face at x = +120
  ASSERT_EQ(of("label_angle").size(), 1u);
  EXPECT_EQ(of("label_angle")[0].angle, 90);
  EXPECT_DOUBLE_EQ(of("label_angle")[0].paper[0].x, 30 - 2 - 1.5);  // clear of the left face already
}

// A beam's name keeps off the faces it would lie on: 1 mm under the axis (flat) or 2 mm right
// of it (upright) it would cross a face of a wide beam, so it moves out just past that face.
TEST_F(DrwGenerateTest, MemberNamesStandBesideTheirFaces) {
  load();
  paper_values();
  drawing_row(kRowWallPlan, -100);
  c.row = kRowWallPlan;
  const int32_t clip[4] = {0, 0, 400, 300};
  char name[] = "FG1";
  struct Case {
    DrwPoint axis[2];
    int upright, beam;
    int32_t thickness;
    double want;  // the recorded x of the label (upright, after centring) or its y (flat)
  } cases[] = {
      {{{0, 0, 0}, {6000, 0, 0}}, 0, 1, 450, 30 - 2.25 - 0.3},       // under the lower face
      {{{0, 0, 0}, {6000, 0, 0}}, 0, 1, 100, 30 - 1.0},              // a narrow beam: 1 mm under
      {{{0, 0, 0}, {0, 5000, 0}}, 1, 1, 450, 30 + 2.25 + 0.3},        // right of the right face
      {{{0, 0, 0}, {0, 5000, 0}}, 1, 1, 0, 30 + 2 - 1.5},             // an axis line only: 2 mm right
      {{{0, 0, 0}, {6000, 0, 0}}, 0, 0, 180, 30 + 0.9 + 0.3 + drw_label_row(0)},  // a wall: over its upper face
  };
  for (const Case& k : cases) {
    rec.clear();
    c.paper_labels.clear();
    drw_member_outline(c, 1, 1, nullptr, k.axis, name, plat::PenStyle::solid, 1, k.thickness, k.beam, k.upright, clip,
                       k.beam == 0, k.beam == 0, 0);
    std::vector<DrwRecord> l = of(k.upright ? "label_angle" : "label");
    ASSERT_EQ(l.size(), 1u) << k.thickness;
    EXPECT_NEAR(k.upright ? l[0].paper[0].x : l[0].paper[0].y, k.want, 1e-9) << k.thickness << " " << k.upright;
  }
}

// A wall's name that would stand on a label written before it in the figure (a cantilever
// slab's name over the wall) slides along the wall by the shortest way that leaves a blank
// between it and every earlier label; one that meets none stays. The flat name "W1" of the
// wall (0, 0)-(6000, 0) stands from x 59 and hangs from y 31.5 + a row, the upright one of
// (0, 0)-(0, 5000) from y 55; two bytes of the font long, a row deep.
TEST_F(DrwGenerateTest, MemberNamesSlideClearOfEarlierLabels) {
  load();
  paper_values();
  drawing_row(kRowWallPlan, -100);
  c.row = kRowWallPlan;
  const int32_t clip[4] = {0, 0, 400, 300};
  const double row = drw_label_row(0), byte = drw_label_byte(0);
  struct Earlier {
    double x, top;  // a flat "S2" written left-aligned there, hanging from it
  };
  struct Case {
    const char* what;
    int upright;
    std::vector<Earlier> earlier;
    double want;  // the recorded x (flat) or y (upright) of the name
  } cases[] = {
      {"no earlier label", 0, {}, 59},
      {"one far off", 0, {{70, 33}}, 59},
      {"meeting only at an edge", 0, {{59 + 2 * byte, 33}}, 59},
      {"a slab's name over it, nearer its left end", 0, {{59.5, 33}}, 59.5 - 1.25 - 2 * byte},
      {"the shorter way blocked by another", 0, {{59.5, 33}, {54, 33.5}}, 59.5 + 2 * byte + 1.25},
      // A label well above lines up a nearer place: the slides come from every earlier label.
      {"a blank beside a label off its row", 0, {{59.5, 33}, {59.75, 80}}, 59.75 - 1.25 - 2 * byte},
      {"upright, under a name", 1, {{26, 58}}, 58 - row - 1.25 - 2 * byte},
  };
  for (const Case& k : cases) {
    rec.clear();
    c.paper_labels.clear();
    for (const Earlier& e : k.earlier) {
      char s2[] = "S2";
      drw_label(c, 0, 0, e.x, e.top, s2);
    }
    char name[] = "W1";
    const DrwPoint flat[2] = {{0, 0, 0}, {6000, 0, 0}}, upright[2] = {{0, 0, 0}, {0, 5000, 0}};
    drw_member_outline(c, 1, 1, nullptr, k.upright ? upright : flat, name, plat::PenStyle::solid, 1, 180, 0,
                       k.upright, clip, 1, 1, 0);
    std::vector<DrwRecord> l = of(k.upright ? "label_angle" : "label");
    ASSERT_FALSE(l.empty()) << k.what;
    EXPECT_NEAR(k.upright ? l.back().paper[0].y : l.back().paper[0].x, k.want, 1e-9) << k.what;
    EXPECT_NEAR(k.upright ? l.back().paper[0].x : l.back().paper[0].y, k.upright ? 28.8 - row : 31.2 + row, 1e-9)
        << k.what;
  }
}

// A value's block stands beside its line, off the line's half width (0.15 mm for line type 2)
// by a 0.3 mm gap, centred along it: above a flat line or right of an upright one for side 1;
// on the other side when an earlier label takes the first; slid along the line when both are
// taken. A sloping line keeps clear of the block's near corner.
TEST_F(DrwGenerateTest, ValuesStandBesideTheirLines) {
  const PrnPoint flat[2] = {{0, 0}, {10, 0}}, upright[2] = {{0, 0}, {0, 10}}, slope[2] = {{0, 0}, {10, 5}};
  const double rise = 0.45 * std::hypot(10, 5) / 10;  // the clearance measured upright
  struct Case {
    const char* what;
    const PrnPoint* line;
    double width;
    int side;
    std::vector<DrwLabelBox> earlier;
    DrwLabelBox want;
  } cases[] = {
      {"above a flat line", flat, 5, 1, {}, {2.5, 0.45, 7.5, 2.95}},
      {"below it", flat, 5, -1, {}, {2.5, -2.95, 7.5, -0.45}},
      {"right of an upright line", upright, 5, 1, {}, {0.45, 3.75, 5.45, 6.25}},
      {"above taken: below", flat, 5, 1, {{4, 1, 6, 3}}, {2.5, -2.95, 7.5, -0.45}},
      {"both taken: slid above", flat, 5, 1, {{3, 1, 6, 3}, {4, -3, 6, -1}}, {7.25, 0.45, 12.25, 2.95}},
      {"a sloping line", slope, 4, 1, {}, {3, 3.5 + rise, 7, 6 + rise}},
  };
  for (const Case& k : cases) {
    c.paper_labels = k.earlier;
    const DrwLabelBox b = drw_beside_line(c, k.line, 2, k.width, 2.5, k.side);
    EXPECT_NEAR(b.left, k.want.left, 1e-9) << k.what;
    EXPECT_NEAR(b.bottom, k.want.bottom, 1e-9) << k.what;
    EXPECT_NEAR(b.right, k.want.right, 1e-9) << k.what;
    EXPECT_NEAR(b.top, k.want.top, 1e-9) << k.what;
  }
}

// A block slides no further than half its line's length, so that it stays beside its own
// line: where the only blank on its side lies beyond that, or the row is full to its ends (a
// crowd, where the search would otherwise walk the whole row), it stays on its side unslid.
TEST_F(DrwGenerateTest, ValuesSlideNoFurtherThanHalfTheirLine) {
  const PrnPoint flat[2] = {{0, 0}, {10, 0}};  // the block alone: 2.5 .. 7.5 above it
  // Labels 4 mm wide in rows above and below the line, from -200 to 200 mm but for a blank
  // of 8 mm above it from blank on (room for the 5 mm block and the 1.25 mm kept off a label
  // each side).
  auto rows = [](double blank) {
    std::vector<DrwLabelBox> r;
    for (double a = -200; a < 200; a += 4) {
      if (a >= blank && a < blank + 8) continue;
      r.push_back({a, 0.2, a + 4, 3.2});
    }
    for (double a = -200; a < 200; a += 4) r.push_back({a, -3.2, a + 4, -0.2});
    return r;
  };
  struct Case {
    const char* what;
    double blank;  // where the blank above begins, or far beyond the rows for none
    double left;   // the block's left edge found
  } cases[] = {
      {"a blank within half the line", 4, 4 + 1.25},      // slid 2.75 mm
      {"a blank beyond half the line", 12, 2.5},          // 10.75 mm away: stays
      {"the row full to its ends", 1000, 2.5},            // 198.75 mm away: stays
  };
  for (const Case& k : cases) {
    c.paper_labels = rows(k.blank);
    const DrwLabelBox b = drw_beside_line(c, flat, 2, 5, 2.5, 1);
    EXPECT_NEAR(b.left, k.left, 1e-9) << k.what;
    EXPECT_NEAR(b.bottom, 0.45, 1e-9) << k.what;
  }
}

// Where both sides of a line are taken in a crowded drawing, the slide found is the plain
// search's (every label's two slides a blank beyond it, by length, the first that overlaps
// none, up to half the line's length), to the last bit: the search passes over the slides a
// label it met keeps overlapped, and the edges of labels far off the line's row still line up
// places beside it.
TEST_F(DrwGenerateTest, ValuesSlideAsThePlainSearchInACrowdedDrawing) {
  auto overlap = [](const DrwLabelBox& a, const DrwLabelBox& b) {
    return std::min(a.right, b.right) - std::max(a.left, b.left) > 0.01 &&
           std::min(a.top, b.top) - std::max(a.bottom, b.bottom) > 0.01;
  };
  auto plain = [&](const std::vector<DrwLabelBox>& placed, DrwLabelBox b, bool along_y, double reach) {
    auto slid = [&](double d) {
      DrwLabelBox m = b;
      (along_y ? m.bottom : m.left) += d;
      (along_y ? m.top : m.right) += d;
      return m;
    };
    auto free = [&](const DrwLabelBox& m) { return std::none_of(placed.begin(), placed.end(), [&](const DrwLabelBox& p) { return overlap(m, p); }); };
    if (free(b)) return b;
    std::vector<double> slides;
    for (const DrwLabelBox& p : placed) {
      slides.push_back(along_y ? p.top + 1.25 - b.bottom : p.right + 1.25 - b.left);
      slides.push_back(along_y ? p.bottom - 1.25 - b.top : p.left - 1.25 - b.right);
    }
    std::sort(slides.begin(), slides.end(), [](double x, double y) { return std::abs(x) < std::abs(y); });
    for (double d : slides) {
      if (std::abs(d) > reach) break;
      if (free(slid(d))) return slid(d);
    }
    return b;
  };
  uint32_t seed = 777;
  auto next = [&](double low, double high) {
    seed = seed * 1664525u + 1013904223u;
    return low + (high - low) * ((seed >> 8) / double(1 << 24));
  };
  int slid_far = 0;
  for (int trial = 0; trial < 40; ++trial) {
    const bool upright = trial % 2 == 1;
    // Rows of labels along the line on both sides, left of and below the origin too, with
    // blanks of about a label here and there, and labels scattered off the row.
    std::vector<DrwLabelBox> placed;
    for (int side : {1, -1})
      for (double a = -120 + next(0, 3); a < 120; a += next(3.5, 9)) {
        const double w = next(2, 6), across = side > 0 ? 0.2 : -3.2;
        placed.push_back(upright ? DrwLabelBox{across, a, across + 3, a + w} : DrwLabelBox{a, across, a + w, across + 3});
      }
    for (int i = 0; i < 300; ++i) {
      const double a = next(-150, 150), off = next(10, 200) * (i % 2 ? 1 : -1), w = next(2, 6);
      placed.push_back(upright ? DrwLabelBox{off, a, off + 3, a + w} : DrwLabelBox{a, off, a + w, off + 3});
    }
    const double at = next(-60, 60);
    const PrnPoint flat[2] = {{at - 20, 0}, {at + 20, 0}}, up[2] = {{0, at - 20}, {0, at + 20}};
    const double width = upright ? 2.5 : next(2, 7), height = upright ? next(2, 7) : 2.5;
    c.paper_labels.clear();
    const DrwLabelBox alone = drw_beside_line(c, upright ? up : flat, 2, width, height, 1);
    c.paper_labels = placed;
    const DrwLabelBox got = drw_beside_line(c, upright ? up : flat, 2, width, height, 1);
    DrwLabelBox other = alone;
    if (upright) {
      other.left = -alone.right;
      other.right = -alone.left;
    } else {
      other.bottom = -alone.top;
      other.top = -alone.bottom;
    }
    const bool free_other = std::none_of(placed.begin(), placed.end(), [&](const DrwLabelBox& p) { return overlap(other, p); });
    const bool free_alone = std::none_of(placed.begin(), placed.end(), [&](const DrwLabelBox& p) { return overlap(alone, p); });
    if (free_alone || free_other) continue;  // a side stands free: nothing slides
    const DrwLabelBox want = plain(placed, alone, upright, 20);
    EXPECT_EQ(got.left, want.left) << trial;
    EXPECT_EQ(got.bottom, want.bottom) << trial;
    EXPECT_EQ(got.right, want.right) << trial;
    EXPECT_EQ(got.top, want.top) << trial;
    if (std::abs(upright ? want.bottom - alone.bottom : want.left - alone.left) > 8) ++slid_far;
  }
  EXPECT_GT(slid_far, 3);  // past several labels of the row
}

TEST_F(DrwGenerateTest, BeamMemberIsAnOutline) {
  load();
  screen_values();
  drawing_row(kRowWallPlan, -100);
  c.row = kRowWallPlan;
  const int32_t clip[4] = {0, 0, 400, 300};
  plat::Surface s(400, 300, 0xFFFFFF);
  plat::Dc dc(s);
  EXPECT_EQ(drw_wall_member(c, 4 | (3 << 16), 1, 0, 2, &dc, 1, clip), 0);  // G1 on Y2 X2-X3
  EXPECT_TRUE(of("screen_polygon").empty());
  EXPECT_EQ(of("screen_line").size(), 4u);
  ASSERT_EQ(of("screen_text").size(), 1u);
  EXPECT_EQ(of("screen_text")[0].text, "G1");
  // A wall cell as a grey polygon, clipped away outside the frame.
  rec.clear();
  EXPECT_EQ(drw_wall_member(c, 2 | (1 << 16), 1, 0, 2, &dc, 0, clip), 0);
  ASSERT_EQ(of("screen_polygon").size(), 1u);
  EXPECT_EQ(of("screen_polygon")[0].fill, 0x808080u);
  rec.clear();
  const int32_t away[4] = {1000, 1000, 1400, 1300};
  EXPECT_EQ(drw_wall_member(c, 2 | (1 << 16), 1, 0, 2, &dc, 0, away), 0);
  EXPECT_TRUE(of("screen_polygon").empty());
}

TEST_F(DrwGenerateTest, SkewOffset) {
  SmallBuilding b;
  load(b);
  // On straight grid lines nothing changes; the result names the line's quarter.
  int16_t ox = 100, oy = 0;
  EXPECT_EQ(drw_skew_offset(1, 1, 1, ox, oy), 0);
  EXPECT_EQ(ox, 100);
  EXPECT_EQ(oy, 0);
  ox = 0, oy = -50;
  EXPECT_EQ(drw_skew_offset(1, 3, 1, ox, oy), 1);  // from (1, 1) up to (1, 3): 90 degrees
  EXPECT_EQ(oy, -50);
  // Outwards at the last grid line: unchanged.
  ox = 100, oy = 0;
  EXPECT_EQ(drw_skew_offset(5, 1, 1, ox, oy), 0);
  EXPECT_EQ(ox, 100);
  ox = 0, oy = 0;
  EXPECT_EQ(drw_skew_offset(1, 1, 1, ox, oy), 0);
}

TEST_F(DrwGenerateTest, SkewOffsetAlongASkewLine) {
  SmallBuilding b;
  b.ys = {0, 5000};
  load(b);
  // Move the node X2 Y1 so that X1-X2 on Y1 rises at atan(3000 / 6000) = 26 degrees.
  PSeg* node = outp_cell_node(outp_cell(3, 1, 1));
  ASSERT_NE(node, nullptr);
  node->y = 3000;
  int16_t ox = 1000, oy = 0;
  EXPECT_EQ(drw_skew_offset(1, 1, 1, ox, oy), 0);
  EXPECT_EQ(ox, static_cast<int16_t>(1000 * std::cos(26 / 57.29577951308232)));
  EXPECT_EQ(oy, static_cast<int16_t>(1000 * std::sin(26 / 57.29577951308232)));
}

}  // namespace
