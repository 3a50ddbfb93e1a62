// Pile items: the pile section results of the precast and steel piles, the shared pass that
// tells whether the project has piles of a section item's group, and the pile master detail
// of the master entries the pile lists use.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/platform/text.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ftpil.h"
#include "common/tables/k_psan.h"
#include "common/tables/kst.h"
#include "common/tables/pile_master.h"
#include "output/itemdata/idat_fd_frame.h"
#include "output/itemdata/idat_fd_piles.h"
#include "output/itemdata/idat_slots.h"
#include "output/shell/outp_memory.h"

namespace {

// Codes 169 and 603 split one result file, F_K_PSAN, by pile kind: 603 takes kind 5, and 169 takes
// the rest except kind 6. Code 108, the master detail, is tested directly in idat_fd_piles.
constexpr int kSectionsCode = 169;
constexpr int kCastInPlaceCode = 603;

// Pile kinds of the section results, numbered as the formula kinds of the pile masters.
constexpr int kCastInPlace = 5;
// Kind 6 belongs to neither section item: build_sections and build_cast_piles both pass it over,
// and idat_fd_pile_group_used does not count it. A project whose results are all of this kind
// therefore gets -1 for both codes.
constexpr int kSteelPipeCast = 6;

// The float at a byte offset of a section result.
template <int Offset>
float at(const KPsanRecord& r) {
  // Checked at compile time, so an offset that is misaligned or runs past the record does not
  // build: at<1124> needs a record of at least 1128 bytes. The check cannot tell whether the four
  // bytes there really hold a float, so an offset must be compared with the record layout when
  // either changes.
  static_assert(Offset >= 0 && Offset % 4 == 0 && Offset + 4 <= static_cast<int>(sizeof(KPsanRecord)));
  float v;
  // Copying the bytes avoids reading the record through a float pointer, which the aliasing rules
  // would not allow for members of another type.
  std::memcpy(&v, reinterpret_cast<const char*>(&r) + Offset, sizeof v);
  return v;
}

// The kind of a result row: a value the masters do not number counts as no kind.
int row_kind(const KPsanRecord& r) { return r.pile_type[0] > 8 ? 0 : r.pile_type[0]; }

// Indexed by row_kind, whose upper limit of 8 matches the last entry. Kinds 5 and 6 are blank
// because build_sections drops them before a name is needed; kind 0 is blank too, but its row is
// still written.
const char* const kIdatFdPilesKindNames[9] = {"      ", "ＰＨＣ", "ＰＨＣ", "Ｓ    ", "ＳＣ  ",
                                   "      ", "      ", "ＰＲＣ", "ＨＣ  "};

// An X and a Y value side by side under the direction heading.
template <int X, int Y>
void pair(FdRows& rows, int field, const KPsanRecord& r) {
  // The same offset may be given twice where one value holds for both directions, as in pair<508,
  // 508>; the number then appears in both columns.
  rows.text(field, " %8.2f    %8.2f", at<X>(r), at<Y>(r));
}
// Two capacity ratios, each marked when it passes 1.
template <int X, int Y>
void ratios(FdRows& rows, int field, const KPsanRecord& r) {
  // The mark follows the stored value, not the rounded print: 1.0004 shows as 1.000 with a star,
  // while exactly 1 has none.
  const float x = at<X>(r), y = at<Y>(r);
  rows.text(field, "  %1s %6.3f    %1s %6.3f", x > 1.0f ? "*" : " ", x, y > 1.0f ? "*" : " ", y);
}

// The group's horizontal force in X and Y (kN) as the pile groups hold it: the force a code 17
// or 18 names as resisted by no pile. 0 where the group or its record is not there.
void group_force(const KPsanRecord& r, float force[2]) {
  force[0] = force[1] = 0;
  KstRecord k;
  // The group number is 1-based and is checked before it serves as an index, so group 3 reads
  // values[2]. The early return leaves both forces at the zeros set above.
  if (r.group < 1 || r.group > kKstGroups || wfc_rcnt(F_KST) < 1 || !idat_read(F_KST, 0, k)) return;
  force[0] = k.values[r.group - 1][0];
  force[1] = k.values[r.group - 1][1];
}

// The verdict of a section result, from field on down the lines under it: its shortage note
// with every message, or OK where the pile was checked (complete data) and nothing fell
// short, so that a passed check shows its verdict.
void section_verdict(FdRows& rows, int field, const KPsanRecord& r) {
  // The forces matter only for codes 17 and 18, but they are read for every result because the
  // note builder takes them together with the codes.
  float lost[2];
  group_force(r, lost);
  std::vector<std::string> note = idat_fd_shortage_note(r.ng_codes, kKPsanNgCodes, lost);
  // idat_fd_shortage_note returns at least one line and pads the first to 24 bytes, so a note
  // without messages is a single line of blanks. Replacing its first two bytes gives OK followed
  // by 22 blanks and keeps the width.
  if (r.verdict == 1 && r.incomplete == 0 && note.size() == 1 && note[0].find_first_not_of(' ') == std::string::npos)
    note[0].replace(0, 2, "OK");
  // Each note line takes the next field number, and lines beyond kShortageNoteLines are dropped.
  // The verdict must therefore be the last item of a row, with that many field numbers free after
  // it.
  for (size_t i = 0; i < note.size() && i < kShortageNoteLines; ++i)
    rows.text(field + static_cast<int>(i), "%s", note[i].c_str());
}

// Writes one result into fields 0 to 34 and the verdict from 35 on. The kind changes what a field
// shows but not its number: a value that does not apply to the kind is printed as dashes instead
// of being left out, so the lines stay aligned between piles of different kinds.
void section_row(FdRows& rows, const KPsanRecord& r) {
  const int k = row_kind(r);
  const bool steel = k == 3, composite = k == 4, prc = k == 7;
  rows.text(0, "%s", idat_text(r.point_name).c_str());
  rows.text(1, "%s", kIdatFdPilesKindNames[k]);
  rows.text(2, "杭ﾘｽﾄNo=%2d", r.pile_list);
  rows.text(3, "杭径No =%2d", r.dia_no[0]);
  rows.text(4, "%2d-%6.1fφ  L=%7.2f", r.pile_count[0], at<4>(r), at<0>(r));
  if (composite)
    rows.text(5, "  t=%3.0f   ts=%4.1f", at<16>(r), at<28>(r));
  else
    rows.text(5, "  t=%3.0f   ts= ---", at<16>(r));
  if (steel)
    rows.text(6, "腐食しろ o=%4.1f i=%4.1f", at<40>(r), at<44>(r));
  else if (composite)
    rows.text(6, "腐食しろ o=%4.1f i= ---", at<40>(r));
  else
    rows.text(6, "腐食しろ o= --- i= ---");
  if (steel)
    rows.text(7, "Fc= --- Ft=%4.0f σe=%3.0f", at<96>(r), at<72>(r));
  else if (composite || prc)
    rows.text(7, "Fc=%4.0f Ft=%4.0f σe=%3.0f", at<84>(r), at<96>(r), at<72>(r));
  else
    rows.text(7, "Fc=%4.0f Ft= --- σe=%3.0f", at<84>(r), at<72>(r));
  rows.text(8, "Ae=%7.1f  So=%8.1f", at<100>(r), at<136>(r));
  rows.text(9, "Ie=%6.3E ", at<124>(r));
  if (steel)
    rows.text(10, "fc= ----   fb= ---- ");
  else if (k == 1 || k == 2 || k == 8)
    rows.text(10, "fc=%6.1f  fb=%6.1f", at<160>(r), at<148>(r));
  else
    rows.text(10, "fc=%6.1f  fb= ---- ", at<160>(r));
  if (steel || composite || prc)
    rows.text(11, "ft=%6.1f  fs=%6.1f", at<220>(r), at<232>(r));
  else
    rows.text(11, "ft= ----   fs= ---- ");
  // From here on each field holds an X and a Y column under this heading, so new lines need the
  // same column widths as pair and ratios.
  rows.text(12, "   Ｘ方向     Ｙ方向 ");
  rows.text(13, "    %2d          %2d", r.h_count[0][0], r.h_count[1][0]);
  pair<460, 472>(rows, 14, r);
  pair<1024, 1024>(rows, 15, r);
  pair<508, 508>(rows, 16, r);
  pair<520, 568>(rows, 17, r);
  pair<532, 580>(rows, 18, r);
  pair<484, 496>(rows, 19, r);
  pair<616, 664>(rows, 20, r);
  pair<712, 760>(rows, 21, r);
  pair<808, 856>(rows, 22, r);
  pair<1000, 1012>(rows, 23, r);
  // Composite and prestressed reinforced piles are checked against their allowable moments.
  if (composite || prc) {
    pair<616, 664>(rows, 24, r);
    pair<616, 664>(rows, 25, r);
    pair<292, 304>(rows, 26, r);
    pair<244, 256>(rows, 27, r);
  } else {
    // These two pairs stand two fields higher than in the branch above, which leaves 26 and 27 for
    // the two single-value pairs below. Both branches fill exactly fields 24 to 27, so the ratios
    // start at field 28 for every kind.
    pair<292, 304>(rows, 24, r);
    pair<244, 256>(rows, 25, r);
    if (steel) {
      pair<208, 208>(rows, 26, r);
      pair<220, 220>(rows, 27, r);
    } else {
      pair<160, 160>(rows, 26, r);
      pair<148, 148>(rows, 27, r);
    }
  }
  ratios<412, 424>(rows, 28, r);
  ratios<388, 400>(rows, 29, r);
  // Kinds 3 and 4 have one value for both directions here, the others one per direction. Field 33
  // makes the same split, and there kinds 3 and 4 repeat the value at offset 232 that field 11
  // prints as fs.
  if (steel || composite)
    pair<112, 112>(rows, 30, r);
  else
    pair<340, 352>(rows, 30, r);
  if (k == 1 || k == 2 || k == 7 || k == 8)
    pair<172, 172>(rows, 31, r);
  else
    rows.text(31, "   ----        ----  ");
  pair<1096, 1108>(rows, 32, r);
  if (steel || composite)
    pair<232, 232>(rows, 33, r);
  else
    pair<184, 196>(rows, 33, r);
  ratios<436, 448>(rows, 34, r);
  section_verdict(rows, 35, r);
}

// Item 603: the cast-in-place piles, their allowable stresses, main bars and forces.
int build_cast_piles(int row) {
  // The callback returns false for a record of another kind, for which it writes nothing, and true
  // once it has filled the fields. The line that rows has reached at the end is the result of the
  // item.
  FdRows rows(row);
  idat_fd_each_record<KPsanRecord>(F_K_PSAN, rows, [&](int32_t, const KPsanRecord& r) {
    if (row_kind(r) != kCastInPlace) return false;
    rows.text(0, "%s", idat_text(r.point_name).c_str());
    rows.text(1, "杭ﾘｽﾄNo=%2d", r.pile_list);
    rows.text(2, "杭径No =%2d", r.dia_no[0]);
    rows.text(3, "%2d-%6.1fφ  dt=%5.1f", r.pile_count[0], at<4>(r), r.dt);
    rows.text(4, "fcL=%5.2f  fcS=%5.2f", at<1036>(r), at<1040>(r));
    rows.text(5, "sfs=%6.3f", at<1044>(r));
    rows.text(6, "ftLt=%4.0f  ftLc=%4.0f", at<1048>(r), at<1052>(r));
    rows.text(7, "ftSt=%4.0f  ftSc=%4.0f", at<1056>(r), at<1060>(r));
    // The main bars at the pile head, then in the middle part.
    rows.text(8, "%3d-D%2d@%3.0f %3d-D%2d@%3.0f", r.bar_count[0], static_cast<int8_t>(r.bar_size[0]), at<1120>(r),
              r.bar_count[1], static_cast<int8_t>(r.bar_size[1]), at<1124>(r));
    rows.text(9, "   Ｘ方向     Ｙ方向 ");
    rows.text(10, "    %2d          %2d", r.h_count[0][0], r.h_count[1][0]);
    pair<1024, 1024>(rows, 11, r);
    pair<508, 508>(rows, 12, r);
    pair<520, 568>(rows, 13, r);
    pair<532, 580>(rows, 14, r);
    pair<616, 664>(rows, 15, r);
    pair<712, 760>(rows, 16, r);
    pair<808, 856>(rows, 17, r);
    pair<1000, 1012>(rows, 18, r);
    pair<1064, 1072>(rows, 19, r);
    pair<1068, 1076>(rows, 20, r);
    pair<1080, 1088>(rows, 21, r);
    pair<1084, 1092>(rows, 22, r);
    // The values at 1096 and 1108 are marked against the allowable sfs of field 5, not against 1
    // as in ratios, because they are stresses and not ratios. A value equal to sfs is not marked.
    const float sfs = at<1044>(r), tx = at<1096>(r), ty = at<1108>(r);
    rows.text(23, "%1s%8.2f   %1s%8.2f", tx > sfs ? "*" : " ", tx, ty > sfs ? "*" : " ", ty);
    section_verdict(rows, 24, r);
    return true;
  });
  return rows.line;
}

// Takes every kind except 5 and 6. A record whose kind number is above 8 is kept as kind 0 and
// still gets a row, in line with idat_fd_pile_group_used, which counts it as a pile of this item.
int build_sections(int row) {
  FdRows rows(row);
  idat_fd_each_record<KPsanRecord>(F_K_PSAN, rows, [&](int32_t, const KPsanRecord& r) {
    const int k = row_kind(r);
    if (k == kCastInPlace || k == kSteelPipeCast) return false;
    section_row(rows, r);
    return true;
  });
  return rows.line;
}

// The formula kinds and size rows of a master entry.
float entry_value(const PileMasterEntry& e, int offset) { return e.num[(offset - 140) / 4]; }
// Offsets are in bytes with four to a value, but the two readers count from different starts.
// entry_value counts from 140, so 204 gives num[16]; size_value counts from the start of size row
// i, so offset 44 of row 2 gives num[kPileSizeColumnBase + 2 * kPileSizeColumnItems + 11]. Neither
// checks the index.
float size_value(const PileMasterEntry& e, int i, int offset) {
  return e.num[kPileSizeColumnBase + kPileSizeColumnItems * i + offset / 4];
}

// Index 0 is a blank of fixed width for an entry without a class. This differs from an index
// outside the table, for which table_text gives an empty string.
const char* const kPileClassText[7] = {"    ", "Ａ種", "Ｂ種", "Ｃ種", "Ｄ種", "Ｅ種", "Ｆ種"};
const char* const kPrcClassText[7] = {"    ", "Ⅰ種", "Ⅱ種", "Ⅲ種", "Ⅳ種", "Ⅴ種", "Ⅵ種"};
const char* const kSupportLayerText[3] = {"    ", "礫層", "砂層"};

// A text of a table by an index from the master: an index the table does not hold has no text.
template <int N>
const char* table_text(const char* const (&table)[N], int index) {
  return index >= 0 && index < N ? table[index] : "";
}

// One line of a size table: its label and the size row offset of its values.
struct SizeLine {
  const char* label;
  // An offset above 127 does not fit the type, and the braced tables below would then fail to
  // compile. The largest in use is 76.
  int8_t offset;
};

// The order of the lines is the print order. A label that starts with blanks continues the one
// above it, so such lines have to stay together when a table is changed.
constexpr SizeLine kPhcSizes[] = {{"杭  径        (mm)", 0},  {"杭  厚        (mm)", 4},  {"杭有効断面積   Ae", 32},
                                  {"杭断面二次ﾓｰﾒﾝﾄIe", 36}, {"許容支持力   長期", 44}, {"             短期", 48},
                                  {"地盤許容支持力長期", 52}};
constexpr SizeLine kCompositeSizes[] = {{"杭  径        (mm)", 0},  {"杭  厚        (mm)", 4},
                                        {"鋼管厚        (mm)", 64}, {"杭有効断面積   Ae", 32},
                                        {"杭断面二次ﾓｰﾒﾝﾄIe", 36}, {"許容支持力   長期", 44},
                                        {"             短期", 48}, {"地盤許容支持力長期", 52}};
constexpr SizeLine kCastSizes[] = {{"杭  径         (m)", 0},   {"杭長さ径比低減 9.0", 8},  {"         (L/d) 8.0", 12},
                                   {"               7.0", 16}, {"               6.0", 20}, {"               5.0", 24},
                                   {"地盤許容支持力長期", 52}};
constexpr SizeLine kPipeCastSizes[] = {{"杭  径        (mm)", 0},  {"鋼管厚        (mm)", 64}, {"換算二次ﾓｰﾒﾝﾄ  Ie", 36},
                                       {"杭長さ径比低減 9.0", 8},  {"         (L/d) 8.0", 12}, {"               7.0", 16},
                                       {"               6.0", 20}, {"               5.0", 24}, {"地盤許容支持力長期", 52}};
constexpr SizeLine kPrcSizes[] = {{"杭  径        (mm)", 0},  {"杭  厚        (mm)", 4},  {"杭有効断面積   Ae", 32},
                                  {"杭断面二次ﾓｰﾒﾝﾄIe", 36}, {"初期緊張応力度", 60},     {"許容支持力   長期", 44},
                                  {"             短期", 48}, {"地盤許容支持力長期", 52}};
constexpr SizeLine kNodularSizes[] = {{"軸部杭径      (mm)", 0},  {"節部杭径      (mm)", 68}, {"杭　厚        (mm)", 4},
                                      {"杭端から節部(頭部)", 72}, {" までの寸法(先端部)", 76}, {"杭有効断面積   Ae", 32},
                                      {"杭断面二次ﾓｰﾒﾝﾄIe", 36}, {"許容支持力   長期", 44}, {"             短期", 48},
                                      {"地盤許容支持力長期", 52}};

template <int N>
void size_table(FdRows& rows, const PileMasterEntry& e, const SizeLine (&lines)[N]) {
  for (int r = 0; r < N; ++r) {
    rows.text(24 + 11 * r, "%s", lines[r].label);
    // Whether a column is in use is decided by the first value of its size row, whichever line is
    // being printed. In a used column a zero value therefore prints as 0.0, while an unused column
    // stays empty on every line.
    for (int i = 0; i < kPileSizeColumns; ++i)
      // Column i always belongs to size row i; a row not in use leaves its column empty.
      if (size_value(e, i, 0) > 0.00001f) rows.text(25 + 11 * r + i, "%10.1f", size_value(e, i, lines[r].offset));
  }
}

// Kinds 1 to 3 share one table and the others have their own. An unknown kind writes neither
// labels nor values.
void size_table_of(FdRows& rows, const PileMasterEntry& e, int kind) {
  switch (kind) {
    case 1:
    case 2:
    case 3:
      size_table(rows, e, kPhcSizes);
      break;
    case 4:
      size_table(rows, e, kCompositeSizes);
      break;
    case 5:
      size_table(rows, e, kCastSizes);
      break;
    case 6:
      size_table(rows, e, kPipeCastSizes);
      break;
    case 7:
      size_table(rows, e, kPrcSizes);
      break;
    case 8:
      size_table(rows, e, kNodularSizes);
      break;
    default:
      break;
  }
}

const char* const kFormulaHead = "長 期 許 容 支 持 力 算 定 式　(kN)";

// The two lines of the tip factor of a certified method from its five stored values.
void alpha_lines(FdRows& rows, const PileMasterEntry& e, int first) {
  // Reads five consecutive values, so first = 244 covers offsets 244 to 260 and first = 280 covers
  // 280 to 296.
  const float a0 = entry_value(e, first), b = entry_value(e, first + 4), c = entry_value(e, first + 8);
  const float d = entry_value(e, first + 12), u = entry_value(e, first + 16);
  rows.text(136, "α =%6.1f                                         ( l/D≦%6.1f )", a0, d);
  // The limit d is printed twice, as the start of the reduction and as the lower bound of the
  // range. At l/D = d the subtracted term is 0, so this line joins the constant a0 of field 136
  // without a step.
  rows.text(138, "α =%6.1f -%5.1f /%5.1f・( l/D - %6.1f )  (%6.1f＜l/D≦%6.1f )", a0, b, c, d, d, u);
}

// Prints the bearing capacity formula with its coefficients filled in; nothing is calculated. The
// offsets from 204 on are shared between kinds but mean different things: 204 is a leading factor
// for kinds 1 to 7 and the coefficient of N・Ap for kind 8. An offset can thus only be read
// together with the kind.
void formula_area(FdRows& rows, const PileMasterEntry& e, int kind) {
  const auto v = [&](int offset) { return entry_value(e, offset); };
  switch (kind) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 7:
      rows.text(134, "%s", kFormulaHead);
      rows.text(135, "Ra = 1 / 3・{%5.2f・%5.1f・N・Ap + (%5.1f・Ns・Ls /%5.1f + %4.1f・qu・Lc / %4.1f )・φ }", v(204),
                v(208), v(212), v(216), v(220), v(224));
      break;
    case 5:
    case 6:
      rows.text(134, "%s", kFormulaHead);
      rows.text(135, "Ra = 1 / 3・{%5.2f・%5.1f・β・N・Ap + (%5.1f・Ns・Ls /%5.1f +%5.1f・qu・Lc /%4.1f )・φ} - W", v(204),
                v(208), v(212), v(216), v(220), v(224));
      // Kinds 5 and 6 have two alternative formulas, so the lines below each are labelled with the
      // route they belong to, and the second takes its tip coefficient from offset 228.
      rows.text(136, "(ルートＡ)");
      rows.text(137, "Ra = 1 / 3・{%6.1f・β・N・Ap + (τs・Ls + τc・Lc )・φ} - W ", v(228));
      rows.text(138, "(ルートＢ)");
      break;
    case 8:
      rows.text(134, "%s         Ra = 1 / 3・(Rp + Rf) ", kFormulaHead);
      rows.text(135, "Rp = %5.1f・N・Ap", v(204));
      rows.text(137, "Rf = (%4.1f+ %3.1f・Ns)・Ls・φ + (%4.1f + %3.1f・Nc)・Lc・φ + (%3.1f・Nh)・Lh・φ", v(208), v(212),
                v(216), v(220), v(224));
      break;
    default:
      break;
  }
}

void certified_formula_area(FdRows& rows, const PileMasterEntry& e) {
  const auto v = [&](int offset) { return entry_value(e, offset); };
  // sel_d picks one of two coefficient sets, and each branch must stay with its own: 228 to 240
  // with the tip factor at 244, or 264 with the tip factor at 280. Offset 228 has another meaning
  // here than in formula_area.
  if (e.sel_d != 0) {
    rows.text(134, "%s    固定液を使用する", kFormulaHead);
    rows.text(135, "Ra = 1 / 3・{ α・N・Ap + (%5.1f・Ns・Ls /%5.1f + %5.1f・qu・Lc / %5.1f )・φ }", v(228), v(232),
              v(236), v(240));
    alpha_lines(rows, e, 244);
  } else {
    rows.text(134, "%s    固定液を使用しない", kFormulaHead);
    rows.text(135, "Ra = 1 / 3・{ α・N・Ap + %6.1f・l・φ }", v(264));
    alpha_lines(rows, e, 280);
  }
}

void captions(FdRows& rows) {
  // Fields 139 and 140 follow the last field of either formula area, 138, so the unit captions
  // keep their place whichever formula was printed.
  rows.text(139, "ｺﾝｸﾘｰﾄ強度,鋼材強度 (N/mm2)   ﾔﾝｸﾞ係数 (N/mm2)   ﾌﾟﾚｽﾄﾚｽ量 (N/mm2)   初期緊張応力度 (N/cm2)");
  rows.text(140, "許容支持力 (kN)");
}

// The property pairs of fields 8 to 23 by formula kind.
void properties(FdRows& rows, const PileMasterEntry& e, int kind) {
  // A label normally stands in an even field with its value in the odd field after it, and the two
  // must move together. The same value can sit elsewhere for another kind: the limit at offset 184
  // is in field 17 for most kinds but in 23 for kind 5. Fields a kind does not use are not
  // written.
  const auto v = [&](int offset) { return entry_value(e, offset); };
  switch (kind) {
    case 1:
    case 2:
    case 8:
      // The text is a printf format, so a percent sign has to be doubled. The size table labels go
      // through %s instead and would need a single one.
      rows.text(10, "長さ径比低減率(%%)");
      rows.text(11, "L/d - %3.0f", v(188));
      rows.text(13, "%s", table_text(kPileClassText, e.sel_a));
      rows.text(14, "ヤング係数(ｺﾝｸﾘｰﾄ)");
      rows.text(15, "%9.1f", v(304));
      rows.text(16, "長さ径比の限界");
      rows.text(17, "%11.1f", v(184));
      rows.text(18, "ｺﾝｸﾘｰﾄ強度");
      rows.text(19, "%8.1f", v(156));
      rows.text(20, "プレストレス量");
      rows.text(21, "%10.2f", v(140));
      rows.text(22, "継手低減率    (%%)");
      rows.text(23, "%9.0f", v(192));
      break;
    case 3:
      rows.text(8, "ヤング係数(鋼材)");
      rows.text(9, "%9.1f", v(308));
      rows.text(10, "長さ径比低減率(%%)");
      rows.text(11, "L/d - %3.0f", v(188));
      rows.text(14, "腐食しろ 外 (mm)");
      rows.text(15, "%10.2f", v(148));
      rows.text(16, "長さ径比の限界");
      rows.text(17, "%11.1f", v(184));
      rows.text(18, "鋼材強度");
      rows.text(19, "%8.1f", v(144));
      rows.text(20, "腐食しろ 内 (mm)");
      rows.text(21, "%10.2f", v(152));
      rows.text(22, "継手低減率    (%%)");
      rows.text(23, "%9.0f", v(192));
      break;
    case 4:
    case 6:
      rows.text(8, "ヤング係数(ｺﾝｸﾘｰﾄ)");
      rows.text(9, "%9.1f", v(304));
      rows.text(10, "長さ径比低減率(%%)");
      rows.text(11, "L/d - %3.0f", v(188));
      rows.text(12, "ｺﾝｸﾘｰﾄ強度");
      rows.text(13, "%8.1f", v(156));
      rows.text(14, "ヤング係数(鋼材)");
      rows.text(15, "%9.1f", v(308));
      rows.text(16, "長さ径比の限界");
      rows.text(17, "%11.1f", v(184));
      rows.text(18, "鋼材強度");
      rows.text(19, "%8.1f", v(144));
      rows.text(20, "腐食しろ 外 (mm)");
      rows.text(21, "%10.2f", v(148));
      rows.text(22, "継手低減率    (%%)");
      rows.text(23, "%9.0f", v(192));
      break;
    case 5:
      rows.text(12, "支持地盤");
      rows.text(13, "%s", table_text(kSupportLayerText, e.sel_c));
      rows.text(16, "長さ径比低減率(%%)");
      rows.text(17, "L/d - %3.0f", v(188));
      rows.text(18, "ｺﾝｸﾘｰﾄ強度");
      rows.text(19, "%8.1f", v(156));
      rows.text(20, "ヤング係数(ｺﾝｸﾘｰﾄ)");
      rows.text(21, "%9.1f", v(304));
      rows.text(22, "長さ径比の限界");
      rows.text(23, "%11.1f", v(184));
      break;
    // Kind 7 combines concrete, reinforcing bars and prestressing steel, so several fields hold
    // two values, in the order named by the label before them.
    case 7:
      rows.text(8, "ヤング係数(C,C脱)");
      rows.text(9, "%9.1f  %9.1f", v(304), v(316));
      rows.text(10, "長さ径比低減率(%%)");
      rows.text(11, "L/d - %3.0f", v(188));
      rows.text(13, "%s", table_text(kPrcClassText, e.sel_a));
      rows.text(14, "ヤング係数(S,PC)");
      rows.text(15, "%9.1f  %9.1f", v(308), v(312));
      rows.text(16, "長さ径比の限界");
      rows.text(17, "%11.1f", v(184));
      rows.text(18, "ｺﾝｸﾘｰﾄ強度,鉄筋強度");
      rows.text(19, "%8.1f  %8.1f", v(156), v(144));
      rows.text(20, "プレストレス量");
      rows.text(21, "%10.2f", v(140));
      rows.text(22, "継手低減率    (%%)");
      rows.text(23, "%9.0f", v(192));
      break;
    default:
      break;
  }
}

}  // namespace

// Turns the codes into messages in the order they are stored and packs them into lines, one blank
// between messages. Codes outside 11 to 18 add nothing, and a code stored twice gives its message
// twice. lost must hold both the X and the Y force.
std::vector<std::string> idat_fd_shortage_note(const uint8_t* codes, int count, const float lost[2]) {
  constexpr size_t kFirstWidth = 24;
  std::vector<std::string> lines(1);
  for (int c = 0; c < count; ++c) {
    std::string message = codes[c] == 11   ? "曲げ不足"
                          : codes[c] == 12 ? "せん断不足"
                          : codes[c] == 13 ? "水平力未検討"
                          : codes[c] == 14 ? "引抜き未検討"
                          : codes[c] == 15 ? "支持力なしNG"
                          : codes[c] == 16 ? "支持力不足NG"
                                           : "";
    if (codes[c] == 17 || codes[c] == 18) {
      // Code 17 gives index 0 for X and 18 gives 1 for Y. With lost = {0, 120}, code 18 reports
      // 120.0 kN in the Y direction.
      const int d = codes[c] - 17;
      message = plat::sformat("%s水平力%.1fkN負担杭なしNG", d == 0 ? "Ｘ" : "Ｙ", lost[d]);
    }
    if (message.empty()) continue;
    // This refers to an element of lines, and push_back may move the elements, so it must not be
    // used after the push below. A message is never split: one longer than the width still goes
    // whole onto an empty line.
    std::string& line = lines.back();
    if (!line.empty() && line.size() + 1 + message.size() > kShortageNoteWidth)
      lines.push_back(message);
    else
      line += (line.empty() ? "" : " ") + message;
  }
  // Sizes are counted in bytes, not characters. Padding comes after packing, since blanks added
  // earlier would count towards the width of the first line.
  if (lines[0].size() < kFirstWidth) lines[0].append(kFirstWidth - lines[0].size(), ' ');
  return lines;
}

// Reads through the whole result file and notes both groups in one pass; records that cannot be
// read count for neither. Any code other than 603 gets the answer for the remaining piles, so the
// caller has to check the code first.
bool idat_fd_pile_group_used(int code) {
  bool cast = false, other = false;
  KPsanRecord r;
  for (int32_t n = 0; n < wfc_rcnt(F_K_PSAN); ++n) {
    if (!idat_read(F_K_PSAN, n, r) || r.pile_type[0] == kSteelPipeCast) continue;
    (r.pile_type[0] == kCastInPlace ? cast : other) = true;
  }
  return code == kCastInPlaceCode ? cast : other;
}

// Adds a master entry unless one with the same guideline, type and entry is already listed. The
// other members are not compared, so the values from the first pile list that uses an entry are
// the ones kept. Returns the new count, which is also stored through count.
int idat_add_pile_master_use(PileMasterUse entry, PileMasterUse* list, int capacity, int* count) {
  int n = *count;
  bool known = false;
  for (int i = 0; i < n && !known; ++i)
    known = list[i].guideline == entry.guideline && list[i].type == entry.type && list[i].entry == entry.entry;
  // The list never holds more entries than there are pile lists, which is its capacity.
  if (!known && n < capacity) {
    // Numbered from 1 in the order of first use. The argument is a copy, so the caller's entry
    // stays unnumbered.
    entry.sequence = static_cast<int16_t>(n + 1);
    list[n++] = entry;
  }
  *count = n;
  return n;
}

// Fills fields 6 onwards for a certified method, on a line where idat_pile_master_detail has
// already put the guideline name. type and entry are 1-based and index the record without a check
// here, so a direct caller must make sure that they are in range.
int idat_pile_master_certified(const PileMasterRecord& record, int, int type, int entry, int row, int line) {
  const PileTypeBlock& b = record.pile_types[type - 1];
  const PileMasterEntry& e = b.entries[entry - 1];
  const int kind = b.pile_type_no;
  const auto v = [&](int offset) { return entry_value(e, offset); };
  FdRows rows(row);
  // A separate FdRows is built here, so it has to be set to the caller's line for both parts to
  // land on the same one.
  rows.line = static_cast<int16_t>(line);
  const std::string type_name = idat_text(b.pile_type_name);
  rows.text(6, "名  称");
  rows.text(7, "%s", idat_text(e.entry_name, 46).c_str());
  rows.text(8, "強度 (ｺﾝｸﾘｰﾄ,鋼材)");
  rows.text(10, "長さ径比低減率(%%)");
  rows.text(11, "L/d - %3.0f", v(188));
  rows.text(12, "杭  種");
  rows.text(14, "ﾔﾝｸﾞ係数(ｺﾝｸ,鋼材)");
  rows.text(16, "長さ径比の限界");
  rows.text(17, "%11.1f", v(184));
  rows.text(18, "認  定  番  号");
  rows.text(19, "%s", idat_text(e.entry_cert_no).c_str());
  rows.text(22, "継手低減率    (%%)");
  rows.text(23, "%9.0f", v(192));
  // Kind 4 has concrete and steel, so its strengths and moduli are shown as two values and field
  // 21 holds the outer corrosion allowance. The other kinds show dashes for steel, add the class
  // to the type name and use field 21 for the prestress.
  if (kind == 4) {
    rows.text(9, "%9.1f  %9.1f", v(156), v(144));
    rows.text(13, "%s", type_name.c_str());
    rows.text(15, "%9.1f  %9.1f", v(304), v(308));
    rows.text(20, "腐食しろ外    (mm)");
    rows.text(21, "%10.2f", v(148));
  } else {
    rows.text(9, "%9.1f      ---   ", v(156));
    rows.text(13, "%s  %s", type_name.c_str(), table_text(kPileClassText, e.sel_a));
    rows.text(15, "%9.1f      ---   ", v(304));
    rows.text(20, "プレストレス量");
    rows.text(21, "%10.2f", v(140));
  }
  size_table_of(rows, e, kind);
  certified_formula_area(rows, e);
  captions(rows);
  return 0;
}

int idat_pile_master_detail(const PileMasterRecord& record, int guideline, int type, int entry, int row, int line) {
  // Numbers out of range leave the line untouched. The result is 0 in this case as well, so a
  // caller cannot tell from it whether anything was written.
  if (type < 1 || type > kPileTypesPerGuideline || entry < 1 || entry > kPileEntriesPerType) return 0;
  const PileTypeBlock& b = record.pile_types[type - 1];
  const PileMasterEntry& e = b.entries[entry - 1];
  const int kind = b.pile_type_no;
  // The certified methods of precast piles are shown for the kinds they certify only.
  if (record.guideline_no == 5 && kind != 2 && kind != 4 && kind != 8) return 0;
  FdRows rows(row);
  rows.line = static_cast<int16_t>(line);
  rows.text(0, "指針名称");
  rows.text(1, "%s", idat_text(record.guideline_name).c_str());
  if (record.guideline_no == 5) return idat_pile_master_certified(record, guideline, type, entry, row, line);
  rows.text(6, "杭  種");
  rows.text(7, "%s", idat_text(b.pile_type_name).c_str());
  properties(rows, e, kind);
  size_table_of(rows, e, kind);
  formula_area(rows, e, kind);
  captions(rows);
  return 0;
}

namespace {

// Works in two passes: the first collects the distinct master entries the pile lists name, the
// second reads the master of each and writes one line per entry. Entries used by several pile
// lists thus appear once, in the order of their first use.
int build_master_detail(int row) {
  FdRows rows(row);
  const int32_t lists = wfc_rcnt(F_FTPIL);
  // One entry at least, so that a project without pile lists gives an empty item.
  const int capacity = lists > 0 ? lists : 1;
  // The list is released by iifree after the second pass, so a new early return between the two
  // would leak it.
  auto* uses = static_cast<PileMasterUse*>(outp_galloc(sizeof(PileMasterUse) * capacity));
  if (uses == nullptr) return -1;
  int count = 0;
  FtpilRecord p;
  for (int32_t n = 0; n < lists; ++n) {
    if (!idat_read(F_FTPIL, n, p)) continue;
    // Only the first type and entry number of a pile list is followed.
    const int type = p.type_no[0], entry = p.entry_no[0];
    // Numbers that name no block or entry of a master are passed over like numbers 0.
    if (p.guideline < 1 || type < 1 || type > kPileTypesPerGuideline || entry < 1 || entry > kPileEntriesPerType)
      continue;
    PileMasterUse use{p.guideline, static_cast<int16_t>(type), static_cast<int16_t>(entry),
                      static_cast<int16_t>(n + 1), 0};
    idat_add_pile_master_use(use, uses, capacity, &count);
  }
  auto record = std::make_unique<PileMasterRecord>();
  for (int i = 0; i < count && !rows.full(); ++i) {
    const PileMasterUse& u = uses[i];
    // Guidelines are numbered from 1 and records from 0, so guideline 1 reads record 0. If the
    // read fails, the entry is skipped without using up a line.
    if (!idat_read(F_SISIN_MAST, u.guideline - 1, record.get(), sizeof *record)) continue;
    // The line is passed by value and the detail does not move it, so the loop has to advance it
    // itself.
    idat_pile_master_detail(*record, u.guideline, u.type, u.entry, row, rows.line);
    rows.next();  // also past an entry the detail leaves empty
  }
  iifree(uses);
  return rows.line;
}

}  // namespace

// Returns -1 for a code not handled here, for a section item without piles of its group, and when
// the master list cannot be allocated; otherwise the line reached. The code is tested before the
// group because idat_fd_pile_group_used would take an unknown code for 169.
int idat_fd_piles(int code, int row) {
  if (code == 108) return build_master_detail(row);
  if ((code != kSectionsCode && code != kCastInPlaceCode) || !idat_fd_pile_group_used(code)) return -1;
  return code == kSectionsCode ? build_sections(row) : build_cast_piles(row);
}
