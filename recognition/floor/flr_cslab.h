// Cantilever slabs: the four corners of a slab that projects from one side of a segment, the
// run of member pieces under its inner edge, and its division among those pieces and the
// node beams that may carry its two side edges.
#pragma once

#include <cstdint>

#include "common/tables/p_seg.h"
#include "common/tables/w_seg.h"
#include "recognition/floor/flr_runs.h"

// What one cantilever-slab case leaves for the split along the members: the edge line load,
// the slab's polygon (four corners and the first again, mm) and its outer edge (corners 2
// and 3, set only with an edge line load).
struct FlrCsState {
  int16_t edge_load = 0;  // N/m
  int mat = 0;            // 1: a cantilever of the mat slab
  int32_t link = 0;       // its contact-pressure link (KW_BTS record + 1, 0 none)
  double polygon[5][3] = {};
  int32_t outer[2][3] = {};
};
FlrCsState& flr_cs_state();
void flr_cs_reset();

// Node-beam flags: a node beam carries the slab's start side, its end side.
constexpr int kCsStartBeam = 0x1;
constexpr int kCsEndBeam = 0x2;

// The cantilever slab of side 0 or 1 of segment cell (x, y, storey), loaded onto its
// members: the segment's own (mat 0) or, with mat 1, the mat slab's foundation cantilever
// with its contact-pressure link. 0, or -1 after a failure (with check result 53 at the cell).
int flr_cs_side(const int16_t cell[3], int side, int mat = 0);
// The node beams at the two ends of the slab on side 0 or 1 of the segment cell: flags
// kCsStartBeam / kCsEndBeam and their entries, the nodes becoming the search keys.
void flr_cs_ends(const int16_t cell[3], int side, int& flags, CantileverBeamSlot beams[2]);
// The node a merged node stands for: 1 with out set from the top four flag bits of the
// cell, 0 with out = cell.
int flr_next_cell(const int16_t cell[3], int16_t out[3]);
// The four corners (inner start, inner end, outer end, outer start) of the slab. Returns 0.
int flr_cs_corners(int flags, const int16_t cell[3], const CantileverSlabBlock& cs, const CantileverBeamSlot beams[2],
                   int32_t out[4][3]);
// The point offset from node cell (x, y, storey) by offset[0] along x or else offset[1]
// along y, following the grid line's slope. Returns 0.
int flr_node_offset_point(const int16_t node[3], const int16_t offset[2], int32_t out[3]);
// The order in which the slab is walked: 0 from corner 0, 1 from corner 1, -1 undecided.
int flr_cs_end_rule(int flags, const int16_t cell[3], const CantileverSlabBlock& cs, const CantileverBeamSlot beams[2]);
// The run of members under the slab's inner edge into level 0 (slab list and cell in it):
// c the end rule and P the corners in walking order, the first again at 4. 0; -1 after
// error 3101 (no end rule), 3102 / 3103 (no member at the first / second end) or when the
// run cannot be collected. No loads.
int flr_cs_run(int flags, const int16_t cell[3], const CantileverSlabBlock& cs, const CantileverBeamSlot beams[2],
               const int32_t corners[4][3], int& c, int32_t P[5][3]);
// The division of the slab among its members. 0, or -1 when it cannot be loaded.
int flr_cs_members(int flags, const int16_t cell[3], const CantileverSlabBlock& cs, const CantileverBeamSlot beams[2],
                   const int32_t corners[4][3], int side);
// Level 0 from the pieces between the two hits, walked in order c from point p0. 0, or -1
// when the run cannot be collected.
int flr_collect_run(int c, const FlrHit hits[2], const int32_t p0[3]);
// The part of the slab that node beam e (3 the left, 1 the right) carries, onto the member
// that carries the node beam. Returns 0.
int flr_cs_beam_part(int c, const int16_t cell[3], int32_t z, int e, const int16_t beams[2][4], const int results[2],
                     int n, const double (*piece)[2]);
