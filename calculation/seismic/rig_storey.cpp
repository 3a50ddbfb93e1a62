// Stiffness ratio: storey drift, inverse drift angle and stiffness ratio of every zone.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "calculation/driver/calc_model.h"
#include "calculation/driver/wall_rules.h"
#include "calculation/driver/warn.h"
#include "calculation/seismic/rig_main.h"
#include "calculation/seismic/seis_records.h"
#include "common/framework/fw_memory.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ki_wl.h"
#include "common/tables/kw_2iaw.h"
#include "common/tables/kw_jis.h"
#include "common/tables/mconc.h"

namespace {

// Works out storey drift, inverse drift angle and stiffness ratio in X and Y for the zones above
// ground. rig_rigidity lists the zones, matches wall section, storey shear and height to them by
// storey number, and multiplies the section by the modulus from rig_shear_modulus. One pass gives
// the drifts and their sum, a second compares the zones with the mean. It has to run before
// wk_gohen, which adds to the counts in slots 35 and 36 and reads Fs from F_KW_GOU.
constexpr int16_t kRigStoreyErrMemory = 15000;
constexpr int kSlotDriftX = 24, kRigStoreySlotRatioX = 35;
// A storey whose direction has no bearing wall: its storey shear goes to no wall.
constexpr int kSlotNoWallX = 27;
constexpr int16_t kAbove = 1;
constexpr int32_t kDriftLimit = kWallDriftLimit;  // an inverse drift angle below 1/2000 counts
constexpr double kRatioLimit = 0.6;

int rig_storey_storeys() { return calc_model().stor ? calc_model().stor_count : 0; }
const KwStor& rig_storey_level(int s) { return calc_model().stor[s]; }

int memory_failure(const char* line) {
  wfc_error(kRigStoreyErrMemory, -1, 0, 0);
  wfc_log(line);
  return -1;
}

// Owns the work arrays of rig_rigidity: the destructor frees them on the early returns as well as
// at the end.
struct Blocks {
  KwGou* kk = nullptr;
  double* wg = nullptr;  // X, Y per zone
  Kw2iaw* iaw = nullptr;
  KwJis* jis = nullptr;
  KiWl* wl = nullptr;
  ~Blocks() {
    iifree(kk);
    iifree(wg);
    iifree(iaw);
    iifree(jis);
    iifree(wl);
  }
};

}  // namespace

float rig_shear_modulus(int32_t kiwl_record) {
  KiWl wl{};
  if (!seis_read_logged(F_KI_WL, "F_KI_WL", kiwl_record, wl)) return 0.0f;
  Mconc c{};
  // The concrete number counts from 1 and table records from 0, so concrete 3 is record 2.
  if (!seis_read_logged(F_MCONC, "F_MCONC", wl.concrete - 1, c)) return 0.0f;
  return c.shear;
}

int rig_rigidity() {
  // Dropped first, so that an early return does not leave the results of a former run.
  wfc_del(F_KW_GOU);
  const int nz = rig_storey_storeys();
  int n = 0;
  int16_t prev = 0;
  // Neighbouring levels with the same Z form one zone: Z values 1, 2, 2, 3 above ground give n =
  // 3.
  for (int s = 0; s < nz; ++s)
    if (rig_storey_level(s).B == kAbove && (n == 0 || rig_storey_level(s).Z != prev)) {
      ++n;
      prev = rig_storey_level(s).Z;
    }
  if (n < 1) return -1;
  Blocks t;
  t.kk = static_cast<KwGou*>(iimalloc(static_cast<size_t>(n) * sizeof(KwGou)));
  if (!t.kk) return memory_failure("kk iimalloc rororo\n");
  t.wg = static_cast<double*>(iimalloc(static_cast<size_t>(n) * 2 * sizeof(double)));
  if (!t.wg) return memory_failure("wg iimalloc rororo\n");
  int j = 0;
  // The same grouping from the top down, so record 0 is the highest zone.
  for (int s = nz - 1; s >= 0 && j < n; --s)
    if (rig_storey_level(s).B == kAbove && (j == 0 || rig_storey_level(s).Z != t.kk[j - 1].ZID)) {
      calc_copy_name(t.kk[j].NAME, rig_storey_level(s).FLNAME);
      t.kk[j++].ZID = rig_storey_level(s).Z;
    }

  int32_t count = 0;
  if (!seis_read_all(F_KW_2IAW, t.iaw, count)) return memory_failure("iaw iimallpc roror\n");
  if (count == 0) return -1;
  for (int i = 0; i < n; ++i)
    for (int32_t r = 0; r < count; ++r)
      if (t.iaw[r].zid == t.kk[i].ZID) {
        t.wg[2 * i] = t.iaw[r].quantity[0];
        t.wg[2 * i + 1] = t.iaw[r].quantity[1];
        break;
      }

  if (!seis_read_all(F_KW_JIS, t.jis, count)) return memory_failure("js iimalloc eorr\n");
  // Records come in pairs, X then Y, so the search steps by two and compares the ZID of the X
  // record; a missing Y record gives zero shear.
  for (int i = 0; i < n; ++i)
    for (int32_t r = 0; r < count; r += 2)
      if (t.jis[r].ZID == t.kk[i].ZID) {
        t.kk[i].qw[0] = t.jis[r].Qi;
        t.kk[i].qw[1] = r + 1 < count ? t.jis[r + 1].Qi : 0.0f;
        break;
      }

  // A zone with no bearing-wall section in a direction: nothing carries its storey shear there.
  int no_wall[2] = {};
  // Counted before wg is multiplied by G, so a modulus of 0 is not mistaken for a missing wall.
  for (int i = 0; i < n; ++i)
    for (int d = 0; d < 2; ++d)
      if (t.wg[2 * i + d] <= 0.0) ++no_wall[d];

  if (!seis_read_all(F_KI_WL, t.wl, count)) return memory_failure("wl iimalloc erro\n");
  if (count == 0) return -1;
  for (int i = 0; i < n; ++i)
    for (int s = 0; s < nz && s < count; ++s) {
      if (rig_storey_level(s).Z != t.kk[i].ZID) continue;
      // The zone's own storey: KI_WL lists every level from the top, penthouses included.
      const double G = rig_shear_modulus(nz - 1 - s);
      t.kk[i].HW[0] = t.kk[i].HW[1] = rig_storey_level(s).H;
      t.wg[2 * i] *= G;
      t.wg[2 * i + 1] *= G;
      break;
    }

  double sum[2] = {};
  int drift_fail[2] = {}, ratio_fail[2] = {};
  for (int i = 0; i < n; ++i)
    for (int d = 0; d < 2; ++d) {
      KwGou& g = t.kk[i];
      const double wg = t.wg[2 * i + d], hw = g.HW[d];
      // Shear over stiffness, with the height taken from m to cm: wg = 3000000, hw = 3 and qw =
      // 100 give 100 * 300 / 2000000 = 0.015, and r = 300 / 0.015 = 20000. A direction without
      // wall gets di = 0 and r = 0, which counts as a drift failure.
      const double di = wg != 0.0 ? g.qw[d] * hw * 100.0 / (wg / 1.5) : 0.0;
      g.di[d] = static_cast<float>(di);
      g.k[d] = hw != 0.0 ? static_cast<float>((wg / 1.5) / (hw * 100.0)) : 0.0f;
      const double r = di != 0.0 ? hw * 100.0 / di : 0.0;
      sum[d] += r;
      g.r[d] = static_cast<int32_t>(r);
      if (g.r[d] < kDriftLimit) ++drift_fail[d];
    }
  for (int i = 0; i < n; ++i)
    for (int d = 0; d < 2; ++d) {
      KwGou& g = t.kk[i];
      // The mean needs the finished sums, hence the second loop.
      const double ri = sum[d] / n;
      g.r_i[d] = static_cast<float>(ri);
      const double rs = ri != 0.0 ? g.r[d] / ri : 0.0;
      g.rs[d] = static_cast<float>(rs);
      // Fs rises from 1.0 at the limit to 2.0 at rs = 0. With two zones of r = 1000 and 3000 the
      // mean is 2000, so the first has rs = 0.5 and Fs = 2 - 0.5 / 0.6 = 1.17.
      g.Fs[d] = rs < kRatioLimit ? static_cast<float>(2.0 - rs / kRatioLimit) : 1.0f;
      g.rs_ng[d] = rs < kRatioLimit ? 1 : 0;
      if (rs < kRatioLimit) ++ratio_fail[d];
    }
  for (int d = 0; d < 2; ++d) {
    if (drift_fail[d] > 0) warn_set(kSlotDriftX + d, drift_fail[d]);
    if (ratio_fail[d] > 0) warn_set(kRigStoreySlotRatioX + d, ratio_fail[d]);
    if (no_wall[d] > 0) warn_set(kSlotNoWallX + d, no_wall[d]);
  }
  for (int i = 0; i < n; ++i) {
    const KwGou& g = t.kk[i];
    // NAME is a fixed field that may fill its whole width, so the copy has one more byte for the
    // terminating zero.
    char name[sizeof g.NAME + 1] = {};
    std::memcpy(name, g.NAME, sizeof g.NAME);
    wfc_logf("NAME[%s]ZID(%d)HW(%f)\n", name, g.ZID, g.HW[0]);
    wfc_logf("qw(%.3f,%.3f)di(%f,%f)k(%.3f,%.3f)\n", g.qw[0], g.qw[1], g.di[0], g.di[1], g.k[0], g.k[1]);
    wfc_logf("r(%ld,%ld)rs(%f,%f)r_i(%.3f,%.3f)\n", static_cast<long>(g.r[0]), static_cast<long>(g.r[1]), g.rs[0], g.rs[1],
             g.r_i[0], g.r_i[1]);
    wfc_logf("wg(%f,%f)\n", t.wg[2 * i], t.wg[2 * i + 1]);
  }
  wfc_writ(F_KW_GOU, 0, n, t.kk);
  return 0;
}
