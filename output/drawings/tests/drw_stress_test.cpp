// Tests of the stress-model drawings: the frame elevation, the moment diagrams per load case
// and the C, Mo, Q values, the node, collapse and bending resistance diagrams and the section
// check ratios, on frame line Y1 of the small building.
#include "output/drawings/drw_stress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/tables/kw_gsepa.h"
#include "common/tables/wl_elm.h"
#include "common/tables/wtjt.h"
#include "output/drawings/drw_place.h"
#include "output/drawings/drw_prim.h"
#include "output/drawings/tests/drw_fixture.h"
#include "output/drawings/tests/drw_stress_fixture.h"
#include "output/shell/outp_items.h"

namespace {

using drw_test::DrwTest;
using drw_test::StressModel;

int row_of(int16_t code) { return drw_test::item_row(code); }

TEST(DrwLoadCase, TakenFromTheItemRow) {
  const int first = row_of(-409);
  ASSERT_GE(first, 0);
  const char* titles[3] = {"モーメント図 (長期)", "モーメント図 (積雪)", "モーメント図 (地震)"};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(outp_item(first + k)->code, -409);
    EXPECT_STREQ(outp_item(first + k)->title, titles[k]);
    EXPECT_EQ(drw_load_case(first + k, -409), k);
  }
  EXPECT_EQ(drw_load_case(row_of(-452), -452), 2);
  EXPECT_EQ(drw_load_case(row_of(-453), -453), 2);
  EXPECT_EQ(drw_load_case(row_of(-454) + 1, -455), 1);
  EXPECT_EQ(drw_load_case(row_of(-462), -462), -1);
}

TEST(DrwMomentScale, LargestMagnitudeCappedOnScreenAndPaper) {
  float largest = 0;
  for (float m : {100.0f, -250.0f, 250.0f, 30.0f}) drw_keep_largest(largest, m);
  EXPECT_EQ(largest, -250.0f);  // a later equal magnitude does not replace it
  struct Case {
    int printer;
    double scale;  // print scale, or view scale on screen
    float moment;
    int32_t ordinate;  // model mm
  };
  const Case cases[] = {
      {1, 100, -250, -1000}, {1, 100, 125, 500},  // 12 mm capped at 10 mm: f = 4
      {1, 200, -250, -1200}, {1, 200, 125, 600},  // 6 mm, no cap: f = 4.8
      {0, 1000, 125, 600},                         // 24 pixels, under two line heights
      {0, 500, 125, 500},                          // 48 pixels capped at 40: f = 4
  };
  for (const Case& k : cases) {
    DrwContext c;
    c.line_height = 20;
    if (k.printer == 0) c.view_scale = static_cast<int32_t>(k.scale);
    else c.print_scale = k.scale;
    const double f = drw_moment_scale(c, k.printer, largest, 3000);
    EXPECT_EQ(drw_ordinate(k.moment, f), k.ordinate) << k.printer << " " << k.scale;
  }
  DrwContext c;
  EXPECT_EQ(drw_moment_scale(c, 1, 1e-7f, 3000), 0.0);
}

TEST(DrwCheckRatio, TextAndMark) {
  struct Case {
    float numerator, denominator;
    bool shear;
    const char* text;
  };
  const Case cases[] = {
      {1.004f, 1, false, "1.00*"}, {1, 1, false, "1.00"},    {-45, 50, false, "0.90"},
      {30, 60, true, "(0.50)"},    {5, 1e-6f, false, "0.00"}, {3, 2, true, "(1.50)*"},
  };
  for (const Case& k : cases)
    EXPECT_EQ(drw_ratio_text(drw_check_ratio(k.numerator, k.denominator), k.shear), k.text) << k.text;
}

class DrwStressTest : public DrwTest {
 protected:
  void SetUp() override {
    DrwTest::SetUp();
    load();
  }
  // Writes the model and sets up row of code on frame line Y1.
  int item(int16_t code, int nth = 0) {
    model.write();
    int row = row_of(code) + nth;
    drawing_row(row, code);
    return row;
  }
  int paper(int row, double scale = 100) {
    paper_values();
    c.print_scale = scale;
    rec.clear();
    return drw_generate(c, 1, 1, nullptr, 0, row, 1);
  }
  // The same as a figure of the printed document, whose labels are placed when it is done.
  int figure(int row) {
    paper_values();
    c.print_scale = 100;
    rec.clear();
    drw_figure_begin(c, {0, 0, 400, 300});
    const int result = drw_generate(c, 1, 1, nullptr, 0, row, 1);
    drw_figure_end(c);
    return result;
  }
  // The beam split in two pieces, first seg m long, then last: their end forces as records 2
  // and 3 and the piece naming them.
  KwGsepa split(const KwFog& first, const KwFog& last, float seg) {
    model.beams.push_back(first);
    model.beams.push_back(last);
    model.elements[2].wall_group = 1;
    KwGsepa piece{};
    piece.SEG = seg;
    piece.FOG_L = 2;
    piece.FOG_R = 3;
    EXPECT_GE(wfc_writ(F_KW_GSEPA, 0, 1, &piece), 0);
    return piece;
  }
  bool has_line(DrwPoint a, DrwPoint b) const { return drw_test::has_model_line(rec, a, b); }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const DrwRecord& r : rec)
      if (!r.text.empty()) out.push_back(r.text);
    return out;
  }
  bool has_text(const std::string& t) const {
    std::vector<std::string> all = texts();
    return std::find(all.begin(), all.end(), t) != all.end();
  }
  // The element record of the composed wall and the C, Mo, Q tests: one wall piece of 600 mm
  // and two beam pieces, naming girder load records 5, 7 and 5, in the cell (2, 1, 1).
  void element_record() {
    WlElm elm{};
    elm.N = 3;
    const int32_t corners[4][2] = {{0, 0}, {6000, 0}, {6000, 3000}, {0, 3000}};
    for (int i = 0; i < 4; ++i) elm.PT[i][0] = corners[i][0], elm.PT[i][1] = corners[i][1];
    const int32_t frd[3] = {5, 7, 5};
    const int16_t length[3] = {600, 2000, 1800};
    for (int i = 0; i < 3; ++i) {
      elm.ELM[i].P = i == 0 ? piece_flag::wall_column : piece_flag::girder;
      elm.ELM[i].FRD = frd[i];
      elm.ELM[i].OT[0] = length[i];
    }
    elm.ELM[0].MP = 0;
    ASSERT_GE(wfc_writ(F_WL_ELM, 0, 1, &elm), 0);
  }
  void joints(const std::vector<Wtjt>& j) { ASSERT_GE(wfc_writ(F_WTJT, 0, static_cast<int32_t>(j.size()), j.data()), 0); }

  StressModel model;
};

TEST_F(DrwStressTest, FrameElevationPanelsAxesAndArms) {
  const int row = item(-408);
  screen_values();
  EXPECT_EQ(drw_generate(c, 0, drw_mode::check, nullptr, 0, row, 1), 1);
  EXPECT_EQ(drw_generate(c, 0, drw_mode::check, nullptr, 0, row, 3), -1);  // Y2 holds nothing
  EXPECT_TRUE(rec.empty());
  // Creation sizes the content by the red 2-pixel lines only.
  EXPECT_EQ(drw_generate(c, 0, drw_mode::create, nullptr, 0, row, 1), 1);
  EXPECT_TRUE(of("screen_polygon").empty());
  ASSERT_EQ(of("screen_line").size(), 11u);  // three axes, the arms of two walls
  for (const DrwRecord& r : of("screen_line")) {
    EXPECT_EQ(r.pen_width, 2);
    EXPECT_EQ(r.colour, plat::rgb(255, 0, 0));
  }
  EXPECT_TRUE(has_line({300, 0}, {600, 0}));      // W0: axis end 0 to corner B
  EXPECT_FALSE(has_line({600, 3000}, {600, 2400}));  // the beam has no arms
  // On paper: three panels of brush 10 and the lines of type 3.
  EXPECT_EQ(paper(row), 1);
  ASSERT_EQ(of("hatch_polygon").size(), 3u);
  EXPECT_EQ(of("hatch_polygon")[0].brush, 10);
  for (const DrwRecord& r : of("paper_line")) EXPECT_EQ(r.line_type, 3);
}

TEST_F(DrwStressTest, FrameLinesPastTheTableAreNotRead) {
  // Frame lines the table has no record for answer -1 without a read error in the run log.
  const int row = item(-409);
  screen_values();
  for (int32_t line : {3, 5, 41}) EXPECT_EQ(drw_generate(c, 0, drw_mode::check, nullptr, 0, row, line), -1) << line;
  wfc_del(F_WT_CTL);
  EXPECT_EQ(drw_generate(c, 0, drw_mode::check, nullptr, 0, row, 1), -1);
  EXPECT_FALSE(logged("WT_CTL"));
}

TEST_F(DrwStressTest, FrameElevationPanelOffsetsAndComposedWalls) {
  model.elements[2].bottom_drop = 100;  // the beam's panel stands 100 mm higher at A and B
  model.elements[0].slope_change = 1;   // W0 is made of the pieces of its joint entries
  model.elements[0].first_joint = 0;
  model.elements[0].joint_count = 6;  // two entries beyond the joint table
  element_record();
  joints({{2, 1, 1, 0, {}}, {2, 1, 1, 1, {}}, {2, 1, 1, 5, {}}, {99, 1, 1, 0, {}}});
  const int row = item(-408);
  EXPECT_EQ(paper(row), 1);
  // The piece panel (wall piece 0 only: a beam piece, a piece beyond the count, a cell
  // outside the grid and entries beyond the table are skipped), then W1 and the beam whole.
  std::vector<DrwRecord> panels = of("hatch_polygon");
  ASSERT_EQ(panels.size(), 3u);
  EXPECT_DOUBLE_EQ(panels[0].paper[0].x, 30.0);
  EXPECT_DOUBLE_EQ(panels[0].paper[2].x, 36.0);
  EXPECT_DOUBLE_EQ(panels[0].paper[1].y, 60.0);
  EXPECT_DOUBLE_EQ(panels[2].paper[0].y, 30.0 + 25.0);  // A at 2400 + 100
  EXPECT_TRUE(has_line({300, 0}, {0, 0}));              // W0's arms are drawn all the same
  // A collapsed cell gives no panel.
  outp_cell(2, 1, 1)->flags |= 1u << 27;
  EXPECT_EQ(paper(row), 1);
  EXPECT_EQ(of("hatch_polygon").size(), 2u);
}

TEST_F(DrwStressTest, LongTermAndSnowCurvesWithoutWallDiagrams) {
  const int row = item(-409, 0);
  EXPECT_EQ(paper(row), 1);
  // The left end moment -250 drawn 10 mm above its end, the mid-span 125 5 mm below.
  EXPECT_TRUE(has_line({600, 3000}, {600, 4000}));
  EXPECT_TRUE(has_line({5400, 3000}, {5400, 4000}));
  ASSERT_EQ(of("paper_curve").size(), 1u);
  EXPECT_EQ(of("paper_curve")[0].model[1], (DrwPoint{3000, 2500, 0}));
  int diagram = 0;
  for (const DrwRecord& r : of("paper_line")) diagram += r.line_type == 1;
  EXPECT_EQ(diagram, 2);  // the beam's end lines; the walls only axis and arms (type 2)
  EXPECT_TRUE(has_text("-250.00"));
  EXPECT_TRUE(has_text("(100.00)"));
  EXPECT_TRUE(has_text("125.00"));
  EXPECT_FALSE(has_text("80.00"));
  EXPECT_EQ(paper(row, 200), 1);
  EXPECT_TRUE(has_line({600, 3000}, {600, 4200}));
  EXPECT_EQ(of("paper_curve")[0].model[1], (DrwPoint{3000, 2400, 0}));
  // On screen: the spline of 61 points; 125 is 600 model mm (about 12 pixels) at 1000 mm a
  // cell and 500 mm (20 pixels) at 500.
  screen_values();
  for (auto [scale, mm] : {std::pair{1000, 600}, std::pair{500, 500}}) {
    c.view_scale = scale;
    rec.clear();
    ASSERT_EQ(drw_generate(c, 0, drw_mode::paint, nullptr, 0, row, 1), 1);
    ASSERT_EQ(of("screen_curve").size(), 1u);
    const DrwRecord curve = of("screen_curve")[0];
    EXPECT_EQ(curve.screen.size(), 61u);
    EXPECT_EQ(curve.model[1].y, 3000 - mm) << scale;
  }
}

TEST_F(DrwStressTest, SeismicWallLinesStraightBeamAndMarks) {
  model.elements[0].no_transfer = 1;  // bottom mark
  model.elements[0].group_mark = 1;   // the shear at both edges
  model.walls[0].MR[2] = 12.5f;
  const int row = item(-409, 2);
  EXPECT_EQ(paper(row), 1);
  // M* = 150: f = 1000 / 150 at 1:100.
  EXPECT_TRUE(has_line({300, 3000}, {300 - 533, 3000}));  // T-T'
  EXPECT_TRUE(has_line({300, 0}, {300 + 83, 0}));         // F-F'
  EXPECT_TRUE(has_line({383, 0}, {-233, 3000}));          // F'-T'
  EXPECT_TRUE(has_text("12.50#"));
  // Straight beam lines from the linked wall tops.
  EXPECT_TRUE(has_line({300, 3000}, {300, 2000}));
  EXPECT_TRUE(has_line({5700, 3000}, {5700, 2000}));
  EXPECT_TRUE(has_line({300, 2000}, {5700, 2000}));
  EXPECT_EQ(of("paper_curve").size(), 0u);
  // The shear -50 at corners A and B with opposite arrows; W1's 60 once, at its middle.
  std::vector<DrwRecord> turned = of("label_angle");
  auto at = [&](const std::string& t) {
    std::vector<double> xs;
    for (const DrwRecord& r : turned)
      if (r.text == t) xs.push_back(r.paper[0].x);
    return xs;
  };
  EXPECT_EQ(at("50.00"), (std::vector<double>{30.0 + 1.0, 36.0 - 3.8}));
  EXPECT_EQ(at("→").size(), 1u);
  EXPECT_EQ(at("←").size(), 2u);  // W0's corner B and W1 (positive shear)
  EXPECT_EQ(at("60.00").size(), 1u);
  for (const DrwRecord& r : turned) EXPECT_EQ(r.angle, 90);
}

TEST_F(DrwStressTest, SeismicBeamPiecesAndTheirChain) {
  KwFog first = model.beams[0], last = model.beams[0];
  first.ML[2] = 100, first.MR[2] = -40, first.MC[2] = 30;
  last.ML[2] = -60, last.MR[2] = -90;
  KwGsepa piece = split(first, last, 2.4f);
  const int row = item(-409, 2);
  EXPECT_EQ(paper(row), 1);
  // Two segments meeting at 2700 with each piece's moments there.
  EXPECT_TRUE(has_line({300, 2000}, {2700, 2734}));
  EXPECT_TRUE(has_line({2700, 3400}, {5700, 2400}));
  EXPECT_TRUE(has_text("100.00"));
  EXPECT_TRUE(has_text("-40.00"));
  EXPECT_TRUE(has_text("-60.00"));
  EXPECT_TRUE(has_text("-90.00"));

  // A piece linking to itself with the continuation flag set ends after the pieces the table
  // holds.
  piece.NEXT = 1;
  piece.FOG_R = 1;
  ASSERT_GE(wfc_writ(F_KW_GSEPA, 0, 1, &piece), 0);
  EXPECT_EQ(paper(row), 1);
  // A beam whose end forces cannot be read ends the drawing after the walls.
  model.elements[2].member_number = 99;
  model.write();
  EXPECT_EQ(paper(row), 1);
  EXPECT_FALSE(has_line({300, 2000}, {2700, 2734}));
}

// A piece shorter on paper than its two ends' values side by side (0.5 m at 1:100 against
// "(1116.82)"), like a link between a wall beam and the wall below: its end values would stand at the nodes it
// shares with the long piece and the walls, read as theirs. Each end's block is joined by a
// leader to a point of the short piece alone, strictly between its ends, and so is the value of
// its centre; the long piece keeps its values at its ends with no leader to it.
TEST_F(DrwStressTest, ShortBeamPieceValuesLedToTheirOwnPiece) {
  KwFog first = model.beams[0], link = model.beams[0];
  first.ML[2] = 100, first.MR[2] = -85.25f, first.QL[2] = first.QR[2] = 20.06f;
  link.ML[2] = 517.56f, link.MR[2] = 264.21f, link.QL[2] = link.QR[2] = 1116.82f;
  link.MC[2] = (264.21f - 517.56f) / 2;
  split(first, link, 4.9f);
  EXPECT_EQ(figure(item(-409, 2)), 1);
  // The pieces' ends on paper, where their moment ordinates start: the long piece from the
  // wall top at 300 to 5200, the link from 5200 to the wall top at 5700.
  auto on_paper = [&](DrwPoint m) {
    for (const DrwRecord& x : of("paper_line"))
      for (size_t i = 0; i < x.model.size() && i < x.paper.size(); ++i)
        if (x.model[i] == m) return std::optional<PrnPoint>(x.paper[i]);
    return std::optional<PrnPoint>();
  };
  const std::optional<PrnPoint> p0 = on_paper({300, 3000, 0}), p1 = on_paper({5200, 3000, 0}),
                                p2 = on_paper({5700, 3000, 0});
  ASSERT_TRUE(p0 && p1 && p2);
  const double y = p1->y, l = p1->x, r = p2->x;
  ASSERT_LT(l, r);
  const std::vector<DrwRecord> leaders = of("leader");
  const std::vector<DrwRecord> labels = of("label");
  auto label = [&](const std::string& t) -> const DrwRecord* {
    for (const DrwRecord& x : labels)
      if (x.text == t) return &x;
    return nullptr;
  };
  // A leader from strictly inside the link to within a row or two of the label's point.
  auto led_to_link = [&](const DrwRecord& at) {
    return std::any_of(leaders.begin(), leaders.end(), [&](const DrwRecord& d) {
      for (int end = 0; end < 2; ++end) {
        const PrnPoint& a = d.paper[end];
        const PrnPoint& b = d.paper[1 - end];
        if (std::fabs(a.y - y) < 1e-6 && a.x > l + 0.1 && a.x < r - 0.1 && std::fabs(b.y - at.paper[0].y) < 5 &&
            std::fabs(b.x - at.paper[0].x) < 8)
          return true;
      }
      return false;
    });
  };
  // Its centre's value as well: over the link it would stand among the values of the nodes.
  for (const char* t : {"517.56", "264.21", "-126.68"}) {
    const DrwRecord* at = label(t);
    ASSERT_NE(at, nullptr) << t;
    EXPECT_TRUE(led_to_link(*at)) << t;
  }
  EXPECT_LT(label("-126.68")->paper[0].y, y);
  // The link's two ends are told apart as on every beam: the left end's values below it, the
  // right end's above.
  EXPECT_LT(label("517.56")->paper[0].y, y);
  EXPECT_GT(label("264.21")->paper[0].y, y);
  // The long piece's values stay at its ends, and no leader starts on it.
  const double ll = p0->x, lr = p1->x;
  EXPECT_LT(std::fabs(label("100.00")->paper[0].x - ll), 3.0);
  EXPECT_LT(std::fabs(label("-85.25")->paper[0].x + 6 * drw_label_byte(1) - lr), 3.0);  // right-aligned
  for (const DrwRecord& d : leaders)
    for (const PrnPoint& a : d.paper) EXPECT_FALSE(std::fabs(a.y - y) < 1e-6 && a.x > ll + 0.1 && a.x < lr - 0.1);
}

TEST_F(DrwStressTest, WallBeamCMoQByGirderLoadRecord) {
  element_record();
  joints({{2, 1, 1, 0, {}}, {2, 1, 1, 1, {}}, {2, 1, 1, 2, {}}});
  std::vector<KwKjg> loads(8);
  loads[5].C[0][0] = 1, loads[5].C[1][0] = 2, loads[5].C[2][0] = 3;
  loads[5].M[3] = 4;
  loads[7].Q[5][1] = -9;
  ASSERT_GE(wfc_writ(F_KW_KJG, 0, 8, loads.data()), 0);
  model.elements[2].first_joint = 0;
  model.elements[2].joint_count = 3;
  const int row = item(-462);
  EXPECT_EQ(paper(row), 1);
  // Record 5 first with both pieces' lengths (600 + 1800), then 7, 400 mm off the boundary.
  std::vector<DrwRecord> curves = of("paper_curve");
  ASSERT_EQ(curves.size(), 2u);
  EXPECT_EQ(curves[0].model[0], (DrwPoint{600, 3000, 0}));
  EXPECT_EQ(curves[0].model[2], (DrwPoint{600 + 2400 - 400, 3000, 0}));
  EXPECT_EQ(curves[1].model[0], (DrwPoint{600 + 2400 + 400, 3000, 0}));
  EXPECT_EQ(curves[1].model[2], (DrwPoint{600 + 4400, 3000, 0}));
  EXPECT_TRUE(has_text("6.00"));
  EXPECT_TRUE(has_text("4.00"));
  EXPECT_TRUE(has_text("(-9.00)"));
  EXPECT_FALSE(has_text("80.00"));  // walls show no values
}

// A foundation girder has no end forces of the frame: standing first in its line, it must not
// end the line's drawing, and it shows no beam diagram of its own.
TEST_F(DrwStressTest, FoundationGirderWithoutEndForcesKeepsTheLine) {
  WlElm elm{};
  elm.N = 1;
  elm.ELM[0].P = piece_flag::girder | piece_flag::foundation_girder;
  elm.ELM[0].FRD = -1;
  ASSERT_GE(wfc_writ(F_WL_ELM, 0, 1, &elm), 0);
  joints({{2, 1, 1, 0, {}}});
  WtElm girder{};
  girder.kind = kWtElmGirder;
  girder.member_number = 7;  // no KW_FOG record
  girder.first_joint = 0;
  girder.joint_count = 1;
  model.elements.insert(model.elements.begin(), girder);
  for (WtElm& e : model.elements)
    for (int16_t* link : {&e.left_link, &e.right_link})
      if (*link > 0) ++*link;
  const int row = item(-409, 2);
  EXPECT_EQ(paper(row), 1);
  EXPECT_TRUE(has_text("80.00"));    // W0's seismic top moment
  EXPECT_TRUE(has_text("150.00"));   // the beam's left moment
  EXPECT_EQ(paper(item(-409, 0)), 1);
  EXPECT_TRUE(has_text("-250.00"));  // the long-term diagram of the beam after it
}

// A large building's joint table runs past record 32,767: a beam whose joints lie there is
// found by its whole first joint number, which a number read as its low 16 bits alone misses
// (negative past 32,767, another member's joint past 65,535). The C, Mo and Q diagram's
// start-up check finds the beam's girder load record, and a foundation girder there is told
// from a frame beam, so its missing end forces do not end the line's drawing.
TEST_F(DrwStressTest, JointsPastSixteenBitsFindTheirPieces) {
  const StressModel base = model;
  for (int32_t first : {40000, 70000}) {
    SCOPED_TRACE(first);
    model = base;
    element_record();
    std::vector<Wtjt> table(static_cast<size_t>(first) + 1);
    table.back() = {2, 1, 1, 1, {}};
    joints(table);
    std::vector<KwKjg> loads(8);
    ASSERT_GE(wfc_writ(F_KW_KJG, 0, 8, loads.data()), 0);
    wt_set_first_joint(model.elements[2], first);
    model.elements[2].joint_count = 1;
    EXPECT_EQ(drw_generate(c, 0, drw_mode::check, nullptr, 0, item(-462), 1), 1);
    // The foundation girder first on the line, as in the test above.
    WlElm elm{};
    elm.N = 1;
    elm.ELM[0].P = piece_flag::girder | piece_flag::foundation_girder;
    elm.ELM[0].FRD = -1;
    ASSERT_GE(wfc_writ(F_WL_ELM, 0, 1, &elm), 0);
    table.back() = {2, 1, 1, 0, {}};
    joints(table);
    model = base;
    WtElm girder{};
    girder.kind = kWtElmGirder;
    girder.member_number = 7;  // no KW_FOG record
    wt_set_first_joint(girder, first);
    girder.joint_count = 1;
    model.elements.insert(model.elements.begin(), girder);
    for (WtElm& e : model.elements)
      for (int16_t* link : {&e.left_link, &e.right_link})
        if (*link > 0) ++*link;
    EXPECT_EQ(paper(item(-409, 2)), 1);
    EXPECT_TRUE(has_text("80.00"));   // W0's seismic top moment
    EXPECT_TRUE(has_text("150.00"));  // the beam's left moment
  }
}

// A frame line of a large building lies past WT_ELM record 32,767, and its beams' links to
// their walls with it: each diagram that starts a beam's values at its supports draws what it
// draws for the same line at the table's start (a link read as its low 16 bits alone would
// name an empty record on another floor).
TEST_F(DrwStressTest, LinksPastSixteenBitsDrawAsBelow) {
  const std::pair<int16_t, int> items[] = {{-409, 2}, {-410, 0}, {-412, 0}, {-457, 0}, {-463, 0}};
  auto drawn = [&](int16_t code, int nth) {
    EXPECT_EQ(paper(item(code, nth)), 1) << code;
    return drw_test::drawn_lines(rec);
  };
  for (const auto& [code, nth] : items) {
    SCOPED_TRACE(code);
    model.first_record = 0;
    const std::vector<std::string> below = drawn(code, nth);
    for (int32_t first : {40000, 70000}) {
      model.first_record = first;
      EXPECT_EQ(drawn(code, nth), below) << first;
    }
  }
  // The beam's seismic line runs between the two wall tops, as it does below.
  WtElm beam{};
  ASSERT_GT(wfc_read(F_WT_ELM, 70002, 1, &beam), 0);
  EXPECT_EQ(wt_left_link(beam), 70001);
  EXPECT_NE(beam.left_link_high, 0);
  EXPECT_EQ(paper(item(-409, 2)), 1);
  EXPECT_TRUE(has_line({300, 3000}, {300, 2000}));
  EXPECT_TRUE(has_line({5700, 3000}, {5700, 2000}));
}

// The start-up check of the frame diagrams answers whether a line shows any value of the item:
// walls give moments only in the seismic case and ratios only under lateral loading; beams need
// their end forces, their check results, girder load records for C, Mo and Q, or foundation
// beam forces for the foundation-beam items; the ultimate-strength diagrams need mechanism
// records.
TEST_F(DrwStressTest, CheckAnswersWhetherTheLineShowsValues) {
  struct Case {
    int16_t code;
    int nth;
    int full, walls_only;
  } cases[] = {{-409, 0, 1, -1}, {-409, 1, 1, -1}, {-409, 2, 1, 1}, {-462, 0, -1, -1},
               {-457, 0, 1, -1}, {-460, 0, 1, 1},  {-461, 0, 1, 1},  {-454, 0, -1, -1},
               {-456, 0, -1, -1}};
  auto check = [&](const Case& k) {
    const int row = item(k.code, k.nth);
    return drw_generate(c, 0, drw_mode::check, nullptr, 0, row, 1);
  };
  for (const Case& k : cases) EXPECT_EQ(check(k), k.full) << k.code << " " << k.nth;
  StressModel full = model;
  model.elements.pop_back();  // the beam
  model.beams.clear();
  model.beam_checks.clear();
  for (const Case& k : cases) EXPECT_EQ(check(k), k.walls_only) << k.code << " " << k.nth << " walls only";
  // The ultimate-strength diagrams need the members' mechanism records.
  for (int16_t code : {-410, -411, -412, -413, -463, -464}) EXPECT_EQ(check({code, 0, 1, 1}), 1) << code;
  model.wall_mechanisms.clear();
  wfc_del(F_CKW_PCW);
  wfc_del(F_CKW_PCG);
  for (int16_t code : {-410, -411, -412, -413, -463, -464}) EXPECT_EQ(check({code, 0, 1, 1}), -1) << code;
  // C, Mo and Q of a beam whose pieces name girder load records.
  model = full;
  element_record();
  joints({{2, 1, 1, 1, {}}});
  std::vector<KwKjg> loads(8);
  ASSERT_GE(wfc_writ(F_KW_KJG, 0, 8, loads.data()), 0);
  model.elements[2].first_joint = 0;
  model.elements[2].joint_count = 1;
  EXPECT_EQ(check({-462, 0, 1, 1}), 1);
}

TEST_F(DrwStressTest, NodeMomentsHingesAndTexts) {
  struct Case {
    int16_t code;
    std::vector<DrwPoint> marks;
    std::vector<std::string> values;
  };
  const Case cases[] = {
      // Loading from the left: W0 and W1 hinge at the top only, 200 mm below it; the beam's
      // first hinge at its base point (mek_l 0).
      {-410, {{300, 2800, 0}, {5700, 2800, 0}, {300, 3000, 0}}, {"100.0", "12.0", "110.0", "40.0", "20.0", "45.0"}},
      {-411, {{300, 300, 0}, {5700, 300, 0}, {5300, 3000, 0}}, {"120.0", "13.0", "130.0", "50.0", "22.0", "55.0"}},
  };
  for (const Case& k : cases) {
    const int row = item(k.code);
    EXPECT_EQ(paper(row), 1);
    std::vector<DrwPoint> marks;
    for (const DrwRecord& r : of("paper_circle")) marks.push_back(r.model[0]);
    EXPECT_EQ(marks, k.marks) << k.code;
    for (const std::string& v : k.values) EXPECT_TRUE(has_text(v)) << k.code << " " << v;
    EXPECT_EQ(of("paper_tick").size(), 1u);
  }
  // On screen the marks are red circles of radius 2, the tick a 1-pixel line of 6 pixels.
  screen_values();
  rec.clear();
  plat::Surface s(400, 300, 0xFFFFFF);
  plat::Dc dc(s);
  ASSERT_EQ(drw_generate(c, 0, drw_mode::paint, &dc, 0, row_of(-410), 1), 1);
  ASSERT_EQ(of("circle").size(), 3u);
  EXPECT_EQ(of("circle")[0].screen[1].x - of("circle")[0].screen[0].x, 4);
  ASSERT_EQ(of("tick").size(), 1u);
  EXPECT_EQ(of("tick")[0].screen[0].y - of("tick")[0].screen[1].y, 6);
}

TEST_F(DrwStressTest, CollapseMomentsTurnWithTheDirection) {
  for (CkwPcw& w : model.wall_mechanisms) w.mcs[2] = w.mcs[0], w.mcs[3] = w.mcs[1];
  for (CkwPcg& g : model.beam_mechanisms) g.mcs[2] = g.mcs[0], g.mcs[3] = g.mcs[1];
  // M* = 60: f = 1000 / 60 at 1:100; mcs 50 of W0's top is 833 mm long.
  EXPECT_EQ(paper(item(-412)), 1);
  EXPECT_TRUE(has_line({300, 3000}, {300 + 833, 3000}));
  // No middle text on walls; the beam's qm in its middle.
  EXPECT_EQ(texts(), (std::vector<std::string>{"50.0", "60.0", "50.0", "60.0", "30.0", "12.0", "35.0"}));
  EXPECT_EQ(paper(item(-413)), 1);
  EXPECT_TRUE(has_line({300, 3000}, {300 - 833, 3000}));
  // Every mcs 0: the ordinates collapse onto the members.
  for (CkwPcw& w : model.wall_mechanisms) std::memset(w.mcs, 0, sizeof w.mcs);
  for (CkwPcg& g : model.beam_mechanisms) std::memset(g.mcs, 0, sizeof g.mcs);
  EXPECT_EQ(paper(item(-412)), 1);
  EXPECT_TRUE(has_line({300, 3000}, {300, 3000}));
  EXPECT_TRUE(has_text("0.0"));
}

TEST_F(DrwStressTest, SectionCheckRatios) {
  model.beam_checks[0].moment[0][0] = -45;       // divided by the allowable for negative moments
  model.beam_checks[0].ratio_raised[1] = 1;      // 45 x 4/3 over 50
  model.elements[1].kind = kWtElmNarrow;         // W1 shows nothing
  EXPECT_EQ(paper(item(-457)), 1);
  EXPECT_EQ(texts(), (std::vector<std::string>{"0.50", "(0.50)", "1.20*", "(0.50)", "0.90", "(0.50)"}));
  EXPECT_EQ(paper(item(-460)), 1);
  EXPECT_EQ(texts(), (std::vector<std::string>{"0.80", "(0.50)", "1.00*", "(0.30)", "1.00", "(0.50)", "1.00",
                                               "(0.50)", "1.00", "(0.50)"}));
  // A check record beyond the table: axis and arms only.
  model.elements[0].check_record = 9;
  EXPECT_EQ(paper(item(-461)), 1);
  EXPECT_EQ(texts().size(), 6u);
}

TEST_F(DrwStressTest, BendingResistanceHinges) {
  // Loading from the left: both beam ends marked (above the basements) though only the first
  // flag is set; the walls' base flags are 0, their moments written all the same.
  EXPECT_EQ(paper(item(-463)), 1);
  std::vector<DrwPoint> marks;
  for (const DrwRecord& r : of("paper_circle")) marks.push_back(r.model[0]);
  EXPECT_EQ(marks, (std::vector<DrwPoint>{{300, 3000, 0}, {5300, 3000, 0}}));
  EXPECT_EQ(texts(), (std::vector<std::string>{"110.0", "110.0", "40.0", "(20.0)", "45.0"}));
  EXPECT_EQ(paper(item(-464)), 1);
  EXPECT_EQ(of("paper_circle").size(), 4u);  // the walls' base hinges 300 mm up
  EXPECT_EQ(of("paper_circle")[0].model[0], (DrwPoint{300, 300, 0}));
  // A wall above the first storey gets neither mark nor label.
  for (CkwPcw& w : model.wall_mechanisms) w.kai = 2;
  EXPECT_EQ(paper(item(-464)), 1);
  EXPECT_EQ(of("paper_circle").size(), 2u);
  EXPECT_EQ(texts().size(), 3u);
}

}  // namespace
