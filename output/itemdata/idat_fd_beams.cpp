// Foundation beam section item: one block of lines a foundation beam, each line holding its
// left end, centre and right end side by side: section, forces, bars, allowable values with
// their shortage marks, check ratios and the perimeter or bond lines.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/storage/wfc_tables.h"
#include "common/tables/chkrsl.h"
#include "common/tables/ftftin.h"
#include "common/tables/gdlist.h"
#include "common/tables/km_gdaw.h"
#include "common/tables/kmm.h"
#include "common/tables/kslist.h"
#include "common/tables/kw_btb.h"
#include "common/tables/wkai.h"
#include "common/tables/wkibo.h"
#include "common/tables/wsp.h"
#include "common/tables/wt_ctl.h"
#include "common/tables/wt_elm.h"
#include "output/itemdata/idat_calc_frame.h"
#include "output/itemdata/idat_fd_frame.h"
#include "output/itemdata/idat_fd_sections.h"
#include "output/itemdata/idat_helpers.h"
#include "output/itemdata/idat_slots.h"
#include "common/platform/text.h"
#include "output/diagrams/leg_pages.h"
#include "output/print/prn_page.h"
#include "output/shell/outp_main.h"

namespace {

constexpr int kP = kKmGdawPositions;

// The three positions side by side, one or two values each.
void t3(FdRows& r, int field, const float (&v)[kP]) {
  r.text(field, "%8.2f          |%8.2f          |%8.2f", v[0], v[1], v[2]);
}
void t6(FdRows& r, int field, const float (&a)[kP], const float (&b)[kP]) {
  r.text(field, "%8.2f %8.2f |%8.2f %8.2f |%8.2f %8.2f", a[0], b[0], a[1], b[1], a[2], b[2]);
}
void s3(FdRows& r, int field, const float (&v)[kP]) {
  r.text(field, "  %5.1f           |  %5.1f           |  %5.1f", v[0], v[1], v[2]);
}
void a6(FdRows& r, int field, const float (&a)[kP], const float (&b)[kP]) {
  r.text(field, "%8.3f %8.3f |%8.3f %8.3f |%8.3f %8.3f", a[0], b[0], a[1], b[1], a[2], b[2]);
}
// Two values a position, each followed by its mark.
void m6(FdRows& r, int field, const float (&a)[kP], const char* const (&ma)[kP], const float (&b)[kP],
        const char* const (&mb)[kP]) {
  r.text(field, "%8.2f%s%8.2f%s|%8.2f%s%8.2f%s|%8.2f%s%8.2f%s", a[0], ma[0], b[0], mb[0], a[1], ma[1], b[1], mb[1],
         a[2], ma[2], b[2], mb[2]);
}

// One column of an array of rows of three positions.
template <class T, int N>
void column(const T (&rows)[kP][N], int i, float (&out)[kP]) {
  for (int p = 0; p < kP; ++p) out[p] = static_cast<float>(rows[p][i]);
}

// The mark of a shortage bit.
const char* bit_mark(uint8_t bits, int bit, const char* mark) { return (bits >> bit) & 1 ? mark : " "; }

// The long-term ratio of a value over its allowable one (0 without an allowable value).
float ratio(float value, float allow, float factor = 1.0f) {
  return std::fabs(allow) > 0.00001f ? std::fabs(factor * value / allow) : 0.0f;
}

// The short-term ratio of a position: the larger of the two loadings, marked "$" when the
// right loading gives it and "*" otherwise.
struct ShortRatio {
  float value = 0;
  char mark = '*';
};
ShortRatio short_ratio(const float (&value)[2], const float (&allow)[2]) {
  ShortRatio s;
  for (int k = 0; k < 2; ++k) {
    if (std::fabs(allow[k]) > 0.00001f && std::fabs(value[k] / allow[k]) > s.value) {
      s.value = std::fabs(value[k] / allow[k]);
      if (k == 1) s.mark = '$';
    }
  }
  return s;
}

// The long-term and short-term ratios of the three positions, or, where the beam has no
// long-term force to check, "－－" in their place: its own weight and the floor's load are
// then in none of its forces, the short-term ones (long-term and seismic) included, and a ratio
// would read as a check passed.
void ratio_lines(FdRows& r, int field, const float (&lng)[kP], const ShortRatio (&sht)[kP], bool long_term) {
  if (!long_term) {
    for (int f : {field, field + 1}) r.text(f, "    －－          |    －－          |    －－         ");
    return;
  }
  const auto mark = [](float x) { return x > 1.0f ? "*" : " "; };
  r.text(field, " %7.2f%s         | %7.2f%s         | %7.2f%s        ", lng[0], mark(lng[0]), lng[1], mark(lng[1]),
         lng[2], mark(lng[2]));
  const auto c = [](const ShortRatio& s) { return s.value > 1.0f ? s.mark : ' '; };
  r.text(field + 1, " %7.2f%c         | %7.2f%c         | %7.2f%c        ", sht[0].value, c(sht[0]), sht[1].value,
         c(sht[1]), sht[2].value, c(sht[2]));
}

// The bars of one face: first layer and second layer of each position, joined.
std::string bar_text(const KmGdawRecord& g, int first) {
  std::string out;
  for (int p = 0; p < kP; ++p) {
    const int16_t* b = &g.bars[p][first];
    out += plat::sformat(" %2d-D%-2d", b[0], b[1]);
    if (p < 2)
      out += b[2] != 0 ? plat::sformat(" , %2d-D%-2d  |", b[2], b[3]) : std::string("           |");
    else
      out += b[2] != 0 ? plat::sformat(" , %2d-D%-2d", b[2], b[3]) : std::string("     ");
  }
  return out;
}

// Calls found on every beam element of the frame lines, in order, until it returns true; the
// result is then true, with the element in element.
template <class Found>
bool each_beam(WtElm& element, Found found) {
  WtCtl line;
  for (int32_t l = 0; l < wfc_rcnt(F_WT_CTL); ++l) {
    if (!idat_read(F_WT_CTL, l, line)) continue;
    const int32_t count = static_cast<int32_t>(line.walls) + line.beams;
    for (int32_t e = 0; e < count; ++e) {
      // A failed read ends the line: nothing is compared with a record read before.
      if (!idat_read(F_WT_ELM, line.first_record + e, element)) break;
      if (element.kind == kWtElmGirder && found(element)) return true;
    }
  }
  return false;
}

// The frame element of foundation-beam check record n: the beam element that the check
// stored the record's number in. (A foundation girder has no sheet of the frame's beam check
// to be found by its name.) False when none has.
bool find_member(int32_t n, WtElm& element) {
  return each_beam(element, [&](const WtElm& e) { return wt_foundation_beam(e) == n; });
}

// Whether the check found no long-term force of the beam at all, none that the sheet prints
// other than 0.00 (the bending check keeps a moment of 0 as a token 0.00001). The frame gives
// a foundation girder none, and the footings give it none where no contact pressure bears on
// it and no pile stands between its ends (a beam between two pile caps): its own weight and
// the floor's load are then in none of its forces, and its long-term check would compare
// nothing.
bool no_long_term_forces(const KmGdawRecord& g) {
  constexpr float kPrintedZero = 0.005f;
  for (int p = 0; p < kP; ++p)
    if (std::fabs(g.design_moment[p][0]) >= kPrintedZero || std::fabs(g.design_shear[p][0]) >= kPrintedZero) return false;
  return true;
}

std::string grid_line_name(const KmGdawRecord& g) {
  Wsp w;
  return idat_read(g.direction != 0 ? F_WSPX : F_WSPY, g.line, w) ? idat_text(w.line_name) : std::string();
}

void beam_rows(FdRows& r, const KmGdawRecord& g, const WtElm& element, bool bond) {
  // Marks and the bar list.
  const auto set = [&](int flag) { return g.flags[flag - 10] >= 1; };
  std::string list;
  if (g.gdlist != 0) {
    Gdlist d;
    idat_read(F_GDLIST, g.gdlist - 1, d);
    list = plat::sformat("%8s", idat_text(d.name).c_str());
  } else if (g.bar_list != 0) {
    list = plat::sformat("No.(%d)", g.bar_list);
  }
  r.text(0, "  %s   %s   %s  %s  %s", idat_text(g.name).c_str(), list.c_str(), set(10) || set(14) ? "NG" : "",
         set(11) ? "*1" : "", set(12) || set(13) ? "*2" : "");
  char span[kIdatSpanLabel] = {};
  idat_wall_group_label(span, sizeof span, element);
  r.text(1, "     %5s       %5s通り       %s", idat_fd_storey_name(g.storey).c_str(), grid_line_name(g).c_str(), span);
  r.text(2, "        %6.3f             |           %6.3f", g.span / 100, g.clear_span / 100);
  r.text(3, "        %6.3f             |           %6.3f", g.left_face / 100, g.right_face / 100);
  r.text(4, "      %2d          |      %4.2f        |        %2d", g.shear_formula + 1, g.alpha, g.allow_formula + 1);
  r.text(5, "     左   端      |     中   央      |     右   端");
  s3(r, 6, g.width);
  s3(r, 7, g.depth);
  s3(r, 8, g.eff_depth);
  s3(r, 9, g.arm);
  float a[kP], b[kP];
  // The member's own forces of the frame, as its beam check showed them. The frame gives a
  // foundation girder none (it has no beam check of the frame): its forces are all the
  // footings' lines below, and 0.00 here would read as forces the frame found to be nil.
  const bool framed = element.check_record >= 0;
  const auto member_line = [&](int field, const float (&v)[kP]) {
    if (framed)
      t3(r, field, v);
    else
      r.text(field, "    －－          |    －－          |    －－");
  };
  for (int i = 0; i < 4; ++i) {
    column(g.member_moment, i, a);
    member_line(10 + i, a);
  }
  column(g.contact_moment, 0, a);
  t3(r, 14, a);
  column(g.contact_moment, 2, a);
  t6(r, 15, a, g.mkg2);
  t6(r, 16, g.mp1, g.mp2);
  float net1[kP], net2[kP];
  for (int p = 0; p < kP; ++p) {
    net1[p] = g.design_moment[p][1] - g.contact_moment[p][2];
    net2[p] = g.design_moment[p][4] - g.mkg2[p];
  }
  t6(r, 17, net1, net2);
  column(g.design_moment, 3, a);
  column(g.design_moment, 5, b);
  t6(r, 18, a, b);
  r.text(19, "%s", bar_text(g, 0).c_str());
  r.text(20, "%s", bar_text(g, 4).c_str());
  // Allowable moments with their shortage marks: bit 2p the top, 2p + 1 the bottom.
  const char* const kMarks[3] = {"*", "*", "$"};
  for (int k = 0; k < 3; ++k) {
    const char* mu[kP];
    const char* md[kP];
    for (int p = 0; p < kP; ++p) {
      mu[p] = bit_mark(g.moment_short[k], 2 * p, kMarks[k]);
      md[p] = bit_mark(g.moment_short[k], 2 * p + 1, kMarks[k]);
    }
    column(g.allow_moment, 2 * k, a);
    column(g.allow_moment, 2 * k + 1, b);
    m6(r, 21 + k, a, mu, b, md);
  }
  float lng[kP];
  ShortRatio sht[kP];
  for (int p = 0; p < kP; ++p) {
    const float m = g.design_moment[p][0];
    lng[p] = ratio(m, m >= 0 ? g.allow_moment[p][0] : g.allow_moment[p][1], g.four_thirds[p] != 0 ? 4.0f / 3.0f : 1.0f);
    const float ms[2] = {g.design_moment[p][3], g.design_moment[p][5]};
    const float allow[2] = {ms[0] >= 0 ? g.allow_moment[p][2] : g.allow_moment[p][3],
                            ms[1] >= 0 ? g.allow_moment[p][4] : g.allow_moment[p][5]};
    sht[p] = short_ratio(ms, allow);
  }
  const bool long_term = !no_long_term_forces(g);
  ratio_lines(r, 24, lng, sht, long_term);
  // A beam not checked needs no bars, no design shear and no stirrup ratio worked out from
  // forces without its weight: none is printed as if it were.
  const auto undesigned = [&](int field) { r.text(field, "    －－          |    －－          |    －－"); };
  column(g.required_area, 0, a);
  column(g.required_area, 1, b);
  if (long_term)
    r.text(26, "  %6.2f   %6.2f |  %6.2f   %6.2f |  %6.2f   %6.2f ", a[0], b[0], a[1], b[1], a[2], b[2]);
  else
    undesigned(26);
  for (int i = 0; i < 4; ++i) {
    column(g.member_shear, i, a);
    member_line(27 + i, a);
  }
  r.text(31, "%8.2f          |                  |%8.2f", g.qlg_left, g.qlg_right);
  r.text(32, "%8.2f %8.2f |                  |%8.2f %8.2f", g.qkg1_left, g.qkg2[0], g.qkg1_right, g.qkg2[1]);
  r.text(33, "%8.2f %8.2f |                  | ", g.qp1, g.qp2);
  const int kShearPairs[3][2] = {{1, 6}, {3, 7}, {4, 5}};  // QK1 QK2, QS1 QS2, SQd1 SQd2
  for (int i = 0; i < 3; ++i) {
    column(g.design_shear, kShearPairs[i][0], a);
    column(g.design_shear, kShearPairs[i][1], b);
    if (i == 2 && !long_term)
      undesigned(34 + i);
    else
      t6(r, 34 + i, a, b);
  }
  r.text(37, "%8.2f %8.2f |                  |%8.2f %8.2f", g.yield[0], g.yield[1], g.yield[2], g.yield[3]);
  column(g.shear_span, 0, a);
  column(g.shear_span, 1, b);
  a6(r, 38, a, b);
  column(g.shear_span, 2, a);
  column(g.shear_span, 3, b);
  a6(r, 39, a, b);
  std::string kinds[kP];
  for (int p = 0; p < kP; ++p) {
    const int kind = g.stirrups[p][0];
    kinds[p] = kind == 1 ? "single" : kind == 2 ? "double" : plat::sformat("%d", kind);
  }
  r.text(40, "  %6s          |  %6s          |  %6s", kinds[0].c_str(), kinds[1].c_str(), kinds[2].c_str());
  r.text(41, "  D%-2d-@%-3d        |  D%-2d-@%-3d        |  D%-2d-@%-3d", g.stirrups[0][1], g.stirrups[0][2],
         g.stirrups[1][1], g.stirrups[1][2], g.stirrups[2][1], g.stirrups[2][2]);
  // Allowable shears with the shortage marks of bit p.
  const int kShearMarks[2][2] = {{0, 3}, {1, 2}};  // QAL and QAS, QA1 and QA2
  for (int i = 0; i < 2; ++i) {
    const char* ma[kP];
    const char* mb[kP];
    for (int p = 0; p < kP; ++p) {
      ma[p] = bit_mark(g.shear_short[kShearMarks[i][0]], p, "*");
      mb[p] = bit_mark(g.shear_short[kShearMarks[i][1]], p, "*");
    }
    column(g.allow_shear, kShearMarks[i][0], a);
    column(g.allow_shear, kShearMarks[i][1], b);
    m6(r, 42 + i, a, ma, b, mb);
  }
  for (int p = 0; p < kP; ++p) {
    lng[p] = ratio(g.design_shear[p][0], g.allow_shear[p][0]);
    const float sq[2] = {g.design_shear[p][4], g.design_shear[p][5]};
    const float qa[2] = {g.allow_shear[p][1], g.allow_shear[p][2]};
    sht[p] = short_ratio(sq, qa);
  }
  ratio_lines(r, 44, lng, sht, long_term);
  if (long_term)
    r.text(46, " %8.3f         | %8.3f         | %8.3f", g.pwn[0], g.pwn[1], g.pwn[2]);
  else
    undesigned(46);
  if (!bond) {
    column(g.perimeter, 0, a);
    column(g.perimeter, 1, b);
    r.text(47, " %7.2f  %7.2f | %7.2f  %7.2f | %7.2f  %7.2f", a[0], b[0], a[1], b[1], a[2], b[2]);
    const auto& n = g.anchorage;
    r.text(48, "   %2d       %2d    |   %2d       %2d    |   %2d       %2d", n[0][2], n[0][3], n[1][2], n[1][3],
           n[2][2], n[2][3]);
    r.text(49, " %4d     %4d    | %4d     %4d    | %4d     %4d", n[0][0], n[0][1], n[1][0], n[1][1], n[2][0], n[2][1]);
    return;
  }
  r.text(47, "    %7.2f       |    %7.2f       |    %7.2f", g.bond_length[0], g.bond_length[1], g.bond_length[2]);
  r.text(48, " U: %7.2f   %7.2f      | D:  %7.2f    %7.2f", g.bond_allow[0], g.bond_allow[2], g.bond_allow[1],
         g.bond_allow[3]);
  // The check keeps a position's bond stresses by duration, then side (top, bottom), then
  // kind (from shear, from anchorage); each line shows one duration and kind, top and bottom:
  // ta1L, ta2L, ta1S, ta2S.
  for (int i = 0; i < 4; ++i) {
    const int top = 4 * (i / 2) + i % 2, bottom = top + 2;
    const char* ma[kP];
    const char* mb[kP];
    for (int p = 0; p < kP; ++p) {
      ma[p] = g.bond_marks[p][top] != 0 ? "*" : " ";
      mb[p] = g.bond_marks[p][bottom] != 0 ? "*" : " ";
    }
    column(g.bond, top, a);
    column(g.bond, bottom, b);
    r.text(49 + i, " %7.2f%s%7.2f%s | %7.2f%s%7.2f%s | %7.2f%s%7.2f%s", a[0], ma[0], b[0], mb[0], a[1], ma[1], b[1],
           mb[1], a[2], ma[2], b[2], mb[2]);
  }
}

}  // namespace

int idat_fd_beam_sections(int code, int row) {
  if (code != 606) return -1;
  FdRows r(row);
  const bool bond = outp_state().ghan.bond_method != 0;
  idat_fd_each_record<KmGdawRecord>(F_KM_GDAW, r, [&](int32_t n, const KmGdawRecord& g) {
    WtElm element;
    if (g.name[0] == '\0' || !find_member(n, element)) return false;
    beam_rows(r, g, element, bond);
    return true;
  });
  return r.line;
}

// One line for each beam element that why names a reason for (nullptr or "" none): storey,
// grid line, span, reason.
template <class Storey, class Why>
std::vector<std::string> unchecked_rows(Storey storey, Why why) {
  std::vector<std::string> out;
  WtElm element;
  each_beam(element, [&](const WtElm& e) {
    const char* reason = why(e);
    if (reason == nullptr || reason[0] == '\0') return false;
    Wsp w;
    const std::string name = idat_read(e.direction != 0 ? F_WSPX : F_WSPY, e.line, w) ? idat_text(w.line_name) : "";
    char span[kIdatSpanLabel] = {};
    idat_wall_group_label(span, sizeof span, e);
    out.push_back(plat::sformat("  %5s  %5s通り  %-12s  %s", storey(e).c_str(), name.c_str(), span, reason));
    return false;
  });
  return out;
}

std::vector<std::string> idat_fd_unchecked_beams() {
  return unchecked_rows([](const WtElm& e) { return idat_fd_storey_name(e.floor); },
                        [](const WtElm& e) -> const char* {
                          KmGdawRecord g{};
                          if (wt_fogkm_record(e) != 0 && wt_foundation_beam(e) >= 0 &&
                              idat_read(F_KM_GDAW, wt_foundation_beam(e), g) &&
                              no_long_term_forces(g))
                            return "長期・短期：自重・床の荷重による応力を求めていないため検定は行っていません";
                          return fbeam_skip_text(e.foundation_skip);
                        });
}

std::vector<std::string> idat_unchecked_frame_beams() {
  // The storey as the beam check's sheets name it.
  const auto storey = [](const WtElm& e) { return idat_calc::floor_name(idat_calc::storeys() - e.floor); };
  return unchecked_rows(storey, [](const WtElm& e) -> const char* {
    if (e.check_record >= 0) return nullptr;
    // A foundation girder has no end-force record of the frame: its forces are not those of
    // any member of the stress analysis, and its section is checked with the foundation.
    if (e.member_number < 0) return "地中梁：架構の応力解析で応力を求めていないため検定していません";
    return "断面・配筋を決められないため検定していません（計算の実行ログ参照）";
  });
}

std::vector<std::string> idat_ultimate_girder_notes() {
  const auto storey = [](const WtElm& e) { return idat_calc::floor_name(idat_calc::storeys() - e.floor); };
  return unchecked_rows(storey, [](const WtElm& e) -> const char* {
    // A foundation girder's strength is its section's, but the frame gives it no long-term
    // shear: the row's QL (0) and Qu are not those of its forces, and its shear is not judged.
    if (e.member_number < 0 && e.ultimate_record >= 0)
      return "地中梁：Mu・Musは断面から求めています。QLは架構の応力解析で求めていないため0とし、せん断の検定は行っていません";
    if (e.ultimate_record >= 0) return nullptr;
    if (e.left_height < kUltimateGirderDepth) return "梁せい150mm未満のため崩壊形に含めていません";
    return "断面・配筋を決められないため崩壊形に含めていません（計算の実行ログ参照）";
  });
}

std::vector<std::string> idat_fd_lists_naming_nothing() {
  std::vector<std::string> out;
  const int32_t footings = std::max(wfc_rcnt(F_FTFTIN), 0), piles = std::max(wfc_rcnt(F_FTPIL), 0);
  const int32_t lists = std::max(wfc_rcnt(F_KSLIST), 0), girders = std::max(wfc_rcnt(F_KMM), 0);
  for (int32_t n = 0; n < lists; ++n) {
    KslistRecord k{};
    if (!idat_read(F_KSLIST, n, k) || k.name[0] == '\0') continue;
    const std::string name = idat_text(k.name);
    if (k.footing_kind != 0 && (k.footing_list < 1 || k.footing_list > footings)) {
      const std::string what = k.footing_list == 0 ? std::string("フーチングリストが指定されていません")
                                                    : plat::sformat("フーチングリスト番号 %d のリストがありません", k.footing_list);
      out.push_back(plat::sformat("  基礎荷重集中リスト %3d %-8s  %s：直接基礎・布基礎の検討を行っていません", n + 1,
                                  name.c_str(), what.c_str()));
    }
    // A footing of no length or width (a project saved before the form refused one) bears on
    // no ground: the strip foundation makes none, and its walls stand on nothing there.
    FtftinRecord f{};
    if (k.footing_kind != 0 && k.footing_list >= 1 && k.footing_list <= footings &&
        idat_read(F_FTFTIN, k.footing_list - 1, f) && !(f.length_x > 0 && f.length_y > 0))
      out.push_back(plat::sformat("  基礎荷重集中リスト %3d %-8s  フーチングリスト番号 %d のフーチングに大きさがありません："
                                  "布基礎の検討を行っていません（直接基礎は NG）、その壁は荷重を受けるフーチングがありません",
                                  n + 1, name.c_str(), k.footing_list));
    // The piles stand under the list's footing: without a footing list the foundation step
    // lays none out, and the pile pages have nothing of the list.
    if (k.footing_kind == 0 && (k.footing_list < 1 || k.footing_list > footings)) {
      const std::string what = k.footing_list == 0 ? std::string("杭基礎にフーチングリストが指定されていません")
                                                    : plat::sformat("フーチングリスト番号 %d のリストがありません", k.footing_list);
      out.push_back(plat::sformat("  基礎荷重集中リスト %3d %-8s  %s：杭の検討を行っていません", n + 1, name.c_str(),
                                  what.c_str()));
    }
    if (k.footing_kind == 0 && k.pile_list > piles)
      out.push_back(plat::sformat("  基礎荷重集中リスト %3d %-8s  杭リスト番号 %d のリストがありません：杭の検討を行っていません",
                                  n + 1, name.c_str(), k.pile_list));
  }
  for (int32_t n = 0; n < girders; ++n) {
    KmmRecord m{};
    if (!idat_read(F_KMM, n, m) || m.name[0] == '\0') continue;
    for (int e = 0; e < 2; ++e)
      if (m.end_list[e] > lists || (e == 0 && m.end_list[0] < 1))
        out.push_back(plat::sformat("  地中梁データ %3d %-8s  端部 %d の基礎荷重集中リスト番号 %d のリストがありません："
                                    "この地中梁データの梁の断面検定を行っていません",
                                    n + 1, idat_text(m.name).c_str(), e + 1, m.end_list[e]));
  }
  return out;
}

std::vector<std::string> idat_fd_members_on_no_footing() {
  std::vector<std::string> out;
  const int32_t n = std::max(wfc_rcnt(F_CHKRSL), 0);
  for (int32_t i = 0; i < n; ++i) {
    ChkrslRecord r{};
    if (!idat_read(F_CHKRSL, i, r) || r.code != kNoFootingFinding) continue;
    out.push_back("  " + idat_text(r.location) + "：基礎荷重集中リストが配置されていません");
  }
  return out;
}

std::vector<std::string> idat_fd_walls_on_no_footing() {
  std::vector<std::string> out;
  const int32_t points = std::max(wfc_rcnt(F_KW_BTBN), 0), lists = std::max(wfc_rcnt(F_KSLIST), 0);
  const int32_t footings = std::max(wfc_rcnt(F_FTFTIN), 0);
  std::vector<KslistRecord> named(static_cast<size_t>(lists));
  for (int32_t n = 0; n < lists; ++n)
    if (!idat_read(F_KSLIST, n, named[static_cast<size_t>(n)])) named[static_cast<size_t>(n)] = KslistRecord{};
  // The list naming member m (1-based), -1 for none: a wall no list names is named already,
  // among the members on which no list is placed.
  const auto list_of = [&](int32_t m) {
    for (int32_t n = 0; n < lists; ++n) {
      const KslistRecord& k = named[static_cast<size_t>(n)];
      const int count = std::clamp<int>(k.member_count, 0, kKslistMembers);
      for (int j = 0; j < count; ++j)
        if (k.members[j] == m) return n;
    }
    return -1;
  };
  for (int32_t i = 0; i < points; ++i) {
    KwBtbRecord b{};
    if (!idat_read(F_KW_BTBN, i, b)) continue;
    if (b.bearing != kStripPointNoFooting && b.bearing != kStripPointBeside) continue;
    const int32_t member = b.member + 1, n = list_of(member);
    if (n < 0) continue;
    const KslistRecord& k = named[static_cast<size_t>(n)];
    // A wall along X stands on a grid line of Y, one along Y on a line of X.
    const bool along_x = b.x % 2 == 0;
    Wsp w;
    const std::string line =
        idat_read(along_x ? F_WSPY : F_WSPX, (along_x ? b.y : b.x) / 2, w) ? idat_text(w.line_name) : std::string();
    std::string why;
    FtftinRecord f{};
    if (b.bearing == kStripPointBeside)
      why = "フーチングの外に立っています（荷重はフーチングが受けます）";
    else if (k.footing_list < 1 || k.footing_list > footings)
      why = "フーチングリストがありません";
    else if (idat_read(F_FTFTIN, k.footing_list - 1, f) && !(f.length_x > 0 && f.length_y > 0))
      why = plat::sformat("フーチングリスト番号 %d のフーチングに大きさがありません", k.footing_list);
    else
      why = "フーチングがありません";
    // The point's storey is its plan level, 0 the lowest; the levels' names run from the top,
    // one more than the storeys, as the foundation step's data check names its members.
    const Wkibo& kibo = outp_state().wkibo;
    Wkai level;
    const std::string storey =
        idat_read(F_WKAI, kibo.above + kibo.basement + kibo.penthouse - b.storey, level) ? idat_text(level.level_name) : "";
    out.push_back(plat::sformat("  %5s  %5s通り  部材No.%03d  基礎荷重集中リスト %3d %-8s  %s：壁の位置の接地圧の検討を行っていません",
                                storey.c_str(), line.c_str(), member, n + 1, idat_text(k.name).c_str(),
                                why.c_str()));
  }
  return out;
}

namespace {

// A block of lines under its heading, from the row given; the row after it.
int print_block(int row, const char* heading, const std::vector<std::string>& lines) {
  const int h = prn_state().header.header_row;
  if (row + 3 >= prn_rows_per_page() - 1) {
    prn_new_page();
    row = h + 3;
  }
  prn_text(22, row, heading);
  row += 2;
  for (const std::string& l : lines) {
    if (row >= prn_rows_per_page() - 1) {
      prn_new_page();
      row = h + 3;
    }
    prn_text(4, row++, l);
  }
  return row + 1;
}

}  // namespace

void idat_print_unchecked_frame_beams() {
  const std::vector<std::string> lines = idat_unchecked_frame_beams();
  if (lines.empty()) return;
  leg_page_start();
  print_block(prn_state().header.header_row + 3, "断面検定を行っていない梁", lines);
}

void idat_print_ultimate_girder_notes() {
  const std::vector<std::string> lines = idat_ultimate_girder_notes();
  if (lines.empty()) return;
  leg_page_start();
  print_block(prn_state().header.header_row + 3, "終局強度の計算で架構の応力によらない梁・含めていない梁", lines);
}

void idat_fd_print_unchecked_beams() {
  const std::vector<std::string> lines = idat_fd_unchecked_beams();
  // The lists that name no list: their footings, piles and beams are missing from the pages
  // of the chapter, which says so here rather than leave them out without a word.
  const std::vector<std::string> naming_nothing = idat_fd_lists_naming_nothing();
  // The foundation members whose load reaches no footing or pile: no check of the chapter
  // holds it.
  const std::vector<std::string> on_no_footing = idat_fd_members_on_no_footing();
  // The walls of a strip foundation that stand on no footing of theirs: the strip pages print
  // them without a pressure (基礎無, 基礎外), and no check of the chapter judges the ground there.
  const std::vector<std::string> walls = idat_fd_walls_on_no_footing();
  if (lines.empty() && naming_nothing.empty() && on_no_footing.empty() && walls.empty()) return;
  leg_page_start();
  int row = prn_state().header.header_row + 3;
  if (!lines.empty()) row = print_block(row, "断面検定を行っていない地中梁", lines);
  if (!naming_nothing.empty()) row = print_block(row, "検討を行っていない基礎リスト（指定のリストがありません）", naming_nothing);
  if (!on_no_footing.empty())
    row = print_block(row, "基礎の検討を行っていない部材（荷重を受けるフーチング・杭がありません）", on_no_footing);
  if (!walls.empty()) print_block(row, "接地圧の検討を行っていない壁（壁の下に荷重を受けるフーチングがありません）", walls);
}
