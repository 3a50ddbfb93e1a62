// Formula screen of kind 9 (certified methods): its field table and chain, its texts, its
// bounds, and the echo texts of the alpha lines that follow their constants.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "pilemaster/masters/tests/mas_formula_support.h"

namespace {

using namespace mas_test;

// The ten pile sizes stand in two blocks of five. Sizes 6 to 10 use the columns of sizes 1 to 5
// again, 13 rows lower, just as the size headings stand in rows 9 and 22.
constexpr Layout kNine = {{68, 80, 92, 104, 116, 68, 80, 92, 104, 116}, 6, 13};

// The 152 fields are 17 head fields, 15 formula constants and 12 lines of ten sizes. Field numbers
// follow neither the screen nor the walking order (110 comes between 5 and 6), so place, target
// and chain are checked apart.
TEST(MasFormula9, FieldTable) {
  const MasScreen& s = mas_screen_9();
  ASSERT_EQ(s.fields.size(), 152u);
  // Each row gives the label with its place and byte length, then the value's place, width, format
  // and kind. The number after the kind is an index into the entry's num for numbers and a byte
  // offset into the entry for texts and codes; the upper bound and the unit conversion follow.
  const HeadRow heads[] = {
      {0, 40, 1, "名  称   :", 10, 51, 1, 48, "%s", kMasText, offsetof(PileMasterEntry, entry_name), 0, kMasAsStored},
      {1, 40, 2, "略名称   :", 10, 51, 2, 24, "%s", kMasText, offsetof(PileMasterEntry, entry_short_name), 0,
       kMasAsStored},
      {2, 40, 3, "認定番号 :", 10, 51, 3, 28, "%s", kMasText, offsetof(PileMasterEntry, entry_cert_no), 0, kMasAsStored},
      {3, 81, 3, "認定日 :", 8, 91, 3, 24, "%s", kMasText, offsetof(PileMasterEntry, entry_cert_date), 0, kMasAsStored},
      {4, 81, 4, "杭種２ :    [ 1種～6種 ]", 24, 91, 4, 1, "%d", kMasCode, offsetof(PileMasterEntry, sel_a), 6,
       kMasAsStored},
      {5, 40, 5, "ﾔﾝｸﾞ係数(Ｃ)  9999.9(N/mm2)", 27, 53, 5, 6, "%6.1f", kMasNumber, 41, 999999.9, kMasModulus},
      {110, 40, 6, "  脱型時(Ｃ) 99999.9(N/mm2)", 27, 53, 6, 7, "%7.1f", kMasNumber, 44, 999999.9, kMasModulus},
      {6, 40, 7, "        (Ｓ)  9999.9(N/mm2)", 27, 54, 7, 6, "%6.1f", kMasNumber, 42, 999999.9, kMasModulus},
      {111, 40, 8, "      (ＰＣ) 99999.9(N/mm2)", 27, 53, 8, 7, "%7.1f", kMasNumber, 43, 999999.9, kMasModulus},
      {7, 69, 5, "ｺﾝｸﾘｰﾄ強度 99999.9 (N/mm2)", 26, 80, 5, 7, "%7.1f", kMasNumber, 4, 99999.9, kMasStress},
      {8, 69, 6, "ﾌﾟﾚｽﾄﾚｽ量   9999.99(N/mm2)", 26, 81, 6, 7, "%7.2f", kMasNumber, 0, 9999.99, kMasStress},
      {9, 69, 7, "鋼材強度   99999.9 (N/mm2)", 26, 80, 7, 7, "%7.1f", kMasNumber, 1, 9999.9, kMasStress},
      {10, 69, 8, "腐食しろ外   999.99(mm)", 23, 81, 8, 7, "%7.2f", kMasNumber, 2, 999.99, kMasAsStored},
      {11, 99, 5, "長さ径比低減率  999 ", 20, 115, 5, 3, "%3.0f", kMasNumber, 12, 999, kMasAsStored},
      {12, 99, 6, "長さ径比限界    999.9", 21, 115, 6, 5, "%5.1f", kMasNumber, 11, 999.9, kMasAsStored},
      {13, 99, 7, "継手低減         99 %", 21, 116, 7, 2, "%2.0f", kMasNumber, 13, 99, kMasAsStored},
      {94, 99, 8, "固定液の使用 9 [1:する]", 23, 112, 8, 1, "%1d", kMasCode, offsetof(PileMasterEntry, sel_d), 1,
       kMasAsStored},
  };
  for (const HeadRow& h : heads) check_head(s, h);
  // The constants have no label of their own, because the formula texts around them serve as one.
  // Fields 95 to 103 belong to case a) and 104 to 109 to case b). The num indexes run from 22 to
  // 31 and go on at 35, so an index can't be worked out from the field number alone.
  const struct {
    int field, col, row, num;
    double high;
  } constants[] = {
      {95, 66, 36, 22, 99.9},   {96, 79, 36, 23, 99.9},   {97, 86, 36, 24, 99.9},  {98, 99, 36, 25, 99.9},
      {99, 47, 37, 26, 99.9},   {100, 54, 38, 27, 99.9},  {101, 61, 38, 28, 99.9}, {102, 73, 38, 29, 99.9},
      {103, 103, 38, 30, 999.9}, {104, 65, 40, 31, 99.9}, {105, 47, 41, 35, 99.9}, {106, 54, 42, 36, 99.9},
      {107, 61, 42, 37, 99.9},  {108, 73, 42, 38, 99.9},  {109, 103, 42, 39, 999.9},
  };
  for (const auto& c : constants)
    check_head(s, {c.field, 0, 0, "", 0, c.col, c.row, 5, "%5.1f", kMasNumber, c.num, c.high, kMasAsStored});
  // Every field of a column ends at h + 5.
  const LineRow lines[] = {
      {14, "杭径(mm)", nullptr, 8, 10, 0, 6, "%6.1f", 0, 9999.9, kMasAsStored},
      {112, "節部杭径(mm)", nullptr, 12, 11, 0, 6, "%6.1f", 17, 9999.9, kMasAsStored},
      {24, "杭厚(mm)", nullptr, 8, 12, 1, 5, "%5.1f", 1, 999.9, kMasAsStored},
      {34, "鋼管厚(mm)", nullptr, 10, 13, 2, 4, "%4.1f", 16, 99.9, kMasAsStored},
      {122, "杭端から節部     （頭部）", nullptr, 25, 14, 1, 5, "%5.1f", 18, 999.9, kMasAsStored},
      {132, "までの寸法（mm） （先端部）", nullptr, 27, 15, 1, 5, "%5.1f", 19, 999.9, kMasAsStored},
      {44, "杭有効断面積(cm2)    Ae", nullptr, 23, 16, 0, 6, "%6.1f", 8, 9999.9, kMasAsStored},
      {54, "杭２次モーメント(cm4)Ie", nullptr, 23, 17, -4, 10, "%10.1f", 9, 99999999.9, kMasAsStored},
      {142, "初期緊張応力度(kg/cm2)", nullptr, 22, 18, -4, 10, "%10.1f", 15, 999999.9, kMasAsStored},
      {64, "許容支持力(kN)     長期", nullptr, 23, 19, 0, 6, "%6.1f", 11, 9999.9, kMasForce},
      {74, "                   短期", nullptr, 23, 20, 0, 6, "%6.1f", 12, 9999.9, kMasForce},
      {84, "地盤許容支持力(kN) 長期", nullptr, 23, 21, 0, 6, "%6.1f", 13, 9999.9, kMasForce},
  };
  // The number in a row is the field of size 1; the other nine sizes follow it, as 14 to 23 for
  // the diameter.
  for (const LineRow& l : lines) check_line(s, kNine, l);
  // The order in which the fields are walked: the head, then the sizes, then the constants. Fields
  // 110, 111, 112, 122, 132 and 142 stand here where the screen shows them, not where their
  // numbers would put them.
  check_chain(s, chain({0, 1, 2, 3, 4, 5, 110, 6, 111, 7, 8, 9, 10, 11, 12, 13, 94},
                       {14, 112, 24, 34, 122, 132, 44, 54, 142, 64, 74, 84}, range(95, 109)));
  // The walk goes down the lines of one size, not across the sizes: from the moment of inertia of
  // size 1 to its prestress, then to its long-term capacity.
  EXPECT_EQ(s.fields[54].next, 142);
  EXPECT_EQ(s.fields[142].next, 64);
  EXPECT_EQ(s.fields[64].prev, 142);
  // The chain is a ring: going back from the first field leads to the last constant.
  EXPECT_EQ(s.fields[0].prev, 109);
  // Unlike the screen of kind 5, whose caption column is negative, this one shows a caption.
  EXPECT_EQ(s.layout.caption_col, 40);
  EXPECT_EQ(s.layout.caption_row, 4);
  // The "～" of the class list is one double-byte character 0x81 0x60.
  EXPECT_EQ(bytes(s.fields[4].label).substr(17, 2), "\x81\x60");
}

// Lengths are bytes, one to a screen column, so a full-width character counts two. The heading of
// case a) has nine of them and three single ones, 21 bytes, which puts its underscore at column 40
// + 20 = 60.
TEST(MasFormula9, FixedTexts) {
  const MasScreen& s = mas_screen_9();
  const struct {
    int col, row;
    const char* text;
    size_t length;
  } texts[] = {
      {68, 9, "[ 1 ]       [ 2 ]       [ 3 ]       [ 4 ]       [ 5 ]", 53},
      {68, 22, "[ 6 ]       [ 7 ]       [ 8 ]       [ 9 ]       [ 10 ]", 54},
      {40, 35, "ａ)周辺固定液使用時 _", 21},
      {41, 36, "  Ra = 1.0/3.0･{α･N･Ap+( xx.x ･Ns･Ls/ xx.x + xx.x ･qu･Lc/ xx.x )･φ}", 69},
      {41, 37, "  α = xx.x                                  ( l/D ≦ xx.x )", 60},
      {41, 38, "  α = xx.x - xx.x / xx.x ･(l/D- xx.x )      ( xx.x ＜ l/D ≦ xxx.x )", 69},
      {40, 39, "ｂ)周辺固定液未使用 _", 21},
      {41, 40, "  Ra = 1.0/3.0･{α･N･Ap+ xx.x ･l･φ}                            ", 64},
      {41, 41, "  α = xx.x                                  ( l/D ≦ xx.x ) ", 61},
      {41, 42, "  α = xx.x - xx.x / xx.x ･(l/D- xx.x )      ( xx.x ＜ l/D ≦ xxx.x )", 69},
  };
  // The loop below finds only the texts it looks for; the count catches an extra one in the
  // layout.
  EXPECT_EQ(s.layout.texts.size(), std::size(texts));
  for (const auto& t : texts) {
    SCOPED_TRACE(t.row);
    EXPECT_EQ(text_at(s, t.col, t.row), bytes(t.text));
    EXPECT_EQ(text_at(s, t.col, t.row).size(), t.length);
  }
  // The underscores at column 60 stand over the N of each case's Ra line.
  EXPECT_EQ(text_at(s, 40, 35)[20], '_');
  EXPECT_EQ(text_at(s, 41, 36).substr(60 - 41, 1), "N");
  EXPECT_EQ(text_at(s, 41, 40).substr(60 - 41, 1), "N");
  // The placeholders of the alpha lines: fields one column to their left, the echo places
  // (48 and 88 on the second line, 95 on the first) right on them.
  auto placeholders = [&](int row) {
    // Collects the screen column of each "xx.x" in a line whose text starts at column 41, going on
    // behind each match.
    std::vector<int> cols;
    const std::string line = text_at(s, 41, row);
    for (size_t at = line.find("xx.x"); at != std::string::npos; at = line.find("xx.x", at + 4))
      cols.push_back(static_cast<int>(at) + 41);
    return cols;
  };
  for (int row : {37, 41}) EXPECT_EQ(placeholders(row), (std::vector<int>{48, 95})) << row;
  for (int row : {38, 42}) {
    // The 104 comes from "xxx.x" at column 103: the search matches from its second character on.
    // The next check makes sure that the wider placeholder is really there.
    EXPECT_EQ(placeholders(row), (std::vector<int>{48, 55, 62, 74, 88, 104})) << row;
    EXPECT_EQ(text_at(s, 41, row).substr(103 - 41, 5), "xxx.x");
  }
  // A field is five cells wide and its placeholder four, so starting one column to the left makes
  // both end in the same cell.
  for (int f : {99, 105}) EXPECT_EQ(s.fields[static_cast<size_t>(f)].col, 48 - 1);
  const int second_line[][2] = {{100, 55}, {101, 62}, {102, 74}, {106, 55}, {107, 62}, {108, 74}, {103, 104}, {109, 104}};
  // Fields 103 and 109 start at column 103 and so cover all five cells of "xxx.x".
  for (const auto& fc : second_line) EXPECT_EQ(s.fields[static_cast<size_t>(fc[0])].col, fc[1] - 1) << fc[0];
}

TEST(MasFormula9, Bounds) {
  auto e = std::make_unique<PileMasterEntry>();
  const MasScreen& s = mas_screen_9();
  // On this screen a bound accepts itself: 99.9 is stored and 99.91 refused. The typed value is
  // compared, not the converted one: 10000 kN in field 64 is refused though it is only about
  // 1019.7 t.
  const struct {
    int field;
    const char* typed;
    int result;
  } cases[] = {
      {94, "0", 0},       {94, "1", 0},           {94, "2", 1},           {94, "z", 1},     {4, "6", 0},
      {4, "7", 1},        {4, "q", 1},            {103, "999.9", 0},      {103, "1000", 1}, {109, "999.9", 0},
      {109, "1000", 1},   {95, "99.9", 0},        {95, "99.91", 1},       {108, "99.91", 1}, {104, "99.9", 0},
      {54, "99999999.9", 0}, {54, "100000000", 1}, {142, "999999.9", 0}, {142, "1000000", 1}, {64, "9999.9", 0},
      {64, "10000", 1},   {7, "99999.9", 0},      {7, "100000", 1},       {2, "abc", 1},    {152, "1", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.field << " \"" << c.typed << "\"");
    // Every case starts from a freshly filled entry, so a value stored by one case can't hide a
    // mistake in the next.
    fill_entry(e.get());
    e->sel_d = 1;
    // mas_formula_store writes into the current entry, so this has to come before it.
    mas_set_cur_entry(e.get());
    const auto before = std::make_unique<PileMasterEntry>(*e);
    // Field 152 is one past the end of the table; an empty record stands in for it, and the store
    // has to refuse the number by itself.
    FieldRecord r = c.field < 152 ? s.fields[static_cast<size_t>(c.field)] : FieldRecord{};
    std::snprintf(r.value, kFeText, "%s", c.typed);
    EXPECT_EQ(mas_formula_store(s, c.field, &r, true), c.result);
    // Field 2 is left out because a text field returns 1 even though its text is stored.
    if (c.result == 1 && c.field != 2) {
      EXPECT_EQ(std::memcmp(e.get(), before.get(), sizeof *e), 0);  // a refusal changes nothing
    }
  }
}

TEST(MasFormula9, StoredValues) {
  auto e = std::make_unique<PileMasterEntry>();
  fill_entry(e.get());
  mas_set_cur_entry(e.get());
  const MasScreen& s = mas_screen_9();
  // Types a value into a copy of the field's record, which leaves the screen's table as it was,
  // and returns the text printed back. The entry keeps the converted number.
  auto store = [&](int field, const char* typed) {
    FieldRecord r = s.fields[static_cast<size_t>(field)];
    std::snprintf(r.value, kFeText, "%s", typed);
    mas_formula_store(s, field, &r, true);
    return std::string(r.value);
  };
  // Initial prestress is never converted.
  EXPECT_EQ(store(142, "1200"), "    1200.0");
  // Sizes count from 1 here, and item 15 is the num item of the prestress line.
  EXPECT_EQ(e->num[pile_size_item(1, 15)], 1200.0f);
  // A modulus of 40000 N/mm2 is about 407.886 tf/cm2.
  store(110, "40000");
  // The factor is 1 / 98.0665. The exact comparison covers the rounding to float, the one below
  // the size of the factor.
  EXPECT_EQ(e->num[44], stored_as(40000, 0.010197162129779282L));
  EXPECT_NEAR(e->num[44], 407.886, 0.001);
  // The certification texts are stored at their widths.
  store(2, "NO-123");
  // Six characters and 22 NULs fill the 28 bytes; both strings are built with a length so that the
  // padding is compared too.
  EXPECT_EQ(std::string(e->entry_cert_no, 28), std::string("NO-123") + std::string(22, '\0'));
  store(3, "2001.01.01 and more text here");
  // Cut at 24 bytes with no end byte, hence the explicit length.
  EXPECT_EQ(std::string(e->entry_cert_date, 24), "2001.01.01 and more text");
}

// b1 of case a) shows at its field and at both of case a)'s echo places; case b)'s places
// keep case b)'s own b1; a rejected value shows the stored one at all three.
TEST_F(Screens, Kind9EchoTexts) {
  entry_.num[29] = 20.0f;  // case a), b1
  entry_.num[38] = 30.0f;  // case b), b1
  entry_.num[26] = 1.5f;   // case a), alpha1
  // A reference to the screen's own record, so after a run it holds the text last printed in the
  // field.
  const FieldRecord& b1 = mas_screen_9().fields[102];
  // After filling: the echoes show the stored constants.
  run(mas01_formula_9, "grab\nkey Escape\n");
  plat::Surface shot = g_grab;
  // Echo texts are drawn in colour 156 and edited values in 0, both on 40, so these comparisons
  // also tell an echo from a field.
  EXPECT_EQ(cells(shot, 95, 37, 5), drawn_alone(95, 37, " 20.0", 156, 40, 5));
  EXPECT_EQ(cells(shot, 88, 38, 5), drawn_alone(88, 38, " 20.0", 156, 40, 5));
  EXPECT_EQ(cells(shot, 48, 38, 5), drawn_alone(48, 38, "  1.5", 156, 40, 5));
  // The two cases hold different values, so an echo that took its constant from the wrong case
  // would show here.
  EXPECT_EQ(cells(shot, 95, 41, 5), drawn_alone(95, 41, " 30.0", 156, 40, 5));
  // 12.5 typed into case a)'s b1, Enter; the screen taken while the next field is edited.
  run(mas01_formula_9, click(b1) + keys("12.5") + "key Enter\ngrab\nkey Escape\n");
  shot = g_grab;
  EXPECT_EQ(entry_.num[29], 12.5f);
  EXPECT_STREQ(b1.value, " 12.5");
  EXPECT_EQ(cells(shot, 95, 37, 5), drawn_alone(95, 37, " 12.5", 156, 40, 5));
  EXPECT_EQ(cells(shot, 88, 38, 5), drawn_alone(88, 38, " 12.5", 156, 40, 5));
  EXPECT_EQ(cells(shot, 95, 41, 5), drawn_alone(95, 41, " 30.0", 156, 40, 5));
  EXPECT_EQ(cells(shot, 88, 42, 5), drawn_alone(88, 42, " 30.0", 156, 40, 5));
  // 99.91 is refused: the field and both places show 12.5 again.
  run(mas01_formula_9, click(b1) + keys("99.91") + "key Enter\ngrab\nkey Escape\n");
  shot = g_grab;
  EXPECT_EQ(entry_.num[29], 12.5f);
  EXPECT_EQ(cells(shot, 95, 37, 5), drawn_alone(95, 37, " 12.5", 156, 40, 5));
  EXPECT_EQ(cells(shot, 88, 38, 5), drawn_alone(88, 38, " 12.5", 156, 40, 5));
  // The field itself, in the colour of a value.
  EXPECT_EQ(cells(shot, b1.col, b1.row, 5), drawn_alone(b1.col, b1.row, " 12.5", 0, 40, 5));
}

// The modulus field has six cells, and a modulus of five digits prints seven characters: a
// shorter value typed after such a one leaves none of its characters behind, and a text
// without a digit is refused with the stored value shown again.
TEST_F(Screens, Kind9NarrowerValueAfterAWiderOne) {
  const FieldRecord& f = mas_screen_9().fields[5];
  // The test needs a value wider than its field: "39000.0" takes seven cells and runs one past
  // these six. Should the field be widened, the test stops here instead of passing without testing
  // anything.
  ASSERT_EQ(f.width, 6);
  const std::string at = click(f);
  const std::string wide = at + keys("39000") + "key Enter\n", narrow = at + keys("3900.0") + "key Enter\n";
  run(mas01_formula_9, wide + "grab\nkey Escape\n");
  EXPECT_EQ(cells(g_grab, f.col, f.row, 7), drawn_alone(f.col, f.row, "39000.0", 0, 40, 7));
  // The wide value is typed again in the same run, so that its seventh character is on the screen
  // when the narrow one replaces it.
  run(mas01_formula_9, wide + narrow + "grab\nkey Escape\n");
  EXPECT_EQ(entry_.num[41], stored_as(3900, 0.010197162129779282L));
  // Seven cells are compared, one more than the field has: the last has to be blank again.
  EXPECT_EQ(cells(g_grab, f.col, f.row, 7), drawn_alone(f.col, f.row, "3900.0 ", 0, 40, 7));
  // Without a digit nothing is stored, so both the entry and the seven cells stay as 3900 left
  // them.
  run(mas01_formula_9, wide + narrow + at + keys("abc") + "key Enter\ngrab\nkey Escape\n");
  EXPECT_EQ(entry_.num[41], stored_as(3900, 0.010197162129779282L));
  EXPECT_EQ(cells(g_grab, f.col, f.row, 7), drawn_alone(f.col, f.row, "3900.0 ", 0, 40, 7));
}

// Passing a field without typing must not store its printed text: "%6.1f" keeps one decimal and
// converted units would be rounded again, so the entry would drift a little with each walk.
TEST_F(Screens, Kind9WalkingThroughChangesNothing) {
  entry_.sel_d = 1;
  std::memcpy(entry_.entry_cert_no, "第1234号", 8);
  const PileMasterEntry before = entry_;
  std::string script;
  // Two more than the 152 fields, so the walk passes every field and goes over the end of the
  // ring; the Up after it leaves a field backwards as well.
  for (int i = 0; i < 154; ++i) script += "key Enter\n";
  run(mas01_formula_9, script + "key Up\nkey Escape\n");
  // The whole entry is compared, so a change in a member that has no field on this screen would
  // show too.
  EXPECT_EQ(std::memcmp(&entry_, &before, sizeof entry_), 0);
}

}  // namespace
