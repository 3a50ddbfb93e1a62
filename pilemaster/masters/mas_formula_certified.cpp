// Formula screen of kind 9, the certified construction methods of precast piles: names and
// certification, the constants of concrete and steel, twelve lines of ten pile sizes, and
// the constants of the bearing capacity formula with and without a fixing liquid, whose
// alpha lines show four of the constants a second time (echo texts).
#include <cstddef>

#include "pilemaster/host/xw_screen.h"
#include "pilemaster/masters/mas_formula.h"
#include "pilemaster/masters/mas_menu.h"

namespace {

constexpr int kEchoFg = 156, kEchoBg = 40;

// The fields whose value texts stand again inside the alpha lines, and where.
struct Echo {
  int field;
  int places;
  MasText at[2];
};
const Echo kEchoes[] = {
    {99, 1, {{48, 38, nullptr}, {}}},                    // case a), alpha1
    {102, 2, {{95, 37, nullptr}, {88, 38, nullptr}}},  // case a), b1
    {105, 1, {{48, 42, nullptr}, {}}},                   // case b), alpha1
    {108, 2, {{95, 41, nullptr}, {88, 42, nullptr}}},  // case b), b1
};

void draw_echo(const Echo& echo, const FieldRecord& field) {
  for (int i = 0; i < echo.places; ++i) xw_text(0, 8 * echo.at[i].col, 16 * echo.at[i].row, field.value);
}

MasScreenLayout layout_9() {
  MasScreenLayout s = {};
  s.count = 152;
  s.texts = {
      {68, 9, "[ 1 ]       [ 2 ]       [ 3 ]       [ 4 ]       [ 5 ]"},
      {68, 22, "[ 6 ]       [ 7 ]       [ 8 ]       [ 9 ]       [ 10 ]"},
      {40, 35, "ａ)周辺固定液使用時 _"},
      {41, 36, "  Ra = 1.0/3.0･{α･N･Ap+( xx.x ･Ns･Ls/ xx.x + xx.x ･qu･Lc/ xx.x )･φ}"},
      {41, 37, "  α = xx.x                                  ( l/D ≦ xx.x )"},
      {41, 38, "  α = xx.x - xx.x / xx.x ･(l/D- xx.x )      ( xx.x ＜ l/D ≦ xxx.x )"},
      {40, 39, "ｂ)周辺固定液未使用 _"},
      {41, 40, "  Ra = 1.0/3.0･{α･N･Ap+ xx.x ･l･φ}                            "},
      {41, 41, "  α = xx.x                                  ( l/D ≦ xx.x ) "},
      {41, 42, "  α = xx.x - xx.x / xx.x ･(l/D- xx.x )      ( xx.x ＜ l/D ≦ xxx.x )"},
  };
  s.caption_col = 40;
  s.caption_row = 4;
  s.fields = {
      {0, 40, 1, "名  称   :", 51, 1, 48, "%s", mas_text(offsetof(PileMasterEntry, entry_name), 48)},
      {1, 40, 2, "略名称   :", 51, 2, 24, "%s", mas_text(offsetof(PileMasterEntry, entry_short_name), 24)},
      {2, 40, 3, "認定番号 :", 51, 3, 28, "%s", mas_text(offsetof(PileMasterEntry, entry_cert_no), 28)},
      {3, 81, 3, "認定日 :", 91, 3, 24, "%s", mas_text(offsetof(PileMasterEntry, entry_cert_date), 24)},
      {4, 81, 4, "杭種２ :    [ 1種～6種 ]", 91, 4, 1, "%d", mas_code(offsetof(PileMasterEntry, sel_a), 6)},
      {5, 40, 5, "ﾔﾝｸﾞ係数(Ｃ)  9999.9(N/mm2)", 53, 5, 6, "%6.1f", mas_number(41, 999999.9, kMasModulus)},
      {110, 40, 6, "  脱型時(Ｃ) 99999.9(N/mm2)", 53, 6, 7, "%7.1f", mas_number(44, 999999.9, kMasModulus)},
      {6, 40, 7, "        (Ｓ)  9999.9(N/mm2)", 54, 7, 6, "%6.1f", mas_number(42, 999999.9, kMasModulus)},
      {111, 40, 8, "      (ＰＣ) 99999.9(N/mm2)", 53, 8, 7, "%7.1f", mas_number(43, 999999.9, kMasModulus)},
      {7, 69, 5, "ｺﾝｸﾘｰﾄ強度 99999.9 (N/mm2)", 80, 5, 7, "%7.1f", mas_number(4, 99999.9, kMasStress)},
      {8, 69, 6, "ﾌﾟﾚｽﾄﾚｽ量   9999.99(N/mm2)", 81, 6, 7, "%7.2f", mas_number(0, 9999.99, kMasStress)},
      {9, 69, 7, "鋼材強度   99999.9 (N/mm2)", 80, 7, 7, "%7.1f", mas_number(1, 9999.9, kMasStress)},
      {10, 69, 8, "腐食しろ外   999.99(mm)", 81, 8, 7, "%7.2f", mas_number(2, 999.99)},
      {11, 99, 5, "長さ径比低減率  999 ", 115, 5, 3, "%3.0f", mas_number(12, 999)},
      {12, 99, 6, "長さ径比限界    999.9", 115, 6, 5, "%5.1f", mas_number(11, 999.9)},
      {13, 99, 7, "継手低減         99 %", 116, 7, 2, "%2.0f", mas_number(13, 99)},
      {94, 99, 8, "固定液の使用 9 [1:する]", 112, 8, 1, "%1d", mas_code(offsetof(PileMasterEntry, sel_d), 1)},
  };
  // The formula constants: case a) C1-C4, alpha1, s1, s2, b1, b2; case b) C5, alpha1, s1, s2,
  // b1, b2.
  const struct {
    int field, col, row, num;
    double high;
  } constants[] = {
      {95, 66, 36, 22, 99.9},  {96, 79, 36, 23, 99.9},  {97, 86, 36, 24, 99.9},   {98, 99, 36, 25, 99.9},
      {99, 47, 37, 26, 99.9},  {100, 54, 38, 27, 99.9}, {101, 61, 38, 28, 99.9},  {102, 73, 38, 29, 99.9},
      {103, 103, 38, 30, 999.9}, {104, 65, 40, 31, 99.9}, {105, 47, 41, 35, 99.9}, {106, 54, 42, 36, 99.9},
      {107, 61, 42, 37, 99.9}, {108, 73, 42, 38, 99.9}, {109, 103, 42, 39, 999.9},
  };
  for (const auto& c : constants) s.fields.push_back({c.field, 0, 0, "", c.col, c.row, 5, "%5.1f", mas_number(c.num, c.high)});
  s.lines = {
      {14, "杭径(mm)", nullptr, 10, mas_right_at_h5(6), 6, "%6.1f", 0, 9999.9},
      {112, "節部杭径(mm)", nullptr, 11, mas_right_at_h5(6), 6, "%6.1f", 17, 9999.9},
      {24, "杭厚(mm)", nullptr, 12, mas_right_at_h5(5), 5, "%5.1f", 1, 999.9},
      {34, "鋼管厚(mm)", nullptr, 13, mas_right_at_h5(4), 4, "%4.1f", 16, 99.9},
      // One label over two rows for the two node distances.
      {122, "杭端から節部     （頭部）", nullptr, 14, mas_right_at_h5(5), 5, "%5.1f", 18, 999.9},
      {132, "までの寸法（mm） （先端部）", nullptr, 15, mas_right_at_h5(5), 5, "%5.1f", 19, 999.9},
      {44, "杭有効断面積(cm2)    Ae", nullptr, 16, mas_right_at_h5(6), 6, "%6.1f", 8, 9999.9},
      {54, "杭２次モーメント(cm4)Ie", nullptr, 17, mas_right_at_h5(10), 10, "%10.1f", 9, 99999999.9},
      // Initial prestress is stored and shown as typed (kgf/cm2).
      {142, "初期緊張応力度(kg/cm2)", nullptr, 18, mas_right_at_h5(10), 10, "%10.1f", 15, 999999.9},
      {64, "許容支持力(kN)     長期", nullptr, 19, mas_right_at_h5(6), 6, "%6.1f", 11, 9999.9, kMasForce},
      {74, "                   短期", nullptr, 20, mas_right_at_h5(6), 6, "%6.1f", 12, 9999.9, kMasForce},
      {84, "地盤許容支持力(kN) 長期", nullptr, 21, mas_right_at_h5(6), 6, "%6.1f", 13, 9999.9, kMasForce},
  };
  mas_five_and_five(&s, 68);
  s.block2_rows = 13;
  s.order_head = {0, 1, 2, 3, 4, 5, 110, 6, 111, 7, 8, 9, 10, 11, 12, 13, 94};
  for (int f = 95; f <= 109; ++f) s.order_tail.push_back(f);
  return s;
}

}  // namespace

MasScreen& mas_screen_9() {
  static MasScreen screen = mas_formula_build(layout_9());
  return screen;
}

int mas01_formula_9(PileMasterEntry* entry) {
  MasScreen& s = mas_screen_9();
  mas_formula_open(&s, entry);
  for (const Echo& e : kEchoes) draw_echo(e, s.fields[static_cast<size_t>(e.field)]);  // still 156 on 40
  return mas_formula_edit(&s, mas01_formula_9_check);
}

int mas01_formula_9_check(int field, FieldRecord* record) {
  xw_set_fg(kEchoFg);
  xw_set_bg(kEchoBg);
  const int result = mas_formula_store(mas_screen_9(), field, record, fe_typed());
  for (const Echo& e : kEchoes)
    if (e.field == field) draw_echo(e, *record);
  return result;
}
