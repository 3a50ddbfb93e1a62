// Pile vertical bearing capacity tables: record lines and formula boxes against golden
// lines, the selection by pile list with its duplicates, and the groups on their pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/platform/text.h"
#include "common/tables/ftpil.h"
#include "output/diagrams/dgm_pages.h"
#include "output/diagrams/pbc_pages.h"
#include "output/diagrams/tests/dgm_fixture.h"

namespace {

using dgm_test::DiagramTest;

// Memset gives a record whose numbers are all 0, so a test sets just the fields it is about and
// the rest take the path for an absent value.
FtverpRecord verp() {
  FtverpRecord r;
  std::memset(&r, 0, sizeof r);
  return r;
}

// A line of blanks with the given texts placed.
std::string golden(size_t width, std::initializer_list<std::pair<size_t, std::string>> texts,
                   const std::string& start = "") {
  // Positions count bytes, not characters: a full-width character takes two bytes in Shift-JIS and
  // two cells on the grid. The template goes in first and the numbers over its blanks. A text that
  // runs past the end would lengthen the string, so the width holds only while the pieces fit.
  std::string s(width, ' ');
  s.replace(0, start.size(), start);
  for (const auto& [pos, t] : texts) s.replace(pos, t.size(), t);
  return s;
}

// Pins the byte position of the fields in a record line. The eight capacities stand ten bytes
// apart from 95: ra, material, ground and design of index 0, then the same four of index 1 from
// 135.
TEST(PbcLine, RecordLinesMatchTheirGoldens) {
  FtverpRecord cast = verp();
  // With formula kind 5 the diameter prints in metres, 1200 as 1.2, while the kind 1 record below
  // keeps millimetres, 600.0, and adds its tip diameter in brackets.
  cast.formula_kind = 5;
  cast.variant = 1;
  cast.diameter = 1200;
  cast.pile_count = 2;
  cast.tip_n = 30;
  cast.ap = 1.25f;
  cast.psi = 3.5f;
  cast.beta = 1;
  cast.pile_weight = 150.5f;
  cast.l_over_d = 12.5f;
  cast.single_pct = 10;
  cast.ra[0] = 1234.5f;
  cast.material[0] = 2000;
  cast.ground[0] = 1500;
  cast.design[0] = 1234.5f;
  cast.ra[1] = 2469;
  cast.material[1] = 4000;
  cast.ground[1] = 3000;
  cast.design[1] = 2469;
  EXPECT_EQ(pbc_line_text(cast),
            golden(175, {{0, "   1.2"}, {14, "  2"}, {19, "  30.00"}, {28, " 1.2500"}, {38, " 3.500"},
                         {46, "  1.000"}, {55, " 150.50"}, {64, " 12.50"}, {71, "   0.0"}, {80, "  0"},
                         {85, " 10"}, {90, "  0"}, {95, "  1234.5"}, {105, "  2000.0"}, {115, "  1500.0"},
                         {125, "  1234.5"}, {135, "  2469.0"}, {145, "  4000.0"}, {155, "  3000.0"},
                         {165, "  2469.0"}}));

  FtverpRecord phc = verp();
  phc.formula_kind = 1;
  phc.diameter = 600;
  phc.tip_diameter = 700;
  phc.pile_count = 12;
  phc.ra[0] = 1e9f;  // too wide for its field
  // A number too wide for its field fills it with the byte A5, here eight of them at 95, so the
  // fields behind it keep their places. A material or ground capacity of 0 prints a dash centred
  // in its field (105 + 3 = 108), but a design capacity of 0 prints as 0.0.
  EXPECT_EQ(pbc_line_text(phc),
            golden(175, {{0, " 600.0"}, {6, "(700.0)"}, {14, " 12"}, {28, " 0.0000"}, {38, " 0.000"}, {67, "－"},
                         {75, "－"}, {80, "  0"}, {85, "  0"}, {90, "  0"}, {95, std::string(8, '\xA5')},
                         {108, "－"}, {118, "－"}, {125, "     0.0"}, {135, "     0.0"}, {148, "－"},
                         {158, "－"}, {165, "     0.0"}}));

  // A precast pile whose master sets neither a material nor a ground capacity: both are no
  // limit, so neither prints as a capacity of 0.
  phc.ra[0] = 437.2f;
  phc.design[0] = 437.2f;
  phc.variant = 1;
  phc.l_over_d = 33.33f;
  // The two halves are compared apart, so positions in these goldens count from 95 and 135: the
  // dash at 13 is the one at 108 of the whole line.
  const std::string line = pbc_line_text(phc);
  EXPECT_EQ(line.substr(95, 40), golden(40, {{0, "   437.2"}, {13, "－"}, {23, "－"}, {30, "   437.2"}}));
  EXPECT_EQ(line.substr(135, 40), golden(40, {{0, "     0.0"}, {13, "－"}, {23, "－"}, {30, "     0.0"}}));
  // Figures round as the pile count page rounds them: Ap = π 0.15² = 0.070686 m² is 0.0707
  // (cut, 0.0706), a capacity of 346.27 kN 346.3 (cut, 346.2).
  FtverpRecord round = phc;
  round.ap = 0.0706858f;
  round.ra[0] = round.design[0] = 346.27f;
  const std::string rounded = pbc_line_text(round);
  EXPECT_EQ(rounded.substr(28, 7), " 0.0707");
  EXPECT_EQ(rounded.substr(95, 8), "   346.3");
  EXPECT_EQ(rounded.substr(125, 8), "   346.3");
  // Once they are set, the same two fields print numbers instead of dashes. Index 1 stays 0 and is
  // not looked at here.
  phc.material[0] = 500;
  phc.ground[0] = 450;
  EXPECT_EQ(pbc_line_text(phc).substr(95, 40),
            golden(40, {{0, "   437.2"}, {10, "   500.0"}, {20, "   450.0"}, {30, "   437.2"}}));
}

TEST(PbcLine, FormulaBoxesMatchTheirGoldens) {
  const std::string title = "長 期 許 容 支 持 力 算 定 式 (kN)";
  struct Case {
    const char* what;
    int kind, type, method;
    std::string first, second;
  };
  FtverpRecord r = verp();
  // The values tell where a printed number came from: 1.5 to 6.5 are the coefficients, 10.5 to
  // 18.5 certified1 and 20.5 to 28.5 certified2. So 24.5 in a golden can only be certified2[4],
  // and a swapped index or array shows at once.
  for (int k = 0; k < 6; ++k) r.coefficients[k] = 1.5f + k;
  for (int k = 0; k < 9; ++k) {
    r.certified1[k] = 10.5f + k;
    r.certified2[k] = 20.5f + k;
  }
  // Two-part α: the first line gives the constant value up to a limit of l/D, this tail the
  // falling part beyond it. Filled in for type 1 it reads 24.5 - 25.5 / 26.5・(l/D - 27.5) for 27.5
  // < l/D ≦ 28.5. Element 7 therefore appears three times over the two lines, and at l/D = 27.5
  // both parts give 24.5.
  const std::string alpha_tail =
      "α =       -      /     ・( l / D -        )    (       ＜ l/D ≦        )";
  // A nonzero selector takes the certified formulas: 1 reads certified2 and 2 reads certified1.
  // With selector 0 the kind decides: 8 splits into Rp and Rf, 5 carries β and the pile weight W,
  // and 3 has neither. For kind 5, variant 0 takes its tip value from certified1[0] and uses fixed
  // τ expressions instead of the coefficients.
  const Case cases[] = {
      {"type 1", 1, 1, 0,
       golden(160, {{91, " 24.5"}, {152, "  27.5"}},
              title + "   固定液を使用しない                               α =                                   "
                      "                  ( l/D ≦        )"),
       golden(160, {{28, " 20.5"}, {91, " 24.5"}, {99, "25.5"}, {106, "26.5"}, {122, "  27.5"}, {135, "  27.5"},
                    {152, "  28.5"}},
              "  Ra = 1 / 3・{ α・N・Ap +      ・l・φ }                                            " + alpha_tail)},
      {"type 2", 5, 2, 1,
       golden(160, {{91, " 14.5"}, {152, "  17.5"}},
              title + "   固定液を使用する                                 α =                                   "
                      "                  ( l/D ≦        )"),
       golden(160, {{29, " 10.5"}, {44, " 11.5"}, {51, " 12.5"}, {66, " 13.5"}, {91, " 14.5"}, {99, "15.5"},
                    {106, "16.5"}, {122, "  17.5"}, {135, "  17.5"}, {152, "  18.5"}},
              "  Ra = 1 / 3・{ α・N・Ap + (     ・Ns・Ls /      +     ・qu・Lc /      )・φ }       " + alpha_tail)},
      {"Rp Rf", 8, 0, 1,
       title + "          Ra = 1 / 3・(Rp + Rf)                                             ",
       golden(110, {{7, "  1.5"}, {30, " 2.5"}, {36, " 3.5"}, {57, " 4.5"}, {63, " 5.5"}, {84, "6.5"}},
              "  Rp =      ・N・Ap  ,  Rf = (     +    ・Ns)・Ls・φ + (     +    ・Nc)・Lc・φ + (   ・Nh)・Lh・φ"
              "          ")},
      {"cast, method", 5, 0, 1, title,
       golden(111, {{15, "  1.50"}, {23, "  2.5"}, {43, "  3.5"}, {58, "  4.5"}, {65, "  5.5"}, {80, "  6.5"}},
              "  Ra = 1 / 3・{      ・     ・β・N・Ap + (     ・Ns・Ls /      +     ・qu・Lc /      )・φ } - W    "
              "          ")},
      {"cast, tau", 5, 0, 0, title,
       golden(111, {{15, "  10.5"}},
              "  Ra = 1 / 3・{      ・β・N・Ap + (τs・Ls + τc・Lc )・φ } - W             τs = 3.3・Ns  ,  τc = qu "
              "/ 2.0 ")},
      {"others", 3, 0, 1, title,
       golden(111, {{15, "  1.50"}, {23, "  2.5"}, {39, "  3.5"}, {54, "  4.5"}, {61, "  5.5"}, {76, "  6.5"}},
              "  Ra = 1 / 3・{      ・     ・N・Ap + (     ・Ns・Ls /      +     ・qu・Lc /      )・φ }          "
              "            ")},
  };
  // One record serves all the cases. Just the three selecting fields change, so differences
  // between the boxes come from the selection and not from the data.
  for (const Case& c : cases) {
    r.formula_kind = static_cast<uint8_t>(c.kind);
    r.cert_selector = static_cast<uint8_t>(c.type);
    r.variant = static_cast<uint8_t>(c.method);
    std::string lines[2];
    pbc_formula_lines(r, lines);
    EXPECT_EQ(lines[0], c.first) << c.what;
    EXPECT_EQ(lines[1], c.second) << c.what;
  }

  // The driven and bored piles' tip coefficients (300 and 150 kN) print in full, on both
  // formulas that carry one.
  const float driven[6] = {300, 1, 10, 3, 1, 2};
  std::memcpy(r.coefficients, driven, sizeof driven);
  for (int kind : {1, 5}) {
    r.formula_kind = static_cast<uint8_t>(kind);
    r.cert_selector = 0;
    r.variant = 1;
    std::string lines[2];
    pbc_formula_lines(r, lines);
    // Byte 12 is where "  Ra = 1 / 3" ends. The 18 bytes are ・{ (3), the tip coefficient (6), ・
    // (2), the next coefficient (5) and ・ (2); 300.00 fills its six bytes exactly, so a narrower
    // field would overflow.
    EXPECT_EQ(lines[1].substr(12, 18), "・{300.00・  1.0・") << kind;
    // Five A5 bytes in a row would be an overflowed five-byte field. The formula's own ・ is the
    // two-byte 81 45 and cannot match.
    EXPECT_EQ(lines[1].find(std::string(5, '\xA5')), std::string::npos) << kind;
  }
}

// Page tests on an open document with two blank pile lists in the table, so list numbers 1 and 2
// exist while 0 and 3 lie outside it.
class PbcPage : public DiagramTest {
 protected:
  void SetUp() override {
    DiagramTest::SetUp();
    ASSERT_NE(open_doc(), nullptr);
    FtpilRecord list;
    std::memset(&list, 0, sizeof list);
    write(F_FTPIL, std::vector<FtpilRecord>(2, list));
  }
  void TearDown() override {
    // The document is ended before the base class resets the tables and the print state beneath
    // it.
    prn_end_doc(0);
    DiagramTest::TearDown();
  }
  // The rows of the record lines (printed at column 5 starting with the diameter).
  static std::vector<dgm_test::GridText> record_lines() {
    std::vector<dgm_test::GridText> out;
    // Column and exact byte length together pick out the record lines; headings, soil values and
    // formula boxes on the page are passed over.
    for (const dgm_test::GridText& t : grid_texts())
      if (t.column == 5 && t.text.size() == kPbcLineWidth) out.push_back(t);
    return out;
  }
};

TEST_F(PbcPage, DuplicatesAndListsOutsideTheTablePrintNothing) {
  FtverpRecord a = verp();
  a.pile_list = 1;
  a.length = 10;
  a.diameter = 500;
  FtverpRecord b = a;
  // The length differs from 10 by 0.00005, which a float still holds apart, yet the two count as
  // the same key. The diameter is no part of the key: b is dropped although its 600 differs.
  b.length = 10.00005f;
  b.diameter = 600;
  FtverpRecord c = a;
  c.pile_count = 3;  // another key: printed
  write(F_FTVERP, std::vector<FtverpRecord>{a, b, c});
  ASSERT_EQ(pbc_print(), 0);
  const std::vector<dgm_test::GridText> lines = record_lines();
  ASSERT_EQ(lines.size(), 2u);
  // 500.0 shows that the first of the duplicates is the one kept. The next line's row shows that
  // the dropped record leaves no gap.
  EXPECT_EQ(lines[0].text.substr(0, 6), " 500.0");
  EXPECT_EQ(lines[1].row, lines[0].row + 1);

  // Restarting the recording discards the first table's texts, so the check for emptiness below
  // sees this run alone.
  plat::print_recording_start();
  FtverpRecord outside = a;
  outside.pile_list = 0;
  FtverpRecord past = a;
  past.pile_list = 3;
  write(F_FTVERP, std::vector<FtverpRecord>{outside, past, past});
  // Records whose lists are all outside the table still return 0; -1 is the answer to a table
  // without records.
  ASSERT_EQ(pbc_print(), 0);
  EXPECT_TRUE(grid_texts().empty());
}

// No text of the table prints over what an earlier one printed on its row: the legend's units
// stand after the labels they follow (極限周面摩擦力度 and 平均値 kept whole), nor do the
// headings, the soil values, the records and the rules cut into one another.
TEST_F(PbcPage, NoTextPrintsOverAnother) {
  FtverpRecord r = verp();
  r.pile_list = 1;
  r.length = 12;
  r.diameter = 400;
  r.ns[0] = 15;
  r.qu[0] = 40;
  r.nh[0] = 2;
  write(F_FTVERP, std::vector<FtverpRecord>{r});
  ASSERT_EQ(pbc_print(), 0);
  const std::vector<dgm_test::GridText> texts = grid_texts();
  int legend = 0;
  for (size_t i = 0; i < texts.size(); ++i) {
    const dgm_test::GridText& a = texts[i];
    if (a.text.find("極限周面摩擦力度") != std::string::npos) ++legend;
    // Recording order is printing order, so b was printed after a. The shared byte columns are
    // [from, to), and a must be blank there: a later text may fill an earlier one's blanks but not
    // its characters. For texts that do not meet, from is not below to and the loop does nothing.
    for (size_t j = i + 1; j < texts.size(); ++j) {
      const dgm_test::GridText& b = texts[j];
      if (b.page != a.page || b.row != a.row) continue;
      const int from = std::max(a.column, b.column);
      const int to = std::min(a.column + static_cast<int>(a.text.size()), b.column + static_cast<int>(b.text.size()));
      for (int c = from; c < to; ++c)
        EXPECT_EQ(a.text[static_cast<size_t>(c - a.column)], ' ')
            << "row " << a.row << ": \"" << plat::cp932_to_utf8(b.text) << "\" over \"" << plat::cp932_to_utf8(a.text) << "\"";
    }
  }
  // Proves that the legend was really printed and its label found whole, so the loop above did not
  // pass for want of texts.
  EXPECT_EQ(legend, 2);
}

TEST_F(PbcPage, NoRecordsNoPage) {
  EXPECT_EQ(pbc_print(), -1);
  // The open document alone starts no page, so an empty table must leave neither a page nor a used
  // row behind.
  EXPECT_TRUE(ops(plat::PrintOpKind::start_page).empty());
  EXPECT_EQ(prn_rows_used(), 0);
}

TEST_F(PbcPage, GroupsWithSoilHeadingAndFormulaAcrossPages) {
  std::vector<FtverpRecord> recs;
  for (int k = 0; k < 60; ++k) {
    FtverpRecord r = verp();
    // Records 0 to 29 go to list 1 and 30 to 59 to list 2. The differing pile counts keep the keys
    // apart, otherwise duplicates would be dropped and fewer than 60 lines printed.
    r.pile_list = static_cast<int16_t>(1 + k / 30);
    r.length = 12;
    r.pile_count = static_cast<int16_t>(k);
    r.diameter = 400;
    r.ns[0] = k < 30 ? 15 : 0;  // the second list has no soil values
    recs.push_back(r);
  }
  write(F_FTVERP, recs);
  const int32_t start = prn_state().header.page;
  prn_set_counting(1);
  ASSERT_EQ(pbc_print(), 0);
  const int32_t counted = prn_state().header.page;
  // The counting pass must close its page and the page number go back to the start; otherwise the
  // drawing pass would begin from another state and the two final page numbers could not be
  // compared.
  prn_end_page();
  prn_set_counting(0);
  prn_set_page(start);
  ASSERT_EQ(pbc_print(), 0);
  EXPECT_EQ(prn_state().header.page, counted);
  const std::vector<dgm_test::GridText> lines = record_lines();
  // Sixty and not 120: the counting pass leaves no record lines in the recording.
  ASSERT_EQ(lines.size(), 60u);
  const int rows = prn_rows_per_page();
  int soil_values = 0, soil_titles = 0, boxes = 0;
  for (const dgm_test::GridText& t : grid_texts()) {
    EXPECT_LT(t.row, rows);
    if (t.text.rfind("* 杭リストNo =   ", 0) == 0) ++soil_titles;
    if (t.column == 7 && t.text.rfind("  15.00", 0) == 0) ++soil_values;
    if (t.column == 7 && t.text.rfind("長 期", 0) == 0) ++boxes;
  }
  // Title and formula box come once for a list, however the 60 records fall on pages. The soil
  // values come once in all, since the second list has none.
  EXPECT_EQ(soil_titles, 2);
  EXPECT_EQ(soil_values, 1);
  EXPECT_EQ(boxes, 2);
  EXPECT_GT(lines.back().page, lines.front().page);
}

}  // namespace
