// Slab member loads of the mat foundation's floor division: one side of a slab panel or of a
// foundation cantilever slab turned into its member's frame and loaded into the member-load
// records of the mat, with the ground reaction under the slab into their companions; a side
// without a member of its own passes its load and its small beam's weight on to the members
// its two ends rest on.
#pragma once

#include <cstdint>

#include "calculation/driver/cmq_slab_loads.h"
#include "calculation/driver/flr_work.h"
#include "common/tables/kw_kjgw.h"

constexpr int kCmqSideCorners = 64;  // corners a side's piece may have

// The foundation step's member loads of the mat (KW_KJGW2, KW_KJGW_SAT, KW_KJCW2,
// KW_KJCW_SAT), one record per member load number, held while the floor division runs; the
// receivers of a side without member are looked up here.
struct CmqMatArrays {
  KwKjgw* girders = nullptr;
  KwKjgwSat* girder_ground = nullptr;
  int32_t girder_count = 0;
  KwKjcw* columns = nullptr;
  KwKjcwSat* column_ground = nullptr;
  int32_t column_count = 0;
};
CmqMatArrays& cmq_mat_arrays();

// The whole girder line of the member piece at entry (slot, member, piece) of the floor
// division's run list, whose element piece is at position (cell x, y, storey, piece index),
// lengthened by the line's end lengths: 1 with its end points (x, y, z mm); 0 when the piece
// is its line's first and last (the caller extends it with matfl_side_dir); 2 for an entry
// without a member of its own; -1 when the member has no usable length or shape (check
// result 61 or error 3004 reported). ends is written only for 1. The mat floor division
// provides these.
int matfl_side_geom(int slot, int member, int piece, const int16_t position[4], int32_t ends[2][3]);
// 1 with the piece's own ends extended along its direction by its line's end lengths (swapped
// for a member travelled backwards); 0 for an entry without a member of its own (ends
// untouched) or a piece without plan length (ends hold its unextended ends).
int matfl_side_dir(int slot, int member, int piece, int32_t ends[2][3]);

// The load of one side: rq holds the slab number, strip width, storey, row and slot of the
// side, its member's end points and its piece of the panel (at most kCmqSideCorners corners;
// more are refused with a run-log line). target names the side's records (girder-type or
// column-type by the slot's flags), the KW_BTS record of its panel and the mat flag. 1 when the
// load was passed on to the receivers of a side without member, else 0.
int cmq_member_loads_core(const FloorLoadRequest& rq, const CmqSideTargets& target);
// A side of a cantilever slab: its tip load (N/m) on edge tip_edge (an index, 0 none) and the
// end mode (0; 1, 2 a cantilever root at end i, j). Warning slot 20 for a tip load; the mode
// values are back at rest afterwards. The result of cmq_member_loads_core.
int cmq_member_loads(const FloorLoadRequest& rq, const CmqSideTargets& target, int tip_edge, int32_t tip_load,
                     int16_t end_mode);
