// Floor division of the mat slab: the member loads of the mat panels and the foundation
// cantilever slabs, and the merge of their contact-pressure parts into the members' tables.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/tables/p_seg.h"
#include "common/tables/w_seg.h"

// One member piece bounding a cantilever slab: its cell and its piece in the cell's element.
struct MatflRunPiece {
  int16_t x, y, z, piece;
};

// The members of one slot of the floor division's run list, in their order.
constexpr int kMatflRunPieces = 64;
struct MatflRun {
  int32_t count = 0;
  MatflRunPiece pieces[kMatflRunPieces] = {};
};

// The floor division of the mat slab on its own tables: clears SLC2, KW_KJGW2, KW_KJCW2
// and their contact-pressure tables, divides every slab panel, cantilever slab, special load
// and node-beam load of the building from the top storey down into the member loads (the
// ordinary slabs as the recognition's floor step does, the mat slab and its foundation
// cantilevers with the contact pressure of their panels) and writes the four load tables at
// their KICNT lengths. Writes no run-log line. 0, also when its load arrays could not be had
// (error 3000 and the array's line in the run log; nothing is divided or written then).
int matfl_main();
// Reads the load masters and allocates the four load arrays of the KICNT counts, which the
// member loads share. 1, or 0 after a failed allocation (error 3000, "kjcw malloc error",
// "kjcw_sat ...", "kjgw ..." or "kjgw_sat malloc error" in the run log).
int matfl_alloc_loads();

// Gathers the contact-pressure parts of the member loads (KW_KJGW_SAT, KW_KJCW_SAT) into
// KW_KJG_SAT and KW_KJC_SAT, each record once however many pieces name it: subtracted for the
// girder-type members, added for the column-type ones. 0 (nothing merged when the tables
// cannot be set up).
int matfl_merge_sat();
// Rewrites KW_KJG_SAT and KW_KJC_SAT as zero records, as many as KICNT counts. 0, or -1
// after error 7000 and "ge malloc error" / "ce malloc error" in the run log.
int matfl_sat_init();
// Merges record n of KW_KJGW_SAT into KW_KJG_SAT (of KW_KJCW_SAT into KW_KJC_SAT) unless the
// target is marked merged; a number outside the tables is passed over.
void matfl_merge_girder(int32_t n);
void matfl_merge_column(int32_t n);
// Test support: the allocator of the merge's zero records (nullptr: the framework heap).
void matfl_set_alloc(void* (*alloc)(size_t));

// The four corners (x, y, z mm each) of the foundation cantilever slab on side (0, 1) of the
// segment cell (x, y, z) and the members that bound it, in the order of the floor
// division's run. 0, or -1 when the slab cannot be outlined (nothing is written then).
int matfl_cs_outline(int x, int y, int z, int side, int32_t corners[4][3], MatflRun& run);
// The members under the inner edge of a cantilever slab (its end flags, segment cell, side
// entry, node-beam entries and corners) collected into the floor division's run; no loads.
// 0; -1 after error 3101 (the slab's direction cannot be told), 3102 (no member at its first
// end), 3103 (none at its second) at the cell, or when the run cannot be collected.
int matfl_cs_run(int flags, const int16_t cell[3], const CantileverSlabBlock& cs, const CantileverBeamSlot beams[2],
                 const int32_t corners[4][3]);
