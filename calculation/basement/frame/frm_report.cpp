// Frame analysis report: the data dump and the results listing, one progress line at a time.
#include "calculation/basement/frame/frm_report.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "calculation/basement/frame/frm_lines.h"
#include "calculation/basement/frame/frm_model.h"
#include "calculation/driver/calc_progress.h"
#include "calculation/driver/numfmt.h"
#include "common/framework/fw_version.h"

namespace {

// The threshold is compared with >=, so any larger stiffness is also listed as 1.0, the input's
// own mark for a rigid support. Only the results listing uses it; the data dump prints the input
// spring values as they are.
constexpr double kRigidShown = 9999999999.9999;  // a spring at least this is shown as rigid

// Language of the whole listing. Both report entry points set it from their language argument
// before they print anything, and it keeps its value until the next call, so a helper here must
// run after one of them.
bool japanese = true;

// When the chosen text is a format string, both versions must hold the same conversions in the
// same order, because the arguments that follow are shared.
const char* T(const char* ja, const char* en) { return japanese ? ja : en; }

// One line of the listing: the window shows it as a row, the run log as a line.
void line(const std::string& text) { calc_progress((text + "\n").c_str()); }
// Sends one progress call per empty line, so the window and the log get the same number of rows.
void blank(int n = 1) {
  for (int i = 0; i < n; i++) calc_progress("\n");
}

// The value as the format code shows it, cut to the code's width.
std::string num(const char* code, double v) {
  // The width is read from the code itself: the first letter is skipped, then an optional k, and
  // atoi stops at the point, so F10.3 gives 10. The buffer gets exactly that many blanks before
  // the number is written into it.
  const char* p = code + 1;
  if (*p == 'k') p++;
  int w = std::atoi(p);
  std::string out(static_cast<size_t>(std::max(w, 0)), ' ');
  // Any result other than 1 gives an empty string rather than blanks, so the columns to its right
  // move left in that row.
  if (numfmt_field(code, v, out.data()) != 1) return "";
  return out;
}

// A fixed text field as a string: up to n bytes, ending at the first NUL.
std::string text(const char* field, size_t n) { return std::string(field, strnlen(field, n)); }

// Entries 1..count that a list of kind really holds.
int32_t walk(int kind, int32_t count) { return std::max(0, std::min(count, frm_count(kind) - 1)); }

// An unnamed case is not an error: a missing list, or a number outside 1 to the last held element,
// gives an empty string. Callers can therefore pass a load case number straight from a combination
// term without checking it.
std::string case_name(int32_t l) {
  const FrameCaseName* names = frm_list<kFrmCaseName>();
  if (!names || l < 1 || l >= frm_count(kFrmCaseName)) return "";
  return text(names[l].text, sizeof names[l].text);
}

// A section of the usual shape: heading, blank, header lines, blank; then the caller's rows.
void head(const char* heading, std::initializer_list<const char*> headers) {
  line(heading);
  blank();
  // A null header is skipped, which lets a caller list a line that exists in one language only.
  for (const char* h : headers)
    if (h) line(h);
  blank();
}

const char* kRule78 = "------------------------------------------------------------------------------";
const char* kRule80 =
    "################################################################################";

// The text fields are cut at their record sizes of 64, 64 and 32 bytes, so a field filled to its
// last byte without a terminator is still read within its bounds.
void title_page(const FrameControl& c) {
  blank(3);
  line(kRule78);
  blank(4);
  line("        ======================");
  blank();
  line(T("         平 面 フレーム 解 析", "         PLANE FRAME ANALYSIS"));
  blank();
  line("        ======================");
  blank(5);
  line(plat::sformat(T("      名  称       %s", "      TITLE        %s"), text(c.title, 64).c_str()));
  blank(2);
  line(plat::sformat(T("      所在地       %s", "      LOCATE       %s"), text(c.location, 64).c_str()));
  blank(2);
  line(plat::sformat(T("      略  称       %s", "      COMENT      %s"), text(c.comment, 32).c_str()));
  blank(2);
  // The date field has eight characters and no terminator, so it must not be passed as a %s
  // string. Its characters are printed one by one, with points after the fourth and the sixth.
  const char* d = c.date;
  line(plat::sformat(T("      日  付       %c%c%c%c.%c%c.%c%c", "      DATE         %c%c%c%c.%c%c.%c%c"), d[0],
                     d[1], d[2], d[3], d[4], d[5], d[6], d[7]));
  blank(2);
  line(T("      設計者       _______________________________", "      SIGN         _______________________________"));
  blank(4);
  line(plat::sformat("      QUORSK-K5-ORB    Ver %s", kFwVersion));
  blank(6);
  line(kRule78);
}

// Prints the counts exactly as the control record states them. The tables further down may show
// fewer rows, because they are also limited by what each list was allocated with.
void control_data(const FrameControl& c) {
  line(T("1     制御データ", "1     CONTROL DATA"));
  blank();
  line(plat::sformat(T("      節点数                     %6d", "      NUMBER OF JOINTS           %6d"), c.nc));
  line(plat::sformat(T("      支点数                     %6d", "      NUMBER OF SUPPORTS         %6d"), c.ns));
  line(plat::sformat(T("      部材材料数                 %6d", "      NUMBER OF MATERIAL         %6d"), c.ms));
  line(plat::sformat(T("      部材数                     %6d", "      NUMBER OF MEMBERS          %6d"), c.mc));
  line(plat::sformat(T("      荷重ケース数               %6d", "      NUMBER OF LOAD CASE        %6d"), c.nl));
  line(plat::sformat(T("      組合せケース数             %6d", "      NUMBER OF MIX LOAD CASE    %6d"), c.comb_cases));
  blank();
  line(plat::sformat(T("      出力指定                   %6d", "      OUTPUT OPTION              %6d"), c.output_option));
  line(plat::sformat(T("      せん断変形考慮             %6d", "      DEFORMATION SWITCH         %6d"), c.deform));
  line(plat::sformat(T("      組合せ指定                 %6d", "      COMBINATION OPTION         %6d"), c.comb_option));
  blank(2);
}

// Values a member-load type uses.
int values_of_type(int32_t tp) {
  // Indexed by load type, with entry 0 unused: type 1 takes 3 values, type 3 takes 2, type 8 takes
  // 7. No entry may exceed 7, the size of the value array in the load row and of the text array
  // the caller fills.
  static const int kUsed[17] = {0, 3, 6, 2, 6, 2, 2, 3, 7, 7, 5, 5, 3, 2, 7, 7, 5};
  return tp >= 1 && tp <= 16 ? kUsed[tp] : 0;
}

// With k = 0 every term is listed, with k > 0 only those of that combination. The first column is
// the term's place in the input list, not a running count: if only term 3 belongs to combination
// 2, its row starts with 3.
void combination_rows(const FrameControl& c, int k) {
  const FrameCombination* terms = frm_list<kFrmCombination>();
  // An absent list makes walk return 0, so the loop never runs and the null pointer is never read.
  // The other tables of the data dump rely on the same rule.
  int32_t n = walk(kFrmCombination, c.comb_terms);
  for (int i = 1; i <= n; i++) {
    const FrameCombination& t = terms[i];
    if (k > 0 && t.cno != k) continue;
    line(plat::sformat("%5d %5d %5d %s %s", i, t.cno, t.lno, num("F7.3", t.factor).c_str(),
                       case_name(t.lno).c_str()));
  }
}

// Each section is switched on by its count in the control record, while its rows are limited by
// walk to what the list holds. A count without a list therefore gives a heading with no rows.
void data_sections(const FrameControl& c) {
  int32_t nc = walk(kFrmJoint, c.nc);
  // Coordinates need at least two joints to be listed, unlike the other sections, which start at
  // one.
  if (c.nc >= 2) {
    head(T("2     節点座標", "2     COORDINATE OF JOINTS"), {" J.No         X(m)       Y(m)       IX      IY      IZ"});
    const FrameJoint* j = frm_list<kFrmJoint>();
    for (int i = 1; i <= nc; i++)
      line(plat::sformat("%5d    %s %s   %5d   %5d   %5d", i, num("F10.3", j[i].x).c_str(),
                         num("F10.3", j[i].y).c_str(), j[i].ix, j[i].iy, j[i].iz));
    blank(2);
  }
  if (c.ns >= 1) {
    head(T("3     支点拘束", "3     SUPPORT OF JOINT"),
         {"   No J.No     X(kN/cm)       Y(kN/cm)     M(kN.cm/rad)      R(deg)"});
    const FrameSupport* s = frm_list<kFrmSupport>();
    for (int i = 1; i <= walk(kFrmSupport, c.ns); i++)
      line(plat::sformat("%5d%5d   %s      %s    %s    %s", i, s[i].joint, num("F9.3", s[i].kx).c_str(),
                         num("F9.3", s[i].ky).c_str(), num("F14.3", s[i].kr).c_str(), num("F9.3", s[i].angle).c_str()));
    blank(2);
  }
  if (c.ms >= 1) {
    head(T("4     部材材料", "4     MATERIAL TABLE"),
         {" M.No  E(kN/cm*2)  G(kN/cm*2)       A(cm*2)   As(cm*2)          I(cm*4)"});
    const FrameMaterial* m = frm_list<kFrmMaterial>();
    for (int i = 1; i <= walk(kFrmMaterial, c.ms); i++)
      line(plat::sformat("%5d    %s      %s      %s  %s     %s", i, num("F7.1", m[i].e).c_str(),
                         num("F6.1", m[i].g).c_str(), num("F9.2", m[i].a).c_str(), num("F9.2", m[i].as).c_str(),
                         num("F12.2", m[i].i).c_str()));
    blank(2);
  }
  if (c.mc >= 1) {
    head(T("5     部材指定", "5     MEMBER TABLE"),
         {"  No   Im   Jm kc M.no   I/Io   A/As Xi(cm) Xj(cm)  κ   β     ki      kj"});
    const FrameMember* m = frm_list<kFrmMember>();
    for (int i = 1; i <= walk(kFrmMember, c.mc); i++)
      line(plat::sformat("%4d %4d %4d %02d %4d %s %s %s %s %s %s %s %s", i, m[i].im, m[i].jm, m[i].kc,
                         m[i].material, num("F6.2", m[i].stiff_factor).c_str(), num("F6.2", m[i].area_factor).c_str(),
                         num("F6.1", m[i].xi).c_str(), num("F6.1", m[i].xj).c_str(), num("F4.2", m[i].kappa).c_str(),
                         num("F4.2", m[i].beta).c_str(), num("F8.2", m[i].ki).c_str(), num("F8.2", m[i].kj).c_str()));
    blank(2);
  }
  if (c.cn >= 1) {
    head(T("6     節点荷重", "6     JOINT LOAD DATA TABLE"), {"  No L.No J.No     Px(kN)    Py(kN)  pm(kN/m)   deg"});
    const FrameJointLoad* l = frm_list<kFrmJointLoad>();
    for (int i = 1; i <= walk(kFrmJointLoad, c.cn); i++)
      line(plat::sformat("%4d %4d %4d %s %s %s %s", i, l[i].lno, l[i].jno, num("F9.3", l[i].px).c_str(),
                         num("F9.3", l[i].py).c_str(), num("F9.3", l[i].pm).c_str(), num("F7.3", l[i].angle).c_str()));
    blank(2);
  }
  if (c.ln >= 1) {
    head(T("7     部材荷重", "7     LOAD DATA TABLE"),
         {"  No L.No   Im   Jm tp wy      1         2         3         4         5         6         7"});
    const FrameMemberLoad* l = frm_list<kFrmMemberLoad>();
    for (int i = 1; i <= walk(kFrmMemberLoad, c.ln); i++) {
      // Rows without a load type are left out, but the others keep their input row number, so gaps
      // in the first column are expected.
      if (l[i].tp <= 0) continue;
      std::string v[7];
      // Only the values that the type uses are formatted. The rest stay empty strings, so a type 3
      // row shows two numbers, and a type above 16 shows none although its row is still printed.
      for (int k = 0; k < values_of_type(l[i].tp); k++) v[k] = num("F9.3", l[i].value[k]);
      line(plat::sformat("%4d %4d %4d %4d %2d %2d %s %s %s %s %s %s %s", i, l[i].lno, l[i].im, l[i].jm, l[i].tp,
                         l[i].wy, v[0].c_str(), v[1].c_str(), v[2].c_str(), v[3].c_str(), v[4].c_str(), v[5].c_str(),
                         v[6].c_str()));
    }
    blank(2);
  }
  if (c.forced >= 1) {
    head(T("8     強制変位", "8     COMPULSORY DISPLACEMENT DATA TABLE"),
         {"  No C.No J.No      X(mm)      Y(mm)      M(kNm)"});
    const FrameForcedDisp* d = frm_list<kFrmForcedDisp>();
    for (int i = 1; i <= walk(kFrmForcedDisp, c.forced); i++)
      line(plat::sformat("%4d %4d %4d %s %s %s", i, d[i].cno, d[i].jno, num("F10.2", d[i].dx).c_str(),
                         num("F10.2", d[i].dy).c_str(), num("F10.2", d[i].rot).c_str()));
    blank(2);
  }
  if (c.comb_terms >= 1) {
    head(T("9     組合せ指定", "9     CONBINATION DATA TABLE"),
         {T("   No  C.No  L.No   倍率  名称", "   No  C.No  L.No   VALUE NAME")});
    combination_rows(c, 0);
    blank(2);
  }
  if (c.sections >= 1) {
    // The three tables work together: type names and numbers of used values are indexed by section
    // type 1 to 8, and the formats by value position. The fourth value has the wider F13.2 column;
    // its heading is spaced to match.
    static const char* kTypes[9] = {"", "RC BxD  ", "S  BOX  ", "RC  R   ", "S   R   ",
                                    "S  H-Y  ", "S  H-X  ", "RC BRACE", " DIRECT "};
    static const int kValues[9] = {0, 4, 4, 1, 2, 5, 5, 5, 5};
    static const char* kCodes[5] = {"F8.1", "F8.1", "F8.1", "F13.2", "F8.2"};
    head(T("10    断面性能", "10    MATERIAL / SECTION"),
         {"  No   TYPE       COMMENT                M.No       1        2        3            4        5"});
    const FrameSection* s = frm_list<kFrmSection>();
    for (int i = 1; i <= walk(kFrmSection, c.sections); i++) {
      int t = s[i].type;
      // This check must stay ahead of the lookups below, since both tables have only nine entries.
      if (t < 1 || t > 8) continue;
      std::string v[5];
      for (int k = 0; k < kValues[t]; k++) v[k] = num(kCodes[k], s[i].value[k]);
      line(plat::sformat("%4d %1d %-8s %-24s %4d %s %s %s %s %s", i, t, kTypes[t],
                         plat::sjis_cut(text(s[i].comment, 24), 24).c_str(), s[i].material, v[0].c_str(),
                         v[1].c_str(), v[2].c_str(), v[3].c_str(), v[4].c_str()));
    }
    blank(2);
  }
  if (c.nl >= 1) {
    head(T("11    荷重ケース名称", "11    LOAD CASE NAME"), {T("L.No 名称", "L.No NAME")});
    // The loop runs to the stated number of cases without walk, because case_name copes with
    // numbers the list does not hold. Each case thus gets a line, even when its name is empty.
    for (int i = 1; i <= c.nl; i++) line(plat::sformat("%4d %s", i, case_name(i).c_str()));
    blank(2);
  }
}

// The case tables of the results that every case and combination prints.
const char* kDispHead = " J.No  　　    X(cm)             Y(cm)             R(rad)";
const char* kReactHeadJa = "   No  J.No         X(kN)         Y(kN)         M(kNm)       角度";
const char* kReactHeadEn = "   No  J.No         X(kN)         Y(kN)         M(kNm)       ang";
const char* kForceCols = "   No    I    J       NI          NJ         QI         QJ          MI          MJ          Mc";

// Reads records 1 to nc without a check of its own, so the caller must pass a row or vector with
// at least nc + 1 records. The same holds for the reaction and member force rows.
void displacement_rows(const Fk5fomRecord* rows, int32_t nc) {
  for (int j = 1; j <= nc; j++)
    line(plat::sformat("%5d  %16.4e  %16.4e  %16.4e", rows[j].joint, rows[j].dx, rows[j].dy, rows[j].rot));
}
// Forces are printed as stored, in kN, while the moment is divided by 100 to turn kN·cm into kN·m:
// 2500 is listed as 25.000.
void reaction_rows(const Fk5fooRecord* rows, int32_t ns) {
  for (int p = 1; p <= ns; p++)
    line(plat::sformat("%5d %5d  %s  %s  %s  %s", rows[p].support, rows[p].joint, num("F12.3", rows[p].rx).c_str(),
                       num("F12.3", rows[p].ry).c_str(), num("F12.3", rows[p].fm / 100).c_str(),
                       num("F12.3", rows[p].angle).c_str()));
}
void force_rows(const Fk5fonRecord* rows, int32_t mc) {
  for (int m = 1; m <= mc; m++) {
    const Fk5fonRecord& r = rows[m];
    line(plat::sformat("%5d%5d%5d %s %s %s %s %s %s %s", r.member, r.joint_i, r.joint_j,
                       num("F11.3", r.force[0]).c_str(), num("F11.3", r.force[3]).c_str(),
                       num("F10.3", r.force[1]).c_str(), num("F10.3", r.force[4]).c_str(),
                       num("F11.3", r.force[2] / 100).c_str(), num("F11.3", r.force[5] / 100).c_str(),
                       num("F11.3", r.mc / 100).c_str()));
  }
}

// The comparison with zero is exact, since untouched entries of a zero-filled table are exactly
// zero. The smallest value counts as data, and so does a NaN, which therefore appears in the
// listing instead of vanishing.
bool any(std::initializer_list<double> v) {
  for (double x : v)
    if (x != 0.0) return true;
  return false;
}

// The sizes used as loop limits throughout the results listing. They come from the solver's
// control record with negative values raised to 0, not from the input control record.
struct Counts {
  int32_t nc, ms, mc, ns, nl;
};

// Rows of a table by case that the result arrays hold for row c.
bool case_rows(int kind, int c, int32_t n) {
  // A table row is allocated with two more records than its count, so n items need n + 2: 10
  // joints need 12. The row test is the same as c < rows, the limit that frm_row applies, so after
  // a true result frm_row finds the row number in range.
  return frm_model().table[kind] && c + 1 <= frm_model().rows[kind] && frm_count(kind) >= n + 2;
}

void load_case(const Counts& n, int c) {
  line("              ***********************************");
  line(plat::sformat(T("                荷重ケース      %3d %s", "                LOAD CASE       %3d %s"), c,
                     case_name(c).c_str()));
  line("              ***********************************");
  blank();
  // The case header record sits at index c, so the list must hold more than c elements. Without it
  // the three load counts are 0 and those load tables are not printed; displacements, reactions
  // and forces can still follow.
  const Fk5fohRecord* h = frm_count(kFrmFoh) > c ? &frm_list<kFrmFoh>()[c] : nullptr;
  // The counts are clamped to the number of joints or members because case_rows has only confirmed
  // that many records. A larger stored count would run past the end of the row.
  int32_t njl = h ? std::clamp(h->njl, 0, n.nc) : 0, nml = h ? std::clamp(h->nml, 0, n.mc) : 0,
          nfd = h ? std::clamp(h->nfd, 0, n.nc) : 0;
  const Fk5foiRecord* foi = case_rows(kFrmFoi, c, n.nc) ? frm_row<kFrmFoi>(c) : nullptr;
  const Fk5fojRecord* foj = case_rows(kFrmFoj, c, n.mc) ? frm_row<kFrmFoj>(c) : nullptr;
  const Fk5fokRecord* fok = case_rows(kFrmFok, c, n.nc) ? frm_row<kFrmFok>(c) : nullptr;
  const Fk5folRecord* fol = case_rows(kFrmFol, c, n.nc) ? frm_row<kFrmFol>(c) : nullptr;
  // This test and the three after it tell a filled entry from one that was left at zero. They read
  // the table without checking it, so they may be called only when its pointer is present.
  auto joint_load = [&](int i) {
    const Fk5foiRecord& r = foi[i];
    return any({r.px, r.py, r.pm, r.angle, r.gx, r.gy});
  };
  auto member_load = [&](int i) {
    const double* v = foj[i].value;
    return any({v[0], v[1], v[2], v[3], v[4], v[5], v[6]});
  };
  auto forced = [&](int i) {
    const Fk5fokRecord& r = fok[i];
    return any({r.dx, r.dy, r.dr, r.fx, r.fy, r.fr});
  };
  // The totals count as data here although the table prints only x, y and m, so a joint with
  // nothing but totals still gets a row, showing zeros.
  auto equivalent = [&](int j) {
    const Fk5folRecord& r = fol[j];
    return any({r.x, r.y, r.m, r.total_x, r.total_y});
  };
  // These count the entries that carry data, not the entries the solver walks: with 10 entries
  // walked and 2 loaded, the listing says 2. Testing the pointer in each loop condition keeps an
  // absent table at 0.
  int t1 = 0, t2 = 0, t3 = 0, t4 = 0;
  for (int i = 1; foi && i <= njl; i++) t1 += joint_load(i);
  for (int i = 1; foj && i <= nml; i++) t2 += member_load(i);
  for (int i = 1; fok && i <= nfd; i++) t3 += forced(i);
  for (int j = 1; fol && j <= n.nc; j++) t4 += equivalent(j);
  line(plat::sformat(T("            節点荷重データ数          %5d", "            NUMBER OF JOINTS LOAD          %5d"), t1));
  blank();
  line(plat::sformat(T("            部材荷重データ数          %5d", "            NUMBER OF MEMBER LOAD          %5d"), t2));
  blank();
  line(plat::sformat(T("            強制変位データ数          %5d", "            NUMBER OF DISPLACEMENT FORCED  %5d"), t3));
  blank();
  // A count above 0 also proves that the table is present, so the rows can be read without another
  // check. The same holds for the next three tables.
  if (t1 > 0) {
    head(T("7     節点荷重", "7     JOINT LOAD"),
         {T(" J.No   　　   X(kN)         Y(kN)         M(kNm)     角度", " J.No   　　   X(kN)         Y(kN)         M(kNm)     ang")});
    // The row shows gx and gy, not px and py, though either pair is enough to have the row listed.
    for (int i = 1; i <= njl; i++)
      if (joint_load(i))
        line(plat::sformat("%5d   %s  %s  %s  %s", foi[i].joint, num("F12.4", foi[i].gx).c_str(),
                           num("F12.4", foi[i].gy).c_str(), num("F12.4", foi[i].pm / 100).c_str(),
                           num("F9.3", foi[i].angle).c_str()));
    blank(2);
  }
  if (t2 > 0) {
    head(T("8     部材荷重 : CMQ", "8     MEMBER LOAD : CMQ"),
         {T("         J.No         軸方向力(kN)           せん断力(kN)              曲げモーメント(kNm)",
            "         J.No           AXIAL(kN)              SHEAR(kN)                   MOMENT(kNm)"),
          "   No    I    J       NI          NJ         QI         QJ          MI          MJ          Mo"});
    for (int i = 1; i <= nml; i++) {
      if (!member_load(i)) continue;
      // The values come in the order NI, QI, MI, NJ, QJ, MJ, M0 and are rearranged to pair the two
      // ends, as in the member force table. The three moments are converted from kN·cm to kN·m.
      const Fk5fojRecord& r = foj[i];
      line(plat::sformat("%5d%5d%5d %s %s %s %s %s %s %s", r.member, r.joint_i, r.joint_j,
                         num("F11.3", r.value[0]).c_str(), num("F11.3", r.value[3]).c_str(),
                         num("F10.3", r.value[1]).c_str(), num("F10.3", r.value[4]).c_str(),
                         num("F11.3", r.value[2] / 100).c_str(), num("F11.3", r.value[5] / 100).c_str(),
                         num("F11.3", r.value[6] / 100).c_str()));
    }
    blank(2);
  }
  if (t3 > 0) {
    head(T("9     強制変位", "9     DISPLACEMENT FORCED"),
         {"   No J.No  　　 X-D(cm)      Y-D(cm)      M-D(deg)    X-F(kN)      Y-F(kN)      M-F(kNm/rad)"});
    for (int i = 1; i <= nfd; i++) {
      if (!forced(i)) continue;
      const Fk5fokRecord& r = fok[i];
      line(plat::sformat("%5d%5d %s %s %s %s %s %s", r.support, r.joint, num("F12.4", r.dx).c_str(),
                         num("F12.4", r.dy).c_str(), num("F12.4", r.dr).c_str(), num("F12.4", r.fx).c_str(),
                         num("F12.4", r.fy).c_str(), num("F12.4", r.fr * 0.01).c_str()));
    }
    blank(2);
  }
  if (t4 > 0) {
    head(T("10    節点等価荷重", "10    EQUIVALENT JOINT LOAD"), {" J.No  　　  X(kN)         Y(kN)         M(kNm)"});
    for (int j = 1; j <= n.nc; j++)
      if (equivalent(j))
        line(plat::sformat("%5d  %s  %s  %s", fol[j].joint, num("F12.4", fol[j].x).c_str(),
                           num("F12.4", fol[j].y).c_str(), num("F12.4", fol[j].m / 100).c_str()));
    blank(2);
  }
  // The size check must come before frm_row, since the row printer tests neither the pointer nor
  // the length. If the solver left no table for this case, the section is dropped without a
  // message.
  if (n.nc > 0 && case_rows(kFrmFom, c, n.nc)) {
    head(T("11    節点変位", "11    JOINT DISPLACEMENT"), {kDispHead});
    displacement_rows(frm_row<kFrmFom>(c), n.nc);
    blank(2);
  }
  if (n.ns > 0 && case_rows(kFrmFoo, c, n.ns)) {
    head(T("12    支点反力", "12    SUPPORT REACTION"), {T(kReactHeadJa, kReactHeadEn)});
    reaction_rows(frm_row<kFrmFoo>(c), n.ns);
    blank(2);
  }
  if (n.mc > 0 && case_rows(kFrmFon, c, n.mc)) {
    head(T("13    部材応力", "13    MEMBER FORCE"),
         {T("         J.No          軸方向力(kN)           せん断力(kN)                曲げモーメント(kNm)",
            "         J.No            AXIAL(kN)              SHEAR(kN)                     MOMENT(kNm)"),
          kForceCols});
    force_rows(frm_row<kFrmFon>(c), n.mc);
    blank(2);
  }
}

// Builds the combined results from the stored load case results at print time and keeps them only
// for the listing; no array of the model is changed.
void combination(const FrameControl& c, const Counts& n, int k) {
  line("              *********************************");
  line(plat::sformat(T("                組み合わせケース      %3d", "                CONBINATION CASE      %3d"), k));
  line("              *********************************");
  blank();
  line(T("      組合せ指定", "      CONBINATION DATA TABLE"));
  blank();
  line(T("   No  C.No  L.No   倍率  名称", "   No  C.No  L.No   VALUE NAME"));
  blank();
  combination_rows(c, k);
  blank();
  // The sums of factor × the case's value over the terms that name a load case.
  std::vector<Fk5fomRecord> disp(n.nc + 1);
  // The vectors have one element more than the count because records are indexed from 1, and their
  // elements start at zero, which the sums below depend on.
  std::vector<Fk5fooRecord> react(n.ns + 1);
  std::vector<Fk5fonRecord> force(n.mc + 1);
  const FrameCombination* terms = frm_list<kFrmCombination>();
  for (int i = 1; i <= walk(kFrmCombination, c.comb_terms); i++) {
    const FrameCombination& t = terms[i];
    // A term that names a load case outside 1 to nl adds nothing, although combination_rows has
    // already listed it. Terms are added one by one, so a load case named twice in a combination
    // counts twice.
    if (t.cno != k || t.lno < 1 || t.lno > n.nl) continue;
    double f = t.factor;
    // A load case without a usable table is left out of this sum only; its reactions and member
    // forces are checked separately.
    if (case_rows(kFrmFom, t.lno, n.nc))
      for (int j = 1; j <= n.nc; j++) {
        const Fk5fomRecord& r = frm_row<kFrmFom>(t.lno)[j];
        disp[j].joint = r.joint;
        // Example: displacements of 0.20 and 0.10 cm with factors 1.0 and 1.5 add up to 0.20 +
        // 0.15 = 0.35 cm.
        disp[j].dx += f * r.dx;
        disp[j].dy += f * r.dy;
        disp[j].rot += f * r.rot;
      }
    if (case_rows(kFrmFoo, t.lno, n.ns))
      for (int p = 1; p <= n.ns; p++) {
        const Fk5fooRecord& r = frm_row<kFrmFoo>(t.lno)[p];
        // The numbers and the angle identify the support, so they are copied and not multiplied by
        // the factor. Each term overwrites them, and the last one stands.
        react[p].support = r.support;
        react[p].joint = r.joint;
        react[p].angle = r.angle;
        react[p].rx += f * r.rx;
        react[p].ry += f * r.ry;
        react[p].fm += f * r.fm;
      }
    if (case_rows(kFrmFon, t.lno, n.mc))
      for (int m = 1; m <= n.mc; m++) {
        const Fk5fonRecord& r = frm_row<kFrmFon>(t.lno)[m];
        force[m].member = r.member;
        force[m].joint_i = r.joint_i;
        force[m].joint_j = r.joint_j;
        for (int x = 0; x < 6; x++) force[m].force[x] += f * r.force[x];
        force[m].mc += f * r.mc;
      }
  }
  // Unlike the tables of a single load case, these depend on the counts alone. If no term
  // contributed, the rows still appear, with zeros in the number columns as well.
  if (n.nc > 0) {
    head(T("11    節点変位", "11    JOINT DISPLACEMENT"), {kDispHead});
    displacement_rows(disp.data(), n.nc);
    blank(2);
  }
  if (n.ns > 0) {
    head(T("12    支点反力", "12    SUPORT REACTION"), {T(kReactHeadJa, kReactHeadEn)});
    reaction_rows(react.data(), n.ns);
    blank(2);
  }
  if (n.mc > 0) {
    head(T("13    部材応力", "13    MEMBER FORCE"),
         {T("         J.No          軸方向力(kN)           せん断力(kN)                曲げモーメント(kNm)",
            "         J.No            AXIAL(kN)              SHEAR(kN)                       MOMENT(kNm)"),
          kForceCols});
    force_rows(force.data(), n.mc);
    blank(2);
  }
}

// The spring of a support as the listing shows it.
std::string spring(double k) { return k >= kRigidShown ? "         1.0" : num("F12.1", k); }

}  // namespace

// Prints both parts in Japanese, the data dump first. The result codes are dropped, so a missing
// results part is not reported from here.
void frm_report() {
  frm_report_data(0);
  frm_report_results(0);
}

int frm_report_data(int language) {
  japanese = language == 0;
  const FrameControl none{};
  // Without a control record an all-zero one takes its place: the title page and the control table
  // are printed with empty texts and zero counts, and every later section is skipped.
  const FrameControl& c = frm_list<kFrmControl>() ? *frm_list<kFrmControl>() : none;
  title_page(c);
  control_data(c);
  data_sections(c);
  return 0;
}

// Returns -2 when the input control record is absent and -3 when the solver's is, in both cases
// before anything is printed; otherwise 0. Tables the solver did not produce are left out and do
// not change the result.
int frm_report_results(int language) {
  japanese = language == 0;
  const FrameControl* c = frm_list<kFrmControl>();
  if (!c) return -2;
  const Fk5foaRecord* a = frm_list<kFrmFoa>();
  if (!a) return -3;
  // The values are assigned by position, so their order must follow the fields of Counts: joints,
  // materials, members, supports, load cases.
  Counts n{a->nc, a->ms, a->mc, a->ns, a->nl};
  // Negative counts have to go before the combination vectors are sized: -5 + 1 converted to an
  // unsigned size would ask for an enormous block.
  for (int32_t* v : {&n.nc, &n.ms, &n.mc, &n.ns, &n.nl}) *v = std::max(*v, 0);
  blank();
  line(kRule80);
  blank();
  line(plat::sformat("      %s", text(c->title, 64).c_str()));
  blank();
  line(kRule80);
  blank(2);

  blank();
  line(T("1      制御データ", "1      CONTROL DATA"));
  blank();
  // Each format must take exactly one integer. The values are the solver's own, before negative
  // counts are raised to 0.
  struct Row {
    const char *ja, *en;
    int32_t v;
  } rows[] = {{"           節点数                     %6d", "           NUMBER OF JOINTS           %6d", a->nc},
              {"           部材材料数                 %6d", "           NUMBER OF MATERIAL         %6d", a->ms},
              {"           部材数                     %6d", "           NUMBER OF MEMBERS          %6d", a->mc},
              {"           支点数                     %6d", "           NUMBER OF SUPPORTS         %6d", a->ns},
              {"           荷重ケース数               %6d", "           NUMBER OF LOAD CASE        %6d", a->nl},
              {"           せん断変形考慮             %6d", "           DEFORMATION SWITCH         %6d", a->shear}};
  for (const Row& r : rows) {
    line(plat::sformat(T(r.ja, r.en), r.v));
    blank();
  }
  blank();

  // The list needs one element more than there are joints, as element 0 is not used: 12 joints
  // need 13. An absent list counts 0 and fails the same test, which also guards the following
  // sections with their own counts.
  if (n.nc >= 1 && frm_count(kFrmFob) >= n.nc + 1) {
    head(T("2     節点データ", "2     COORDINATE OF JOINTS"),
         {japanese ? "                節点座標                 変位等値" : nullptr,
          " J.No         X(m)       Y(m)       IX      IY      IZ"});
    // The coordinates are held in centimetres here and divided by 100 for the metre columns, so
    // 1250 is listed as 12.500.
    const Fk5fobRecord* b = frm_list<kFrmFob>();
    for (int j = 1; j <= n.nc; j++)
      line(plat::sformat("%5d    %s %s   %5d   %5d   %5d", b[j].joint, num("F10.3", b[j].x / 100).c_str(),
                         num("F10.3", b[j].y / 100).c_str(), b[j].code[0], b[j].code[1], b[j].code[2]));
    blank(2);
  }
  if (n.nc >= 1 && frm_count(kFrmFoc) >= n.nc + 1) {
    head(T("3     自由度番号", "3     FREE JOINTS NUMBER"),
         {japanese ? "                 自由度番号" : nullptr, " J.No        IX      IY      IZ"});
    const Fk5focRecord* q = frm_list<kFrmFoc>();
    // The first column is the loop index, while the neighbouring tables take the number from the
    // record.
    for (int j = 1; j <= n.nc; j++)
      line(plat::sformat("%5d     %5d   %5d   %5d", j, q[j].eqn[0], q[j].eqn[1], q[j].eqn[2]));
    blank(2);
  }
  if (n.ms >= 1 && frm_count(kFrmFod) >= n.ms + 1) {
    head(T("4     材料断面", "4     MATERIAL TABLE"),
         {japanese ? "        ヤング     せん断              断面二次    軸方向       せん断" : nullptr,
          japanese ? " M.No   係  数     弾性係数            モーメント  断面積       断面積" : nullptr,
          "       E(kN/cm*2)  G(kN/cm*2)          I(cm*4)     A(cm*2)      As(cm*2)"});
    // The moment of inertia comes before the two areas here, the reverse of the material table in
    // the data dump, so the rows of the two tables cannot share one format.
    const Fk5fodRecord* d = frm_list<kFrmFod>();
    for (int m = 1; m <= n.ms; m++)
      line(plat::sformat("%5d    %s      %s      %s   %s     %s", d[m].material, num("F7.1", d[m].e).c_str(),
                         num("F6.1", d[m].g).c_str(), num("F12.2", d[m].i).c_str(), num("F9.2", d[m].a).c_str(),
                         num("F9.2", d[m].as).c_str()));
    blank(2);
  }
  if (n.mc >= 1 && frm_count(kFrmFoe) >= n.mc + 1) {
    head(T("5     部材配置", "5     MEMBER TABLE"),
         {T("           J.No    M.No  材端コード   材端剛域長(cm)  材端バネ(10*3kNm/rad)",
            "           J.No    M.No     MECHA          X(cm)         K(10*3kNm/rad)"),
          "   No     I     J           I     J      I        J         I         J"});
    const Fk5foeRecord* e = frm_list<kFrmFoe>();
    for (int m = 1; m <= n.mc; m++)
      line(plat::sformat("%5d %5d %5d %5d %5d %5d  %s  %s  %s  %s", e[m].member, e[m].joint_i, e[m].joint_j,
                         e[m].material, e[m].end_i, e[m].end_j, num("F7.2", e[m].rigid_i).c_str(),
                         num("F7.2", e[m].rigid_j).c_str(), num("F8.2", e[m].spring_i).c_str(),
                         num("F8.2", e[m].spring_j).c_str()));
    blank(2);
  }
  if (n.ns >= 1 && frm_count(kFrmFof) >= n.ns + 1) {
    head(T("6     支点拘束", "6     SUPPORT OF JOINT"),
         {T("   No  M.No 　　   X             Y             M         角度",
            "   No  M.No 　　   X             Y             M         ang")});
    // The three springs go through spring so that rigid ones read 1.0. That text is 12 characters
    // wide, the same as F12.1, which keeps the columns aligned.
    const Fk5fofRecord* f = frm_list<kFrmFof>();
    for (int p = 1; p <= n.ns; p++)
      line(plat::sformat("%5d %5d %s  %s  %s  %s", f[p].support, f[p].joint, spring(f[p].kx).c_str(),
                         spring(f[p].ky).c_str(), spring(f[p].kr).c_str(), num("F9.3", f[p].angle).c_str()));
    blank(2);
  }
  for (int l = 1; l <= n.nl; l++) load_case(n, l);
  // The number of combinations comes from the input control record, but the load cases they draw
  // on are those of the solver, so at least one solved case is required.
  if (c->comb_cases >= 1 && n.nl >= 1) {
    const FrameCombination* terms = frm_list<kFrmCombination>();
    for (int k = 1; k <= c->comb_cases; k++) {
      // A combination number that no term uses is passed over: with 4 combinations and terms for 1
      // and 3 only, two blocks are printed and they keep the numbers 1 and 3.
      bool named = false;
      for (int i = 1; i <= walk(kFrmCombination, c->comb_terms); i++) named |= terms[i].cno == k;
      if (named) combination(*c, n, k);
    }
  }
  return 0;
}
