// Pile vertical bearing capacity tables: the FTVERP records of the pile lists, one group per
// pile list and length with its average soil values, heading, record lines and the
// long-term bearing formula with its coefficients filled in.
#include "output/diagrams/pbc_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "calculation/driver/numfmt.h"
#include "common/platform/text.h"
#include "common/storage/wfc_tables.h"
#include "output/diagrams/dgm_pages.h"
#include "output/print/prn_page.h"

namespace {

// Prints the bearing capacity tables from the stored records: pbc_print reads them, keeps those of
// an existing pile list, drops repeats, sorts the rest and passes them to pbc_print_groups. That
// walks the sorted list once, opening a group with its soil block and heading, printing one line
// per record and closing the group with its formula box. Positions come from prn_rows_used, read
// again after a page break, while g_pbc.r hands the row to the legend, line and formula printers
// and so must be set before they are called. pbc_line_text and pbc_formula_lines only build text
// and touch neither the page nor the shared row.
struct PbcState {
  int r = 0;  // the row last used
};
PbcState g_pbc;

// Pile lengths are floating-point keys, so 12.00000 and 12.00005 count as the same length in the
// duplicate test, the sort and the group change.
constexpr double kKeyTolerance = 0.0001;
constexpr double kPresent = 0.00001;
// Rule columns from the left to the right table edge. The last one, 179, equals kRuleLeft +
// kRuleWidth, so the horizontal rules end on it; the three must change together.
constexpr int kRuleColumns[21] = {4, 18, 23, 32, 42, 50, 59, 68, 76, 84, 89, 94, 99, 109, 119, 129, 139, 149, 159, 169, 179};
constexpr int kRuleLeft = 4, kRuleWidth = 175;
constexpr int kKindCast = 5, kKindSix = 6, kKindRpRf = 8;
const char* const kDash = "－";

// The indices of columns 89, 94, 109, 119, 129, 149, 159 and 169, which divide only the lower half
// of the heading. Columns 84, 99 and 139 bound the spanning captions and keep the full height.
bool short_heading_rule(int index) {
  return index == 10 || index == 11 || index == 13 || index == 14 || index == 15 || index == 17 || index == 18 ||
         index == 19;
}

// Both kinds show the strengths, β and the weight, but only kKindCast has its diameters converted
// to metres.
bool cast_like(int kind) { return kind == kKindCast || kind == kKindSix; }

// A line of blanks with its values; fields and texts beyond the line are left out.
struct Line {
  char bytes[kPbcLineWidth];
  // Bounds text, field and str. It may be shortened before anything is written but must not exceed
  // kPbcLineWidth, the size of bytes.
  size_t length = kPbcLineWidth;
  Line() { std::memset(bytes, ' ', sizeof bytes); }
  void text(size_t pos, const char* s) {
    for (size_t k = 0; s[k] && pos + k < length; ++k) bytes[pos + k] = s[k];
  }
  // The value rounded to the code's decimals (half away from zero), as the pile count page
  // prints the same capacities: the field code alone would cut them (0.0707 to 0.0706).
  void field(size_t pos, const char* code, double value) {
    char buf[kPbcLineWidth];
    // The digits after the letter are the width and those after the point the decimals: "F7.2"
    // gives 7 and 2, "I3" gives 3 and 0.
    const int width = std::atoi(code + 1);
    // A field that does not fit whole is dropped, unlike a text, which is cut at the line end.
    if (width <= 0 || pos + static_cast<size_t>(width) > length) return;
    const char* point = std::strchr(code, '.');
    const int decimals = code[0] == 'F' && point ? std::atoi(point + 1) : 0;
    // Rounding is limited to magnitudes where scaling still leaves meaningful decimals in a
    // double; a NaN fails the comparison too and passes on unchanged.
    if (code[0] == 'F' && std::fabs(value) < 1e15) {
      const double scale = std::pow(10.0, decimals);
      // With F7.4, 0.07068 becomes 706.8, rounds to 707 and is handed on as 0.0707.
      value = std::round(value * scale) / scale;
    }
    // Any result other than 1 leaves the bytes as they were, so the blanks or the template text
    // stay.
    if (numfmt_field(code, value, buf) == 1) std::memcpy(bytes + pos, buf, static_cast<size_t>(width));
  }
  std::string str() const { return std::string(bytes, length); }
};

void column_rules(int row) {
  for (int c : kRuleColumns) prn_vrule(c, row, 1);
}

// Compares neighbours only, so the list must already be sorted. Records differing just in row,
// pile count or adjacent_site stay in one group.
bool new_group(const FtverpRecord& a, const FtverpRecord& b) {
  return a.ground_group != b.ground_group || a.pile_list != b.pile_list || std::fabs(a.length - b.length) > kKeyTolerance;
}

void check_page(int rows_left) {
  // On a page of 60 rows, rows_left 11 breaks the page once more than 49 rows are used.
  if (prn_rows_used() > prn_rows_per_page() - rows_left) prn_new_page();
}

// Soil block and heading of a group, each moved to a new page when it would not fit.
void group_start(const FtverpRecord& rec) {
  check_page(6);
  pbc_print_soil(rec);
  // Checked after the soil block has taken its rows. The heading reaches seven rows down, so 11
  // also leaves room for record lines below it; otherwise a heading could stand alone at the page
  // end.
  check_page(11);
  pbc_print_heading(rec);
}

void close_group(const FtverpRecord& rec) {
  const int r = prn_rows_used();
  // A record line is printed at r + 1 but its column rules at r, so the vertical rules need one
  // more step here to meet the closing rule.
  column_rules(r);
  prn_hrule(kRuleLeft, r + 1, kRuleWidth);
  int lower = 0;
  if (prn_rows_used() > prn_rows_per_page() - 5) {
    prn_new_page();
    // On a fresh page the box starts two rows lower, clear of what the page start printed.
    lower = 2;
  }
  g_pbc.r = prn_rows_used() + lower;
  // The box is filled from the record passed in, the last of the group; its formula kind and
  // coefficients stand for the whole group.
  pbc_print_formula(rec);
}

}  // namespace

// A linear scan that stops at the first match. An empty list gives -1 with found false, which is
// how the first record gets in.
int pbc_find_duplicate(int count, const FtverpRecord& record, const FtverpRecord* list, bool& found) {
  found = false;
  for (int k = 0; k < count; ++k) {
    const FtverpRecord& o = list[k];
    if (o.ground_group == record.ground_group && o.pile_list == record.pile_list &&
        std::fabs(o.length - record.length) < kKeyTolerance && o.row == record.row &&
        o.pile_count == record.pile_count && o.adjacent_site == record.adjacent_site) {
      found = true;
      return k;
    }
  }
  return -1;
}

void pbc_sort_records(FtverpRecord* list, int count) {
  // The stable sort keeps the reading order of records that tie on these keys, such as two that
  // differ only in adjacent_site.
  std::stable_sort(list, list + count, [](const FtverpRecord& a, const FtverpRecord& b) {
    if (a.ground_group != b.ground_group) return a.ground_group < b.ground_group;
    if (a.pile_list != b.pile_list) return a.pile_list < b.pile_list;
    // Lengths within the tolerance fall through to the next keys, so tiny differences do not break
    // up the row order within a group.
    if (std::fabs(a.length - b.length) >= kKeyTolerance) return a.length < b.length;
    if (a.row != b.row) return a.row < b.row;
    return a.pile_count < b.pile_count;
  });
}

int pbc_print() {
  const int count = wfc_rcnt(F_FTVERP);
  // An empty table returns -1. Once there are records the result is 0, even when none of them
  // belongs to a pile list and nothing is printed.
  if (count <= 0) return -1;
  std::vector<FtverpRecord> records(static_cast<size_t>(count));
  // A record that stays zero has pile_list 0 and is passed over below, where the list numbers
  // start at 1.
  std::memset(records.data(), 0, records.size() * sizeof(FtverpRecord));
  for (int k = 0; k < count; ++k) wfc_read(F_FTVERP, k, 1, &records[static_cast<size_t>(k)]);
  std::vector<FtverpRecord> list(static_cast<size_t>(count));
  std::memset(list.data(), 0, list.size() * sizeof(FtverpRecord));

  int n = 0;
  const int lists = wfc_rcnt(F_FTPIL);
  for (int i = 1; i <= lists; ++i)
    for (const FtverpRecord& rec : records) {
      if (rec.pile_list != i) continue;
      bool found;
      pbc_find_duplicate(n, rec, list.data(), found);
      // The first of several equal records is kept. A record matches just one list number, so n
      // cannot pass count, the size of list.
      if (!found) list[static_cast<size_t>(n++)] = rec;
    }
  // pbc_print_groups reads the last entry of its list and therefore needs at least one record.
  if (n > 0) {
    pbc_sort_records(list.data(), n);
    pbc_print_groups(list.data(), n, count);
  }
  return 0;
}

void pbc_print_groups(const FtverpRecord* list, int list_count, int) {
  g_pbc = PbcState{};
  const int rows = prn_rows_per_page();
  // The title and legend reach down to row + 10, so they start on a new page when fewer than 15
  // rows are left. The page header is printed here only when the page is still empty.
  if (prn_rows_used() > rows - 15)
    prn_new_page();
  else if (prn_rows_used() == 0)
    prn_page_header(1);
  // Read after the choice above, since a new page or a header changes the rows used. The title and
  // the legend are both placed from this row.
  g_pbc.r = prn_rows_used();
  prn_text(1, g_pbc.r + 2, "       ●  鉛直支持力表");
  pbc_print_legend();

  for (int k = 0; k < list_count; ++k) {
    const FtverpRecord& rec = list[k];
    if (k == 0) {
      group_start(rec);
    } else if (new_group(list[k - 1], rec)) {
      // The old group is closed with its own last record before the new one starts, so its formula
      // box does not take the coefficients of the next group.
      close_group(list[k - 1]);
      group_start(rec);
    }
    int r = prn_rows_used();
    if (r > rows - 1) {
      // The page is full in the middle of a group: the table is closed with a rule and the heading
      // repeated on the next page, without the soil block.
      prn_hrule(kRuleLeft, r + 1, kRuleWidth);
      prn_new_page();
      pbc_print_heading(rec);
      // The row must be read again, as the old one belongs to the page just left.
      r = prn_rows_used();
    }
    g_pbc.r = r;
    pbc_print_line(rec);
    column_rules(r);
  }
  // No later record triggers the close of the last group, so it is done here.
  close_group(list[list_count - 1]);
}

void pbc_print_legend() {
  const int r = g_pbc.r;
  struct Text {
    int column, row;
    const char* text;
  };
  // A unit stands after the label it follows: one column less would print its blank over the
  // label's last byte and cut its last glyph.
  static const Text kLegend[] = {
      {9, 4, "Ｎｓ      : 砂質土部分の実測Ｎ値の平均値"},
      {9, 5, "Ｌｓ      : 砂質土部分にある杭長"},
      {52, 5, "     (m)"},
      {9, 6, "ｑｕ(Ｎｃ): 粘性土部分の一軸圧縮強度の平均値"},
      {53, 6, " (kN/m2)"},
      {9, 7, "Ｌｃ      : 粘性土部分にある杭長"},
      {52, 7, "     (m)"},
      {9, 8, "Ｎｈ      : 腐植土部分の実測Ｎ値の平均値"},
      {9, 9, "Ｌｈ      : 腐植土部分にある杭長"},
      {52, 9, "     (m)"},
      {64, 4, "杭径(先端径): 杭径(先端径) 場所打ち (m)  それ以外  (mm)"},
      {64, 5, "              節杭の場合、(先端径)は、節部の径     (mm)"},
      {64, 6, "Ｎ          : 先端抵抗Ｎ値"},
      {64, 7, "Ａｐ        : 杭先端の全断面積                     (m2)"},
      {64, 8, "φ          : 杭の周長                              (m)"},
      {64, 9, "β          : 杭の先端径による係数"},
      {124, 4, "Ｗ     : 場所打ち杭の自重"},
      {162, 4, "(kN)"},
      {124, 5, "Ｌ／Ｄ : 杭長／杭径"},
      {124, 6, "Ｒａ   : 計算式による許容支持力"},
      {162, 6, "(kN)"},
      {124, 7, "Ｒｐ   : 杭先端支持力"},
      {162, 7, "(kN)"},
      {124, 8, "Ｒｆ   : 杭周面摩擦抵抗力"},
      {162, 8, "(kN)"},
      {124, 9, "τｓ   : 砂質土中の極限周面摩擦力度"},
      {159, 9, " (kN/m2)"},
      {124, 10, "τｃ   : 粘性土中の極限周面摩擦力度"},
      {159, 10, " (kN/m2)"},
  };
  // Rows are offsets from g_pbc.r, and the columns 9, 64 and 124 form three blocks side by side.
  for (const Text& t : kLegend) prn_text(t.column, r + t.row, t.text);
}

void pbc_print_soil(const FtverpRecord& rec) {
  const int r = prn_rows_used();
  Line head;
  const std::string title = plat::sformat("* 杭リストNo = %3d      杭長         m", rec.pile_list);
  // Set before writing, because text and field drop what lies beyond the length. The pile length
  // then fills the blanks left for it in the title.
  head.length = title.size();
  head.text(0, title.c_str());
  head.field(30, "F6.2", rec.length);
  prn_text(4, r + 2, head.str());
  prn_text(6, r + 4, "Ｎｓ (砂質土部分の平均値)    ｑｕ（粘性土部分の平均値)    Ｎｈ（腐植土部分の平均値)");
  if (rec.ns[0] >= kPresent || rec.qu[0] >= kPresent) {
    prn_text(4, r + 5, "     Ｎｓ        Ｌｓ(m)          ｑｕ        Ｌｃ(m)          Ｎｈ        Ｌｈ(m)");
    Line values;
    // Exactly the end of the last field, 70 + 7; a shorter line would lose that field entirely.
    values.length = 77;
    // Each average and its length appear as a pair, so a soil type that does not occur stays blank
    // instead of showing 0.00.
    if (rec.ns[0] > kPresent) {
      values.field(0, "F7.2", rec.ns[0]);
      values.field(12, "F7.2", rec.ls[0]);
    }
    if (rec.qu[0] > kPresent) {
      values.field(29, "F7.2", rec.qu[0]);
      values.field(41, "F7.2", rec.lc[0]);
    }
    if (rec.nh[0] > kPresent) {
      values.field(58, "F7.2", rec.nh[0]);
      values.field(70, "F7.2", rec.lh[0]);
    }
    prn_text(7, r + 6, values.str());
  }
}

void pbc_print_heading(const FtverpRecord& rec) {
  const int row = prn_rows_used();
  // The line of concrete strengths stands above the table at the right, for the cast-like kinds
  // only.
  if (rec.pile_list > 0 && cast_like(rec.formula_kind)) {
    Line strength;
    const char* text = "Fc =        N/mm2     fc(長期) =        N/mm2     fs(長期) =        N/mm2 ";
    strength.length = std::strlen(text);
    strength.text(0, text);
    strength.field(4, "F7.2", rec.fc);
    strength.field(32, "F7.2", rec.fc_long);
    strength.field(60, "F7.2", rec.fs_long);
    prn_text(91, row + 1, strength.str());
  }
  prn_text(5, row + 3, "               杭                                                                  低 減 率");
  prn_text(5, row + 4, "杭 径(先端径)  本     Ｎ     Ａｐ(m2)   φ(m)    β       Ｗ     Ｌ／Ｄ");
  prn_text(5, row + 5, "               数");
  prn_text(78, row + 3, "Ｌ／Ｄ");
  prn_text(78, row + 5, cast_like(rec.formula_kind) ? "低減値 継手 単杭 隣地" : "低減率 継手 単杭 隣地");
  prn_text(114, row + 3, "長      期                             短      期");
  prn_text(103, row + 5, "Ｒａ    杭材に    地盤に   設計耐力     Ｒａ    杭材に    地盤に    設計耐力");
  prn_text(110, row + 6, "よる耐力  よる耐力                      よる耐力  よる耐力");
  prn_hrule(kRuleLeft, row + 2, kRuleWidth);
  prn_hrule(kRuleLeft, row + 7, kRuleWidth);
  // Runs from column 84 to 179 and separates the spanning captions from the sub-captions, where
  // the short rules begin.
  prn_hrule(84, row + 4, 95);
  for (int k = 0; k < 21; ++k) {
    if (short_heading_rule(k))
      prn_vrule(kRuleColumns[k], row + 5, 2);
    else
      prn_vrule(kRuleColumns[k], row + 3, 4);
  }
}

// Positions are bytes from column 5, where pbc_print_line puts the text. Position 95 thus lands on
// column 100, just right of the rule at 99; moving a field means checking it against kRuleColumns.
std::string pbc_line_text(const FtverpRecord& rec) {
  Line line;
  const bool cast = rec.formula_kind == kKindCast;
  const bool method = rec.variant == 1;
  // Kind 5 prints metres and the others millimetres, as the legend says: 1200 becomes 1.2.
  line.field(0, "F6.1", cast ? rec.diameter / 1000 : rec.diameter);
  if (rec.tip_diameter > kPresent) {
    line.text(6, "(");
    line.field(7, "F5.1", cast ? rec.tip_diameter / 1000 : rec.tip_diameter);
    line.text(12, ")");
  }
  line.field(14, "I3", rec.pile_count);
  if (rec.tip_n > kPresent) line.field(19, "F7.2", rec.tip_n);
  line.field(28, "F7.4", rec.ap);
  line.field(38, "F6.3", rec.psi);
  if (cast_like(rec.formula_kind)) {
    line.field(46, "F7.3", rec.beta);
    line.field(55, "F7.2", rec.pile_weight);
  }
  // L/D and its reduction apply to variant 1 only; other variants show dashes in both columns.
  if (method) {
    line.field(64, "F6.2", rec.l_over_d);
    line.field(71, "F6.1", rec.ld_reduction);
  } else {
    line.text(67, kDash);
    line.text(75, kDash);
  }
  line.field(80, "I3", rec.joint_reduction);
  line.field(85, "I3", rec.single_pct);
  line.field(90, "I3", rec.adjacent_pct);
  // A capacity by the pile material or by the ground of 0 is no limit: the design capacity is
  // not capped by it, so the table shows a dash rather than a capacity of 0.
  for (int term = 0; term < 2; ++term) {
    // The long-term block starts at 95 and the short-term one at 135, with steps of 10 for Ra,
    // material, ground and design. The short-term design value therefore starts at 135 + 30 = 165.
    const size_t base = term == 0 ? 95 : 135;
    line.field(base, "F8.1", rec.ra[term]);
    if (rec.material[term] >= kPresent)
      line.field(base + 10, "F8.1", rec.material[term]);
    else
      line.text(base + 13, kDash);
    // The capacity by the ground also needs variant 1; other variants show the dash whatever value
    // is stored.
    if (method && rec.ground[term] >= kPresent)
      line.field(base + 20, "F8.1", rec.ground[term]);
    else
      line.text(base + 23, kDash);
    line.field(base + 30, "F8.1", rec.design[term]);
  }
  return line.str();
}

void pbc_print_line(const FtverpRecord& rec) { prn_text(5, g_pbc.r + 1, pbc_line_text(rec)); }

namespace {

// Places one coefficient per (line, position, code).
struct Slot {
  int line;
  size_t pos;
  const char* code;
  int index;  // into the coefficient array
};

// Writes values over the blanks of the two templates. A slot reaching past a template's cut length
// is dropped without notice, so positions and cut must agree.
void pbc_pages_place(Line (&lines)[2], const float* values, std::initializer_list<Slot> slots) {
  for (const Slot& s : slots) lines[s.line].field(s.pos, s.code, values[s.index]);
}

void set_template(Line& line, const char* text, size_t cut) {
  const std::string t = plat::sjis_cut(text, cut);
  // The cut decides which slots fit: the certified formulas' last field ends at byte 158, which
  // the 120-byte cut of the other templates would lose.
  line.length = t.size();
  line.text(0, t.c_str());
}

}  // namespace

// The certificate selector is tested first and overrides the formula kind. Then come kind 8, kind
// 5 with variant 1 and kind 5 otherwise; the last branch takes the remaining kinds, kind 6
// included.
void pbc_formula_lines(const FtverpRecord& rec, std::string out[2]) {
  static const char* const kTitle = "長 期 許 容 支 持 力 算 定 式 (kN)";
  Line lines[2];
  const int type = rec.cert_selector;
  if (type == 1 || type == 2) {
    const bool with_liquid = type == 2;
    set_template(lines[0],
                 with_liquid ? "長 期 許 容 支 持 力 算 定 式 (kN)   固定液を使用する                                 α =                                                     ( l/D ≦        )"
                             : "長 期 許 容 支 持 力 算 定 式 (kN)   固定液を使用しない                               α =                                                     ( l/D ≦        )",
                 kPbcCertifiedCut);
    set_template(lines[1],
                 with_liquid ? "  Ra = 1 / 3・{ α・N・Ap + (     ・Ns・Ls /      +     ・qu・Lc /      )・φ }       α =       -      /     ・( l / D -        )    (       ＜ l/D ≦        )"
                             : "  Ra = 1 / 3・{ α・N・Ap +      ・l・φ }                                            α =       -      /     ・( l / D -        )    (       ＜ l/D ≦        )",
                 kPbcCertifiedCut);
    // The two variants keep their coefficients in different arrays but share the meaning of
    // indices 4 to 8, so the α slots below serve both.
    const float* c = with_liquid ? rec.certified1 : rec.certified2;
    if (with_liquid)
      pbc_pages_place(lines, c, {{1, 29, "F5.1", 0}, {1, 44, "F5.1", 1}, {1, 51, "F5.1", 2}, {1, 66, "F5.1", 3}});
    else
      pbc_pages_place(lines, c, {{1, 28, "F5.1", 0}});
    // α is c[4] up to l/D = c[7], then falls linearly up to c[8]. With 250, 10, 4, 90 and 110, an
    // l/D of 100 gives 250 - 10 / 4 * (100 - 90) = 225. c[7] is printed three times because it is
    // limit, offset and lower bound at once.
    pbc_pages_place(lines, c,
          {{0, 91, "F5.1", 4}, {0, 152, "F6.1", 7}, {1, 91, "F5.1", 4}, {1, 99, "F4.1", 5}, {1, 106, "F4.1", 6},
           {1, 122, "F6.1", 7}, {1, 135, "F6.1", 7}, {1, 152, "F6.1", 8}});
  } else if (rec.formula_kind == kKindRpRf) {
    set_template(lines[0],
                 "長 期 許 容 支 持 力 算 定 式 (kN)          Ra = 1 / 3・(Rp + Rf)                                             ",
                 kPbcStandardCut);
    set_template(lines[1],
                 "  Rp =      ・N・Ap  ,  Rf = (     +    ・Ns)・Ls・φ + (     +    ・Nc)・Lc・φ + (   ・Nh)・Lh・φ          ",
                 kPbcStandardCut);
    pbc_pages_place(lines, rec.coefficients,
          {{1, 7, "F5.1", 0}, {1, 30, "F4.1", 1}, {1, 36, "F4.1", 2}, {1, 57, "F4.1", 3}, {1, 63, "F4.1", 4},
           {1, 84, "F3.1", 5}});
  } else if (rec.formula_kind == kKindCast && rec.variant == 1) {
    // The tip coefficient takes six places: the driven and bored piles' 300 and 150 (kN).
    set_template(lines[0], kTitle, kPbcStandardCut);
    set_template(lines[1],
                 "  Ra = 1 / 3・{      ・     ・β・N・Ap + (     ・Ns・Ls /      +     ・qu・Lc /      )・φ } - W              ",
                 kPbcStandardCut);
    pbc_pages_place(lines, rec.coefficients,
          {{1, 15, "F6.2", 0}, {1, 23, "F5.1", 1}, {1, 43, "F5.1", 2}, {1, 58, "F5.1", 3}, {1, 65, "F5.1", 4},
           {1, 80, "F5.1", 5}});
  } else if (rec.formula_kind == kKindCast) {
    set_template(lines[0], kTitle, kPbcStandardCut);
    set_template(lines[1],
                 "  Ra = 1 / 3・{      ・β・N・Ap + (τs・Ls + τc・Lc )・φ } - W             τs = 3.3・Ns  ,  τc = qu / 2.0 ",
                 kPbcStandardCut);
    pbc_pages_place(lines, rec.certified1, {{1, 15, "F6.1", 0}});
  } else {
    set_template(lines[0], kTitle, kPbcStandardCut);
    set_template(lines[1],
                 "  Ra = 1 / 3・{      ・     ・N・Ap + (     ・Ns・Ls /      +     ・qu・Lc /      )・φ }                      ",
                 kPbcStandardCut);
    pbc_pages_place(lines, rec.coefficients,
          {{1, 15, "F6.2", 0}, {1, 23, "F5.1", 1}, {1, 39, "F5.1", 2}, {1, 54, "F5.1", 3}, {1, 61, "F5.1", 4},
           {1, 76, "F5.1", 5}});
  }
  out[0] = lines[0].str();
  out[1] = lines[1].str();
}

void pbc_print_formula(const FtverpRecord& rec) {
  // The row comes from close_group, which has already made sure that the box, down to r + 3, stays
  // on one page.
  const int r = g_pbc.r;
  std::string lines[2];
  pbc_formula_lines(rec, lines);
  prn_hrule(kRuleLeft, r, kRuleWidth);
  prn_text(7, r + 1, lines[0]);
  prn_text(7, r + 2, lines[1]);
  prn_hrule(kRuleLeft, r + 3, kRuleWidth);
  prn_vrule(kRuleLeft, r + 1, 2);
  prn_vrule(179, r + 1, 2);
}
