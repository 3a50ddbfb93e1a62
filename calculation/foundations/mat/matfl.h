// Floor division of the mat slab: the member loads of the mat panels and the foundation
// cantilever slabs, and the merge of their contact-pressure parts into the members' tables.
#pragma once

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

// Adds the contact-pressure parts of the member loads into KW_KJG_SAT and KW_KJC_SAT. 0.
int matfl_merge_sat();

// The four corners (x, y, z mm each) of the foundation cantilever slab on side (0, 1) of the
// segment cell (x, y, z) and the members that bound it. 0, or -1 when the slab cannot be
// outlined (nothing is written then).
int matfl_cs_outline(int x, int y, int z, int side, int32_t corners[4][3], MatflRun& run);
