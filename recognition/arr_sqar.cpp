// Arrangement data: per-member settings carried over, WL_SQAR rebuilt, KSLIST renumbered.
#include "recognition/arr_sqar.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include "calculation/driver/calc_grid.h"
#include "common/framework/fw_memory.h"
#include "common/storage/kslist_members.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/kslist.h"
#include "recognition/auto_elements.h"
#include "recognition/auto_steps.h"
#include "recognition/wal_shapes.h"

namespace {

ArrState g_arr;

// Records of WL_SQAR held at a time: a whole number of the storage layer's pieces, so that the
// pieces a failed read or write keeps lie where they would in one transfer of the table
// (8000 records, about 20 MB, where the table of a large building is hundreds).
constexpr int32_t kRunRecords = static_cast<int32_t>(std::lcm<int64_t>(sizeof(WlSqar), kWfcPiece) / sizeof(WlSqar));
int32_t g_run_records = kRunRecords;
// A transfer of up to 64 KB waits in the storage layer's block cache; a last run that short
// joins the run before it, so that the table reaches its file in the step, as whole.
constexpr int32_t kShortTail = 65536 / static_cast<int32_t>(sizeof(WlSqar)) + 1;

// The records [0, total) in runs of run records: how many runs; run k starts at k * run and the
// last ends at total.
int32_t runs_of(int32_t total, int32_t run) {
  int32_t k = (total + run - 1) / run;
  if (k > 1 && total - (k - 1) * run < std::min(kShortTail, run / 2)) --k;
  return k;
}

struct ElementCell {
  int32_t element;
  int32_t order;  // place in grid order
  int16_t x, y, z;
};

constexpr uint32_t kWall = 0x1, kBeam = 0x4, kRemoved = 0x8000000;
static_assert(kWlSqarItems >= kWlElmPieces, "a saved load number for every piece of an element");

bool column_type(uint32_t p) { return (p & 0x1) != 0; }
bool girder_type(uint32_t p) { return (p & 0x806) != 0; }

// The settings of one item carried onto a piece of the matching type.
void carry(const WlSqarItem& it, ElmPiece& p) {
  if (column_type(p.P)) {
    if (it.inflection != 0.0f) p.INFL_H = it.inflection;
    if (it.wall_bar) p.WALL_BAR = it.wall_bar;
    if (it.shear_bar) p.SHEAR_BAR = it.shear_bar;
    if (it.footing) p.FOOT_GRP = it.footing;
  }
  if (girder_type(p.P)) {
    if (it.beam_bar) p.BEAM_BAR = it.beam_bar;
    if (it.ground_beam) p.GBEAM = it.ground_beam;
    if (it.beam_section) p.BEAM_SEC = it.beam_section;
    if (it.transfer) p.TRANS_BEAM = it.transfer;
    if (it.wing_wall) p.SPANDREL = it.wing_wall;
  }
  if (it.section_out) p.SEC_OUT = it.section_out;
  if (it.dt != 0.0f) p.DT = it.dt;
}

// The piece's settings into its item.
void keep(const ElmPiece& p, WlSqarItem& it) {
  if (p.INFL_H != 0.0f) it.inflection = p.INFL_H;
  if (p.SEC_OUT) it.section_out = p.SEC_OUT;
  if (p.BEAM_BAR) it.beam_bar = p.BEAM_BAR;
  if (p.GBEAM) it.ground_beam = p.GBEAM;
  if (p.BEAM_SEC) it.beam_section = p.BEAM_SEC;
  if (p.TRANS_BEAM) it.transfer = p.TRANS_BEAM;
  if (p.SPANDREL) it.wing_wall = p.SPANDREL;
  if (p.WALL_BAR) it.wall_bar = p.WALL_BAR;
  if (p.SHEAR_BAR) it.shear_bar = p.SHEAR_BAR;
  if (p.FOOT_GRP) it.footing = p.FOOT_GRP;
  if (p.DT != 0.0f) it.dt = p.DT;
}

const PSeg* node(int x, int y, int z) { return calc_cell_pseg(calc_cell(x, y, z)); }

int32_t t(double v) { return static_cast<int32_t>(v); }  // products truncate toward zero

void set_point(int32_t out[3], int32_t x, int32_t y, int32_t z) { out[0] = x, out[1] = y, out[2] = z; }

int shift_position(int v, int shift) { return static_cast<uint8_t>(v + 2 * shift); }

}  // namespace

ArrState& arr_state() { return g_arr; }

void arr_reset() { g_arr = ArrState{}; }

int arr_main() {
  g_arr.pairs.clear();
  const int32_t n = std::max<int32_t>(wfc_rcnt(F_WL_SQAR), 0);
  const int32_t count = auto_elements().count;
  // The COL_LOAD each old item had, under the element and piece it now names: so a foundation
  // column's entry follows its member when the grid grew or lines moved.
  int16_t* saved = nullptr;
  if (count > 0) {
    saved = static_cast<int16_t*>(iimalloc(static_cast<size_t>(count) * kWlSqarItems * sizeof(int16_t)));
    if (!saved) return -1;
  }
  // The old records and then the new go through one block of a run of records at a time: the
  // memory is had before anything changes, so a shortage keeps the settings and the table.
  const int32_t run = std::max(g_run_records, 1);
  const int32_t old_runs = runs_of(n, run), runs = runs_of(count, run);
  const auto run_end = [run](int32_t k, int32_t runs, int32_t total) { return k == runs - 1 ? total : (k + 1) * run; };
  int32_t most = 0;
  for (const auto& [k, total] : {std::pair{old_runs, n}, {runs, count}})
    if (k > 0) most = std::max({most, run_end(0, k, total), total - (k - 1) * run});
  WlSqar* block = nullptr;
  if (most > 0) {
    block = static_cast<WlSqar*>(iimalloc(static_cast<size_t>(most) * sizeof(WlSqar)));
    if (!block) {
      iifree(saved);
      return -1;
    }
  }
  for (int32_t k = 0; k < old_runs; ++k) {
    const int32_t first = k * run, m = run_end(k, old_runs, n) - first;
    std::memset(block, 0, static_cast<size_t>(m) * sizeof(WlSqar));
    // After a failed read the records left read as zeros, which carry nothing.
    const bool read = wfc_read(F_WL_SQAR, first, m, block) >= 0;
    for (int32_t r = 0; r < m; ++r) {
      WlSqar& rec = block[r];
      const int items = std::clamp<int>(rec.count, 0, kWlSqarItems);  // a count read from the file
      if (rec.line_shift != 0) {
        for (int i = 0; i < items; ++i) {
          WlSqarItem& it = rec.item[i];
          if (it.y % 2 == 1) it.x = static_cast<uint8_t>(shift_position(it.x, rec.line_shift));
          else it.y = static_cast<uint8_t>(shift_position(it.y, rec.line_shift));
        }
        rec.line_shift = 0;
      }
      for (int i = 0; i < items; ++i) {
        const WlSqarItem& it = rec.item[i];
        if (it.x >= auto_nx() || it.y >= auto_ny() || it.level >= auto_nz()) continue;
        WlElm& e = *ELMI(it.x, it.y, it.level);
        if (it.piece >= std::min<int>(e.N, kWlElmPieces)) continue;
        carry(it, e.ELM[it.piece]);
        const IdSeg* c = calc_cell(it.x, it.y, it.level);
        if (saved && c && c->element >= 0 && c->element < count)
          saved[c->element * kWlSqarItems + it.piece] = it.col_load;
      }
    }
    if (!read) break;
  }
  wfc_del(F_WL_SQAR);
  // The element cells in grid order, each under the run of records its element falls in; within
  // a run they keep the grid order, so a record made twice ends as it did cell by cell.
  std::vector<std::vector<ElementCell>> cells(static_cast<size_t>(runs));
  int32_t order = 0;
  for (int16_t z = 0; z < auto_nz(); ++z)
    for (int16_t y = 1; y <= auto_ny() - 2; ++y)
      for (int16_t x = 1; x <= auto_nx() - 2; ++x) {
        const IdSeg* c = calc_cell(x, y, z);
        if (!c || c->kind != cell_kind::segment || (c->flags & kRemoved)) continue;
        if (c->element < 0 || c->element >= count) continue;
        cells[static_cast<size_t>(std::min(c->element / run, runs - 1))].push_back({c->element, order++, x, y, z});
      }
  // The renumbering pairs by the grid order of the cell that made them.
  std::vector<std::pair<int32_t, std::pair<int16_t, int16_t>>> pairs;
  // The footing lists placed on foundation columns, by the column's load number + 1.
  std::vector<std::pair<int16_t, int16_t>> placed;
  bool written = true;
  // The block holds zeros where no record is made: a record made writes its count and its
  // first items only, and just these are cleared again after its run. What the old records
  // left goes first; a fresh block is zeros.
  if (old_runs > 0) std::memset(block, 0, static_cast<size_t>(most) * sizeof(WlSqar));
  std::vector<uint8_t> made(static_cast<size_t>(most));  // items a record's makings may have written
  for (int32_t k = 0; k < runs; ++k) {
    const int32_t first = k * run, m = run_end(k, runs, count) - first;
    for (const ElementCell& c : cells[static_cast<size_t>(k)]) {
      const size_t had = g_arr.pairs.size();
      const WlElm& e = *ELMI(c.x, c.y, c.z);
      uint8_t& items = made[static_cast<size_t>(c.element - first)];
      items = static_cast<uint8_t>(std::max<int>(items, std::clamp<int>(e.N, 0, kWlSqarItems)));
      arr_make_sqar(c.x, c.y, c.z, e, block[c.element - first], &saved[c.element * kWlSqarItems]);
      for (size_t i = had; i < g_arr.pairs.size(); ++i) pairs.emplace_back(c.order, g_arr.pairs[i]);
      g_arr.pairs.resize(had);
    }
    // After a failed write the table is not written on: its first failure is the one told.
    if (written) written = wfc_writ(F_WL_SQAR, first, m, block) >= 0;
    for (int32_t r = 0; r < m; ++r)
      for (int i = 0; i < std::clamp<int>(block[r].count, 0, kWlSqarItems); ++i) {
        const WlSqarItem& it = block[r].item[i];
        if ((it.kind & sq_flag::column) && (it.kind & sq_flag::foundation) && it.footing > 0)
          placed.emplace_back(it.footing, static_cast<int16_t>(it.col_load + 1));
      }
    for (const ElementCell& c : cells[static_cast<size_t>(k)]) {
      WlSqar& rec = block[c.element - first];
      uint8_t& items = made[static_cast<size_t>(c.element - first)];
      std::memset(rec.item, 0, items * sizeof(WlSqarItem));
      rec.count = 0;
      items = 0;
    }
  }
  iifree(block);
  iifree(saved);
  std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [at, pair] : pairs) g_arr.pairs.push_back(pair);

  if (!g_arr.pairs.empty()) {
    const int32_t lists = wfc_rcnt(F_KSLIST);
    for (int32_t r = 0; r < lists; ++r) {
      KslistRecord k{};
      if (wfc_read(F_KSLIST, r, 1, &k) < 0) continue;
      // The count is the file's: never past the member slots, so that the shares after them
      // are not taken for entries.
      const int entries = std::clamp<int>(k.member_count, 0, kKslistMembers);
      for (int i = 0; i < entries; ++i)
        for (const auto& [from, to] : g_arr.pairs)
          if (from == k.members[i]) {
            k.members[i] = to;
            break;
          }
      wfc_writ(F_KSLIST, r, 1, &k);
    }
  }
  // A column placed on a list before the lists gathered their columns has no entry there yet.
  for (const auto& [list, entry] : placed) {
    KslistRecord k{};
    if (list > wfc_rcnt(F_KSLIST) || wfc_read(F_KSLIST, list - 1, 1, &k) < 0) continue;
    if (kslist_find_member(k, entry) >= 0 || !kslist_add_member(k, entry)) continue;
    wfc_writ(F_KSLIST, list - 1, 1, &k);
  }
  return 0;
}

void arr_set_run_records(int32_t records) { g_run_records = records > 0 ? records : kRunRecords; }

int arr_make_sqar(int16_t x, int16_t y, int16_t z, const WlElm& e, WlSqar& rec, const int16_t* saved) {
  const int n = std::min<int>(e.N, kWlElmPieces);
  if (n == 0) return 0;
  const bool along_x = y % 2 == 1;
  const PSeg* S = node(along_x ? x - 1 : x, along_x ? y : y - 1, z);
  const PSeg* E = node(along_x ? x + 1 : x, along_x ? y : y + 1, z);
  if (!S || !E) return 0;
  const IdSeg* c = calc_cell(x, y, z);
  const uint32_t f = c ? c->flags : 0;
  int32_t zb = 0;
  if (f & kWall) {
    // The base level has no level below: its own start node gives the bottom.
    const PSeg* below = z > 0 ? node(along_x ? x - 1 : x, along_x ? y : y - 1, z - 1) : S;
    zb = below ? below->z : S->z;
  } else if (f & kBeam) {
    zb = S->z - wal_beam_record(x, y, z).depth;
  } else {
    return 0;
  }
  const double dx = static_cast<double>(E->x) - S->x, dy = static_cast<double>(E->y) - S->y;
  const double dz = static_cast<double>(E->z) - S->z;
  const double theta = std::atan2(dy, dx), L = std::sqrt(dx * dx + dy * dy);
  double k = 0, ca = 1.0, sa = 1.0;
  if (L < -0.001 || L > 0.001) {
    k = dz / L;
    ca = std::cos(std::atan2(dz, L));
    sa = std::sin(std::atan2(dz, L));
  }
  const double ct = std::cos(theta), st = std::sin(theta);
  rec.count = static_cast<int16_t>(n);
  for (int i = 0; i < n; ++i) {
    const ElmPiece& p = e.ELM[i];
    WlSqarItem& it = rec.item[i];
    it.x = static_cast<uint8_t>(x);
    it.y = static_cast<uint8_t>(y);
    it.level = static_cast<uint8_t>(z);
    it.piece = static_cast<uint8_t>(i);
    keep(p, it);
    const double m = p.MP, w = p.OT[0];
    int32_t(&o)[5][3] = it.outline;
    const bool column = (p.P & piece_flag::kind_mask) == piece_flag::wall_column;
    const bool foundation = (p.P & piece_flag::foundation_girder) != 0;
    if (column && !foundation) {
      it.kind |= sq_flag::column;
      set_point(o[0], S->x + t(ct * m), S->y + t(st * m), zb);
      set_point(o[3], S->x + t(ct * m), S->y + t(st * m), S->z + t(k * m));
      set_point(o[1], o[0][0] + t(ct * w), o[0][1] + t(st * w), o[0][2]);
      set_point(o[2], o[3][0] + t(ct * w), o[3][1] + t(st * w), o[3][2] + t(k * w));
    } else {
      if (column) {
        it.kind |= sq_flag::column | sq_flag::foundation;
        it.col_load = static_cast<int16_t>(p.FRD);
        const int16_t before = saved ? saved[i] : 0;
        if (before != 0 && before != p.FRD)
          g_arr.pairs.emplace_back(static_cast<int16_t>(before + 1), static_cast<int16_t>(p.FRD + 1));
      } else {
        it.kind |= sq_flag::other;
        if (foundation) it.kind |= sq_flag::foundation;
      }
      const int32_t h = t(p.OT[1] / ca + 0.5);
      set_point(o[3], S->x + t(ct * m), S->y + t(st * m), S->z + t(k * m));
      set_point(o[0], o[3][0], o[3][1], o[3][2] - h);
      set_point(o[1], o[0][0] + t(ct * ca * w), o[0][1] + t(st * ca * w), o[0][2] + t(sa * w));
      set_point(o[2], o[3][0] + t(ct * ca * w), o[3][1] + t(st * ca * w), o[3][2] + t(sa * w));
    }
    set_point(o[4], o[0][0], o[0][1], o[0][2]);
  }
  return 0;
}
