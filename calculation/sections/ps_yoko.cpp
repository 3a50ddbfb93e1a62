// Horizontal shear reinforcement of walls.
#include "calculation/sections/ps_yoko.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_model.h"
#include "calculation/sections/ps_walls.h"
#include "common/framework/fw_memory.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/jis_k.h"
#include "common/tables/mlwll.h"

namespace {

constexpr float kRatioFloor = 0.15f;  // %: the required ratio never falls below it

PsYokoState g_yoko;

void ps_yoko_free_arrays() {
  iifree(g_yoko.yoko);
  iifree(g_yoko.iaw);
  iifree(g_yoko.height);
  iifree(g_yoko.masters);
  g_yoko.yoko = nullptr;
  g_yoko.iaw = nullptr;
  g_yoko.height = nullptr;
  g_yoko.masters = nullptr;
}

int ps_yoko_fail(const char* text) {
  ps_yoko_free_arrays();
  return ps::report(text);
}

// The wall kinds of direction d in record p from grid storey s; count[d] kinds so far.
void collect(int s, int d, int p, int count[2]) {
  KwYoko& r = g_yoko.yoko[p];
  int32_t* masters = g_yoko.masters + 10 * p;
  ps::each_wall_piece(s, d, [&](int, const IdSeg& cell, const ElmPiece& piece) {
    if (count[d] >= kYokoKinds) return false;  // a full direction takes no more
    Mlwll master{};
    const int32_t m = ps::piece_master(piece, cell, master);
    if (m == 0) return true;  // no master: the wall is no kind
    const float t = static_cast<float>(piece.OT[2] / 10.0);
    for (int k = 0; k < count[d]; ++k)
      if (masters[2 * k + d] == m && r.t[2 * k + d] == t) return true;
    const int e = 2 * count[d] + d;
    r.t[e] = t;
    r.type[e] = master.arrangement;
    r.kei1[e] = master.bar[2];
    r.kei2[e] = master.bar[3];
    r.pich[e] = master.pitch[1];
    masters[e] = m;
    ++count[d];
    return true;
  });
}

// The record's storey name as text (its field need not end in a NUL).
std::string storey_name(const KwYoko& r) { return std::string(r.name, strnlen(r.name, sizeof r.name)); }

template <typename T>
void swap_at(T* a, int i, int j) {
  std::swap(a[i], a[j]);
}

}  // namespace

PsYokoState& ps_yoko_state() { return g_yoko; }

void ps_yoko_reset() {
  ps_yoko_free_arrays();
  g_yoko = PsYokoState{};
}

double ps_bar_area(int16_t size) {
  static const struct {
    int16_t size;
    double area;
  } kAreas[] = {{6, 0.32},  {13, 1.27}, {16, 1.99}, {19, 2.87}, {22, 3.87}, {25, 5.07},
                {29, 6.42}, {32, 7.94}, {35, 9.57}, {38, 11.4}, {41, 13.4}, {51, 20.27}};
  for (const auto& a : kAreas)
    if (a.size == size) return a.area;
  return 0.71;
}

bool ps_wall_master(int32_t m, Mlwll& out) {
  return m >= 1 && m <= wfc_rcnt(F_MLWLL) && wfc_read(F_MLWLL, m - 1, 1, &out) != -1;
}

int ps_yoko_main() {
  if (ps_yoko_read() != 0) return -1;
  ps_yoko_calc();
  ps_yoko_write();
  return 0;
}

int ps_yoko_read() {
  PsYokoState& st = g_yoko;
  ps_yoko_free_arrays();
  wfc_del(F_KW_YOKO);
  st.rn = calc_model().storey_counts[0];
  st.wbcnt = std::max(0, st.rn + calc_model().storey_counts[1]);
  wfc_log("横方向せん断補強筋\n");
  if (st.wbcnt == 0) return 0;
  const size_t n = static_cast<size_t>(st.wbcnt);
  st.yoko = static_cast<KwYoko*>(iimalloc(n * sizeof(KwYoko)));
  if (!st.yoko) return ps_yoko_fail("===== (YOKO) Malloc Error! =====");
  st.iaw = static_cast<Kw2iaw*>(iimalloc(n * sizeof(Kw2iaw)));
  if (!st.iaw) return ps_yoko_fail("===== (2IAW) Malloc Error! =====");
  const int32_t have = std::min<int32_t>(st.wbcnt, wfc_rcnt(F_KW_2IAW));
  if (have > 0) wfc_read(F_KW_2IAW, 0, have, st.iaw);
  if (wfc_rcnt(F_JIS_K) > 0) wfc_read(F_JIS_K, 0, 1, &calc_model().jis_k);
  st.height = static_cast<float*>(iimalloc(n * sizeof(float)));
  if (!st.height) return ps_yoko_fail("===== (YOKO) Malloc Error! =====");
  g_yoko.masters = static_cast<int32_t*>(iimalloc(n * 2 * kYokoKinds * sizeof(int32_t)));
  if (!g_yoko.masters) return ps_yoko_fail("===== (YOKO) Malloc Error! =====");
  return 0;
}

int ps_yoko_calc() {
  PsYokoState& st = g_yoko;
  if (st.wbcnt == 0) return 0;
  const int top = st.wbcnt;
  int p = 0;
  int count[2] = {};
  for (int s = top; s >= 1 && p < st.wbcnt; --s) {
    collect(s, 0, p, count);
    collect(s, 1, p, count);
    const bool lowest = ps::storey_id(s) != ps::storey_id(s - 1);  // the last grid storey of its record
    if (s == top || lowest)
      st.height[p] = (p >= st.rn ? ps::storey_height(s - 1) : ps::storey_height(s)) * 1000.0f;
    if (s == 1 || lowest) {
      st.yoko[p].max[0] = static_cast<int16_t>(count[0]);
      st.yoko[p].max[1] = static_cast<int16_t>(count[1]);
      ++p;
      count[0] = count[1] = 0;
    }
  }
  for (int i = 0; i < st.wbcnt; ++i) {
    ps_yoko_sort(i);
    ps_yoko_min_thickness(i);
    ps_yoko_wall_quantity(i);
    ps_yoko_base_ratio(i);
    ps_yoko_ratio(i);
    ps_yoko_max_pitch(i);
    ps_yoko_judge(i);
  }
  return 0;
}

int ps_yoko_write() {
  if (g_yoko.wbcnt > 0) wfc_writ(F_KW_YOKO, 0, g_yoko.wbcnt, g_yoko.yoko);
  ps_yoko_free_arrays();
  return 0;
}

int ps_yoko_sort(int i) {
  KwYoko& r = g_yoko.yoko[i];
  int32_t* masters = g_yoko.masters + 10 * i;
  for (int d = 0; d < 2; ++d)
    for (int j = 0; j < r.max[d]; ++j) {
      int low = j;
      for (int k = j + 1; k < r.max[d]; ++k)
        if (r.t[2 * k + d] < r.t[2 * low + d]) low = k;
      if (low == j) continue;
      const int a = 2 * j + d, b = 2 * low + d;
      swap_at(r.t, a, b);
      swap_at(r.type, a, b);
      swap_at(r.kei1, a, b);
      swap_at(r.kei2, a, b);
      swap_at(r.pich, a, b);
      swap_at(masters, a, b);
    }
  return 0;
}

int ps_yoko_min_thickness(int i) {
  const PsYokoState& st = g_yoko;
  const int rn = st.rn;
  float t_min = 120.0f, divisor = 25.0f;
  if (i >= rn) {
    t_min = 180.0f, divisor = 18.0f;
  } else if (rn >= 3) {
    t_min = i == 0 ? 150.0f : 180.0f, divisor = 22.0f;
  } else if (rn == 2) {
    t_min = 150.0f, divisor = 22.0f;
  }
  st.yoko[i].to = static_cast<int16_t>(std::max(t_min, st.height[i] / divisor));
  return 0;
}

int ps_yoko_wall_quantity(int i) {
  KwYoko& r = g_yoko.yoko[i];
  const Kw2iaw& q = g_yoko.iaw[i];
  calc_copy_name(r.name, q.name);
  for (int d = 0; d < 2; ++d) {
    r.Lwo[d] = static_cast<int16_t>(q.Nlw[d]);
    const float lw = q.Si != 0.0f ? q.L[d] / q.Si : 0.0f;
    for (int k = 0; k < kYokoKinds; ++k) r.Lw[2 * k + d] = lw;
  }
  return 0;
}

// The least ratio of the notice's table by the storey's place (i from the top): the top storey
// 0.15 %, the second from the top 0.2 %, every storey below it and a basement 0.25 %, whatever
// the number of storeys (a one-storey building has its top storey only).
int ps_yoko_base_ratio(int i) {
  const int rn = g_yoko.rn;
  float pso = 0.25f;
  if (i >= rn)
    pso = 0.25f;
  else
    pso = i == 0 ? 0.15f : i == 1 ? 0.2f : 0.25f;
  for (float& v : g_yoko.yoko[i].pso) v = pso;
  return 0;
}

int ps_yoko_ratio(int i) {
  KwYoko& r = g_yoko.yoko[i];
  for (int d = 0; d < 2; ++d) {
    const float pso = r.pso[d], lw = r.Lw[d];
    float ps = pso;
    int16_t floor = 0;
    // A storey with more walls than the notice asks may take proportionally fewer bars, down
    // to the floor; a storey whose ratio is the floor already keeps it, unmarked.
    if (r.Lwo[d] < lw && pso > kRatioFloor) {
      ps = static_cast<float>(r.Lwo[d]) * pso / lw;
      if (ps < kRatioFloor) {
        ps = kRatioFloor;
        floor = 1;
      }
    }
    for (int k = 0; k < kYokoKinds; ++k) {
      r.ps[2 * k + d] = ps;
      r.ps_floor[2 * k + d] = floor;
    }
  }
  return 0;
}

int ps_yoko_max_pitch(int i) {
  KwYoko& r = g_yoko.yoko[i];
  for (int d = 0; d < 2; ++d)
    for (int k = 0; k < r.max[d]; ++k) {
      const int e = 2 * k + d;
      const double a1 = ps_bar_area(r.kei1[e]), a2 = ps_bar_area(r.kei2[e]);
      double a;
      if (r.type[e] == 1) {
        a = r.kei2[e] == 0 ? a1 : r.kei1[e] == 0 ? a2 : (a1 + a2) / 2;
      } else if (r.type[e] == 2 || r.type[e] == 3) {
        a = r.kei2[e] == 0 ? 2 * a1 : r.kei1[e] == 0 ? 2 * a2 : a1 + a2;
      } else {
        // No bar area for an unknown arrangement: no pitch is claimed for the kind.
        r.X[e] = 0.0f;
        wfc_logf("Ps: storey [%s] %s master %d: arrangement type %d unknown\n", storey_name(r).c_str(),
                 d == 0 ? "X" : "Y", g_yoko.masters[10 * i + e], r.type[e]);
        continue;
      }
      const double per_cm = r.ps[e] / 100.0 * r.t[e];
      if (per_cm <= 0) {
        // No thickness or ratio to spread the bars over: no pitch is claimed, so none passes.
        r.X[e] = 0.0f;
        wfc_logf("Ps: storey [%s] %s master %d: t %.1f ps %.3f, no pitch\n", storey_name(r).c_str(), d == 0 ? "X" : "Y",
                 g_yoko.masters[10 * i + e], r.t[e], r.ps[e]);
        continue;
      }
      r.X[e] = static_cast<float>(a / per_cm);
    }
  return 0;
}

int ps_yoko_judge(int i) {
  KwYoko& r = g_yoko.yoko[i];
  for (int d = 0; d < 2; ++d)
    for (int k = 0; k < r.max[d]; ++k) {
      const int e = 2 * k + d;
      // Without a pitch (unknown arrangement, no thickness) the master's pitch cannot pass.
      const bool known = r.type[e] >= 1 && r.type[e] <= 3 && r.X[e] > 0;
      r.han[e] = known && r.pich[e] <= r.X[e] * 10 ? 1 : 0;
    }
  return 0;
}
