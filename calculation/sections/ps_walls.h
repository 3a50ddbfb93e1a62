// What the two halves of the walls' shear reinforcement share: the storeys of the grid, the
// wall master of a piece, and the walk over the bearing-wall pieces of a grid storey.
#pragma once

#include <cstdint>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_model.h"
#include "common/tables/mlwll.h"

namespace ps {

constexpr uint32_t kBearingWall = 0x8000;  // pieces of the frame model's wall columns

// Storey id and height (m) of grid storey s, -1 and 0 outside the storey table.
int16_t storey_id(int s);
float storey_height(int s);

// The wall master of a piece: its own, else its wall segment's (low 16 bits); a number that
// MLWLL does not hold counts as none. 0 when the wall has none; master then is left alone.
int32_t piece_master(const ElmPiece& piece, const IdSeg& cell, Mlwll& master);

// Reports text on the progress line and in the run log. -1.
int report(const char* text);

// Calls visit(g, cell, piece) for every bearing-wall piece of grid storey s in direction d
// (0: the lines of constant y, 1: of constant x), line by line (g counts the lines from 0),
// span cell by span cell, in piece order, over the cells with a wall that take part. visit
// returns false to end the walk.
template <typename F>
void each_wall_piece(int s, int d, F visit) {
  const int lines = d == 0 ? calc_ny() : calc_nx(), cells = d == 0 ? calc_nx() - 2 : calc_ny() - 2;
  for (int line = 1, g = 0; line < lines; line += 2, ++g)
    for (int k = 2; k < cells; k += 2) {
      const int x = d == 0 ? k : line, y = d == 0 ? line : k;
      const IdSeg* cell = calc_cell(x, y, s);
      if (!cell || !(cell->flags & segment_flag::wall) || (cell->flags & segment_flag::merged_away)) continue;
      const WlElm* el = ELMS(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(s));
      if (!el) continue;
      for (int i = 0; i < elm_pieces(el); ++i)
        if ((el->ELM[i].P & kBearingWall) && !visit(g, *cell, el->ELM[i])) return;
    }
}

}  // namespace ps
