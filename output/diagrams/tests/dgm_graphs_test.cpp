// The graph items: the axis maximum, the data of item 501 (rows of the seismic shear and the
// cumulative wind), the colours of agreeing and differing values on the screen and on the
// printer, and the printed graph's page of its own in both passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/platform/bitmap.h"
#include "common/tables/ckw_kai.h"
#include "common/tables/kw_jis.h"
#include "common/tables/kw_wind.h"
#include "common/tables/wkai.h"
#include "common/tables/wkibo.h"
#include "output/diagrams/dgm_graphs.h"
#include "output/diagrams/tests/dgm_fixture.h"
#include "output/report/item_work.h"

namespace {

using dgm_test::DiagramTest;

TEST(GraphAxis, MaximumRoundsUpOnlyFractionalValues) {
  struct Case {
    double v;
    int m;
  };
  for (Case c : {Case{7.2, 8}, Case{57.0, 57}, Case{57.3, 60}, Case{9.5, 10}, Case{95.5, 100}, Case{123.4, 200},
                 Case{1234.5, 1300}, Case{0, 0}, Case{-1, -1}, Case{100, 100}})
    EXPECT_EQ(dgm_axis_max(c.v), c.m) << c.v;
  EXPECT_EQ(dgm_axis_max(57.0) / 2, 28);
}

class Graph : public DiagramTest {
 protected:
  static constexpr int kRow = 40;
  void SetUp() override {
    DiagramTest::SetUp();
    ASSERT_TRUE(itw_alloc_block());
  }
  void TearDown() override {
    itw_reset();
    DiagramTest::TearDown();
  }
  void storeys(int above, int basement, int penthouse) {
    Wkibo w;
    std::memset(&w, 0, sizeof w);
    w.above = static_cast<int16_t>(above);
    w.basement = static_cast<int16_t>(basement);
    w.penthouse = static_cast<int16_t>(penthouse);
    write(F_WKIBO, std::vector<Wkibo>{w});
    std::vector<Wkai> levels(static_cast<size_t>(above + basement + penthouse + 2));
    std::memset(levels.data(), 0, levels.size() * sizeof(Wkai));
    for (size_t k = 0; k < levels.size(); ++k) std::snprintf(levels[k].storey_name, 6, "%dF   ", static_cast<int>(k));
    write(F_WKAI, levels);
  }
  // Strength records with Qu X right and left loading; the rest 0.
  void strength(const std::vector<std::pair<double, double>>& qu) {
    itw_row(kRow)->row_count = static_cast<int16_t>(qu.size());
    if (qu.empty()) return;
    std::vector<CkwKai> r(qu.size());
    std::memset(r.data(), 0, r.size() * sizeof(CkwKai));
    for (size_t k = 0; k < qu.size(); ++k) {
      r[k].Qu[0][0] = qu[k].first;
      r[k].Qu[0][1] = qu[k].second;
    }
    write(F_CKW_KAI, r);
  }
  static std::vector<GraphMark> markers(const std::vector<GraphMark>& marks) {
    std::vector<GraphMark> v;
    for (const GraphMark& m : marks)
      if (m.r > 0) v.push_back(m);
    return v;
  }
};

TEST_F(Graph, ShearRowsFromTheSeismicPairsAndTheCumulativeWind) {
  storeys(3, 1, 1);
  std::vector<KwJis> jis(12);
  std::memset(jis.data(), 0, jis.size() * sizeof(KwJis));
  for (int k = 0; k < 12; ++k) jis[static_cast<size_t>(k)].Qi = static_cast<float>(100 + k);
  jis[1].Qi = 900;  // a basement pair: not drawn, but it sets the axis
  write(F_KW_JIS, jis);
  std::vector<KwWind> wind(3);
  std::memset(wind.data(), 0, wind.size() * sizeof(KwWind));
  for (int k = 0; k < 3; ++k) wind[static_cast<size_t>(k)].P[0] = wind[static_cast<size_t>(k)].P[1] = 10.f * (k + 1);
  write(F_KW_WIND, wind);
  GraphWork g;
  g.item = 501;
  g.n = 4;
  g.count = 3;
  g.values.assign(6 * 4, 0);
  EXPECT_EQ(dgm_shear_load(g), 900);
  // Pair k + B + 1 in row k: records 4 and 5 in row 0, records 10 and 11 in row 3.
  EXPECT_EQ(g.values[0], 104);
  EXPECT_EQ(g.values[1], 105);
  EXPECT_EQ(g.values[3 * 4 + 1], 111);
  EXPECT_EQ(g.values[2], 60);
  EXPECT_EQ(g.values[1 * 4 + 2], 30);
  EXPECT_EQ(g.values[2 * 4 + 3], 10);
}

TEST_F(Graph, ScreenColoursOfAgreeingAndDifferingValues) {
  storeys(2, 0, 0);
  strength({{123.45, 123.41}, {123.45, 123.31}});
  plat::Bitmap bmp(800, 600);
  plat::Dc dc(bmp);
  std::vector<GraphMark> marks;
  EXPECT_EQ(dgm_graph_run(500, 0, &dc, 0, kRow, &marks), 1);
  const std::vector<GraphMark> m = markers(marks);
  // Two legend markers, then per direction, storey, sense: Qu and Qun.
  ASSERT_EQ(m.size(), 2u + 2 * 2 * 2 * 2);
  EXPECT_EQ(m[0].fill, kGraphRed);
  EXPECT_EQ(m[1].fill, kGraphBlue);
  EXPECT_EQ(m[2].fill, kGraphMagenta);  // X, storey 1, right: 123.4 both
  EXPECT_EQ(m[4].fill, kGraphMagenta);  // left
  EXPECT_EQ(m[6].fill, kGraphRed);      // storey 2, right: 123.4 against 123.3
  EXPECT_EQ(m[8].fill, kGraphBlue);
  EXPECT_EQ(m[2].r, 2);
  // The segments of the differing storey are red and blue, the required strength dotted.
  std::vector<GraphMark> segs;
  for (const GraphMark& s : marks)
    if (s.r == 0) segs.push_back(s);
  ASSERT_EQ(segs.size(), 2u * 2 * 2);
  EXPECT_EQ(segs[0].pen, kGraphRed);
  EXPECT_FALSE(segs[0].dotted);
  EXPECT_TRUE(segs[1].dotted);
  EXPECT_EQ(segs[2].pen, kGraphBlue);
}

TEST_F(Graph, SingleStoreyAndNoDataDrawNoSegments) {
  storeys(1, 0, 0);
  strength({{50, 50}});
  plat::Bitmap bmp(640, 480);
  plat::Dc dc(bmp);
  std::vector<GraphMark> marks;
  dgm_graph_run(500, 0, &dc, 0, kRow, &marks);
  EXPECT_EQ(markers(marks).size(), marks.size());
  EXPECT_EQ(marks.size(), 2u + 8);

  strength({});
  marks.clear();
  dgm_graph_run(500, 0, &dc, 0, kRow, &marks);
  EXPECT_EQ(marks.size(), 2u);  // the legend only
}

TEST_F(Graph, PrinterMarkersPageOfItsOwnAndBothPasses) {
  storeys(2, 0, 0);
  strength({{123.45, 123.41}, {123.45, 123.31}});
  ASSERT_NE(open_doc(), nullptr);
  const int32_t start = prn_state().header.page;
  int32_t pages[2], firsts[2];
  for (int pass = 0; pass < 2; ++pass) {  // counting, then drawing
    prn_set_counting(pass == 0);
    outp_state().counting = pass == 0;
    prn_set_page(start);
    prn_page_header(1);
    prn_text(2, 10, "before");
    if (pass == 1) plat::print_recording_start();
    dgm_strength_graph(0, nullptr, 1, kRow);
    firsts[pass] = outp_state().page_index[kRow];
    dgm_strength_graph(0, nullptr, 1, kRow);
    pages[pass] = prn_state().header.page;
    if (pass == 0) prn_end_page();
  }
  EXPECT_EQ(pages[0], pages[1]);
  EXPECT_EQ(firsts[0], firsts[1]);
  EXPECT_EQ(firsts[1], start + 1);  // the graph left the page of "before"
  EXPECT_EQ(pages[1], start + 3);   // and each graph filled a page of its own
  std::vector<uint32_t> fills;
  for (const plat::PrintOp& op : ops(plat::PrintOpKind::ellipse)) fills.push_back(op.brush.colour);
  ASSERT_EQ(fills.size(), 2u * (2 + 16));
  EXPECT_EQ(fills[0], kGraphWhite);
  EXPECT_EQ(fills[1], kGraphBlack);
  EXPECT_EQ(fills[2], kGraphMarkerGrey);
  EXPECT_EQ(fills[4], kGraphMarkerGrey);
  EXPECT_EQ(fills[6], kGraphWhite);
  EXPECT_EQ(fills[8], kGraphBlack);
  bool title = false;
  for (const plat::PrintOp& op : ops(plat::PrintOpKind::text))
    if (op.text == "● 10-(4)  保有水平耐力比較グラフ") title = true;
  EXPECT_TRUE(title);
  prn_end_doc(0);
}

}  // namespace
