// Floor division of the mat slab: the member loads of the mat panels and the foundation
// cantilever slabs, and the merge of their contact-pressure parts into the members' tables.
#pragma once

#include <cstddef>
#include <cstdint>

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

// The floor division of the mat slab on its own tables. 0.
int matfl_main();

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
// segment cell (x, y, z) and the members that bound it. 0, or -1 when the slab cannot be
// outlined (nothing is written then).
int matfl_cs_outline(int x, int y, int z, int side, int32_t corners[4][3], MatflRun& run);
