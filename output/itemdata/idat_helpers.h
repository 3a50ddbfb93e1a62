// Item data helpers of the calculation-result builders: the bar area of a bar position, the
// span label of a wall group, and the table of totals per frame line and storey.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/tables/wt_elm.h"

// Area in cm2 of one bar position: the area of one bar of size (the D number; an unknown size
// counts as D10) times the arrangement factor (1: 1; 2 or 3: 2; else 0).
double idat_bar_area(int arrangement, int size);

// Bytes a span label may take: two grid-line names of 8 bytes, " - " and the NUL.
inline constexpr size_t kIdatSpanLabel = 20;

// Writes the span label of a wall-group element, "%s - %s" of the grid lines on either side of
// its span (WSPX for an element along x, WSPY along y), into text of size bytes. 0.
int idat_wall_group_label(char* text, size_t size, const WtElm& element);

// The per-line totals: one float per (frame line, storey), held program-wide between its
// creation and bret_free_groups.
struct IdatTotals {
  float* values = nullptr;
  size_t count = 0;
  int32_t lines_y = 0, storeys = 0;  // the RCNT counts the slots are laid out by
};
IdatTotals& idat_totals();

// The slot of (direction, grid x, grid y, storey): storeys x (line + Y lines x direction) +
// storey, line the frame line through the position; -1 outside the array.
int64_t idat_line_slot(int direction, int x, int y, int storey);

// Creates the zero-filled totals array from the plan grid's RCNT counts. 0, or -1 ("sui malloc
// error" in the run log) when no memory was had.
int idat_line_totals_alloc();

// Adds S_S of every column-type piece of the elements on each frame line and storey into the
// totals. 0.
int idat_line_totals_fill();

// Frees the block held in the program's group-buffer slot: the per-line totals. 0.
int bret_free_groups();
