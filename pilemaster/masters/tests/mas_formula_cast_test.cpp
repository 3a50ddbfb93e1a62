// Formula screen of kind 5 (cast-in-place piles): its field table, its texts, its bounds of
// which several exclude themselves, its trace line and its lack of a caption.
#include <cstring>
#include <memory>
#include <string>

#include "pilemaster/masters/tests/mas_formula_support.h"
#include "pilemaster/shell/ks_main.h"

namespace {

using namespace mas_test;

constexpr int kSelB = offsetof(PileMasterEntry, sel_b), kSelC = offsetof(PileMasterEntry, sel_c);
constexpr Layout kSixAndFour = {{68, 76, 85, 94, 103, 112, 68, 76, 85, 94}, 7, 9};

TEST(MasFormula5, FieldTable) {
  const MasScreen& s = mas_screen_5();
  ASSERT_EQ(s.fields.size(), 85u);
  const HeadRow heads[] = {
      {0, 40, 2, "名    称 : ", 11, 52, 2, 48, "%s", kMasText, offsetof(PileMasterEntry, entry_name), 0, kMasAsStored},
      {1, 40, 3, "略 名 称 : ", 11, 52, 3, 24, "%s", kMasText, offsetof(PileMasterEntry, entry_short_name), 0,
       kMasAsStored},
      {2, 40, 4, "工    法 : ", 11, 52, 4, 1, "%d", kMasCode, kSelB, 3, kMasAsStored},
      {3, 40, 5, "支持地盤 : ", 11, 52, 5, 1, "%d", kMasCode, kSelC, 2, kMasAsStored},
      {82, 40, 6, "ヤング係数(Ｃ)   99999.9  N/mm2", 31, 57, 6, 7, "%7.1f", kMasNumber, 41, 900000, kMasModulus, true},
      {4, 40, 7, "コンクリート強度 99999.9  N/mm2 ", 32, 57, 7, 7, "%7.1f", kMasNumber, 4, 9999.9, kMasStress},
      {83, 75, 7, "長さ径比低減率   999 ", 21, 92, 7, 3, "%3.0f", kMasNumber, 12, 999, kMasAsStored},
      {5, 75, 8, "長さ径比限界     999.9", 22, 92, 8, 5, "%5.1f", kMasNumber, 11, 999.9, kMasAsStored},
      {76, 0, 0, "", 0, 55, 31, 5, "%5.2f", kMasNumber, 16, 1000, kMasAsStored, true},
      {77, 0, 0, "", 0, 62, 31, 5, "%5.1f", kMasNumber, 17, 10000, kMasAsStored, true},
      {78, 0, 0, "", 0, 78, 31, 5, "%5.1f", kMasNumber, 18, 10000, kMasAsStored, true},
      {79, 0, 0, "", 0, 91, 31, 5, "%5.1f", kMasNumber, 19, 10000, kMasAsStored, true},
      {80, 0, 0, "", 0, 98, 31, 5, "%5.1f", kMasNumber, 20, 10000, kMasAsStored, true},
      {81, 0, 0, "", 0, 111, 31, 5, "%5.1f", kMasNumber, 21, 10000, kMasAsStored, true},
      {84, 0, 0, "", 0, 55, 33, 5, "%5.1f", kMasNumber, 22, 1000, kMasAsStored, true},
  };
  for (const HeadRow& h : heads) check_head(s, h);
  // The diameter at h, the reductions at h - 2, the ground capacity at h - 3.
  const LineRow lines[] = {
      {6, "杭径(m)", nullptr, 7, 11, 0, 4, "%4.1f", 0, 99.9, kMasAsStored},
      {16, "杭長さ径比低減(kN)L/d 9.0", nullptr, 25, 12, -2, 6, "%6.1f", 2, 10000, kMasForce, true},
      {26, "                      8.0", nullptr, 25, 13, -2, 6, "%6.1f", 3, 10000, kMasForce, true},
      {36, "                      7.0", nullptr, 25, 14, -2, 6, "%6.1f", 4, 10000, kMasForce, true},
      {46, "                      6.0", nullptr, 25, 15, -2, 6, "%6.1f", 5, 10000, kMasForce, true},
      {56, "                      5.0", nullptr, 25, 16, -2, 6, "%6.1f", 6, 10000, kMasForce, true},
      {66, "地盤許容支持力(kN)長期", nullptr, 22, 17, -3, 7, "%7.1f", 13, 100000, kMasForce, true},
  };
  for (const LineRow& l : lines) check_line(s, kSixAndFour, l);
  check_chain(s, chain({0, 1, 2, 3, 82, 4, 83, 5}, {6, 16, 26, 36, 46, 56, 66}, {76, 77, 78, 79, 80, 81, 84}));
  EXPECT_EQ(s.fields[0].prev, 84);
  EXPECT_EQ(s.fields[84].next, 0);
  EXPECT_EQ(s.fields[66].next, 7);
  EXPECT_LT(s.layout.caption_col, 0);
}

TEST(MasFormula5, FixedTexts) {
  const MasScreen& s = mas_screen_5();
  const struct {
    int col, row;
    const char* text;
    size_t length;
  } texts[] = {
      {68, 10, "[ 1 ]   [ 2 ]    [ 3 ]    [ 4 ]    [ 5 ]    [ 6 ]", 49},
      {68, 19, "[ 7 ]   [ 8 ]    [ 9 ]   [ 10 ]  ", 33},
      {54, 4, "[ 1:ｱｰｽ･ﾍﾞﾉﾄ･ﾘﾊﾞｰｽ  2:BH･ﾐﾆｱｰｽ  3:深礎 ]", 40},
      {54, 5, "[ 1:礫層 2:砂層 ]", 17},
      {40, 29, "長期許容支持力算定式（kN）", 26},
      {40, 30, " ルートＡ                       _            _                   _                ", 82},
      {40, 31, " Ra = 1.0/3.0･{ xx.x ･ xx.x ･β･N･Ap+( xx.x ･Ns･Ls/ xx.x + xx.x ･qu･Lc/ xx.x )･φ}-W", 84},
      {40, 32, " ルートＢ               _                           ", 52},
      {40, 33, " Ra = 1.0/3.0･{ xx.x･β･N･Ap+( τs･Ls + τc･Lc )･φ}-W", 54},
      {41, 34, "_                                       _", 41},
      {41, 35, "N :先端抵抗Ｎ値                         qu:粘性土部分の１軸圧縮強度の平均値", 75},
      {41, 36, "Ap:杭先端の全断面積(m2)                 Lc:粘性土部分にある杭長(m)", 66},
      {41, 37, "_", 1},
      {41, 38, "Ns:砂質土部分の実測Ｎ値の平均値         φ:杭の周長(m)", 54},
      {41, 39, "Ls:砂質土部分にある杭長(m)              W :杭体の自重(kN)", 57},
      {40, 40, "τs:砂質中の極限摩擦度(kN/m2)           τc:粘性土中の極限摩擦度(kN/m2)", 71},
  };
  EXPECT_EQ(s.layout.texts.size(), std::size(texts));
  for (const auto& t : texts) {
    SCOPED_TRACE(t.row);
    EXPECT_EQ(text_at(s, t.col, t.row), bytes(t.text));
    EXPECT_EQ(text_at(s, t.col, t.row).size(), t.length);
  }
  // The method list's dots are single bytes 0xA5; the placeholders lie one column right of
  // their fields; the underscores stand over N, Ns and qu.
  const std::string methods = text_at(s, 54, 4), a = text_at(s, 40, 31), b = text_at(s, 40, 33);
  for (size_t i : {7u, 12u, 24u}) EXPECT_EQ(static_cast<uint8_t>(methods[i]), 0xA5) << i;
  const int fields[] = {76, 77, 78, 79, 80, 81};
  for (int f : fields) EXPECT_EQ(a.substr(static_cast<size_t>(s.fields[f].col + 1 - 40), 4), "xx.x") << f;
  EXPECT_EQ(b.substr(static_cast<size_t>(s.fields[84].col + 1 - 40), 4), "xx.x");
  const std::string over_a = text_at(s, 40, 30), over_b = text_at(s, 40, 32);
  for (int col : {72, 85, 105}) EXPECT_EQ(over_a[static_cast<size_t>(col - 40)], '_') << col;
  EXPECT_EQ(a.substr(72 - 40, 1), "N");
  EXPECT_EQ(a.substr(85 - 40, 2), "Ns");
  EXPECT_EQ(a.substr(105 - 40, 2), "qu");
  EXPECT_EQ(over_b[64 - 40], '_');
  EXPECT_EQ(b.substr(64 - 40, 1), "N");
}

// Bounds written with <= accept themselves, those written with < reject themselves; the
// converted fields compare the typed value.
TEST(MasFormula5, Bounds) {
  auto e = std::make_unique<PileMasterEntry>();
  const MasScreen& s = mas_screen_5();
  const struct {
    int field;
    const char* typed;
    int result;
  } cases[] = {
      {16, "9999.9", 0}, {16, "10000", 1}, {56, "9999.9", 0}, {66, "99999.9", 0}, {66, "100000", 1},
      {82, "899999", 0}, {82, "900000", 1}, {4, "9999.9", 0},  {4, "10000", 1},    {76, "999.9", 0},
      {76, "1000", 1},   {77, "9999", 0},   {81, "10000", 1},  {84, "999.9", 0},   {84, "1000", 1},
      {6, "99.9", 0},    {6, "100", 1},     {83, "999", 0},    {5, "999.9", 0},    {5, "1000", 1},
      {2, "3", 0},       {2, "4", 1},       {2, "a", 1},       {3, "2", 0},        {3, "3", 1},
      {75, "-1", 1},     {75, "0", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.field << " \"" << c.typed << "\"");
    fill_entry(e.get());
    e->sel_b = 1;
    e->sel_c = 1;
    mas_set_cur_entry(e.get());
    const auto before = std::make_unique<PileMasterEntry>(*e);
    FieldRecord r = s.fields[static_cast<size_t>(c.field)];
    std::snprintf(r.value, kFeText, "%s", c.typed);
    EXPECT_EQ(mas_formula_store(s, c.field, &r, true), c.result);
    EXPECT_EQ(std::memcmp(e.get(), before.get(), sizeof *e) == 0, c.result == 1);
  }
}

TEST(MasFormula5, StoredValues) {
  auto e = std::make_unique<PileMasterEntry>();
  fill_entry(e.get());
  mas_set_cur_entry(e.get());
  const MasScreen& s = mas_screen_5();
  auto store = [&](int field, const char* typed, bool was_typed = true) {
    FieldRecord r = s.fields[static_cast<size_t>(field)];
    std::snprintf(r.value, kFeText, "%s", typed);
    mas_formula_store(s, field, &r, was_typed);
    return std::string(r.value);
  };
  // A reduction of 9999.9 kN is about 1019.71 t.
  EXPECT_EQ(store(16, "9999.9"), "9999.9");
  EXPECT_EQ(e->num[pile_size_item(1, 2)], stored_as(9999.9, 0.10197162129779283L));
  EXPECT_NEAR(e->num[pile_size_item(1, 2)], 1019.71, 0.01);
  // A modulus of 98.0665 N/mm2 is 1.0 tf/cm2, shown right-aligned in seven cells.
  EXPECT_EQ(store(82, "98.0665"), "   98.1");
  EXPECT_EQ(e->num[41], 1.0f);
  // A letter in the method code is refused.
  e->sel_b = 2;
  EXPECT_EQ(store(2, "x"), "2");
  EXPECT_EQ(e->sel_b, 2);
  // A c1 of 123.45 prints six characters; the editor cuts it to five while the field is
  // edited, and passing the field keeps the entry's value and its whole text.
  e->num[16] = 123.45f;
  EXPECT_EQ(store(76, "123.4", false), "123.45");
  EXPECT_EQ(e->num[16], 123.45f);
  // The ground capacity of column 10 lies in the second block at column 94 - 3.
  EXPECT_EQ(store(75, "500"), "  500.0");
  EXPECT_EQ(e->num[pile_size_item(10, 13)], stored_as(500, 0.10197162129779283L));
}

TEST_F(Screens, Kind5TraceAndNoCaption) {
  ks_in_si = 1;
  testing::internal::CaptureStdout();
  run(mas01_formula_5, "grab\nkey Escape\n");
  const plat::Surface none = g_grab;
  entry_.entry_pile_type_no = 5;
  run(mas01_formula_5, "grab\nkey Escape\n");
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "AAAAAAAAAAA  Ks_in_si[1]\nAAAAAAAAAAA  Ks_in_si[1]\n");
  // Row 4 from column 40 looks the same whatever the entry's pile type.
  EXPECT_EQ(cells(g_grab, 40, 4, 27), cells(none, 40, 4, 27));
  // A value typed in: method 3, a c1 of 2.5 (Enter on 84 comes back to field 0).
  run(mas01_formula_5, click(mas_screen_5().fields[2]) + keys("3") + "key Enter\n" +
                           click(mas_screen_5().fields[76]) + keys("2.5") + "key Escape\n");
  EXPECT_EQ(entry_.sel_b, 3);
  EXPECT_EQ(entry_.num[16], 2.5f);
}

// Values printed wider than their cells stay whole in the entry and on the screen when
// their fields are passed: c1 of 123.45, a modulus of 2000 tf/cm2 (196133 N/mm2).
TEST_F(Screens, Kind5WalkingKeepsWideValues) {
  entry_.num[16] = 123.45f;
  entry_.num[41] = 2000.0f;
  const PileMasterEntry before = entry_;
  std::string script;
  for (int i = 0; i < 86; ++i) script += "key Enter\n";
  run(mas01_formula_5, script + "key Escape\n");
  EXPECT_EQ(std::memcmp(&entry_, &before, sizeof entry_), 0);
  EXPECT_STREQ(mas_screen_5().fields[76].value, "123.45");
  EXPECT_STREQ(mas_screen_5().fields[82].value, "196133.0");
}

}  // namespace
