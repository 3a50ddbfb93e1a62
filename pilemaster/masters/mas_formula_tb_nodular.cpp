// Formula screens of kind 6, the steel-pipe part of TB piles (two long-term capacity
// formulas, routes A and B; the second moment of area typed and shown in hundreds), and of
// kind 8, nodular piles (the capacity split into the tip resistance Rp and the shaft friction
// Rf, each coefficient drawn exactly over its placeholder; the node diameter and the
// distances from the pile ends to the nodes).
#include <cstddef>

#include "pilemaster/masters/mas_formula.h"
#include "pilemaster/masters/mas_menu.h"

namespace {

constexpr int kMasFormulaTbNodularName = offsetof(PileMasterEntry, entry_name);
constexpr int kMasFormulaTbNodularShortName = offsetof(PileMasterEntry, entry_short_name);
constexpr int kMasFormulaTbNodularSelA = offsetof(PileMasterEntry, sel_a);

void mas_formula_tb_nodular_add_names(std::vector<MasFieldLayout>* fields) {
  fields->push_back({0, 40, 2, "名  称 :", 50, 2, 48, "%s", mas_text(kMasFormulaTbNodularName, 48)});
  fields->push_back({1, 40, 3, "略名称 :", 50, 3, 24, "%s", mas_text(kMasFormulaTbNodularShortName, 24)});
}

// Kind 6's size values end at column h + 6, the second moment's two literal zeros included.
constexpr int right_at_h6(int printed) { return mas_right_at_h5(printed) + 1; }

MasScreenLayout layout_6() {
  MasScreenLayout s = {};
  s.count = 107;
  s.texts = {
      {68, 9, "[ 1 ]       [ 2 ]       [ 3 ]       [ 4 ]       [ 5 ]"},
      {68, 19, "[ 6 ]       [ 7 ]       [ 8 ]       [ 9 ]       [ 10 ]"},
      {40, 30, "長期許容支持力算定式（kN）                     "},
      {41, 31, "ルートA                        _            _                   _                "},
      {41, 32, "Ra = 1.0/3.0･{ xx.x ･ xx.x ･β･N･Ap+( xx.x ･Ns･Ls/ xx.x + xx.x ･qu･Lc/ xx.x )･φ}-W"},
      {41, 33, "ルートＢ               _                           "},
      {41, 34, "Ra = 1.0/3.0･{ xx.x･β･N･Ap+( τs･Ls + τc･Lc )･φ}-W"},
      {41, 35, "_                                       _"},
      {41, 36, "N:先端抵抗Ｎ値                          qu:粘性土部分の１軸圧縮強度の平均値"},
      {41, 37, "Ap:杭先端の全断面積(m2)                 Lc:粘性土部分にある杭長(m)"},
      {41, 38, "_"},
      {41, 39, "Ns:砂質土部分の実測Ｎ値の平均値         φ:杭の周長(m)"},
      {41, 40, "Ls:砂質土部分にある杭長(m)              W :杭体の自重(kN)"},
      {41, 41, "※長さ径比低減率は、Ｌ／ｄ－ａのａの値を入力します。"},
  };
  // The label of field 2 takes the caption's usual cells; the caption stands where nothing
  // else is drawn on this screen.
  s.caption_col = 80;
  s.caption_row = 3;
  mas_formula_tb_nodular_add_names(&s.fields);
  s.fields.push_back({2, 40, 4, "ヤング係数(Ｃ)    99999.9 N/mm2", 58, 4, 7, "%7.1f", mas_number(41, 999999.9, kMasModulus)});
  s.fields.push_back({3, 40, 5, "          (Ｓ)   999999.9 N/mm2", 57, 5, 8, "%8.1f", mas_number(42, 999999.9, kMasModulus)});
  s.fields.push_back({4, 40, 6, "コンクリート強度  99999.9 N/mm2 ", 58, 6, 7, "%7.1f", mas_number(4, 9999.9, kMasStress)});
  s.fields.push_back({5, 40, 7, "鋼材強度          99999.9 N/mm2", 58, 7, 7, "%7.1f", mas_number(1, 9999.9, kMasStress)});
  s.fields.push_back({6, 75, 4, "腐食しろ外       999.99 mm", 92, 4, 6, "%6.2f", mas_number(2, 999.99)});
  s.fields.push_back({7, 75, 5, "長さ径比低減率   999 ", 92, 5, 3, "%3.0f", mas_number(12, 999)});
  s.fields.push_back({8, 75, 6, "長さ径比限界     999.9", 92, 6, 6, "%5.1f", mas_number(11, 999.9)});  // six cells
  s.fields.push_back({9, 75, 7, "継ぎ手低減        99 %", 93, 7, 2, "%2.0f", mas_number(13, 99)});
  // Route A's six coefficients and route B's one, each one column left of its "xx.x" and one
  // cell wider; the first of route A only up to 9.99.
  const int route_a[] = {55, 62, 78, 91, 98, 111};
  s.fields.push_back({100, 0, 0, "", route_a[0], 32, 5, "%5.2f", mas_number(16, 9.99)});
  for (int i = 1; i < 6; ++i) s.fields.push_back({100 + i, 0, 0, "", route_a[i], 32, 5, "%5.1f", mas_number(16 + i, 999.9)});
  s.fields.push_back({106, 0, 0, "", 55, 34, 5, "%5.1f", mas_number(22, 999.9)});
  s.lines = {
      {10, "杭外径(mm)", nullptr, 10, right_at_h6(6), 6, "%6.1f", 0, 9999.9},
      {20, "鋼管厚(mm)", nullptr, 11, right_at_h6(4), 4, "%4.1f", 16, 99.9},
      // Seven cells of hundreds, then the literal "00"; the limit is on the typed hundreds.
      {30, "換算２次ﾓｰﾒﾝﾄ(cm4)   Ie", nullptr, 12, right_at_h6(9), 7, "%7.0f00", 9, 9999999, kMasHundreds},
      {40, "杭長さ径比低減(kN)L/d 9.0", nullptr, 13, right_at_h6(5), 5, "%5.1f", 2, 9999.9, kMasForce},
      {50, "                      8.0", nullptr, 14, right_at_h6(5), 5, "%5.1f", 3, 9999.9, kMasForce},
      {60, "                      7.0", nullptr, 15, right_at_h6(5), 5, "%5.1f", 4, 9999.9, kMasForce},
      {70, "                      6.0", nullptr, 16, right_at_h6(5), 5, "%5.1f", 5, 9999.9, kMasForce},
      {80, "                      5.0", nullptr, 17, right_at_h6(5), 5, "%5.1f", 6, 9999.9, kMasForce},
      {90, "地盤許容支持力(kN) 長期", nullptr, 18, right_at_h6(6), 6, "%6.1f", 13, 9999.9, kMasForce},
  };
  mas_five_and_five(&s, 68);
  s.block2_rows = 10;
  for (int f = 0; f <= 9; ++f) s.order_head.push_back(f);
  for (int f = 100; f <= 106; ++f) s.order_tail.push_back(f);
  return s;
}

constexpr int kMasFormulaTbNodularRight6 = mas_right_at_h5(6), kMasFormulaTbNodularRight5 = mas_right_at_h5(5), kMasFormulaTbNodularRight10 = mas_right_at_h5(10);

MasScreenLayout layout_8() {
  MasScreenLayout s = {};
  s.count = 115;
  s.texts = {
      {68, 9, "[ 1 ]       [ 2 ]       [ 3 ]       [ 4 ]       [ 5 ]"},
      {68, 20, "[ 6 ]       [ 7 ]       [ 8 ]       [ 9 ]       [ 10 ]"},
      {52, 5, "[ 1:A種 2:B種 3:C種]"},
      {40, 32, "長期許容支持力算定式(kN/本)_"},
      {40, 33, "杭先端支持力  : Rp = xxx.x･N･Ap  _                     _              _"},
      {40, 34, "杭周摩擦抵抗力: Rf = (xx.x + x.x･Ns)･Ls･φ+(xx.x + x.x･Nc)･Lc･φ+(x.x･Nh)･Lh･φ"},
      {40, 35, "長期許容支持力: Ra = 1.0/3.0･(Rp+Rf) "},
      {40, 36, "Ap:節部で囲まれた杭先端の閉塞断面積(m2) "},
      {40, 37, "φ:杭の周長(m)  _              _              _              _"},
      {40, 38, "平均Ｎ値        Ns:砂質土部分  Nc:粘性土部分  Nh:腐植土部分  N:先端部分"},
      {40, 39, "杭長(m)         Ls:砂質土部分  Lc:粘性土部分  Lh:腐植土部分"},
      {40, 40, "※長さ径比低減率は、Ｌ／ｄ－ａのａの値を入力します。"},
  };
  s.caption_col = 40;
  s.caption_row = 4;
  mas_formula_tb_nodular_add_names(&s.fields);
  s.fields.push_back({2, 40, 5, "杭種２ :", 50, 5, 1, "%d", mas_code(kMasFormulaTbNodularSelA, 3)});
  s.fields.push_back({84, 40, 6, "ヤング係数(Ｃ)   99999.9  N/mm2", 57, 6, 7, "%7.1f", mas_number(41, 999999.9, kMasModulus)});
  s.fields.push_back({3, 40, 7, "コンクリート強度 99999.9  N/mm2 ", 57, 7, 7, "%7.1f", mas_number(4, 9999.9, kMasStress)});
  s.fields.push_back({4, 40, 8, "プレストレス量    9999.99 N/mm2 ", 58, 8, 7, "%7.2f", mas_number(0, 999.99, kMasStress)});
  s.fields.push_back({5, 75, 7, "長さ径比低減率   999 ", 92, 7, 3, "%3.0f", mas_number(12, 999)});
  s.fields.push_back({6, 75, 8, "長さ径比限界     999.9", 92, 8, 5, "%5.1f", mas_number(11, 999.9)});
  s.fields.push_back({7, 100, 8, "継手低減     99 %", 113, 8, 2, "%2.0f", mas_number(13, 99)});
  // The coefficients lie exactly over their placeholders, each as wide as its own.
  s.fields.push_back({78, 0, 0, "", 61, 33, 5, "%5.1f", mas_number(16, 999.9)});
  const struct {
    int col, width;
    const char* format;
  } shaft[] = {{62, 4, "%4.1f"}, {69, 3, "%3.1f"}, {84, 4, "%4.1f"}, {91, 3, "%3.1f"}, {106, 3, "%3.1f"}};
  for (int i = 0; i < 5; ++i)
    s.fields.push_back({79 + i, 0, 0, "", shaft[i].col, 34, shaft[i].width, shaft[i].format, mas_number(17 + i, 99.9)});
  // The two distance lines share one label written over their two rows.
  s.lines = {
      {8, "軸部杭径(mm)", nullptr, 10, kMasFormulaTbNodularRight6, 6, "%6.1f", 0, 9999.9},
      {85, "節部杭径(mm)", nullptr, 11, kMasFormulaTbNodularRight6, 6, "%6.1f", 17, 9999.9},
      {18, "杭厚(mm)", nullptr, 12, kMasFormulaTbNodularRight6, 6, "%6.1f", 1, 9999.9},
      {95, "杭端から節部     （頭部）", nullptr, 13, kMasFormulaTbNodularRight5, 5, "%5.1f", 18, 999.9},
      {105, "までの寸法（mm） （先端部）", nullptr, 14, kMasFormulaTbNodularRight5, 5, "%5.1f", 19, 999.9},
      {28, "杭有効断面積(cm2)    Ae", nullptr, 15, kMasFormulaTbNodularRight6, 6, "%6.1f", 8, 9999.9},
      {38, "杭２次モーメント(cm4)Ie", nullptr, 16, kMasFormulaTbNodularRight10, 10, "%10.1f", 9, 99999999.9},
      {48, "許容支持力(kN)     長期", nullptr, 17, kMasFormulaTbNodularRight6, 6, "%6.1f", 11, 9999.9, kMasForce},
      {58, "                   短期", nullptr, 18, kMasFormulaTbNodularRight6, 6, "%6.1f", 12, 9999.9, kMasForce},
      {68, "地盤許容支持力(kN) 長期", nullptr, 19, kMasFormulaTbNodularRight6, 6, "%6.1f", 13, 9999.9, kMasForce},
  };
  mas_five_and_five(&s, 68);
  s.block2_rows = 11;
  s.order_head = {0, 1, 2, 84, 3, 4, 5, 6, 7};
  for (int f = 78; f <= 83; ++f) s.order_tail.push_back(f);
  return s;
}

}  // namespace

MasScreen& mas_screen_6() {
  static MasScreen screen = mas_formula_build(layout_6());
  return screen;
}
int mas01_formula_6(PileMasterEntry* entry) {
  mas_formula_open(&mas_screen_6(), entry);
  return mas_formula_edit(&mas_screen_6(), mas01_formula_6_check);
}
int mas01_formula_6_check(int field, FieldRecord* record) {
  return mas_formula_store(mas_screen_6(), field, record, fe_typed());
}

MasScreen& mas_screen_8() {
  static MasScreen screen = mas_formula_build(layout_8());
  return screen;
}
int mas01_formula_8(PileMasterEntry* entry) {
  mas_formula_open(&mas_screen_8(), entry);
  return mas_formula_edit(&mas_screen_8(), mas01_formula_8_check);
}
int mas01_formula_8_check(int field, FieldRecord* record) {
  return mas_formula_store(mas_screen_8(), field, record, fe_typed());
}
