// Legend pages: the page start, which legend each item gets, the bond-check variants, the
// layout of every legend's text (no overlaps, inside the page, valid Shift-JIS), the basement
// shape sheet's slots, scales and pages, and the frame-drawing legends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/platform/text.h"
#include "output/diagrams/dgm_box.h"
#include "output/diagrams/leg_pages.h"
#include "output/diagrams/tests/dgm_fixture.h"
#include "output/itemdata/idat_fd_sections.h"
#include "common/tables/wt_ctl.h"
#include "common/tables/wt_elm.h"

namespace {

using dgm_test::DiagramTest;
using dgm_test::GridText;
using plat::Point;
using plat::PrintOpKind;

class Legend : public DiagramTest {
 protected:
  void open(int margin = 0) { ASSERT_NE(open_doc(300, margin), nullptr); }
  void TearDown() override {
    prn_end_doc(0);
    DiagramTest::TearDown();
  }
  // The first grid text that equals s.
  static std::optional<GridText> find(const std::vector<GridText>& v, const std::string& s) {
    for (const GridText& t : v)
      if (t.text == s) return t;
    return std::nullopt;
  }
  static int last_row(const std::vector<GridText>& v) {
    int r = 0;
    for (const GridText& t : v) r = std::max(r, t.row);
    return r;
  }
};

TEST_F(Legend, PageStartOnAHeaderOnlyPageAndAfterOtherLines) {
  for (int margin : {0, 5}) {
    open(margin);
    prn_page_header(1);
    const int page = prn_current_page();
    leg_print_for_item(150);
    const std::optional<GridText> title = find(grid_texts(), "梁断面検定凡例 ");
    ASSERT_TRUE(title.has_value()) << margin;
    EXPECT_EQ(title->column, 22);
    EXPECT_EQ(title->row, margin + 3);
    // No break; the page keeps its number (a header on row 0 leaves no row used, so the
    // print library numbers a second header there anew).
    if (margin > 0) {
      EXPECT_EQ(prn_current_page(), page);
    }
    const int legend_page = prn_current_page();

    prn_text(0, 20, "table line");
    plat::print_recording_start();
    leg_print_for_item(151);
    EXPECT_EQ(prn_current_page(), legend_page + 1);
    const std::optional<GridText> wall = find(grid_texts(), "壁断面検定凡例 ");
    ASSERT_TRUE(wall.has_value());
    EXPECT_EQ(wall->row, margin + 3);
    prn_end_doc(0);
    prn_reset();
    plat::print_recording_start();
  }
}

TEST_F(Legend, WhichItemGetsWhichLegend) {
  open();
  struct Case {
    int code;
    bool section;
    const char* title;  // null: nothing printed
    int column;
  };
  const Case cases[] = {
      {150, false, "梁断面検定凡例 ", 22}, {156, false, "梁断面検定凡例 ", 22}, {160, false, "梁断面検定凡例 ", 22},
      {151, false, "壁断面検定凡例 ", 22}, {157, false, "壁断面検定凡例 ", 22}, {161, false, "壁断面検定凡例 ", 22},
      {608, false, "地下室の設計 スラブ簡易計算", 22}, {609, false, "地下室の支点反力", 22},
      {610, false, "地下室の水平移動", 22},
      {152, false, nullptr, 0}, {153, false, nullptr, 0}, {154, false, nullptr, 0}, {155, false, nullptr, 0},
      {158, false, nullptr, 0}, {159, false, nullptr, 0}, {162, false, nullptr, 0}, {606, false, nullptr, 0},
      {169, true, "杭断面算定凡例 ", 18}, {603, true, "杭断面算定（場所打ちコンクリート杭）凡例 ", 18},
      {67, true, "杭フーチング（ねじりの検討）凡例 ", 18}, {606, true, "地中梁断面算定凡例 ", 22},
      {150, true, nullptr, 0},
  };
  for (const Case& c : cases) {
    plat::print_recording_start();
    if (c.section)
      leg_print_section(c.code);
    else
      leg_print_for_item(c.code);
    const std::vector<GridText> t = grid_texts();
    if (!c.title) {
      EXPECT_TRUE(t.empty()) << c.code;
      continue;
    }
    const std::optional<GridText> title = find(t, c.title);
    ASSERT_TRUE(title.has_value()) << c.code;
    EXPECT_EQ(title->column, c.column) << c.code;
  }
}

// After the foundation-beam section item, the foundation beams the foundation step left
// without a check have a page of their own, one line each with the reason; none, no page.
TEST_F(Legend, FoundationBeamsLeftUncheckedAfterTheirItem) {
  open();
  plat::print_recording_start();
  idat_fd_print_unchecked_beams();
  EXPECT_TRUE(grid_texts().empty());
  write(F_WT_CTL, std::vector<WtCtl>{WtCtl{0, 0, 1, 0, 0, 2, 0, {}}});
  std::vector<WtElm> elements(2);
  elements[0].kind = kWtElmGirder;
  elements[1].kind = kWtElmGirder;
  elements[1].foundation_skip = kFbeamSkipNoList;
  write(F_WT_ELM, elements);
  prn_page_header(1);
  prn_text(0, 20, "table line");
  plat::print_recording_start();
  const int page = prn_current_page();
  idat_fd_print_unchecked_beams();
  EXPECT_EQ(prn_current_page(), page + 1);
  const std::vector<GridText> t = grid_texts();
  const std::optional<GridText> title = find(t, "断面検定を行っていない地中梁");
  ASSERT_TRUE(title.has_value());
  EXPECT_EQ(title->row, 3);
  int named = 0;
  for (const GridText& g : t) named += g.text.find("地中梁リストが指定されていません") != std::string::npos;
  EXPECT_EQ(named, 1);
}

TEST_F(Legend, BondCheckFlagSelectsTheVariant) {
  open();
  for (int flag : {0, 1, 2, 255}) {
    outp_state().ghan.bond_method = static_cast<uint8_t>(flag);
    prn_text(0, 30, "x");
    plat::print_recording_start();
    leg_print_for_item(150);
    std::vector<GridText> t = grid_texts();
    const std::optional<GridText> note = find(t, flag == 0 ? "＜*1＞  ：断面検定 - 周長不足　ψnとldが出力されます"
                                             : "＜*1＞  ：付着の検討が満足していない");
    ASSERT_TRUE(note.has_value()) << flag;
    EXPECT_EQ(note->row, flag == 0 ? 47 : 48);
    EXPECT_EQ(last_row(t), flag == 0 ? 49 : 50);

    prn_text(0, 30, "x");
    plat::print_recording_start();
    leg_print_section(606);
    t = grid_texts();
    const std::optional<GridText> fbeam = find(t, "＜*1＞  ：断面算定 - 周長不足　ψnとldが出力されます");
    ASSERT_TRUE(fbeam.has_value()) << flag;
    EXPECT_EQ(fbeam->row, flag == 0 ? 53 : 54);
    EXPECT_EQ(last_row(t), flag == 0 ? 55 : 56);
  }
  outp_state().ghan.bond_method = 0;
}

// The section rows name the member each legend is for: the wall beam in the beam legend, the
// foundation beam in the foundation-beam legend, in both variants of each.
TEST_F(Legend, SectionRowsNameTheLegendsMember) {
  struct Case {
    LegendId id;
    int row;
    const char* text;
  } cases[] = {
      {LegendId::beam, 21, "Ｂ　　　：壁梁の幅"},       {LegendId::beam, 22, "Ｄ　　　：壁梁のせい"},
      {LegendId::beam, 23, "ｄ　　　：壁梁の有効せい"}, {LegendId::fbeam, 21, "Ｂ　　　：地中梁の幅"},
      {LegendId::fbeam, 22, "Ｄ　　　：地中梁のせい"},  {LegendId::fbeam, 23, "ｄ　　　：地中梁の有効せい"},
  };
  for (const Case& c : cases)
    for (bool bond : {false, true}) {
      std::vector<std::string> at;  // the left block's texts on the row
      for (const LegLine& l : leg_lines(c.id, bond))
        if (l.row == c.row && l.column == 20) at.push_back(l.text);
      EXPECT_EQ(at, std::vector<std::string>{c.text}) << static_cast<int>(c.id) << " row " << c.row << " " << bond;
    }
}

TEST_F(Legend, EveryLineFitsItsRowAndThePage) {
  open();
  const int columns = prn_grid_columns();
  ASSERT_GT(columns, 0);
  for (LegendId id : kAllLegends)
    for (bool bond : {false, true}) {
      std::map<int, std::vector<std::pair<int, int>>> spans;  // row: [first, end) byte columns
      for (const LegLine& l : leg_lines(id, bond)) {
        const std::string text = l.text;
        bool ok = false;
        plat::cp932_to_utf8(text, &ok);
        EXPECT_TRUE(ok) << static_cast<int>(id) << " row " << l.row;
        const int end = l.column + static_cast<int>(text.size());
        EXPECT_LE(end, columns) << static_cast<int>(id) << " row " << l.row;
        for (const auto& [a, b] : spans[l.row])
          EXPECT_TRUE(end <= a || l.column >= b || text.empty()) << static_cast<int>(id) << " row " << l.row;
        if (!text.empty()) spans[l.row].push_back({l.column, end});
      }
    }
  // Full-width tilde, minus, dash and the half-width middle dot in their Shift-JIS bytes.
  auto has = [](LegendId id, const char* bytes) {
    for (const LegLine& l : leg_lines(id, false))
      if (std::strstr(l.text, bytes)) return true;
    return false;
  };
  EXPECT_TRUE(has(LegendId::design, "\x81\x60"));
  EXPECT_TRUE(has(LegendId::torsion, "\x81\x7C"));
  // The torsion's two depths are told apart: j from the bars' depth (the cover and the bar
  // centre a of the footing list), e from the pile head's height (the cover), never one dt
  // standing for both.
  EXPECT_TRUE(has(LegendId::torsion, "7/8(Ｄ－ｄｔ)　ｄｔ＝かぶり＋鉄筋重心ａ"));
  EXPECT_TRUE(has(LegendId::torsion, "Ｄ／２－かぶり（杭頭）"));
  EXPECT_FALSE(has(LegendId::torsion, "Ｄ／２－ｄｔ"));
  EXPECT_TRUE(has(LegendId::torsion, "ｄｔ         : かぶり＋鉄筋重心ａ"));
  EXPECT_TRUE(has(LegendId::beam, "\x81\x5C"));
  EXPECT_TRUE(has(LegendId::frame97, "(kN\xA5m)"));
  // Units of the pile legends end on columns 87 and 171.
  for (LegendId id : {LegendId::pile, LegendId::cast_pile, LegendId::torsion})
    for (const LegLine& l : leg_lines(id, false))
      if (l.column == 80 || l.column == 78 || l.column == 164) {
        EXPECT_EQ(l.column + static_cast<int>(std::strlen(l.text)), l.column == 164 ? 172 : 88) << l.text;
      }
}

TEST_F(Legend, BasementLegendsEndOnTheirRowsInBothPasses) {
  open();
  struct Case {
    void (*print)();
    int last;
  };
  const Case cases[] = {{leg_basement_design, 43}, {leg_basement_slab, 24}, {leg_basement_support, 26},
                        {leg_basement_movement, 41}};
  for (const Case& c : cases) {
    int pages[2], rows[2];
    const int32_t start = prn_state().header.page;
    for (int pass = 0; pass < 2; ++pass) {
      prn_set_counting(pass == 0);
      prn_set_page(start);
      prn_text(0, 30, "x");
      c.print();
      c.print();
      pages[pass] = prn_current_page();
      rows[pass] = prn_rows_used();
      prn_end_page();
    }
    EXPECT_EQ(pages[0], pages[1]);
    EXPECT_EQ(rows[1], c.last);
    EXPECT_EQ(rows[0], c.last);
  }
  prn_set_counting(0);
}

// A BOX_OUTPUT record of one rectangle: nodes (0, 0), (w, 0), (w, h), (0, h); four members
// of the member table with result types 1, 3, 4, 6 and numbers 11 to 14.
std::vector<uint8_t> box(float w, float h, const char* name) {
  std::vector<uint8_t> b(kBoxImageSize, 0);
  auto put16 = [&](size_t at, int v) {
    const int16_t x = static_cast<int16_t>(v);
    std::memcpy(b.data() + at, &x, 2);
  };
  auto putf = [&](size_t at, float v) { std::memcpy(b.data() + at, &v, 4); };
  std::memcpy(b.data(), name, std::strlen(name));
  std::memcpy(b.data() + 10, "comment", 7);
  put16(74, 4);
  put16(138, 4);
  const float xy[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  for (int n = 1; n <= 4; ++n) {
    putf(452 + 8 * n, xy[n - 1][0]);
    putf(456 + 8 * n, xy[n - 1][1]);
  }
  const int ends[4][2] = {{1, 2}, {2, 3}, {4, 3}, {1, 4}};
  const int types[4] = {6, 3, 4, 1};
  for (int m = 0; m < 4; ++m) {
    put16(156212 + 112 * m + 4, ends[m][0]);
    put16(156212 + 112 * m + 6, ends[m][1]);
    put16(157718 + 592 * m + 6, types[m]);
    put16(157718 + 592 * m + 8, 11 + m);
  }
  return b;
}

TEST_F(Legend, ShapeSheetSlotsScalesAndPages) {
  open();
  std::vector<std::vector<uint8_t>> records = {box(10, 5, "A"), box(125, 65, "B"), box(4, 4, "C"), box(8, 2, "D"),
                                               box(6, 3, "E")};
  for (size_t k = 0; k < records.size(); ++k)
    ASSERT_NE(wfc_writ(F_BOX_OUTPUT, static_cast<int32_t>(k), 1, records[k].data()), -1);
  prn_page_header(1);
  const int first = prn_current_page();
  leg_print_for_item(607);
  struct Fig {
    const char* caption;
    int page;
    Point at;
  };
  const Fig figs[] = {{"A : comment", 0, {200, 1800}},
                      {"B : comment", 0, {1400, 1800}},
                      {"C : comment", 0, {200, 900}},
                      {"D : comment", 0, {1400, 900}},
                      {"E : comment", 1, {200, 1800}}};
  for (const Fig& f : figs) {
    const plat::PrintOp* op = mm_text(f.caption);
    ASSERT_NE(op, nullptr) << f.caption;
    EXPECT_EQ(op->page - first, f.page) << f.caption;
    EXPECT_EQ(op->points[0], f.at) << f.caption;
  }
  int titles = 0;
  for (const GridText& t : grid_texts()) titles += t.text == "地下室の形状 ： 部材番号 ";
  EXPECT_EQ(titles, 2);
  const std::optional<GridText> design = find(grid_texts(), "地下室の設計凡例 ");
  ASSERT_TRUE(design.has_value());
  EXPECT_EQ(design->page - first, 2);
  // After the first page (whose header the test put itself): one page header a page, numbered
  // on from the shape sheet's second page to the legend's without a gap.
  std::map<int, std::vector<std::string>> headers;
  for (const GridText& t : grid_texts())
    if (t.text.rfind("PAGE ", 0) == 0) headers[t.page - first].push_back(t.text);
  ASSERT_EQ(headers.size(), 3u);
  const int second = std::atoi(headers[1].front().c_str() + 5);
  for (int page : {1, 2}) {
    char want[32];
    std::snprintf(want, sizeof want, "PAGE %04d", second + page - 1);
    EXPECT_EQ(headers[page], std::vector<std::string>{want}) << page;
  }

  // Figure A (X = 2 Y): 125 mm wide, 62.5 mm high from (15, 100); B (a tie) takes 65 / Y.
  std::vector<std::vector<Point>> lines;
  for (const plat::PrintOp& op : ops(PrintOpKind::polyline)) lines.push_back(op.points);
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[0], (std::vector<Point>{{150, 1000}, {1400, 1000}}));
  EXPECT_EQ(lines[1], (std::vector<Point>{{1400, 1000}, {1400, 1625}}));
  EXPECT_EQ(lines[5], (std::vector<Point>{{2800, 1000}, {2800, 1650}}));
  // Member numbers: type 3 four millimetres right of the midpoint, type 4 two.
  const plat::PrintOp* n12 = mm_text("12");
  const plat::PrintOp* n13 = mm_text("13");
  ASSERT_NE(n12, nullptr);
  ASSERT_NE(n13, nullptr);
  EXPECT_EQ(n12->points[0], (Point{1440, 1302}));
  EXPECT_EQ(n13->points[0], (Point{795, 1615}));
}

TEST_F(Legend, ShapeSheetWithoutRecordsPrintsItsTitleAlone) {
  open();
  prn_page_header(1);
  const int first = prn_current_page();
  leg_print_for_item(607);
  const std::optional<GridText> title = find(grid_texts(), "地下室の形状 ： 部材番号 ");
  const std::optional<GridText> design = find(grid_texts(), "地下室の設計凡例 ");
  ASSERT_TRUE(title.has_value());
  ASSERT_TRUE(design.has_value());
  EXPECT_EQ(title->page, first);
  EXPECT_EQ(design->page, first + 1);
}

TEST_F(Legend, FrameDrawingLegends) {
  open();
  prn_page_header(1);
  const int page = prn_current_page();
  leg_frame_diagram(97);
  const std::vector<GridText> t = grid_texts();
  const std::optional<GridText> top = find(t, "                  G.Ml          G.Mr    G.Ml          G.Mr");
  const std::optional<GridText> r = find(t, "R階              (G.Ql)        (G.Qr)  (G.Ql)        (G.Qr)");
  const std::optional<GridText> caption = find(t, "通り名称---> [Y1]");
  ASSERT_TRUE(top.has_value());
  ASSERT_TRUE(r.has_value());
  ASSERT_TRUE(caption.has_value());
  EXPECT_EQ(top->row, 16);
  EXPECT_EQ(r->row, 17);
  EXPECT_EQ(caption->row, 5);
  EXPECT_EQ(top->column, 20);
  EXPECT_EQ(last_row(t), 49);
  EXPECT_EQ(prn_current_page(), page + 1);  // the drawing begins on the next page

  for (int row : {98, 201, 202, 209, 0, 511}) {
    plat::print_recording_start();
    const int before = prn_current_page();
    leg_frame_diagram(row);
    EXPECT_TRUE(plat::print_recording().empty()) << row;
    EXPECT_EQ(prn_current_page(), before) << row;
  }
  const std::pair<int, int> rows[] = {{99, 52}, {125, 49}, {200, 50}, {208, 48}};
  for (auto [row, last] : rows) {
    plat::print_recording_start();
    leg_frame_diagram(row);
    EXPECT_EQ(last_row(grid_texts()), last) << row;
  }
}

}  // namespace
