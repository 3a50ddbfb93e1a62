// Wall quantity.
#include "calculation/seismic/wkw_main.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_model.h"
#include "calculation/driver/calc_progress.h"
#include "calculation/driver/wall_rules.h"
#include "calculation/driver/warn.h"
#include "calculation/seismic/axl_main.h"
#include "calculation/seismic/seis_records.h"
#include "common/framework/fw_hooks.h"
#include "common/framework/fw_memory.h"
#include "common/platform/text.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ki_wl.h"
#include "common/tables/kw_jis.h"
#include "common/tables/kw_jist.h"
#include "common/tables/kw_kjc.h"
#include "common/tables/mconc.h"
#include "common/tables/wkai.h"
#include "common/tables/wlist.h"

namespace {

constexpr int kSlotFailX = 22, kSlotFailY = 23;
constexpr int16_t kWkwMainPenthouse = 2;
constexpr uint32_t kWkwMainBearingWall = 0x8000;  // set by the stress model on bearing-wall pieces
constexpr int16_t kBearingKind = 1;        // wall list kind of a bearing wall
constexpr uint32_t kPanelSlab = 0x7;       // panel flag bits 0 to 2: a floor over the panel
constexpr double kWkwMainRadian = 0.017453292519943295;

WkwState g_wkw;

int wkw_main_storeys() { return calc_model().stor ? calc_model().stor_count : 0; }

// The MCONC record that KI_WL record `level` names: false when either cannot be read;
// `named` false (and true returned) when the level names no concrete.
bool level_concrete(int32_t level, Mconc& concrete, bool& named) {
  KiWl wl{};
  named = false;
  if (!seis_read_record(F_KI_WL, level, wl)) return false;
  if (wl.concrete == 0) return true;
  named = true;
  return seis_read_record(F_MCONC, wl.concrete - 1, concrete);
}

// The wall concrete of the entry of storey number zid: an entry measures all the levels
// that share that number as one, so it takes one concrete for them, the weakest of those the
// levels name (the lower Fc asks for the more wall). `defined` false (and true returned) when
// no level of the entry names a defined concrete; false when a record cannot be read.
bool entry_concrete(int16_t zid, Mconc& concrete, bool& defined) {
  const WkwState& st = g_wkw;
  const int nz = wkw_main_storeys();
  defined = false;
  for (int s = nz - 1; s >= 0; --s) {
    if (st.stor2[s].Z != zid) continue;
    Mconc c{};
    bool named = false;
    if (!level_concrete(nz - 1 - s, c, named)) return false;
    if (!named || c.name[0] == 0) continue;
    if (!defined || c.strength < concrete.strength) concrete = c;
    defined = true;
  }
  return true;
}

void free_arrays() {
  iifree(g_wkw.iaw);
  iifree(g_wkw.kd);
  iifree(g_wkw.stor2);
  g_wkw.iaw = nullptr;
  g_wkw.kd = nullptr;
  g_wkw.stor2 = nullptr;
}

int wkw_main_fail(const char* text, int code) {
  calc_progress(text);
  return code;
}

const IdSeg* cell_of(int x, int y, int z) { return calc_cell(x, y, z); }

bool slab_panel(int x, int y, int z) {
  const IdSeg* c = cell_of(x, y, z);
  return c && c->kind == cell_kind::panel && (c->flags & kPanelSlab);
}

// The storey of the m storeys s, s - 1, ... on which segment (x, y) is measured, -1 for none.
// Under the skip flag a wall counts only beside a floor panel.
int measured_storey(int x, int y, int s, int m, int d) {
  const int nx = calc_nx(), ny = calc_ny();
  for (int j = 0; j < m; ++j) {
    const int z = s - j;
    const IdSeg* c = cell_of(x, y, z);
    if (!c || c->kind != cell_kind::segment || (c->flags & segment_flag::merged_away)) continue;
    if (elm_pieces(ELMS(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z))) == 0) continue;
    if (g_wkw.skip) {
      const bool beside = d == 0 ? ((y < ny - 3 && slab_panel(x, y + 1, z)) || (y > 1 && slab_panel(x, y - 1, z)))
                                 : ((x < nx - 3 && slab_panel(x + 1, y, z)) || (x > 1 && slab_panel(x - 1, y, z)));
      if (!beside) {
        fw_trace("KIKI SKIP YUKANASI !!=========================\n");
        continue;
      }
    }
    const double theta = axl_member_angle(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
    const bool along = d == 0 ? (theta >= -45 && theta <= 45) : (theta >= 45 && theta <= 135);
    if (along) return z;
  }
  return -1;
}

// The thickness (mm) of the bearing wall that the list of segment (x, y, z) gives, 0 for a
// segment without a bearing wall list. The list holds the thickness the designer placed,
// also where the recognition has since left a too-thin wall out of the bearing walls.
int bearing_list_thickness(int x, int y, int z) {
  const IdSeg* c = cell_of(x, y, z);
  const WSeg* seg = c && (c->flags & segment_flag::wall) ? calc_cell_wseg(c) : nullptr;
  WlistRecord wl{};
  if (!seg || seg->wall_list < 1 || wfc_read(F_WLIST, seg->wall_list - 1, 1, &wl) < 0) return 0;
  return wl.name[0] != 0 && wl.kind == kBearingKind ? wl.thickness : 0;
}

// The bearing wall pieces of segment (x, y, z) into the sums of direction d.
void measure(int x, int y, int z, int d, int n, WkwSums& sums) {
  const int listed = bearing_list_thickness(x, y, z);
  if (listed > 0 && (sums.thin[d] == 0.0 || listed < sums.thin[d])) sums.thin[d] = listed;
  const double theta = axl_member_angle(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
  const double off = d == 0 ? theta : theta - 90.0;  // angle to the direction's own axis
  const double c = (off >= -1 && off <= 1) ? 1.0 : std::pow(std::cos(off * kWkwMainRadian), 2);
  const WlElm& el = *ELMS(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
  const int pieces = elm_pieces(&el);
  double sum = 0.0, t = 0.0;
  bool first = false, last = false, any = false;
  for (int k = 0; k < pieces; ++k) {
    const ElmPiece& p = el.ELM[k];
    if (!(p.P & kWkwMainBearingWall) || !(p.P & piece_flag::wall_column)) continue;
    KwKjc col{};
    seis_read_record(F_KW_KJC, p.FRD, col);
    const double l = col.BZ[0] * 100.0;
    t = col.BZ[2] * 100.0;
    sums.L[d] += l * c;
    sum += l * c;
    sums.S[d] += t * l * c;
    any = true;
    if (k == 0) first = true;
    if (k == pieces - 1) last = true;
  }
  if (any) {
    const double e = (first ? c * el.WSID[0] : 0.0) + (last ? c * el.WSID[1] : 0.0);
    sums.L[d] += e / 10.0;
    sum += e / 10.0;
    sums.S[d] += e / 10.0 * t;
  }
  sums.T[d] += t * sum;
  const double t0 = g_wkw.kd[n].T0 * 100.0;
  if (t0 != 0.0) sums.E[d] += t / t0 * sum;
}

double beta_of(float strength) {
  const int fc = static_cast<int>(strength / 100.0 + 0.000001);
  if (fc < 18) return 1.0;
  if (fc <= 36) return std::sqrt(18.0 / fc);
  return std::sqrt(0.5);
}

}  // namespace

WkwState& wkw_state() { return g_wkw; }

void wkw_reset() {
  free_arrays();
  g_wkw = WkwState{};
}

int WKWALK() {
  fw_trace("START---WKWALK\n");
  g_wkw.ngx = g_wkw.ngy = 0;
  if (wkw_init() != 0) {
    // Nothing was measured: the step must not claim a result over an empty table.
    free_arrays();
    g_wkw.count = 0;
    return 1;
  }
  WKWMAINLP();
  WKWTERM();
  if (g_wkw.ngx > 0) warn_set(kSlotFailX, g_wkw.ngx);
  if (g_wkw.ngy > 0) warn_set(kSlotFailY, g_wkw.ngy);
  fw_trace("END---WKWALK\n");
  return 0;
}

int wkw_init() {
  WkwState& st = g_wkw;
  free_arrays();
  st.z = 1.0f;
  KwJist jist{};
  if (seis_read_record(F_KW_JIST, 0, jist)) st.z = jist.value[jist::z];
  wfc_del(F_KW_2IAW);
  Webase base{};
  seis_read_record(F_WEBASE, 0, base);
  st.count = std::max(0, base.above + base.basement);
  const int nz = wkw_main_storeys();
  const size_t n = static_cast<size_t>(st.count);
  if (n > 0) {
    st.iaw = static_cast<Kw2iaw*>(iimalloc(n * sizeof(Kw2iaw)));
    if (!st.iaw) return wkw_main_fail("iaw iimalloc error\n", -1);
    st.kd = static_cast<WkwWork*>(iimalloc(n * sizeof(WkwWork)));
    if (!st.kd) return wkw_main_fail("kd iimalloc error\n", -2);
  }
  if (nz > 0) {
    st.stor2 = static_cast<KwStor*>(iimalloc(static_cast<size_t>(nz) * sizeof(KwStor)));
    if (!st.stor2) return wkw_main_fail("stor2 iimalloc error\n", -3);
    const KwStor* stor = calc_model().stor;
    std::memcpy(st.stor2, stor, static_cast<size_t>(nz) * sizeof(KwStor));
    // A basement storey is measured with the height of the storey below it.
    for (int s = 1; s <= base.basement && s < nz; ++s) st.stor2[s].H = stor[s - 1].H;
  }
  int prev = -99, penthouses = 0, e = 0;
  for (int s = nz - 1; s >= 0 && e < st.count; --s) {
    const KwStor& r = st.stor2[s];
    if (r.B >= kWkwMainPenthouse) {
      ++penthouses;
    } else if (r.Z != prev) {
      st.iaw[e++].zid = r.Z;
      prev = r.Z;
    }
  }
  st.skip = st.count != nz - penthouses - 1 ? 1 : 0;
  for (int i = 0; i < st.count; ++i) {
    Kw2iaw& q = st.iaw[i];
    WkwWork& w = st.kd[i];
    for (int s = nz - 1; s >= 0; --s) {
      const KwStor& r = st.stor2[s];
      if (r.Z != q.zid) continue;
      calc_copy_name(q.name, r.FLNAME);
      q.Si = static_cast<float>(q.Si + (r.SI + r.CSI / 2.0));
      w.HH += r.H;
    }
    Mconc c{};
    bool defined = false;
    if (entry_concrete(q.zid, c, defined) && defined) w.Fc = static_cast<float>(c.strength / 100.0);
  }
  KwJis* jis = nullptr;
  int32_t got = 0;
  if (!seis_read_all(F_KW_JIS, jis, got)) return -3;
  if (jis) {
    for (int i = 0; i < st.count; ++i)
      for (int32_t r = 0; r < got; ++r)
        if (jis[r].ZID == st.iaw[i].zid) {
          st.kd[i].Ai = jis[r].Ai;
          st.kd[i].TWi = jis[r].TWi;
          break;
        }
    iifree(jis);
  }
  return wkw_required(base);
}

int wkw_required(const Webase& base) {
  const int R = base.above;
  for (int i = 0; i < g_wkw.count; ++i) {
    WkwWork& w = g_wkw.kd[i];
    if (i == 0) {  // the top level, also when no storey lies above ground
      w.T0 = R == 1 ? 0.12f : 0.15f;
      w.L0 = 12.0f;
    } else if (i < R) {
      w.T0 = R == 2 ? 0.15f : 0.18f;
      w.L0 = i <= 2 ? 12.0f : 15.0f;
    } else {
      w.T0 = 0.18f;
      w.L0 = 20.0f;
    }
  }
  return 0;
}

int WKWMAINLP() {
  fw_trace("START---WKWMAINLP\n");
  WkwState& st = g_wkw;
  const int nz = wkw_main_storeys();
  for (int n = 0; n < st.count; ++n) {
    Kw2iaw& q = st.iaw[n];
    const WkwWork& w = st.kd[n];
    fw_trace(plat::sformat("LOOP START  I[%d] z[%d]\n", n, q.zid).c_str());
    int s = -1;
    for (int i = nz - 1; i >= 0 && s < 0; --i)
      if (st.stor2[i].Z == q.zid) s = i;
    if (s < 0) continue;
    WkwSums sums{};
    wkw_lines(s, n, sums);
    q.L[0] = static_cast<float>(sums.L[0]);
    q.L[1] = static_cast<float>(sums.L[1]);
    q.quantity[0] = static_cast<float>(sums.S[0]);
    q.quantity[1] = static_cast<float>(sums.S[1]);
    q.KX = static_cast<float>(sums.E[0]);
    q.KY = static_cast<float>(sums.E[1]);
    fw_trace(plat::sformat("LX[%f] SX[%f]\n", q.L[0], q.quantity[0]).c_str());
    // The bearing walls placed on the level are held to the notice's minimum thickness
    // whatever else is judged of it.
    const int32_t tmin = wkw_min_thickness(n, s);
    int16_t thin = 0;
    int* fails[2] = {&st.ngx, &st.ngy};
    for (int d = 0; d < 2; ++d)
      if (sums.thin[d] > 0.0 && sums.thin[d] < tmin) {
        thin |= static_cast<int16_t>(iaw_check::thin_x << d);
        ++*fails[d];
      }
    q.checks = thin;
    Mconc c{};
    bool defined = false;
    if (!entry_concrete(q.zid, c, defined)) return -1;
    if (!defined) continue;  // no defined concrete: the measured sums and the thickness only
    const double beta = beta_of(c.strength);
    q.Nlw[0] = q.Nlw[1] = w.L0;
    q.Wi = w.TWi;
    q.Ai = w.Ai;
    q.Niaw = std::fabs(q.Si) > 0.0001f ? static_cast<float>(st.z * w.Ai * w.TWi * beta * 10 / (q.Si * 2.5)) : 0.0f;
    q.KX = std::max(q.KX, q.L[0]);
    q.KY = std::max(q.KY, q.L[1]);
    float* required[2] = {&q.KX, &q.KY};
    if (q.Si > 0.01f) {
      for (int d = 0; d < 2; ++d) {
        q.mark[d] = static_cast<uint8_t>(wkw_ratio(d, n, sums.T[d], *required[d]));
        if (q.L[d] / q.Si >= *required[d])
          q.checks |= static_cast<int16_t>(iaw_check::quantity_x << d);
        else
          ++*fails[d];
      }
      if (q.quantity[0] / q.Si >= q.Niaw) q.checks |= iaw_check::section_x;
      if (q.quantity[1] / q.Si >= q.Niaw) q.checks |= iaw_check::section_y;
    } else {
      // No floor to measure against: judged by whether the direction has walls at all.
      q.checks |= 15;
      for (int d = 0; d < 2; ++d) {
        *required[d] = q.Nlw[d];
        if (q.L[d] < 0.001f) {
          q.checks &= static_cast<int16_t>(~(iaw_check::quantity_x << d));
          ++*fails[d];
        }
      }
    }
  }
  return 0;
}

int32_t wkw_min_thickness(int n, int s) {
  const int nz = wkw_main_storeys();
  Webase base{};
  seis_read_record(F_WEBASE, 0, base);
  const JisK& settings = calc_model().jis_k;
  Wkai storey{};
  const bool basement = n >= base.above;
  const bool ratio = wall_ratio_applies(settings, basement);
  if (ratio) seis_read_record(F_WKAI, nz - s, storey);
  return wall_thickness_minimum(wall_thickness_rule(base.above, basement, n == 0), storey.support_distance, ratio);
}

int wkw_lines(int s, int n, WkwSums& sums) {
  sums = WkwSums{};
  const int nx = calc_nx(), ny = calc_ny();
  const int16_t zid = g_wkw.iaw[n].zid;
  int m = 1;
  if (g_wkw.skip)
    while (s - m >= 0 && g_wkw.stor2[s - m].Z == zid) {
      ++m;
      if (s - m <= 0) break;
    }
  fw_trace(plat::sformat("SSCNT[%d]\n", m).c_str());
  for (int y = 1; y < ny - 1; y += 2)
    for (int x = 2; x < nx - 2; x += 2) {
      const int z = measured_storey(x, y, s, m, 0);
      if (z >= 0) measure(x, y, z, 0, n, sums);
    }
  for (int x = 1; x < nx - 1; x += 2)
    for (int y = 2; y < ny - 2; y += 2) {
      const int z = measured_storey(x, y, s, m, 1);
      if (z >= 0) measure(x, y, z, 1, n, sums);
    }
  return 0;
}

int wkw_ratio(int d, int n, double TL, float& required) {
  const Kw2iaw& q = g_wkw.iaw[n];
  const WkwWork& w = g_wkw.kd[n];
  const double floor = q.Nlw[d] - 5.0;
  double e = 1.0;
  int code = 0;
  // Walls thicker on average than the notice's least thickness T0 need proportionally less
  // length (T0 / t). Walls as thick as T0 (within the rounding of the two to single
  // precision) change nothing, and thinner walls do not raise the requirement: they fail the
  // thickness rule itself.
  constexpr double kSameThickness = 1e-4;
  if (TL > 0) {
    const double f = w.T0 * 100.0 * q.L[d] / TL;
    if (f < 1.0 - kSameThickness) {
      e = f;
      code |= iaw_code::thickness;
    }
  }
  if (g_wkw.z < 0.9999f || g_wkw.z > 1.0001f) {
    e *= g_wkw.z;
    code |= iaw_code::zone;
  }
  if (w.Fc > 18) {
    e *= std::sqrt(18.0 / w.Fc);
    code |= iaw_code::strength;
  }
  const double v = e * q.Nlw[d];
  if (v < floor) {
    required = static_cast<float>(floor);
    code |= iaw_code::floor;
  } else {
    required = static_cast<float>(v);
  }
  return code;
}

int WKWTERM() {
  fw_trace("START---WKWTERM\n");
  WkwState& st = g_wkw;
  wfc_logf("SKIP=[%d] jZ=[%f]\n", st.skip, st.z);
  for (int n = 0; n < st.count; ++n) {
    const Kw2iaw& q = st.iaw[n];
    const WkwWork& w = st.kd[n];
    char name[sizeof q.name + 1] = {};
    std::memcpy(name, q.name, sizeof q.name);
    const double si = q.Si;
    wfc_logf("[%s]zid(%d)H[%d] Si[%f]\n", name, q.zid, q.checks, si);
    wfc_logf("KDKD HH[%f] T0[%f]\n", w.HH, w.T0);
    wfc_logf("     (iaw)X[%f]Y[%f] (A)X[%f]Y[%f]\n", q.quantity[0] / si, q.quantity[1] / si, q.quantity[0], q.quantity[1]);
    wfc_logf("     (ilw)X[%f]Y[%f]KX[%f]KY[%f]\n", q.L[0] / si, q.L[1] / si, q.KX / si, q.KY / si);
    wfc_logf("      (L) X[%f]Y[%f]KX[%f]KY[%f]\n", q.L[0], q.L[1], q.KX, q.KY);
    wfc_logf("      Wi[%f] Ai[%f] Niaw[%f] Nlw[0]=[%f] Nlw[1]=[%f]\n", q.Wi, q.Ai, q.Niaw, q.Nlw[0], q.Nlw[1]);
  }
  if (st.count > 0) wfc_writ(F_KW_2IAW, 0, st.count, st.iaw);
  free_arrays();
  return 0;
}
