// Calculation result items of the materials and unit loads the calculation used: the concretes
// in use, the bar grades, the floor, beam and wall loads of the list types per concrete, and
// the wall-end bending reinforcement by storey.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/storage/wfc_tables.h"
#include "common/tables/glist.h"
#include "common/tables/ki_wl.h"
#include "common/tables/mconc.h"
#include "common/tables/mload.h"
#include "common/tables/mtetsu.h"
#include "common/tables/slist.h"
#include "common/tables/so_gs.h"
#include "common/tables/wkibo.h"
#include "common/tables/wlist.h"
#include "output/itemdata/idat_calc_frame.h"
#include "output/itemdata/idat_slots.h"

namespace idat_calc {

namespace {

// A value rounded up to a whole number: v + 0.999 with the fraction dropped.
int32_t rounded_up(double v) { return static_cast<int32_t>(v + 0.999); }

// The concrete master of a list entry (number c), or false when it cannot be read (the item
// then fails) and empty when the master is not defined.
bool concrete(int c, Mconc& m) { return idat_read(F_MCONC, c - 1, m); }

// The records of a list table, taken as a 16-bit count.
int32_t list_count(int16_t table) { return static_cast<int16_t>(wfc_rcnt(table)); }

}  // namespace

// ---- 300: the concretes in use --------------------------------------------------------------------

int concretes_in_use(Build& b) {
  std::vector<bool> used(static_cast<size_t>(std::max(b.records, 0)), false);
  // Only numbers of a concrete the master table has are marked.
  auto mark = [&](int number) {
    if (number >= 1 && number <= b.records) used[static_cast<size_t>(number - 1)] = true;
  };
  for (int32_t i = 0; i + 1 < wfc_rcnt(F_KI_WL); ++i) {
    KiWl k;
    if (!idat_read(F_KI_WL, i, k)) return -1;
    mark(k.concrete);
  }
  for (int32_t i = 0; i < wfc_rcnt(F_SO_GS); ++i) {
    SoGs g;
    if (!idat_read(F_SO_GS, i, g)) return -1;
    if (g.beam_concrete == 0) continue;
    mark(g.beam_concrete);
    mark(g.slab_concrete);
  }
  const float percent = 0.01f, lift = 0.000001f;
  for (int32_t r = 0; r < b.records; ++r) {
    if (!used[static_cast<size_t>(r)]) continue;
    Mconc m;
    if (!idat_read(F_MCONC, r, m)) return -1;
    if (m.name[0] == 0) continue;
    word(b, 0, r + 1);
    text(b, 1, m.kind == 1 ? "普通コンクリート" : m.kind == 2 ? "軽量コンクリート１種" : "軽量コンクリート２種");
    real(b, 2, m.strength / 100);
    real(b, 3, m.compression_long * percent + lift);
    real(b, 4, m.shear_long * percent);
    real(b, 5, m.bond_top_long * percent);
    real(b, 6, m.bond_long * percent);
    real(b, 7, m.compression_short * percent + lift);
    real(b, 8, m.shear_short * percent);
    real(b, 9, m.bond_top_short * percent);
    real(b, 10, m.bond_short * percent);
    // The moduli the frame analysis and the storey drift take (kept × 100, kN/cm² → kN/mm²:
    // the same factor).
    real(b, 11, m.young * percent);
    real(b, 12, m.shear * percent);
    ++b.line;
  }
  return 0;
}

// ---- 301: bar grades ---------------------------------------------------------------------------------

int bar_grades(Build& b) {
  for (int32_t r = 0; r < wfc_rcnt(F_MTETSU); ++r) {
    Mtetsu m;
    if (!idat_read(F_MTETSU, r, m)) return -1;
    if (m.name[0] == 0 || m.in_use == 0) continue;
    word(b, 0, r + 1);
    text(b, 1, idat_text(m.name));
    whole(b, 2, m.ft_long / 100);
    whole(b, 3, m.stress24 / 100);
    whole(b, 4, m.ft_short / 100);
    whole(b, 5, m.stress28 / 100);
    ++b.line;
  }
  return 0;
}

// ---- 302: floor loads ------------------------------------------------------------------------------------

int floor_loads(Build& b) {
  for (int32_t r = 0; r < list_count(F_SLIST); ++r) {
    Slist s;
    if (!idat_read(F_SLIST, r, s)) return -1;
    if (s.name[0] == 0) continue;
    for (char entry : s.concrete) {
      const int c = static_cast<uint8_t>(entry);
      if (c == 0) continue;
      word(b, 0, r + 1);
      text(b, 1, idat_text(s.name));
      whole(b, 3, s.thickness);
      Mconc m;
      if (!concrete(c, m)) return -1;
      if (m.name[0] == 0) continue;  // the next entry writes over this row
      const int32_t dead = rounded_up(s.thickness * static_cast<double>(m.unit_weight)) + s.finish_load;
      real(b, 4, m.unit_weight);
      whole(b, 5, s.finish_load);
      whole(b, 7, dead);
      std::string name;
      int32_t loads[5];
      if (s.use_master > 0) {
        Mload l;
        if (!idat_read(F_MLOAD, s.load_master - 1, l)) return -1;
        if (l.name[0] == 0) continue;
        name = idat_text(l.load_name);
        std::copy(l.load, l.load + 5, loads);
      } else {
        name = idat_text(s.master_name);
        std::copy(s.loads, s.loads + 5, loads);
      }
      text(b, 2, name);
      whole(b, 6, loads[0]);
      for (int k = 0; k < 4; ++k) {
        whole(b, 8 + 2 * k, loads[1 + k]);
        whole(b, 9 + 2 * k, dead + loads[1 + k]);
      }
      ++b.line;
    }
  }
  return 0;
}

// ---- 303: beam loads -------------------------------------------------------------------------------------

namespace {

// The finish weight of a beam by its finish kind, w the finish unit load.
int32_t finish_weight(int kind, int B, int D, int t, int32_t w) {
  const double wd = w;
  switch (kind) {
    case 1:
      return rounded_up((B + 2 * (D - t)) * wd / 1000);
    case 2:
      return rounded_up((B / 2 + D - t) * wd / 1000);
    case 3:
      return rounded_up((D - t) * wd / 1000);
    case 4:
      return rounded_up((D + B) * wd / 1000);
    case 5:
      return rounded_up((D + B / 2) * wd / 1000);
    case 6:
      return rounded_up(static_cast<double>(static_cast<int64_t>(D) * w / 1000));
    default:
      return 0;
  }
}

}  // namespace

int beam_loads(Build& b) {
  for (int32_t r = 0; r < list_count(F_GLIST); ++r) {
    GlistRecord g;
    if (!idat_read(F_GLIST, r, g)) return -1;
    if (g.name[0] == 0) continue;
    for (uint8_t c : g.concretes) {
      if (c == 0) continue;
      word(b, 0, r + 1);
      text(b, 1, idat_text(g.name));
      text(b, 2, g.kind == 1 ? "一般梁" : g.kind == 2 ? "基礎梁" : "小  梁");
      whole(b, 3, g.width);
      whole(b, 4, g.depth);
      whole(b, 5, g.slab_thickness);
      Mconc m;
      if (!concrete(c, m)) return -1;
      if (m.name[0] == 0) continue;
      const int32_t area = static_cast<int32_t>(g.width) * (g.depth - g.slab_thickness);
      const int32_t self = rounded_up(area * static_cast<double>(m.unit_weight) / 1000);
      const int32_t finish = finish_weight(g.shape, g.width, g.depth, g.slab_thickness, g.finish_load);
      real(b, 6, m.unit_weight);
      whole(b, 7, self);
      whole(b, 8, finish);
      whole(b, 9, self + finish);
      ++b.line;
    }
  }
  return 0;
}

// ---- 304: wall loads -------------------------------------------------------------------------------------

int wall_loads(Build& b) {
  for (int32_t r = 0; r < list_count(F_WLIST); ++r) {
    WlistRecord w;
    if (!idat_read(F_WLIST, r, w)) return -1;
    if (w.name[0] == 0) continue;
    for (uint8_t c : w.concretes) {
      if (c == 0) continue;
      word(b, 0, r + 1);
      text(b, 1, idat_text(w.name));
      text(b, 2, w.kind == 1 ? "耐力壁" : w.kind == 2 ? "非耐力壁(荷重伝達)" : "非耐力壁(非荷重伝達)");
      whole(b, 3, w.thickness);
      Mconc m;
      if (!concrete(c, m)) return -1;
      if (m.name[0] == 0) continue;
      const int32_t self = rounded_up(w.thickness * static_cast<double>(m.unit_weight));
      const int32_t finish = rounded_up(static_cast<double>(w.finish_load) * w.finished_faces);
      real(b, 4, m.unit_weight);
      whole(b, 5, self);
      whole(b, 6, finish);
      whole(b, 7, self + finish);
      ++b.line;
    }
  }
  return 0;
}

// ---- 305: wall-end bending reinforcement -------------------------------------------------------------------

int wall_end_bars(Build& b) {
  Wkibo k;
  idat_read(F_WKIBO, 0, k);
  const int p = k.penthouse, n = k.above;
  for (int i = 0; i < b.records; ++i) {
    if (i < p) continue;
    text(b, 0, storey_name(i + 1));
    const int at = i - p;
    const char* bars[2] = {nullptr, nullptr};
    auto set = [&](const char* a, const char* c) {
      bars[0] = a;
      bars[1] = c;
    };
    if (n == 1) {
      if (at == 0) set("1-D13", "1-D13"); else set("2-D13", "2-D16");
    } else if (n == 2) {
      if (at <= 1) set("1-D13", "2-D13"); else set("2-D13", "2-D16");
    } else if (n == 3 || n == 4) {
      if (at == 0) set("1-D13", "2-D13"); else if (at == 1) set("2-D13", "2-D13"); else set("2-D13", "2-D16");
    } else if (n >= 5) {
      if (at == 0) set("1-D13", "2-D13");
      else if (at == 1) set("2-D13", "2-D13");
      else if (at <= n - 2) set("2-D13", "2-D16");
      else set("2-D16", "2-D19");
    }
    if (bars[0] != nullptr) {
      text(b, 1, bars[0]);
      text(b, 2, bars[1]);
    }
    ++b.line;
  }
  return 0;
}

}  // namespace idat_calc
