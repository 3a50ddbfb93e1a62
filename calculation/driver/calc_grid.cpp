// Plan grid of the calculation program: the state and its checked accessors.
#include "calculation/driver/calc_grid.h"

#include "calculation/driver/calc_model.h"

#include "common/framework/fw_memory.h"
#include "common/storage/wfc_tables.h"

namespace {

// Holds the one plan grid of the process and hands out pointers into its arrays. The counts in
// rcnt must be filled in before calc_grid_load, which sizes and reads each array from them; the
// accessors then check positions and record indices against the same counts. Freeing clears the
// pointers but leaves the counts, so the accessors also test the array itself.
CalcGrid g_grid;

template <typename T>
T* record_of(T* array, int32_t count, const IdSeg* cell) {
  if (!array || !cell || cell->record < 0 || cell->record >= count) return nullptr;
  return &array[cell->record];
}

// W_SEG2 shares the count of W_SEG because the two run in parallel, record for record.
int32_t grid_count(const Rcnt& r, int16_t id) {
  switch (id) {
    case F_IDSEG: return r.cell_count;
    case F_P_SEG: return r.node_count;
    case F_W_SEG:
    case F_W_SEG2: return r.segment_count;
    case F_S_SEG: return r.panel_count;
    default: return r.name_count;
  }
}

// Returns the pointer slot itself, not its value, so that loading and freeing can both store
// through it in one loop over the tables.
void*& array_of(CalcGrid& g, int16_t id) {
  static void* none = nullptr;
  switch (id) {
    case F_IDSEG: return reinterpret_cast<void*&>(g.idseg);
    case F_P_SEG: return reinterpret_cast<void*&>(g.pseg);
    case F_W_SEG: return reinterpret_cast<void*&>(g.wseg);
    case F_W_SEG2: return reinterpret_cast<void*&>(g.wseg2);
    case F_S_SEG: return reinterpret_cast<void*&>(g.sseg);
    case F_A_SEG: return reinterpret_cast<void*&>(g.aseg);
    default: return none;
  }
}

// One plan-grid table: its record size and its two reports.
struct GridTableText {
  int16_t id;
  size_t rsize;
  const char* malloc_error;
  const char* undefined;
};

// The order here is the order of allocation, reading and reporting.
constexpr GridTableText kGridTables[] = {
    {F_IDSEG, sizeof(IdSeg), "idseg malloc error", "IDSEG Undefined"},
    {F_P_SEG, sizeof(PSeg), "p_seg malloc error", "P_SEG Undefined"},
    {F_W_SEG, sizeof(WSeg), "w_seg malloc error", "W_SEG Undefined"},
    {F_W_SEG2, sizeof(WSeg2), "w_seg2 malloc error", "W_SEG2 Undefined"},
    {F_S_SEG, sizeof(SSeg), "s_seg malloc error", "S_SEG Undefined"},
    {F_A_SEG, sizeof(ASeg), "a_seg malloc error", "A_SEG Undefined"},
};

// A grid whose counts cannot describe its cells: the cell table must cover nx * ny * nz
// positions, and no count may be negative.
bool grid_counts_sound(const Rcnt& r) {
  if (r.cells_x < 0 || r.cells_y < 0 || r.cell_levels < 0) return false;
  // Multiplied in 64 bits: 2000 * 2000 * 1000 cells is already past the 32-bit range. calc_cell
  // checks a position only against nx, ny and nz, so this comparison is what keeps its index
  // inside the cell table.
  const int64_t cells = int64_t{r.cells_x} * r.cells_y * r.cell_levels;
  return r.cell_count >= cells;
}

}  // namespace

// Two passes, so nothing is read until the allocations have succeeded. Free a loaded grid before
// loading again, since the slots are simply overwritten.
int calc_grid_load(int (*report)(const char* text)) {
  CalcGrid& g = g_grid;
  for (const GridTableText& t : kGridTables) {
    const int32_t count = grid_count(g.rcnt, t.id);
    if (count < 0) continue;  // refused below as undefined
    // A count of 0 leaves block null and is therefore reported as a malloc error, not as an
    // undefined table.
    void* block = count > 0 ? iimalloc(static_cast<size_t>(count) * t.rsize) : nullptr;
    if (!block) {
      report(t.malloc_error);
      return -1;
    }
    array_of(g, t.id) = block;
  }
  for (const GridTableText& t : kGridTables) {
    const bool sound = grid_count(g.rcnt, t.id) >= 0 && (t.id != F_IDSEG || grid_counts_sound(g.rcnt));
    if (!sound || wfc_rcnt(t.id) <= 0) {
      report(t.undefined);
      return -1;
    }
    wfc_read(t.id, 0, grid_count(g.rcnt, t.id), array_of(g, t.id));
  }
  return 0;
}

void calc_grid_free(bool keep_names) {
  for (const GridTableText& t : kGridTables) {
    if (keep_names && t.id == F_A_SEG) continue;
    void*& a = array_of(g_grid, t.id);
    iifree(a);
    a = nullptr;
  }
}

CalcGrid& calc_grid() { return g_grid; }

void calc_reset_grid() {
  // Must come before the assignment, which overwrites the pointers needed to free the blocks.
  calc_grid_free(false);
  g_grid = CalcGrid{};
}

int32_t calc_nx() { return g_grid.rcnt.cells_x; }
int32_t calc_ny() { return g_grid.rcnt.cells_y; }
int32_t calc_nz() { return g_grid.rcnt.cell_levels; }

IdSeg* calc_cell(int x, int y, int z) {
  const int64_t nx = calc_nx(), ny = calc_ny(), nz = calc_nz();
  if (!g_grid.idseg || x < 0 || y < 0 || z < 0 || x >= nx || y >= ny || z >= nz) return nullptr;
  // x runs fastest, then y, then z: with nx = 5 and ny = 4, cell (2, 1, 1) is at (1 * 4 + 1) * 5 +
  // 2 = 27.
  return &g_grid.idseg[(z * ny + y) * nx + x];
}

// Counts ahead in storage order, which is also the visiting order of calc_each_segment, so near
// the end of a row it reaches into the next. The cell must belong to the loaded idseg array; the
// last four cells of the grid request nothing.
void calc_prefetch_ahead(const IdSeg* cell) {
  constexpr int64_t kAhead = 4;  // cells
  const int64_t at = cell - g_grid.idseg + kAhead;
  if (!g_grid.idseg || at < 0 || at >= int64_t{calc_nx()} * calc_ny() * calc_nz()) return;
  const int32_t n = g_grid.idseg[at].element;
  const CalcModel& m = calc_model();
  if (!m.elms || n < 0 || n >= m.elm_count) return;
  wl_elm_prefetch_head(&m.elms[n]);
}

// These four do not look at the kind of the cell: the same record index is applied to whichever
// table is asked for, so the caller must pick the one that fits the cell.
PSeg* calc_cell_pseg(const IdSeg* cell) { return record_of(g_grid.pseg, g_grid.rcnt.node_count, cell); }
WSeg* calc_cell_wseg(const IdSeg* cell) { return record_of(g_grid.wseg, g_grid.rcnt.segment_count, cell); }
WSeg2* calc_cell_wseg2(const IdSeg* cell) { return record_of(g_grid.wseg2, g_grid.rcnt.segment_count, cell); }
SSeg* calc_cell_sseg(const IdSeg* cell) { return record_of(g_grid.sseg, g_grid.rcnt.panel_count, cell); }
