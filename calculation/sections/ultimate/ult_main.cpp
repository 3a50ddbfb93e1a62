// Ultimate lateral strength (step 9) and total bending resistance (step 12): the step and the
// mechanism of each frame line.
#include <cstdio>
#include <cstring>

#include "calculation/driver/calc_progress.h"
#include "calculation/driver/program/calc_entries.h"
#include "calculation/driver/warn.h"
#include "calculation/sections/bars/bar_tables.h"
#include "calculation/sections/beams/beamchk.h"
#include "calculation/sections/beams/beamchk_state.h"
#include "calculation/sections/ultimate/ult.h"
#include "calculation/seismic/wte_main.h"
#include "common/framework/fw_memory.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ckw_pcg.h"
#include "common/tables/ckw_pcw.h"
#include "common/tables/kw_cdaw.h"
#include "common/tables/kw_gdaw.h"
#include "common/tables/wt_elm.h"

namespace {

constexpr int kWarnBond = 44, kWarnGirderShear = 51, kWarnWallShear = 54, kWarnStorey0 = 56, kWarnStorey1 = 57;
constexpr int kWarnWall52 = 52, kWarnWall53 = 53;
constexpr int16_t kMinGirderDepth = 150;  // mm: a shallower girder is no part of the mechanism

struct LineWork {
  int32_t pcw = 0;  // next CKW_PCW record
  int32_t pcg = 0;  // next CKW_PCG record
  int sections = 0;  // the beam check's settings and masters: 1 loaded, -1 not loadable, 0 not tried
};
LineWork g_work;

bool first_storey(const WtElm& el) { return el.floor == ult_state().rb + 1; }

bool handled(const WtElm& el) {
  const UltState& st = ult_state();
  return el.floor > st.rb && el.floor <= st.rb + st.n;
}

// A foundation girder: the frame gives it no end forces (no KW_FOG number), so the beam check
// wrote no record for it.
bool without_forces(const WtElm& el) { return el.kind == kWtElmGirder && el.member_number < 0; }

// The girder's beam-check record, or for a girder without frame forces the record of its
// section alone (its long-term shears then 0). False when there is neither.
bool girder_section(const WtElm& el, KwGdaw& g) {
  g = KwGdaw{};
  if (el.check_record >= 0) return wte_record(F_KW_GDAW, el.check_record, g);
  if (!without_forces(el)) return false;
  // Loaded at the first such girder: a building without one reads nothing more.
  if (g_work.sections == 0) g_work.sections = beamchk_load() == 0 ? 1 : -1;
  if (g_work.sections < 0 || beamchk_section(el) != 0) return false;
  g = beamchk_record();
  return true;
}

void number_members(WtElm* e, int16_t m) {
  const UltState& st = ult_state();
  for (int16_t a = 0; a < m; ++a) {
    WtElm& el = e[a];
    el.ultimate_record = -1;
    if (el.kind == kWtElmWall && handled(el)) {
      const CkwPcw zero{};
      wfc_writ(F_CKW_PCW, g_work.pcw, 1, &zero);
      el.ultimate_record = g_work.pcw++;
    } else if (el.kind == kWtElmGirder && el.floor >= st.rb && el.floor <= st.rb + st.n &&
               el.left_height >= kMinGirderDepth && (el.check_record >= 0 || without_forces(el))) {
      // A girder the beam check left without a record for want of a section has no bars to
      // give it a strength: it takes no part in the mechanism, as a shallow girder takes none,
      // so the wall above it yields at its foot; a zero record would instead make the girder
      // yield at no moment. A foundation girder has no record for want of frame forces only:
      // its strength is its section's.
      KwGdaw g{};
      if (el.check_record < 0 && !girder_section(el, g)) continue;
      CkwPcg r{};
      if (el.check_record < 0 || wte_record(F_KW_GDAW, el.check_record, g))
        ult_girder(r, g, e, a, m);
      else
        wfc_logf("KW_GDAW record missing: storey[%d] position[%d]\n", el.floor, wt_position(el) + 1);
      wfc_writ(F_CKW_PCG, g_work.pcg, 1, &r);
      el.ultimate_record = g_work.pcg++;
    }
  }
}

template <typename T>
T mechanism(int16_t id, const WtElm& el) {
  T r{};
  wte_record(id, el.ultimate_record, r);
  return r;
}

double aaw_of(int i, int line) {
  const UltState& st = ult_state();
  return st.aaw[static_cast<size_t>(i) * st.lines + line];
}

// Pi of every storey from the line's share alph of the overturning moment.
void shares(int line, int dir, const double alph[2], bool mechanism_form) {
  UltState& st = ult_state();
  for (int i = 0; i < st.n; ++i)
    for (int d = 0; d < 2; ++d) {
      const double v = num_is_zero(aaw_of(i, line)) ? 0 : st.storeys[i].P[dir] * alph[d];
      (mechanism_form ? st.shares[i].Pi2 : st.shares[i].Pi1)[d] = v;
    }
}

void checks(const WtElm* e, int16_t m) {
  UltState& st = ult_state();
  for (int16_t a = 0; a < m; ++a) {
    const WtElm& el = e[a];
    if (el.ultimate_record < 0) continue;
    if (el.kind == kWtElmGirder) {
      CkwPcg r = mechanism<CkwPcg>(F_CKW_PCG, el);
      KwGdaw g{};
      girder_section(el, g);
      const double span = g.node_length / 100;
      for (int d = 0; d < 2; ++d) r.qm[d] = span != 0 ? static_cast<float>((r.mcs[2 * d] + r.mcs[2 * d + 1]) / span) : 0.0f;
      if (st.ghan.bond_method) ult_girder_bond(r, g, e, a, m);
      bool failed = false;
      for (int d = 0; d < 2; ++d) {
        r.alpha[d] = r.meka[2 * d] && r.meka[2 * d + 1] ? 1.2f : 1.1f;
        for (int k = 0; k < 2; ++k) {
          const double q = st.mode == 0 ? r.alpha[d] * r.q[d] + r.QL[k] : r.q[d];
          // Without its long-term shear from the frame a foundation girder's shear is not
          // judged here (the report says so); its footings' forces check it with the foundation.
          r.han[2 * d + k] = q > r.qu[2 * d + k] && !without_forces(el) ? 1 : 0;
          failed = failed || r.han[2 * d + k];
        }
      }
      if (failed) ++st.girder_shear_fail[r.hoko != 0];
      wfc_writ(F_CKW_PCG, el.ultimate_record, 1, &r);
    } else if (el.kind == kWtElmWall) {
      CkwPcw r = mechanism<CkwPcw>(F_CKW_PCW, el);
      const double h = (el.left_height + el.right_height) / 2.0 / 1000;
      bool failed = false;
      for (int d = 0; d < 2; ++d) {
        r.qmc[d] = h != 0 ? static_cast<float>((r.mcs[2 * d] + r.mcs[2 * d + 1]) / h) : 0.0f;
        if (r.qsu[2 * d] < r.qmc[d]) {
          wfc_logf("壁せん断破壊 階[%d]位置[%d]\n", r.kai, r.iti + 1);
          failed = true;
        }
      }
      if (failed) ++st.wall_shear_fail[r.hoko != 0];
      wfc_writ(F_CKW_PCW, el.ultimate_record, 1, &r);
    }
  }
}

void one_line(int line, WtElm* e, int16_t m) {
  UltState& st = ult_state();
  const WtCtl& ctl = st.ctl[line];
  const int dir = ctl.direction != 0;
  UltLineSums sums;
  number_members(e, m);
  ult_wall_flexure(e, m);

  double A[2] = {}, B[2] = {}, C[2] = {};
  for (int16_t a = 0; a < m; ++a) {
    if (e[a].kind != kWtElmWall || !first_storey(e[a]) || e[a].ultimate_record < 0) continue;
    CkwPcw r = mechanism<CkwPcw>(F_CKW_PCW, e[a]);
    ult_girder_sums(e, m, a, r);
    for (int d = 0; d < 2; ++d) {
      r.inmu[d] = r.muf[2 * d + 1] + r.gmu[d];
      A[d] += r.muf[2 * d + 1];
      B[d] += r.gmu[d];
    }
    wfc_writ(F_CKW_PCW, e[a].ultimate_record, 1, &r);
  }
  for (int d = 0; d < 2; ++d) {
    sums.MW1[d] = A[d] + B[d];
    sums.alph1[d] = st.S1[dir] != 0 ? sums.MW1[d] / st.S1[dir] : 0;
  }
  shares(line, dir, sums.alph1, false);

  for (int16_t a = 0; a < m; ++a) {
    if (e[a].kind != kWtElmWall || !first_storey(e[a]) || e[a].ultimate_record < 0) continue;
    CkwPcw r = mechanism<CkwPcw>(F_CKW_PCW, e[a]);
    KwCdaw c{};
    ult_wall_check(e[a], c, false);
    ult_wall_base(r, c, e[a], aaw_of(0, line));
    wfc_writ(F_CKW_PCW, e[a].ultimate_record, 1, &r);
  }
  ult_foot_joints(e, m);

  for (int16_t a = 0; a < m; ++a) {
    if (e[a].kind != kWtElmWall || !first_storey(e[a]) || e[a].ultimate_record < 0) continue;
    CkwPcw r = mechanism<CkwPcw>(F_CKW_PCW, e[a]);
    for (int d = 0; d < 2; ++d) {
      r.inmu[2 + d] = r.mcs[2 * d + 1] + r.gmu[d];
      C[d] += r.mcs[2 * d + 1];
    }
    wfc_writ(F_CKW_PCW, e[a].ultimate_record, 1, &r);
  }
  sums.T = ctl.beams == 0 ? st.S1[dir] : st.S2[dir];
  for (int d = 0; d < 2; ++d) {
    sums.MW2[d] = C[d] + B[d];
    sums.alph2[d] = sums.T != 0 ? sums.MW2[d] / sums.T : 0;
  }
  shares(line, dir, sums.alph2, true);

  for (int16_t a = 0; a < m; ++a) {
    if (e[a].kind != kWtElmWall || !handled(e[a]) || e[a].ultimate_record < 0) continue;
    CkwPcw r = mechanism<CkwPcw>(F_CKW_PCW, e[a]);
    KwCdaw c{};
    ult_wall_check(e[a], c, false);
    const int i = e[a].floor - st.rb - 1;
    ult_wall_fill(r, c, e[a], i, aaw_of(i, line));
    wfc_writ(F_CKW_PCW, e[a].ultimate_record, 1, &r);
  }
  ult_top_joints(e, m);
  ult_wall_stacks(e, m);
  checks(e, m);
  for (int i = 0; i < st.n; ++i)
    if (!num_is_zero(aaw_of(i, line))) ult_tr_line(i, line, sums);
}

}  // namespace

int ult_line() {
  UltState& st = ult_state();
  g_work = LineWork{};
  for (int r = 0; r < st.lines; ++r) {
    const WtCtl& ctl = st.ctl[r];
    char text[64];
    if (ctl.direction == 0)
      std::snprintf(text, sizeof text, "+++ 通り番号：Ｙ[%2d] +++\n", r + 1);
    else
      std::snprintf(text, sizeof text, "+++ 通り番号：Ｘ[%2d] +++\n", r - st.lines_y + 1);
    calc_progress(text);
    const int32_t m32 = static_cast<int32_t>(ctl.walls) + ctl.beams;
    if (m32 <= 0) continue;
    for (int i = 0; i < st.n; ++i) st.shares[i] = UltShare{};
    const int16_t m = static_cast<int16_t>(m32 > INT16_MAX ? INT16_MAX : m32);
    auto* e = static_cast<WtElm*>(iimalloc(static_cast<size_t>(m) * sizeof(WtElm)));
    if (!e) {
      wfc_error(kUltErrMemory, -1, 0, 0);
      wfc_logf("wte malloc error n(%d)\n", m);
      continue;
    }
    std::memset(e, 0, static_cast<size_t>(m) * sizeof(WtElm));
    // Records the table does not hold stay zero; the count is checked against it.
    const int32_t have = wfc_rcnt(F_WT_ELM) - ctl.first_record;
    const int16_t n = static_cast<int16_t>(ctl.first_record < 0 ? 0 : have < m ? (have > 0 ? have : 0) : m);
    if (n > 0) wfc_read(F_WT_ELM, ctl.first_record, n, e);
    one_line(r, e, n);
    if (n > 0) wfc_writ(F_WT_ELM, ctl.first_record, n, e);
    iifree(e);
  }
  if (g_work.sections > 0) beamchk_reset();
  g_work.sections = 0;
  return ult_storey_summary();
}

int ult_main(int mode) {
  UltState& st = ult_state();
  st.mode = mode;
  for (int d = 0; d < 2; ++d) st.storey_fail[d] = st.wall_shear_fail[d] = st.girder_shear_fail[d] = st.bond_fail[d] = 0;
  if (ult_read() != 0) {
    wfc_error(kUltErrMemory, -1, 0, 0);
    return -1;
  }
  ult_line();
  ult_free();
  if (mode == 0) {
    if (st.wall_shear_fail[0] || st.wall_shear_fail[1])
      warn_set2(kWarnWallShear, st.wall_shear_fail[0], st.wall_shear_fail[1], 1);
    warn_set(kWarnWall52, 2);
    warn_set(kWarnWall53, 2);
  }
  if (st.girder_shear_fail[0] || st.girder_shear_fail[1])
    warn_set2(kWarnGirderShear, st.girder_shear_fail[0], st.girder_shear_fail[1], 0);
  if (st.bond_fail[0] || st.bond_fail[1]) warn_set2(kWarnBond, st.bond_fail[0], st.bond_fail[1], 2);
  if (st.storey_fail[0]) warn_set(kWarnStorey0, st.storey_fail[0]);
  if (st.storey_fail[1]) warn_set(kWarnStorey1, st.storey_fail[1]);
  return 0;
}
