// Eccentricity: line stiffnesses, centre of rigidity, torsional stiffness, elastic radii,
// eccentricity ratios, and each line's share of the storey shear.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_model.h"
#include "calculation/driver/calc_progress.h"
#include "calculation/driver/warn.h"
#include "calculation/seismic/lawp_angle.h"
#include "calculation/seismic/rig_main.h"
#include "calculation/seismic/seis_records.h"
#include "common/framework/fw_memory.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ki_qi.h"
#include "common/tables/kw_jis.h"
#include "common/tables/our_k.h"
#include "common/tables/webase.h"

namespace {

constexpr int kSlotRatioX = 35;
constexpr int kSlotNoTorsion = 30, kSlotTorsionMin = 31, kSlotGivenTau = 55;
constexpr uint32_t kBearingWall = 0x8000;  // wall pieces that take part
constexpr double kRigGohenRadian = 0.017453292519943295;
constexpr double kReLimit = 0.15;

RigState g_rig;

int rig_gohen_storeys() { return calc_model().stor ? calc_model().stor_count : 0; }
const KwStor& rig_gohen_level(int s) { return calc_model().stor[s]; }

void free_buffers() {
  iifree(g_rig.nezi);
  iifree(g_rig.hen);
  g_rig.nezi = nullptr;
  g_rig.hen = nullptr;
}

// Wall section of segment (x, y, t): its bearing wall pieces' length with the end extensions,
// times the thickness of the last of them, times cos2 of the angle to the line's direction.
double segment_section(int x, int y, int t, bool along_x) {
  const WlElm& el = *ELMS(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(t));
  const int n = elm_pieces(&el);
  double len = 0.0, tw = 0.0;
  for (int k = 0; k < n; ++k) {
    const ElmPiece& p = el.ELM[k];
    if (!(p.P & kBearingWall)) continue;
    len += p.OT[0] / 10.0;
    if (k == 0) len += el.WSID[0] / 10.0;
    if (k == n - 1) len += el.WSID[1] / 10.0;
    tw = p.OT[2] / 10.0;
  }
  const double theta = lawp_plan_angle(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(t));
  const double c = std::cos((along_x ? theta : theta - 90.0) * kRigGohenRadian);
  return c * c * len * tw;
}

// Section of line j of the block on level t.
double line_section(int j, int t) {
  const RigState& st = g_rig;
  const int nx = calc_nx(), ny = calc_ny();
  double aw = 0.0;
  const bool along_x = j < st.nly;
  const int line = along_x ? 2 * j + 1 : 2 * (j - st.nly) + 1;
  for (int k = 2; k < (along_x ? nx - 2 : ny - 2); k += 2) {
    const int x = along_x ? k : line, y = along_x ? line : k;
    const IdSeg* c = calc_cell(x, y, t);
    if (!c || c->kind != cell_kind::segment || (c->flags & segment_flag::merged_away)) continue;
    aw += segment_section(x, y, t, along_x);
  }
  return aw;
}

double shape_factor(double re) {
  if (re < kReLimit) return 1.0;
  if (re <= 0.3) return 1.0 + (re - kReLimit) * 3.3333333333333335;
  return 1.5;
}

}  // namespace

RigState& rig_state() { return g_rig; }

void rig_reset() {
  free_buffers();
  g_rig = RigState{};
}

int wk_gohen() {
  RigState& st = g_rig;
  st.counts[0] = static_cast<int>(warn_get(kSlotRatioX));
  st.counts[1] = static_cast<int>(warn_get(kSlotRatioX + 1));
  wfc_log("剛性率・偏心率(wk_gohen)\n");
  if (rig_load() != 0) return -1;
  rig_wall_stiffness();
  rig_ratios();
  rig_store();
  for (int d = 0; d < 2; ++d)
    if (st.counts[d] != 0) warn_set(kSlotRatioX + d, st.counts[d]);
  return 0;
}

int rig_load() {
  RigState& st = g_rig;
  free_buffers();
  Webase base{};
  seis_read_record(F_WEBASE, 0, base);
  st.nb = std::max(0, base.above + base.basement + base.penthouse);
  rig_line_counts(st.nly, st.nlx);
  const int32_t records = st.nb * (st.nly + st.nlx);
  if (records > 0) {
    st.nezi = static_cast<KwNezi*>(iimalloc(static_cast<size_t>(records) * sizeof(KwNezi)));
    if (!st.nezi) {
      calc_progress("===== (NEZI) Malloc Error! =====");
      return -1;
    }
    wfc_read(F_KW_NEZI, 0, std::min(records, wfc_rcnt(F_KW_NEZI)), st.nezi);
  }
  if (st.nb > 0) {
    st.hen = static_cast<KwHen*>(iimalloc(static_cast<size_t>(st.nb) * sizeof(KwHen)));
    if (!st.hen) {
      free_buffers();
      calc_progress("===== (HEN) Malloc Error! =====");
      return -2;
    }
    wfc_read(F_KW_HEN, 0, std::min(st.nb, wfc_rcnt(F_KW_HEN)), st.hen);
  }
  return 0;
}

int rig_wall_stiffness() {
  RigState& st = g_rig;
  const Rcnt& rc = calc_grid().rcnt;
  const int nz = rig_gohen_storeys(), L = st.nly + st.nlx;
  int b = 0;
  for (int s = 1; s < nz && b < st.nb; ++s, ++b) {
    // KI_WL lists the storeys from the top.
    const double G = rig_shear_modulus(rc.penthouse + rc.above + rc.basement - s);
    const int t = s;
    while (s < nz - 1 && rig_gohen_level(s + 1).Z == rig_gohen_level(s).Z) ++s;
    const double h = (s > rc.basement ? rig_gohen_level(s).H : rig_gohen_level(s - 1).H) * 100.0;
    for (int j = 0; j < L; ++j) {
      KwNezi& r = st.nezi[b * L + j];
      r.AW = static_cast<float>(line_section(j, t));
      // A storey without height has no lateral stiffness to give.
      r.K = h != 0.0 ? static_cast<float>(r.AW * G / 1.5 / h) : 0.0f;
    }
  }
  return 0;
}

int rig_read_jis(std::vector<double>& qx, std::vector<double>& qy) {
  const int nb = g_rig.nb;
  qx.assign(static_cast<size_t>(std::max(nb, 0)), 0.0);
  qy.assign(qx.size(), 0.0);
  KwJis* jis = nullptr;
  int32_t count = 0;
  if (!seis_read_all(F_KW_JIS, jis, count)) {
    calc_progress("===== (JIS) Malloc Error! =====");
    return -1;
  }
  bool missing = false;
  for (int i = 0; i < nb; ++i) {
    if (2 * i + 2 < count) qx[static_cast<size_t>(i)] = jis[2 * i + 2].Qi;
    if (2 * i + 3 < count)
      qy[static_cast<size_t>(i)] = jis[2 * i + 3].Qi;
    else
      missing = true;
  }
  if (missing) wfc_logf("<<< Error >>> WFC_READ( F_KW_JIS, REC[%3d] )\n", count);
  iifree(jis);
  return 0;
}

int rig_ratios() {
  RigState& st = g_rig;
  const int L = st.nly + st.nlx;
  std::vector<double> QX, QY;
  rig_read_jis(QX, QY);
  OurK ourk{};
  seis_read_record(F_OUR_K, 0, ourk);
  const bool torsion = ourk.torsion != 0;
  Webase base{};
  seis_read_record(F_WEBASE, 0, base);
  const int32_t above = std::max<int32_t>(base.above, 0);
  const int32_t zones = std::min(above, std::max<int32_t>(wfc_rcnt(F_KW_GOU), 0));
  KwGou* gou = nullptr;
  if (above > 0) {
    gou = static_cast<KwGou*>(iimalloc(static_cast<size_t>(above) * sizeof(KwGou)));
    if (!gou) {
      calc_progress("===== (GOU) Malloc Error! =====");
      return -1;
    }
    if (zones > 0) wfc_read(F_KW_GOU, 0, zones, gou);
  }
  bool raised = false;
  for (int z = 0; z < st.nb; ++z) {
    KwHen& h = st.hen[z];
    KwNezi* lines = st.nezi + z * L;
    double Kxx = 0, Kxy = 0, Kyy = 0, Sx = 0, Sy = 0, Krr = 0, K[2] = {}, A[2] = {};
    for (int j = 0; j < L; ++j) {
      const KwNezi& r = lines[j];
      const double th = r.TH0 * kRigGohenRadian, c = std::cos(th), s = std::sin(th), k = r.K, d = r.D0;
      Kxx += c * c * k;
      Kxy += c * s * k;
      Kyy += s * s * k;
      Sx -= k * d * c;
      Sy -= k * d * s;
      Krr += k * d * d;
      K[j < st.nly ? 0 : 1] += k;
      A[j < st.nly ? 0 : 1] += r.AW;
    }
    h.K[0] = static_cast<float>(K[0]);
    h.K[1] = static_cast<float>(K[1]);
    // Each coordinate of the centre of rigidity is that of the walls across it: x of the Y
    // walls, y of the X walls. With walls both ways the lines' system gives both at once;
    // with walls one way only it has no solution, and the coordinate the walls there give
    // is theirs alone. A direction without walls has no centre, no radius and no ratio: it
    // keeps the centre of mass (no eccentricity to turn the storey by) and fails the check.
    const bool stiff[2] = {K[0] > 0.0, K[1] > 0.0};
    const double D = Kxx * Kyy - Kxy * Kxy;
    double xr = 0.0, yr = 0.0;
    if (stiff[0] && stiff[1] && std::fabs(D) > 0.00001) {
      xr = (Kxx * Sy - Kxy * Sx) / D;
      yr = (Kxy * Sy - Kyy * Sx) / D;
    } else {
      xr = stiff[1] ? Sy / Kyy : h.G[0];
      yr = stiff[0] ? -Sx / Kxx : h.G[1];
    }
    h.R[0] = static_cast<float>(xr);
    h.R[1] = static_cast<float>(yr);
    const double ex = h.G[0] - xr, ey = h.G[1] - yr;
    const double KR = Kxx * yr * yr + Kyy * xr * xr + Krr - 2 * Kxy * xr * yr + 2 * Sx * yr - 2 * Sy * xr;
    h.KR[0] = h.KR[1] = static_cast<float>(KR * 10000);
    const double rad[2] = {stiff[0] ? std::sqrt(std::fabs(KR / Kxx)) * 100 : 0.0,
                           stiff[1] ? std::sqrt(std::fabs(KR / Kyy)) * 100 : 0.0};
    const double re[2] = {rad[0] != 0.0 ? std::fabs(ey * 100 / rad[0]) : 0.0,
                          rad[1] != 0.0 ? std::fabs(ex * 100 / rad[1]) : 0.0};
    for (int d = 0; d < 2; ++d) {
      h.rad[d] = static_cast<float>(rad[d]);
      h.Re[d] = static_cast<float>(re[d]);
      // Without stiffness the shape factor stays 1.0: the storey's horizontal strength of that
      // direction is nil and fails whatever Fe asks of it.
      const double fe = shape_factor(re[d]);
      h.Fe[d] = static_cast<float>(fe);
      for (int32_t g = 0; g < zones; ++g)
        if (gou[g].ZID == h.ZID + 1) {
          h.Fes[d] = static_cast<float>(gou[g].Fs[d] * fe);
          gou[g].k[d] = h.K[d];
        }
      h.re_ng[d] = re[d] > kReLimit || !stiff[d] ? 1 : 0;
      if (h.re_ng[d] && z >= base.basement && z < st.nb - base.penthouse) ++st.counts[d];
    }

    const double rho = std::sqrt(ex * ex + ey * ey);
    const double phi = (ex == 0.0 && ey == 0.0) ? 0.0 : std::atan2(ey, ex);
    KiQi given{};
    if (!seis_read_logged(F_KI_QI, "F_KI_QI", st.nb - 1 - z, given)) given = KiQi{};
    for (int j = 0; j < L; ++j) {
      KwNezi& r = lines[j];
      const int d = j < st.nly ? 0 : 1;
      const double th = r.TH0 * kRigGohenRadian;
      const double n = std::sqrt(static_cast<double>(r.LA) * r.LA + static_cast<double>(r.LB) * r.LB);
      const double ei = n != 0.0 ? -(r.LA * xr + r.LB * yr + r.LC) / n : 0.0;
      r.EI = static_cast<float>(ei);
      const double T = rho * std::sin(phi - th);
      const double Kt = Kxx * std::cos(th) * std::cos(th) + Kyy * std::sin(th) * std::sin(th);
      const double Q = d == 0 ? QX[static_cast<size_t>(z)] : QY[static_cast<size_t>(z)];
      double alpha = KR == 0.0 ? 1.0 : 1.0 + Kt * T * ei / KR;
      if (torsion) {
        if (alpha <= ourk.min_factor) {
          alpha = ourk.min_factor;
          raised = true;
        }
      } else {
        alpha = 1.0;
      }
      if (std::fabs(r.AW) < 0.01f) alpha = 1.0;
      r.alpha = static_cast<float>(alpha);
      // Without wall section in the direction there is no share to give.
      r.Q = (Kt == 0.0 || A[d] == 0.0) ? 0.0f : static_cast<float>(r.AW / A[d] * Q * alpha);
      if (given.direct != 0 && given.shear_stress[d] != 0.0f) {
        r.TAU = given.shear_stress[d];
        warn_set(kSlotGivenTau, 0);
      } else {
        r.TAU = r.AW != 0.0f ? static_cast<float>(r.Q * 1000.0 / r.AW) : 0.0f;
      }
    }
    h.e[0] = static_cast<float>(ex * 100);
    h.e[1] = static_cast<float>(ey * 100);
  }
  if (zones > 0) wfc_writ(F_KW_GOU, 0, zones, gou);
  iifree(gou);
  if (!torsion) warn_set(kSlotNoTorsion, 0);
  if (raised) warn_set(kSlotTorsionMin, ourk.min_factor);
  return 0;
}

int rig_store() {
  RigState& st = g_rig;
  const int32_t records = st.nb * (st.nly + st.nlx);
  if (records > 0) wfc_writ(F_KW_NEZI, 0, records, st.nezi);
  if (st.nb > 0) wfc_writ(F_KW_HEN, 0, st.nb, st.hen);
  free_buffers();
  return 0;
}
