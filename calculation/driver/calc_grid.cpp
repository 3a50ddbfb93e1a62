// Plan grid of the calculation program: the state and its checked accessors.
#include "calculation/driver/calc_grid.h"

#include "common/framework/fw_memory.h"

namespace {

CalcGrid g_grid;

template <typename T>
T* record_of(T* array, int32_t count, const IdSeg* cell) {
  if (!array || !cell || cell->record < 0 || cell->record >= count) return nullptr;
  return &array[cell->record];
}

}  // namespace

CalcGrid& calc_grid() { return g_grid; }

void calc_reset_grid() {
  iifree(g_grid.idseg);
  iifree(g_grid.pseg);
  iifree(g_grid.wseg);
  iifree(g_grid.wseg2);
  iifree(g_grid.sseg);
  iifree(g_grid.aseg);
  g_grid = CalcGrid{};
}

int32_t calc_nx() { return g_grid.rcnt.cells_x; }
int32_t calc_ny() { return g_grid.rcnt.cells_y; }
int32_t calc_nz() { return g_grid.rcnt.cell_levels; }

IdSeg* calc_cell(int x, int y, int z) {
  const int64_t nx = calc_nx(), ny = calc_ny(), nz = calc_nz();
  if (!g_grid.idseg || x < 0 || y < 0 || z < 0 || x >= nx || y >= ny || z >= nz) return nullptr;
  return &g_grid.idseg[(z * ny + y) * nx + x];
}

PSeg* calc_cell_pseg(const IdSeg* cell) { return record_of(g_grid.pseg, g_grid.rcnt.node_count, cell); }
WSeg* calc_cell_wseg(const IdSeg* cell) { return record_of(g_grid.wseg, g_grid.rcnt.segment_count, cell); }
WSeg2* calc_cell_wseg2(const IdSeg* cell) { return record_of(g_grid.wseg2, g_grid.rcnt.segment_count, cell); }
SSeg* calc_cell_sseg(const IdSeg* cell) { return record_of(g_grid.sseg, g_grid.rcnt.panel_count, cell); }
