// Vertical shear reinforcement of walls (second half of step 5): for every wall element of
// at most 2,000 mm, the vertical bar area that the storey's required shear reinforcement
// ratio asks for over its length and the number of bars of its wall master; table KW_TATE.
#pragma once

#include <cstdint>

#include "common/tables/kw_yoko.h"
#include "common/tables/wsp.h"

struct PsTateState {
  KwYoko* yoko = nullptr;  // the first rn + rb KW_YOKO records
  Wsp* wspx = nullptr;     // the grid lines of constant x
  Wsp* wspy = nullptr;     // the grid lines of constant y
  int32_t storeys = 0, nx_lines = 0, ny_lines = 0;  // records held
};

PsTateState& ps_tate_state();
// Frees the work arrays and returns to the start values (tests).
void ps_tate_reset();

// The step's second half: read, calc, log. 0; -1 when the read failed.
int ps_tate_main();
// Clears KW_TATE, logs the step, reads KW_YOKO, WSPX and WSPY. 0; -1 after "===== (YOKO)
// Malloc Error! =====", "===== (XSPN) Malloc Error! =====" or "===== (YSPN) Malloc Error! =====".
int ps_tate_read();
// One KW_TATE record per wall element of every storey. 0.
int ps_tate_calc();
// Record of the wall element with wall-quantity record `number` and wall master `master`
// at `position` along line g of direction d in storey record r. 0 when filled; -1 when the
// wall is longer than 2,000 mm or its wall-quantity record does not exist.
int ps_tate_element(int32_t number, int32_t master, int position, int r, int g, KwTate& record, int d);
// Area of one vertical bar from the two sizes, cm2: the first alone, the second when the
// first is 0, their mean when both are given.
double ps_bar_area_pair(int16_t first, int16_t second);
// Frees the work arrays. 0.
int ps_tate_log();
