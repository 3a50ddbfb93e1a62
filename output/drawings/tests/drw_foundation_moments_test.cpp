// Tests of the pile moment diagrams and the foundation-beam moment diagrams on frame line Y1 of
// the small building: its frame model, its piles and their forces by depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "common/tables/wl_elm.h"
#include "output/drawings/drw_piles.h"
#include "output/drawings/drw_prim.h"
#include "output/drawings/drw_stress.h"
#include "output/drawings/tests/drw_fixture.h"
#include "output/drawings/tests/drw_foundation_diagram_fixture.h"
#include "output/drawings/tests/drw_stress_fixture.h"
#include "output/shell/outp_items.h"

namespace {

using drw_test::DrwTest;
using drw_test::FoundationBeam;
using drw_test::PileForces;
using drw_test::SmallBuilding;
using drw_test::StressModel;

int row_of(int16_t code) { return drw_test::item_row(code); }

// Model mm on paper at 1:100 from the figure origin (10, 10) mm.
double mm(int32_t model) { return 30 + model / 100.0; }

class DrwFoundationMomentsTest : public DrwTest {
 protected:
  void SetUp() override {
    DrwTest::SetUp();
    SmallBuilding b;
    b.elements = true;
    load(b);
    model.write();
    piles.write();
  }
  // Sets up the row of code (the nth row holding it) on frame line Y1.
  int item(int16_t code, int nth = 0) {
    const int row = row_of(code) + nth;
    drawing_row(row, code);
    return row;
  }
  int paper(int16_t code, int nth = 0) {
    const int row = item(code, nth);
    paper_values();
    rec.clear();
    return drw_generate(c, 1, 1, nullptr, 0, row, 1);
  }
  bool has_line(DrwPoint a, DrwPoint b) const { return drw_test::has_model_line(rec, a, b); }
  // The last record of the text (the piles are drawn after the frame).
  const DrwRecord* text(const std::string& t) const {
    for (auto r = rec.rbegin(); r != rec.rend(); ++r)
      if (r->text == t) return &*r;
    return nullptr;
  }
  // The pile rectangles: the polygons that reach below level 0.
  std::vector<DrwRecord> pile_boxes() const {
    const DrwPoint level0{0, 0, 0};
    plat::Point s0;
    drw_to_screen(c, 1, &level0, &s0);
    std::vector<DrwRecord> out;
    for (const DrwRecord& r : rec)
      if ((r.what == "hatch_polygon" && r.paper.size() == 4 && r.paper[0].y < mm(0)) ||
          (r.what == "screen_polygon" && r.screen.size() == 4 && r.screen[0].y > s0.y))
        out.push_back(r);
    return out;
  }
  // Whether a paper point or a screen point is the place of model point (x, y).
  static bool at(const PrnPoint& p, int32_t x, int32_t y) {
    return std::abs(p.x - mm(x)) < 1e-9 && std::abs(p.y - mm(y)) < 1e-9;
  }
  bool at(const plat::Point& p, int32_t x, int32_t y) const {
    const DrwPoint m{x, y, 0};
    plat::Point s;
    drw_to_screen(c, 1, &m, &s);
    return p.x == s.x && p.y == s.y;
  }

 public:
  // Patches piece 0 of element record n.
  template <typename F>
  void patch_piece(int32_t n, F f) {
    std::vector<unsigned char> raw(sizeof(WlElm), 0);
    ASSERT_GE(wfc_read(F_WL_ELM, n, 1, raw.data()), 0);
    f(reinterpret_cast<WlElm*>(raw.data())->ELM[0]);
    ASSERT_GE(wfc_writ(F_WL_ELM, n, 1, raw.data()), 0);
  }
  template <typename T, typename F>
  void patch(int16_t table, int32_t n, F f) {
    T r{};
    ASSERT_GE(wfc_read(table, n, 1, &r), 0);
    f(r);
    ASSERT_GE(wfc_writ(table, n, 1, &r), 0);
  }


 protected:
  StressModel model;
  PileForces piles;
};

TEST(DrwPileKindName, ByKind) {
  const std::pair<int, const char*> cases[] = {{0, ""},        {1, "ＰＨＣ"},   {2, "ＰＨＣ"},   {3, "  Ｓ  "},
                                               {4, " ＳＣ "}, {5, " 場所 "}, {6, " ＴＢ "}, {7, "ＰＲＣ"},
                                               {8, " ＨＣ "}, {9, ""},        {10, ""},        {11, ""},
                                               {255, ""},      {-1, ""}};
  for (auto [kind, name] : cases) EXPECT_STREQ(drw_pile_kind_name(kind), name) << kind;
}

TEST_F(DrwFoundationMomentsTest, PileMomentsAlongTheDepthOnPaper) {
  ASSERT_EQ(paper(-452), 1);
  // fp = 1000 / 80 (the 10 mm cap over the largest head moment), d = 3.7 / 12.5: the point
  // at 5.0 m with 40 lies 500 left of the pile's axis (x 3000) and 1480 below its head (-600).
  EXPECT_TRUE(has_line({3000 - 750, -600 - 740}, {3000 - 500, -600 - 1480}));
  EXPECT_TRUE(has_line({3000 - 1000, -600}, {3000 - 750, -600 - 740}));
  EXPECT_TRUE(has_line({3000 - 500, -600 - 1480}, {3000, -600 - 3700}));
  EXPECT_TRUE(has_line({3000, -600 - 3700}, {3000, -600}));  // the axis from the tip
  // The piles: 600 wide, 3700 and 2960 long, under the middle of X1-X2 and 1000 into X2-X3.
  std::vector<DrwRecord> boxes = pile_boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(at(boxes[0].paper[0], 2700, -4300));
  EXPECT_TRUE(at(boxes[0].paper[2], 3300, -600));
  EXPECT_TRUE(at(boxes[1].paper[0], 6700, -500 - 2960));
  EXPECT_EQ(boxes[0].brush, 10);
  // The one-point record of the second pile draws no moment line, only its axis.
  int at_second = 0;
  for (const DrwRecord& r : rec)
    if (r.what == "paper_line" && r.model.size() == 2 && r.model[0].y < -500 && r.model[0].x > 6000) ++at_second;
  EXPECT_EQ(at_second, 1);
  // Texts: the head moment at the band's corner + (1, 1) mm, the length 1 mm under the tip;
  // no kind name on paper.
  const DrwRecord* head = text("80.00");
  ASSERT_NE(head, nullptr);
  EXPECT_DOUBLE_EQ(head->paper[0].x, mm(0) + 1.0);
  EXPECT_DOUBLE_EQ(head->paper[0].y, mm(-600) + 1.0);
  EXPECT_EQ(head->size, 1);
  const DrwRecord* length = text("12500");
  ASSERT_NE(length, nullptr);
  EXPECT_DOUBLE_EQ(length->paper[0].y, mm(-4300) - 1.0);
  EXPECT_EQ(length->size, 0);
  EXPECT_EQ(length->align, 1);
  EXPECT_NE(text("10000"), nullptr);
  EXPECT_NE(text("50.00"), nullptr);
  EXPECT_EQ(text("ＰＨＣ"), nullptr);
}

TEST_F(DrwFoundationMomentsTest, XAndYShareTheFrameAndTheScale) {
  // The seismic frame of -409 is drawn first by both.
  const int seismic = item(-409, 2);
  paper_values();
  ASSERT_EQ(drw_generate(c, 1, 1, nullptr, 0, seismic, 1), 1);
  const std::vector<DrwRecord> frame = rec;
  ASSERT_FALSE(frame.empty());
  for (int16_t code : {-452, -453}) {
    ASSERT_EQ(paper(code), 1);
    ASSERT_GT(rec.size(), frame.size());
    for (size_t i = 0; i < frame.size(); ++i) {
      EXPECT_EQ(rec[i].what, frame[i].what) << code << " " << i;
      EXPECT_EQ(rec[i].model, frame[i].model) << code << " " << i;
      EXPECT_EQ(rec[i].text, frame[i].text) << code << " " << i;
    }
  }
  // -453 takes the Y forces, on the scale of the largest head moment of both directions.
  EXPECT_TRUE(has_line({3000 + 750, -600}, {3000 + 375, -600 - 1480}));
  EXPECT_NE(text("60.00"), nullptr);
  EXPECT_TRUE(has_line({7000 + 1000, -500}, {7000, -500 - 2960}));
  EXPECT_NE(text("80.00"), nullptr);  // the second pile's head in Y
}

TEST_F(DrwFoundationMomentsTest, PileMomentsOnScreen) {
  const int row = item(-452);
  screen_values();
  c.client = {0, 0, 2000, 2000};
  EXPECT_EQ(drw_generate(c, 0, drw_mode::check, nullptr, 0, row, 1), 1);
  EXPECT_TRUE(rec.empty());
  ASSERT_EQ(drw_generate(c, 0, drw_mode::paint, nullptr, 0, row, 1), 1);
  // The longest pile is drawn 8 m long; its box in the panel colour, the axis red.
  std::vector<DrwRecord> boxes = pile_boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(at(boxes[0].screen[0], 2700, -8600));
  EXPECT_EQ(boxes[0].fill, plat::rgb(193, 193, 132));
  EXPECT_TRUE(has_line({3000, -8600}, {3000, -600}));
  // The head moment right-aligned 3 pixels under the band's corner, the kind and the length
  // centred 3 and 15 pixels under the tip.
  plat::Point b, tip;
  const DrwPoint bm{0, -600, 0}, tm{3000, -8600, 0};
  drw_to_screen(c, 1, &bm, &b);
  drw_to_screen(c, 1, &tm, &tip);
  const DrwRecord* head = text("   80.0");
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->screen[0].y, b.y + 3);
  EXPECT_EQ(head->screen[0].x, b.x - 7 * 5);
  EXPECT_EQ(head->align, 2);
  const DrwRecord* kind = text("ＰＨＣ");
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->screen[0].y, tip.y + 3);
  const DrwRecord* length = text("12500");
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length->screen[0].y, tip.y + 15);
  EXPECT_NE(text(" 場所"), nullptr);  // the cast-in-place pile, its trailing blank trimmed
  // Creating measures the lines but paints no box and writes no text.
  rec.clear();
  ASSERT_EQ(drw_generate(c, 0, drw_mode::create, nullptr, 0, row, 1), 1);
  EXPECT_TRUE(pile_boxes().empty());
  EXPECT_EQ(text("12500"), nullptr);
  EXPECT_TRUE(has_line({3000, -8600}, {3000, -600}));
}

TEST_F(DrwFoundationMomentsTest, PilesOfEveryLevel) {
  auto upper = [this] {
    bool found = false;
    for (const DrwRecord& r : rec)
      found |= r.what == "hatch_polygon" && at(r.paper[0], 700, 3000 - 2960) && at(r.paper[2], 1300, 3000);
    return found;
  };
  auto lower = [this] {
    bool found = false;
    for (const DrwRecord& r : pile_boxes()) found |= at(r.paper[0], 6700, -500 - 2960);
    return found;
  };
  // A wall piece of storey 1 on foundation list 2 as well: the list is one footing, whose
  // 10 m pile stands under the first piece that names it (level 0), not under each.
  patch_piece(0, [](ElmPiece& p) { p.FOOT_GRP = 2; });
  ASSERT_EQ(paper(-452), 1);
  EXPECT_EQ(pile_boxes().size(), 2u);
  EXPECT_TRUE(lower());
  EXPECT_FALSE(upper());
  // List 2 on the wall piece of storey 1 alone: its pile stands there, its band from the
  // element's upper-left corner (0, 3000) less the piece depth 0.
  patch_piece(3, [](ElmPiece& p) { p.FOOT_GRP = 0; });
  ASSERT_EQ(paper(-452), 1);
  EXPECT_EQ(pile_boxes().size(), 1u);  // list 1's below level 0; list 2's stands above it
  EXPECT_TRUE(upper());
  EXPECT_FALSE(lower());
}

TEST_F(DrwFoundationMomentsTest, BrokenChainsAreLoggedAndSkipped) {
  struct Case {
    const char* name;
    int16_t code;
    std::function<void(DrwFoundationMomentsTest&)> change;
    const char* logged;
    const char* not_logged;
  };
  const Case cases[] = {
      {"list past the table", -452,
       [](DrwFoundationMomentsTest& t) { t.patch_piece(2, [](ElmPiece& p) { p.FOOT_GRP = 5; }); },
       "F_KSLIST Read Error Rec[  4]", "F_FTOUTP Read Error"},
      {"result past the table", -452,
       [](DrwFoundationMomentsTest& t) { t.patch<KslistRecord>(F_KSLIST, 0, [](KslistRecord& l) { l.point = 7; }); },
       "MORVIN32: F_FTOUTP Read Error Rec[  6]", nullptr},
      {"no pile record", -452,
       [](DrwFoundationMomentsTest& t) { t.patch<FtoutpRecord>(F_FTOUTP, 0, [](FtoutpRecord& o) { o.ssui_rec = 0; }); },
       "CONTINUE : outp.ssui = 0", nullptr},
      {"pile record past the table", -452,
       [](DrwFoundationMomentsTest& t) { t.patch<FtoutpRecord>(F_FTOUTP, 0, [](FtoutpRecord& o) { o.ssui_rec = 9; }); },
       "F_FTS_SUI Read Error Rec[  8]", nullptr},
      {"no X record", -452,
       [](DrwFoundationMomentsTest& t) { t.patch<FtsSuiRecord>(F_FTS_SUI, 0, [](FtsSuiRecord& s) { s.sigl[0][0] = 0; }); },
       "CONTINUE : fts_sui.sigl[0][0] = 0", nullptr},
      {"no Y record", -453,
       [](DrwFoundationMomentsTest& t) { t.patch<FtsSuiRecord>(F_FTS_SUI, 0, [](FtsSuiRecord& s) { s.sigl[1][0] = 0; }); },
       "CONTINUE : fts_sui.sigl[1][0] = 0", nullptr},
      {"X record past the table", -452,
       [](DrwFoundationMomentsTest& t) { t.patch<FtsSuiRecord>(F_FTS_SUI, 0, [](FtsSuiRecord& s) { s.sigl[0][0] = 12; }); },
       "F_FTSIGX Read Error Rec[ 11]", nullptr},
      {"Y record past the table", -453,
       [](DrwFoundationMomentsTest& t) { t.patch<FtsSuiRecord>(F_FTS_SUI, 0, [](FtsSuiRecord& s) { s.sigl[1][0] = 12; }); },
       "F_FTSIGY Read Error Rec[ 11]", nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TearDown();
    SetUp();
    k.change(*this);
    ASSERT_EQ(paper(k.code), 1);
    EXPECT_TRUE(logged(k.logged));
    if (k.not_logged != nullptr) {
      EXPECT_FALSE(logged(k.not_logged));
    }
    // The first pile is skipped, the second drawn.
    std::vector<DrwRecord> boxes = pile_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(at(boxes[0].paper[0], 6700, -500 - 2960));
  }
}

// A spread footing's list has no foundation point (the foundation step numbers the pile caps
// only): its piece has no pile, and no result record is read for it, least of all record -1.
TEST_F(DrwFoundationMomentsTest, AListWithoutAFoundationPointReadsNoResult) {
  patch<KslistRecord>(F_KSLIST, 0, [](KslistRecord& l) {
    l.point = 0;
    l.footing_kind = 1;
  });
  ASSERT_EQ(paper(-452), 1);
  EXPECT_FALSE(logged("F_FTOUTP"));
  EXPECT_FALSE(logged("CONTINUE"));
  std::vector<DrwRecord> boxes = pile_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(at(boxes[0].paper[0], 6700, -500 - 2960));
}

TEST_F(DrwFoundationMomentsTest, PointCountKeptWithinTheRecord) {
  // A count beyond the 130 points the record holds draws 129 segments; a negative one none.
  for (auto [count, lines] : {std::pair{500, 129}, std::pair{-3, 0}, std::pair{130, 129}, std::pair{4, 3}}) {
    patch<FtsigRecord>(F_FTSIGX, 0, [count](FtsigRecord& f) { f.node_count = static_cast<int16_t>(count); });
    ASSERT_EQ(paper(-452), 1);
    int segments = -1;  // the pile's axis
    for (const DrwRecord& r : rec)
      if (r.what == "paper_line" && r.model.size() == 2 && r.model[0].y <= -600 && r.model[0].x < 3400) ++segments;
    EXPECT_EQ(segments, lines) << count;
  }
}

TEST_F(DrwFoundationMomentsTest, WithoutPilesOrPileLengths) {
  // Piles of length 0: the frame is drawn, no pile (nothing is divided by the length).
  for (int i = 0; i < 2; ++i) patch<FtsSuiRecord>(F_FTS_SUI, i, [](FtsSuiRecord& s) { s.length = 0; });
  ASSERT_EQ(paper(-452), 1);
  EXPECT_TRUE(pile_boxes().empty());
  EXPECT_FALSE(rec.empty());
  EXPECT_EQ(text("12500"), nullptr);
  // An empty pile table: nothing at all, though the frame line has walls and beams.
  wfc_del(F_FTS_SUI);
  const int row = item(-452);
  screen_values();
  rec.clear();
  EXPECT_EQ(drw_generate(c, 0, drw_mode::check, nullptr, 0, row, 1), -1);
  EXPECT_EQ(paper(-452), -1);
  EXPECT_TRUE(rec.empty());
}

class DrwFoundationBeamTest : public DrwFoundationMomentsTest {
 protected:
  void SetUp() override {
    DrwFoundationMomentsTest::SetUp();
    FoundationBeam::apply(model);
    model.write();
    beam.write();
  }
  // Paper lines of line type 1: the diagrams.
  int diagram_lines() const {
    int n = 0;
    for (const DrwRecord& r : rec) n += r.what == "paper_line" && r.line_type == 1;
    return n;
  }
  FoundationBeam beam;
};

TEST_F(DrwFoundationBeamTest, OneScaleForTheThreeLoadCases) {
  // M* = -100 of the design moments whatever the load case: f = 1000 / 100 at 1:100.
  ASSERT_EQ(paper(-454), 1);
  EXPECT_TRUE(has_line({600, 3000}, {600, 3500}));   // -50
  EXPECT_TRUE(has_line({5400, 3000}, {5400, 3600}));  // 60
  ASSERT_EQ(of("paper_curve").size(), 1u);
  EXPECT_EQ(of("paper_curve")[0].model[1], (DrwPoint{3000, 2700, 0}));  // 30 at mid-span
  for (const char* t : {"-50.00", "30.00", "60.00", "(15.00)", "(-15.00)"}) EXPECT_NE(text(t), nullptr) << t;
  ASSERT_EQ(paper(-455), 1);
  EXPECT_TRUE(has_line({600, 3000}, {600, 3400}));  // -40
  EXPECT_NE(text("(-12.00)"), nullptr);
  // The seismic diagram, straight from the linked wall tops: the seismic moments the check
  // designs with at the three positions (case 1 less long term, the pile heads included: 33,
  // 22 and 55 in the beam's sense), written and drawn in the frame's sense as the long-term
  // ones (the left end and the centre turned: -33, -22, 55), and its shears of the two ends
  // taken the same way (45 - 10 and 70 - 20).
  ASSERT_EQ(paper(-456), 1);
  EXPECT_EQ(of("paper_curve").size(), 0u);
  EXPECT_TRUE(has_line({300, 3000}, {300, 3330}));   // -33, on the side of the long-term -50
  EXPECT_TRUE(has_line({5700, 3000}, {5700, 3550}));  // 55
  EXPECT_TRUE(has_line({300, 3330}, {5700, 3550}));
  for (const char* t : {"-33.00", "-22.00", "55.00", "(35.00)", "(50.00)"}) EXPECT_NE(text(t), nullptr) << t;
  // Neither the case-1 shears that hold the long-term ones, nor the centre's shear, nor the
  // forces' own seismic value, nor the "seismic +" entry that leaves the pile heads out.
  for (const char* t : {"33.00", "22.00", "(45.00)", "(70.00)", "20.00", "(25.00)", "-30.00", "31.00", "17.00", "19.00"})
    EXPECT_EQ(text(t), nullptr) << t;
  // No wall gets a diagram: the walls' seismic moments and shears are not written.
  EXPECT_EQ(text("80.00"), nullptr);
  EXPECT_EQ(text("→"), nullptr);
  EXPECT_EQ(diagram_lines(), 3);
}

TEST_F(DrwFoundationBeamTest, LongTermValuesOfTheCheckOnPiles) {
  struct Case {
    const char* name;
    int16_t switch_292;
    uint8_t foundation_kind;  // of foundation list 1
    const char* left;
    const char* left_shear;
    const char* right_shear;
    int32_t left_end;         // y of the left ordinate's end
    int16_t piece = 0;        // the piece index of the beam's joint entry
  };
  const Case cases[] = {
      // The check's long-term moments and shears (its design values, the footing parts: the
      // frame gives a foundation beam none), the left moment in the frame's sense: -(7).
      {"switch on piles", 1, 0, "-7.00", "(10.00)", "(20.00)", 3000 + 70},
      {"switch off", 0, 0, "-50.00", "(15.00)", "(-15.00)", 3500},
      {"switch on a direct foundation", 1, 1, "-50.00", "(15.00)", "(-15.00)", 3500},
      {"joint entry past the record's pieces", 1, 0, "-50.00", "(15.00)", "(-15.00)", 3500, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    beam.switch_292 = k.switch_292;
    beam.write();
    patch<Wtjt>(F_WTJT, 0, [&](Wtjt& j) { j.piece = k.piece; });
    patch<KslistRecord>(F_KSLIST, 0, [&](KslistRecord& l) { l.footing_kind = k.foundation_kind; });
    ASSERT_EQ(paper(-454), 1);
    EXPECT_NE(text(k.left), nullptr);
    EXPECT_NE(text(k.left_shear), nullptr);
    EXPECT_NE(text(k.right_shear), nullptr);
    EXPECT_TRUE(has_line({600, 3000}, {600, k.left_end}));
  }
  // The seismic diagram keeps its values either way.
  ASSERT_EQ(paper(-456), 1);
  EXPECT_NE(text("-33.00"), nullptr);
}

// A large building's foundation beam names footing forces and a check result past record
// 32,767 (WT_ELM+142 and +144, each with its high part beside it) on a frame line whose records
// lie past it too: the three diagrams are drawn as from the tables' first records.
TEST_F(DrwFoundationBeamTest, RecordsPastSixteenBits) {
  const int16_t codes[] = {-454, -455, -456};
  auto drawn = [&](int16_t code) {
    EXPECT_EQ(paper(code), 1) << code;
    return drw_test::drawn_lines(rec);
  };
  std::vector<std::vector<std::string>> below;
  for (int16_t code : codes) below.push_back(drawn(code));
  ASSERT_EQ(diagram_lines(), 3);

  constexpr int32_t kRecord = 40000;
  KwFogkm forces{};
  KmGdawRecord check{};
  ASSERT_GT(wfc_read(F_KW_FOGKM, 0, 1, &forces), 0);
  ASSERT_GT(wfc_read(F_KM_GDAW, 0, 1, &check), 0);
  std::vector<KwFogkm> all_forces(kRecord + 1);
  all_forces.back() = forces;
  std::vector<KmGdawRecord> all_checks(kRecord + 1);
  all_checks.back() = check;
  ASSERT_GT(wfc_writ(F_KW_FOGKM, 0, kRecord + 1, all_forces.data()), 0);
  ASSERT_GT(wfc_writ(F_KM_GDAW, 0, kRecord + 1, all_checks.data()), 0);
  WtElm& b = model.elements[2];
  wt_set_fogkm_record(b, kRecord + 1);
  wt_set_foundation_beam(b, kRecord);
  ASSERT_NE(b.fogkm_record_high, 0);
  ASSERT_NE(b.foundation_beam_high, 0);
  model.first_record = 70000;
  model.write();
  for (size_t i = 0; i < std::size(codes); ++i) EXPECT_EQ(drawn(codes[i]), below[i]) << codes[i];
}

TEST_F(DrwFoundationBeamTest, OnlyFoundationBeamsGetDiagrams) {
  // A beam above the foundation: its axis stays, no diagram; the walls still set the result.
  model.elements[2].fogkm_record = 0;
  model.write();
  ASSERT_EQ(paper(-456), 1);
  EXPECT_EQ(diagram_lines(), 0);
  EXPECT_TRUE(has_line({600, 3000}, {5400, 3000}));
  EXPECT_EQ(text("33.00"), nullptr);
  // Forces or a check that cannot be read end the pass with what was drawn.
  for (auto [forces, check] : {std::pair<int16_t, int16_t>{5, 0}, std::pair<int16_t, int16_t>{1, 3},
                               std::pair<int16_t, int16_t>{1, -1}}) {
    model.elements[2].fogkm_record = forces;
    model.elements[2].foundation_beam = check;
    model.write();
    ASSERT_EQ(paper(-454), 1) << forces << " " << check;
    EXPECT_EQ(diagram_lines(), 0) << forces << " " << check;
    EXPECT_EQ(text("-50.00"), nullptr);
  }
  // The check of the screen answers whether a foundation beam of the line has its forces and
  // its check: a frame without them would print alone.
  const int row = item(-455);
  screen_values();
  rec.clear();
  EXPECT_EQ(drw_generate(c, 0, drw_mode::check, nullptr, 0, row, 1), -1);
  model.elements[2].foundation_beam = 0;
  model.write();
  EXPECT_EQ(drw_generate(c, 0, drw_mode::check, nullptr, 0, row, 1), 1);
  EXPECT_EQ(drw_generate(c, 0, drw_mode::check, nullptr, 0, row, 3), -1);
  model.elements[2].fogkm_record = 0;
  model.write();
  EXPECT_EQ(drw_generate(c, 0, drw_mode::check, nullptr, 0, row, 1), -1);
  EXPECT_TRUE(rec.empty());
}

}  // namespace
