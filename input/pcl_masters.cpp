// Reinforcement master selection: the calculation takes the wall shear, wall and beam bar
// masters of every segment from its words 10, 13 and 11; the storey-wise tables KI_MC and
// KI_MG give the thresholds on the list value and the master number of each interval.
#include "input/pcl_masters.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

#include "common/storage/wfc_tables.h"
#include "common/tables/glist.h"
#include "common/tables/ki_mc.h"
#include "common/tables/ki_mg.h"
#include "common/tables/wlist.h"
#include "input/pld_view.h"
#include "input/ses_model.h"
#include "input/sty_storey_wise.h"

namespace {

PclState g_pcl;

// Every record of a storey-wise table; the rows a short table lacks are its default record,
// so no level reads past the table.
template <typename T>
bool load_rows(int16_t table, int32_t rows, std::vector<T>& out) {
  T fallback{};
  sty_default_story_record(table, &fallback);
  try {
    out.assign(static_cast<size_t>(rows > 0 ? rows : 0), fallback);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (wfc_rsize(table) != static_cast<int32_t>(sizeof(T))) return true;
  const int32_t have = std::min(wfc_rcnt(table), rows);
  if (have > 0) wfc_read(table, 0, have, out.data());
  return true;
}

// Interval 0..3 of v: the first threshold at least v, else the last interval.
int interval(const int16_t thresholds[3], int32_t v) {
  for (int i = 0; i < 3; ++i)
    if (thresholds[i] >= v) return i;
  return 3;
}

// A master number beyond the master table falls back to its first master.
int32_t master_or_first(int16_t number, int32_t masters) { return number > masters ? 1 : number; }

// The int16 at +12 of list record number - 1 of a table whose records are T.
template <typename T>
int16_t list_value(int16_t table, int16_t number) {
  T rec{};
  ++g_pcl.list_reads;
  if (wfc_rsize(table) == static_cast<int32_t>(sizeof(T))) wfc_read(table, number - 1, 1, &rec);
  int16_t v;
  std::memcpy(&v, reinterpret_cast<const char*>(&rec) + 12, sizeof v);
  return v;
}

template <typename T>
int16_t cached_value(PclCache& cache, int16_t first, int16_t table, int16_t number) {
  if (first == 0) cache = PclCache{};
  if (number <= 0) return 0;
  if (!g_pcl.caching) return list_value<T>(table, number);
  for (int i = 0; i < cache.taken; ++i) {
    PclCacheEntry& e = cache.entries[i];
    if (e.uses != 0 && e.list == number) {
      ++e.uses;
      return e.value;
    }
  }
  int slot = 0;
  if (cache.taken < kPclCacheEntries) {
    slot = cache.taken++;
  } else {
    for (int i = 1; i < kPclCacheEntries; ++i)
      if (cache.entries[i].uses < cache.entries[slot].uses) slot = i;
  }
  PclCacheEntry& e = cache.entries[slot];
  e.list = number;
  e.value = list_value<T>(table, number);
  e.uses = 1;
  return e.value;
}

const WSeg* segment_at(const int16_t cell[3]) { return pld_segment(cell[0], cell[1], cell[2]); }

}  // namespace

PclState& pcl_state() { return g_pcl; }
void pcl_reset_state() { g_pcl = PclState{}; }

int16_t pcl_wall_value(int16_t first, const int16_t cell[3]) {
  const WSeg* s = segment_at(cell);
  const int16_t number = s ? static_cast<int16_t>(s->wall_list) : 0;
  static_assert(offsetof(WlistRecord, thickness) == 12);
  return cached_value<WlistRecord>(g_pcl.walls, first, F_WLIST, number);
}

int16_t pcl_beam_value(int16_t first, const int16_t cell[3]) {
  const WSeg* s = segment_at(cell);
  const int16_t number = s ? static_cast<int16_t>(s->beam_list) : 0;
  static_assert(offsetof(GlistRecord, width) == 12);
  return cached_value<GlistRecord>(g_pcl.beams, first, F_GLIST, number);
}

int16_t pcl_select_bar_masters() {
  const Rcnt& r = ses_model().rcnt;
  std::vector<KiMc> mc;
  std::vector<KiMg> mg;
  if (!load_rows(F_KI_MC, r.levels, mc) || !load_rows(F_KI_MG, r.levels, mg)) return -1;
  const int32_t shear_masters = wfc_rcnt(F_MLWLL);
  const int32_t wall_masters = wfc_rcnt(F_MHIWLL);
  const int32_t beam_masters = wfc_rcnt(F_MLGIR);
  bool walls_started = false, beams_started = false;  // the first lookup of a run empties its cache
  for (int level = r.levels - 1, row = 0; level >= 0; --level, ++row) {
    for (int x = 1; x <= r.cells_x - 2; ++x)
      for (int y = 1; y <= r.cells_y - 2; ++y) {
        const IdSeg* c = pld_cell(x, y, level);
        WSeg* s = pld_segment(x, y, level);
        if (!c || !s || !(c->kind & cell_kind::segment)) continue;
        const int16_t cell[3] = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(level)};
        const int d = (y & 1) ? 0 : 1;  // a segment on an odd row runs along x
        int32_t v = 0;
        if (level > 0) {
          if (c->flags & segment_flag::wall) {
            v = pcl_wall_value(walls_started ? 1 : 0, cell);
            walls_started = true;
          }
          const KiMc& m = mc[static_cast<size_t>(row)];
          const int i = interval(m.threshold[d], v);
          s->mlwll = master_or_first(m.shear_master[d][i], shear_masters);
          s->mhiwll = master_or_first(m.wall_master[d][i], wall_masters);
        } else {
          s->mlwll = 0;
        }
        if (c->flags & segment_flag::beam) {
          v = pcl_beam_value(beams_started ? 1 : 0, cell);
          beams_started = true;
        }
        const KiMg& g = mg[static_cast<size_t>(row)];
        s->mlgir = master_or_first(g.beam_master[d][interval(g.threshold[d], v)], beam_masters);
      }
  }
  return 0;
}
