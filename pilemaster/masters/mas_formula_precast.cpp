// Formula screens of the precast piles: kinds 1 and 2 (prestressed high-strength concrete),
// kind 3 (steel pipe), kind 4 (steel-pipe-encased concrete) and kind 7 (prestressed concrete
// with reinforcing bars). They share the formula line of the long-term allowable bearing
// capacity with its six coefficients, its legend and the size table's common lines.
#include <cstddef>

#include "pilemaster/masters/mas_formula.h"
#include "pilemaster/masters/mas_menu.h"

namespace {

constexpr int kName = offsetof(PileMasterEntry, entry_name);
constexpr int kShortName = offsetof(PileMasterEntry, entry_short_name);
constexpr int kSelA = offsetof(PileMasterEntry, sel_a);
constexpr int kSelE = offsetof(PileMasterEntry, sel_e);

// A code accepted from low to high.
MasValue code_from(int offset, int low, int high) {
  MasValue v = mas_code(offset, high);
  v.low = low;
  return v;
}

// The formula title and line (at title_row and the row below), the headings of the two
// blocks and the legend. The dots of the formula are the half-width middle dot.
std::vector<MasText> ra_texts(int title_row) {
  return {
      {68, 11, "[ 1 ]       [ 2 ]       [ 3 ]       [ 4 ]       [ 5 ]"},
      {68, 21, "[ 6 ]       [ 7 ]       [ 8 ]       [ 9 ]       [ 10 ]"},
      {41, title_row, "長期許容支持力算定式（kN）    _            _                   _                "},
      {41, title_row + 1, "  Ra = 1.0/3.0･{ xx.x ･ xx.x ･N･Ap+( xx.x ･Ns･Ls/ xx.x + xx.x ･qu･Lc/ xx.x )･φ}"},
      {41, 33, "_                                       _"},
      {41, 34, "N:先端抵抗Ｎ値                          qu:粘性土部分の１軸圧縮強度の平均値"},
      {41, 35, "Ap:杭先端の全断面積(m2)                 Lc:粘性土部分にある杭長(m)"},
      {41, 36, "_"},
      {41, 37, "Ns:砂質土部分の実測Ｎ値の平均値         φ:杭の周長(m)"},
      {41, 38, "Ls:砂質土部分にある杭長(m)"},
      {41, 40, "※長さ径比低減率は、Ｌ／ｄ－ａのａの値を入力します。"},
  };
}

void add_names(std::vector<MasFieldLayout>* fields) {
  fields->push_back({0, 40, 2, "名  称 :", 50, 2, 48, "%s", mas_text(kName, 48)});
  fields->push_back({1, 40, 3, "略名称 :", 50, 3, 24, "%s", mas_text(kShortName, 24)});
}

// The six coefficients first .. first + 5 of the formula line in the given row: each drawn
// over its "xx.x", one column to the left and one cell wider.
void add_coefficients(std::vector<MasFieldLayout>* fields, int first, int row) {
  const int cols[] = {57, 64, 77, 90, 97, 110};
  for (int i = 0; i < 6; ++i) fields->push_back({first + i, 0, 0, "", cols[i], row, 5, "%5.1f", mas_number(16 + i, 999.9)});
}

std::vector<int> range(int first, int last) {
  std::vector<int> v;
  for (int i = first; i <= last; ++i) v.push_back(i);
  return v;
}

constexpr int kRight6 = mas_right_at_h5(6), kRight5 = mas_right_at_h5(5), kRight4 = mas_right_at_h5(4),
              kRight8 = mas_right_at_h5(8), kRight10 = mas_right_at_h5(10);

MasLineLayout diameter_line(int base, int row) {
  return {base, "杭径(mm)", nullptr, row, kRight6, 6, "%6.1f", 0, 9999.9};
}
// The pile's long-term and short-term and the ground's long-term bearing capacities, from the
// first one's row down.
void add_capacity_lines(std::vector<MasLineLayout>* lines, int base, int row, const char* long_term,
                        const char* long_term2) {
  lines->push_back({base, long_term, long_term2, row, kRight6, 6, "%6.1f", 11, 9999.9, kMasForce});
  lines->push_back({base + 10, "                   短期", nullptr, row + 1, kRight6, 6, "%6.1f", 12, 9999.9, kMasForce});
  lines->push_back({base + 20, "地盤許容支持力(kN) 長期", nullptr, row + 2, kRight6, 6, "%6.1f", 13, 9999.9, kMasForce});
}
MasLineLayout area_line(int base, int row) {
  return {base, "杭有効断面積(cm2)    Ae", nullptr, row, kRight6, 6, "%6.1f", 8, 9999.9};
}
// Area, second moment and the three bearing capacities, from the area's row down.
void add_section_and_capacity_lines(std::vector<MasLineLayout>* lines, int base, int row,
                                    const char* long_term2 = nullptr) {
  lines->push_back(area_line(base, row));
  lines->push_back({base + 10, "杭２次モーメント(cm4)Ie", nullptr, row + 1, kRight10, 10, "%10.1f", 9, 99999999.9});
  add_capacity_lines(lines, base + 20, row + 2, "許容支持力(kN)     長期", long_term2);
}

// What the three screens share: the texts, the caption, the names, the two blocks of five
// sub-rows ten rows apart, and the formula's coefficients.
MasScreenLayout precast_layout(int count, int title_row, int first_coefficient) {
  MasScreenLayout s = {};
  s.count = count;
  s.texts = ra_texts(title_row);
  s.caption_col = 40;
  s.caption_row = 4;
  add_names(&s.fields);
  add_coefficients(&s.fields, first_coefficient, title_row + 1);
  mas_five_and_five(&s, 68);
  s.block2_rows = 10;
  s.order_tail = range(first_coefficient, first_coefficient + 5);
  return s;
}

MasScreenLayout layout_1() {
  MasScreenLayout s = precast_layout(85, 30, 78);
  s.texts.push_back({52, 5, "[ 1:A種 2:B種 3:C種 4:D種 5:E種 6:F種 ]"});
  s.fields.push_back({2, 40, 5, "杭種２ :", 50, 5, 1, "%d", mas_code(kSelA, 6)});
  s.fields.push_back({84, 95, 5, "ヤング係数(Ｃ)  9999.9 N/mm2", 110, 5, 7, "%7.1f", mas_number(41, 999999.9, kMasModulus)});
  s.fields.push_back({3, 60, 7, "コンクリート強度 99999.9  N/mm2 ", 77, 7, 7, "%7.1f", mas_number(4, 9999.9, kMasStress)});
  s.fields.push_back({4, 60, 8, "プレストレス量    9999.99 N/mm2 ", 78, 8, 7, "%7.2f", mas_number(0, 999.99, kMasStress)});
  s.fields.push_back({5, 95, 7, "長さ径比低減率     999 ", 114, 7, 3, "%3.0f", mas_number(12, 999)});
  s.fields.push_back({6, 95, 8, "長さ径比限界       999.9", 114, 8, 5, "%5.1f", mas_number(11, 999.9)});
  s.fields.push_back({7, 95, 9, "継手低減            99 %", 115, 9, 2, "%2.0f", mas_number(13, 99)});
  s.lines.push_back(diameter_line(8, 12));
  s.lines.push_back({18, "杭厚(mm)", nullptr, 13, kRight6, 6, "%6.1f", 1, 9999.9});
  add_section_and_capacity_lines(&s.lines, 28, 14);
  s.order_head = {0, 1, 2, 84, 3, 4, 5, 6, 7};
  return s;
}

MasScreenLayout layout_3() {
  MasScreenLayout s = precast_layout(85, 30, 78);
  s.fields.push_back({84, 95, 5, "ヤング係数(Ｓ)999999.9 N/mm2", 109, 5, 8, "%8.1f", mas_number(42, 999999.9, kMasModulus)});
  s.fields.push_back({2, 60, 7, "鋼材強度    99999.9  N/mm2", 72, 7, 7, "%7.1f", mas_number(1, 9999.9, kMasStress)});
  s.fields.push_back({3, 60, 8, "腐食しろ外    999.99 mm", 74, 8, 6, "%6.2f", mas_number(2, 999.99)});
  s.fields.push_back({4, 60, 9, "腐食しろ内    999.99 mm", 74, 9, 6, "%6.2f", mas_number(3, 999.99)});
  s.fields.push_back({5, 95, 7, "長さ径比低減率   999 ", 112, 7, 3, "%3.0f", mas_number(12, 999)});
  s.fields.push_back({6, 95, 8, "長さ径比限界     999.9", 112, 8, 6, "%5.1f", mas_number(11, 999.9)});  // six cells
  s.fields.push_back({7, 95, 9, "継ぎ手低減        99 %", 113, 9, 2, "%2.0f", mas_number(13, 99)});
  s.lines.push_back(diameter_line(8, 12));
  s.lines.push_back({18, "杭厚(mm)", nullptr, 13, kRight5, 5, "%5.1f", 1, 999.9});
  add_section_and_capacity_lines(&s.lines, 28, 14);
  s.order_head = {0, 1, 84, 2, 3, 4, 5, 6, 7};
  return s;
}

MasScreenLayout layout_4() {
  MasScreenLayout s = precast_layout(96, 31, 90);  // the formula one row lower, below the longer blocks
  s.fields.push_back({2, 95, 4, "ヤング係数(Ｃ) 99999.9 N/mm2", 110, 4, 7, "%7.1f", mas_number(41, 999999.9, kMasModulus)});
  s.fields.push_back({3, 95, 5, "          (Ｓ)999999.9 N/mm2", 109, 5, 8, "%8.1f", mas_number(42, 999999.9, kMasModulus)});
  s.fields.push_back({4, 55, 7, "コンクリート強度  99999.9  N/mm2", 73, 7, 7, "%7.1f", mas_number(4, 9999.9, kMasStress)});
  s.fields.push_back({5, 55, 8, "鋼材強度          99999.9  N/mm2", 73, 8, 7, "%7.1f", mas_number(1, 9999.9, kMasStress)});
  s.fields.push_back({6, 55, 9, "腐食しろ外          999.99 mm", 75, 9, 6, "%6.2f", mas_number(2, 999.99)});
  s.fields.push_back({7, 95, 7, "長さ径比低減率   999 ", 112, 7, 3, "%3.0f", mas_number(12, 999)});
  s.fields.push_back({8, 95, 8, "長さ径比限界     999.9", 112, 8, 6, "%5.1f", mas_number(11, 999.9)});  // six cells
  s.fields.push_back({9, 95, 9, "継ぎ手低減        99 %", 113, 9, 2, "%2.0f", mas_number(13, 99)});
  s.lines.push_back(diameter_line(10, 12));
  s.lines.push_back({20, "厚さ(mm)", nullptr, 13, kRight5, 5, "%5.1f", 1, 999.9});
  s.lines.push_back({30, "鋼管厚(mm)", nullptr, 14, kRight4, 4, "%4.1f", 16, 99.9});
  // Block 2's long-term label holds one full-width blank for two half-width ones.
  add_section_and_capacity_lines(&s.lines, 40, 15, "許容支持力(kN)　   長期");
  s.order_head = range(0, 9);
  return s;
}

// Kind 7, prestressed concrete piles with reinforcing bars: no caption; the company and the
// pile class as codes beside their lists; four moduli; the initial tensioning stress per size.
MasScreenLayout layout_7() {
  MasScreenLayout s = precast_layout(100, 31, 90);
  s.caption_col = -1;
  s.texts.push_back({52, 4, "[ 1:ＭＺ 2:ＴＡＦＣＯ ]"});
  s.texts.push_back({52, 5, "[ 1:Ⅰ種 2:Ⅱ種 3:Ⅲ種 4:Ⅳ種 5:Ⅴ種 6:Ⅵ種 ]"});
  s.fields.push_back({99, 40, 4, "会社   :", 50, 4, 1, "%d", code_from(kSelE, 1, 2)});
  s.fields.push_back({97, 40, 5, "杭種   :", 50, 5, 1, "%d", code_from(kSelA, 1, 6)});
  s.fields.push_back({2, 40, 6, "ヤング係数(Ｃ) 99999.9 N/mm2", 55, 6, 7, "%7.1f", mas_number(41, 999999.9, kMasModulus)});
  s.fields.push_back({96, 70, 6, "(Ｃ)脱型時  99999.9 N/mm2", 82, 6, 7, "%7.1f", mas_number(44, 999999.9, kMasModulus)});
  s.fields.push_back({3, 40, 7, "          (Ｓ) 99999.9 N/mm2", 55, 7, 7, "%7.1f", mas_number(42, 999999.9, kMasModulus)});
  s.fields.push_back({4, 70, 7, "(ＰＣ)      99999.9 N/mm2", 82, 7, 7, "%7.1f", mas_number(43, 999999.9, kMasModulus)});
  s.fields.push_back({5, 40, 8, "コンクリート強度   99999.9  N/mm2", 59, 8, 7, "%7.1f", mas_number(4, 9999.9, kMasStress)});
  s.fields.push_back({98, 40, 9, "プレストレス量      9999.99 N/mm2 ", 60, 9, 7, "%7.2f", mas_number(0, 999.99, kMasStress)});
  s.fields.push_back({6, 40, 10, "鉄筋許容引張応力度 99999.9  N/mm2", 59, 10, 7, "%7.1f", mas_number(1, 9999.9, kMasStress)});
  s.fields.push_back({7, 80, 8, "長さ径比低減率   999 ", 97, 8, 3, "%3.0f", mas_number(12, 999)});
  s.fields.push_back({8, 80, 9, "長さ径比限界     999.9", 97, 9, 6, "%5.1f", mas_number(11, 999.9)});  // six cells
  s.fields.push_back({9, 80, 10, "継ぎ手低減        99 %", 98, 10, 2, "%2.0f", mas_number(13, 99)});
  s.lines.push_back(diameter_line(10, 12));
  s.lines.push_back({20, "厚さ(mm)", nullptr, 13, kRight5, 5, "%5.1f", 1, 999.9});
  s.lines.push_back(area_line(30, 14));
  s.lines.push_back({40, "杭２次モーメント(cm4)Ie", nullptr, 15, kRight8, 8, "%8.1f", 9, 99999999.9});
  // Stored in kgf/cm2, shown and typed in N/cm2: the factors of the force pair.
  s.lines.push_back({50, "初期緊張応力度(N/cm2)", nullptr, 16, kRight8, 8, "%8.1f", 15, 999999.9, kMasForce});
  // The long-term label holds one full-width blank in both blocks.
  add_capacity_lines(&s.lines, 60, 17, "許容支持力(kN)　   長期", nullptr);
  s.order_head = {0, 1, 99, 97, 2, 96, 3, 4, 5, 98, 6, 7, 8, 9};
  return s;
}

}  // namespace

MasScreen& mas_screen_1() {
  static MasScreen screen = mas_formula_build(layout_1());
  return screen;
}
MasScreen& mas_screen_3() {
  static MasScreen screen = mas_formula_build(layout_3());
  return screen;
}
MasScreen& mas_screen_4() {
  static MasScreen screen = mas_formula_build(layout_4());
  return screen;
}

int mas01_formula_1(PileMasterEntry* entry) {
  mas_formula_open(&mas_screen_1(), entry);
  return mas_formula_edit(&mas_screen_1(), mas01_formula_1_check);
}
int mas01_formula_1_check(int field, FieldRecord* record) {
  return mas_formula_store(mas_screen_1(), field, record, fe_typed());
}

int mas01_formula_3(PileMasterEntry* entry) {
  mas_formula_open(&mas_screen_3(), entry);
  return mas_formula_edit(&mas_screen_3(), mas01_formula_3_check);
}
int mas01_formula_3_check(int field, FieldRecord* record) {
  return mas_formula_store(mas_screen_3(), field, record, fe_typed());
}

int mas01_formula_4(PileMasterEntry* entry) {
  mas_formula_open(&mas_screen_4(), entry);
  return mas_formula_edit(&mas_screen_4(), mas01_formula_4_check);
}
int mas01_formula_4_check(int field, FieldRecord* record) {
  return mas_formula_store(mas_screen_4(), field, record, fe_typed());
}

MasScreen& mas_screen_7() {
  static MasScreen screen = mas_formula_build(layout_7());
  return screen;
}
// A company code of 0 becomes 1 before the fields are filled, and stays so in the entry even
// when nothing is typed.
int mas01_formula_7(PileMasterEntry* entry) {
  if (entry->sel_e == 0) entry->sel_e = 1;
  mas_formula_open(&mas_screen_7(), entry);
  return mas_formula_edit(&mas_screen_7(), mas01_formula_7_check);
}
// The company field stores 1 or 2 into the entry like the class field, so that what is typed
// there is not lost.
int mas01_formula_7_check(int field, FieldRecord* record) {
  return mas_formula_store(mas_screen_7(), field, record, fe_typed());
}
