// Pile results printed one row a result record: the pile count calculation, the pile head
// moments and the torsion check of the pile footings.
#include <cstdint>
#include <string>

#include "common/platform/text.h"

#include "common/storage/wfc_tables.h"
#include "common/tables/ftftin.h"
#include "common/tables/ftoutp.h"
#include "common/tables/fts_sui.h"
#include "common/tables/kslist.h"
#include "common/tables/s_kihon.h"
#include "output/itemdata/idat_fd_frame.h"
#include "output/itemdata/idat_slots.h"

namespace {

constexpr float kNoPileCapacity = 0.0001f;  // kN: a design capacity below this carries nothing

// The footing values and results of the torsion check are arrays of floats from their
// record offsets: the index of the float at a byte offset.
consteval int torsion_value(int offset) {
  if (offset < 56 || offset >= 56 + 4 * kFtoutpTorsionValues || offset % 4 != 0) throw "no torsion value";
  return (offset - 56) / 4;
}
consteval int torsion_result(int offset) {
  if (offset < 496 || offset >= 496 + 4 * kFtoutpTorsionResults || offset % 4 != 0) throw "no torsion result";
  return (offset - 496) / 4;
}

// An X and a Y value side by side under the direction heading.
void idat_fd_results_pair(FdRows& r, int field, float x, float y) { r.text(field, "  %8.2f    %8.2f", x, y); }

// Whether the footing of a pile point has no bars to check: no bar size in the point, or a
// footing list whose bar count is not positive. A list that cannot be read says nothing.
bool without_bars(const FtoutpRecord& o) {
  if (o.torsion_codes[0] == 0) return true;
  KslistRecord list;
  FtftinRecord footing;
  return idat_read(F_KSLIST, o.kslist_rec - 1, list) && idat_read(F_FTFTIN, list.footing_list - 1, footing) &&
         footing.bar_count <= 0;
}

// The ratio of a load to the piles' capacity as the page prints it (X.XX), or NG where the
// piles have no capacity. A ratio over 1 (a given pile count or size too small for its load)
// is starred in the blank after the value, as the chapter's other checks mark theirs; its
// figure keeps to the field's four places, with fewer decimals from 10 up.
void ratio_or_ng(FdRows& r, int field, float capacity, float ratio) {
  if (capacity < kNoPileCapacity)
    r.text(field, "%s", "  NG");
  else if (!(ratio > 1.0f))
    r.text(field, "%4.2f", ratio);
  else
    r.text(field, "%4.*f*", ratio < 9.995f ? 2 : ratio < 99.95f ? 1 : 0, ratio);
}

// The directions in which the piles of a pile point took no horizontal force (no horizontal
// record, no group, or a group whose force is 0): the torsion computed from them is no check.
void without_horizontal_force(const FtoutpRecord& o, bool unchecked[2]) {
  FtsSuiRecord sui;
  const int s = static_cast<int16_t>(o.ssui_rec & 0xffff);
  const bool read = s > 0 && idat_read(F_FTS_SUI, s - 1, sui);
  for (int d = 0; d < 2; ++d) unchecked[d] = !read || fts_sui_no_horizontal_force(sui, d);
}

// As pair, with "未検討" on the side of a direction not checked.
void pair_checked(FdRows& r, int field, float x, float y, const bool unchecked[2]) {
  if (!unchecked[0] && !unchecked[1]) return idat_fd_results_pair(r, field, x, y);
  const std::string left = unchecked[0] ? "    未検討" : plat::sformat("  %8.2f", x);
  const std::string right = unchecked[1] ? "      未検討" : plat::sformat("    %8.2f", y);
  r.text(field, "%s%s", left.c_str(), right.c_str());
}

}  // namespace

int idat_fd_pile_bearing(int row) {
  FdRows r(row);
  idat_fd_each_record<SKihonRecord>(F_S_KIHON, r, [&](int32_t, const SKihonRecord& k) {
    r.text(0, "%3d", k.stamp152);
    r.text(1, "%s", idat_text(k.point_name).c_str());
    r.real(3, k.n_long);
    r.real(4, k.dx[0]);
    r.real(5, k.dx[1]);
    r.real(6, k.dy[0]);
    r.real(7, k.dy[1]);
    r.shorts(8, k.pile_list);
    r.shorts(9, k.row[0]);
    r.shorts(10, k.pile_count[0]);
    r.real(11, k.diameter[0]);
    r.real(13, k.weight[0]);
    r.real(14, k.design_long[0]);
    r.real(15, k.seismic[0][0]);
    r.real(16, k.seismic[0][1]);
    // A pile with no capacity carries nothing: its ratio of 0 would read as a check passed.
    r.real(17, k.capacity[0][0]);
    ratio_or_ng(r, 18, k.capacity[0][0], k.ratio[0][0]);
    r.real(19, k.capacity[0][1]);
    ratio_or_ng(r, 20, k.capacity[0][1], k.ratio[0][1]);
    return true;
  });
  return r.line;
}

int idat_fd_head_moments(int row) {
  FdRows r(row);
  idat_fd_each_record<FtsSuiRecord>(F_FTS_SUI, r, [&](int32_t, const FtsSuiRecord& s) {
    r.text(0, "%3d", s.position);
    r.text(1, "%s", idat_text(s.name).c_str());
    r.shorts(2, s.sui_no);
    r.shorts(3, s.lst_no);
    r.shorts(4, s.kei_no[0]);
    // Both directions show their pile count with the one diameter of the point.
    r.text(5, "%2d-%4.0f", s.all_hon[0][0], s.kei[0]);
    r.real(6, s.m_head[0][0]);
    r.real(7, s.q_pile[0][0]);
    r.text(8, "%2d-%4.0f", s.all_hon[1][0], s.kei[0]);
    r.real(9, s.m_head[1][0]);
    r.real(10, s.q_pile[1][0]);
    return true;
  });
  return r.line;
}

int idat_fd_torsion(int row) {
  FdRows r(row);
  idat_fd_each_record<FtoutpRecord>(F_FTOUTP, r, [&](int32_t, const FtoutpRecord& o) {
    const float* v = o.torsion_values;
    const float* t = o.torsion_results;
    r.text(0, "   %s", idat_text(o.list_name).c_str());
    // The bars' depth dt the check took, with the cover and the bar centre it is made of: j is
    // 7/8 (D - dt) and the lever arm e of the pile-head shear D/2 - cover, both from this line.
    const float cover = v[torsion_value(kFtoutpTorsionCover)], a = v[torsion_value(56)] / 100;
    r.text(1, "%6.3f + %5.3f = %5.3f", cover, a, cover + a);
    // Lx, Ly and j are kept in hundredths of the unit shown.
    r.text(2, "       %7.3f", t[torsion_result(496)] / 100);
    r.text(3, "       %7.3f", t[torsion_result(504)] / 100);
    r.text(4, "       %7.3f", v[torsion_value(72)]);
    r.text(5, "       %7.3f", t[torsion_result(512)] / 100);
    r.text(6, "   Ｘ方向      Ｙ方向");
    r.text(7, "  %8.2f", o.n_long);
    idat_fd_results_pair(r, 8, o.seismic1[0], o.seismic1[1]);
    idat_fd_results_pair(r, 9, o.seismic2[0], o.seismic2[1]);
    bool unchecked[2];
    without_horizontal_force(o, unchecked);
    const bool no_force = unchecked[0] && unchecked[1];
    // A direction of no torsion (no pile, or piles that took no force) has nothing checked:
    // its stresses and stirrups are not shown as 0 and a bar.
    for (int d = 0; d < 2; ++d) unchecked[d] = unchecked[d] || t[torsion_result(616) + d] == 0;
    if (no_force)
      r.text(10, "  水平力未検討 Ｘ・Ｙ");
    else
      pair_checked(r, 10, t[torsion_result(616)], t[torsion_result(620)], unchecked);
    // How the torsion is formed: n piles, each with its head moment M and its head shear Q at
    // the lever arm e.
    const float* n = &v[torsion_value(kFtoutpTorsionPiles)];
    r.text(11, "  %8.0f    %8.0f", n[0], n[1]);
    pair_checked(r, 12, t[torsion_result(624)], t[torsion_result(628)], unchecked);
    pair_checked(r, 13, t[torsion_result(632)], t[torsion_result(636)], unchecked);
    const float lever = v[torsion_value(kFtoutpTorsionLever)];
    idat_fd_results_pair(r, 14, lever, lever);
    pair_checked(r, 15, t[torsion_result(640)], t[torsion_result(644)], unchecked);
    idat_fd_results_pair(r, 16, t[torsion_result(648)], t[torsion_result(652)]);
    const float tmax_x = t[torsion_result(592)], tmax_y = t[torsion_result(596)];
    const float th_x = t[torsion_result(600)], th_y = t[torsion_result(604)];
    const float tv_x = t[torsion_result(608)], tv_y = t[torsion_result(612)];
    pair_checked(r, 18, tmax_x, tmax_y, unchecked);
    pair_checked(r, 19, th_x, th_y, unchecked);
    idat_fd_results_pair(r, 20, tv_x, tv_y);
    pair_checked(r, 21, tmax_x + th_x, tmax_y + th_y, unchecked);
    pair_checked(r, 22, tmax_x + tv_x, tmax_y + tv_y, unchecked);
    idat_fd_results_pair(r, 23, t[torsion_result(584)], t[torsion_result(588)]);
    idat_fd_results_pair(r, 25, v[torsion_value(116)], v[torsion_value(120)]);
    pair_checked(r, 27, v[torsion_value(108)], v[torsion_value(112)], unchecked);
    // Without bars the values that depend on them are not checked, and say so rather than
    // print 0.00 as if they were.
    if (without_bars(o)) {
      for (int field : {26, 28}) r.text(field, "  %8s    %8s", "配筋なし", "配筋なし");
      r.text(29, "  %9s    %9s", "配筋なし", "配筋なし");
      return true;
    }
    idat_fd_results_pair(r, 26, t[torsion_result(520)], t[torsion_result(524)]);
    pair_checked(r, 28, t[torsion_result(544)], t[torsion_result(548)], unchecked);
    // The stirrup pitches are kept in tenths of the millimetres shown: the largest pitch the
    // torsion allows, held to the largest of torsion stirrups. Each side keeps its width so
    // that the Y value stays under its heading.
    // A pitch closer than the bars can be laid at is NG.
    const int bar = o.torsion_codes[0];
    const float least = v[torsion_value(kFtoutpTorsionLeastPitch)];
    const auto pitch = [bar, least](float cm, int width) {
      const bool ng = cm * 10 < least;
      return plat::sformat("%*s", width, plat::sformat("D%2d-@%.0f%s", bar, cm * 10, ng ? "NG" : "").c_str());
    };
    const std::string pitch_x = unchecked[0] ? "    未検討" : pitch(t[torsion_result(568)], 10);
    const std::string pitch_y = unchecked[1] ? "      未検討" : pitch(t[torsion_result(572)], 12);
    r.text(29, "%s%s", pitch_x.c_str(), pitch_y.c_str());
    return true;
  });
  return r.line;
}
