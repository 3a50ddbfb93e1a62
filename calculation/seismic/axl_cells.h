// The plan-grid walks the axial-force step and its node groups share: which cells take
// part, the element of a position, and the pieces of a level in the step's order.
#pragma once

#include <cstdint>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_model.h"

namespace axl {

constexpr uint32_t kColumn = 0x1;
constexpr uint32_t kWallGirders = piece_flag::wall_girder | piece_flag::girder;          // 0x6
constexpr uint32_t kCantilever = piece_flag::cantilever_i | piece_flag::cantilever_j;  // 0xc0
constexpr uint32_t kLineStart = 0x100;
constexpr uint32_t kLineEnd = 0x200;

inline bool is_column(const ElmPiece& p) { return (p.P & kColumn) != 0; }
inline bool is_girder(const ElmPiece& p) { return (p.P & piece_flag::girder_types) != 0; }
// A wall girder or girder that is not a cantilever.
inline bool is_span_girder(const ElmPiece& p) { return (p.P & kWallGirders) && !(p.P & kCantilever); }

// A grid line runs in X at odd y.
inline bool along_x(int y) { return y % 2 != 0; }
inline bool in_grid(int x, int y) { return x >= 0 && y >= 0 && x < calc_nx() && y < calc_ny(); }

inline bool excluded(int x, int y, int z) {
  const IdSeg* c = calc_cell(x, y, z);
  return c && (c->flags & segment_flag::merged_away);
}

inline bool span_cell(int x, int y, int z) {
  const IdSeg* c = calc_cell(x, y, z);
  return c && c->kind == cell_kind::segment && !(c->flags & segment_flag::merged_away);
}

inline WlElm& element(int x, int y, int z) {
  return *ELMS(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
}

// Length L[0] of the girder line of a piece, mm; false for a line the table does not hold.
inline bool line_length(const ElmPiece& p, double& L) {
  const CalcModel& m = calc_model();
  if (!m.glms || p.GL_REC < 0 || p.GL_REC >= m.gl_count) return false;
  L = m.glms[p.GL_REC].L[0];
  return true;
}

// Calls f(x, y, z, el, piece) for every piece of every span cell of level z that takes part,
// y outer, x inner, pieces in order.
template <typename F>
void each_piece(int z, F f) {
  for (int y = 0; y < calc_ny(); ++y)
    for (int x = 0; x < calc_nx(); ++x) {
      if (!span_cell(x, y, z)) continue;
      const WlElm& el = element(x, y, z);
      for (int i = 0; i < elm_pieces(&el); ++i)
        f(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z), el, i);
    }
}

}  // namespace axl
