// The floor division of the mat slab: the recognition's floor division run on the mat's own
// tables and the calculation's element model, with the mat slab and its foundation
// cantilevers as further cases whose loads carry the contact pressure under them.
#include "calculation/foundations/mat/matfl.h"

#include <algorithm>
#include <cstring>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_model.h"
#include "calculation/driver/cmq_masters.h"
#include "calculation/driver/cmq_mat_loads.h"
#include "common/storage/wfc_tables.h"
#include "recognition/floor/flr_cslab.h"
#include "recognition/floor/flr_host.h"
#include "recognition/floor/flr_loads.h"
#include "recognition/floor/flr_panel.h"
#include "recognition/floor/flr_runs.h"
#include "recognition/floor/flr_special.h"

namespace {

constexpr uint32_t kNodeMerged = 0xF0000000;
constexpr uint32_t kMergedAway = 0x8000000;
constexpr double kEdgeTolerance = 0.337;

int mat_member_loads(const FloorLoadRequest& rq, const CmqSideTargets& t, bool cantilever, int tip_edge,
                     int32_t tip_load, int16_t end_mode) {
  return cantilever ? cmq_member_loads(rq, t, tip_edge, tip_load, end_mode) : cmq_member_loads_core(rq, t);
}

// The floor division set to the mat's tables, the calculation's element model and the
// member loads with contact pressure; it writes nothing to the run log.
void mat_host() {
  FlrHost& h = flr_host();
  h = FlrHost{};
  h.slc_table = F_SLC2;
  h.kjgw_table = F_KW_KJGW2;
  h.kjcw_table = F_KW_KJCW2;
  h.kjgw_sat_table = F_KW_KJGW_SAT;
  h.kjcw_sat_table = F_KW_KJCW_SAT;
  h.element = ELMS;
  h.mat_build = true;
  h.member_loads = mat_member_loads;
}

// Gives back the arrays unwritten, the load masters and the node-beam table.
void release() {
  flr_discard_loads();
  cmq_mat_arrays() = CmqMatArrays{};
  cmq_end();
  flr_free_ircg();
}

// One case of a segment cell starts on empty work tables.
void next_case() {
  flr_reset_tables();
  flr_work().edge_tolerance = kEdgeTolerance;
}

void node_cases(const int16_t cell[3], const IdSeg& c) {
  if (c.flags & kNodeMerged) return;
  const PSeg* p = calc_cell_pseg(&c);
  if (!p) return;
  if ((c.flags & 0x10) && p->cantilever[0].beam_list != 0) flr_point_load(0, cell);
  if ((c.flags & 0x20) && p->cantilever[1].beam_list != 0) flr_point_load(1, cell);
}

void segment_cases(const int16_t cell[3], const IdSeg& c) {
  if (c.flags & kMergedAway) return;
  const WSeg* own = calc_cell_wseg(&c);
  if ((c.flags & segment_flag::cantilever_slab) && own)
    for (int side = 0; side < 2; ++side) {
      if (own->cantilever[side].slab_list == 0) continue;
      next_case();
      flr_cs_side(cell, side, 0);
    }
  const WSeg2* lower = calc_cell_wseg2(&c);
  if ((c.flags & segment_flag::lower_cantilever_slab) && lower)
    for (int side = 0; side < 2; ++side) {
      if (lower->lower[side].slab_list == 0) continue;
      next_case();
      flr_cs_side(cell, side, 1);
    }
  for (int k = 0; k < 4; ++k) {
    if (!(c.flags & (segment_flag::special_load << k))) continue;
    next_case();
    flr_tok(cell, 3 + k);
  }
}

void panel_cases(const int16_t cell[3], const IdSeg& c) {
  if (c.flags & (panel_flag::slab | panel_flag::small_beams)) {
    flr_reset_tables();
    wl_nsa(cell, 0);
  }
  // A panel with both slabs is divided once for each, into the same arrays.
  if (c.flags & (panel_flag::lower_slab | panel_flag::lower_slab_pieces)) {
    flr_reset_tables();
    wl_nsa(cell, 1);
  }
}

}  // namespace

int matfl_alloc_loads() {
  FlrLoads& l = flr_loads();
  l.col_loads = calc_model().kicnt.COL_LOADS;
  l.gir_loads = calc_model().kicnt.GIR_LOADS;
  const int r = flr_alloc_loads();
  // The member loads find the receivers of a side without member of its own in these.
  CmqMatArrays& a = cmq_mat_arrays();
  a.girders = l.kjgw;
  a.girder_ground = l.kjgw_sat;
  a.girder_count = l.kjgw ? l.gir_loads : 0;
  a.columns = l.kjcw;
  a.column_ground = l.kjcw_sat;
  a.column_count = l.kjcw ? l.col_loads : 0;
  return r;
}

int matfl_main() {
  mat_host();
  for (const int16_t table : {F_KW_KJCW2, F_KW_KJGW2, F_KW_KJCW_SAT, F_KW_KJGW_SAT, F_SLC2}) wfc_del(table);
  if (matfl_alloc_loads() != 1) {
    // Without its arrays the division has nowhere to put its loads: it stops for this run.
    release();
    return 0;
  }
  for (int z = calc_nz() - 1; z >= 0; --z)
    for (int y = 1; y <= calc_ny() - 2; ++y)
      for (int x = 1; x <= calc_nx() - 2; ++x) {
        const IdSeg* c = calc_cell(x, y, z);
        if (!c) continue;
        const int16_t cell[3] = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
        if (c->kind == cell_kind::node)
          node_cases(cell, *c);
        else if (c->kind == cell_kind::segment)
          segment_cases(cell, *c);
        else if (c->kind == cell_kind::panel)
          panel_cases(cell, *c);
      }
  flr_write_loads();
  release();
  return 0;
}

int matfl_cs_run(int flags, const int16_t cell[3], const CantileverSlabBlock& cs, const CantileverBeamSlot beams[2],
                 const int32_t corners[4][3]) {
  mat_host();
  int order = 0;
  int32_t walk[5][3];
  return flr_cs_run(flags, cell, cs, beams, corners, order, walk);
}

int matfl_cs_outline(int x, int y, int z, int side, int32_t corners[4][3], MatflRun& run) {
  const WSeg2* lower = calc_cell_wseg2(calc_cell(x, y, z));
  if (!lower || side < 0 || side > 1) return -1;
  const int16_t cell[3] = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
  const CantileverSlabBlock cs = lower->lower[side];
  int flags = 0;
  CantileverBeamSlot beams[2] = {};
  flr_cs_ends(cell, side, flags, beams);
  int32_t found[4][3] = {};
  flr_cs_corners(flags, cell, cs, beams, found);
  flr_reset_tables();
  if (matfl_cs_run(flags, cell, cs, beams, found) != 0) return -1;
  std::memcpy(corners, found, sizeof found);
  run = MatflRun{};
  const FlrSkn& lv = flr_work().SKN[0];
  for (int s = 0; s < std::min<int>(lv.mpn, kFlrSides); ++s)
    for (int e = 0; e < std::min<int>(lv.ELSM[s].el_an, kFlrEntries) && run.count < kMatflRunPieces; ++e) {
      const int16_t* p = lv.ELSM[s].EL_A[e].elp;
      run.pieces[run.count++] = MatflRunPiece{p[0], p[1], p[2], p[3]};
    }
  return 0;
}

// The girder line of a side's member comes from the floor division's own routines, which
// the recognition's floor step uses too; only the end lengths of a sloped member are laid
// off as they stand here.
namespace {
// The pieces are looked up in the calculation's element model unless a floor division has
// set its host.
void use_model_elements() {
  if (!flr_host().element) flr_host().element = ELMS;
}
}  // namespace

int matfl_side_geom(int slot, int member, int piece, const int16_t position[4], int32_t ends[2][3]) {
  use_model_elements();
  return flr_load_line(slot, member, piece, position, &ends[0][0]);
}

int matfl_side_dir(int slot, int member, int piece, int32_t ends[2][3]) {
  use_model_elements();
  return flr_line_refine(slot, member, piece, &ends[0][0], false);
}
