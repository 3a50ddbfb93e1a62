// The storeys, wall masters and wall walk of the walls' shear reinforcement.
#include "calculation/sections/ps_walls.h"

#include "calculation/driver/calc_progress.h"
#include "calculation/sections/ps_yoko.h"
#include "common/tables/w_seg.h"

namespace ps {

namespace {
int storeys() { return calc_model().stor ? calc_model().stor_count : 0; }
}  // namespace

int16_t storey_id(int s) { return s >= 0 && s < storeys() ? calc_model().stor[s].Z : -1; }

float storey_height(int s) { return s >= 0 && s < storeys() ? calc_model().stor[s].H : 0.0f; }

int32_t piece_master(const ElmPiece& piece, const IdSeg& cell, Mlwll& master) {
  if (ps_wall_master(piece.SHEAR_BAR, master)) return piece.SHEAR_BAR;
  const WSeg* seg = calc_cell_wseg(&cell);
  const int32_t m = seg ? (seg->mlwll & 0xFFFF) : 0;
  return ps_wall_master(m, master) ? m : 0;
}

int report(const char* text) {
  // The engineer's message of the program: the progress line and the run log.
  calc_progress(text);
  return -1;
}

}  // namespace ps
