// Calculation result items of the section checks: the check sheet of every beam and every wall
// of the wall groups, for all members or for those the check chose (named members, members
// that fail, beams under walls), one sheet a value line.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/platform/text.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/gdlist.h"
#include "common/tables/kw_2iaw.h"
#include "common/tables/kw_cdaw.h"
#include "common/tables/kw_fog.h"
#include "common/tables/kw_gdaw.h"
#include "common/tables/kw_gou.h"
#include "common/tables/mlgir.h"
#include "common/tables/mtetsu.h"
#include "output/itemdata/idat_calc_frame.h"
#include "output/itemdata/idat_lines.h"
#include "output/itemdata/idat_slots.h"
#include "output/report/item_work.h"
#include "output/shell/outp_main.h"

namespace idat_calc {

namespace {

using idat_line::master_name;

// The table whose records decide which members an item shows, and the note after its title.
struct Variant {
  int16_t code;
  const char* note;  // null: every member with a check record
};
constexpr Variant kVariants[] = {
    {150, nullptr}, {156, " （部材指定）"}, {160, " （NGのみ）"}, {162, " （柱抜け） [ 評定対象外 ]"},
    {151, nullptr}, {157, " （部材指定）"}, {161, " （NGのみ）"},
};

const char* title_note(int code) {
  for (const Variant& v : kVariants)
    if (v.code == code) return v.note;
  return nullptr;
}

bool bond_check() { return outp_state().ghan.bond_method != 0; }

double f(float v) { return static_cast<double>(v); }

std::string idat_calc_checks_mark(uint8_t byte, int bit, const char* set = "*") { return (byte >> bit) & 1 ? set : " "; }

// A ratio and its mark character: the larger of two demands over their capacities; the mark is
// '*' when the first gave it, '$' when the second did.
struct Ratio {
  float value = 0;
  char mark = '*';
  char shown() const { return value > 1.0f ? mark : ' '; }
};
void take(Ratio& r, float demand, float capacity, int j) {
  if (std::fabs(capacity) > 0.00001f && std::fabs(demand / capacity) > r.value) {
    r.value = std::fabs(demand / capacity);
    if (j == 1) r.mark = '$';
  }
}
// |demand / |capacity||, 0 for a capacity of 0.
float simple_ratio(float demand, float capacity) {
  return std::fabs(capacity) > 0.00001f ? std::fabs(demand / std::fabs(capacity)) : 0.0f;
}
const char* over(float ratio) { return ratio > 1.0f ? "*" : " "; }

// The name of reinforcing-bar master number (1-based), cut to chars bytes without splitting a
// double-byte character; empty for a number of 0 or less.
std::string steel_name(int number, size_t chars = kWsTextSlot) {
  if (number <= 0) return "";
  return plat::sjis_cut(master_name<Mtetsu>(F_MTETSU, number), chars);
}

// Reads the member's record of the item's own table into record: the first record from 0 that
// matches and has not been shown yet, so that the rows never outnumber the table's records.
// false when none is left.
template <class Record, class Match>
bool own_record(int16_t table, int32_t count, std::vector<bool>& used, Record& record, Match match) {
  for (int32_t i = 0; i < count; ++i) {
    Record r;
    if (used[static_cast<size_t>(i)] || !idat_read(table, i, r) || !match(r)) continue;
    used[static_cast<size_t>(i)] = true;
    record = r;
    return true;
  }
  return false;
}

bool same_name(const char (&a)[10], const char (&b)[10]) { return std::strncmp(a, b, sizeof a) == 0; }

// The walk common to the beam and the wall sheets: the title note, then every element of kind
// with a check record (replaced by its record in the item's own table for a variant item),
// one row each while the value arrays have room.
template <class Record, class Row>
void check_sheets(Build& b, int16_t table, uint8_t kind, bool by_ordinal, Row row) {
  const char* note = title_note(b.code);
  if (note != nullptr) page_note(b.row, 0, 27, note, false);
  const int32_t own = note != nullptr ? wfc_rcnt(static_cast<int16_t>(b.code)) : 0;
  std::vector<bool> used(static_cast<size_t>(std::max(own, 0)), false);
  each_group_element([&](const WtElm& e) {
    if (e.kind != kind || b.line >= b.records) return true;
    Record r;
    if (!idat_read(table, e.check_record, r) || r.name[0] == 0) return true;
    if (note != nullptr) {
      const Record member = r;
      auto match = [&](const Record& c) { return same_name(c.name, member.name) && (!by_ordinal || c.ordinal == member.ordinal); };
      if (!own_record(static_cast<int16_t>(b.code), own, used, r, match)) return true;
    }
    row(e, r);
    ++b.line;
    return true;
  });
}

// ---- beams --------------------------------------------------------------------------------------

// A row of three values of the positions in one format.
template <class Value>
std::string three(const char* format, Value value) {
  return plat::sformat(format, value(0), value(1), value(2));
}

// "2D13,2D16|" and the like: the bars of one face at the three positions.
std::string beam_bar_text(const KwGdaw& r, int face) {
  std::string t;
  for (int i = 0; i < 3; ++i) {
    const int16_t* bar = r.bars[i][face];
    t += plat::sformat(i == 0 ? "%dD%2d" : " %dD%2d", bar[0], bar[1]);
    if (bar[2] != 0)
      t += plat::sformat(i == 2 ? ",%dD%2d" : ",%dD%2d|", bar[2], bar[3]);
    else
      t += i == 2 ? "     " : "     |";
  }
  return t;
}

// The bar material of the beam's bar master: main bars (24) or stirrups (32).
std::string beam_steel(const KwGdaw& r, bool stirrups) {
  Mlgir m;
  if (r.bar_master <= 0 || !idat_line::read_master(F_MLGIR, r.bar_master, m)) return "";
  return steel_name(stirrups ? m.stirrup_steel : m.main_steel);
}

std::string beam_list_label(const KwGdaw& r) {
  if (r.section_list > 0) return plat::sformat("%8s", master_name<Gdlist>(F_GDLIST, r.section_list).c_str());
  if (r.own_master > 0) return plat::sformat("No.(%d)", r.own_master);
  return "";
}

std::string stirrup_kind(int kind) {
  return kind == 1 ? "single" : kind == 2 ? "double" : std::to_string(kind);
}

void beam_row(const Build& b, const WtElm& e, const KwGdaw& r) {
  KwFog fog;
  idat_read(F_KW_FOG, e.member_number, fog);
  // The verdict of the check: NG when it found the beam failing, else OK.
  std::string flag[3] = {"OK", "", ""};
  for (int j = 0; j < 5; ++j) {
    if (r.MES[j] == 0) continue;
    if (j == 0 || j == 4) flag[0] = "NG";
    if (j == 1) flag[1] = "*1";
    if (j == 2 || j == 3) flag[2] = "*2";
  }
  float r1[3], s1[3];
  Ratio r2[3], s2[3];
  for (int i = 0; i < 3; ++i) {
    const float m = r.moment[i][0];
    const float a = m >= 0 ? r.allow_moment[i][0] : r.allow_moment[i][1];
    const float c = r.ratio_raised[i] != 0 ? 1.3333334f : 1.0f;
    r1[i] = std::fabs(a) > 0.00001f ? std::fabs(c * m / a) : 0.0f;
    for (int j = 0; j < 2; ++j) {
      const float mj = r.design_moment[i][1 + j];
      take(r2[i], mj, mj >= 0 ? r.allow_moment[i][2] : r.allow_moment[i][3], j);
      const float aj = r.allow_shear[i][1 + j];
      take(s2[i], r.shear[i][4 + j], std::fabs(aj), j);
    }
    s1[i] = simple_ratio(r.shear[i][0], r.allow_shear[i][0]);
  }
  const uint8_t* mes2 = r.MES2;
  const auto m0 = [&](int i) { return f(r.moment[i][0]); };
  const char* kThree82 = "%8.2f | %8.2f | %8.2f";
  const char* kThree83 = "%8.3f | %8.3f | %8.3f";
  const char* kThree51 = " %5.1f   |  %5.1f   |  %5.1f";
  const char* kMarked = "%7.2f%s | %7.2f%s | %7.2f%s";
  const char* kMarkChar = "%7.2f%c | %7.2f%c | %7.2f%c";
  auto marked = [&](const float (&v)[3], const std::string (&m)[3]) {
    return plat::sformat(kMarked, f(v[0]), m[0].c_str(), f(v[1]), m[1].c_str(), f(v[2]), m[2].c_str());
  };
  // A row of three positions with the mark of bit (i, shift) of a MES2 byte.
  auto capacities = [&](auto value, int byte, int step, int shift, const char* set) {
    float v[3];
    std::string m[3];
    for (int i = 0; i < 3; ++i) {
      v[i] = value(i);
      m[i] = idat_calc_checks_mark(mes2[byte], step * i + shift, set);
    }
    return marked(v, m);
  };

  text(b, 0, plat::sformat("%s  %s  %s %s %s", idat_text(r.name).c_str(), beam_list_label(r).c_str(), flag[0].c_str(),
                           flag[1].c_str(), flag[2].c_str()));
  text(b, 1, plat::sformat(" %5s %5s通り %s", floor_name(storeys() - r.storey).c_str(),
                           frame_line_name(r.direction == 0 ? 0 : 1, r.line).c_str(), span_label(e).c_str()));
  text(b, 2, plat::sformat("    %6.3f     |    %6.3f", f(r.node_length) / 100, f(r.clear_span) / 100));
  text(b, 3, plat::sformat("    %6.3f     |    %6.3f", f(r.left_face) / 100, f(r.right_face) / 100));
  text(b, 4, plat::sformat("    %d    |    %4.2f  |     %d", r.shear_method + 1, f(r.shear_factor), r.ultimate_shear + 1));
  text(b, 5, " 左  端  |  中  央  |  右  端");
  text(b, 6, three(kThree51, [&](int i) { return f(r.width[i]); }));
  text(b, 7, three(kThree51, [&](int i) { return f(r.depth[i]); }));
  text(b, 8, three(kThree51, [&](int i) { return f(m0(i) >= 0 ? r.top_depth[i] : r.bottom_depth[i]); }));
  text(b, 9, three(kThree51, [&](int i) { return f(m0(i) >= 0 ? r.top_arm[i] : r.bottom_arm[i]); }));
  text(b, 10, three("%7.2f  | %7.2f  | %7.2f", m0));
  text(b, 11, three(kThree82, [&](int i) { return f(r.moment[i][1]); }));
  text(b, 12, plat::sformat(kThree82, f(fog.ML[1]), f(fog.MC[1]), f(fog.MR[1])));
  text(b, 13, three(kThree82, [&](int i) { return f(r.moment[i][3]); }));
  text(b, 14, beam_bar_text(r, 0));
  text(b, 15, beam_bar_text(r, 1));
  text(b, 16, plat::sformat("             %-10s", beam_steel(r, false).c_str()));
  text(b, 17, capacities([&](int i) { return r.allow_moment[i][0]; }, 0, 2, 0, "*"));
  text(b, 18, capacities([&](int i) { return r.allow_moment[i][1]; }, 0, 2, 1, "*"));
  // The short-term capacities: 'S', then '$' and '*' from two more mark bytes over it.
  for (int k = 0; k < 2; ++k) {
    std::string t = capacities([&](int i) { return r.allow_moment[i][2 + k]; }, 3, 2, k, "S");
    for (int i = 0; i < 3; ++i) {
      const size_t at = static_cast<size_t>(7 + 11 * i);
      if (at >= t.size()) break;
      if ((mes2[2] >> (2 * i + k)) & 1) t[at] = '$';
      if ((mes2[1] >> (2 * i + k)) & 1) t[at] = '*';
    }
    text(b, 19 + k, t);
  }
  std::string r1_mark[3], s1_mark[3];
  for (int i = 0; i < 3; ++i) {
    r1_mark[i].assign(1, *over(r1[i]));
    s1_mark[i].assign(1, *over(s1[i]));
  }
  text(b, 21, marked(r1, r1_mark));
  text(b, 22, plat::sformat(kMarkChar, f(r2[0].value), r2[0].shown(), f(r2[1].value), r2[1].shown(), f(r2[2].value),
                            r2[2].shown()));
  text(b, 23, three(" %6.2f  |  %6.2f  |  %6.2f", [&](int i) { return f(r.required_area[i][0]); }));
  text(b, 24, three(" %6.2f  |  %6.2f  |  %6.2f", [&](int i) { return f(r.required_area[i][1]); }));
  text(b, 25, plat::sformat(kThree82, f(fog.QL[0]), (f(fog.QL[0]) + f(fog.QR[0])) / 2, f(fog.QR[0])));
  text(b, 26, three(kThree82, [&](int i) { return f(r.shear[i][1]); }));
  text(b, 27, plat::sformat(kThree82, f(fog.QL[1]), (f(fog.QL[1]) + f(fog.QR[1])) / 2, f(fog.QR[1])));
  for (int k = 0; k < 3; ++k) text(b, 28 + k, three(kThree82, [&](int i) { return f(r.shear[i][3 + k]); }));
  text(b, 31, plat::sformat("%8.2f |          | %8.2f", f(r.ultimate[0]), f(r.ultimate[2])));
  text(b, 32, plat::sformat("%8.2f |          | %8.2f", f(r.ultimate[1]), f(r.ultimate[3])));
  for (int k = 0; k < 4; ++k) text(b, 33 + k, three(kThree83, [&](int i) { return f(r.shear_span[i][k]); }));
  text(b, 37, plat::sformat(" %6s  |  %6s  |  %6s", stirrup_kind(r.stirrups[0][0]).c_str(),
                            stirrup_kind(r.stirrups[1][0]).c_str(), stirrup_kind(r.stirrups[2][0]).c_str()));
  text(b, 38, plat::sformat("D%-2d-@%-3d | D%-2d-@%-3d | D%-2d-@%-3d", r.stirrups[0][1], r.stirrups[0][2],
                            r.stirrups[1][1], r.stirrups[1][2], r.stirrups[2][1], r.stirrups[2][2]));
  text(b, 39, plat::sformat("             %-10s", beam_steel(r, true).c_str()));
  // The shear capacities of the cases with the mark bytes of the cases (800 to 803).
  const int kCases[4][2] = {{0, 4}, {3, 7}, {1, 5}, {2, 6}};
  for (int k = 0; k < 4; ++k)
    text(b, 40 + k, capacities([&](int i) { return r.allow_shear[i][kCases[k][0]]; }, kCases[k][1], 1, 0, "*"));
  text(b, 44, marked(s1, s1_mark));
  text(b, 45, plat::sformat(kMarkChar, f(s2[0].value), s2[0].shown(), f(s2[1].value), s2[1].shown(), f(s2[2].value),
                            s2[2].shown()));
  text(b, 46, plat::sformat(kThree83, f(r.stirrup_ratio[0]), f(r.stirrup_ratio[1]), f(r.stirrup_ratio[2])));
  if (!bond_check()) {
    text(b, 47, three("%7.2f  | %7.2f  | %7.2f", [&](int i) { return f(r.perimeter[i][0]); }));
    text(b, 48, three("%7.2f  | %7.2f  | %7.2f", [&](int i) { return f(r.perimeter[i][1]); }));
    text(b, 49, three("  %2d     |   %2d     |   %2d", [&](int i) { return r.anchorage[i][2]; }));
    text(b, 50, three("  %2d     |   %2d     |   %2d", [&](int i) { return r.anchorage[i][3]; }));
    text(b, 51, three("%4d     | %4d     | %4d", [&](int i) { return r.anchorage[i][0]; }));
    text(b, 52, three("%4d     | %4d     | %4d", [&](int i) { return r.anchorage[i][1]; }));
    return;
  }
  text(b, 47, three("%7.2f  | %7.2f  | %7.2f", [&](int i) { return f(r.anchorage_length[i]); }));
  text(b, 48, plat::sformat("    %7.2f    |   %7.2f", f(r.allowable_bond[0]), f(r.allowable_bond[1])));
  text(b, 49, plat::sformat("    %7.2f    |   %7.2f", f(r.allowable_bond[2]), f(r.allowable_bond[3])));
  for (int k = 0; k < 8; ++k) {
    float v[3];
    std::string m[3];
    for (int i = 0; i < 3; ++i) {
      v[i] = r.bond[i][k];
      m[i].assign(1, r.bond_marks[i][k] != 0 ? '*' : ' ');
    }
    text(b, 50 + k, marked(v, m));
  }
}

// ---- walls --------------------------------------------------------------------------------------

// The shear bars of group g (0 or 1) on the wall's two sides, with the letter of their
// arrangement after each pitch.
std::string wall_shear_bar_text(const KwCdaw& r, int g) {
  const int a1 = r.shear_bar_sizes[2 * g], a2 = r.shear_bar_sizes[2 * g + 1];
  const int b1 = r.shear_bar_sizes[4 + 2 * g], b2 = r.shear_bar_sizes[4 + 2 * g + 1];
  const int pa = r.shear_bar_pitch[g], pb = r.shear_bar_pitch[2 + g];
  // A side without bars of the group (no diameter) stays blank: "D0 @ 0" is no bar.
  if (a1 == 0 && b1 == 0) return "";
  std::string first = a1 == 0   ? std::string("                 |")
                      : a2 != 0 ? plat::sformat("  D%-2d,D%-2d@%3d   |", a1, a2, pa)
                                : plat::sformat("    D%-2d@%3d     |", a1, pa);
  std::string second = b1 == 0   ? std::string()
                       : b2 != 0 ? plat::sformat("  D%-2d,D%-2d@%3d ", b1, b2, pb)
                                 : plat::sformat("    D%-2d@%3d ", b1, pb);
  const size_t at1 = a2 != 0 ? 13 : 11, at2 = b2 != 0 ? 30 : 28;
  std::string t = first + second;
  const int type = r.shear_bar_type[g];
  if (type >= 1 && type <= 3) {
    const char letter = "SWT"[type - 1];
    if (a1 != 0 && at1 < t.size()) t[at1] = letter;
    if (b1 != 0 && at2 < t.size()) t[at2] = letter;
  }
  return t;
}

void wall_row(const Build& b, const WtElm& e, const KwCdaw& r) {
  // The verdict of the check: NG when it found the wall failing, else OK.
  const std::string flag0 = r.flags[0] > 0 ? "NG" : "OK", flag1 = r.flags[1] > 0 ? "*1" : "";
  std::string steel[3];
  for (int k = 0; k < 3; ++k) steel[k] = steel_name(r.bar_steel[k], 7);
  Ratio ratio[3], s2[3];
  float s1[3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 2; ++j) {
      take(ratio[i], r.design_moment[i][1 + j], r.allow_moment[i][2 + j], j);
      take(s2[i], r.design_shear_cases[i][j] / 1000, r.allow_shear[i][1 + j], j);
    }
    s1[i] = simple_ratio(r.shear[i][0] / 1000, r.allow_shear[i][0]);
  }
  auto marked = [&](const char* format, auto value, auto mark_of) {
    return plat::sformat(format, value(0), mark_of(0).c_str(), value(1), mark_of(1).c_str(), value(2), mark_of(2).c_str());
  };
  auto bits = [&](int byte) { return [&r, byte](int i) { return idat_calc_checks_mark(r.marks[byte], i); }; };
  auto chars = [](const Ratio (&v)[3], const char* format) {
    return plat::sformat(format, f(v[0].value), v[0].shown(), f(v[1].value), v[1].shown(), f(v[2].value), v[2].shown());
  };
  const char* kMoment = " %7.1f  | %7.1f  |  %7.1f";
  const char* kShear = "  %6.1f  |  %6.1f  |   %6.1f";
  const char* kCapacity = "  %6.1f%s |  %6.1f%s |   %6.1f%s";
  const char* kShearCapacity = " %8.2f%s| %8.2f%s|  %8.2f%s";
  const char* kBars = "  %2d-D%-2d  |          |   %2d-D%-2d";

  text(b, 0, plat::sformat("%10s   %s %s", idat_text(r.name).c_str(), flag0.c_str(), flag1.c_str()));
  text(b, 1, plat::sformat(" %5s %5s通り %s", storey_name(storeys() - r.storey + 1).c_str(),
                           frame_line_name(r.direction == 0 ? 0 : 1, r.line).c_str(), span_label(e).c_str()));
  text(b, 2, plat::sformat("%6.3f  |  %6.3f  |   %6.3f", f(r.h), f(r.h0), f(r.h0_again)));
  text(b, 3, plat::sformat("    %6.3f    |   %6.3f", f(r.above_clear), f(r.below_clear)));
  text(b, 4, plat::sformat(" %d      |  %5.2f   |    %d", r.shear_method + 1, f(r.shear_factor), r.strength_method + 1));
  text(b, 5, "壁 頭   |  中  央  |   壁 脚");
  text(b, 6, plat::sformat("    0.000 |   %6.3f |    %6.3f", f(r.h) / 2, f(r.h)));
  text(b, 7, plat::sformat("%4.1f(%4.1f)|%4.1f(%4.1f)| %4.1f(%4.1f)", f(r.thickness[0][0]), f(r.thickness[0][1]),
                           f(r.thickness[1][0]), f(r.thickness[1][1]), f(r.thickness[2][0]), f(r.thickness[2][1])));
  for (int k = 0; k < 2; ++k)
    text(b, 8 + k, three("   %6.3f |   %6.3f |    %6.3f", [&](int i) { return f(r.length[i][k]) / 100; }));
  text(b, 10, plat::sformat("              %5.1f", f(r.dt)));
  text(b, 11, plat::sformat("     %5.1f      |    %6.1f", f(r.N_long), f(r.N_seismic)));
  text(b, 12, plat::sformat("     %5.1f      |    %6.1f", f(r.value260), f(r.value264)));
  text(b, 13, three(kMoment, [&](int i) { return f(r.moment[i][0]); }));
  text(b, 14, three(" %9.1f |%9.1f | %9.1f", [&](int i) { return f(r.moment[i][1]); }));
  text(b, 15, three(kMoment, [&](int i) { return f(r.moment[i][2]); }));
  text(b, 16, three(kMoment, [&](int i) { return f(r.moment[i][3]); }));
  // A bar row without bars at an end (no count) stays blank there: "0-D0" is no bar.
  auto bar_row = [&](int k) {
    const bool head = r.bar_counts[0][k] > 0, foot = r.bar_counts[1][k] > 0;
    if (!head && !foot) return std::string();
    std::string t = k == 2 && r.row3_second[0] > 0
                        ? plat::sformat("%2d-D%-2d-D%-2d |          |%2d-D%-2d-D%-2d", r.bar_counts[0][2], r.bar_sizes[0][2],
                                        r.row3_second[0], r.bar_counts[1][2], r.bar_sizes[1][2], r.row3_second[1])
                    : k == 2 ? plat::sformat("   %2d-D%-2d  |          |   %2d-D%-2d", r.bar_counts[0][2], r.bar_sizes[0][2],
                                             r.bar_counts[1][2], r.bar_sizes[1][2])
                             : plat::sformat(kBars, r.bar_counts[0][k], r.bar_sizes[0][k], r.bar_counts[1][k], r.bar_sizes[1][k]);
    const size_t bar = t.find('|');
    if (!head && bar != std::string::npos) t.replace(0, bar, std::string(bar, ' '));
    const size_t last = t.rfind('|');
    if (!foot && last != std::string::npos) t.resize(last + 1);
    return t;
  };
  for (int k = 0; k < 3; ++k) text(b, 17 + k, bar_row(k));
  text(b, 20, plat::sformat("H1-%7s|H2-%7s|HS-%7s", steel[0].c_str(), steel[1].c_str(), steel[2].c_str()));
  text(b, 21, marked("%8.1f%s |%8.1f%s | %8.1f%s", [&](int i) { return f(r.allow_moment[i][0]); }, bits(0)));
  // Without snow the snow case has no forces (its axial force is 0, not the long-term one): its
  // allowable moment is no case of the building's and prints －－.
  if (outp_state().snow_mode == 0)
    text(b, 22, "    －－  |    －－  |     －－");
  else
    text(b, 22, marked(kCapacity, [&](int i) { return f(r.allow_moment[i][1]); }, bits(3)));
  text(b, 23, marked(kCapacity, [&](int i) { return f(r.allow_moment[i][2]); }, bits(1)));
  text(b, 24, marked(kCapacity, [&](int i) { return f(r.allow_moment[i][3]); }, bits(2)));
  text(b, 25, chars(ratio, "  %7.2f%c|  %7.2f%c|   %7.2f%c"));
  text(b, 26, plat::sformat("   %6.2f |   %6.2f |    %6.2f", f(r.required_area[0]), f(r.required_area[1]),
                            f(r.required_area[2])));
  for (int k = 0; k < 4; ++k) text(b, 27 + k, three(kShear, [&](int i) { return f(r.shear[i][k]) / 1000; }));
  text(b, 31, marked("   %6.2f%s|   %6.2f%s|    %6.2f%s", [&](int i) { return f(r.shear_stress[i][1]); },
                     [&](int i) { return std::string(r.stress_marks[i][1] != 0 ? "*" : " "); }));
  text(b, 32, plat::sformat("%9.1f |          | %9.1f", f(r.ultimate[0]) / 100000, f(r.ultimate[2]) / 100000));
  text(b, 33, plat::sformat("%9.1f |          | %9.1f", f(r.ultimate[1]) / 100000, f(r.ultimate[3]) / 100000));
  for (int k = 0; k < 2; ++k)
    text(b, 34 + k, three(" %8.1f | %8.1f |  %8.1f", [&](int i) { return f(r.design_shear_cases[i][k]) / 1000; }));
  text(b, 36, wall_shear_bar_text(r, 0));
  text(b, 37, wall_shear_bar_text(r, 1));
  const std::string shear_steel = steel_name(r.shear_bar_steel);
  text(b, 38, plat::sformat("(1)-%10s  | (2)-%10s", shear_steel.c_str(), shear_steel.c_str()));
  text(b, 39, plat::sformat("      %5.2f     |       %4.3f", f(r.ratio592), f(r.opening_factor)));
  const int kCases[4][2] = {{0, 4}, {3, 7}, {1, 5}, {2, 6}};
  for (int k = 0; k < 4; ++k) {
    // Like its allowable moment, the snow case's allowable shear is no case of a building
    // without snow.
    if (k == 1 && outp_state().snow_mode == 0)
      text(b, 40 + k, "     －－ |     －－ |      －－ ");
    else
      text(b, 40 + k, marked(kShearCapacity, [&](int i) { return f(r.allow_shear[i][kCases[k][0]]); }, bits(kCases[k][1])));
  }
  text(b, 44, marked("  %7.2f%s|  %7.2f%s|   %7.2f%s", [&](int i) { return f(s1[i]); },
                     [&](int i) { return std::string(over(s1[i])); }));
  text(b, 45, chars(s2, "  %7.2f%c|  %7.2f%c|   %7.2f%c"));
  text(b, 46, plat::sformat("    %5.2f |    %5.2f |     %5.2f", f(r.required_ratio_case1[0]),
                            f(r.required_ratio_case1[1]), f(r.required_ratio_case1[2])));
  if (!bond_check()) {
    text(b, 47, three("   %5.1f  |   %5.1f  |    %5.1f", [&](int i) { return f(r.perimeter[i][0]); }));
    text(b, 48, three("  %4d    |  %4d    |   %4d", [&](int i) { return r.bar_count[i][0]; }));
    text(b, 49, three("  %4d    |  %4d    |   %4d", [&](int i) { return r.anchorage[i][0]; }));
    return;
  }
  text(b, 47, three("  %7.2f |  %7.2f |  %7.2f", [&](int i) { return f(r.anchorage_length[i]); }));
  text(b, 48, plat::sformat("             %7.2f", f(r.allowable_bond[3])));
  for (int k = 0; k < 2; ++k)
    text(b, 49 + k, marked("  %7.2f%s|  %7.2f%s|  %7.2f%s", [&](int i) { return f(r.bond[i][4 + k]); },
                           [&](int i) { return std::string(r.bond_marks[i][4 + k] != 0 ? "*" : " "); }));
}

}  // namespace

int beam_checks(Build& b) {
  check_sheets<KwGdaw>(b, F_KW_GDAW, kWtElmGirder, true, [&](const WtElm& e, const KwGdaw& r) { beam_row(b, e, r); });
  return 0;
}

namespace {

// The storeys above ground whose direction has no bearing wall, with the storey shear that no
// wall carries there ("1F X 182.0kN"), as the storey-drift step counts them (warnings 27, 28).
std::string storeys_without_walls() {
  std::string out;
  for (int32_t z = 0; z < wfc_rcnt(F_KW_GOU); ++z) {
    KwGou g;
    if (!idat_read(F_KW_GOU, z, g)) continue;
    for (int32_t i = 0; i < wfc_rcnt(F_KW_2IAW); ++i) {
      Kw2iaw q;
      if (!idat_read(F_KW_2IAW, i, q) || q.zid != g.ZID) continue;
      for (int d = 0; d < 2; ++d)
        if (q.quantity[d] <= 0.0f)
          out += plat::sformat(" %s %s %.1fkN", idat_text(g.NAME).c_str(), d == 0 ? "X" : "Y", static_cast<double>(g.qw[d]));
      break;
    }
  }
  return out;
}

}  // namespace

int wall_checks(Build& b) {
  check_sheets<KwCdaw>(b, F_KW_CDAW, kWtElmWall, false, [&](const WtElm& e, const KwCdaw& r) { wall_row(b, e, r); });
  // A storey direction without a bearing wall has no sheet: the page names it as failing.
  if (b.code == 151 || b.code == 161) {
    const std::string bare = storeys_without_walls();
    if (!bare.empty()) page_note(b.row, 1, 30, ("耐力壁なしＮＧ（せん断力を負担する壁がない）:" + bare).c_str(), true);
  }
  return 0;
}

}  // namespace idat_calc
