// Tests of the wall axial-force plans and the foundation plans (reactions, footings, load
// concentration) on the small building with its axial forces, wall group and foundation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "output/drawings/drw_generate.h"
#include "output/drawings/drw_plan.h"
#include "output/drawings/drw_prim.h"
#include "output/drawings/tests/drw_fixture.h"
#include "output/drawings/tests/drw_foundation_fixture.h"
#include "output/shell/outp_select.h"

namespace {

using drw_test::DrwTest;
using drw_test::FoundationModel;
using drw_test::write_element;

class DrwFoundationTest : public DrwTest {
 protected:
  void TearDown() override {
    outp_select_state().axial = outp_select_state().seismic_axial = 1;
    DrwTest::TearDown();
  }
  // Writes the whole model (or what the test wrote itself) and loads the plan model.
  void load_model(bool whole = true) {
    if (whole) model.write();
    ASSERT_EQ(M_INIT(), 0);
    ASSERT_TRUE(outp_shift_coordinates());
  }
  // The drawing's result, with only its own records kept.
  int32_t paper(int16_t code, int32_t floor) {
    rec.clear();
    return paper_drawing(code, floor);
  }
  int32_t screen(int16_t code, int mode, int32_t floor) {
    rec.clear();
    return screen_drawing(code, mode, floor);
  }
  // The records of texts (paper labels, turned or not, and screen texts) reading t.
  std::vector<DrwRecord> texts(const std::string& t) const {
    std::vector<DrwRecord> out;
    for (const DrwRecord& r : rec)
      if ((r.what == "label" || r.what == "label_angle" || r.what == "screen_text" ||
           r.what == "screen_text_angle") &&
          r.text == t)
        out.push_back(r);
    return out;
  }
  // Paper mm of a model point at the test's print values.
  static PrnPoint at(double x, double y) { return {30 + x / 100, 30 + y / 100}; }
  // Whether a paper label reads t at (x, y) as given (a centred label is moved left by half a
  // millimetre a byte).
  // The left edge of a 6-point label centred on x: 1.25 mm a byte.
  static double centred(const std::string& t, double x) { return x - drw_label_byte(0) * static_cast<double>(t.size()) / 2; }
  bool label_at(const std::string& t, double x, double y) const {
    for (const DrwRecord& r : texts(t)) {
      if (r.paper.empty()) continue;
      double given = r.paper[0].x + (r.align == 1 ? static_cast<double>(r.text.size()) / 2 : 0);
      if (std::abs(given - x) < 1e-9 && std::abs(r.paper[0].y - y) < 1e-9) return true;
    }
    return false;
  }
  // The model ends of the paper lines of the line type, in drawing order.
  std::vector<std::pair<DrwPoint, DrwPoint>> paper_lines(int type) const {
    std::vector<std::pair<DrwPoint, DrwPoint>> out;
    for (const DrwRecord& r : rec)
      if (r.what == "paper_line" && r.line_type == type) out.emplace_back(r.model[0], r.model[1]);
    return out;
  }
  // The paper lines of type 1 drawn between the labels first and then (first index of each).
  std::vector<std::pair<DrwPoint, DrwPoint>> edges_between(const std::string& first, const std::string& then) const {
    std::vector<std::pair<DrwPoint, DrwPoint>> out;
    bool inside = false;
    for (const DrwRecord& r : rec) {
      if (r.what == "label" && r.text == first) inside = true;
      if (r.what == "label" && r.text == then && inside) break;
      if (inside && r.what == "paper_line" && r.line_type == 1) out.emplace_back(r.model[0], r.model[1]);
    }
    return out;
  }
  static DrwPoint pt(int32_t x, int32_t y) { return {x, y, 0}; }
  static const IdSeg& cell(int x, int y, int level) { return *outp_cell(x, y, level); }
  static WSeg2& lower(int x, int y, int level) { return outp_grid().segments2[cell(x, y, level).record]; }

  FoundationModel model;
};

// ---- wall axial-force plan ----

TEST_F(DrwFoundationTest, WallAxialPlanShowsTheChosenValues) {
  load_model();
  struct Case {
    int axial, seismic;
    bool long_term, quake;
  } cases[] = {{0, 0, false, false}, {1, 0, true, false}, {1, 1, true, true}, {0, 1, false, false}};
  for (const Case& k : cases) {
    outp_select_state().axial = k.axial;
    outp_select_state().seismic_axial = k.seismic;
    EXPECT_EQ(paper(-203, 1), 1);
    SCOPED_TRACE(testing::Message() << k.axial << k.seismic);
    // The wall X1-X2 of Y1: its number above the line, the values below it, each centred on
    // the middle and off the line by its half width and a gap (0.45 mm), a row of the font apart.
    PrnPoint m = at(3000, 0);
    EXPECT_TRUE(label_at("1", centred("1", m.x), m.y + 0.45 + drw_label_row(0)));
    EXPECT_EQ(label_at("250.50", centred("250.50", m.x), m.y - 0.45), k.long_term);
    EXPECT_EQ(label_at("100.00", centred("100.00", m.x), m.y - 0.45 - drw_label_row(0)), k.quake);  // N_JT - W_D / 2
    // The band piece of Y1 X2-X3 keeps its N_JT.
    m = at(6000 + 3250, 0);
    EXPECT_TRUE(label_at("3", centred("3", m.x), m.y + 0.45 + drw_label_row(0)));
    EXPECT_EQ(label_at("120.00", centred("120.00", m.x), m.y - 0.45 - drw_label_row(0)), k.quake);
    EXPECT_EQ(texts("55.00").size(), k.quake ? 1u : 0u);
    EXPECT_EQ(paper_lines(2).size(), 4u);  // the four wall pieces of storey 1, the beam piece not
  }
}

TEST_F(DrwFoundationTest, WallAxialPlanOnScreenAndItsAnswers) {
  load_model();
  EXPECT_EQ(screen(-203, drw_mode::paint, 1), 1);
  // The wall X1-X2 of Y1 runs from (105, 160) to (225, 160): the values 4 and 14 pixels below.
  ASSERT_EQ(texts("250.50").size(), 1u);
  EXPECT_EQ(texts("250.50")[0].screen[0].y, 164);
  EXPECT_EQ(texts("250.50")[0].screen[0].x, 165 - 6 * 5 / 2);
  ASSERT_EQ(texts("100.00").size(), 1u);
  EXPECT_EQ(texts("100.00")[0].screen[0].y, 174);
  EXPECT_EQ(screen(-203, drw_mode::check, 1), 1);
  EXPECT_TRUE(rec.empty());
  // Level 2 holds a girder piece only.
  EXPECT_EQ(screen(-203, drw_mode::check, 2), -1);
  EXPECT_EQ(screen(-203, drw_mode::paint, 2), -1);
  EXPECT_EQ(paper(-203, 2), -1);
  // A piece whose load record cannot be read keeps its line and number.
  write_element(0, {{.flags = 0x1, .start = 0, .end = 6000, .length = 6000, .frd = 50}});
  EXPECT_EQ(paper(-203, 1), 1);
  EXPECT_TRUE(label_at("51", centred("51", at(3000, 0).x), at(3000, 0).y + 0.45 + drw_label_row(0)));
  EXPECT_TRUE(texts("250.50").empty());
  EXPECT_EQ(paper_lines(2).size(), 4u);
}

// ---- seismic axial-force plan ----

TEST_F(DrwFoundationTest, SeismicAxialPlanPlacesBothLoadings) {
  load_model();
  KwFow v{};
  v.N[2] = 12.5f;
  ASSERT_GE(wfc_writ(F_KW_FOW, 1, 1, &v), 0);  // the both-ends element too
  EXPECT_EQ(paper(-235, 1), 1);
  // Y1 X1-X2: 12.50 over -12.50 under the middle.
  PrnPoint m = at(3000, 0);
  EXPECT_TRUE(label_at("12.50", m.x, m.y - 0.5));
  EXPECT_TRUE(label_at("-12.50", m.x, m.y - 3.0));
  // Y1 X2-X3, from the first piece's start to the last one's end, at both ends.
  PrnPoint a = at(6000, 0), b = at(10000, 0);
  EXPECT_TRUE(label_at("12.50", a.x + 4.0, a.y - 0.5));
  EXPECT_TRUE(label_at("-12.50", a.x + 4.0, a.y - 3.0));
  EXPECT_TRUE(label_at("-12.50", b.x - 6.0, b.y - 0.5));
  EXPECT_TRUE(label_at("12.50", b.x - 6.0, b.y - 3.0));
  // X1 along Y: turned labels beside the middle.
  m = at(0, 2500);
  ASSERT_EQ(texts("8.00").size(), 1u);
  EXPECT_EQ(texts("8.00")[0].what, "label_angle");
  EXPECT_EQ(texts("8.00")[0].angle, 90);
  EXPECT_TRUE(label_at("8.00", m.x + 0.5, m.y));
  EXPECT_TRUE(label_at("-8.00", m.x + 3.0, m.y));
  std::vector<std::pair<DrwPoint, DrwPoint>> lines = paper_lines(2);
  ASSERT_EQ(lines.size(), 3u);  // the girder and the storey-2 element are not drawn
  EXPECT_EQ(lines[1].first, pt(6000, 0));
  EXPECT_EQ(lines[1].second, pt(10000, 0));

  // On screen: along X centred under the line's start row; along Y turned texts.
  EXPECT_EQ(screen(-235, drw_mode::paint, 1), 1);
  std::vector<DrwRecord> s = texts("-8.00");
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].what, "screen_text_angle");
  EXPECT_EQ(s[0].screen[0].x, 105 + 10);
  EXPECT_EQ(s[0].screen[0].y, 110 + 5 * 5 / 2);  // X1 from y 160 to 60, centred along it
  EXPECT_EQ(texts("-12.50").size(), 3u);
}

// The values at the top end of a wall along Y read upwards; long ones stop short of the two
// rows of values that a wall along X puts under the same corner, and no two labels of the
// plan cover each other.
TEST_F(DrwFoundationTest, SeismicAxialPlanCornerValuesKeepApart) {
  model.write();
  WtElm e{};
  ASSERT_NE(wfc_read(F_WT_ELM, 2, 1, &e), -1);
  e.group_mark = 1;  // X1, along Y: its value at both ends
  ASSERT_GE(wfc_writ(F_WT_ELM, 2, 1, &e), 0);
  KwFow v{};
  v.N[2] = 12345.67f;
  ASSERT_GE(wfc_writ(F_KW_FOW, 2, 1, &v), 0);
  load_model(false);
  EXPECT_EQ(paper(-235, 1), 1);
  const double top = at(0, 5000).y;
  for (const char* t : {"12345.67", "-12345.67"}) {
    std::vector<DrwRecord> r = texts(t);
    ASSERT_EQ(r.size(), 2u) << t;
    const DrwRecord& upper = r[0].paper[0].y > r[1].paper[0].y ? r[0] : r[1];
    double end = upper.paper[0].y + 1.25 * static_cast<double>(upper.text.size());
    EXPECT_LE(upper.paper[0].y, top - 9.0) << t;
    EXPECT_LE(end, top - 6.0 + 1e-9) << t;
  }
  // Text boxes of the 6-point labels: 2.5 mm high, 1.25 mm a byte long; flat ones hang from
  // their point, turned ones (reading upwards) run up from it to the right of it.
  struct Box {
    double x0, y0, x1, y1;
    std::string text;
  };
  std::vector<Box> boxes;
  for (const DrwRecord& r : rec) {
    if (r.paper.empty() || (r.what != "label" && r.what != "label_angle")) continue;
    double len = 1.25 * static_cast<double>(r.text.size()), x = r.paper[0].x, y = r.paper[0].y;
    if (r.what == "label") boxes.push_back({x, y - 2.5, x + len, y, r.text});
    else boxes.push_back({x, y, x + 2.5, y + len, r.text});
  }
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const Box &a = boxes[i], &b = boxes[j];
      bool apart = a.x1 <= b.x0 + 1e-9 || b.x1 <= a.x0 + 1e-9 || a.y1 <= b.y0 + 1e-9 || b.y1 <= a.y0 + 1e-9;
      EXPECT_TRUE(apart) << a.text << " and " << b.text;
    }
}

TEST_F(DrwFoundationTest, SeismicAxialPlanFloorsAndBaseValue) {
  load_model();
  struct Case {
    int32_t floor;
    std::vector<std::string> shown, hidden;
  } cases[] = {
      {0, {"12.50", "-30.00", "8.00", "77.70", "-77.70"}, {"5.00", "99.00"}},
      {1, {"12.50", "-30.00", "8.00"}, {"77.70", "5.00", "99.00"}},
      {2, {"99.00"}, {"12.50", "8.00"}},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(paper(-235, k.floor), 1) << k.floor;
    for (const std::string& t : k.shown) EXPECT_FALSE(texts(t).empty()) << k.floor << " " << t;
    for (const std::string& t : k.hidden) EXPECT_TRUE(texts(t).empty()) << k.floor << " " << t;
  }
  // The base value counts on the lowest floor only.
  WtElm e{};
  ASSERT_NE(wfc_read(F_WT_ELM, 0, 1, &e), -1);
  e.SP = 1;
  e.axial_sum = 50;
  ASSERT_GE(wfc_writ(F_WT_ELM, 0, 1, &e), 0);
  paper(-235, 1);
  EXPECT_TRUE(texts("50.00").empty());
  EXPECT_EQ(texts("12.50").size(), 1u);
  paper(-235, 0);
  EXPECT_EQ(texts("50.00").size(), 1u);
}

TEST_F(DrwFoundationTest, SeismicAxialPlanSkipsBrokenElements) {
  load_model();
  // Element 0 loses its entries, element 2's entry names a piece its element lacks, element
  // 1's first entry lies outside the grid, the forces of the storey-2 element cannot be read.
  WtElm e{};
  ASSERT_NE(wfc_read(F_WT_ELM, 0, 1, &e), -1);
  e.joint_count = 0;
  ASSERT_GE(wfc_writ(F_WT_ELM, 0, 1, &e), 0);
  const Wtjt bad_piece{1, 2, 1, 22, {}}, outside{99, 1, 1, 0, {}};
  ASSERT_GE(wfc_writ(F_WTJT, 3, 1, &bad_piece), 0);
  ASSERT_GE(wfc_writ(F_WTJT, 1, 1, &outside), 0);
  ASSERT_NE(wfc_read(F_WT_ELM, 4, 1, &e), -1);
  e.member_number = 40;
  ASSERT_GE(wfc_writ(F_WT_ELM, 4, 1, &e), 0);
  EXPECT_EQ(paper(-235, 1), 1);
  std::vector<std::pair<DrwPoint, DrwPoint>> lines = paper_lines(2);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].first, pt(8500, 0));  // the last entry alone: piece 2 of Y1 X2-X3
  EXPECT_EQ(lines[0].second, pt(10000, 0));
  EXPECT_TRUE(texts("12.50").empty());
  EXPECT_TRUE(texts("8.00").empty());
  EXPECT_EQ(paper(-235, 2), 1);
  EXPECT_EQ(paper_lines(2).size(), 1u);
  EXPECT_TRUE(texts("99.00").empty());
  // Without any usable element the check finds nothing.
  const WtCtl none{};
  ASSERT_GE(wfc_writ(F_WT_CTL, 0, 1, &none), 0);
  EXPECT_EQ(screen(-235, drw_mode::check, 1), -1);
  EXPECT_EQ(paper(-235, 1), -1);
}

// ---- foundation reaction plan ----

TEST_F(DrwFoundationTest, ReactionPlanDrawsBeamsPanelsCantileversAndFootings) {
  load_model();
  EXPECT_EQ(paper(-230, 0), 1);
  // The beams: number 1.0 mm above, weight 1.4 mm below the middle; other storeys and a piece
  // the element does not hold are left out.
  PrnPoint m = at(3000, 0);
  EXPECT_TRUE(label_at("1", m.x, m.y + 1.0));
  EXPECT_TRUE(label_at("45.50", m.x, m.y - 1.4));
  m = at(10000, 2500);
  EXPECT_TRUE(label_at("2", m.x, m.y + 1.0));
  EXPECT_TRUE(label_at("30.00", m.x, m.y - 1.4));
  EXPECT_TRUE(texts("3").empty());
  EXPECT_TRUE(texts("4").empty());
  EXPECT_EQ(paper_lines(2).size(), 2u);
  // The one-cell panel: 4 border nodes, its texts at the middle of nodes 0 and 2.
  m = at(3000, 2500);
  EXPECT_TRUE(label_at("床1", m.x, m.y + 3.4));
  EXPECT_TRUE(label_at("(20.50)", m.x, m.y + 1.0));
  using Edges = std::vector<std::pair<DrwPoint, DrwPoint>>;
  EXPECT_EQ(edges_between("45.50", "床1"), Edges({{pt(0, 0), pt(0, 5000)}, {pt(0, 5000), pt(6000, 5000)},
                                                  {pt(6000, 5000), pt(6000, 0)}, {pt(6000, 0), pt(0, 0)}}));
  // The 2 x 1 panel: 6 nodes (1, 1), (1, 3), (3, 3), (5, 3), (5, 1), (3, 1); texts at the middle
  // of nodes 0 and 3.
  m = at(5000, 2500);
  EXPECT_TRUE(label_at("床2", m.x, m.y + 3.4));
  EXPECT_TRUE(label_at("(18.25)", m.x, m.y + 1.0));
  EXPECT_EQ(edges_between("(20.50)", "床2"),
            Edges({{pt(0, 0), pt(0, 5000)},
                   {pt(0, 5000), pt(6000, 5000)},
                   {pt(6000, 5000), pt(10000, 5000)},
                   {pt(10000, 5000), pt(10000, 0)},
                   {pt(10000, 0), pt(6000, 0)},
                   {pt(6000, 0), pt(0, 0)}}));
  // The cantilever slab on X1 (along Y, side flag 0) projects to -x; the span side is open.
  m = at(-450, 2500);
  EXPECT_TRUE(label_at("片3", m.x, m.y + 3.4));
  EXPECT_TRUE(label_at("(15.75)", m.x, m.y + 1.0));
  EXPECT_EQ(edges_between("(18.25)", "片3"), Edges({{pt(0, 1000), pt(-900, 1000)},
                                                   {pt(-900, 1000), pt(-900, 4000)},
                                                   {pt(-900, 4000), pt(0, 4000)}}));
  EXPECT_TRUE(texts("床4").empty());  // given the wrong way round
  // The strip footings: each footing's number 1.2 mm over and its pressure 1.2 mm under the
  // point inside its outline halfway between the wall and the side toward the plan's middle
  // (5000, 2500): F1 on Y2 X1-X2 (centre (3000, 5000), that side y 4375), F2 on X1 (centre
  // (0, 2500), that side x 500). At the middle of the outer side they stood among the plan's
  // dimension lines and named no footing.
  m = at(3000, 4687);
  EXPECT_TRUE(label_at("ﾌｰﾁﾝｸﾞ1", m.x, m.y + 1.2));
  EXPECT_TRUE(label_at("(12.00)", m.x, m.y - 1.2));
  EXPECT_EQ(edges_between("(15.75)", "ﾌｰﾁﾝｸﾞ1"), Edges({{pt(3750, 5625), pt(2250, 5625)},
                                                         {pt(2250, 5625), pt(2250, 4375)},
                                                         {pt(2250, 4375), pt(3750, 4375)},
                                                         {pt(3750, 4375), pt(3750, 5625)}}));
  m = at(250, 2500);
  EXPECT_TRUE(label_at("ﾌｰﾁﾝｸﾞ2", m.x, m.y + 1.2));
  EXPECT_TRUE(label_at("0.00", m.x, m.y - 1.2));
  EXPECT_EQ(edges_between("(12.00)", "ﾌｰﾁﾝｸﾞ2"), Edges({{pt(500, 3500), pt(-500, 3500)},
                                                         {pt(-500, 3500), pt(-500, 1500)},
                                                         {pt(-500, 1500), pt(500, 1500)},
                                                         {pt(500, 1500), pt(500, 3500)}}));
}

TEST_F(DrwFoundationTest, ReactionPlanCantileverSides) {
  load_model();
  KwBtsRecord along_x = FoundationModel::panel(4, 1, 4, 1, 11, 1);
  ASSERT_GE(wfc_writ(F_KW_BTS, 4, 1, &along_x), 0);
  struct Case {
    int x, y;
    int16_t side;
    DrwPoint outer;  // corner P1
  } cases[] = {{1, 2, 0, pt(-900, 1000)}, {1, 2, 1, pt(900, 1000)}, {4, 1, 0, pt(7000, 900)}, {4, 1, 1, pt(7000, -900)}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.x << "," << k.y << " side " << k.side);
    lower(1, 2, 0).lower[0].side = 0;
    lower(k.x, k.y, 0).lower[0] = CantileverSlabBlock{k.side, 1, 1000, 3000, 900, 0, 0, {}};
    paper(-230, 0);
    const std::string number = k.x == 1 ? "片3" : "片5";
    std::vector<std::pair<DrwPoint, DrwPoint>> e =
        edges_between(k.x == 1 ? "(18.25)" : "(15.75)", number);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].second, k.outer);
  }
  // Slabs on both sides of one span: two outlines with one number and pressure.
  lower(4, 1, 0).lower[1] = CantileverSlabBlock{0, 2, 0, 1000, 500, 0, 0, {}};
  paper(-230, 0);
  EXPECT_EQ(texts("片5").size(), 2u);
  EXPECT_EQ(texts("(11.00)").size(), 2u);
}

TEST_F(DrwFoundationTest, ReactionPlanAnswers) {
  load_model();
  // Panels and footings answer on any floor; paint draws panels only while painting.
  EXPECT_EQ(screen(-230, drw_mode::check, 2), 1);
  EXPECT_TRUE(rec.empty());
  EXPECT_EQ(screen(-230, drw_mode::create, 0), 1);
  EXPECT_EQ(of("screen_text").size(), 6u);  // the beams' weights and the footings' two texts
  EXPECT_EQ(screen(-230, drw_mode::paint, 0), 1);
  EXPECT_EQ(texts("床2").size(), 1u);
}

TEST_F(DrwFoundationTest, ReactionPlanSkipsRecordsOutsideTheModel) {
  load_model();
  // Each record lies partly outside the grid or names a piece that is not there; none is drawn
  // and the others are drawn as before.
  const KwBtbRecord beams[] = {FoundationModel::beam(99, 1, 0, 0, 7, 10), FoundationModel::beam(2, 1, 0, -1, 7, 11)};
  const KwBtsRecord panels[] = {FoundationModel::panel(2, 2, 6, 2, 7), FoundationModel::panel(0, 0, 2, 2, 7),
                                FoundationModel::panel(99, 1, 99, 1, 7, 1)};
  const KwBtsRecord strips[] = {FoundationModel::strip(2, 3, -1, 7, 1), FoundationModel::strip(2, 99, 0, 7, 1)};
  ASSERT_GE(wfc_writ(F_KW_BTB, 4, 2, beams), 0);
  ASSERT_GE(wfc_writ(F_KW_BTS, 4, 3, panels), 0);
  ASSERT_GE(wfc_writ(F_KW_BTSN, 2, 2, strips), 0);
  EXPECT_EQ(paper(-230, 0), 1);
  EXPECT_TRUE(texts("7.00").empty());
  EXPECT_TRUE(texts("(7.00)").empty());
  EXPECT_EQ(paper_lines(2).size(), 2u);
  EXPECT_EQ(paper_lines(1).size(), 4u + 6u + 3u + 4u + 4u);
}

TEST_F(DrwFoundationTest, ReactionPlanOfBeamsAloneIsNotOffered) {
  model.building.write();
  model.write_elements();
  const KwBtbRecord beam = FoundationModel::beam(2, 1, 0, 0, 45.5f, 0);
  ASSERT_GE(wfc_writ(F_KW_BTB, 0, 1, &beam), 0);
  load_model(false);
  EXPECT_EQ(screen(-230, drw_mode::check, 0), -1);
  paper(-230, 0);
  EXPECT_FALSE(texts("45.50").empty());
  EXPECT_TRUE(paper_lines(1).empty());
}

// ---- footing plan ----

TEST_F(DrwFoundationTest, FootingPlanOutlinesFootingsOnWallPieces) {
  load_model();
  // F1 at the middle of a 6000 mm wall piece along X from (0, 0).
  write_element(2, {{.flags = 0x1, .start = 0, .end = 6000, .length = 6000, .foundation = 3, .frd = 9}});
  EXPECT_EQ(paper(-231, 0), 1);
  PrnPoint m = at(3000, 0);
  EXPECT_TRUE(label_at("10", m.x, m.y + 1.0));
  using Edges = std::vector<std::pair<DrwPoint, DrwPoint>>;
  Edges outlines = paper_lines(1);
  // F1 and F2; list 2 names no footing, list 5's is missing. List 3 stands on two pieces (this
  // one and the model's element 6): one footing, which carries both, drawn under the first.
  ASSERT_EQ(outlines.size(), 8u);
  EXPECT_EQ(Edges(outlines.begin(), outlines.begin() + 4),
            Edges({{pt(3750, 625), pt(2250, 625)}, {pt(2250, 625), pt(2250, -625)},
                   {pt(2250, -625), pt(3750, -625)}, {pt(3750, -625), pt(3750, 625)}}));
  // Along Y the outline starts with R1-L1: F2 2500 from X1's start, 1.0 m across.
  EXPECT_EQ(Edges(outlines.begin() + 4, outlines.end()),
            Edges({{pt(500, 3500), pt(-500, 3500)}, {pt(-500, 3500), pt(-500, 1500)},
                   {pt(-500, 1500), pt(500, 1500)}, {pt(500, 1500), pt(500, 3500)}}));
  EXPECT_EQ(paper_lines(2).size(), 5u);  // the wall pieces of level 0 with their numbers
  EXPECT_EQ(screen(-231, drw_mode::check, 0), 1);
  EXPECT_TRUE(rec.empty());
}

// The footing plan names each footing by its lists, the footing list over the load list in
// brackets, inside the outline halfway between the wall and the side toward the plan's middle:
// the numbers beside the walls are the members', which named no footing.
TEST_F(DrwFoundationTest, FootingPlanNamesTheFootingsByTheirLists) {
  load_model();
  FtftinRecord f1{};
  ASSERT_NE(wfc_read(F_FTFTIN, 0, 1, &f1), -1);
  std::memcpy(f1.name, "FT1     ", 8);  // blanks after the name, as the list window writes it
  ASSERT_GE(wfc_writ(F_FTFTIN, 0, 1, &f1), 0);
  KslistRecord l3{};
  ASSERT_NE(wfc_read(F_KSLIST, 2, 1, &l3), -1);
  std::memcpy(l3.name, "K3", 2);
  ASSERT_GE(wfc_writ(F_KSLIST, 2, 1, &l3), 0);
  write_element(2, {{.flags = 0x1, .start = 0, .end = 6000, .length = 6000, .foundation = 3, .frd = 9}});
  EXPECT_EQ(paper(-231, 0), 1);
  // F1 from (2250, -625) to (3750, 625) on the wall along y 0; the plan's middle (5000, 2500).
  const PrnPoint m = at(3000, 312);
  EXPECT_TRUE(label_at("FT1", m.x, m.y + 1.2));
  EXPECT_TRUE(label_at("(K3)", m.x, m.y - 1.2));
}

TEST_F(DrwFoundationTest, FootingPlanAnswers) {
  load_model();
  struct Case {
    const char* what;
    drw_test::ElementPiece piece;
    int32_t result;
  } cases[] = {
      {"walls only", {.flags = 0x1, .start = 0, .end = 6000, .length = 6000}, -1},
      {"footing list beyond FTFTIN", {.flags = 0x1, .start = 0, .end = 6000, .length = 6000, .foundation = 5}, 1},
      {"foundation list without footing", {.flags = 0x1, .start = 0, .end = 6000, .length = 6000, .foundation = 1}, -1},
      {"footing on a girder piece", {.flags = 0x4, .start = 0, .end = 6000, .length = 6000, .foundation = 3}, -1},
  };
  for (const Case& k : cases) {
    write_element(0, {k.piece});
    EXPECT_EQ(screen(-231, drw_mode::check, 1), k.result) << k.what;
    EXPECT_EQ(paper(-231, 1), k.result) << k.what;
    EXPECT_TRUE(paper_lines(1).empty()) << k.what;
    EXPECT_FALSE(texts("2").empty()) << k.what;  // the other walls keep their numbers
  }
}

// ---- foundation load concentration plan ----

TEST_F(DrwFoundationTest, LoadPlanPlacesBeamsListsAndLoads) {
  load_model();
  EXPECT_EQ(paper(-232, 0), 1);
  // Y2 X1-X2: the beam number 3.0 mm above the middle, the list number as stored and its load.
  PrnPoint m = at(3000, 5000);
  EXPECT_TRUE(label_at("[3]", m.x, m.y + 3.0));
  EXPECT_TRUE(label_at("3", m.x - 1.0, m.y + 1.0));
  EXPECT_TRUE(label_at("850.00", m.x - 1.0, m.y - 3.0));
  // X3: a beam piece along Y with no wall before it, 1.0 mm above.
  m = at(10000, 2500);
  EXPECT_TRUE(label_at("[5]", m.x, m.y + 1.0));
  // List 4 has no foundation point: no load; list 5's footing is missing: number only; list 1
  // lies on a girder piece: nothing.
  EXPECT_TRUE(label_at("4", at(0, 2500).x - 1.0, at(0, 2500).y + 1.0));
  EXPECT_TRUE(label_at("5", at(8000, 5000).x - 1.0, at(8000, 5000).y + 1.0));
  EXPECT_EQ(texts("850.00").size(), 1u);
  EXPECT_EQ(texts("0.00").size(), 1u);  // list 2's point, on Y1 X2-X3
  EXPECT_TRUE(label_at("0.00", at(8000, 0).x - 1.0, at(8000, 0).y - 3.0));
  EXPECT_TRUE(texts("1").empty());
  EXPECT_EQ(paper_lines(1).size(), 8u);  // the outlines of F1 and F2
  EXPECT_EQ(paper_lines(2).size(), 4u);  // the wall pieces; no beam line on paper
  // On screen: the list number 6 pixels right and up of the middle, the load 9 pixels below.
  EXPECT_EQ(screen(-232, drw_mode::paint, 0), 1);
  std::vector<DrwRecord> s = texts("850.00");
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].screen[0].x, 165 + 6 - 6 * 5 / 2);
  EXPECT_EQ(s[0].screen[0].y, 60 + 9);
  // The wall lines 2 pixels wide; the beam lines and the outline edges 1 pixel.
  int thick = 0, thin = 0;
  for (const DrwRecord& r : of("screen_line"))
    if (r.pen_style == static_cast<int>(plat::PenStyle::solid)) (r.pen_width == 2 ? thick : thin) += 1;
  EXPECT_EQ(thick, 4);
  EXPECT_EQ(thin, 2 + 8);
}

TEST_F(DrwFoundationTest, LoadPlanAnswers) {
  load_model();
  EXPECT_EQ(screen(-232, drw_mode::check, 0), 1);
  EXPECT_TRUE(rec.empty());
  // Walls only: thick lines and nothing else.
  EXPECT_EQ(screen(-232, drw_mode::check, 1), -1);
  EXPECT_EQ(paper(-232, 1), -1);
  EXPECT_EQ(paper_lines(2).size(), 4u);
  EXPECT_TRUE(texts("1").empty());
  // A beam piece of no length counts but is not drawn, nor is its list.
  write_element(0, {{.flags = 0x1, .start = 2000, .end = 2000, .length = 0, .foundation = 3, .beam = 7}});
  EXPECT_EQ(screen(-232, drw_mode::check, 1), 1);
  EXPECT_EQ(paper(-232, 1), 1);
  EXPECT_TRUE(texts("[7]").empty());
  EXPECT_TRUE(texts("3").empty());
  EXPECT_TRUE(paper_lines(1).empty());
}

}  // namespace
