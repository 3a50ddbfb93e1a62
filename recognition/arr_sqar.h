// Arrangement data: the per-member settings of the engineer (WL_SQAR, one record per element
// and one item per piece) carried over onto the pieces the wall step rebuilt, the records
// rebuilt from the pieces with a 3-D outline of each piece, and the column references of the
// foundation load groups (KSLIST) renumbered when column load numbers moved.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "common/tables/wl_elm.h"
#include "common/tables/wl_sqar.h"

// The arrangement step itself is arr_main (recognition/auto_steps.h): 0, or -1 when memory
// for the records runs out (WL_SQAR is then left as it was).

// The record of one element cell: its items with the piece settings and outlines, the
// foundation columns' load numbers, and the renumbering pairs of foundation columns whose
// load number moved since the last run (saved: per piece of the element, the COL_LOAD its
// old item had, 0 for none; or nullptr). Returns 0.
int arr_make_sqar(int16_t x, int16_t y, int16_t z, const WlElm& elm, WlSqar& record, const int16_t* saved);

// Records of WL_SQAR the step holds at a time (tests; 0 or less: the usual number).
void arr_set_run_records(int32_t records);

// The renumbering pairs (old column load number + 1, new + 1) of the step.
struct ArrState {
  std::vector<std::pair<int16_t, int16_t>> pairs;
};
ArrState& arr_state();
void arr_reset();
