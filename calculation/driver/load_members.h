// Element self-weight and member loads: the load step's stage that puts every member's own
// weight into its load record (the concrete of walls and girders, the finishes on their
// faces, the part of a girder outside its wall, less the openings), as a weight for a wall
// piece and as end reactions, fixed-end values and mid-span moment for girders, cantilever
// girders and cantilever sub-girders, with the same values in the axial-force fields.
#pragma once

#include <cstdint>

#include "common/tables/kw_kjc.h"
#include "common/tables/kw_kjg.h"
#include "common/tables/wl_elm.h"

constexpr int kLoadListCache = 16;  // slots of each list cache

// Wall finish cache slot.
struct WallFinishSlot {
  int16_t uses = 0;    // 0: empty
  int32_t index = 0;   // WLIST record
  int16_t sides = 0;   // finished faces
  int16_t weight = 0;  // finish weight per face, N/m2
};

// Beam finish cache slot.
struct BeamFinishSlot {
  int16_t uses = 0;
  int32_t index = 0;   // GLIST record
  float value = 0;     // finish weight per m2 of side face, kN/m2, for the sizes of its first use
  int16_t slab = 0;    // slab thickness of the list, mm
};

// The two list caches; they live for the whole program (every run of the load step).
struct LoadMembersState {
  WallFinishSlot walls[kLoadListCache];
  BeamFinishSlot beams[kLoadListCache];
};

LoadMembersState& load_members_state();
// Empty caches (tests).
void load_reset_members();

// The stage: every piece of every segment cell that takes part, levels from the lowest.
// A wall or girder record already holding its self-weight (state bit 0x1) is passed over;
// every cantilever sub-girder of a piece is weighed. A member with a zero size gets error
// 8001 with its cell and the run-log line of load_locate, and no self-weight. Returns 0.
int load_members();

// Weight of column-type piece p of the element at (x, y, z) into its record r: the wall's
// concrete less the slab, its finish, less the openings that start at the piece's start,
// plus the part of a girder on it that stands out of the wall; W_D and the four N fields
// take it and state bit 0x1 is set. list is the 0-based wall list index (beam list for a
// piece described by a beam list). 0; -1 with a run-log line when a size is 0.
int wk_cmd(int16_t x, int16_t y, int16_t z, int p, KwKjc& r, int32_t list);

// Self-weight of a girder-type piece pc into r, from the sizes of its girder line: a uniform
// load over the whole line into G_D (B_D for a foundation beam), row 0, CQM_K, CQM_J and the
// four N pairs; bit 0x1 set. side 0: a wall girder (list is a wall list), 2: a girder or
// foundation beam (list is a beam list). 0; -1 with a run-log line when a size is 0.
int wk_gmd(const ElmPiece& pc, KwKjg& r, int32_t list, int side, int16_t x, int16_t y, int16_t z);
// The same for a cantilever girder: its root shear at the fixed end and its root moment.
int wk_gmdcg(const ElmPiece& pc, KwKjg& r, int32_t list, int side, int16_t x, int16_t y, int16_t z);
// Self-weight of every cantilever sub-girder of pc into its own record. 0; -1 when an
// entry had a zero size (that entry's record is not written, the others are).
int wk_cgmd(const ElmPiece& pc);

// Finish weight per m2 of wall face of WLIST record index (0-based): finished faces times
// the finish weight per face, in kN/m2, through the wall cache. An index below 0 gives
// error 8006 with the list number and 0.
double load_wlist_rec(int32_t index);
// Finish weight per m2 of beam side face x (y - t) of GLIST record index for a member of
// length x, depth y and width z (m), by the list's finish type; t, the list's slab thickness
// in mm, goes to *slab when slab is given. The cache keeps the value of the first member
// that used the record. An index below 0 gives error 8007 with the list number and 0.
double load_glist_rec(int32_t index, double x, double y, double z, int16_t* slab);
