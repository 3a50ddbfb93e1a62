// Seismic forces.
#include "calculation/seismic/seis_main.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "calculation/driver/warn.h"
#include "calculation/driver/wind_loads.h"
#include "calculation/seismic/axl_cells.h"
#include "common/platform/text.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/alod.h"
#include "common/tables/kw_kjc.h"
#include "common/tables/kw_sui.h"
#include "common/tables/s_s.h"

namespace {

// Turns wall-piece and line loads into seismic weights, shears and level forces for two
// directions, X and Y. All steps share g_seis, so order matters: seis_setup sizes it by level
// count and fills periods, direct inputs and point loads, seis_forces computes in place, and
// seis_write stores the records and empties it. Levels run from 0 at the bottom. Above ground,
// weights are summed from the top down and multiplied by Ci. Levels of kind 0 or below follow,
// because their shear builds on the coefficients and shears of the levels over them.
constexpr int kSlotWeight = 11, kSlotAi = 12, kSlotCi = 13, kSlotQi = 14, kSlotPeriod = 15;
constexpr int kSlotAddedWeight = 58, kSeisMainSlotPointLoad = 59;
constexpr int kPointLoadLevels = 21;  // arbitrary point loads reach levels 0 to 20
constexpr int16_t kBasement = -1, kSeisMainAbove = 1, kPenthouse = 2;
constexpr uint32_t kWholeStorey = piece_flag::foundation_girder;  // 0x1000

SeisState g_seis;

// Needs l from 0 to nL - 1 and d of 0 (X) or 1 (Y); level 3 in Y is index 7. Where a level may not
// exist, level_value reads 0 instead.
KwJis& rec(int l, int d) { return g_seis.jis[static_cast<size_t>(2 * l + d)]; }
const KwStor& storey(int s) { return calc_model().stor[s]; }
int seis_main_storeys() { return calc_model().stor ? calc_model().stor_count : 0; }

// The highest storey of level l (from `from` upwards), -1 for none.
int top_storey(int l, int from = 0) {
  for (int s = seis_main_storeys() - 1; s >= from; --s)
    if (storey(s).Z == l) return s;
  return -1;
}

// An entered 0 cannot be told from no entry: a direct value replaces the computed one only when
// the level's direct flag is set and the value is nonzero.
bool given(const KiQi& q, float v) { return q.direct != 0 && v != 0.0f; }

uint32_t cell_flags(int x, int y, int z) {
  const IdSeg* c = calc_cell(x, y, z);
  return c ? c->flags : 0;
}

bool wall_cell(int x, int y, int z) { return (cell_flags(x, y, z) & segment_flag::wall) != 0; }

// Calls f(x, y) for every segment cell of storey z that takes part.
template <typename F>
void each_segment(int z, F f) {
  for (int y = 0; y < calc_ny(); ++y)
    for (int x = 0; x < calc_nx(); ++x)
      if (axl::span_cell(x, y, z)) f(x, y);
}

// A piece whose FRD lies outside KW_KJC yields an all-zero record, so it adds no load to any sum.
KwKjc column(const ElmPiece& p) {
  KwKjc c{};
  if (p.FRD >= 0 && p.FRD < wfc_rcnt(F_KW_KJC)) wfc_read(F_KW_KJC, p.FRD, 1, &c);
  return c;
}

bool wall_piece(const ElmPiece& p) { return (p.P & piece_flag::wall_column) && !(p.P & kWholeStorey); }

// 0.5 W_D of every wall piece of the element at (x, y, s), none when s is beyond the top.
float upper_halves(int x, int y, int s) {
  if (s >= calc_nz()) return 0.0f;
  float sum = 0.0f;
  const WlElm& el = axl::element(x, y, s);
  for (int i = 0; i < elm_pieces(&el); ++i)
    if (wall_piece(el.ELM[i])) sum += 0.5f * column(el.ELM[i]).W_D;
  return sum;
}

// Only half of W_D stays with the piece's own storey; upper_halves gives the other half to the
// storey below. A W_D of 10 counts 5 here and 5 there.
float own_weight(const KwKjc& c) { return 0.5f * c.W_D + c.M_D + c.S_J + c.E_K + c.B_D + c.G_D; }

// The own weight of a basement cell at storey z; false when a piece flagged 0x1000 ended it.
bool basement_cell(int x, int y, int z, float& WD) {
  const WlElm& el = axl::element(x, y, z);
  for (int i = 0; i < elm_pieces(&el); ++i) {
    const ElmPiece& p = el.ELM[i];
    // Loads of the pieces before this one stay in WD, but the halves from the storey above are
    // skipped, and scan_basement does not call its callback for this cell.
    if (p.P & kWholeStorey) return false;
    if (p.P & piece_flag::wall_column) WD += own_weight(column(p));
  }
  if (z + 1 < calc_nz() && wall_cell(x, y, z + 1)) WD += upper_halves(x, y, z + 1);
  return true;
}

// The scanned cells of a basement level (storey z): segment cells with a wall or beam.
template <typename F>
float scan_basement(int z, F more) {
  float WD = 0.0f;
  each_segment(z, [&](int x, int y) {
    if (!(cell_flags(x, y, z) & (segment_flag::wall | segment_flag::beam))) return;
    if (basement_cell(x, y, z, WD)) more(x, y);
  });
  return WD;
}

// The storey above basement level l: the lowest storey whose level number exceeds l.
int storey_above(int l) {
  for (int s = 0; s < seis_main_storeys(); ++s)
    if (storey(s).Z > l) return s;
  return -1;
}

float level_value(int l, int d, float KwJis::*field, int nL) { return l >= 0 && l < nL ? rec(l, d).*field : 0.0f; }

// The loads of the storeys from s_up upwards over cell (x, y), each by the kind of its storey.
void storeys_above(int x, int y, int s_up, float sums[3]) {
  // Stops at the smaller of the grid height and the storey count, since both the cells and the
  // storey records are read.
  for (int s = s_up; s < calc_nz() && s < seis_main_storeys(); ++s) {
    float load = 0.0f;
    if (wall_cell(x, y, s)) {
      const WlElm& el = axl::element(x, y, s);
      for (int i = 0; i < elm_pieces(&el); ++i)
        if (wall_piece(el.ELM[i])) load += own_weight(column(el.ELM[i]));
    }
    // Outside the wall test on purpose of the sum: the halves of storey s + 1 count even where
    // storey s has no wall in this cell, and they go to the kind of storey s.
    load += upper_halves(x, y, s + 1);
    const int16_t kind = storey(s).B;
    // Kinds map to slots by sign: negative to 0, zero to 1, positive to 2.
    sums[kind < 0 ? 0 : kind == 0 ? 1 : 2] += load;
  }
}

// What the three basement routines share: WD, the direct inputs, kw, Qi, ki and pi.
void basement_finish(int l, int nL, float WD, const float Win[2], const float own_added[2],
                     float (*shear)(int d, float kw, void* ctx), void* ctx) {
  const KiQi& q = g_seis.kiqi[static_cast<size_t>(l)];
  for (int d = 0; d < 2; ++d) {
    KwJis& r = rec(l, d);
    r.WD = WD;
    // An entered coefficient must replace K before kw is formed from it below.
    if (given(q, q.ci[d])) r.K = q.ci[d];
    r.Win = Win[d];
    if (given(q, q.qi[d])) {
      r.Qi = q.qi[d];
      warn_set(kSlotQi, 0);
    } else {
      // With WD 100, an added weight of 20, no point load and K 0.08, kw is 9.6. A direct Qi skips
      // this branch, so kw then keeps its earlier value.
      r.kw = (WD + own_added[d] + g_seis.P[static_cast<size_t>(l)]) * r.K;
      r.Qi = shear(d, r.kw, ctx);
    }
    r.ki = r.K;
    // Takes the shear of the level above, so the basement levels must be worked from the top down.
    r.pi = r.Qi - level_value(l + 1, d, &KwJis::Qi, nL);
  }
}

}  // namespace

SeisState& seis_state() { return g_seis; }

int seis_setup(KwJist& jist) {
  wfc_del(F_KW_JIST);
  wfc_del(F_KW_JIS);
  g_seis = SeisState{};
  jist = KwJist{};
  const int nz = seis_main_storeys();
  if (nz <= 0) return 0;
  // The level count comes from the top storey's level number, not from the number of storeys, as
  // several storeys can share one level.
  const int nL = storey(nz - 1).Z + 1;
  if (nL <= 0) return nL;
  g_seis.jis.assign(static_cast<size_t>(2 * nL), KwJis{});
  g_seis.kiqi.assign(static_cast<size_t>(nL), KiQi{});
  g_seis.P.assign(static_cast<size_t>(nL), 0.0f);
  const JisK& k = calc_model().jis_k;
  float* v = jist.value;
  v[jist::hb] = static_cast<float>(k.height) / 1000.0f;
  v[jist::z] = k.zone_z;
  v[jist::Tc] = k.soil_tc;
  v[jist::Co] = k.co[0];
  v[jist::Co + 1] = k.co[1];
  v[jist::i] = k.ci_factor;
  v[jist::cph] = k.penthouse_k;
  // The period comes from the height the engineer gave for it; without one, from the
  // building height, which stays the height of the report.
  const float period_height = k.period_height > 0 ? static_cast<float>(k.period_height) / 1000.0f : v[jist::hb];
  for (int d = 0; d < 2; ++d) {
    float T = 0.02f * period_height;
    if (k.period[d] != 0.0f) {
      T = k.period[d];
      warn_set(kSlotPeriod, 0);
    }
    const float Tc = v[jist::Tc];
    // Below Tc the factor is 1. With Tc 0.6, T 0.9 gives 1 - 0.2 x 0.5 x 0.5 = 0.95. At T = 2 Tc
    // both formulas give 0.8, so the curve has no jump there.
    float Rt = 1.0f;
    if (!(Tc > 0.0f)) {
      // No soil period: the data check refuses it; here it gives no seismic force at all.
      Rt = 0.0f;
      wfc_logf("Rt: soil period Tc (%g) not above 0, Rt 0\n", static_cast<double>(Tc));
    } else if (T >= 2.0f * Tc)
      Rt = 1.6f * Tc / T;
    else if (T >= Tc)
      Rt = 1.0f - 0.2f * (T / Tc - 1.0f) * (T / Tc - 1.0f);
    g_seis.T[d] = T;
    g_seis.Rt[d] = Rt;
    v[jist::Tn + d] = T;
    v[jist::Rt + d] = Rt;
  }
  const int32_t kiqi_count = wfc_rcnt(F_KI_QI);
  for (int l = nL - 1; l >= 0; --l) {
    const int s = top_storey(l);
    if (s < 0) continue;
    for (int d = 0; d < 2; ++d) {
      KwJis& r = rec(l, d);
      // The level's name, bounded and always ended.
      std::string_view name(storey(s).FLNAME, strnlen(storey(s).FLNAME, sizeof storey(s).FLNAME));
      std::memcpy(r.name, name.data(), plat::sjis_cut_len(name, sizeof r.name - 1));
      r.H = storey(s).H;
      r.ZID = static_cast<int16_t>(l);
      r.kind = storey(s).B;
    }
    // KI_QI is ordered from the top storey down, so record 0 belongs to the highest one. A level
    // without a record keeps its empty KiQi.
    const int q = nz - 1 - s;
    if (q >= 0 && q < kiqi_count) wfc_read(F_KI_QI, q, 1, &g_seis.kiqi[static_cast<size_t>(l)]);
  }
  Alod a{};
  while (alod_next(&a) != 0) {
    // Point loads number their storeys from the top, starting at 1: with 5 levels, storey 2 is
    // level 3 and storey 5 is level 0. Loads that fall outside the levels or above level 20 are
    // dropped.
    const int l = nL - a.storey;
    if (l < 0 || l >= kPointLoadLevels || l >= nL) continue;
    g_seis.P[static_cast<size_t>(l)] += a.load_weight;
    warn_set(kSeisMainSlotPointLoad, 0);
  }
  return nL;
}

float seis_wall_support_ratio(int l, int nL) {
  (void)nL;
  // The search starts at storey 1 because the cells of storey s - 1 are read below.
  const int s = top_storey(l, 1);
  if (s < 0) return 0.0f;
  float total = 0.0f, supported = 0.0f;
  each_segment(s, [&](int x, int y) {
    if (!wall_cell(x, y, s)) return;
    // The top storey has no element above it: it adds no length.
    if (s + 1 < calc_nz()) total += static_cast<float>(axl::element(x, y, s + 1).PT[1][0]) / 1000.0f;
    if (wall_cell(x, y, s - 1)) supported += static_cast<float>(axl::element(x, y, s).PT[1][0]) / 1000.0f;
  });
  // Without any length the ratio is 0, which removes the WPR[0] share from Win in
  // seis_level_weights.
  return total != 0.0f ? supported / total : 0.0f;
}

int seis_level_weights(int nL) {
  std::vector<KwSui> sui(static_cast<size_t>(std::max<int32_t>(wfc_rcnt(F_KW_SUI), 0)));
  if (!sui.empty()) wfc_read(F_KW_SUI, 0, static_cast<int32_t>(sui.size()), sui.data());
  for (int l = 0; l < nL; ++l) {
    const KiQi& q = g_seis.kiqi[static_cast<size_t>(l)];
    for (int d = 0; d < 2; ++d) {
      float WI = 0.0f;
      if (given(q, q.weight[d])) {
        WI = q.weight[d];
        warn_set(kSlotWeight, 0);
      } else {
        // KW_SUI can hold many records per level; those whose ZID matches are added up.
        for (const KwSui& r : sui)
          if (r.ZID == l) WI += r.TL;
      }
      if (given(q, q.added_weight[d])) {
        WI += q.added_weight[d];
        warn_set(kSlotAddedWeight, 0);
      }
      WI += g_seis.P[static_cast<size_t>(l)];
      rec(l, d).WI = WI;
    }
  }
  // The top level takes Win straight from WI; only the levels below it go through the support
  // ratio.
  for (int d = 0; d < 2; ++d) rec(nL - 1, d).Win = rec(nL - 1, d).WI;
  for (int l = nL - 2; l >= 0; --l) {
    const float r = seis_wall_support_ratio(l, nL);
    const KiQi& q = g_seis.kiqi[static_cast<size_t>(l)];
    for (int d = 0; d < 2; ++d) {
      float Win = 0.0f;
      if (given(q, q.weight[d])) {
        Win = q.weight[d];
        warn_set(kSlotWeight, 0);
      } else {
        // Only WPR[0] is scaled by the support ratio: with a ratio of 0.75 and WPR[0] of 40, 30
        // counts, while the other terms count in full.
        for (const KwSui& s : sui)
          if (s.ZID == l) Win += r * s.WPR[0] + s.WPR[1] + s.S + s.G + s.T;
      }
      rec(l, d).Win = Win + g_seis.P[static_cast<size_t>(l)];
    }
  }
  // Must follow the loop, which has also written a Win for level 0 that this replaces.
  for (int d = 0; d < 2; ++d) rec(0, d).Win = rec(0, d).WI;
  return 0;
}

int seis_storey_sums(int nL, KwJist& jist) {
  const int n = std::min(seis_main_storeys(), std::max<int32_t>(wfc_rcnt(F_S_S), 0));
  for (int l = 0; l < nL; ++l) {
    float Si = 0.0f;
    for (int s = seis_main_storeys() - 1; s >= seis_main_storeys() - n; --s)
      if (storey(s).Z == l) Si += storey(s).SI + storey(s).CSI * 0.5f;
    rec(l, 0).Si = rec(l, 1).Si = Si;
  }
  float SSI = 0.0f;
  for (int s = 0; s < n; ++s) SSI += storey(s).SI;
  jist.SSI = SSI;
  return 0;
}

int16_t seis_basement1(int l, int nL) {
  const int s_up = storey_above(l);
  if (s_up < 0) return -1;
  float WU = 0.0f;
  const float WD = scan_basement(l, [&](int x, int y) {
    if (!wall_cell(x, y, s_up)) return;
    const WlElm& el = axl::element(x, y, s_up);
    for (int i = 0; i < elm_pieces(&el); ++i)
      if (wall_piece(el.ELM[i])) {
        const KwKjc c = column(el.ELM[i]);
        // basement_cell already puts half of W_D of the storey directly above into WD, so that
        // half is taken off here to avoid counting it twice.
        WU += c.N_JT - 0.5f * c.W_D;
      }
  });
  const int above = storey(s_up).Z;
  float C[2];
  // The storey above decides the coefficient: Ci when its kind is positive, otherwise K. Both must
  // already be set by seis_distribution.
  for (int d = 0; d < 2; ++d) C[d] = level_value(above, d, storey(s_up).B > 0 ? &KwJis::Ci : &KwJis::K, nL);
  wfc_logf("WD(%f)WU(%f)Ci(%f,%f)\n", WD, WU, C[0], C[1]);
  float Win[2], own[2];
  for (int d = 0; d < 2; ++d) {
    float AW = 0.0f;
    for (int k = l + 1; k < nL; ++k) {
      const KiQi& q = g_seis.kiqi[static_cast<size_t>(k)];
      if (given(q, q.added_weight[d])) AW += q.added_weight[d];
    }
    const KiQi& own_q = g_seis.kiqi[static_cast<size_t>(l)];
    own[d] = given(own_q, own_q.added_weight[d]) ? own_q.added_weight[d] : 0.0f;
    Win[d] = WU + AW + g_seis.P[static_cast<size_t>(l + 1)];
  }
  struct Ctx {
    float* C;
    float* Win;
  } ctx{C, Win};
  basement_finish(l, nL, WD, Win, own,
                  [](int d, float kw, void* c) {
                    const Ctx& x = *static_cast<Ctx*>(c);
                    // With C 0.2, Win 1000 and kw 9.6 the shear is 209.6.
                    return x.C[d] * x.Win[d] + kw;
                  },
                  &ctx);
  return 0;
}

namespace {

// The second and third basement levels: the storeys above by kind (0 basement, 1 base,
// 2 above ground).
int16_t lower_basement(int l, int nL, int depth) {
  const int s_up = storey_above(l);
  if (s_up < 0) return -1;
  float sums[3] = {};
  const float WD = scan_basement(l, [&](int x, int y) { storeys_above(x, y, s_up, sums); });
  const float WA = sums[0], WB = sums[1], WU = sums[2];
  float KR1[2], KR2[2], CI[2];
  for (int d = 0; d < 2; ++d) {
    // Coefficients come from one, two and `depth` levels up, and a level beyond the top reads as
    // 0. CI thus skips the basement levels already passed.
    KR1[d] = level_value(l + 1, d, &KwJis::K, nL);
    KR2[d] = level_value(l + 2, d, &KwJis::K, nL);
    CI[d] = level_value(l + depth, d, &KwJis::Ci, nL);
  }
  if (depth == 2)
    wfc_logf("WD(%f)WU(%f)WB(%f)KR(%f,%f)Ci(%f,%f)K(%f)\n", WD, WU, WA + WB, KR1[0], KR1[1], CI[0], CI[1], rec(l, 0).K);
  else
    wfc_logf("WD(%f)WU(%f)WA(%f)WB(%f)KR(%f,%f)(%f,%f)Ci(%f,%f)K(%f)\n", WD, WU, WA, WB, KR1[0], KR1[1], KR2[0], KR2[1],
             CI[0], CI[1], rec(l, 0).K);
  float Win[2];
  const float own[2] = {};
  for (int d = 0; d < 2; ++d) Win[d] = WU + WA + WB + g_seis.P[static_cast<size_t>(l + 1)];
  struct Ctx {
    int depth;
    float WA, WB, WU;
    float *KR1, *KR2, *CI;
  } ctx{depth, WA, WB, WU, KR1, KR2, CI};
  basement_finish(l, nL, WD, Win, own,
                  [](int d, float kw, void* c) {
                    const Ctx& x = *static_cast<Ctx*>(c);
                    if (x.depth == 2) return (x.WA + x.WB) * x.KR1[d] + kw + x.WU * x.CI[d];
                    // Each group of storeys has its own coefficient: WA 100 at 0.08, WB 200 at 0.1
                    // and WU 1000 at 0.2 give 8 + 20 + 200 = 228, plus kw.
                    return x.WA * x.KR1[d] + x.WB * x.KR2[d] + x.WU * x.CI[d] + kw;
                  },
                  &ctx);
  return 0;
}

}  // namespace

int16_t seis_basement2(int l, int nL) { return lower_basement(l, nL, 2); }
int16_t seis_basement3(int l, int nL) { return lower_basement(l, nL, 3); }

int seis_distribution(int nL, KwJist& jist) {
  const float* v = jist.value;
  float SW[2] = {};
  for (int l = nL - 1; l >= 0; --l)
    for (int d = 0; d < 2; ++d) {
      KwJis& r = rec(l, d);
      // SW takes kinds 1 and 2 only, while TWi starts from WI on every level and is accumulated
      // downwards in the next loop.
      if (r.kind > 0 && r.kind <= kPenthouse) SW[d] += r.WI;
      r.TWi = r.WI;
    }
  jist.SW = SW[0];
  for (int l = nL - 2; l >= 0; --l)
    for (int d = 0; d < 2; ++d) rec(l, d).TWi += rec(l + 1, d).TWi;
  for (int l = nL - 1; l >= 0; --l)
    for (int d = 0; d < 2; ++d) {
      KwJis& r = rec(l, d);
      if (r.kind != kBasement) continue;
      // Depth accumulates downwards and restarts under a level that is not a basement: heights 4
      // and then 5 give depths 4 and 9.
      const float up = l + 1 < nL && rec(l + 1, d).kind == kBasement ? rec(l + 1, d).Hd : 0.0f;
      r.Hd = up + r.H;
    }
  int c = 0;
  for (int l = nL - 1; l >= 0; --l) {
    if (rec(l, 0).kind != kBasement) continue;
    for (int d = 0; d < 2; ++d) {
      // The first basement level from the top uses depth 0, and the result goes to the level above
      // the one being read. A depth of 9 gives 0.1 x (1 - 9/40) = 0.0775 before the zone and i
      // factors; the cap of 20 keeps it from going under 0.05.
      const float Hc = c == 0 ? 0.0f : std::min(rec(l, d).Hd, 20.0f);
      if (l + 1 < nL) rec(l + 1, d).K = 0.1f * (1.0f - Hc / 40.0f) * v[jist::z] * v[jist::i];
    }
    ++c;
  }
  for (int l = nL - 1; l >= 0; --l)
    for (int d = 0; d < 2; ++d) {
      KwJis& r = rec(l, d);
      r.value56 = r.Si != 0.0f ? r.WI / r.Si : 0.0f;
    }
  for (int l = nL - 1; l >= 0; --l)
    for (int d = 0; d < 2; ++d) {
      KwJis& r = rec(l, d);
      const KiQi& q = g_seis.kiqi[static_cast<size_t>(l)];
      if (r.kind == kSeisMainAbove) {
        // Needs the finished TWi and SW. A share of 1 gives Ai 1, and smaller shares raise it: ai
        // 0.5 with T 0.5 gives 1 + 0.914 x 0.4, about 1.37. The zero tests avoid dividing by zero.
        r.ai = SW[d] != 0.0f ? r.TWi / SW[d] : 0.0f;
        const float T = g_seis.T[d];
        if (given(q, q.ai[d])) {
          r.Ai = q.ai[d];
          warn_set(kSlotAi, 0);
        } else {
          r.Ai = r.ai != 0.0f ? 1.0f + (1.0f / std::sqrt(r.ai) - r.ai) * 2.0f * T / (1.0f + 3.0f * T) : 0.0f;
        }
      }
      if (r.kind >= kSeisMainAbove) {
        if (given(q, q.ci[d])) {
          r.Ci = q.ci[d];
          warn_set(kSlotCi, 0);
        } else if (r.kind == kPenthouse) {
          r.Ci = v[jist::cph];
        } else {
          r.Ci = v[jist::z] * g_seis.Rt[d] * r.Ai * v[jist::Co + d] * v[jist::i];
        }
        if (given(q, q.qi[d])) {
          r.Qi = q.qi[d];
          warn_set(kSlotQi, 0);
        } else {
          r.Qi = r.Ci * r.TWi;
        }
        // The level's force is the difference between its shear and the one above, so levels run
        // downwards; the top level keeps its whole shear.
        r.pi = l == nL - 1 ? r.Qi : r.Qi - rec(l + 1, d).Qi;
      }
    }
  if (calc_model().storey_counts[1] != 0) {
    int n = 0;
    // Counting down from the top, n picks the routine by how many levels of kind 0 or below have
    // been met. Level 0 is not given to any of them.
    for (int l = nL - 1; l >= 1; --l) {
      if (rec(l, 0).kind > 0) continue;
      ++n;
      if (n > 3) return -1;
      const int16_t r = n == 1 ? seis_basement1(l, nL) : n == 2 ? seis_basement2(l, nL) : seis_basement3(l, nL);
      if (r == -1) {
        wfc_log("地上階がありません\n");
        return -1;
      }
    }
    // Runs after the basement routines because basement_finish overwrites Win.
    for (int l = nL - 2; l >= 0; --l)
      for (int d = 0; d < 2; ++d)
        if (rec(l, d).kind <= 0) rec(l, d).TWin = rec(l + 1, d).TWin + rec(l, d).Win;
  }
  return 0;
}

// The weights and floor areas must be ready before seis_distribution, which reads WI and Si.
int seis_forces(int nL, KwJist& jist) {
  seis_level_weights(nL);
  seis_storey_sums(nL, jist);
  seis_distribution(nL, jist);
  return 0;
}

int seis_write(int nL, const KwJist& jist) {
  for (int d = 0; d < 2; ++d)
    for (int l = nL - 1; l >= 0; --l) {
      const KwJis& r = rec(l, d);
      wfc_logf("%s[%s]H(%.3f)WI(%.2f)Win(%.2f)TWi(%.2f)TWin(%.2f)ai(%.2f)Ai(%.2f)Ci(%.2f)Qi(%.2f)Si(%.2f)ki(%.3f)kw(%.3f)"
               "pi(%.3f)\n",
               d == 0 ? "X" : "Y", r.name, r.H, r.WI, r.Win, r.TWi, r.TWin, r.ai, r.Ai, r.Ci, r.Qi, r.Si, r.ki, r.kw, r.pi);
    }
  wfc_writ(F_KW_JIST, 0, 1, &jist);
  wfc_writ(F_KW_JIS, 0, 2 * nL, g_seis.jis.data());
  // The state is emptied once the tables are written, so anything needed from seis_state() must be
  // read before this call.
  g_seis = SeisState{};
  return 0;
}

int seis_main() {
  KwJist jist{};
  const int nL = seis_setup(jist);
  // seis_setup has already deleted both tables by now, so a run without levels leaves no earlier
  // results behind.
  if (nL <= 0) return -1;
  seis_forces(nL, jist);
  seis_write(nL, jist);
  wind_by_storey();
  return 0;
}
