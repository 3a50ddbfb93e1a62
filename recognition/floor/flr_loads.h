// The floor step's member load records: the load arrays of the run, the load element of one
// member of a slab panel with its load line, and the node-beam table read on demand.
#pragma once

#include <cstdint>

#include "calculation/driver/cmq_slab_loads.h"
#include "calculation/driver/flr_work.h"
#include "common/tables/ircg.h"
#include "common/tables/kw_kjgw.h"
#include "common/tables/wl_elm.h"

struct FlrLoads {
  KwKjcw* kjcw = nullptr;  // col_loads records, absent for a count of 0 or a failed allocation
  KwKjgw* kjgw = nullptr;
  KwKjcwSat* kjcw_sat = nullptr;  // their contact-pressure companions, for a host that has them
  KwKjgwSat* kjgw_sat = nullptr;
  int32_t col_loads = 0;   // the load counts of the run (COL_LOADS, GIR_LOADS)
  int32_t gir_loads = 0;
  Ircg* ircg = nullptr;    // the node-beam table once loaded
  int32_t ircg_count = 0;  // 0: not loaded
};

FlrLoads& flr_loads();
// Frees everything, lets the held division records go and returns to the start values (tests).
void flr_reset_loads();

// The load record of load number frd in the arrays of the run; nullptr outside them.
KwKjgw* flr_girder_load(int32_t frd);
KwKjcw* flr_column_load(int32_t frd);
// The contact-pressure companion of a load record; nullptr outside the arrays or without them.
KwKjgwSat* flr_girder_sat(int32_t frd);
KwKjcwSat* flr_column_sat(int32_t frd);
// The records of an element piece (nullptr: none) for one load: its load record in the
// arrays of the run by its kind, the companion, the contact-pressure link and the mat flag.
CmqSideTargets flr_piece_targets(const ElmPiece* piece, bool column_type, int32_t link, int mat);
// Hands one request to the member loads: the host's when it has its own, else the floor
// step's. A panel side, and a cantilever-slab part with its tip edge, tip load and end mode.
int flr_member_loads(const FloorLoadRequest& rq, const CmqSideTargets& t);
int flr_cs_member_loads(const FloorLoadRequest& rq, const CmqSideTargets& t, int edge, int16_t edge_load,
                        int16_t end_mode);
// Appends one division record (kind, count points) to the host's table, unless the host is
// the mat floor division and the case is not of the mat slab (mat 0).
void flr_append_slc(int kind, int count, const int32_t (*points)[3], int mat);
// The division records held for a host that writes them in batches reach their table (at the
// end of the floor step, and at exit should the step not end).
void flr_flush_slc();
// The element piece of an entry; nullptr for a piece outside its element.
ElmPiece* flr_entry_piece(const FlrElA& a);

// Reads the load masters and allocates the load arrays zero-filled: the two of the counts,
// and their companions for a host that writes them. 1 when ready, 0 after a failed
// allocation (error 3000 and "<name> malloc error" in the run log).
int flr_alloc_loads();
// Writes the arrays that exist as the whole tables of the host and frees them.
void flr_write_loads();
// Frees the arrays without writing them.
void flr_discard_loads();
// The load element of one entry from its tributary polygon of n points (n = 2: the member's
// own line). mat 1: the mat slab, with the contact-pressure link of the level's panel. 0, or
// -1 when the piece's load line cannot be made.
int YK_KJNEW(int level, int side, int entry, int n, const int32_t (*points)[3], int mat = 0);
// The load line of a girder-type entry into out (start x, y, z, end x, y, z). -1 error; 0
// the piece is a whole girder line by itself (out untouched); 1 out set; 2 a small beam.
int flr_load_line(int level, int side, int entry, int32_t out[6]);
// The same for the element piece at position (cell x, y, storey, piece index), which the
// entry stands for; the entry gives the points and its type.
int flr_load_line(int level, int side, int entry, const int16_t position[4], int32_t out[6]);
// Loads the node-beam table once per step. 0 when loaded, -1 when empty or out of memory.
int flr_load_ircg();
// Frees it and sets the loaded count back to 0, so that the next run loads it again.
int flr_free_ircg();
// Empties the work tables for the next case: points, levels and runs.
void flr_reset_tables();
