// Foundation step: the footing and pile part of the foundation calculation. It turns every
// member piece whose foundation list names a footing list into a foundation point, loads the
// foundation input and the pile masters into the work set, converts it to gravitational
// units, runs the pile steps, the footing design and the mat-slab panel check, converts and
// writes the results, and ends with the foundation-beam forces and check.
#pragma once

#include <cstdint>
#include <vector>

// The grid cell of the piece whose foundation point a load-concentration list is.
struct KisoListPlace {
  int x = -1, y = -1, z = -1;
};

// State of the step: the filling counter of the points, the place of each list's point in the
// pass at work and, for the tests, a refusal of single work-set blocks.
struct KisoState {
  int32_t fill = 0;                        // index of the next point of the filling pass
  std::vector<KisoListPlace> list_place;   // per list number: its point's piece, x -1 none yet
  bool (*refuse)(const char* member) = nullptr;  // true: the block's allocation fails
};
KisoState& kiso_state();
void kiso_reset();

// The whole step: 0 after a complete run, -1 when the building-scale record cannot be read
// or the work set cannot be allocated.
int KISO_MAIN();

// Pass 0 counts the foundation points (into zcmft.points), pass 1 fills them; direction 0
// takes the pieces running in X, 1 those running in Y (a pass starts with direction 0). A
// load-concentration list is one point carrying its members' loads once, at the first piece
// that names it; placed on more pieces it makes no further point, and pass 1 names it in the
// run log.
void Kisod_set(int pass, int direction);

// The twenty groups of pile lists of the horizontal resistance, from KST.
void kiso_group_set();

// Mode 1 allocates and zeroes the work set (0, or -1 with one run-log line per failed
// block); mode 0 frees it (0). The point count is kept.
int kiso_alloc(int mode);

// The kind byte of each pile type of every pile list (FTPIL 168 + t): byte 0 of the
// pile-type block the list names in the 2001 master set, 0 for numbers outside the master.
void kiso_kind_bytes();

// The three pile steps in order.
void kiso_pile();

// The foundation data check: every foundation-girder wall piece whose member number no
// foundation list names becomes a CHKRSL record.
void kiso_check();
// The check of one direction against the collected member numbers.
void kiso_check_put(int direction, const std::vector<int32_t>& collected, std::vector<int32_t>& reported);
