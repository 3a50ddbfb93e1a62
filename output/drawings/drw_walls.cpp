// Wall outline plan: every wall of a storey as a thick line between its end nodes, with the
// name of its wall list at its middle.
#include <cstring>

#include "common/storage/wfc_tables.h"
#include "output/drawings/drw_generate.h"
#include "output/drawings/drw_plan.h"
#include "output/drawings/drw_prim.h"
#include "output/shell/outp_grid.h"

namespace {

constexpr uint32_t kWallOnSegment = 0x1;  // span cell flag: a wall lies on it

// Draws the wall of the span cell between the nodes a and b; false when the cell holds none.
bool wall(DrwContext& c, int printer, int mode, plat::Dc* dc, int32_t x, int32_t y, int32_t ax, int32_t ay,
          int32_t bx, int32_t by) {
  const IdSeg* cell = outp_cell(x, y, c.index);
  if (cell == nullptr || !(cell->flags & kWallOnSegment)) return false;
  if (printer == 0 && mode == drw_mode::check) return true;
  DrwPoint seg[2];
  if (!drw_node(ax, ay, c.index, &seg[0]) || !drw_node(bx, by, c.index, &seg[1])) return true;
  const WSeg* record = outp_cell_segment(cell);
  char name[11] = {};
  if (record != nullptr) drw_list_name(F_WLIST, record->wall_list, name);
  drw_named_member(c, printer, mode, dc, seg, name, 2, 2);
  return true;
}

}  // namespace

int32_t drw_wall_outline_plan(DrwContext& c, int printer, int mode, plat::Dc* dc) {
  const GridState& g = outp_grid();
  int32_t result = -1;
  if (printer == 0 && mode == drw_mode::paint) drw_grid_lines(c, printer, dc, c.category, c.index);
  for (c.gy = 1; c.gy < g.ny - 1; c.gy += 2)
    for (c.gx = 2; c.gx < g.nx - 2; c.gx += 2)
      if (wall(c, printer, mode, dc, c.gx, c.gy, c.gx - 1, c.gy, c.gx + 1, c.gy)) {
        if (printer == 0 && mode == drw_mode::check) return 1;
        result = 1;
      }
  for (c.gx = 1; c.gx < g.nx - 1; c.gx += 2)
    for (c.gy = 2; c.gy < g.ny - 2; c.gy += 2)
      if (wall(c, printer, mode, dc, c.gx, c.gy, c.gx, c.gy - 1, c.gx, c.gy + 1)) {
        if (printer == 0 && mode == drw_mode::check) return 1;
        result = 1;
      }
  return result;
}
