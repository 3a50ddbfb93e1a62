// Formula screens: the field tables made from the screens' descriptions, the fixed texts byte
// for byte, the validator's readings, ranges and unit conversions, and the screens run on a
// headless form with scripts of keys.
#include "pilemaster/masters/mas_formula.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "pilemaster/masters/tests/mas_formula_support.h"

namespace {

using namespace mas_test;

// ---- readings of a value text ----

TEST(MasFormula, Readings) {
  // Each text is read twice, as a whole number and as a decimal, and the two may differ. "1e3"
  // gives 1 and 1000.0 because only the decimal reading takes an exponent, and ".5" has no digit
  // for the integer reading, which then reports nothing found. "0x10" stops after the 0, so
  // hexadecimal is not read, while "nan" and "inf" count as texts without a digit. Too large a
  // number saturates: LONG_MAX for the integer, HUGE_VAL for the decimal.
  const struct {
    const char* text;
    long integer;
    double decimal;
    bool int_found, decimal_found;  // a digit read
  } cases[] = {
      {"  150.0", 150, 150.0, true, true},
      {"1000  ", 1000, 1000.0, true, true},
      {"-1", -1, -1.0, true, true},
      {"+3.5", 3, 3.5, true, true},
      {"abc", 0, 0.0, false, false},
      {"", 0, 0.0, false, false},
      {"   ", 0, 0.0, false, false},
      {".5", 0, 0.5, false, true},
      {"7.", 7, 7.0, true, true},
      {"12x4", 12, 12.0, true, true},
      {"1e3", 1, 1000.0, true, true},
      {"1e", 1, 1.0, true, true},
      {"2E-1 ", 2, 0.2, true, true},
      {"nan", 0, 0.0, false, false},
      {"inf", 0, 0.0, false, false},
      {"0x10", 0, 0.0, true, true},
      {"-", 0, 0.0, false, false},
      {"-.", 0, 0.0, false, false},
      {"1e999", 1, HUGE_VAL, true, true},
      {"1e-999", 1, 0.0, true, true},
      {"99999999999999999999", LONG_MAX, 1e20, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The flags start as the opposite of what is expected, so a reading that leaves its flag unset
    // fails the case instead of passing by luck.
    bool int_found = !c.int_found, decimal_found = !c.decimal_found;
    EXPECT_EQ(mas_read_int(c.text, &int_found), c.integer);
    EXPECT_EQ(mas_read_double(c.text, &decimal_found), c.decimal);
    EXPECT_EQ(int_found, c.int_found);
    EXPECT_EQ(decimal_found, c.decimal_found);
    EXPECT_EQ(mas_read_int(c.text), c.integer);  // found may be left out
  }
}

// ---- field tables ----

constexpr int kFormulaNameAt = offsetof(PileMasterEntry, entry_name), kFormulaShortAt = offsetof(PileMasterEntry, entry_short_name),
              kFormulaSelAAt = offsetof(PileMasterEntry, sel_a);

// The six coefficients take consecutive field numbers from first and consecutive num slots 16 to
// 21, on one row at uneven columns. Only the first field number and the row differ between the
// screens.
void check_coefficients(const MasScreen& s, int first, int row) {
  const int cols[] = {57, 64, 77, 90, 97, 110};
  for (int i = 0; i < 6; ++i)
    check_head(s, {first + i, 0, 0, "", 0, cols[i], row, 5, "%5.1f", kMasNumber, 16 + i, 999.9, kMasAsStored});
}

// Each line owns ten consecutive field numbers, one per sub-row, so the field of sub-row n is the
// line's base plus n - 1. With base 28, the long-term capacity line starts at 48, and sub-row 3 of
// it is field 50. long_term2 is a separate label for the second block, or null where both blocks
// share one.
void check_capacity_lines(const MasScreen& s, int base, int row, const char* long_term2) {
  // Width-6 fields at h, the width-10 field at h - 4.
  const LineRow lines[] = {
      {base, "杭有効断面積(cm2)    Ae", nullptr, 23, row, 0, 6, "%6.1f", 8, 9999.9, kMasAsStored},
      {base + 10, "杭２次モーメント(cm4)Ie", nullptr, 23, row + 1, -4, 10, "%10.1f", 9, 99999999.9, kMasAsStored},
      {base + 20, "許容支持力(kN)     長期", long_term2, 23, row + 2, 0, 6, "%6.1f", 11, 9999.9, kMasForce},
      {base + 30, "                   短期", nullptr, 23, row + 3, 0, 6, "%6.1f", 12, 9999.9, kMasForce},
      {base + 40, "地盤許容支持力(kN) 長期", nullptr, 23, row + 4, 0, 6, "%6.1f", 13, 9999.9, kMasForce},
  };
  for (const LineRow& l : lines) check_line(s, kFiveAndFive, l);
}

// The 85 fields are 8 head fields (0 to 7), seven lines of ten (8 to 77), six coefficients (78 to
// 83) and the Young's modulus field, which is numbered last as 84 although it is walked between 2
// and 3.
TEST(MasFormula, FieldTableKind1) {
  const MasScreen& s = mas_screen_1();
  ASSERT_EQ(s.fields.size(), 85u);
  // The column after the field kind says where the value lives: a byte offset into the entry for
  // texts and the class code, an index into num for numbers. The limit after it is in the shown
  // unit, and the last column names the conversion between the shown and the stored unit.
  const HeadRow heads[] = {
      {0, 40, 2, "名  称 :", 8, 50, 2, 48, "%s", kMasText, kFormulaNameAt, 0, kMasAsStored},
      {1, 40, 3, "略名称 :", 8, 50, 3, 24, "%s", kMasText, kFormulaShortAt, 0, kMasAsStored},
      {2, 40, 5, "杭種２ :", 8, 50, 5, 1, "%d", kMasCode, kFormulaSelAAt, 6, kMasAsStored},
      {84, 95, 5, "ヤング係数(Ｃ)  9999.9 N/mm2", 28, 110, 5, 7, "%7.1f", kMasNumber, 41, 999999.9, kMasModulus},
      {3, 60, 7, "コンクリート強度 99999.9  N/mm2 ", 32, 77, 7, 7, "%7.1f", kMasNumber, 4, 9999.9, kMasStress},
      {4, 60, 8, "プレストレス量    9999.99 N/mm2 ", 32, 78, 8, 7, "%7.2f", kMasNumber, 0, 999.99, kMasStress},
      {5, 95, 7, "長さ径比低減率     999 ", 23, 114, 7, 3, "%3.0f", kMasNumber, 12, 999, kMasAsStored},
      {6, 95, 8, "長さ径比限界       999.9", 24, 114, 8, 5, "%5.1f", kMasNumber, 11, 999.9, kMasAsStored},
      {7, 95, 9, "継手低減            99 %", 24, 115, 9, 2, "%2.0f", kMasNumber, 13, 99, kMasAsStored},
  };
  for (const HeadRow& h : heads) check_head(s, h);
  check_coefficients(s, 78, 31);
  check_line(s, kFiveAndFive, {8, "杭径(mm)", nullptr, 8, 12, 0, 6, "%6.1f", 0, 9999.9, kMasAsStored});
  check_line(s, kFiveAndFive, {18, "杭厚(mm)", nullptr, 8, 13, 0, 6, "%6.1f", 1, 9999.9, kMasAsStored});
  check_capacity_lines(s, 28, 14, nullptr);
  // The walking order is not the numbering: first the head fields in the order given here, then
  // the lines, then the coefficients. Within the lines the walk goes down one sub-row through
  // every base before it moves to the next sub-row.
  check_chain(s, chain({0, 1, 2, 84, 3, 4, 5, 6, 7}, {8, 18, 28, 38, 48, 58, 68}, range(78, 83)));
  // The links form a ring: the last coefficient leads back to the name field, and going back from
  // the name field reaches that coefficient.
  EXPECT_EQ(s.fields[0].prev, 83);
  EXPECT_EQ(s.fields[83].next, 0);
  EXPECT_EQ(s.fields[7].next, 8);
  // 68 is the last line of sub-row 1, so the next stop is 9, the diameter of sub-row 2, and not
  // 69.
  EXPECT_EQ(s.fields[68].next, 9);
}

// Same field count and same bases as kind 1, but there is no class code. Number 2 is the steel
// strength here, and field 84 is walked between 1 and 2.
TEST(MasFormula, FieldTableKind3) {
  const MasScreen& s = mas_screen_3();
  ASSERT_EQ(s.fields.size(), 85u);
  const HeadRow heads[] = {
      {0, 40, 2, "名  称 :", 8, 50, 2, 48, "%s", kMasText, kFormulaNameAt, 0, kMasAsStored},
      {1, 40, 3, "略名称 :", 8, 50, 3, 24, "%s", kMasText, kFormulaShortAt, 0, kMasAsStored},
      {84, 95, 5, "ヤング係数(Ｓ)999999.9 N/mm2", 28, 109, 5, 8, "%8.1f", kMasNumber, 42, 999999.9, kMasModulus},
      {2, 60, 7, "鋼材強度    99999.9  N/mm2", 26, 72, 7, 7, "%7.1f", kMasNumber, 1, 9999.9, kMasStress},
      {3, 60, 8, "腐食しろ外    999.99 mm", 23, 74, 8, 6, "%6.2f", kMasNumber, 2, 999.99, kMasAsStored},
      {4, 60, 9, "腐食しろ内    999.99 mm", 23, 74, 9, 6, "%6.2f", kMasNumber, 3, 999.99, kMasAsStored},
      {5, 95, 7, "長さ径比低減率   999 ", 21, 112, 7, 3, "%3.0f", kMasNumber, 12, 999, kMasAsStored},
      {6, 95, 8, "長さ径比限界     999.9", 22, 112, 8, 6, "%5.1f", kMasNumber, 11, 999.9, kMasAsStored},
      {7, 95, 9, "継ぎ手低減        99 %", 22, 113, 9, 2, "%2.0f", kMasNumber, 13, 99, kMasAsStored},
  };
  for (const HeadRow& h : heads) check_head(s, h);
  check_coefficients(s, 78, 31);
  check_line(s, kFiveAndFive, {8, "杭径(mm)", nullptr, 8, 12, 0, 6, "%6.1f", 0, 9999.9, kMasAsStored});
  // Thickness has five cells starting one column further right than the six-cell diameter, so both
  // end at the same column. Its limit drops to 999.9 to fit the five cells.
  check_line(s, kFiveAndFive, {18, "杭厚(mm)", nullptr, 8, 13, 1, 5, "%5.1f", 1, 999.9, kMasAsStored});
  check_capacity_lines(s, 28, 14, nullptr);
  check_chain(s, chain({0, 1, 84, 2, 3, 4, 5, 6, 7}, {8, 18, 28, 38, 48, 58, 68}, range(78, 83)));
}

// The 96 fields are 10 head fields, eight lines of ten and six coefficients. Both Young's moduli
// are numbered in place, so the head is walked in plain number order, unlike the other two
// screens.
TEST(MasFormula, FieldTableKind4) {
  const MasScreen& s = mas_screen_4();
  ASSERT_EQ(s.fields.size(), 96u);
  const HeadRow heads[] = {
      {0, 40, 2, "名  称 :", 8, 50, 2, 48, "%s", kMasText, kFormulaNameAt, 0, kMasAsStored},
      {1, 40, 3, "略名称 :", 8, 50, 3, 24, "%s", kMasText, kFormulaShortAt, 0, kMasAsStored},
      {2, 95, 4, "ヤング係数(Ｃ) 99999.9 N/mm2", 28, 110, 4, 7, "%7.1f", kMasNumber, 41, 999999.9, kMasModulus},
      {3, 95, 5, "          (Ｓ)999999.9 N/mm2", 28, 109, 5, 8, "%8.1f", kMasNumber, 42, 999999.9, kMasModulus},
      {4, 55, 7, "コンクリート強度  99999.9  N/mm2", 32, 73, 7, 7, "%7.1f", kMasNumber, 4, 9999.9, kMasStress},
      {5, 55, 8, "鋼材強度          99999.9  N/mm2", 32, 73, 8, 7, "%7.1f", kMasNumber, 1, 9999.9, kMasStress},
      {6, 55, 9, "腐食しろ外          999.99 mm", 29, 75, 9, 6, "%6.2f", kMasNumber, 2, 999.99, kMasAsStored},
      {7, 95, 7, "長さ径比低減率   999 ", 21, 112, 7, 3, "%3.0f", kMasNumber, 12, 999, kMasAsStored},
      {8, 95, 8, "長さ径比限界     999.9", 22, 112, 8, 6, "%5.1f", kMasNumber, 11, 999.9, kMasAsStored},
      {9, 95, 9, "継ぎ手低減        99 %", 22, 113, 9, 2, "%2.0f", kMasNumber, 13, 99, kMasAsStored},
  };
  for (const HeadRow& h : heads) check_head(s, h);
  check_coefficients(s, 90, 32);
  check_line(s, kFiveAndFive, {10, "杭径(mm)", nullptr, 8, 12, 0, 6, "%6.1f", 0, 9999.9, kMasAsStored});
  check_line(s, kFiveAndFive, {20, "厚さ(mm)", nullptr, 8, 13, 1, 5, "%5.1f", 1, 999.9, kMasAsStored});
  // This extra line is why the capacity lines start at base 40 and row 15 here instead of 28 and
  // 14, and why the coefficients move to field 90 and row 32. Four cells starting two columns in
  // keep the common right edge.
  check_line(s, kFiveAndFive, {30, "鋼管厚(mm)", nullptr, 10, 14, 2, 4, "%4.1f", 16, 99.9, kMasAsStored});
  check_capacity_lines(s, 40, 15, "許容支持力(kN)　   長期");
  // One full-width blank (0x81 0x40) where block 1 has two half-width ones.
  EXPECT_EQ(bytes(s.fields[65].label).substr(14, 5), std::string("\x81\x40   ", 5));
  check_chain(s, chain({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 20, 30, 40, 50, 60, 70, 80}, range(90, 95)));
  EXPECT_EQ(s.fields[95].next, 0);
  EXPECT_EQ(s.fields[0].prev, 95);
}

// ---- fixed texts ----

TEST(MasFormula, FixedTexts) {
  // The length is given apart from the text and counts bytes, with two for a full-width character.
  // It therefore also catches a text whose characters look right but have the wrong width.
  struct TextRow {
    int col, row;
    const char* text;
    size_t length;
  };
  const TextRow common[] = {
      {68, 11, "[ 1 ]       [ 2 ]       [ 3 ]       [ 4 ]       [ 5 ]", 53},
      {68, 21, "[ 6 ]       [ 7 ]       [ 8 ]       [ 9 ]       [ 10 ]", 54},
      {41, 33, "_                                       _", 41},
      {41, 34, "N:先端抵抗Ｎ値                          qu:粘性土部分の１軸圧縮強度の平均値", 75},
      {41, 35, "Ap:杭先端の全断面積(m2)                 Lc:粘性土部分にある杭長(m)", 66},
      {41, 36, "_", 1},
      {41, 37, "Ns:砂質土部分の実測Ｎ値の平均値         φ:杭の周長(m)", 54},
      {41, 38, "Ls:砂質土部分にある杭長(m)", 26},
      {41, 40, "※長さ径比低減率は、Ｌ／ｄ－ａのａの値を入力します。", 52},
  };
  // The formula title sits one row lower on the kind 4 screen because of its additional line of
  // pile sizes. The class legend belongs to the one screen that has a class code field.
  const struct {
    const MasScreen* screen;
    int title_row;
    bool classes;
  } screens[] = {{&mas_screen_1(), 30, true}, {&mas_screen_3(), 30, false}, {&mas_screen_4(), 31, false}};
  for (const auto& sc : screens) {
    SCOPED_TRACE(sc.title_row);
    auto at = [&](int col, int row) { return text_at(*sc.screen, col, row); };
    // Nine common texts plus the formula title and the formula line make 11, and the class legend
    // makes 12. The count catches a text that was added but is not looked up below.
    EXPECT_EQ(sc.screen->layout.texts.size(), sc.classes ? 12u : 11u);
    for (const TextRow& t : common) {
      EXPECT_EQ(at(t.col, t.row), bytes(t.text));
      EXPECT_EQ(at(t.col, t.row).size(), t.length);
    }
    if (sc.classes) {
      EXPECT_EQ(at(52, 5), bytes("[ 1:A種 2:B種 3:C種 4:D種 5:E種 6:F種 ]"));
    }
    // Both texts start at column 41 and are 80 bytes long, so the character at screen column c is
    // byte c - 41. The sizes are asserted first because the indexing below depends on them.
    const std::string title = at(41, sc.title_row), line = at(41, sc.title_row + 1);
    ASSERT_EQ(title.size(), 80u);
    ASSERT_EQ(line.size(), 80u);
    // The underscores stand above N, Ns and qu of the formula line.
    for (int col : {71, 84, 104}) EXPECT_EQ(title[static_cast<size_t>(col - 41)], '_') << col;
    EXPECT_EQ(line.substr(71 - 41, 1), "N");
    EXPECT_EQ(line.substr(84 - 41, 2), "Ns");
    EXPECT_EQ(line.substr(104 - 41, 2), "qu");
    // Half-width middle dots (one byte 0xA5), the placeholders and the full-width phi.
    for (size_t i : {14u, 22u, 29u, 31u, 42u, 45u, 62u, 65u, 76u}) EXPECT_EQ(static_cast<uint8_t>(line[i]), 0xA5) << i;
    const int placeholders[] = {58, 65, 78, 91, 98, 111};
    for (int c : placeholders) EXPECT_EQ(line.substr(static_cast<size_t>(c - 41), 4), "xx.x") << c;
    // The phi takes bytes 77 and 78 and the closing brace byte 79, which ends the 80-byte line.
    EXPECT_EQ(line.substr(77, 3), std::string("\x83\xD3}"));
    // Each coefficient field covers its placeholder: one column to its left, one cell wider.
    const int first = sc.title_row == 31 ? 90 : 78;
    // This ties the field table to the fixed text: the first field starts at column 57 and covers
    // 57 to 61, while its "xx.x" stands at 58 to 61. Moving either one without the other would
    // leave part of the placeholder visible.
    for (int i = 0; i < 6; ++i) {
      const FieldRecord& f = sc.screen->fields[static_cast<size_t>(first + i)];
      EXPECT_EQ(f.row, sc.title_row + 1);
      EXPECT_EQ(f.col, placeholders[i] - 1);
      EXPECT_EQ(f.width, 5);
    }
  }
}

TEST(MasFormula, Captions) {
  const struct {
    int code;
    const char* text;
    size_t length;
  } cases[] = {
      {1, "杭種   : ＰＨＣ（打込み）杭", 27}, {2, "杭種   : ＰＨＣ（埋込み）杭", 27}, {3, "杭種   : Ｓ杭", 13},
      {4, "杭種   : ＳＣ杭", 15},             {5, "杭種   : 場所打ち杭", 19},        {6, "杭種   : ＴＢ", 13},
      {7, "杭種   : ＰＲＣ杭", 17},           {8, "杭種   : ＨＣ－ＴＯＰ杭", 23},
  };
  for (const auto& c : cases) {
    // A fatal assertion, because the strlen below must not be given a null pointer.
    ASSERT_NE(mas_caption(c.code), nullptr) << c.code;
    EXPECT_EQ(bytes(mas_caption(c.code)), bytes(c.text));
    EXPECT_EQ(std::strlen(mas_caption(c.code)), c.length);
  }
  // Code 8's caption byte for byte: the full-width hyphen-minus is 0x81 0x7C.
  EXPECT_EQ(bytes(mas_caption(8)),
            std::string("\x8D\x59\x8E\xED   : \x82\x67\x82\x62\x81\x7C\x82\x73\x82\x6E\x82\x6F\x8D\x59"));
  // Codes just outside 1 to 8, a negative one and the largest value of a signed byte give null
  // instead of reading beyond the captions.
  for (int code : {0, -1, 9, 127}) EXPECT_EQ(mas_caption(code), nullptr) << code;
}

// ---- validator ----

TEST(MasFormula, ValidatorStoresTypedValues) {
  auto e = std::make_unique<PileMasterEntry>();
  // Every case starts from a freshly filled entry, so a refused value shows the filled one again,
  // such as 300.0 for the diameter. The limit is checked on the typed number before conversion:
  // 999.99 N/mm2 is accepted although it is stored as about 10197. Refusal is strict at the limit,
  // so 99.5 fails against 99. The value 99999999.9 rounds to 100000000 as a float, and its text
  // grows to eleven characters.
  const struct {
    MasScreen* screen;
    int field;
    const char* typed;
    int result;           // 0 stored, 1 rejected
    int num;              // num index to look at, -1 for sel_a
    float stored;         // what it holds afterwards
    const char* shown;    // value text afterwards
  } cases[] = {
      // Kinds 1 and 2: diameter limit, class codes, letters, conversions.
      {&mas_screen_1(), 8, "9999.9", 0, pile_size_item(1, 0), 9999.9f, "9999.9"},
      {&mas_screen_1(), 8, "9999.91", 1, pile_size_item(1, 0), 300.0f, " 300.0"},
      {&mas_screen_1(), 8, "-1", 1, pile_size_item(1, 0), 300.0f, " 300.0"},
      {&mas_screen_1(), 8, "0", 0, pile_size_item(1, 0), 0.0f, "   0.0"},
      {&mas_screen_1(), 2, "6", 0, -1, 6.0f, "6"},
      {&mas_screen_1(), 2, "7", 1, -1, 1.0f, "1"},
      {&mas_screen_1(), 2, "-1", 1, -1, 1.0f, "1"},
      // A text without a digit is no number: refused, the stored value shown again.
      {&mas_screen_1(), 2, "x", 1, -1, 1.0f, "1"},
      {&mas_screen_1(), 2, " ", 1, -1, 1.0f, "1"},
      {&mas_screen_1(), 18, "abc", 1, pile_size_item(1, 1), 65.0f, "  65.0"},
      {&mas_screen_1(), 18, "-.", 1, pile_size_item(1, 1), 65.0f, "  65.0"},
      {&mas_screen_1(), 18, "nan", 1, pile_size_item(1, 1), 65.0f, "  65.0"},  // no special values
      {&mas_screen_1(), 18, "0x20", 0, pile_size_item(1, 1), 0.0f, "   0.0"},
      {&mas_screen_1(), 48, "1000", 0, pile_size_item(1, 11), stored_as(1000, 0.10197162129779283L), "1000.0"},
      {&mas_screen_1(), 3, "80", 0, 4, stored_as(80, 10.197162129779283L), "   80.0"},
      {&mas_screen_1(), 84, "40000", 0, 41, stored_as(40000, 0.010197162129779282L), "40000.0"},
      {&mas_screen_1(), 4, "999.99", 0, 0, stored_as(999.99, 10.197162129779283L), " 999.99"},
      {&mas_screen_1(), 4, "1000", 1, 0, 40.0f, "   3.92"},
      {&mas_screen_1(), 7, "99", 0, 13, 99.0f, "99"},
      {&mas_screen_1(), 7, "99.5", 1, 13, 10.0f, "10"},
      {&mas_screen_1(), 38, "99999999.9", 0, pile_size_item(1, 9), 99999999.9f, "100000000.0"},
      {&mas_screen_1(), 83, "999.9", 0, 21, 999.9f, "999.9"},
      // Kind 3: thickness and diameter limits, corrosion allowances.
      {&mas_screen_3(), 18, "1000", 1, pile_size_item(1, 1), 65.0f, " 65.0"},
      {&mas_screen_3(), 18, "999.9", 0, pile_size_item(1, 1), 999.9f, "999.9"},
      {&mas_screen_3(), 8, "1000", 0, pile_size_item(1, 0), 1000.0f, "1000.0"},
      {&mas_screen_3(), 3, "999.99", 0, 2, 999.99f, "999.99"},
      {&mas_screen_3(), 4, "1000", 1, 3, 0.5f, "  0.50"},
      {&mas_screen_3(), 84, "999999.9", 0, 42, stored_as(999999.9, 0.010197162129779282L), "999999.9"},
      // Kind 4: steel pipe thickness in four cells, both strengths in the stress pair.
      {&mas_screen_4(), 30, "99.9", 0, pile_size_item(1, 16), 99.9f, "99.9"},
      {&mas_screen_4(), 30, "100", 1, pile_size_item(1, 16), 9.0f, " 9.0"},
      {&mas_screen_4(), 4, "80", 0, 4, stored_as(80, 10.197162129779283L), "   80.0"},
      {&mas_screen_4(), 5, "80", 0, 1, stored_as(80, 10.197162129779283L), "   80.0"},
      {&mas_screen_4(), 9, "0", 0, 13, 0.0f, " 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.field << " \"" << c.typed << "\"");
    fill_entry(e.get());
    // The store function is not given an entry; it writes to the current one, which must therefore
    // be set before the call.
    mas_set_cur_entry(e.get());
    const auto before = std::make_unique<PileMasterEntry>(*e);
    // A copy of the record is used, so the value text changed by the store does not stay in the
    // screen's own table and reach the next case.
    FieldRecord r = c.screen->fields[static_cast<size_t>(c.field)];
    std::snprintf(r.value, kFeText, "%s", c.typed);
    EXPECT_EQ(mas_formula_store(*c.screen, c.field, &r, true), c.result);
    const float now = c.num < 0 ? static_cast<float>(e->sel_a) : e->num[c.num];
    EXPECT_EQ(now, c.stored);
    EXPECT_STREQ(r.value, c.shown);
    // Nothing else of the entry changed.
    if (c.num >= 0) {
      // The one slot that was allowed to change is put back, so a comparison of all bytes of the
      // entry shows up a stray write anywhere else.
      e->num[c.num] = before->num[c.num];
    } else {
      e->sel_a = before->sel_a;
    }
    EXPECT_EQ(std::memcmp(e.get(), before.get(), sizeof *e), 0);
  }
  // The conversions as floats: 101.97162 t, 815.773 kgf/cm2, 407.886 tf/cm2.
  EXPECT_FLOAT_EQ(stored_as(1000, 0.10197162129779283L), 101.97162f);
  // The tolerance is needed because the expected figures are rounded to three decimals: 40000
  // converts to about 407.8865, not exactly 407.886.
  EXPECT_NEAR(stored_as(80, 10.197162129779283L), 815.773, 0.001);
  EXPECT_NEAR(stored_as(40000, 0.010197162129779282L), 407.886, 0.001);
}

// The last argument of the store says whether the user typed. When it is false nothing may be
// written, because the shown text is rounded: 2400 kgf/cm2 shows as 235.4 N/mm2, and converting
// that back would give about 2400.4. Merely passing through a field would then shift its value.
TEST(MasFormula, ValidatorKeepsWhatWasNotTyped) {
  auto e = std::make_unique<PileMasterEntry>();
  fill_entry(e.get());
  e->num[1] = 2400.0f;
  e->num[pile_size_item(3, 11)] = 150.0f;
  mas_set_cur_entry(e.get());
  const auto before = std::make_unique<PileMasterEntry>(*e);
  const struct {
    MasScreen* screen;
    int field;
    const char* value;  // the (possibly cut) text the editor left
    const char* shown;
  } cases[] = {
      {&mas_screen_3(), 2, "  235.4", "  235.4"},    // 2400 kgf/cm2 shown in N/mm2
      {&mas_screen_1(), 50, " 1471.", "1471.0"},     // 150 t shown in kN, cut to six cells
      {&mas_screen_1(), 2, "1", "1"},
      {&mas_screen_1(), 0, "xyz", "xyz"},            // a text field keeps its text
      {&mas_screen_1(), 85, "1", "1"},               // no such field
      {&mas_screen_1(), -1, "1", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    // Two cases use field numbers outside the table, which must not be used as an index here, so
    // they get an empty record. The store has to return 1 and leave their text alone.
    const bool inside = c.field >= 0 && c.field < static_cast<int>(c.screen->fields.size());
    FieldRecord r = inside ? c.screen->fields[static_cast<size_t>(c.field)] : FieldRecord{};
    std::snprintf(r.value, kFeText, "%s", c.value);
    EXPECT_EQ(mas_formula_store(*c.screen, c.field, &r, false), 1);
    EXPECT_STREQ(r.value, c.shown);
  }
  // One comparison after the loop is enough, since none of the cases may write to the entry.
  EXPECT_EQ(std::memcmp(e.get(), before.get(), sizeof *e), 0);
  EXPECT_EQ(e->num[1], 2400.0f);
}

// A value text is what the field's format prints, wider than the field when the number
// is; converted fields show the stored value in the shown unit; the entry is not touched.
TEST(MasFormula, Fill) {
  auto e = std::make_unique<PileMasterEntry>();
  // The format alone decides the text. 123.45 takes six characters in a five-cell field, and
  // "%7.0f00" prints two literal zeros after the number, so 12345 becomes "  1234500". A stored
  // modulus of 2100 is divided by 0.010197 and shown as 205939.7.
  const struct {
    const char* format;
    int width;
    float stored;
    MasPair pair;
    const char* shown;
  } cases[] = {
      {"%5.2f", 5, 123.45f, kMasAsStored, "123.45"}, {"%5.2f", 5, 12.5f, kMasAsStored, "12.50"},
      {"%7.1f", 7, 2100.0f, kMasModulus, "205939.7"}, {"%7.2f", 7, 40.0f, kMasStress, "   3.92"},
      {"%6.1f", 6, 150.0f, kMasForce, "1471.0"},      {"%7.0f00", 7, 12345.0f, kMasAsStored, "  1234500"},
      {"%d", 1, -5, kMasAsStored, "-5"},              {"%4.1f", 4, 99.9f, kMasAsStored, "99.9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    std::memset(e.get(), 0, sizeof *e);
    e->num[5] = c.stored;
    e->sel_a = static_cast<int8_t>(c.stored);
    FieldRecord f = {};
    f.width = c.width;
    std::snprintf(f.format, sizeof f.format, "%s", c.format);
    // The second character of the format picks the kind of value: "%d" is read from sel_a, the
    // others from num[5], where the limit of 1e9 is far above the values used.
    const MasValue v = c.format[1] == 'd' ? mas_code(offsetof(PileMasterEntry, sel_a), 6) : mas_number(5, 1e9, c.pair);
    mas_formula_fill(v, &f, *e);
    EXPECT_STREQ(f.value, c.shown);
    EXPECT_EQ(e->num[5], c.stored);
  }
}

TEST(MasFormula, TextFields) {
  auto e = std::make_unique<PileMasterEntry>();
  fill_entry(e.get());
  mas_set_cur_entry(e.get());
  MasScreen& s = mas_screen_1();
  // A name of 48 bytes is stored without a terminator; the short name is not touched.
  const std::string name48 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuv";
  FieldRecord r = s.fields[0];
  std::snprintf(r.value, kFeText, "%s", name48.c_str());
  // The result is 1 although the name is stored, so for a text field 1 does not mean that the
  // value was refused.
  EXPECT_EQ(mas_formula_store(s, 0, &r, true), 1);
  // The string is built with an explicit length because all 48 bytes are used and no zero byte
  // follows within the field.
  EXPECT_EQ(std::string(e->entry_name, 48), name48);
  EXPECT_EQ(std::string(e->entry_short_name, 8), "ＰＨＣ-A");
  // The next fill shows it whole, cut at 48 bytes.
  mas_formula_fill(s.values[0], &r, *e);
  EXPECT_EQ(std::string(r.value), name48);
  // A shorter text is padded with zero bytes.
  std::snprintf(r.value, kFeText, "%s", "杭");
  mas_formula_store(s, 0, &r, true);
  // The character takes two bytes, so 46 zero bytes fill the rest. Without the padding, the tail
  // of the longer name stored before would remain.
  EXPECT_EQ(std::string(e->entry_name, 48), std::string("杭") + std::string(46, '\0'));
  // A short name is cut at 24 bytes.
  r = s.fields[1];
  // The text is 52 bytes long, 28 more than the short name can hold.
  std::snprintf(r.value, kFeText, "%s", (name48 + "tail").c_str());
  mas_formula_store(s, 1, &r, true);
  EXPECT_EQ(std::string(e->entry_short_name, 24), name48.substr(0, 24));
  // The certificate number was all zero after the fill, so any byte here would show that the cut
  // text ran past its own field.
  EXPECT_EQ(std::string(e->entry_cert_no, 28), std::string(28, '\0'));
}

// ---- screens on a headless form ----

TEST_F(Screens, WalkingThroughChangesNothing) {
  // The counts are the sizes of the three field tables and set how many Enter keys are sent.
  const struct {
    int (*screen)(PileMasterEntry*);
    int count;
  } cases[] = {{mas01_formula_1, 85}, {mas01_formula_3, 85}, {mas01_formula_4, 96}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    fill_entry(&entry_);
    const PileMasterEntry before = entry_;
    std::string keys;
    // Three Enters more than there are fields carry the walk across the wrap from the last field
    // to the first. The two Up keys then walk backwards before Escape leaves the screen.
    for (int i = 0; i < c.count + 3; ++i) keys += "key Enter\n";
    keys += "key Up\nkey Up\nkey Escape\n";
    run(c.screen, keys);
    // The filled entry holds converted values that do not survive a round trip through their shown
    // text, so this fails if leaving an untouched field stores it again.
    EXPECT_EQ(std::memcmp(&entry_, &before, sizeof entry_), 0);
    EXPECT_EQ(mas_cur_entry(), &entry_);
  }
}

TEST_F(Screens, TypedValuesReachTheEntry) {
  // Kind 1: long-term capacity of sub-row 1 typed as 1000 kN, then Enter; the class code 6.
  run(mas01_formula_1, click(mas_screen_1().fields[48]) + keys("1000") + "key Enter\n" + click(mas_screen_1().fields[2]) +
                           keys("6") + "key Escape\n");
  // The number is left with Enter and the class code with Escape, so both keys must store what was
  // typed. The expected value is the 1000 kN converted to the stored unit, not 1000.
  EXPECT_EQ(entry_.num[pile_size_item(1, 11)], stored_as(1000, 0.10197162129779283L));
  EXPECT_STREQ(mas_screen_1().fields[48].value, "1000.0");
  EXPECT_EQ(entry_.sel_a, 6);
  // Enter moved from field 48 down to 58, item 12 of the same sub-row, which was passed without
  // typing and keeps its filled value.
  EXPECT_EQ(entry_.num[pile_size_item(1, 12)], 300.0f);  // the field after it was passed
  // Kind 3: a thickness of 1000 is refused and the old value shown again.
  run(mas01_formula_3, click(mas_screen_3().fields[27]) + keys("1000") + "key Escape\n");
  // Field 27 is base 18 plus 9, so sub-row 10. The refusal also has to work when Escape ends the
  // typing.
  EXPECT_EQ(entry_.num[pile_size_item(10, 1)], 110.0f);
  EXPECT_STREQ(mas_screen_3().fields[27].value, "110.0");
  // Kind 4: steel pipe thickness 99.9 in sub-row 7 (block 2).
  run(mas01_formula_4, click(mas_screen_4().fields[36]) + keys("99.9") + "key Escape\n");
  // Field 36 is base 30 plus 6, which makes it sub-row 7.
  EXPECT_EQ(entry_.num[pile_size_item(7, 16)], 99.9f);
}

// 9 typed over the second moment of area 34607.8 (cm4) of sub-row 1: while it is typed the
// field shows nothing of the old number after the cursor, and Enter stores 9 alone.
TEST_F(Screens, ANumberTypedOverALongerOneShowsAndKeepsItAlone) {
  entry_.num[pile_size_item(1, 9)] = 34607.8f;
  const MasScreen& s = mas_screen_1();
  size_t at = 0;
  while (at < s.values.size() && !(s.values[at].kind == kMasNumber && s.values[at].where == pile_size_item(1, 9))) ++at;
  // The field is found through the num slot it is bound to instead of a fixed number. This stops
  // the test before the index is used if no field has that slot.
  ASSERT_LT(at, s.values.size());
  const FieldRecord f = s.fields[at];
  ASSERT_EQ(f.width, 10);
  // The picture is taken before Enter, while the typing is still going on; afterwards the field
  // would show the formatted number.
  run(mas01_formula_1, click(f) + keys("9") + "grab\nkey Enter\nkey Escape\n");
  // "9", then the cursor on a blank (inverted), then blanks.
  std::vector<uint32_t> want = drawn_alone(f.col, f.row, "9", 0, 40, 1);
  // The cursor cell is a blank with the two colours 0 and 40 exchanged. With the typed digit and
  // the eight blanks after it, the ten cells of the field are covered.
  const std::vector<uint32_t> cursor = drawn_alone(f.col + 1, f.row, " ", 40, 0, 1);
  const std::vector<uint32_t> blanks = drawn_alone(f.col + 2, f.row, "        ", 0, 40, 8);
  EXPECT_EQ(cells(g_grab, f.col, f.row, 1), want);
  EXPECT_EQ(cells(g_grab, f.col + 1, f.row, 1), cursor);
  EXPECT_EQ(cells(g_grab, f.col + 2, f.row, 8), blanks);
  EXPECT_EQ(entry_.num[pile_size_item(1, 9)], 9.0f);
}

TEST_F(Screens, NameTypedWholeIsKeptWithoutTerminator) {
  const std::string name48 = "abcdefghijklmnopqrstuvwxyz0123456789abcdefghijkl";
  // No click is needed, since the screen opens on the name field. The typed text fills all 48
  // bytes.
  run(mas01_formula_1, keys(name48) + "key Escape\n");
  EXPECT_EQ(std::string(entry_.entry_name, 48), name48);
  EXPECT_EQ(std::string(entry_.entry_short_name, 8), "ＰＨＣ-A");
  run(mas01_formula_3, "key Escape\n");
  // A second screen reads the same entry, so the name without a terminator must be cut at 48 bytes
  // there too and not run on into the bytes that follow.
  EXPECT_EQ(std::string(mas_screen_3().fields[0].value), name48);
}

// The caption follows the entry's own pile-type code, whatever the screen.
TEST_F(Screens, CaptionByEntry) {
  // The codes are paired with screens of other kinds on purpose, such as 3 with the first screen.
  // Codes 0 and 9 have no caption, so their cells must stay empty.
  const struct {
    int code;
    int (*screen)(PileMasterEntry*);
  } cases[] = {{3, mas01_formula_1}, {8, mas01_formula_1}, {0, mas01_formula_1}, {9, mas01_formula_4}, {1, mas01_formula_3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    entry_.entry_pile_type_no = static_cast<int8_t>(c.code);
    run(c.screen, "grab\nkey Escape\n");
    // The longest caption's cells hold what the caption alone gives, or nothing.
    EXPECT_EQ(cells(g_grab, 40, 4, 27), drawn_alone(40, 4, mas_caption(c.code), 156, 40, 27));
  }
}

}  // namespace
