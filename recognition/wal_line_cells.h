// The span cells of one grid line, for the passes that walk a line: cell 2k of a line along
// x (direction 0, at the line's y) or along y (direction 1, at its x).
#pragma once

#include <cstdint>

#include "calculation/driver/calc_grid.h"
#include "recognition/auto_elements.h"

// Whether the cell is removed (its grid line is deleted there) or lies outside the grid.
inline bool wal_cell_removed(int x, int y, int z) {
  const IdSeg* c = calc_cell(x, y, z);
  return !c || (c->flags & 0x8000000u) != 0;
}

// The number of cells 2k of the line: k = 0 up to the last margin cell.
inline int wal_line_cells(int direction) { return ((direction == 0 ? auto_nx() : auto_ny()) + 1) / 2; }

// Calls visit(x, y, last) for the cells 2k, k = first .. cells - 1 - trim, of the line of
// (x, y); last is true for the final cell visited.
template <typename Visit>
void wal_each_line_cell(int16_t x, int16_t y, int direction, int first, Visit visit, int trim = 0) {
  const int end = wal_line_cells(direction) - trim;
  for (int k = first; k < end; ++k) {
    const int16_t p = static_cast<int16_t>(2 * k);
    visit(direction == 0 ? p : x, direction == 0 ? y : p, k == end - 1);
  }
}
