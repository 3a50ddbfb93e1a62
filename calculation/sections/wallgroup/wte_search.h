// Neighbour searches over the members of one wall group: the WT_ELM records of one frame line,
// read in one piece in table order (floor ascending, then position along the line). Given a
// member a, each search finds a related member of the same line: the wall on it in the storey
// above, the wall under it, the girders at its two sides, the narrow walls at the ends of a
// girder's extended span.
//
// Members are named by their index in the array. An index result of 0 means none, so the
// first member is never reported. A side mask has bit 1 for the first side (the member before,
// at the lower position) and bit 2 for the second; a side's output index is written only when
// its bit is set, so the caller initialises it. A member a outside 0..count − 1 finds nothing
// and nothing is read. The searches allocate nothing and touch nothing but their outputs.
#pragma once

#include <cstdint>

#include "common/tables/wt_elm.h"

// The building's storey counts for the run: storeys above ground rn and basement storeys rb.
// Floors above rn + rb are penthouse storeys, which the searches with the all-storeys flag 0
// pass over. The calculation driver sets them when it loads the building.
struct WteState {
  int32_t rn = 0;
  int32_t rb = 0;
};

WteState& wte_state();
void wte_reset();

// The first wall or narrow wall of the storey above a whose axis x (second end) lies less than
// 450 mm from a's first axis end x; 0 when none. all_storeys 0 skips the penthouse storeys.
int16_t wte_next_storey(const WtElm* e, int16_t count, int16_t a, int32_t all_storeys);
// The same for walls (kind 0) alone.
int16_t wte_next_storey_k0(const WtElm* e, int16_t count, int16_t a, int32_t all_storeys);
// The first wall of the storey above a with its lower-left x, or else its lower-right x,
// strictly between a's upper-left and upper-right x; 0 when none.
int16_t wte_next_storey_ovl(const WtElm* e, int16_t count, int16_t a, int32_t all_storeys);
// The first wall of the storey below a whose axis x lies less than 450 mm from a's first axis
// end x; 0 when none. Every storey is searched.
int16_t wte_prev_storey(const WtElm* e, int16_t count, int16_t a);

// Side mask of the girders of a's storey, at the neighbouring positions, whose ends lie within
// 5 mm of a's lower corners; the first of each side counts.
int32_t wte_side_pair(const WtElm* e, int16_t count, int16_t a, int16_t* first, int16_t* second);
// Side mask of the girders beside the wall under a, then, for a side still open, of the
// girders of the storey below whose ends lie within 5 mm of a's lower corners.
int32_t wte_side_pair_prev(const WtElm* e, int16_t count, int16_t a, int16_t* first,
                           int16_t* second);

// Side mask (no indices) of the narrow walls of girder a's storey whose axis x lies at an end
// of a's span extended by its end extensions (their projection on the line when a is
// inclined): the difference, truncated to whole millimetres, below 5.
int32_t wte_end_narrow_walls(const WtElm* e, int16_t a, int16_t count);
