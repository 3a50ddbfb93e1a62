// Ultimate lateral strength: the girder mechanism record, from the beam-check record.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_model.h"
#include "calculation/sections/bars/bar_tables.h"
#include "calculation/sections/ultimate/ult.h"
#include "calculation/sections/wallgroup/wte_search.h"
#include "calculation/seismic/wte_main.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ckw_pcg.h"
#include "common/tables/kw_gdaw.h"
#include "common/tables/mconc.h"
#include "common/tables/mlgir.h"
#include "common/tables/mtetsu.h"
#include "common/tables/slkl.h"
#include "common/tables/so_gp.h"
#include "common/tables/w_seg.h"
#include "common/tables/wt_elm.h"
#include "common/tables/wtjt.h"

namespace {

// Turns a girder's beam-check record into its mechanism record: section and bars first, then
// flexural strengths, the shear that goes with them, the joint moments and the shear strengths.
// ult_girder_shear reads those earlier fields back from the record, so they must be filled before
// it runs; ult_girder_bond likewise needs the bar counts, sizes, concrete strength and direction
// that ult_girder stores. Positions run 0 left, 1 middle, 2 right, while the four-entry arrays
// hold loading d and end k at 2d + k. The ultimate state supplies the strength factor and receives
// the bond failure count.
constexpr int kTop = 0, kBottom = 1;
constexpr int kLeft = 0, kRight = 2;  // positions of the ends

// Drops the fraction rather than rounding; the result must fit int16_t, so lengths have to stay
// below about 3,276 cm.
int16_t mm(float cm) { return static_cast<int16_t>(cm * 10); }

// Area of the two bar groups of a layer at a position, cm2.
double layer_area(const CkwPcg& r, int p, int t) {
  return rbar_area_s(r.bar_counts[p][t][0], r.bar_size[0]) + rbar_area_s(r.bar_counts[p][t][1], r.bar_size[1]);
}

// The slab bars of the first joint whose segment names a slab-bar list, cm2; 0 without.
double slab_area(const WtElm& girder) {
  // The first joint that names a list decides. If that list cannot be read the result is 0, and
  // later joints are not tried.
  for (int16_t j = 0; j < girder.joint_count; ++j) {
    Wtjt t{};
    if (!wte_record(F_WTJT, wt_first_joint(girder) + j, t)) continue;
    const IdSeg* cell = calc_cell(t.x, t.y, t.level);
    const WSeg* seg = cell && cell->kind == cell_kind::segment ? calc_cell_wseg(cell) : nullptr;
    if (!seg || seg->slab_bar == 0) continue;
    Slkl s{};
    if (!wte_record(F_SLKL, seg->slab_bar - 1, s)) return 0;
    // A stored area takes precedence; bar count and size are used only when it is zero.
    return s.area != 0 ? s.area : rbar_area_s(s.bar_count, s.bar_size);
  }
  return 0;
}

// The cover of the girder's bars, cm: the per-member value of the first joint's piece that
// holds one (stored in metres), else the storey's setting for the girder's direction.
double bond_cover(const KwGdaw& g, const WtElm& girder) {
  int16_t first_level = 0;
  for (int16_t j = 0; j < girder.joint_count; ++j) {
    Wtjt t{};
    if (!wte_record(F_WTJT, wt_first_joint(girder) + j, t)) continue;
    if (j == 0) first_level = t.level;
    const WlElm* el = ELMS(t.x, t.y, t.level);
    // The piece number comes from the joint table, so it is checked against the element's piece
    // count before it indexes ELM.
    if (!el || t.piece < 0 || t.piece >= elm_pieces(el)) continue;
    const float dt = el->ELM[t.piece].DT;
    // Values within 1 mm of zero count as not set. A stored 0.06 m returns 6 cm.
    if (std::fabs(dt) > 0.001f) return 100.0 * dt;
  }
  SoGp gp{};
  // SO_GP is addressed from its end: with 10 records, level 2 reads record 7. The level is that of
  // joint 0, or 0 if that joint was unreadable.
  wte_record(F_SO_GP, wfc_rcnt(F_SO_GP) - first_level - 1, gp);
  return gp.dt[g.direction != 0];
}

}  // namespace

int ult_girder(CkwPcg& r, const KwGdaw& g, const WtElm* e, int16_t a, int16_t count) {
  const WtElm& el = e[a];
  const UltState& st = ult_state();
  ult_label(r, g, el);
  Mtetsu main{};
  wte_record(F_MTETSU, g.main_steel, main);
  Mconc conc{};
  wte_record(F_MCONC, g.concrete, conc);
  r.bar_strength = main.ft_short;
  r.Fc = static_cast<int32_t>(conc.strength);
  // One size per bar group, taken from the top bars at the middle, serves every position and face
  // in layer_area; only the counts vary.
  r.bar_size[0] = static_cast<uint8_t>(g.bars[1][kTop][1]);
  r.bar_size[1] = static_cast<uint8_t>(g.bars[1][kTop][3]);
  for (int p = 0; p < 3; ++p) {
    for (int t = 0; t < 2; ++t) {
      r.bar_counts[p][t][0] = static_cast<uint8_t>(g.bars[p][t][0]);
      r.bar_counts[p][t][1] = static_cast<uint8_t>(g.bars[p][t][2]);
    }
    r.stirrup_legs[p] = static_cast<uint8_t>(g.stirrups[p][0]);
    r.pitch[p] = g.stirrups[p][2];
    r.width[p] = mm(g.width[p]);
    r.depth[p] = mm(g.depth[p]);
    r.effective_depth[p] = mm(g.bottom_depth[p]);
    r.crack[p] = g.crack[p];
  }
  r.stirrup_size = static_cast<uint8_t>(g.stirrups[1][1]);
  r.clear_span = static_cast<int16_t>(el.length);
  r.QL[0] = g.shear[kLeft][0];
  r.QL[1] = g.shear[kRight][0];
  r.mek_l[0] = static_cast<int16_t>(el.ext_left);
  r.mek_l[1] = static_cast<int16_t>(el.ext_right);
  // Stirrup ratio at the middle in percent: sets per metre times the area of one set in cm2, over
  // the width in cm. With 200 mm pitch, 1.4 cm2 and 400 mm width it is 5 * 1.4 / 40 = 0.175. A
  // zero pitch or width gives 0 instead of a division by zero.
  r.pw = r.pitch[1] != 0 && r.width[1] != 0
             ? static_cast<float>(1000.0 / r.pitch[1] * rbar_area_s(r.stirrup_legs[1], r.stirrup_size) / (r.width[1] / 10.0))
             : 0.0f;
  r.slab_bars = static_cast<float>(slab_area(el));

  // Top bars of the left end and bottom bars of the right end resist loading 1; the others 0.
  const struct {
    int p, t, d, k;
  } ends[] = {{kLeft, kTop, 1, 0}, {kLeft, kBottom, 0, 0}, {kRight, kTop, 0, 1}, {kRight, kBottom, 1, 1}};
  for (const auto& x : ends) {
    // Slab bars help only where the top is in tension. Dividing by 10000 turns cm2 into m2, and
    // the factor 10 below turns N/cm2 into kN/m2, so muf comes out in kN·m.
    const double at = (layer_area(r, x.p, x.t) + (x.t == kTop ? r.slab_bars : 0)) / 10000;
    r.muf[2 * x.d + x.k] =
        static_cast<float>(at * r.bar_strength * st.ghan.strength_factor * 10 * 0.9 * g.bottom_depth[x.p] / 100);
  }
  const int32_t narrow = wte_end_narrow_walls(e, a, count);
  const double span = r.clear_span / 1000.0;
  for (int d = 0; d < 2; ++d) {
    // Bit 1 marks the left end and bit 2 the right. A marked end adds nothing to the shear, yet
    // its muf still enters mus below.
    const double left = narrow & 1 ? 0 : r.muf[2 * d], right = narrow & 2 ? 0 : r.muf[2 * d + 1];
    r.q[d] = span != 0 ? static_cast<float>((left + right) / span) : 0.0f;
    // Moves the moment from the girder end to the joint. Strengths of 200 kN·m at both ends over 5
    // m give q = 80 kN, and 250 mm to the joint gives 200 + 0.25 * 80 = 220 kN·m.
    for (int k = 0; k < 2; ++k) r.mus[2 * d + k] = static_cast<float>(r.mek_l[k] / 1000.0 * r.q[d] + r.muf[2 * d + k]);
  }
  for (int d = 0; d < 2; ++d)
    for (int k = 0; k < 2; ++k) {
      // Must follow the loops above, since the strength depends on q and muf. The flag han is 1
      // when the mechanism shear exceeds the strength; equality passes.
      r.qu[2 * d + k] = static_cast<float>(ult_girder_shear(d, k, g, r));
      r.han[2 * d + k] = r.q[d] <= r.qu[2 * d + k] ? 0 : 1;
    }
  return 0;
}

double ult_girder_shear(int d, int k, const KwGdaw& g, const CkwPcg& r) {
  const int p = k == 0 ? kLeft : kRight;
  Mtetsu stirrup{};
  wte_record(F_MTETSU, g.stirrup_steel, stirrup);
  const double sigma_wy = stirrup.stress28;
  const double b = r.width[p], dp = r.effective_depth[p];
  const double pw_div = b * r.pitch[p] / 100;
  // The ratio is held between 0.002 and 0.012; a missing pitch or width therefore counts as the
  // lower limit.
  const double pw = std::clamp(pw_div != 0 ? rbar_area_s(r.stirrup_legs[p], r.stirrup_size) / pw_div : 0.0, 0.002, 0.012);
  // Same pairing of loading, end and face as the table in ult_girder. The slab bars that raise muf
  // are not part of pt.
  const int tension = (d == 0) == (k == 0) ? kBottom : kTop;
  const double area_div = b * dp / 100;
  const double pt = area_div != 0 ? 100 * layer_area(r, p, tension) / area_div : 0;
  // Loading 1 reverses the mechanism shear before the signed end shear QL is added, so QL raises
  // the total in one loading and lowers it in the other.
  const double Q = d == 1 ? -r.q[d] : r.q[d];
  const double arm = std::fabs(Q + r.QL[k]) * dp / 1000;
  // M/(Q·d), held between 1 and 3. With muf 300 kN·m, a shear of 250 kN and a depth of 600 mm it
  // is 300 / 150 = 2. A zero shear takes 3, the limit with the lowest strength.
  const double ratio = std::clamp(arm != 0 ? r.muf[2 * d + k] / arm : 3.0, 1.0, 3.0);
  return (0.053 * std::pow(pt, 0.23) * (r.Fc + 1800) / (ratio + 0.12) + 8.5 * std::sqrt(pw * sigma_wy)) * g.width[p] *
         g.bottom_arm[p] / 1000;
}

int ult_girder_bond(CkwPcg& r, const KwGdaw& g, const WtElm* e, int16_t a, int16_t count) {
  (void)count;
  const double sigma_b = r.Fc / 100.0;
  Mlgir m{};
  wte_record(F_MLGIR, g.bar_master - 1, m);
  Mtetsu steel{};
  // Steel numbers in MLGIR start at 1, whereas g.main_steel is used unshifted in ult_girder.
  wte_record(F_MTETSU, m.main_steel - 1, steel);
  const double cover = bond_cover(g, e[a]);
  const int16_t legs = m.value26[1], stirrup = m.value26[0], pitch = m.value26[2];
  // Rows of the layer depths deducted from ld: top first and second group, bottom the same.
  static constexpr int kDeducted[2][2] = {{4, 6}, {0, 2}};
  bool failed = false;
  for (int p = 0; p < 3; ++p)
    for (int t = 0; t < 2; ++t)
      for (int gr = 0; gr < 2; ++gr) {
        if (gr == 1 && !g.second_layer[p][t]) continue;
        const int at = 4 * p + 2 * t + gr;
        const int n = r.bar_counts[p][t][gr];
        const double db = r.bar_size[gr];
        // Bond strength in N/mm2, reduced in turn for top bars, concrete kind and second group.
        // For sigma_b 24 it is 1.5, 1.2 for a top bar of kind 1 concrete, and 0.72 in its second
        // group.
        double fb = sigma_b / 40 + 0.9;
        if (t == kTop) fb *= 0.8;
        if (g.concrete_kind != 1) fb *= 0.8;
        if (gr == 1) fb *= 0.6;
        // Three times the cover left outside the main bar, in mm. Cover 6 cm with outer diameters
        // 28 and 11 gives 3 * (60 - 25) = 105. A second layer limits it to the layer gap, and five
        // bar diameters limit it again.
        double C = 3 * (10 * cover - (rbar_outdia(m.value10) / 2 + rbar_outdia(stirrup)));
        if (g.second_layer[p][t]) C = std::min(C, static_cast<double>(g.layer_gap));
        C = std::min(C, 5 * db);
        // One set of stirrups per pitch, shared by the bars of the group.
        const double per = static_cast<double>(pitch) * n;
        // The factor 100 turns cm2 into mm2. Stirrups of 1.4 cm2 at 200 mm shared by 4 bars give
        // 11200 / 800 = 14 mm. Without a pitch or bars the upper limit stands in.
        double W = per != 0 ? rbar_area_s(legs, stirrup) * 80 * 100 / per : 2.5 * db;
        W = std::min(W, 2.5 * db);
        const double K = db != 0 ? std::min(0.3 * (C + W) / db + 0.4, 2.5) : 2.5;
        const double sigma = steel.ft_short;
        const double ld = g.anchorage_length[p];
        const double dd = g.crack[p] ? g.layer_depths[kDeducted[t][gr]][p] : 0;
        r.bond_C[at] = static_cast<float>(C);
        r.bond_W[at] = static_cast<float>(W);
        r.bond_K[at] = static_cast<float>(K);
        r.bond_fb[at] = static_cast<float>(fb);
        r.bond_sigma[at] = static_cast<float>(sigma);
        r.bond_ld[at] = static_cast<float>(ld);
        r.bond_deduct[at] = static_cast<float>(dd);
        // No length left to anchor the bar: it fails without a stress to compare.
        const double tau = ld - dd > 0 ? (sigma / 100) * db / ((ld - dd) * 4 * 10) : 0;
        r.bond_tau[at] = static_cast<float>(tau);
        r.bond_ng[at] = ld - dd <= 0 || K * fb < tau ? 1 : 0;
        failed = failed || r.bond_ng[at];
      }
  // Counts the girder once however many bar groups fail; hoko must already have been set by
  // ult_label.
  if (failed) ++ult_state().bond_fail[r.hoko != 0];
  return 0;
}
