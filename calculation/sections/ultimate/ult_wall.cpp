// Ultimate lateral strength: the wall side of the mechanism, flexural and shear strengths.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "calculation/driver/calc_model.h"
#include "calculation/sections/bars/bar_tables.h"
#include "calculation/sections/ultimate/ult.h"
#include "calculation/sections/wallgroup/wte_search.h"
#include "calculation/seismic/sec_props.h"
#include "calculation/seismic/wte_main.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ckw_pcg.h"
#include "common/tables/ckw_pcw.h"
#include "common/tables/kw_cdaw.h"
#include "common/tables/kw_kjc.h"
#include "common/tables/mconc.h"
#include "common/tables/mtetsu.h"
#include "common/tables/wl_elm.h"
#include "common/tables/wt_elm.h"
#include "common/tables/wtjt.h"

namespace {

// Works out the bending and shear strengths of the walls and the girder moments that resist along
// with them. ult_wall_flexure comes first and stores axial forces, end lengths and bending
// strengths; ult_girder_sums and ult_wall_base then serve the first-storey walls, and
// ult_wall_fill completes each wall once the Pi2 shares are known, calling ult_wall_shear on the
// way. The steps hand their results on through the wall's CKW_PCW record, found by
// ultimate_record; a negative number there keeps the wall out of the mechanism.
constexpr uint32_t kColumnPiece = 0x1000 | 0x1;
constexpr int32_t kUltWallAboveReach = 450;  // mm: a wall above stands on this one

Mtetsu steel(int16_t index) {
  Mtetsu m{};
  wte_record(F_MTETSU, index, m);
  return m;
}

constexpr int16_t kErrRead = 20001;

// The joints of a wall. False, with the joint that failed in `failed`, when one cannot be
// read: a zero record in its place would name a cell of the plan's corner.
bool joints_of(const WtElm& el, std::vector<Wtjt>& out, int32_t& failed) {
  out.assign(static_cast<size_t>(std::max<int16_t>(el.joint_count, 0)), Wtjt{});
  for (size_t j = 0; j < out.size(); ++j) {
    failed = wt_first_joint(el) + static_cast<int32_t>(j);
    if (!wte_record(F_WTJT, failed, out[j])) return false;
  }
  return true;
}

// Null when the cell is empty or the piece number is out of its range, so callers have to test the
// result.
const ElmPiece* piece_at(const Wtjt& t, int16_t level) {
  const WlElm* el = ELMS(t.x, t.y, level);
  return el && t.piece >= 0 && t.piece < elm_pieces(el) ? &el->ELM[t.piece] : nullptr;
}

bool ult_wall_handled(const WtElm& el) {
  const UltState& st = ult_state();
  return el.floor > st.rb && el.floor <= st.rb + st.n;
}

template <typename T>
bool ult_wall_mechanism(int16_t id, const WtElm& el, T& r) {
  r = T{};
  return el.ultimate_record >= 0 && wte_record(id, el.ultimate_record, r);
}

// Long-term axial force of the foundation-girder pieces under the wall's joints, kN.
double foundation_axial(const std::vector<Wtjt>& joints) {
  double n = 0;
  for (const Wtjt& t : joints) {
    const ElmPiece* own = piece_at(t, t.level);
    const WlElm* below = ELMS(t.x, t.y, static_cast<int16_t>(t.level - 1));
    if (!own || !below) continue;
    for (int p = 0; p < elm_pieces(below); ++p) {
      const ElmPiece& q = below->ELM[p];
      // Both bits of kColumnPiece must be set, and the piece must share MP and EP with the joint's
      // own piece.
      if ((q.P & kColumnPiece) != kColumnPiece || q.MP != own->MP || q.EP != own->EP) continue;
      KwKjc k{};
      if (wte_record(F_KW_KJC, q.FRD, k)) n += k.N_K;
    }
  }
  return n;
}

}  // namespace

bool ult_wall_check(const WtElm& wall, KwCdaw& r, bool log) {
  r = KwCdaw{};
  if (wte_record(F_KW_CDAW, wall.check_record, r)) return true;
  if (log) wfc_logf("KW_CDAW record missing: storey[%d] position[%d]\n", wall.floor, wt_position(wall) + 1);
  return false;
}

// Fills muf[2 * d + e] for load sense d and wall end e, 0 being the top and 1 the foot. The end
// bars count in full, the wall bars and the axial force by half.
void ult_wall_moments(const KwCdaw& c, const Cdk& cdk, const double n[2], const double x[2], float muf[4]) {
  const double sy = 10.0 * steel(c.column_steel).ft_short;
  const double sw = 10.0 * steel(c.wall_steel).stress28;
  const double L = c.length[1][0] / 100;
  const double s = c.shear_bar_pitch[0] / 1000.0;
  for (int e = 0; e < 2; ++e) {
    double at = 0;
    for (int j = 0; j < 3; ++j) at += rbar_area_s(c.bar_counts[e][j], c.bar_sizes[e][j]);
    at /= 10000;
    // The end zone: cm, or a fraction of L when below 1.
    const float zone = c.bar_counts[e][1] == 0 ? cdk.dt_one : cdk.dt_two;
    const double cz = zone < 1 ? zone * L : zone / 100.0;
    int16_t bars = 0;
    if (s > 0) {
      const double xb = (L - 2 * (s * cdk.pitch_factor + cz)) / s;
      if (xb >= 0) {
        // An exact number of spaces takes one bar row more, a remainder takes two: L = 5, s =
        // 0.25, pitch_factor = 1 and cz = 0.5 give xb = 14 and 15 rows, or 30 bars in two layers;
        // cz = 0.4 gives 14.8 and 16 rows. Rounding does no harm here, as 14.99999 and 15 both end
        // at 16 rows.
        const bool whole = static_cast<int64_t>(xb * 10000) % 10000 == 0;
        bars = static_cast<int16_t>((static_cast<int>(xb) + (whole ? 1 : 2)) * (c.shear_bar_type[0] == 1 ? 1 : 2));
      }
    }
    const double aw = rbar_area_s(bars, c.shear_bar_sizes[0]) / 10000;
    for (int d = 0; d < 2; ++d) {
      // With at * sy = 800, aw * sw = 400, n = 1000 and L = 5 this is 1500 * 4.5 = 6750 before x
      // is added. Enough tension makes it negative, and the strength is then 0.
      const double m = (at * sy + 0.5 * aw * sw + 0.5 * n[d]) * 0.9 * L + x[d] / 100;
      muf[2 * d + e] = m > 0 ? static_cast<float>(m) : 0.0f;
    }
  }
}

int ult_wall_flexure(WtElm* e, int16_t count) {
  const UltState& st = ult_state();
  // Runs backwards so that the wall above has stored its nlk before this one reads it; walls of
  // upper storeys must therefore stand later in e.
  for (int16_t a = static_cast<int16_t>(count - 1); a >= 0; --a) {
    const WtElm& w = e[a];
    CkwPcw rec{};
    if (w.kind != kWtElmWall || !ult_wall_handled(w) || !ult_wall_mechanism(F_CKW_PCW, w, rec)) continue;
    double dn[2] = {};
    int16_t depth = 0;
    bool left = false, right = false, girder = false;
    for (int16_t i = 0; i < count; ++i) {
      const WtElm& o = e[i];
      if (o.kind == kWtElmGirder && o.floor == w.floor &&
          (wt_position(o) + 1 == wt_position(w) || wt_position(o) == wt_position(w) + 1)) {
        const bool is_left = wt_position(o) + 1 == wt_position(w);
        CkwPcg g{};
        if ((is_left ? left : right) || !ult_wall_mechanism(F_CKW_PCG, o, g)) continue;
        (is_left ? left : right) = true;
        girder = true;
        // Girder shears on the two sides act against each other: 120 on the left and 90 on the
        // right change the axial force by +30, and the signs turn with the load sense.
        dn[0] += is_left ? g.q[0] : -g.q[0];
        dn[1] += is_left ? -g.q[1] : g.q[1];
        Wtjt t{};
        if (o.joint_count > 0 && wte_record(F_WTJT, wt_first_joint(o), t))
          if (const ElmPiece* p = piece_at(t, t.level)) depth = std::max(depth, p->OT[1]);
      } else if (o.kind == kWtElmWall && o.floor == w.floor + 1 &&
                 std::abs(o.D2[WtElm::U] - w.D1[WtElm::U]) < kUltWallAboveReach) {
        CkwPcw up{};
        if (!ult_wall_mechanism(F_CKW_PCW, o, up)) continue;
        // The upper wall's values already include those of the walls above it, so one step up is
        // enough.
        dn[0] += up.nlk[1];
        dn[1] += up.nlk[2];
      }
    }
    std::vector<Wtjt> joints;
    int32_t failed = 0;
    if (!joints_of(w, joints, failed)) {
      // Without its joints the wall's axial force and attached walls are unknown: it takes no
      // part in the mechanism rather than a strength computed from zeros.
      wfc_error(kErrRead, -1, -1, -1);
      wfc_logf("WTJT record %d unreadable: storey[%d] position[%d], wall left out\n", failed, w.floor,
               wt_position(w) + 1);
      // The later passes skip the wall by this mark, and the wall below, reached next, gets no
      // axial force change from it.
      e[a].ultimate_record = -1;
      continue;
    }
    const double n0 = w.N_T + foundation_axial(joints);
    rec.nlk[0] = static_cast<float>(n0);
    rec.nlk[1] = static_cast<float>(dn[0]);
    rec.nlk[2] = static_cast<float>(dn[1]);
    // The distance from the storey line to the girder face, in mm: depth 600 less a top drop of
    // 100 gives 500. Without a girder both end lengths are 0.
    rec.mek_l[0] = static_cast<int16_t>(girder ? depth - w.top_drop : 0);
    rec.mek_l[1] = static_cast<int16_t>(girder ? w.bottom_drop : 0);
    double attached = 0, x[2] = {};
    if (st.cdk.attached_walls && !joints.empty()) wsec_attached(w, joints.data(), attached, x);
    KwCdaw c{};
    if (ult_wall_check(w, c)) {
      // The attached walls' force counts for bending only; it is not stored in nlk, so neither the
      // shear strength nor the wall below sees it.
      const double n[2] = {n0 + dn[0] + attached, n0 + dn[1] + attached};
      ult_wall_moments(c, st.cdk, n, x, rec.muf);
    }
    wfc_writ(F_CKW_PCW, w.ultimate_record, 1, &rec);
  }
  return 0;
}

int ult_girder_sums(const WtElm* e, int16_t count, int16_t a, CkwPcw& rec) {
  const UltState& st = ult_state();
  rec.gmu[0] = rec.gmu[1] = 0;
  auto add_sides = [&](int16_t wall) {
    int16_t first = -1, second = -1;
    wte_side_pair(e, count, wall, &first, &second);
    CkwPcg g{};
    for (int d = 0; d < 2; ++d) {
      if (first >= 0 && ult_wall_mechanism(F_CKW_PCG, e[first], g)) rec.gmu[d] += g.mus[2 * d + 1];
      if (second >= 0 && ult_wall_mechanism(F_CKW_PCG, e[second], g)) rec.gmu[d] += g.mus[2 * d];
    }
  };
  add_sides(a);
  // Climbs the stack wall by wall up to the top storey, or until wte_next_storey answers 0 for no
  // further wall.
  for (int16_t cur = a; e[cur].floor < st.rb + st.n;) {
    cur = wte_next_storey(e, count, cur, 0);
    if (cur == 0) break;
    add_sides(cur);
  }
  return 0;
}

int ult_wall_base(CkwPcw& r, const KwCdaw& c, const WtElm& wall, double aaw) {
  (void)c;
  const UltState& st = ult_state();
  for (int d = 0; d < 2; ++d) {
    r.q[d] = num_is_zero(aaw) ? 0.0f : static_cast<float>(st.shares[0].Pi1[d] / aaw * wall.area);
    // Outside mode 1 the strength is carried from the girder face to the storey line: q = 300 over
    // 500 mm adds 150 to a muf of 2000.
    for (int k = 0; k < 2; ++k)
      r.mus[2 * d + k] = st.mode == 1 ? r.muf[2 * d + k] : static_cast<float>(r.q[d] * r.mek_l[k] / 1000.0 + r.muf[2 * d + k]);
  }
  return 0;
}

int ult_wall_fill(CkwPcw& r, const KwCdaw& c, const WtElm& wall, int i, double aaw) {
  const UltState& st = ult_state();
  ult_label(r, c, wall);
  r.bar_strength = steel(c.column_steel).ft_short;
  Mconc conc{};
  wte_record(F_MCONC, c.concrete, conc);
  r.Fc = static_cast<int32_t>(conc.strength);
  std::memcpy(r.bar_sizes, c.bar_sizes, sizeof r.bar_sizes);
  std::memcpy(r.bar_counts, c.bar_counts, sizeof r.bar_counts);
  r.vertical_bar = c.shear_bar_sizes[0];
  r.horizontal_bar = c.shear_bar_sizes[4];
  r.bars_per_pitch[0] = r.bars_per_pitch[1] = c.shear_bar_type[0] == 1 ? 1 : 2;
  r.pitch = c.shear_bar_pitch[2];
  // Ends 0 and 1 take sections 0 and 2 of the check record, with cm turned into mm.
  for (int k = 0; k < 2; ++k) {
    r.t[k] = static_cast<int16_t>(c.thickness[2 * k][0] * 10);
    r.L[k] = static_cast<int16_t>(c.length[2 * k][0] * 10);
    r.depth[k] = static_cast<int16_t>(r.L[k] - static_cast<int16_t>(c.dt * 10));
  }
  const double h = (wall.left_height + wall.right_height) / 2.0 / 1000;
  const double clear = h - (r.mek_l[0] + r.mek_l[1]) / 1000.0;
  // The shear at which both ends yield over the clear height: 2000 and 2500 over 3.0 m give 1500.
  // It must be set before ult_wall_shear, which reads it.
  for (int d = 0; d < 2; ++d) r.qmu[d] = clear != 0 ? static_cast<float>((r.muf[2 * d] + r.muf[2 * d + 1]) / clear) : 0.0f;
  for (int d = 0; d < 2; ++d)
    for (int k = 0; k < 2; ++k) r.qsu[2 * d + k] = static_cast<float>(ult_wall_shear(d, k, c, r));
  for (int d = 0; d < 2; ++d) {
    const double v = num_is_zero(aaw) ? 0 : st.shares[i].Pi2[d] / aaw * wall.area;
    // The wall's share by area, capped by the shear strength of its top section.
    r.q[d] = static_cast<float>(std::min<double>(r.qsu[2 * d], v));
    for (int k = 0; k < 2; ++k)
      r.mus[2 * d + k] = st.mode == 1 ? r.muf[2 * d + k] : static_cast<float>(r.qmu[d] * r.mek_l[k] / 1000.0 + r.muf[2 * d + k]);
  }
  return 0;
}

// Reads the sizes, bars, Fc and qmu from r, so ult_wall_fill has to set them first; only the wall
// steel comes from c.
double ult_wall_shear(int d, int k, const KwCdaw& c, const CkwPcw& r) {
  const double swh = steel(c.wall_steel).stress28;
  const double t = r.t[k], L = r.L[k], de = r.depth[k];
  const double A = t * L / 100;
  double bars = 0;
  for (int j = 0; j < 3; ++j) bars += rbar_area_s(r.bar_counts[k][j], r.bar_sizes[k][j]);
  const double pt = A != 0 ? 100 * bars / A : 0;
  const double pdiv = t * r.pitch / 100;
  // Without a usable thickness or pitch the ratio falls to the lower limit of 0.002.
  const double pwh = std::clamp(pdiv != 0 ? rbar_area_s(r.bars_per_pitch[0], r.horizontal_bar) / pdiv : 0.0, 0.002, 0.012);
  const double arm = de * r.qmu[d] / 1000;
  // Moment over shear times depth, held between 1 and 3: muf = 6000, de = 4500 and qmu = 1500 give
  // 6000 / 6750 = 0.89, taken as 1. Zero shear counts as 3.
  const double ratio = std::clamp(arm != 0 ? r.muf[2 * d + k] / arm : 3.0, 1.0, 3.0);
  const double s0 = A != 0 ? (r.nlk[0] + r.nlk[1 + d]) * 1000 / A : 0;
  const double q = (0.053 * std::pow(pt, 0.23) * (r.Fc + 1800) / (ratio + 0.12) + 8.5 * std::sqrt(pwh * swh) + 0.1 * s0) *
                   (t / 10) * (0.8 * L / 10) / 1000;
  // Strong axial tension can make the sum negative; the strength is then 0.
  return q > 0 ? q : 0;
}
