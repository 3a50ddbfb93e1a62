// Ultimate lateral strength: the inputs and work memory of the step, the overturning moments
// and the line and storey result records.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "calculation/driver/calc_model.h"
#include "calculation/driver/warn.h"
#include "calculation/sections/ultimate/ult.h"
#include "calculation/seismic/wte_main.h"
#include "common/framework/fw_memory.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ckw_kai.h"
#include "common/tables/ckw_pcg.h"
#include "common/tables/ckw_pcw.h"
#include "common/tables/ki_hoxy.h"
#include "common/tables/kw_gou.h"
#include "common/tables/kw_jis.h"
#include "common/tables/kw_jist.h"
#include "common/tables/wekst.h"
#include "common/tables/wkouzsn.h"

namespace {

// Loads the inputs of the step into one shared UltState, works out the overturning moments from
// them and keeps the line and storey result tables. ult_read has to succeed before the line
// calculation, which works on the arrays it allocates. It also lays out blank CKW_TR records;
// ult_tr_line fills them once a line's shares are known, and ult_storey_summary then adds them up
// into CKW_KAI. ult_free drops the arrays but leaves the mode and the failure counts, which
// ult_main still reads for its warnings.
constexpr int kWarnDs = 49, kWarnDirectForces = 50;

UltState g_ult;

// A count of 0 still asks for one element, so a null result means out of memory and not an empty
// table.
template <typename T>
T* alloc(size_t count) {
  return static_cast<T*>(iimalloc(std::max<size_t>(count, 1) * sizeof(T)));
}

// A record of a table, zero when the table does not hold it.
template <typename T>
T record(int16_t id, int32_t index) {
  T r{};
  wte_record(id, index, r);
  return r;
}

// The storey entries: the last n complete storeys above ground of KW_JIS, in the order read.
void read_storeys(UltState& st) {
  const int32_t count = wfc_rcnt(F_KW_JIS);
  UltStorey pending{};
  int complete = 0;
  for (int32_t r = 0; r < count; ++r) {
    KwJis j{};
    if (wfc_read(F_KW_JIS, r, 1, &j) == -1 || j.kind != 1) continue;
    // Records come in pairs, one per direction: the even one waits in pending and the odd one
    // completes the storey.
    const int d = r % 2;
    pending.tWi[d] = j.TWi;
    pending.Ai[d] = j.Ai;
    pending.H = j.H;
    if (d == 0) continue;
    // Keep the last n: shift the window once it is full.
    if (complete == st.n && st.n > 0) {
      std::memmove(st.storeys, st.storeys + 1, static_cast<size_t>(st.n - 1) * sizeof(UltStorey));
      --complete;
    }
    if (st.n > 0) st.storeys[complete++] = pending;
    pending = UltStorey{};
  }
  const KwJist jist = record<KwJist>(F_KW_JIST, 0);
  for (int i = 0; i < st.n; ++i)
    for (int d = 0; d < 2; ++d) {
      UltStorey& s = st.storeys[i];
      s.Qud[d] = static_cast<double>(jist.value[jist::z]) * jist.value[5 + d] * s.Ai[d] * s.tWi[d];
      // Directly entered forces later replace P alone, so the required strength in the summary
      // still rests on Qud.
      s.P[d] = s.Qud[d];
    }
}

void read_forces(UltState& st) {
  st.hosf = record<Hosf>(F_HOSF, 0);
  if (!st.hosf.direct_forces) return;
  const int penthouse = calc_model().storey_counts[2];
  for (int l = 0; l < st.n; ++l) {
    // The records run from the top down, penthouse first: with n = 3 and one penthouse storey, l =
    // 0 takes record 3 and l = 2 takes record 1.
    const KiHoxy h = record<KiHoxy>(F_KI_HOXY, st.n + penthouse - 1 - l);
    for (int d = 0; d < 2; ++d) st.storeys[l].P[d] = h.force[d];
  }
  if (st.mode == 0) warn_set(kWarnDirectForces, 0);
}

void read_areas(UltState& st) {
  const int32_t count = wfc_rcnt(F_KW_NEZI);
  // The table runs storey by storey, below-ground storeys first: with rb = 1 and 4 lines, reading
  // starts at record 4. A record past the end leaves the area 0, which gives the line no share of
  // that storey.
  const int32_t first = st.rb * st.lines;
  const int32_t total = st.n * st.lines;
  for (int32_t k = 0; k < total; ++k) {
    const int32_t r = first + k;
    KwNezi z{};
    if (r < count) wfc_read(F_KW_NEZI, r, 1, &z);
    st.aaw[k] = z.AW / 10000.0;
  }
}

// The level offsets from the bottom row of the storey table up, below-ground and penthouse
// rows passed over; rows grouped with the row taken before replace its entry.
void build_offsets(UltState& st, const Wekst* wekst, const Wkouzsn* kouzsn, int32_t count) {
  int16_t previous_group = 0;
  st.offset_count = 0;
  for (int32_t p = count - 2; p >= 0; --p) {
    const Wekst& w = wekst[p];
    if (w.level_position == -1 || w.level_position == 2) continue;
    // Group 0 never merges. Groups 0, 3, 3, 0 from the bottom up give three entries, the middle
    // one holding the offsets of the upper grouped row.
    const bool replace = p != count - 2 && st.offset_count > 0 && w.group != 0 && w.group == previous_group;
    const int32_t e = replace ? st.offset_count - 1 : st.offset_count++;
    st.offsets[2 * e] = kouzsn[p].hang_x;
    st.offsets[2 * e + 1] = kouzsn[p].hang_y;
    previous_group = w.group;
  }
}

void release(UltState& st) {
  iifree(st.ctl);
  iifree(st.storeys);
  iifree(st.shares);
  iifree(st.aaw);
  iifree(st.offsets);
  // Cleared pointers keep a later release from freeing the same blocks twice, and a zero count
  // keeps ult_offset away from the freed array.
  st.ctl = nullptr, st.storeys = nullptr, st.shares = nullptr, st.aaw = nullptr, st.offsets = nullptr;
  st.offset_count = 0;
}

int memory_failure(UltState& st, const char* text) {
  wfc_log(text);
  release(st);
  return -1;
}

}  // namespace

UltState& ult_state() { return g_ult; }

void ult_reset() {
  release(g_ult);
  g_ult = UltState{};
}

int32_t ult_offset(const UltState& st, int i, int d) {
  return i >= 0 && i < st.offset_count ? st.offsets[2 * i + d] : 0;
}

// Sums storey shear times storey height, with the level offsets in mm brought to the unit of H.
// For P = 100, H = 4 and offsets of 500 below and 0 above, the first storey adds 400 to S1 and 450
// to S2; higher storeys add the same to both.
void ult_overturning(const UltState& st, int d, double& S1, double& S2) {
  S1 = S2 = 0;
  for (int i = 0; i < st.n; ++i) {
    const UltStorey& s = st.storeys[i];
    const double below = ult_offset(st, i, d) / 1000.0, above = ult_offset(st, i + 1, d) / 1000.0;
    const double h2 = below + s.H - above;
    // The first storey's moment arm starts at its own floor, whatever the drop below it.
    const double h = i == 0 ? s.H - above : h2;
    S1 += s.P[d] * h;
    S2 += s.P[d] * h2;
  }
}

int ult_read() {
  UltState& st = g_ult;
  release(st);
  for (int16_t id : {F_CKW_PCW, F_CKW_PCG, F_CKW_TR, F_CKW_KAI}) wfc_del(id);
  st.n = calc_model().storey_counts[0];
  st.rb = calc_model().storey_counts[1];
  const int32_t ctl_count = std::max<int32_t>(wfc_rcnt(F_WT_CTL), 0);
  st.lines = ctl_count;

  if (!(st.ctl = alloc<WtCtl>(static_cast<size_t>(ctl_count)))) return memory_failure(st, "WCT malloc error\n");
  // After a failed read the zeroed entries hold no walls or beams, so ult_line passes these lines
  // over.
  if (ctl_count > 0 && wfc_read(F_WT_CTL, 0, ctl_count, st.ctl) == -1) std::memset(st.ctl, 0, ctl_count * sizeof(WtCtl));
  // Counts the leading lines of direction 0. The numbering of the X lines relies on the table
  // listing them after all Y lines.
  st.lines_y = 0;
  while (st.lines_y < ctl_count && st.ctl[st.lines_y].direction == 0) ++st.lines_y;

  const size_t n = static_cast<size_t>(std::max(st.n, 0));
  if (!(st.storeys = alloc<UltStorey>(n))) return memory_failure(st, "KID malloc error\n");
  std::memset(st.storeys, 0, std::max<size_t>(n, 1) * sizeof(UltStorey));
  read_storeys(st);
  if (!(st.shares = alloc<UltShare>(n))) return memory_failure(st, "KTD malloc error\n");
  std::memset(st.shares, 0, std::max<size_t>(n, 1) * sizeof(UltShare));
  read_forces(st);
  if (!(st.aaw = alloc<double>(n * static_cast<size_t>(st.lines)))) return memory_failure(st, "AAW malloc error\n");
  read_areas(st);

  const int32_t rows = std::max<int32_t>(std::min(wfc_rcnt(F_WEKST), wfc_rcnt(F_WKOUZSN)), 0);
  Wekst* wekst = alloc<Wekst>(static_cast<size_t>(rows));
  if (!wekst) return memory_failure(st, "SKB malloc error\n");
  Wkouzsn* kouzsn = alloc<Wkouzsn>(static_cast<size_t>(rows));
  if (kouzsn) st.offsets = alloc<int32_t>(2 * static_cast<size_t>(rows));
  // One test covers both allocations, since offsets is only tried once kouzsn is there. The two
  // temporaries are freed here because release does not know them.
  if (!kouzsn || !st.offsets) {
    iifree(wekst);
    iifree(kouzsn);
    return memory_failure(st, "KSN malloc error\n");
  }
  if (rows > 0) {
    wfc_read(F_WEKST, 0, rows, wekst);
    wfc_read(F_WKOUZSN, 0, rows, kouzsn);
  }
  build_offsets(st, wekst, kouzsn, rows);
  iifree(wekst);
  iifree(kouzsn);
  for (int d = 0; d < 2; ++d) ult_overturning(st, d, st.S1[d], st.S2[d]);

  st.cdk = record<Cdk>(F_CDK, 0);
  st.ghan = record<Ghan>(F_GHAN, 0);
  ult_tr_init();
  return 0;
}

int ult_free() {
  release(g_ult);
  return 0;
}

double ult_ds(float setting) { return setting <= kHosfDsLow || setting >= kHosfDsHigh ? 0.5 : setting; }

// The branches meet at 1.0: a ratio of 0.15 gives 1.0, 0.24 gives 1.3, and from 0.30 on it stays
// 1.5, each then multiplied by fs.
float ult_fe_factor(float eccentricity_ratio, float fs) {
  // Fe' grows with the eccentricity ratio up to the 1.5 that bounds the storey's own Fe.
  const double fe = eccentricity_ratio < 0.15f ? 1.0 : std::min(eccentricity_ratio * 3.3333333 + 0.5, 1.5);
  return static_cast<float>(fe * fs);
}

int32_t ult_tr_index(int i, int line) { return line * g_ult.n + i; }

// Writes a record for each line and storey in advance. Lines without members and storeys without
// wall area are not filled later, and their zeros add nothing to the summary.
int ult_tr_init() {
  const UltState& st = g_ult;
  for (int r = 0; r < st.lines; ++r)
    for (int i = 0; i < st.n; ++i) {
      CkwTr t{};
      const int dir = st.ctl[r].direction;
      t.tri = static_cast<int16_t>(dir == 0 ? r : r - st.lines_y);
      t.kai = static_cast<int16_t>(st.rb + i);
      t.hou = static_cast<int16_t>(dir);
      wfc_writ(F_CKW_TR, ult_tr_index(i, r), 1, &t);
    }
  return 0;
}

int ult_tr_line(int i, int line, const UltLineSums& sums) {
  const UltState& st = g_ult;
  CkwTr t = record<CkwTr>(F_CKW_TR, ult_tr_index(i, line));
  const int dir = st.ctl[line].direction != 0;
  for (int d = 0; d < 2; ++d) {
    t.Qu[d] = st.shares[i].Pi2[d];
    t.Pi1[d] = st.shares[i].Pi1[d];
    t.Pi2[d] = st.shares[i].Pi2[d];
    t.MW1[d] = sums.MW1[d];
    t.MW2[d] = sums.MW2[d];
    t.alph1[d] = sums.alph1[d];
    t.alph2[d] = sums.alph2[d];
  }
  // These are the divisors behind alph1 and alph2; T is S1 or S2, depending on whether the line
  // has beams.
  t.Qihi[0] = st.S1[dir];
  t.Qihi[1] = sums.T;
  wfc_writ(F_CKW_TR, ult_tr_index(i, line), 1, &t);
  return 0;
}

int ult_storey_summary() {
  UltState& st = g_ult;
  const double ds = ult_ds(st.hosf.ds);
  if (std::fabs(ds - 0.5) > 0.001) warn_set(kWarnDs, ds);
  double required[2] = {};
  for (int i = 0; i < st.n; ++i) {
    CkwKai k{};
    k.kai = static_cast<int16_t>(st.rb + i);
    const KwHen hen = record<KwHen>(F_KW_HEN, st.rb + i);
    // KW_GOU is read from the top storey down, while KW_HEN is read from the bottom up.
    const KwGou gou = record<KwGou>(F_KW_GOU, st.n - 1 - i);
    double mw2[2][2] = {};
    for (int r = 0; r < st.lines; ++r) {
      const CkwTr t = record<CkwTr>(F_CKW_TR, ult_tr_index(i, r));
      const int dir = st.ctl[r].direction != 0;
      for (int l = 0; l < 2; ++l) {
        k.Qu[dir][l] += t.Qu[l];
        mw2[dir][l] += t.MW2[l];
      }
    }
    const UltStorey& s = st.storeys[i];
    for (int d = 0; d < 2; ++d) {
      k.Ds[d] = ds;
      k.tWi[d] = s.tWi[d];
      k.Ai[d] = s.Ai[d];
      k.Qi[d] = s.P[d];
      k.Qud[d] = static_cast<float>(s.Qud[d]);
      const double qun = hen.Fes[d] * ds * s.Qud[d];
      k.Qun[d][0] = k.Qun[d][1] = qun;
      k.fs[d] = gou.Fs[d];
      k.fe[d] = hen.Fe[d];
      k.factor[d] = ult_fe_factor(hen.Re[d], gou.Fs[d]);
      for (int l = 0; l < 2; ++l) k.resisting[d][l] = static_cast<float>(mw2[d][l]);
      // A storey without a required strength is not judged.
      if (st.mode == 0)
        for (int l = 0; l < 2; ++l)
          if (qun != 0 && k.Qu[d][l] / qun < 1) ++st.storey_fail[d];
      // Accumulates over the storeys: Qud = 200, H = 3.5 and a factor of 1.2 add 420.
      required[d] += k.Qud[d] * 0.5 * s.H * k.factor[d];
    }
    wfc_writ(F_CKW_KAI, i, 1, &k);
  }
  if (st.mode == 1) {
    // The total bending check compares the lowest storey's resisting moment with the sum over all
    // storeys, so it has to wait until the loop above is done.
    const CkwKai k = record<CkwKai>(F_CKW_KAI, 0);
    for (int d = 0; d < 2; ++d)
      for (int l = 0; l < 2; ++l)
        if (k.resisting[d][l] < required[d]) ++st.storey_fail[d];
  }
  return 0;
}
