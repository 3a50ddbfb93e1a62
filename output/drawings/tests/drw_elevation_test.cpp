// Tests of the element piece plans and of the wall and outline elevations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "common/tables/han_i.h"
#include "common/tables/klist.h"
#include "common/tables/wl_elm.h"
#include "output/drawings/drw_generate.h"
#include "output/drawings/drw_view.h"
#include "output/drawings/tests/drw_fixture.h"

namespace {

using drw_test::DrwTest;
using drw_test::SmallBuilding;

class DrwPiecesTest : public DrwTest {
 protected:
  using Piece = drw_test::ElementPiece;
  // Writes element record `record` for the span cell (x, y) of level with the pieces and the
  // additions at its ends.
  void element(int x, int y, int level, int32_t record, std::vector<Piece> pieces, int16_t add_start = 0,
               int16_t add_end = 0) {
    drw_test::write_element(record, pieces, add_start, add_end);
    outp_cell(x, y, level)->element = record;
  }
  int32_t paper(int16_t code, int32_t index) {
    paper_values();
    drawing_row(kRowWallPlan, code);
    return drw_generate(c, 1, 1, nullptr, 0, kRowWallPlan, index);
  }
  std::vector<std::string> label_texts() const {
    std::vector<std::string> out;
    for (const DrwRecord& r : rec)
      if (r.what == "label") out.push_back(r.text);
    return out;
  }
  void SetUp() override {
    DrwTest::SetUp();
    load();
    for (int32_t x = 0; x < outp_grid().cell_count; ++x) outp_grid().cells[x].element = -1;
  }
  static constexpr uint32_t kWall = 0x1, kLength = 0x8000;
};

TEST_F(DrwPiecesTest, WallLengthsWithTheElementsAdditions) {
  element(2, 1, 1, 0, {{kWall | kLength, 0, 3000, 3000}}, 100, 150);
  element(4, 1, 1, 1, {{kWall | kLength, 0, 2000, 2000}, {kWall | kLength, 2000, 3500, 1500},
                       {kWall | kLength, 3500, 4000, 2500}}, 100, 150);
  element(1, 2, 1, 2, {{kWall, 0, 5000, 5000}});  // no bit 15: not in the wall length plan
  EXPECT_EQ(paper(-104, 1), 1);
  EXPECT_EQ(label_texts(), (std::vector<std::string>{"3250", "2100", "1500", "2650"}));
  for (const DrwRecord& r : of("label")) EXPECT_EQ(r.size, 2);
  EXPECT_EQ(of("paper_line").size(), 4u);
  rec.clear();
  paper(-123, 1);
  EXPECT_EQ(of("paper_line").size(), 5u);  // every wall piece in the bar plans
}

TEST_F(DrwPiecesTest, PiecesFollowTheSpansRealDirection) {
  outp_cell_node(outp_cell(3, 1, 1))->x = 4000;
  outp_cell_node(outp_cell(3, 1, 1))->y = 4000;
  element(2, 1, 1, 0, {{kWall | kLength, 1000, 3000, 2000}});
  paper(-104, 1);
  std::vector<DrwRecord> lines = of("paper_line");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].model[0], (DrwPoint{707, 707}));
  EXPECT_EQ(lines[0].model[1], (DrwPoint{2121, 2121}));
}

TEST_F(DrwPiecesTest, NumberPlans) {
  WSeg* seg = outp_cell_segment(outp_cell(2, 1, 1));
  seg->mhiwll = 6;  // the segment's wall bar number
  seg->mlwll = 0;   // and shear bar number
  element(2, 1, 1, 0, {{kWall, 0, 3000, 3000}, {kWall, 3000, 6000, 3000, 0, 0, 0, 0, 4, 9, 2}, {0, 0, 100, 100, 0, 0, 0, 0, 5}});
  struct Case {
    int16_t code;
    std::vector<std::string> labels;
    size_t lines;
  } cases[] = {
      {-123, {"6", "9"}, 2},
      {-124, {"0", "2"}, 2},
      {-221, {"4", "5"}, 2},  // the third piece has a number but is no wall: no line
  };
  for (const Case& k : cases) {
    rec.clear();
    EXPECT_EQ(paper(k.code, 1), 1) << k.code;
    EXPECT_EQ(label_texts(), k.labels) << k.code;
    EXPECT_EQ(of("paper_line").size(), k.lines) << k.code;
  }
  // The check answers at the first wall piece; an element that cannot be read draws nothing.
  drawing_row(kRowWallPlan, -123);
  EXPECT_EQ(drw_generate(c, 0, drw_mode::check, nullptr, 0, kRowWallPlan, 1), 1);
  EXPECT_EQ(drw_generate(c, 0, drw_mode::check, nullptr, 0, kRowWallPlan, 2), -1);
  outp_cell(2, 1, 1)->element = 77;
  rec.clear();
  EXPECT_EQ(paper(-123, 1), -1);
  EXPECT_TRUE(rec.empty());
}

class DrwWallElevationTest : public DrwTest {
 protected:
  // Opening list 3 (record 2) with one opening, and the wall X1-X2 of storey 1 on Y1 with it.
  void openings(int16_t count = 1) {
    Klist k{};
    std::memcpy(k.name, "K3", 2);
    k.count = count;
    k.openings[0] = KlistOpening{1000, 900, 1800, 1200, 0, 0, {}};
    for (int r = 0; r < 3; ++r) ASSERT_GE(wfc_writ(F_KLIST, r, 1, &k), 0);
    outp_cell(2, 1, 1)->flags |= segment_flag::opening;
    outp_cell_segment(outp_cell(2, 1, 1))->opening_list = 3;
  }
  int32_t paper(int16_t code, int32_t line) {
    paper_values();
    drawing_row(kRowWallPlan, code);
    c.paper_direction = 0;
    return drw_generate(c, 1, 1, nullptr, 0, kRowWallPlan, line);
  }
  const DrwRecord* label(const std::string& t) const {
    for (const DrwRecord& r : rec)
      if (r.what == "label" && r.text == t) return &r;
    return nullptr;
  }
};

TEST_F(DrwWallElevationTest, OpeningRectangleAndNumber) {
  load();
  openings();
  EXPECT_EQ(paper(-306, 1), 1);
  std::vector<DrwRecord> fills = of("hatch_polygon");
  // Walls X1-X2 and X2-X3 on both storeys (4), the opening over them.
  ASSERT_EQ(fills.size(), 5u);
  const DrwRecord& o = fills.back();
  EXPECT_EQ(o.brush, 0);
  const double want[4][2] = {{1000, 900}, {1000, 2100}, {2800, 2100}, {2800, 900}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(o.paper[static_cast<size_t>(i)].x, 30 + want[i][0] / 100, 1e-9) << i;
    EXPECT_NEAR(o.paper[static_cast<size_t>(i)].y, 30 + want[i][1] / 100, 1e-9) << i;
  }
  const DrwRecord* n = label("3/1");
  ASSERT_NE(n, nullptr);
  EXPECT_NEAR(n->paper[0].x, 30 + 19 - 1.5, 1e-9);
  EXPECT_NEAR(n->paper[0].y, 30 + 15 + 1.0, 1e-9);
  EXPECT_EQ(fills[0].brush, 2);  // walls grey
}

TEST_F(DrwWallElevationTest, WhatDrawsNothing) {
  load();
  // Y2 carries the beam G1 (X2-X3) and the wall X1-X2: a band under each level it is on.
  EXPECT_EQ(paper(-306, 3), 1);
  // A wall flag on level 0, a collapsed cell, an opening without its wall.
  SmallBuilding bare;
  bare.walls.clear();
  bare.beam = {0, 0};
  outp_grid_reset();
  load(bare);
  outp_cell(2, 1, 0)->flags |= segment_flag::wall;
  outp_cell(4, 1, 1)->flags |= segment_flag::wall | segment_flag::merged_away;
  outp_cell(2, 1, 2)->flags |= segment_flag::opening;
  rec.clear();
  EXPECT_EQ(paper(-306, 1), -1);
  EXPECT_TRUE(rec.empty());
  drawing_row(kRowWallPlan, -306);
  EXPECT_EQ(drw_generate(c, 0, drw_mode::check, nullptr, 0, kRowWallPlan, 1), -1);
  EXPECT_EQ(paper(-359, 1), -1);  // every cell left out
  // An opening list of no openings: the wall alone.
  outp_grid_reset();
  load();
  openings(0);
  rec.clear();
  paper(-306, 1);
  EXPECT_EQ(of("hatch_polygon").size(), 4u);
}

TEST_F(DrwWallElevationTest, CheckFindsWallsOnlyOnTheYLines) {
  SmallBuilding b;
  b.walls = {{1, 2}, {5, 2}};  // X1 and X3, running in y
  b.beam = {0, 0};
  load(b);
  ItemWork& w = drawing_row(kRowWallPlan, -306);
  drw_shared_reset();
  EXPECT_EQ(drw_view(drw_mode::check, 0, nullptr, kRowWallPlan, -1, -1), 1);
  EXPECT_EQ(itw_draw_direction(w), 1);
  drw_shared_reset();
}

TEST_F(DrwWallElevationTest, OutlineElevationNamesAndCrossedOpenings) {
  load();
  openings();
  EXPECT_EQ(paper(-359, 1), 1);
  const DrwRecord* wall = label("W18");
  const DrwRecord* list = label("K3");
  ASSERT_NE(wall, nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_NEAR(wall->paper[0].y - list->paper[0].y, 2.5, 1e-9);  // 1.0 mm above, 1.5 mm below
  EXPECT_EQ(label("3/1"), nullptr);
  // The opening white with its two diagonals.
  std::vector<DrwRecord> fills = of("hatch_polygon");
  EXPECT_EQ(fills.back().brush, 0);
  int diagonals = 0;
  for (const DrwRecord& r : of("paper_line"))
    diagonals += r.model[0] == DrwPoint{1000, 900, 0} || r.model[0] == DrwPoint{1000, 2100, 0};
  EXPECT_EQ(diagonals, 2);
}

}  // namespace

namespace {

class DrwElementElevationTest : public DrwTest {
 protected:
  void SetUp() override {
    DrwTest::SetUp();
    SmallBuilding b;
    b.elements = true;
    load(b);
  }
  int32_t draw(int16_t code, int printer, int mode = 1) {
    drawing_row(kRowWallPlan, code);
    itw_draw_direction(*itw_row(kRowWallPlan)) = 0;
    c.paper_direction = 0;
    if (printer != 0)
      paper_values();
    else
      screen_values();
    return drw_generate(c, printer, mode, nullptr, 0, kRowWallPlan, 1);
  }
  std::vector<DrwRecord> polygons(int brush) const {
    std::vector<DrwRecord> out;
    for (const DrwRecord& r : of("hatch_polygon"))
      if (r.brush == brush) out.push_back(r);
    return out;
  }
  const DrwRecord* label(const std::string& t) const {
    for (const DrwRecord& r : rec)
      if (r.what == "label" && r.text == t) return &r;
    return nullptr;
  }
  size_t labels(const std::string& t) const {
    size_t n = 0;
    for (const DrwRecord& r : rec) n += r.what == "label" && r.text == t;
    return n;
  }
  static double mm(double model) { return 30 + model / 100; }
};

TEST_F(DrwElementElevationTest, LoadWallElevation) {
  EXPECT_EQ(draw(-307, 1), 1);
  // The outlines of the two walls of storey 1, in the palest grey.
  EXPECT_EQ(polygons(10).size(), 2u);
  // Wall pieces: full height on storey 1; the level-0 column piece as a band of its depth.
  std::vector<DrwRecord> walls = polygons(2);
  ASSERT_EQ(walls.size(), 4u);
  EXPECT_NEAR(walls[1].paper[0].y, mm(0), 1e-9);  // the wall X1-X2 from the lower edge up
  EXPECT_NEAR(walls[1].paper[1].y, mm(3000), 1e-9);
  bool band = false;
  for (const DrwRecord& r : walls) band |= std::abs(r.paper[0].y - mm(-500)) < 1e-9 && std::abs(r.paper[2].y - mm(0)) < 1e-9;
  EXPECT_TRUE(band);
  // Girder bands: the foundation beam of depth 600 and the beam piece of depth 500.
  EXPECT_EQ(polygons(3).size(), 2u);
  // The zone of the two openings of group 1 (500..2700 by 1000..2000), then each crossed.
  std::vector<DrwRecord> white = polygons(0);
  ASSERT_EQ(white.size(), 4u);  // the zone, two openings of K2, the opening of K1
  EXPECT_NEAR(white[0].paper[0].x, mm(500), 1e-9);
  EXPECT_NEAR(white[0].paper[0].y, mm(3000 + 1000 - 3000), 1e-9);
  EXPECT_NEAR(white[0].paper[2].x, mm(2700), 1e-9);
  EXPECT_NEAR(white[0].paper[2].y, mm(2000), 1e-9);
  EXPECT_EQ(draw(-307, 0, drw_mode::check), 1);
}

TEST_F(DrwElementElevationTest, PileElevation) {
  EXPECT_EQ(draw(-351, 1), 1);
  EXPECT_TRUE(logged("DMAX=12.500000(m) BAIY=0.30"));
  // The 12.5 m pile under the middle of the foundation beam: 600 wide, 3700 long from 600 down.
  std::vector<DrwRecord> fills = polygons(2);
  bool long_pile = false, short_pile = false;
  for (const DrwRecord& r : fills) {
    long_pile |= std::abs(r.paper[0].x - mm(2700)) < 1e-9 && std::abs(r.paper[1].x - mm(3300)) < 1e-9 &&
                 std::abs(r.paper[0].y - mm(-600 - 3700)) < 1e-9 && std::abs(r.paper[2].y - mm(-600)) < 1e-9;
    short_pile |= std::abs(r.paper[0].x - mm(6000 + 1000 - 300)) < 1e-9 &&
                  std::abs(r.paper[0].y - mm(-500 - 2960)) < 1e-9;
  }
  EXPECT_TRUE(long_pile);
  EXPECT_TRUE(short_pile);
  const DrwRecord* kind = label("ＰＨＣ");
  const DrwRecord* length = label("12500");
  ASSERT_NE(kind, nullptr);
  ASSERT_NE(length, nullptr);
  EXPECT_NEAR(kind->paper[0].y, mm(-600) - 5.0, 1e-9);
  EXPECT_NEAR(length->paper[0].y, mm(-600) - 8.0, 1e-9);
  EXPECT_NE(label("10000"), nullptr);
  // On screen the longest pile is 5 m.
  draw(-351, 0, drw_mode::paint);
  EXPECT_TRUE(logged("DMAX=12.500000(m) BAIY=0.40"));
}

TEST_F(DrwElementElevationTest, PileReadsThatFail) {
  // A foundation-list number past the table: its read fails and is logged with the index.
  std::vector<unsigned char> raw(sizeof(WlElm), 0);
  ASSERT_GE(wfc_read(F_WL_ELM, 2, 1, raw.data()), 0);
  reinterpret_cast<WlElm*>(raw.data())->ELM[0].FOOT_GRP = 5;
  ASSERT_GE(wfc_writ(F_WL_ELM, 2, 1, raw.data()), 0);
  draw(-351, 1);
  EXPECT_TRUE(logged("F_KSLIST Read Error Rec[  4]"));
  // The list it could not read names no foundation point: no result record is read for it
  // (never record -1).
  EXPECT_FALSE(logged("F_FTOUTP"));
  // An empty pile table: nothing at all.
  wfc_del(F_FTS_SUI);
  rec.clear();
  EXPECT_EQ(draw(-351, 1), -1);
  EXPECT_TRUE(rec.empty());
}

TEST_F(DrwElementElevationTest, BeamBarAndInflectionElevations) {
  EXPECT_EQ(draw(-318, 1), 1);
  // The beam with bar arrangement 3 hatched and numbered; no ratios.
  ASSERT_EQ(polygons(4).size(), 1u);
  EXPECT_NE(label("3"), nullptr);
  EXPECT_EQ(label("0.46"), nullptr);
  rec.clear();
  // The storey table's ratios (its rows from the top: roof, storey 2, storey 1, foundation).
  std::vector<HanI> han(4);
  han[1].HAN[0] = 0.7f;
  han[2].HAN[0] = 0.6f;
  han[2].HAN[1] = 0.9f;
  wfc_del(F_HAN_I);
  ASSERT_GE(wfc_writ(F_HAN_I, 0, 4, han.data()), 0);
  EXPECT_EQ(draw(-319, 1), 1);
  // The wall piece with a ratio of its own shows it, marked; the other walls of storey 1 the
  // storey's ratio in X, which the stress model takes for them.
  EXPECT_NE(label("0.46*"), nullptr);
  EXPECT_EQ(labels("0.60"), 2u);
  EXPECT_EQ(label("0.00"), nullptr);
  EXPECT_EQ(label("3"), nullptr);
  EXPECT_EQ(polygons(3).size(), 2u);  // the beam and the level-0 foundation beam
  // A girder piece with only bit 11: in the inflection elevation, not in the bar elevation.
  std::vector<unsigned char> raw(sizeof(WlElm), 0);
  ASSERT_GE(wfc_read(F_WL_ELM, 1, 1, raw.data()), 0);
  reinterpret_cast<WlElm*>(raw.data())->ELM[1].P = 0x800;
  ASSERT_GE(wfc_writ(F_WL_ELM, 1, 1, raw.data()), 0);
  rec.clear();
  draw(-318, 1);
  EXPECT_TRUE(polygons(4).empty());
  rec.clear();
  draw(-319, 1);
  EXPECT_EQ(polygons(3).size(), 2u);
}

// The bar elevation marks the beams that have a bar arrangement: its start-up check answers 1
// only for a line with such a beam, whatever walls it holds; the inflection elevation for any
// wall or girder piece.
TEST_F(DrwElementElevationTest, BarElevationCheckWantsANumberedBeam) {
  EXPECT_EQ(draw(-318, 0, drw_mode::check), 1);
  std::vector<unsigned char> raw(sizeof(WlElm), 0);
  ASSERT_GE(wfc_read(F_WL_ELM, 1, 1, raw.data()), 0);
  reinterpret_cast<WlElm*>(raw.data())->ELM[1].BEAM_BAR = 0;
  ASSERT_GE(wfc_writ(F_WL_ELM, 1, 1, raw.data()), 0);
  EXPECT_EQ(draw(-318, 0, drw_mode::check), -1);
  EXPECT_EQ(draw(-319, 0, drw_mode::check), 1);
}

}  // namespace
