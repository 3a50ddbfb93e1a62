// Formula screens of kind 6 (steel-pipe part of TB piles), kind 7 (prestressed concrete with
// reinforcing bars) and kind 8 (nodular piles): their field tables and chains, their texts
// with the coefficient fields over their placeholders, the second moment in hundreds, the
// company default and codes, and the screens run on a headless form.
#include <cstring>
#include <memory>
#include <string>

#include "pilemaster/masters/tests/mas_formula_support.h"

namespace {

using namespace mas_test;

// Text and code fields are located by byte offset in the entry, while number fields are located by
// an index into num. These constants therefore fill the "where" column for texts and codes only,
// and a row of the wrong kind would compare two different things.
constexpr int kNameAt = offsetof(PileMasterEntry, entry_name), kShortAt = offsetof(PileMasterEntry, entry_short_name),
              kSelAAt = offsetof(PileMasterEntry, sel_a), kSelEAt = offsetof(PileMasterEntry, sel_e);
constexpr long double kForce = 0.10197162129779283L, kStress = 10.197162129779283L, kModulus = 0.010197162129779282L;

// ---- field tables ----

TEST(MasFormula6, FieldTable) {
  const MasScreen& s = mas_screen_6();
  // 10 head fields, 9 lines of 10 sub-rows and 7 coefficients make 107. The assertion ends the
  // test here on a mismatch, because the direct indexing further down relies on this size.
  ASSERT_EQ(s.fields.size(), 107u);
  // A head label contains its own digits as a placeholder, and the value cell must lie over them.
  // Field 2's label starts at column 40 and has 18 bytes before "99999.9", so its value stands at
  // 58 and is 7 wide. The coefficients 100 to 106 carry no label, since the formula lines among
  // the fixed texts surround them.
  const HeadRow heads[] = {
      {0, 40, 2, "名  称 :", 8, 50, 2, 48, "%s", kMasText, kNameAt, 0, kMasAsStored},
      {1, 40, 3, "略名称 :", 8, 50, 3, 24, "%s", kMasText, kShortAt, 0, kMasAsStored},
      {2, 40, 4, "ヤング係数(Ｃ)    99999.9 N/mm2", 31, 58, 4, 7, "%7.1f", kMasNumber, 41, 999999.9, kMasModulus},
      {3, 40, 5, "          (Ｓ)   999999.9 N/mm2", 31, 57, 5, 8, "%8.1f", kMasNumber, 42, 999999.9, kMasModulus},
      {4, 40, 6, "コンクリート強度  99999.9 N/mm2 ", 32, 58, 6, 7, "%7.1f", kMasNumber, 4, 9999.9, kMasStress},
      {5, 40, 7, "鋼材強度          99999.9 N/mm2", 31, 58, 7, 7, "%7.1f", kMasNumber, 1, 9999.9, kMasStress},
      {6, 75, 4, "腐食しろ外       999.99 mm", 26, 92, 4, 6, "%6.2f", kMasNumber, 2, 999.99, kMasAsStored},
      {7, 75, 5, "長さ径比低減率   999 ", 21, 92, 5, 3, "%3.0f", kMasNumber, 12, 999, kMasAsStored},
      {8, 75, 6, "長さ径比限界     999.9", 22, 92, 6, 6, "%5.1f", kMasNumber, 11, 999.9, kMasAsStored},
      {9, 75, 7, "継ぎ手低減        99 %", 22, 93, 7, 2, "%2.0f", kMasNumber, 13, 99, kMasAsStored},
      {100, 0, 0, "", 0, 55, 32, 5, "%5.2f", kMasNumber, 16, 9.99, kMasAsStored},
      {101, 0, 0, "", 0, 62, 32, 5, "%5.1f", kMasNumber, 17, 999.9, kMasAsStored},
      {102, 0, 0, "", 0, 78, 32, 5, "%5.1f", kMasNumber, 18, 999.9, kMasAsStored},
      {103, 0, 0, "", 0, 91, 32, 5, "%5.1f", kMasNumber, 19, 999.9, kMasAsStored},
      {104, 0, 0, "", 0, 98, 32, 5, "%5.1f", kMasNumber, 20, 999.9, kMasAsStored},
      {105, 0, 0, "", 0, 111, 32, 5, "%5.1f", kMasNumber, 21, 999.9, kMasAsStored},
      {106, 0, 0, "", 0, 55, 34, 5, "%5.1f", kMasNumber, 22, 999.9, kMasAsStored},
  };
  // The ASSERT inside check_head leaves only the helper, so a field number that is out of range is
  // reported and the following rows are still checked.
  for (const HeadRow& h : heads) check_head(s, h);
  // First value columns 69, 71, 66, 70 and 69 for h = 68.
  const LineRow lines[] = {
      {10, "杭外径(mm)", nullptr, 10, 10, 1, 6, "%6.1f", 0, 9999.9, kMasAsStored},
      {20, "鋼管厚(mm)", nullptr, 10, 11, 3, 4, "%4.1f", 16, 99.9, kMasAsStored},
      {30, "換算２次ﾓｰﾒﾝﾄ(cm4)   Ie", nullptr, 23, 12, -2, 7, "%7.0f00", 9, 9999999, kMasHundreds},
      {40, "杭長さ径比低減(kN)L/d 9.0", nullptr, 25, 13, 2, 5, "%5.1f", 2, 9999.9, kMasForce},
      {50, "                      8.0", nullptr, 25, 14, 2, 5, "%5.1f", 3, 9999.9, kMasForce},
      {60, "                      7.0", nullptr, 25, 15, 2, 5, "%5.1f", 4, 9999.9, kMasForce},
      {70, "                      6.0", nullptr, 25, 16, 2, 5, "%5.1f", 5, 9999.9, kMasForce},
      {80, "                      5.0", nullptr, 25, 17, 2, 5, "%5.1f", 6, 9999.9, kMasForce},
      {90, "地盤許容支持力(kN) 長期", nullptr, 23, 18, 1, 6, "%6.1f", 13, 9999.9, kMasForce},
  };
  for (const LineRow& l : lines) check_line(s, kFiveAndFive, l);
  // The cursor goes down one sub-row through its nine lines before it moves to the next sub-row:
  // 10, 20 ... 90, then 11, 21 and so on. The field numbers run along a line instead, so next is
  // not simply the number plus one.
  check_chain(s, chain(range(0, 9), {10, 20, 30, 40, 50, 60, 70, 80, 90}, range(100, 106)));
  // The links at the seams are also spelled out by number: the closing of the ring, head to
  // sub-row 1, sub-row 1 to sub-row 2, and sub-row 10 to the coefficients. They hold even if the
  // chain helper itself were changed.
  EXPECT_EQ(s.fields[0].prev, 106);
  EXPECT_EQ(s.fields[106].next, 0);
  EXPECT_EQ(s.fields[9].next, 10);
  EXPECT_EQ(s.fields[90].next, 11);
  EXPECT_EQ(s.fields[99].next, 100);
  // The caption where nothing else is drawn, clear of field 2's label at (40, 4).
  EXPECT_EQ(s.layout.caption_col, 80);
  EXPECT_EQ(s.layout.caption_row, 3);
}

TEST(MasFormula7, FieldTable) {
  const MasScreen& s = mas_screen_7();
  // Fields 0 to 9 and 96 to 99 belong to the head, 10 to 89 are eight lines of ten, and 90 to 95
  // are the coefficients: 14 + 80 + 6 = 100.
  ASSERT_EQ(s.fields.size(), 100u);
  // The rows stand in cursor order, not in number order. The two codes end with a lowest value of
  // 1, so 0 is refused for the company and for the class, unlike the class of kind 8, whose lowest
  // value stays at the default 0.
  const HeadRow heads[] = {
      {0, 40, 2, "名  称 :", 8, 50, 2, 48, "%s", kMasText, kNameAt, 0, kMasAsStored},
      {1, 40, 3, "略名称 :", 8, 50, 3, 24, "%s", kMasText, kShortAt, 0, kMasAsStored},
      {99, 40, 4, "会社   :", 8, 50, 4, 1, "%d", kMasCode, kSelEAt, 2, kMasAsStored, false, 1},
      {97, 40, 5, "杭種   :", 8, 50, 5, 1, "%d", kMasCode, kSelAAt, 6, kMasAsStored, false, 1},
      {2, 40, 6, "ヤング係数(Ｃ) 99999.9 N/mm2", 28, 55, 6, 7, "%7.1f", kMasNumber, 41, 999999.9, kMasModulus},
      {96, 70, 6, "(Ｃ)脱型時  99999.9 N/mm2", 25, 82, 6, 7, "%7.1f", kMasNumber, 44, 999999.9, kMasModulus},
      {3, 40, 7, "          (Ｓ) 99999.9 N/mm2", 28, 55, 7, 7, "%7.1f", kMasNumber, 42, 999999.9, kMasModulus},
      {4, 70, 7, "(ＰＣ)      99999.9 N/mm2", 25, 82, 7, 7, "%7.1f", kMasNumber, 43, 999999.9, kMasModulus},
      {5, 40, 8, "コンクリート強度   99999.9  N/mm2", 33, 59, 8, 7, "%7.1f", kMasNumber, 4, 9999.9, kMasStress},
      {98, 40, 9, "プレストレス量      9999.99 N/mm2 ", 34, 60, 9, 7, "%7.2f", kMasNumber, 0, 999.99, kMasStress},
      {6, 40, 10, "鉄筋許容引張応力度 99999.9  N/mm2", 33, 59, 10, 7, "%7.1f", kMasNumber, 1, 9999.9, kMasStress},
      {7, 80, 8, "長さ径比低減率   999 ", 21, 97, 8, 3, "%3.0f", kMasNumber, 12, 999, kMasAsStored},
      {8, 80, 9, "長さ径比限界     999.9", 22, 97, 9, 6, "%5.1f", kMasNumber, 11, 999.9, kMasAsStored},
      {9, 80, 10, "継ぎ手低減        99 %", 22, 98, 10, 2, "%2.0f", kMasNumber, 13, 99, kMasAsStored},
  };
  for (const HeadRow& h : heads) check_head(s, h);
  const int cols[] = {57, 64, 77, 90, 97, 110};
  // The six coefficients differ only in column and num index, so their rows are built on the spot.
  // For i = 3 that is field 93 at column 90, stored in num[19].
  for (int i = 0; i < 6; ++i)
    check_head(s, {90 + i, 0, 0, "", 0, cols[i], 32, 5, "%5.1f", kMasNumber, 16 + i, 999.9, kMasAsStored});
  // The long-term label holds a full-width blank (0x81 0x40) in both blocks.
  const char* long_term = "許容支持力(kN)　   長期";
  // Field 50 holds a stress in N/cm2 and yet uses the force pair: N/cm2 to kgf/cm2 has the same
  // factor as kN to t, 0.10197. The stress pair, which starts from N/mm2, would be a hundred times
  // too large.
  const LineRow lines[] = {
      {10, "杭径(mm)", nullptr, 8, 12, 0, 6, "%6.1f", 0, 9999.9, kMasAsStored},
      {20, "厚さ(mm)", nullptr, 8, 13, 1, 5, "%5.1f", 1, 999.9, kMasAsStored},
      {30, "杭有効断面積(cm2)    Ae", nullptr, 23, 14, 0, 6, "%6.1f", 8, 9999.9, kMasAsStored},
      {40, "杭２次モーメント(cm4)Ie", nullptr, 23, 15, -2, 8, "%8.1f", 9, 99999999.9, kMasAsStored},
      {50, "初期緊張応力度(N/cm2)", nullptr, 21, 16, -2, 8, "%8.1f", 15, 999999.9, kMasForce},
      {60, long_term, nullptr, 23, 17, 0, 6, "%6.1f", 11, 9999.9, kMasForce},
      {70, "                   短期", nullptr, 23, 18, 0, 6, "%6.1f", 12, 9999.9, kMasForce},
      {80, "地盤許容支持力(kN) 長期", nullptr, 23, 19, 0, 6, "%6.1f", 13, 9999.9, kMasForce},
  };
  for (const LineRow& l : lines) check_line(s, kFiveAndFive, l);
  // Five full-width characters and "(kN)" take 10 + 4 = 14 bytes, so the full-width blank starts
  // at offset 14. Two ordinary blanks would give the same label length of 23, which is why the
  // bytes are compared as well.
  EXPECT_EQ(bytes(long_term).substr(14, 2), "\x81\x40");
  // Fields 96 to 99 are linked in where they stand on the screen, between the low-numbered head
  // fields. The bottom row of coefficients, 90 to 95, closes the ring back to field 0.
  check_chain(s, chain({0, 1, 99, 97, 2, 96, 3, 4, 5, 98, 6, 7, 8, 9}, {10, 20, 30, 40, 50, 60, 70, 80}, range(90, 95)));
  EXPECT_EQ(s.fields[1].next, 99);
  EXPECT_EQ(s.fields[99].next, 97);
  EXPECT_EQ(s.fields[97].next, 2);
  EXPECT_EQ(s.fields[0].prev, 95);
  EXPECT_EQ(s.fields[95].next, 0);
  // A negative caption column marks a screen that draws no caption. Here row 4 is taken by the
  // company code and its list.
  EXPECT_LT(s.layout.caption_col, 0);
}

TEST(MasFormula8, FieldTable) {
  const MasScreen& s = mas_screen_8();
  // 8 head fields (0 to 7), seven lines from 8 to 77, coefficients 78 to 83, the modulus at 84 and
  // three lines from 85 to 114 give 8 + 70 + 6 + 1 + 30 = 115.
  ASSERT_EQ(s.fields.size(), 115u);
  // The modulus is field 84 although it stands between fields 2 and 3 on the screen. The class
  // code in field 2 accepts 0 to 3.
  const HeadRow heads[] = {
      {0, 40, 2, "名  称 :", 8, 50, 2, 48, "%s", kMasText, kNameAt, 0, kMasAsStored},
      {1, 40, 3, "略名称 :", 8, 50, 3, 24, "%s", kMasText, kShortAt, 0, kMasAsStored},
      {2, 40, 5, "杭種２ :", 8, 50, 5, 1, "%d", kMasCode, kSelAAt, 3, kMasAsStored},
      {84, 40, 6, "ヤング係数(Ｃ)   99999.9  N/mm2", 31, 57, 6, 7, "%7.1f", kMasNumber, 41, 999999.9, kMasModulus},
      {3, 40, 7, "コンクリート強度 99999.9  N/mm2 ", 32, 57, 7, 7, "%7.1f", kMasNumber, 4, 9999.9, kMasStress},
      {4, 40, 8, "プレストレス量    9999.99 N/mm2 ", 32, 58, 8, 7, "%7.2f", kMasNumber, 0, 999.99, kMasStress},
      {5, 75, 7, "長さ径比低減率   999 ", 21, 92, 7, 3, "%3.0f", kMasNumber, 12, 999, kMasAsStored},
      {6, 75, 8, "長さ径比限界     999.9", 22, 92, 8, 5, "%5.1f", kMasNumber, 11, 999.9, kMasAsStored},
      {7, 100, 8, "継手低減     99 %", 17, 113, 8, 2, "%2.0f", kMasNumber, 13, 99, kMasAsStored},
      {78, 0, 0, "", 0, 61, 33, 5, "%5.1f", kMasNumber, 16, 999.9, kMasAsStored},
      {79, 0, 0, "", 0, 62, 34, 4, "%4.1f", kMasNumber, 17, 99.9, kMasAsStored},
      {80, 0, 0, "", 0, 69, 34, 3, "%3.1f", kMasNumber, 18, 99.9, kMasAsStored},
      {81, 0, 0, "", 0, 84, 34, 4, "%4.1f", kMasNumber, 19, 99.9, kMasAsStored},
      {82, 0, 0, "", 0, 91, 34, 3, "%3.1f", kMasNumber, 20, 99.9, kMasAsStored},
      {83, 0, 0, "", 0, 106, 34, 3, "%3.1f", kMasNumber, 21, 99.9, kMasAsStored},
  };
  for (const HeadRow& h : heads) check_head(s, h);
  // Block 2 eleven rows below block 1.
  constexpr Layout kEleven = {{68, 80, 92, 104, 116, 68, 80, 92, 104, 116}, 6, 11};
  const LineRow lines[] = {
      {8, "軸部杭径(mm)", nullptr, 12, 10, 0, 6, "%6.1f", 0, 9999.9, kMasAsStored},
      {85, "節部杭径(mm)", nullptr, 12, 11, 0, 6, "%6.1f", 17, 9999.9, kMasAsStored},
      {18, "杭厚(mm)", nullptr, 8, 12, 0, 6, "%6.1f", 1, 9999.9, kMasAsStored},
      {95, "杭端から節部     （頭部）", nullptr, 25, 13, 1, 5, "%5.1f", 18, 999.9, kMasAsStored},
      {105, "までの寸法（mm） （先端部）", nullptr, 27, 14, 1, 5, "%5.1f", 19, 999.9, kMasAsStored},
      {28, "杭有効断面積(cm2)    Ae", nullptr, 23, 15, 0, 6, "%6.1f", 8, 9999.9, kMasAsStored},
      {38, "杭２次モーメント(cm4)Ie", nullptr, 23, 16, -4, 10, "%10.1f", 9, 99999999.9, kMasAsStored},
      {48, "許容支持力(kN)     長期", nullptr, 23, 17, 0, 6, "%6.1f", 11, 9999.9, kMasForce},
      {58, "                   短期", nullptr, 23, 18, 0, 6, "%6.1f", 12, 9999.9, kMasForce},
      {68, "地盤許容支持力(kN) 長期", nullptr, 23, 19, 0, 6, "%6.1f", 13, 9999.9, kMasForce},
  };
  for (const LineRow& l : lines) check_line(s, kEleven, l);
  // The bases are listed from top to bottom of the screen, so 85, 95 and 105 fall between 8 and
  // 28. A list sorted by number would send the cursor jumping up and down within a sub-row.
  check_chain(s, chain({0, 1, 2, 84, 3, 4, 5, 6, 7}, {8, 85, 18, 95, 105, 28, 38, 48, 58, 68}, range(78, 83)));
  EXPECT_EQ(s.fields[7].next, 8);
  EXPECT_EQ(s.fields[8].next, 85);
  EXPECT_EQ(s.fields[0].prev, 83);
  EXPECT_EQ(s.fields[77].next, 78);
  EXPECT_EQ(s.layout.caption_col, 40);
  EXPECT_EQ(s.layout.caption_row, 4);
}

// ---- fixed texts ----

struct TextRow {
  int col, row;
  const char* text;
  // Counted length in bytes, which is also the width in cells: a full-width character takes two
  // bytes, a half-width one takes one. It catches a lost trailing blank or another execution
  // character set even when the table and the expected literal change together.
  size_t length;
};

void check_texts(const MasScreen& s, const std::vector<TextRow>& texts) {
  // The count reveals texts the list does not name. The loop alone would only find missing or
  // altered ones, because text_at returns "(none)" for an empty cell and does not look for extras.
  EXPECT_EQ(s.layout.texts.size(), texts.size());
  for (const TextRow& t : texts) {
    SCOPED_TRACE(testing::Message() << t.col << ", " << t.row);
    EXPECT_EQ(text_at(s, t.col, t.row), bytes(t.text));
    EXPECT_EQ(text_at(s, t.col, t.row).size(), t.length);
  }
}

// The byte of a text that stands in a column, when the text starts at column first.
char at_col(const std::string& text, int first, int col) { return text.at(static_cast<size_t>(col - first)); }
// Bytes and cells correspond one to one, so the column difference is the byte offset. For a
// full-width character, pass the column of its first half and n = 2. A start beyond the end of the
// text throws, while an n that is too long is merely cut.
std::string at_col(const std::string& text, int first, int col, size_t n) {
  return text.substr(static_cast<size_t>(col - first), n);
}

TEST(MasFormula6, FixedTexts) {
  const MasScreen& s = mas_screen_6();
  // Trailing blanks belong to the texts and are counted in the lengths. The underscores in the row
  // above a formula are the overbars of averaged values, so moving a formula by one cell means
  // moving the line above it too.
  check_texts(s, {
      {68, 9, "[ 1 ]       [ 2 ]       [ 3 ]       [ 4 ]       [ 5 ]", 53},
      {68, 19, "[ 6 ]       [ 7 ]       [ 8 ]       [ 9 ]       [ 10 ]", 54},
      {40, 30, "長期許容支持力算定式（kN）                     ", 47},
      {41, 31, "ルートA                        _            _                   _                ", 81},
      {41, 32, "Ra = 1.0/3.0･{ xx.x ･ xx.x ･β･N･Ap+( xx.x ･Ns･Ls/ xx.x + xx.x ･qu･Lc/ xx.x )･φ}-W", 83},
      {41, 33, "ルートＢ               _                           ", 51},
      {41, 34, "Ra = 1.0/3.0･{ xx.x･β･N･Ap+( τs･Ls + τc･Lc )･φ}-W", 53},
      {41, 35, "_                                       _", 41},
      {41, 36, "N:先端抵抗Ｎ値                          qu:粘性土部分の１軸圧縮強度の平均値", 75},
      {41, 37, "Ap:杭先端の全断面積(m2)                 Lc:粘性土部分にある杭長(m)", 66},
      {41, 38, "_", 1},
      {41, 39, "Ns:砂質土部分の実測Ｎ値の平均値         φ:杭の周長(m)", 54},
      {41, 40, "Ls:砂質土部分にある杭長(m)              W :杭体の自重(kN)", 57},
      {41, 41, "※長さ径比低減率は、Ｌ／ｄ－ａのａの値を入力します。", 52},
  });
  // The lines are fetched by their start cell, and the checks below then use screen columns.
  // Column 72 in a line that starts at 41 is byte 31.
  const std::string over_a = text_at(s, 41, 31), a = text_at(s, 41, 32), over_b = text_at(s, 41, 33),
                    b = text_at(s, 41, 34), legend = text_at(s, 41, 36), over_ns = text_at(s, 41, 38),
                    ns = text_at(s, 41, 39);
  // Underscores above route A's N, Ns and qu, route B's N, and the legend's N, qu and Ns.
  for (int col : {72, 85, 105}) EXPECT_EQ(at_col(over_a, 41, col), '_') << col;
  EXPECT_EQ(at_col(a, 41, 72, 1), "N");
  EXPECT_EQ(at_col(a, 41, 85, 2), "Ns");
  EXPECT_EQ(at_col(a, 41, 105, 2), "qu");
  EXPECT_EQ(at_col(over_b, 41, 64), '_');
  EXPECT_EQ(at_col(b, 41, 64, 1), "N");
  EXPECT_EQ(at_col(text_at(s, 41, 35), 41, 81), '_');
  EXPECT_EQ(at_col(legend, 41, 41, 1), "N");
  EXPECT_EQ(at_col(legend, 41, 81, 2), "qu");
  EXPECT_EQ(over_ns, "_");
  EXPECT_EQ(at_col(ns, 41, 41, 2), "Ns");
  // Full-width beta (0x83 0xC0), tau (0x83 0xD1) and phi (0x83 0xD3); half-width middle dots.
  EXPECT_EQ(at_col(a, 41, 69, 2), "\x83\xC0");
  EXPECT_EQ(at_col(b, 41, 61, 2), "\x83\xC0");
  EXPECT_EQ(at_col(b, 41, 71, 2), "\x83\xD1");
  EXPECT_EQ(at_col(a, 41, 119, 2), "\x83\xD3");
  // The cast matters: where char is signed, the byte 0xA5 is negative and would never equal the
  // int 0xA5.
  for (int col : {53, 61, 68, 71, 73, 84, 87, 104, 107, 118}) EXPECT_EQ(static_cast<uint8_t>(at_col(a, 41, col)), 0xA5) << col;
  // Each coefficient stands one column left of its "xx.x" and one cell wider.
  const struct {
    int field;
    const std::string* line;
    // Screen column of the first "x" of the placeholder, not an offset into the line.
    int placeholder;
  } coefficients[] = {{100, &a, 56}, {101, &a, 63}, {102, &a, 79}, {103, &a, 92},
                      {104, &a, 99}, {105, &a, 112}, {106, &b, 56}};
  // This ties the field table to the formula text. Field 100 covers cells 55 to 59, that is the
  // blank at 55 and "xx.x" at 56 to 59. If only the text or only the table is moved, placeholder
  // letters stay visible beside the value.
  for (const auto& c : coefficients) {
    const FieldRecord& f = s.fields[static_cast<size_t>(c.field)];
    EXPECT_EQ(at_col(*c.line, 41, c.placeholder, 4), "xx.x") << c.field;
    EXPECT_EQ(f.col, c.placeholder - 1) << c.field;
    EXPECT_EQ(f.width, 5) << c.field;
  }
}

TEST(MasFormula7, FixedTexts) {
  const MasScreen& s = mas_screen_7();
  check_texts(s, {
      {68, 11, "[ 1 ]       [ 2 ]       [ 3 ]       [ 4 ]       [ 5 ]", 53},
      {68, 21, "[ 6 ]       [ 7 ]       [ 8 ]       [ 9 ]       [ 10 ]", 54},
      {41, 31, "長期許容支持力算定式（kN）    _            _                   _                ", 80},
      {41, 32, "  Ra = 1.0/3.0･{ xx.x ･ xx.x ･N･Ap+( xx.x ･Ns･Ls/ xx.x + xx.x ･qu･Lc/ xx.x )･φ}", 80},
      {41, 33, "_                                       _", 41},
      {41, 34, "N:先端抵抗Ｎ値                          qu:粘性土部分の１軸圧縮強度の平均値", 75},
      {41, 35, "Ap:杭先端の全断面積(m2)                 Lc:粘性土部分にある杭長(m)", 66},
      {41, 36, "_", 1},
      {41, 37, "Ns:砂質土部分の実測Ｎ値の平均値         φ:杭の周長(m)", 54},
      {41, 38, "Ls:砂質土部分にある杭長(m)", 26},
      {41, 40, "※長さ径比低減率は、Ｌ／ｄ－ａのａの値を入力します。", 52},
      {52, 4, "[ 1:ＭＺ 2:ＴＡＦＣＯ ]", 23},
      {52, 5, "[ 1:Ⅰ種 2:Ⅱ種 3:Ⅲ種 4:Ⅳ種 5:Ⅴ種 6:Ⅵ種 ]", 45},
  });
  // The Roman numerals are full-width: Ⅰ is 0x87 0x54, Ⅵ is 0x87 0x59.
  const std::string classes = text_at(s, 52, 5);
  // Four bytes, "[ 1:", come before the first numeral, and each further choice is 7 bytes on, so
  // the sixth starts at 4 + 5 * 7 = 39.
  EXPECT_EQ(classes.substr(4, 2), "\x87\x54");
  EXPECT_EQ(classes.substr(39, 2), "\x87\x59");
  const std::string line = text_at(s, 41, 32);
  // Placeholder columns in the formula at row 32. The fields start one column to the left, so they
  // give the columns 57, 64, 77, 90, 97 and 110 of the field table.
  const int placeholders[] = {58, 65, 78, 91, 98, 111};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(at_col(line, 41, placeholders[i], 4), "xx.x") << placeholders[i];
    EXPECT_EQ(s.fields[static_cast<size_t>(90 + i)].col, placeholders[i] - 1);
  }
}

TEST(MasFormula8, FixedTexts) {
  const MasScreen& s = mas_screen_8();
  check_texts(s, {
      {68, 9, "[ 1 ]       [ 2 ]       [ 3 ]       [ 4 ]       [ 5 ]", 53},
      {68, 20, "[ 6 ]       [ 7 ]       [ 8 ]       [ 9 ]       [ 10 ]", 54},
      {52, 5, "[ 1:A種 2:B種 3:C種]", 20},
      {40, 32, "長期許容支持力算定式(kN/本)_", 28},
      {40, 33, "杭先端支持力  : Rp = xxx.x･N･Ap  _                     _              _", 71},
      {40, 34, "杭周摩擦抵抗力: Rf = (xx.x + x.x･Ns)･Ls･φ+(xx.x + x.x･Nc)･Lc･φ+(x.x･Nh)･Lh･φ", 79},
      {40, 35, "長期許容支持力: Ra = 1.0/3.0･(Rp+Rf) ", 37},
      {40, 36, "Ap:節部で囲まれた杭先端の閉塞断面積(m2) ", 40},
      {40, 37, "φ:杭の周長(m)  _              _              _              _", 62},
      {40, 38, "平均Ｎ値        Ns:砂質土部分  Nc:粘性土部分  Nh:腐植土部分  N:先端部分", 71},
      {40, 39, "杭長(m)         Ls:砂質土部分  Lc:粘性土部分  Lh:腐植土部分", 59},
      {40, 40, "※長さ径比低減率は、Ｌ／ｄ－ａのａの値を入力します。", 52},
  });
  const std::string title = text_at(s, 40, 32), rp = text_at(s, 40, 33), rf = text_at(s, 40, 34),
                    over_legend = text_at(s, 40, 37), legend = text_at(s, 40, 38);
  // Each line's underscores stand above the averaged N values of the line below.
  EXPECT_EQ(at_col(title, 40, 67), '_');
  // The bar over this N is the last byte of the title line: 28 bytes from column 40 end at column
  // 67. Trimming or rewording the title would therefore displace it.
  EXPECT_EQ(at_col(rp, 40, 67, 1), "N");
  for (int col : {73, 95, 110}) EXPECT_EQ(at_col(rp, 40, col), '_') << col;
  EXPECT_EQ(at_col(rf, 40, 73, 2), "Ns");
  EXPECT_EQ(at_col(rf, 40, 95, 2), "Nc");
  EXPECT_EQ(at_col(rf, 40, 110, 2), "Nh");
  for (int col : {56, 71, 86, 101}) EXPECT_EQ(at_col(over_legend, 40, col), '_') << col;
  EXPECT_EQ(at_col(legend, 40, 56, 2), "Ns");
  EXPECT_EQ(at_col(legend, 40, 71, 2), "Nc");
  EXPECT_EQ(at_col(legend, 40, 86, 2), "Nh");
  EXPECT_EQ(at_col(legend, 40, 101, 1), "N");
  // The coefficients lie exactly over their placeholders, as wide as they are, so that the
  // dots and brackets beside them stay uncovered.
  const struct {
    int field;
    const std::string* line;
    const char* placeholder;
  } coefficients[] = {{78, &rp, "xxx.x"}, {79, &rf, "xx.x"}, {80, &rf, "x.x"},
                      {81, &rf, "xx.x"},  {82, &rf, "x.x"},  {83, &rf, "x.x"}};
  for (const auto& c : coefficients) {
    SCOPED_TRACE(c.field);
    const FieldRecord& f = s.fields[static_cast<size_t>(c.field)];
    const size_t n = std::strlen(c.placeholder);
    // The placeholder is looked up at the field's own column, so text and table are compared
    // directly. Field 80 covers "x.x" at columns 69 to 71.
    EXPECT_EQ(at_col(*c.line, 40, f.col, n), c.placeholder);
    EXPECT_EQ(static_cast<size_t>(f.width), n);
    // The cells on either side must not be part of a placeholder or of a symbol the value would
    // hide. For field 80 these are the blank at 68 and the middle dot at 72.
    const char before = at_col(*c.line, 40, f.col - 1), after = at_col(*c.line, 40, f.col + f.width);
    EXPECT_TRUE(before == ' ' || before == '(') << before;
    EXPECT_TRUE(after == ' ' || static_cast<uint8_t>(after) == 0xA5) << after;
  }
}

// ---- validator ----

// What a case looks at: a number of the entry or a code byte.
struct Target {
  // The numbers and the code bytes share one table of cases, and the sign of this member decides
  // which of the two is read, compared and put back.
  int num;      // num index, or -1 for the code byte at `code`
  int code = 0;
};

float now(const PileMasterEntry& e, const Target& t) {
  // A code is read as a signed byte and widened to float, so one "stored" column serves both sorts
  // of target.
  return t.num >= 0 ? e.num[t.num] : static_cast<float>(reinterpret_cast<const int8_t*>(&e)[t.code]);
}

// An entry with the numbers the three screens show beyond the shared filled entry.
void fill_more(PileMasterEntry* e) {
  // fill_entry zeroes the whole entry first, so a repeated call leaves nothing behind from an
  // earlier case. The additions must come after it.
  fill_entry(e);
  e->sel_e = 1;
  e->num[22] = 3.0f;
  e->num[43] = 2000.0f;
  e->num[44] = 300.0f;
  for (int s = 1; s <= 10; ++s) {
    // Items 2 to 6 are the five L/d forces of kind 6, item 15 is the initial tension of kind 7,
    // and 17 to 19 are the node diameter and distances of kind 8. Rejected cases expect exactly
    // these values afterwards, so changing one here changes the table of cases.
    for (int j = 2; j <= 6; ++j) e->num[pile_size_item(s, j)] = 100.0f + static_cast<float>(j);
    e->num[pile_size_item(s, 15)] = 50.0f;
    e->num[pile_size_item(s, 17)] = 600.0f;
    e->num[pile_size_item(s, 18)] = 200.0f;
    e->num[pile_size_item(s, 19)] = 250.0f;
  }
}

TEST(MasFormulas678, ValidatorStoresTypedValues) {
  auto e = std::make_unique<PileMasterEntry>();
  const Target sel_a = {-1, kSelAAt}, sel_e = {-1, kSelEAt};
  // Limits apply to the number as typed, before any conversion: 9999999 hundreds pass and 10000000
  // do not. A refused row shows the old value again in screen units, such as 130 t as 1274.9 kN.
  // The shown text can be wider than the cells: 99999999.9 becomes 100000000 as a float and is
  // shown with eleven characters.
  const struct {
    MasScreen* screen;
    int field;
    const char* typed;
    int result;  // 0 stored, 1 rejected
    Target target;
    float stored;       // what it holds afterwards
    const char* shown;  // value text afterwards
  } cases[] = {
      // Kind 6: the second moment in hundreds, c1 up to 9.99, the pipe thickness, moduli, forces.
      {&mas_screen_6(), 30, "12345", 0, {pile_size_item(1, 9)}, 1234500.0f, "  1234500"},
      {&mas_screen_6(), 30, "9999999", 0, {pile_size_item(1, 9)}, 999999900.0f, "999999900"},
      {&mas_screen_6(), 30, "10000000", 1, {pile_size_item(1, 9)}, 100000.0f, "   100000"},
      {&mas_screen_6(), 30, "-1", 1, {pile_size_item(1, 9)}, 100000.0f, "   100000"},
      {&mas_screen_6(), 39, "0", 0, {pile_size_item(10, 9)}, 0.0f, "      000"},
      {&mas_screen_6(), 100, "9.99", 0, {16}, 9.99f, " 9.99"},
      {&mas_screen_6(), 100, "10", 1, {16}, 1.0f, " 1.00"},
      {&mas_screen_6(), 101, "999.9", 0, {17}, 999.9f, "999.9"},
      {&mas_screen_6(), 106, "999.9", 0, {22}, 999.9f, "999.9"},
      {&mas_screen_6(), 106, "1000", 1, {22}, 3.0f, "  3.0"},
      {&mas_screen_6(), 20, "99.9", 0, {pile_size_item(1, 16)}, 99.9f, "99.9"},
      {&mas_screen_6(), 20, "100", 1, {pile_size_item(1, 16)}, 9.0f, " 9.0"},
      {&mas_screen_6(), 3, "999999.9", 0, {42}, stored_as(999999.9, kModulus), "999999.9"},
      {&mas_screen_6(), 2, "1000000", 1, {41}, 400.0f, "39226.6"},
      {&mas_screen_6(), 5, "80", 0, {1}, stored_as(80, kStress), "   80.0"},
      {&mas_screen_6(), 44, "1000", 0, {pile_size_item(5, 2)}, stored_as(1000, kForce), "1000.0"},  // six characters for five cells
      {&mas_screen_6(), 80, "9999.9", 0, {pile_size_item(1, 6)}, stored_as(9999.9, kForce), "9999.9"},
      {&mas_screen_6(), 99, "9999.91", 1, {pile_size_item(10, 13)}, 130.0f, "1274.9"},
      {&mas_screen_6(), 8, "999.9", 0, {11}, 999.9f, "999.9"},
      {&mas_screen_6(), 9, "99", 0, {13}, 99.0f, "99"},
      // Kind 7: company 1 or 2, class 1 to 6, the initial tension in N/cm2, the thickness.
      {&mas_screen_7(), 99, "2", 0, sel_e, 2.0f, "2"},
      {&mas_screen_7(), 99, "3", 1, sel_e, 1.0f, "1"},
      {&mas_screen_7(), 99, "0", 1, sel_e, 1.0f, "1"},
      {&mas_screen_7(), 99, "x", 1, sel_e, 1.0f, "1"},
      {&mas_screen_7(), 97, "6", 0, sel_a, 6.0f, "6"},
      {&mas_screen_7(), 97, "0", 1, sel_a, 1.0f, "1"},
      {&mas_screen_7(), 97, "7", 1, sel_a, 1.0f, "1"},
      {&mas_screen_7(), 97, "x", 1, sel_a, 1.0f, "1"},
      {&mas_screen_7(), 50, "490.3", 0, {pile_size_item(1, 15)}, stored_as(490.3, kForce), "   490.3"},
      {&mas_screen_7(), 59, "1000000", 1, {pile_size_item(10, 15)}, 50.0f, "   490.3"},
      {&mas_screen_7(), 20, "999.9", 0, {pile_size_item(1, 1)}, 999.9f, "999.9"},
      {&mas_screen_7(), 20, "1000", 1, {pile_size_item(1, 1)}, 65.0f, " 65.0"},
      {&mas_screen_7(), 40, "99999999.9", 0, {pile_size_item(1, 9)}, 99999999.9f, "100000000.0"},
      {&mas_screen_7(), 96, "30000", 0, {44}, stored_as(30000, kModulus), "30000.0"},
      {&mas_screen_7(), 4, "200000", 0, {43}, stored_as(200000, kModulus), "200000.0"},
      {&mas_screen_7(), 98, "999.99", 0, {0}, stored_as(999.99, kStress), " 999.99"},
      {&mas_screen_7(), 6, "300", 0, {1}, stored_as(300, kStress), "  300.0"},
      {&mas_screen_7(), 95, "999.9", 0, {21}, 999.9f, "999.9"},
      {&mas_screen_7(), 95, "1000", 1, {21}, 2.0f, "  2.0"},
      // Kind 8: class 0 to 3, c1 up to 999.9, the shaft coefficients up to 99.9, distances.
      {&mas_screen_8(), 2, "0", 0, sel_a, 0.0f, "0"},
      {&mas_screen_8(), 2, "3", 0, sel_a, 3.0f, "3"},
      {&mas_screen_8(), 2, "4", 1, sel_a, 1.0f, "1"},
      {&mas_screen_8(), 2, "x", 1, sel_a, 1.0f, "1"},
      {&mas_screen_8(), 78, "999.9", 0, {16}, 999.9f, "999.9"},
      {&mas_screen_8(), 78, "1000", 1, {16}, 1.0f, "  1.0"},
      {&mas_screen_8(), 79, "99.9", 0, {17}, 99.9f, "99.9"},
      {&mas_screen_8(), 79, "100", 1, {17}, 25.0f, "25.0"},
      {&mas_screen_8(), 80, "2.5", 0, {18}, 2.5f, "2.5"},
      {&mas_screen_8(), 83, "100", 1, {21}, 2.0f, "2.0"},
      {&mas_screen_8(), 95, "999.9", 0, {pile_size_item(1, 18)}, 999.9f, "999.9"},
      {&mas_screen_8(), 95, "1000", 1, {pile_size_item(1, 18)}, 200.0f, "200.0"},
      {&mas_screen_8(), 114, "999.9", 0, {pile_size_item(10, 19)}, 999.9f, "999.9"},
      {&mas_screen_8(), 114, "1000", 1, {pile_size_item(10, 19)}, 250.0f, "250.0"},
      {&mas_screen_8(), 94, "9999.9", 0, {pile_size_item(10, 17)}, 9999.9f, "9999.9"},
      {&mas_screen_8(), 94, "10000", 1, {pile_size_item(10, 17)}, 600.0f, " 600.0"},
      {&mas_screen_8(), 84, "40000", 0, {41}, stored_as(40000, kModulus), "40000.0"},
      {&mas_screen_8(), 4, "999.99", 0, {0}, stored_as(999.99, kStress), " 999.99"},
      {&mas_screen_8(), 7, "99", 0, {13}, 99.0f, "99"},
      {&mas_screen_8(), 67, "100", 0, {pile_size_item(10, 12)}, stored_as(100, kForce), " 100.0"},
  };
  for (const auto& c : cases) {
    // The screen is identified in the trace by its number of fields: 107 for kind 6, 100 for kind
    // 7 and 115 for kind 8.
    SCOPED_TRACE(testing::Message() << c.screen->fields.size() << ": " << c.field << " \"" << c.typed << "\"");
    // Each case starts from a fresh entry, and the copy is taken only after the refill. Otherwise
    // a value stored by the previous case would look like a side effect of this one.
    fill_more(e.get());
    // mas_formula_store gets no entry as an argument, so the entry under test has to be made the
    // current one beforehand.
    mas_set_cur_entry(e.get());
    const auto before = std::make_unique<PileMasterEntry>(*e);
    // The validator rewrites the value text, so it works on a copy of the record and the screen's
    // shared table keeps its own.
    FieldRecord r = c.screen->fields[static_cast<size_t>(c.field)];
    std::snprintf(r.value, kFeText, "%s", c.typed);
    EXPECT_EQ(mas_formula_store(*c.screen, c.field, &r, true), c.result);
    // Exact float comparison is intended. stored_as repeats the same steps, typed value to float,
    // times the factor, back to float, so even a difference in the last bit counts.
    EXPECT_EQ(now(*e, c.target), c.stored);
    EXPECT_STREQ(r.value, c.shown);
    // Nothing else of the entry changed.
    if (c.target.num >= 0) {
      // The one value that was allowed to change is put back, and the whole entry can then be
      // compared byte by byte. A write to a neighbouring number or code fails there.
      e->num[c.target.num] = before->num[c.target.num];
    } else {
      reinterpret_cast<uint8_t*>(e.get())[c.target.code] = reinterpret_cast<const uint8_t*>(before.get())[c.target.code];
    }
    EXPECT_EQ(std::memcmp(e.get(), before.get(), sizeof *e), 0);
  }
  // 490.3 N/cm2 is about 49.9967 kgf/cm2.
  EXPECT_NEAR(stored_as(490.3, kForce), 49.9967, 0.0001);
}

// Passing a field without typing keeps the entry's value bit for bit, whatever its text.
TEST(MasFormulas678, ValidatorKeepsWhatWasNotTyped) {
  auto e = std::make_unique<PileMasterEntry>();
  fill_more(e.get());
  // These three values cannot be recovered from their texts. Reading "1235" back as hundreds would
  // turn 123456 into 123500, and the cut text "12." would turn 12.5 into 12.
  e->num[pile_size_item(1, 9)] = 123456.0f;
  e->num[pile_size_item(1, 2)] = 120.0f;
  e->num[18] = 12.5f;
  mas_set_cur_entry(e.get());
  const auto before = std::make_unique<PileMasterEntry>(*e);
  const struct {
    MasScreen* screen;
    int field;
    const char* value;  // the text the editor left (cut to the field's cells)
    const char* shown;
  } cases[] = {
      {&mas_screen_6(), 30, "   1235", "   123500"},  // 123,456 cm4 in hundreds
      {&mas_screen_6(), 40, "1176.", "1176.8"},      // 120 t is 1176.8 kN, cut to five cells while edited
      {&mas_screen_8(), 80, "12.", "12.5"},          // 12.5 in a three-cell field
      {&mas_screen_7(), 99, "1", "1"},
      {&mas_screen_7(), 97, "1", "1"},
      {&mas_screen_7(), 100, "1", "1"},  // no such field
      {&mas_screen_6(), 107, "1", "1"},
      {&mas_screen_8(), 115, "1", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen->fields.size() << ": " << c.field);
    // The last three cases use the number one past the end of the table. They must not index it,
    // so they get an empty record instead.
    const bool inside = c.field < static_cast<int>(c.screen->fields.size());
    FieldRecord r = inside ? c.screen->fields[static_cast<size_t>(c.field)] : FieldRecord{};
    std::snprintf(r.value, kFeText, "%s", c.value);
    // The result is 1 here as well, the same as for a refused value: nothing was stored. For a
    // known field the full text is rebuilt from the entry, and for an unknown one the text stays
    // as it was.
    EXPECT_EQ(mas_formula_store(*c.screen, c.field, &r, false), 1);
    EXPECT_STREQ(r.value, c.shown);
  }
  EXPECT_EQ(std::memcmp(e.get(), before.get(), sizeof *e), 0);
  EXPECT_EQ(e->num[pile_size_item(1, 9)], 123456.0f);
  // Typed, the unknown fields are still refused and change nothing.
  for (int field : {107, 200, -1}) {
    FieldRecord r = {};
    std::snprintf(r.value, kFeText, "5");
    // This entry point takes no "typed" flag. The negative number matters because, converted to an
    // unsigned index, it would become a huge one.
    EXPECT_EQ(mas01_formula_6_check(field, &r), 1);
  }
  EXPECT_EQ(std::memcmp(e.get(), before.get(), sizeof *e), 0);
}

// ---- screens on a headless form ----

TEST_F(Screens, Kinds678WalkingThroughChangesNothing) {
  const struct {
    int (*screen)(PileMasterEntry*);
    int count;
  } cases[] = {{mas01_formula_6, 107}, {mas01_formula_7, 100}, {mas01_formula_8, 115}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    fill_more(&entry_);
    // Values whose shown text is rounded or cut. They would change if merely passing a field
    // parsed its text and stored the result.
    entry_.num[pile_size_item(2, 9)] = 123456.0f;  // not a multiple of 100
    entry_.num[pile_size_item(1, 2)] = 120.0f;     // 1176.8 kN in five cells
    entry_.num[18] = 12.5f;                        // four characters in three cells
    const PileMasterEntry before = entry_;
    std::string script;
    // Three more presses than there are fields carry the cursor over the end of the chain and into
    // the head again. The two Up keys then follow the prev links, and Escape ends the screen,
    // without which run would not return.
    for (int i = 0; i < c.count + 3; ++i) script += "key Enter\n";
    script += "key Up\nkey Up\nkey Escape\n";
    run(c.screen, script);
    EXPECT_EQ(std::memcmp(&entry_, &before, sizeof entry_), 0);
    EXPECT_EQ(mas_cur_entry(), &entry_);
  }
  // The records keep their last texts after the screen has closed. Field 31 is sub-row 2's second
  // moment, where 123456 was put: it shows as 1235 hundreds although the entry still holds the
  // exact value.
  EXPECT_STREQ(mas_screen_6().fields[31].value, "   123500");
}

TEST_F(Screens, Kind6HundredsTypedByClick) {
  // Sub-row 7's second moment (block 2): "12345" typed, Enter moves on to the L/d 9.0 field.
  const MasScreen& s = mas_screen_6();
  // The clicks are computed from the table: field 36 at column 78, row 22 becomes x = 628, y =
  // 344. The grab has to come before Escape, while the screen is still drawn.
  run(mas01_formula_6, click(s.fields[36]) + keys("12345") + "key Enter\n" + click(s.fields[100]) + keys("10") +
                           "key Enter\n" + "grab\nkey Escape\n");
  EXPECT_EQ(entry_.num[pile_size_item(7, 9)], 1234500.0f);
  EXPECT_STREQ(s.fields[36].value, "  1234500");
  EXPECT_EQ(entry_.num[16], 1.0f);  // 10 refused
  EXPECT_STREQ(s.fields[100].value, " 1.00");
  // The "00" stands right behind the hundreds, in the value's colours like the number.
  const FieldRecord& f = s.fields[36];
  // Nine cells are compared although the field is 7 wide, because the "00" of the format occupies
  // the two cells behind it. Drawing the whole number as one text must give the same pixels, so a
  // gap or another colour would show up.
  EXPECT_EQ(cells(g_grab, f.col, f.row, 9), drawn_alone(f.col, f.row, "  1234500", 0, 40, 9));
}

TEST_F(Screens, Kind6CaptionAboveTheLabels) {
  // fill_entry leaves the type code at 1, so the code whose caption is expected is set first.
  entry_.entry_pile_type_no = 6;
  run(mas01_formula_6, "grab\nkey Escape\n");
  const plat::Surface shown = g_grab;
  EXPECT_EQ(cells(shown, 80, 3, 13), drawn_alone(80, 3, mas_caption(6), 156, 40, 13));
  // Field 2's label stands whole at (40, 4) up to its value cell.
  EXPECT_EQ(cells(shown, 40, 4, 18), drawn_alone(40, 4, mas_screen_6().fields[2].label, 156, 40, 18));
  // Code 0: nothing at (80, 3).
  entry_.entry_pile_type_no = 0;
  run(mas01_formula_6, "grab\nkey Escape\n");
  // With a null text, drawn_alone only clears the work area, which gives the picture of blank
  // cells to compare against.
  EXPECT_EQ(cells(g_grab, 80, 3, 13), drawn_alone(80, 3, nullptr, 156, 40, 13));
}

TEST_F(Screens, Kind7CompanyDefaultAndCodes) {
  // A company code of 0 shows 1 and is 1 in the entry after the screen, with no key typed.
  entry_.sel_e = 0;
  entry_.entry_pile_type_no = 7;
  // Escape is the only key, so the 1 found in the entry comes from opening the screen and not from
  // the validator.
  run(mas01_formula_7, "grab\nkey Escape\n");
  EXPECT_EQ(entry_.sel_e, 1);
  EXPECT_STREQ(mas_screen_7().fields[99].value, "1");
  // No caption: the cell between the company code and its list stays blank.
  EXPECT_EQ(cells(g_grab, 51, 4, 1), drawn_alone(51, 4, nullptr, 156, 40, 1));
  // A stored 2 is kept; typed values reach the entry by click.
  const MasScreen& s = mas_screen_7();
  entry_.sel_e = 2;
  // Field 55 is sub-row 6 of the line based at 50, the first one of block 2. The company is not
  // touched here, so the 2 set before must survive.
  run(mas01_formula_7, click(s.fields[97]) + keys("6") + "key Enter\n" + click(s.fields[55]) + keys("490.3") +
                           "key Enter\n" + "key Escape\n");
  EXPECT_EQ(entry_.sel_e, 2);
  EXPECT_EQ(entry_.sel_a, 6);
  EXPECT_EQ(entry_.num[pile_size_item(6, 15)], stored_as(490.3, kForce));
  EXPECT_STREQ(s.fields[55].value, "   490.3");
  // Enter on field 1 goes to the company, then to the class: "2" then "7" typed there.
  run(mas01_formula_7, click(s.fields[1]) + "key Enter\n" + keys("1") + "key Enter\n" + keys("7") + "key Escape\n");
  EXPECT_EQ(entry_.sel_e, 1);
  EXPECT_EQ(entry_.sel_a, 6);
  EXPECT_STREQ(s.fields[97].value, "6");
}

TEST_F(Screens, Kind8WithoutCaption) {
  // Code 0 draws no caption; the class field still works.
  entry_.entry_pile_type_no = 0;
  const MasScreen& s = mas_screen_8();
  // The grab comes first, so it sees the screen before any input. The last value is followed by
  // Escape without Enter: leaving the screen must store a typed text too, hence the 2.5 expected
  // in num[18].
  run(mas01_formula_8, "grab\n" + click(s.fields[2]) + keys("3") + "key Enter\n" + click(s.fields[80]) + keys("2.5") +
                           "key Escape\n");
  EXPECT_EQ(cells(g_grab, 40, 4, 27), drawn_alone(40, 4, nullptr, 156, 40, 27));
  EXPECT_EQ(entry_.sel_a, 3);
  EXPECT_EQ(entry_.num[18], 2.5f);
  // Code 8 draws its caption at (40, 4).
  entry_.entry_pile_type_no = 8;
  // The same fixture entry is used again with another type code, so the caption depends on the
  // code alone. On this screen it stands in row 4, between the short name and the class field.
  run(mas01_formula_8, "grab\nkey Escape\n");
  EXPECT_EQ(cells(g_grab, 40, 4, 23), drawn_alone(40, 4, mas_caption(8), 156, 40, 23));
}

}  // namespace
