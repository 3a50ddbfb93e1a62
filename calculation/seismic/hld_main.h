// Horizontal load summation: the loads of the wall pieces standing on each frame line,
// storey by storey, from their member load records, kept in KW_SUI for the seismic step.
#pragma once

#include <cstdint>

#include "common/tables/kw_sui.h"

// The step: every record of every line and storey (lines without pieces with their
// identification fields and zeros). 0; -1 with error 10000 when the work array cannot be had.
int hld_main();
// Adds the loads of piece k of the element at (x, y, z), when it is a wall column, into the
// records of its line at storey z and, for the lower half of its wall weight, storey z - 1.
// sui holds count records. 0.
int hld_cell_loads(KwSui* sui, int32_t count, int16_t x, int16_t y, int16_t z, int k);
// WS, TL and NTL of every record, NTL summed from the top storey down. 0.
int hld_line_totals(KwSui* sui, int32_t count);
// The record of the line through (x, y) in a direction at a storey, by the grid counts of
// the calculation.
int hld_line_index(int16_t direction, int16_t x, int16_t y, int16_t storey);
