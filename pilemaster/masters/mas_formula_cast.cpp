// Formula screen of kind 5, cast-in-place concrete piles: the construction method and the
// bearing stratum as codes, the concrete's constants, the coefficients of the two
// long-term bearing capacity formulas (routes A and B) and ten diameter columns, each with
// its reductions by length-to-diameter ratio and the ground's allowable bearing capacity.
#include <cstddef>
#include <cstdio>

#include "pilemaster/host/xs_host.h"
#include "pilemaster/masters/mas_formula.h"
#include "pilemaster/masters/mas_menu.h"
#include "pilemaster/shell/ks_main.h"

namespace {

MasScreenLayout layout_5() {
  MasScreenLayout s = {};
  s.count = 85;
  s.texts = {
      {68, 10, "[ 1 ]   [ 2 ]    [ 3 ]    [ 4 ]    [ 5 ]    [ 6 ]"},
      {68, 19, "[ 7 ]   [ 8 ]    [ 9 ]   [ 10 ]  "},
      {54, 4, "[ 1:ｱｰｽ･ﾍﾞﾉﾄ･ﾘﾊﾞｰｽ  2:BH･ﾐﾆｱｰｽ  3:深礎 ]"},
      {54, 5, "[ 1:礫層 2:砂層 ]"},
      {40, 29, "長期許容支持力算定式（kN）"},
      {40, 30, " ルートＡ                       _            _                   _                "},
      {40, 31, " Ra = 1.0/3.0･{ xx.x ･ xx.x ･β･N･Ap+( xx.x ･Ns･Ls/ xx.x + xx.x ･qu･Lc/ xx.x )･φ}-W"},
      {40, 32, " ルートＢ               _                           "},
      {40, 33, " Ra = 1.0/3.0･{ xx.x･β･N･Ap+( τs･Ls + τc･Lc )･φ}-W"},
      {41, 34, "_                                       _"},
      {41, 35, "N :先端抵抗Ｎ値                         qu:粘性土部分の１軸圧縮強度の平均値"},
      {41, 36, "Ap:杭先端の全断面積(m2)                 Lc:粘性土部分にある杭長(m)"},
      {41, 37, "_"},
      {41, 38, "Ns:砂質土部分の実測Ｎ値の平均値         φ:杭の周長(m)"},
      {41, 39, "Ls:砂質土部分にある杭長(m)              W :杭体の自重(kN)"},
      {40, 40, "τs:砂質中の極限摩擦度(kN/m2)           τc:粘性土中の極限摩擦度(kN/m2)"},
  };
  s.caption_col = -1;  // this screen names no pile type
  s.fields = {
      {0, 40, 2, "名    称 : ", 52, 2, 48, "%s", mas_text(offsetof(PileMasterEntry, entry_name), 48)},
      {1, 40, 3, "略 名 称 : ", 52, 3, 24, "%s", mas_text(offsetof(PileMasterEntry, entry_short_name), 24)},
      {2, 40, 4, "工    法 : ", 52, 4, 1, "%d", mas_code(offsetof(PileMasterEntry, sel_b), 3)},
      {3, 40, 5, "支持地盤 : ", 52, 5, 1, "%d", mas_code(offsetof(PileMasterEntry, sel_c), 2)},
      {82, 40, 6, "ヤング係数(Ｃ)   99999.9  N/mm2", 57, 6, 7, "%7.1f", mas_below(mas_number(41, 900000, kMasModulus))},
      {4, 40, 7, "コンクリート強度 99999.9  N/mm2 ", 57, 7, 7, "%7.1f", mas_number(4, 9999.9, kMasStress)},
      {83, 75, 7, "長さ径比低減率   999 ", 92, 7, 3, "%3.0f", mas_number(12, 999)},
      {5, 75, 8, "長さ径比限界     999.9", 92, 8, 5, "%5.1f", mas_number(11, 999.9)},
      // Route A's six coefficients and route B's one, over their placeholders.
      {76, 0, 0, "", 55, 31, 5, "%5.2f", mas_below(mas_number(16, 1000))},
      {77, 0, 0, "", 62, 31, 5, "%5.1f", mas_below(mas_number(17, 10000))},
      {78, 0, 0, "", 78, 31, 5, "%5.1f", mas_below(mas_number(18, 10000))},
      {79, 0, 0, "", 91, 31, 5, "%5.1f", mas_below(mas_number(19, 10000))},
      {80, 0, 0, "", 98, 31, 5, "%5.1f", mas_below(mas_number(20, 10000))},
      {81, 0, 0, "", 111, 31, 5, "%5.1f", mas_below(mas_number(21, 10000))},
      {84, 0, 0, "", 55, 33, 5, "%5.1f", mas_below(mas_number(22, 1000))},
  };
  // Every field of a column ends in column h + 3.
  s.lines = {
      {6, "杭径(m)", nullptr, 11, 0, 4, "%4.1f", 0, 99.9},
      {16, "杭長さ径比低減(kN)L/d 9.0", nullptr, 12, -2, 6, "%6.1f", 2, 10000, kMasForce, true},
      {26, "                      8.0", nullptr, 13, -2, 6, "%6.1f", 3, 10000, kMasForce, true},
      {36, "                      7.0", nullptr, 14, -2, 6, "%6.1f", 4, 10000, kMasForce, true},
      {46, "                      6.0", nullptr, 15, -2, 6, "%6.1f", 5, 10000, kMasForce, true},
      {56, "                      5.0", nullptr, 16, -2, 6, "%6.1f", 6, 10000, kMasForce, true},
      {66, "地盤許容支持力(kN)長期", nullptr, 17, -3, 7, "%7.1f", 13, 100000, kMasForce, true},
  };
  // Six columns in the first block, four in the second, nine rows lower.
  const int h[kPileSizeColumns] = {68, 76, 85, 94, 103, 112, 68, 76, 85, 94};
  for (int j = 0; j < kPileSizeColumns; ++j) {
    s.sub_col[j] = h[j];
    s.sub_block[j] = j < 6 ? 0 : 1;
  }
  s.block2_rows = 9;
  s.order_head = {0, 1, 2, 3, 82, 4, 83, 5};
  s.order_tail = {76, 77, 78, 79, 80, 81, 84};
  return s;
}

}  // namespace

MasScreen& mas_screen_5() {
  static MasScreen screen = mas_formula_build(layout_5());
  return screen;
}

int mas01_formula_5(PileMasterEntry* entry) {
  xs_trace("AAAAAAAAAAA  Ks_in_si[%d]\n", ks_in_si);
  mas_formula_open(&mas_screen_5(), entry);
  return mas_formula_edit(&mas_screen_5(), mas01_formula_5_check);
}

int mas01_formula_5_check(int field, FieldRecord* record) {
  return mas_formula_store(mas_screen_5(), field, record, fe_typed());
}
