// Wall thickness and bar use.
#include "recognition/wal_thickness.h"

#include <algorithm>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/wall_rules.h"
#include "calculation/driver/warn.h"
#include "common/framework/fw_memory.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/mhiwll.h"
#include "common/tables/mlgir.h"
#include "common/tables/mlwll.h"
#include "common/tables/mtetsu.h"
#include "common/tables/wkai.h"
#include "recognition/auto_elements.h"
#include "recognition/wal_main.h"
#include "recognition/wal_shapes.h"

namespace {

// Marks wall pieces that count as non-bearing, fills in missing strip thicknesses and refreshes
// the use marks of the bar master. The check of a cell compares its wall record with the limit for
// its level and stores the result as a flag in the element's pieces. With COL_RUN_SW 2 the check
// of the next level reads that flag, so levels must be checked from the bottom up. The bar marks
// do not depend on this and work on whole master tables.
constexpr uint32_t kWalThicknessWall = 0x1;
constexpr uint32_t kNonBearing = 0x20000;
constexpr int16_t kBearing = 1, kNonBearingKind = 2;

bool has_wall(int16_t x, int16_t y, int16_t z) {
  const IdSeg* c = calc_cell(x, y, z);
  return c && (c->flags & kWalThicknessWall);
}

void mark_non_bearing(WlElm& e) {
  for (int i = 0; i < std::min<int>(e.N, kWlElmPieces); ++i)
    if (!(e.ELM[i].P & piece_flag::girder)) e.ELM[i].P |= kNonBearing;
}

// A whole master table in a block of its own; nullptr with ok false when memory is short.
template <typename T>
T* read_all(int16_t table, int32_t count, bool* ok) {
  // An empty table and a failed allocation both return nullptr; only the second clears ok, which
  // is how the caller tells them apart.
  if (count <= 0) return nullptr;  // nothing to read: no bar is named
  T* block = static_cast<T*>(iimalloc(static_cast<size_t>(count) * sizeof(T)));
  if (!block) {
    *ok = false;
    return nullptr;
  }
  wfc_read(table, 0, count, block);
  return block;
}

}  // namespace

int32_t wal_thickness_limit(int16_t z) {
  const JisK& k = wal_jis_k();
  // No storey-height rule at the base level: it has no storey record of its own.
  if (!wall_ratio_applies(k) || z <= 0) return 120;
  const Rcnt& r = calc_grid().rcnt;
  const int32_t nz = auto_nz();
  Wkai storey{};
  // Records run from the top level down: with nz = 6, level 5 reads record 1 and level 1 reads
  // record 5. A failed read leaves a height of 0.
  if (wfc_read(F_WKAI, nz - z, 1, &storey) < 0) storey = Wkai{};
  const int32_t h = storey.support_distance;  // the height the thickness rule takes (+20)
  const WallThicknessRule rule = wall_thickness_rule(r.above, z <= r.basement, z >= nz - r.penthouse - 1);
  return wall_thickness_minimum(rule, h, true);
}

int wal_min_thickness(int16_t x, int16_t y, int16_t z) {
  if (!has_wall(x, y, z)) return 0;
  const WlistRecord w = wal_wall_record(x, y, z);
  const int32_t tmin = wal_thickness_limit(z);
  const JisK& k = wal_jis_k();
  // The comparison is strict, so a 120 mm wall passes a limit of 120. A thin wall is marked even
  // when the ratio rule does not apply; only the warning depends on that.
  const bool thin = w.kind == kBearing && w.thickness < tmin;
  if (thin && wall_ratio_applies(k)) warn_set(kWalThinWallWarning, 0.0);
  WlElm& e = *ELMI(x, y, z);
  if (w.kind == kNonBearingKind || thin) {
    mark_non_bearing(e);
    return 0;
  }
  if (z > 1 && k.col_run_sw == 2) {
    // One marked piece below is enough to mark this element, and the stored flag then carries on
    // to the level above in turn.
    const WlElm& below = *ELMI(x, y, static_cast<int16_t>(z - 1));
    for (int i = 0; i < std::min<int>(below.N, kWlElmPieces); ++i)
      if (below.ELM[i].P & kNonBearing) {
        mark_non_bearing(e);
        break;
      }
  }
  return 0;
}

int wal_fill_za_thickness(int16_t x, int16_t y, int16_t z) {
  if (!has_wall(x, y, z)) return 0;
  WlElm& e = *ELMI(x, y, z);
  for (int i = 0; i < std::min<int>(e.N, kWlElmPieces); ++i) {
    ElmPiece& p = e.ELM[i];
    // A thickness of 0 means not yet set; a value already there is kept, so a repeated call does
    // no harm.
    if ((p.P & piece_flag::wall_strip_above) && p.ZA[1][2] == 0) p.ZA[1][2] = wal_wall_record(x, y, z).thickness;
  }
  return 0;
}

int use_tekkin() {
  const int32_t n_bar = wfc_rcnt(F_MTETSU), n_gir = wfc_rcnt(F_MLGIR);
  const int32_t n_hiw = wfc_rcnt(F_MHIWLL), n_lw = wfc_rcnt(F_MLWLL);
  if (n_bar <= 0) return 0;
  bool ok = true;
  Mtetsu* bars = read_all<Mtetsu>(F_MTETSU, n_bar, &ok);
  Mlgir* gir = read_all<Mlgir>(F_MLGIR, n_gir, &ok);
  Mhiwll* hiw = read_all<Mhiwll>(F_MHIWLL, n_hiw, &ok);
  Mlwll* lw = read_all<Mlwll>(F_MLWLL, n_lw, &ok);
  if (!ok) {
    wfc_log("use_tekkin() iimalloc error\n");
    iifree(bars), iifree(gir), iifree(hiw), iifree(lw);
    return -1;
  }
  for (int32_t i = 0; i < n_bar; ++i) {
    // The masters name bars from 1, so record 0 is bar 1. Every record gets a fresh 0 or 1, which
    // also clears the mark of a bar that is no longer named.
    const int32_t no = i + 1;
    const bool in_gir = std::any_of(gir, gir + (gir ? n_gir : 0),
                                    [no](const Mlgir& m) { return m.main_steel == no || m.stirrup_steel == no; });
    const bool in_hiw = std::any_of(hiw, hiw + (hiw ? n_hiw : 0),
                                    [no](const Mhiwll& m) { return m.steel[0] == no || m.steel[1] == no; });
    const bool in_lw = std::any_of(lw, lw + (lw ? n_lw : 0), [no](const Mlwll& m) { return m.steel == no; });
    bars[i].in_use = in_gir || in_hiw || in_lw ? 1 : 0;
  }
  wfc_writ(F_MTETSU, 0, n_bar, bars);
  iifree(bars), iifree(gir), iifree(hiw), iifree(lw);
  return 0;
}
