// Tests of the paper side: the dimension bands of a figure, the page set-up, the print scale and
// the figures a sheet, and whole items printed on the PDF printer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "common/tables/wkouzsn.h"
#include "output/drawings/drw_prim.h"
#include "output/drawings/drw_view.h"
#include "output/drawings/drw_place.h"
#include "output/drawings/tests/drw_fixture.h"
#include "output/drawings/tests/drw_foundation_fixture.h"
#include "output/drawings/tests/drw_render.h"
#include "output/print/tests/print_support.h"
#include "output/shell/outp_select.h"

namespace {

using drw_test::DrwTest;
using drw_test::SmallBuilding;

// ---- bands ----

class DrwPaperBandsTest : public DrwTest {
 protected:
  // The label of that text, or null.
  const DrwRecord* label(const std::string& text) const {
    for (const DrwRecord& r : rec)
      if (r.what == "label" && r.text == text) return &r;
    return nullptr;
  }
  bool has_line(double x0, double y0, double x1, double y1) const {
    for (const DrwRecord& r : rec)
      if (r.what == "band_line" && std::abs(r.paper[0].x - x0) < 1e-9 && std::abs(r.paper[0].y - y0) < 1e-9 &&
          std::abs(r.paper[1].x - x1) < 1e-9 && std::abs(r.paper[1].y - y1) < 1e-9)
        return true;
    return false;
  }
  void expect_label(const std::string& text, double x, double y) const {
    const DrwRecord* r = label(text);
    ASSERT_NE(r, nullptr) << text;
    EXPECT_NEAR(r->paper[0].x, x, 1e-9) << text;
    EXPECT_NEAR(r->paper[0].y, y, 1e-9) << text;
  }
};

TEST_F(DrwPaperBandsTest, StoreyPlanBands) {
  load();
  paper_values();
  drawing_row(kRowWallPlan, -100);
  c.row = kRowWallPlan;
  c.category = 1;
  drw_paper_grid_dims(c);
  // Below: the ticks, names, spans and the unit.
  EXPECT_TRUE(has_line(30, 23, 30, 19));
  expect_label("X1", 29, 17);
  EXPECT_TRUE(has_line(30, 21, 90, 21));
  expect_label("6000", 58, 20);
  expect_label("4000", 108, 20);
  expect_label("(mm)", 130, 20);
  // Left: Y1 and Y2 with the span and the unit above the last.
  EXPECT_TRUE(has_line(23, 30, 19, 30));
  expect_label("Y1", 13, 31);
  EXPECT_TRUE(has_line(21, 30, 21, 80));
  expect_label("5000", 13, 56);
  const DrwRecord* mm = nullptr;
  for (const DrwRecord& r : rec)
    if (r.text == "(mm)" && r.paper[0].x < 20) mm = &r;
  ASSERT_NE(mm, nullptr);
  EXPECT_NEAR(mm->paper[0].x, 14, 1e-9);
  EXPECT_NEAR(mm->paper[0].y, 84, 1e-9);
  // The unit's text box clears every name's box: a 6-point label is 2.5 mm high and 1.25 mm
  // a byte wide, its recorded point its top-left corner.
  auto box_of = [](const DrwRecord& r) {
    double w = 1.25 * static_cast<double>(r.text.size());
    return std::array<double, 4>{r.paper[0].x, r.paper[0].y - 2.5, r.paper[0].x + w, r.paper[0].y};
  };
  std::array<double, 4> unit = box_of(*mm);
  for (const DrwRecord& r : rec) {
    if (r.text.empty() || &r == mm || r.what != "label") continue;
    std::array<double, 4> b = box_of(r);
    bool apart = b[2] <= unit[0] || unit[2] <= b[0] || b[3] <= unit[1] || unit[3] <= b[1];
    EXPECT_TRUE(apart) << r.text << " at " << r.paper[0].x << ", " << r.paper[0].y;
  }
}

TEST_F(DrwPaperBandsTest, FrameLevelsAndThePileItemsBandBelow) {
  load();
  // Hanging distances for the X direction, one record a storey-table row from the top.
  int32_t hang[4] = {30, 40, 50, 60};
  for (int32_t i = 0; i < 4; ++i) {
    Wkouzsn k{};
    k.hang_x = hang[i];
    k.hang_y = 1000;
    ASSERT_GE(wfc_writ(F_WKOUZSN, i, 1, &k), 0);
  }
  paper_values();
  struct Case {
    int16_t code;
    double level0_y;  // paper y of level 0's tick
    double band_y;    // paper y of the horizontal band's reference
  } cases[] = {
      {-306, 30, 30},                 // levels at their names' heights
      {-408, 30 - 50 / 100.0, 30},    // lowered by record L - 1 - 0 = 2
      {-351, 30, 0},                  // the pile band 3000 mm lower
  };
  for (const Case& k : cases) {
    rec.clear();
    drawing_row(kRowWallPlan, k.code);
    c.row = kRowWallPlan;
    c.category = static_cast<int16_t>(k.code / -100);
    c.paper_direction = 0;
    drw_paper_grid_dims(c);
    EXPECT_TRUE(has_line(23, k.level0_y, 19, k.level0_y)) << k.code;
    EXPECT_TRUE(has_line(30, k.band_y - 7, 30, k.band_y - 11)) << k.code;
    // The unit stands by the last level, left aligned.
    const DrwRecord* mm = nullptr;
    for (const DrwRecord& r : rec)
      if (r.text == "(mm)" && r.paper[0].x < 20) mm = &r;
    ASSERT_NE(mm, nullptr) << k.code;
    EXPECT_NEAR(mm->paper[0].x, 14, 1e-9);
  }
}

// ---- pages ----

class DrwPrintTest : public verta_test::PrintTest {
 protected:
  static constexpr int kRowWallPlan = 43;

  void SetUp() override {
    PrintTest::SetUp();
    open_project();
    outp_items_reset();
    std::memset(outp_state().page_index, 0, sizeof outp_state().page_index);
    outp_state().drawing_printed = 0;
    drw_shared_reset();
    drw_shared().recorder = &rec;
  }
  void TearDown() override {
    drw_shared_reset();
    outp_grid_reset();
    itw_reset();
    outp_items_reset();
    outp_select_state() = OutSelState();
    wfc_reset();
    PrintTest::TearDown();
  }
  // Writes and loads the building as the program does; every list entry chosen.
  void load(const SmallBuilding& b = SmallBuilding()) {
    b.write();
    ASSERT_EQ(drw_render::open_project(1), 0);
  }
  int row_of(int code) {
    int row = drw_render::row_of(code);
    drw_render::set_row(row, 0, code / -100 == 1 ? 1 : (code / -100 == 2 ? 0 : 1), 10);
    return row;
  }
  std::vector<const DrwRecord*> captions() const {
    std::vector<const DrwRecord*> out;
    for (const DrwRecord& r : rec)
      if (r.what == "label" && r.text.rfind("[", 0) == 0) out.push_back(&r);
    return out;
  }
  // Chooses only the given entries of the floor list.
  static void choose_floors(std::initializer_list<int> entries) {
    GridState& g = outp_grid();
    for (int i = 0; i < g.floor_count; ++i) g.floors[i].selected = 0;
    for (int e : entries) g.floors[e].selected = 1;
  }

  std::vector<DrwRecord> rec;
};

TEST_F(DrwPrintTest, PageSetUpOnThePdfPrinter) {
  load();
  DrwContext& c = drw_shared();
  EXPECT_EQ(drw_page_setup(c, nullptr), -1);
  plat::PrinterDc* dc = open_doc();
  ASSERT_NE(dc, nullptr);
  c.row = kRowWallPlan;
  ASSERT_EQ(drw_page_setup(c, dc), 0);
  EXPECT_EQ(c.paper_width, 282);
  EXPECT_EQ(c.paper_height, 197);
  EXPECT_EQ(c.area_width, 252);
  EXPECT_EQ(c.area_height, 157);
  EXPECT_DOUBLE_EQ(c.centre_one.x, 146);
  EXPECT_DOUBLE_EQ(c.centre_one.y, 98.5);
  EXPECT_DOUBLE_EQ(c.centre_left, 75.5);
  EXPECT_DOUBLE_EQ(c.centre_right, 216.5);
  EXPECT_DOUBLE_EQ(c.centre_upper, 147.75);
  EXPECT_DOUBLE_EQ(c.centre_lower, 49.25);
  EXPECT_EQ(std::string(prn_state().header.title),
            "《  " + std::string(7, ' ') + " 壁略伏図" + std::string(11, ' ') + "  》");
  EXPECT_EQ(prn_state().header.foundation, 0);
  c.row = drw_render::row_of(-230);
  ASSERT_GT(c.row, 129);
  drw_page_setup(c, dc);
  EXPECT_EQ(prn_state().header.foundation, 1);

  // The chapter reference: at most 9 characters; one beginning with 8 is cut by the edition.
  struct Case {
    const char* reference;
    int edition;
    const char* shown;
  } cases[] = {
      {"5-(4)", 0, "5-(4)  "},     {"5-(4)abcdefgh", 1, "5-(4)abcd"}, {"8-(12)x", 1, "8-     "},
      {"8-(12)x", 3, "(1     "}, {"8-(12)x", 0, "       "},
  };
  c.row = kRowWallPlan;
  ReportItem* item = outp_item(kRowWallPlan);
  for (const Case& k : cases) {
    item->reference = k.reference;
    outp_select_state().edition = k.edition;
    drw_page_setup(c, dc);
    EXPECT_EQ(std::string(prn_state().header.title).substr(0, 4 + std::strlen(k.shown)), std::string("《  ") + k.shown)
        << k.reference << " " << k.edition;
  }
  prn_end_doc(1);
}

TEST_F(DrwPrintTest, PrintScaleAndFigures) {
  struct Case {
    std::vector<int32_t> xs, ys;
    int16_t code;
    double scale;
    int layout;
  } cases[] = {
      {{0, 6000, 10000}, {0, 5000}, -100, 200, 3},          // SX 4000 / 20
      {{0, 3600, 7200}, {0, 3000, 6000}, -100, 200, 3},     // SY 3000 / 15
      {{0, 4000, 8000}, {0, 4000}, -100, 200, 3},           // equal spans take the X rule
      {{0, 6000, 10000}, {0, 5000}, -231, 100, 4},          // the foundation plans: half, centred
      {{0, 2000, 80000}, {0, 5000}, -100, 80000 / 252.0, 2},  // fitted to the width
  };
  for (const Case& k : cases) {
    outp_grid_reset();
    SmallBuilding b;
    b.xs = k.xs;
    b.ys = k.ys;
    load(b);
    DrwContext& c = drw_shared();
    c.row = row_of(k.code);
    c.category = static_cast<int16_t>(k.code / -100);
    c.area_width = 252;
    c.area_height = 157;
    c.paper_width = 282;
    c.paper_height = 197;
    drw_print_scale(c);
    EXPECT_NEAR(c.print_scale, k.scale, 1e-9) << k.code << " " << k.xs[1];
    EXPECT_EQ(c.layout_plan, k.layout) << k.code << " " << k.xs[1];
  }
}

TEST_F(DrwPrintTest, FigureOriginsCentreTheExtent) {
  load();
  plat::PrinterDc* dc = open_doc();
  ASSERT_NE(dc, nullptr);
  DrwContext& c = drw_shared();
  c.row = kRowWallPlan;
  c.category = 1;
  drw_render::set_row(kRowWallPlan, 0, 1, 10);
  ASSERT_EQ(drw_page_setup(c, dc), 0);
  drw_print_scale(c);
  EXPECT_DOUBLE_EQ(c.print_scale, 200);
  EXPECT_EQ(c.layout, 3);  // EY / 200 = 25 < 58.5, EX / 200 = 50 < 111
  drw_place_figure(c);
  EXPECT_DOUBLE_EQ(c.figure_origin[0].x, 30.5);
  EXPECT_DOUBLE_EQ(c.figure_origin[0].y, 115.25);
  EXPECT_DOUBLE_EQ(c.figure_origin[1].x, 171.5);
  EXPECT_DOUBLE_EQ(c.figure_origin[3].y, 16.75);
  c.figure_x = c.figure_origin[0].x;
  c.figure_y = c.figure_origin[0].y;
  DrwPoint zero{0, 0, 0};
  PrnPoint p;
  drw_to_paper(c, 1, &zero, &p);
  EXPECT_DOUBLE_EQ(p.x, 50.5);
  EXPECT_DOUBLE_EQ(p.y, 135.25);
  prn_end_doc(1);
}

TEST_F(DrwPrintTest, DiagramsFillThePageAndAnEmptyModelKeepsAScale) {
  struct Case {
    std::vector<int32_t> xs, ys, zs;
    double scale;
  } cases[] = {
      {{0, 6000, 10000}, {0, 5000}, {0, 3000, 6000}, 6600 / 117.0},  // EY + beam depth 600
      {{0}, {0}, {0}, 1.0},                                            // nothing to measure
  };
  for (const Case& k : cases) {
    outp_grid_reset();
    SmallBuilding b;
    b.xs = k.xs;
    b.ys = k.ys;
    b.zs = k.zs;
    b.walls.clear();
    b.beam = {0, 0};
    load(b);
    DrwContext& c = drw_shared();
    c.row = row_of(-409);
    c.category = 4;
    c.area_width = 252;
    c.area_height = 157;
    drw_print_scale(c);
    EXPECT_NEAR(c.print_scale, k.scale, 1e-9) << k.xs.size();
    EXPECT_EQ(c.layout_x, 0);
    EXPECT_EQ(c.layout_y, 0);
  }
}

TEST_F(DrwPrintTest, WallPlanPrintsBothStoreysOnOneSheet) {
  load();
  plat::PrinterDc* dc = open_doc();
  ASSERT_NE(dc, nullptr);
  int row = row_of(-100);
  drw_shared().category = 1;
  EXPECT_EQ(drw_print(dc, row, 0), 1);
  std::vector<const DrwRecord*> caps = captions();
  ASSERT_EQ(caps.size(), 2u);
  EXPECT_EQ(caps[0]->text, "[1F]");
  EXPECT_DOUBLE_EQ(caps[0]->paper[0].x, 35.5);
  EXPECT_DOUBLE_EQ(caps[0]->paper[0].y, 170.25);
  EXPECT_EQ(caps[1]->text, "[2F]");
  EXPECT_DOUBLE_EQ(caps[1]->paper[0].x, 176.5);
  EXPECT_DOUBLE_EQ(caps[1]->paper[0].y, 170.25);
  EXPECT_EQ(outp_state().page_index[row], 1);
  EXPECT_EQ(outp_state().drawing_printed, 1);
  prn_end_doc(0);
  std::vector<verta_test::PdfPage> pages = verta_test::read_pdf(out_);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NE(pages[0].text.find(verta_test::u8s(u8"壁略伏図")), std::string::npos);
  EXPECT_NE(pages[0].word("[1F]"), nullptr);
  EXPECT_NE(pages[0].word("[2F]"), nullptr);
}

TEST_F(DrwPrintTest, ThreeStoreysSideBySideTakeTwoPagesInBothPasses) {
  SmallBuilding b;
  b.ys = {0, 3000, 6000, 9000, 12000, 15000};
  b.zs = {0, 3000, 6000, 9000};
  load(b);
  plat::PrinterDc* dc = open_doc();
  ASSERT_NE(dc, nullptr);
  int row = row_of(-100);
  std::map<std::string, int32_t> seen;
  for (int counting : {1, 0}) {
    prn_set_counting(counting);
    prn_set_page(1);
    prn_clear_rows_used();
    drw_shared().category = 1;
    rec.clear();
    drw_print(dc, row, 0);
    std::string pass = counting ? "count" : "print";
    seen[pass + " first"] = outp_state().page_index[row];
    seen[pass + " last"] = prn_current_page();
    EXPECT_EQ(drw_shared().layout, 1) << pass;
  }
  prn_set_counting(0);
  EXPECT_EQ(seen["count first"], 1);
  EXPECT_EQ(seen["count last"], 2);
  EXPECT_EQ(seen["print first"], 1);
  EXPECT_EQ(seen["print last"], 2);
  prn_end_doc(0);
  std::vector<verta_test::PdfPage> pages = verta_test::read_pdf(out_);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NE(pages[0].word("[1F]"), nullptr);
  EXPECT_NE(pages[0].word("[2F]"), nullptr);
  EXPECT_EQ(pages[0].word("[3F]"), nullptr);
  EXPECT_NE(pages[1].word("[3F]"), nullptr);
}

TEST_F(DrwPrintTest, FoundationPlanOfEveryFloorPrintsTheLowestOnce) {
  load();
  plat::PrinterDc* dc = open_doc();
  ASSERT_NE(dc, nullptr);
  int row = row_of(-232);
  drw_shared().category = 2;
  drw_print(dc, row, 0);
  std::vector<const DrwRecord*> caps = captions();
  ASSERT_EQ(caps.size(), 1u);
  EXPECT_EQ(caps[0]->text, "[1FL]");  // the first name of storey-table row L - 1 - 0
  EXPECT_EQ(drw_shared().layout, 4);
  prn_end_doc(0);
  EXPECT_EQ(verta_test::read_pdf(out_).size(), 1u);
}

// A strip along y too narrow for its number and pressure (a strip of 0.3 m under the wall of
// X1, at the plan's edge, with the wall's own number and weight at its middle) has them turned
// beside its outer side, between it and the dimension lines: clear of its outline, of those
// lines and of every other label, within the strip's length and near it. Flat, beside the side
// toward the plan's middle, they were led off among the bay's own labels.
TEST_F(DrwPrintTest, ANarrowStripsTextsStandTurnedBesideItsOuterSide) {
  drw_test::FoundationModel model;
  model.write();
  FtftinRecord f2{};
  ASSERT_NE(wfc_read(F_FTFTIN, 1, 1, &f2), -1);
  f2.length_x = 0.3f;  // across the wall of X1
  ASSERT_GE(wfc_writ(F_FTFTIN, 1, 1, &f2), 0);
  const KwBtbRecord x1 = drw_test::FoundationModel::beam(1, 2, 0, 0, 338.57f, 4);
  ASSERT_GE(wfc_writ(F_KW_BTB, 4, 1, &x1), 0);
  // No mat: its panels and the cantilever slab on X1 stand on another floor.
  for (int32_t i = 0; i < wfc_rcnt(F_KW_BTS); ++i) {
    KwBtsRecord p{};
    ASSERT_NE(wfc_read(F_KW_BTS, i, 1, &p), -1);
    p.storey = 9;
    ASSERT_GE(wfc_writ(F_KW_BTS, i, 1, &p), 0);
  }
  wfc_close_all();
  ASSERT_EQ(drw_render::open_project(1), 0);
  plat::PrinterDc* dc = open_doc();
  ASSERT_NE(dc, nullptr);
  const int row = row_of(-230);
  drw_shared().category = 2;
  drw_print(dc, row, 0);
  prn_end_doc(0);

  auto box_of = [](const DrwRecord& r) {
    std::string t = r.text;
    return drw_label_box(r.angle, r.size, r.paper[0].x, r.paper[0].y, drw_label_len(t.data()));
  };
  auto meet = [](const DrwLabelBox& a, const DrwLabelBox& b) {
    return std::min(a.right, b.right) > std::max(a.left, b.left) && std::min(a.top, b.top) > std::max(a.bottom, b.bottom);
  };
  auto near_segment = [](const DrwLabelBox& b, const PrnPoint& p, const PrnPoint& q) {
    return drw_box_near_segment(b, p, q, 0.05);
  };
  // The strip's outline (line type 1): its corners at x -150 and 150 mm of the model.
  DrwLabelBox strip{};
  bool strip_found = false;
  std::vector<std::pair<PrnPoint, PrnPoint>> bands;
  for (const DrwRecord& r : rec) {
    if (r.what == "band_line") bands.emplace_back(r.paper[0], r.paper[1]);
    if (r.what != "paper_line" || r.line_type != 1 || std::abs(r.model[0].x) != 150 || std::abs(r.model[1].x) != 150)
      continue;
    for (const PrnPoint& p : r.paper) {
      if (!strip_found) strip = {p.x, p.y, p.x, p.y};
      strip_found = true;
      strip = {std::min(strip.left, p.x), std::min(strip.bottom, p.y), std::max(strip.right, p.x), std::max(strip.top, p.y)};
    }
  }
  ASSERT_TRUE(strip_found);
  ASSERT_FALSE(bands.empty());
  const std::vector<std::string> mine = {"ﾌｰﾁﾝｸﾞ2", "0.00"};
  std::vector<DrwLabelBox> texts, others;
  for (const DrwRecord& r : rec) {
    if ((r.what != "label" && r.what != "label_angle") || r.paper.empty()) continue;
    const bool own = std::find(mine.begin(), mine.end(), r.text) != mine.end();
    if (own) {
      EXPECT_EQ(r.angle, 90) << r.text;
    }
    (own ? texts : others).push_back(box_of(r));
  }
  ASSERT_EQ(texts.size(), 2u);
  for (const DrwLabelBox& t : texts) {
    EXPECT_FALSE(meet(t, strip)) << "off the outline";
    EXPECT_LE(t.right, strip.left) << "on the outer side";
    EXPECT_LT(strip.left - t.left, 8.5) << "near its footing";
    for (const auto& [a, b] : bands) EXPECT_FALSE(near_segment(t, a, b)) << "on a dimension line";
    for (const DrwLabelBox& o : others) EXPECT_FALSE(meet(t, o)) << "over another label";
  }
  // Beside the side, not past the footing's ends: the middle of the two between them.
  const double middle = (std::min(texts[0].bottom, texts[1].bottom) + std::max(texts[0].top, texts[1].top)) / 2;
  EXPECT_GT(middle, strip.bottom);
  EXPECT_LT(middle, strip.top);
}

TEST_F(DrwPrintTest, StoreyPlanWithOnlyTheTopEntryChosenPrintsNothing) {
  load();
  plat::PrinterDc* dc = open_doc();
  ASSERT_NE(dc, nullptr);
  choose_floors({0});
  int row = row_of(-100);
  drw_shared().category = 1;
  EXPECT_EQ(drw_print(dc, row, 0), 0);
  EXPECT_TRUE(rec.empty());
  EXPECT_EQ(outp_state().page_index[row], 0);
  EXPECT_TRUE(ops(plat::PrintOpKind::text).empty());
  prn_end_doc(1);
}

TEST_F(DrwPrintTest, AxialPlanHeadingFollowsTheOptions) {
  load();
  struct Case {
    int axial, seismic;
    const char* note;
  } cases[] = {
      {0, 1, "壁NO"},
      {1, 0, "壁NO　 長期軸力（KN)"},
      {1, 1, "壁NO　 上段：長期軸力  下段：地震荷重軸力（KN)"},
  };
  for (const Case& k : cases) {
    plat::print_recording_start();
    prn_reset();
    plat::PrinterDc* dc = open_doc();
    ASSERT_NE(dc, nullptr);
    outp_select_state().axial = k.axial;
    outp_select_state().seismic_axial = k.seismic;
    int row = row_of(-203);
    choose_floors({2});
    drw_shared().category = 2;
    drw_print(dc, row, 0);
    int found = 0;
    for (const plat::PrintOp& op : ops(plat::PrintOpKind::text)) found += op.text == k.note;
    EXPECT_EQ(found, 1) << k.note;
    prn_end_doc(1);
  }
}

TEST_F(DrwPrintTest, FrameLinesShareASheetWhenTheLayoutsAgree) {
  SmallBuilding b;
  b.walls.push_back({3, 2});  // a wall on X2 too: every frame line has something to draw
  load(b);
  plat::PrinterDc* dc = open_doc();
  ASSERT_NE(dc, nullptr);
  int row = row_of(-306);
  drw_shared().category = 3;
  drw_print(dc, row, 0);
  DrwContext& c = drw_shared();
  EXPECT_DOUBLE_EQ(c.print_scale, 300);  // the storey height 3000 / 10
  EXPECT_EQ(c.layout_x, 3);
  EXPECT_EQ(c.layout_y, 3);
  std::vector<const DrwRecord*> caps = captions();
  ASSERT_EQ(caps.size(), 5u);
  // X frame lines upper left and right, the Y lines below them, the last on a new sheet.
  const char* names[5] = {"[Y1]", "[Y2]", "[X1]", "[X2]", "[X3]"};
  const double ys[5] = {168.75, 168.75, 70.25, 70.25, 168.75};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(caps[static_cast<size_t>(i)]->text, names[i]);
    EXPECT_NEAR(caps[static_cast<size_t>(i)]->paper[0].y, ys[i], 1e-9) << names[i];
  }
  prn_end_doc(0);
  std::vector<verta_test::PdfPage> pages = verta_test::read_pdf(out_);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NE(pages[1].word("[X3]"), nullptr);
}

// A chosen frame line with nothing of the item on it (X2 holds no wall) is not printed: its
// frame alone would stand on the sheet.
TEST_F(DrwPrintTest, FrameLineWithNothingToDrawIsLeftOut) {
  load();
  plat::PrinterDc* dc = open_doc();
  ASSERT_NE(dc, nullptr);
  drw_shared().category = 3;
  drw_print(dc, row_of(-306), 0);
  std::vector<std::string> names;
  for (const DrwRecord* r : captions()) names.push_back(r->text);
  EXPECT_EQ(names, (std::vector<std::string>{"[Y1]", "[Y2]", "[X1]", "[X3]"}));
  prn_end_doc(0);
}

}  // namespace
