// Floor-cell sums of the axial-force step: for every floor panel of every level its area,
// the axial forces of the wall pieces on its sides (half of those on a side shared with a
// closed neighbouring region) and the pressure they give with the panel's mat value, kept
// in KW_CHIHAN. The side forces always come from KW_KJC, also in the mat-foundation run.
#pragma once

#include <cstdint>

// A grid position.
struct AxlPos {
  int16_t x = 0, y = 0, z = 0;
};

// Rebuilds KW_CHIHAN: one record per floor panel (panel flag 0x8), levels from the lowest,
// then y and x. Returns 0.
int axl_floor_sums();

// Area A (m2) of the panel at p with its far corner from its S_SEG record. 0.
int axl_cell_sum_a(const AxlPos& p, double& A);
// Adds the side load of the panel at p to B: the wall forces along its four sides. 0.
int axl_cell_sum_b(const AxlPos& p, double& B);
// Adds the N_T of the column-type pieces of the side cell (cx, cy) at level z to result,
// halved when the panel beyond the side (orientation 0: a side in X, 1: in Y; side 0 below
// or left, 1 above or right) lies in a region closed on all sides. 0.
int axl_neighbours(int cx, int cy, int z, int orientation, int side, double& result);

// The lower-left panel of the region holding panel p: walking left and down from it, one
// past the first segment cell with a bounding bit (wall, beam or merged away); a coordinate
// without one keeps p's value. Reads only the plan-grid cells. 0.
int axl_panel_corner(const AxlPos& p, AxlPos& corner);
// The same walk over any plan grid: bounding(x, y, z) tells whether the segment cell there
// has a bounding bit. The input program's slab tools walk the model being edited with it.
template <class Bounding>
AxlPos axl_panel_corner_in(const AxlPos& p, Bounding bounding) {
  AxlPos corner = p;
  for (int x = p.x - 1; x > 0; x -= 2)
    if (bounding(x, p.y, p.z)) {
      corner.x = static_cast<int16_t>(x + 1);
      break;
    }
  for (int y = p.y - 1; y > 0; y -= 2)
    if (bounding(p.x, y, p.z)) {
      corner.y = static_cast<int16_t>(y + 1);
      break;
    }
  return corner;
}
// Extent of the region from its corner c: 0 when it is not bounded left of or below c, else
// 1 with the right edge found (extent.x) and 2 with the top edge found too (extent.y).
int axl_region_extent(const AxlPos& c, AxlPos& extent);
