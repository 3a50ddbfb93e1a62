// Element grid of the recognition program: the plan grid loaded at start-up (the driver's
// CalcGrid), one element per span cell numbered into IDSEG's ELM_REC, the element array
// WL_ELM that every step fills, and the load numbering after the wall step (KICNT).
#pragma once

#include <cstdint>

#include "common/tables/kicnt.h"
#include "common/tables/wkibo.h"
#include "common/tables/wl_elm.h"

struct AutoElements {
  WlElm* elms = nullptr;   // element n is record n of WL_ELM; count records
  int32_t count = 0;
  Wkibo wkibo{};           // the project record, kept for the window title
  Kicnt kicnt{};           // the counts of the last auto_count_elements
  WlElm scratch{};         // what ELMI gives where it has no element: zeros, refilled each time
};

AutoElements& auto_elements();
// Frees the element array and the plan grid and returns to the start values (tests).
void auto_reset_elements();

// The grid counts of the recognition: grid positions along x and y, and levels (RCNT +12,
// +16, +20).
int32_t auto_nx();
int32_t auto_ny();
int32_t auto_nz();

// Whether the grid-count record can describe a grid that the steps may index: nx and ny odd
// and at least 5, nz at least 1, nx * ny * nz within the IDSEG count, and the grid-line
// counts at +0 and +2 equal to (nx - 1) / 2 and (ny - 1) / 2.
bool auto_scale_sound();
// Whether every record index of the loaded cells lies inside its array: inside the margins a
// node's in P_SEG, a span cell's in W_SEG (and W_SEG2), a panel's in S_SEG; a margin cell's
// in A_SEG (it names a grid line or a level, or holds 0).
bool auto_records_sound();

// Numbers every span-position cell of the grid (ELM_REC), the cells of the lines along x
// first, margins included, and returns the element count.
int32_t auto_number_elements();

// Start-up: reads WKIBO, RCNT and CCPM, loads the plan grid, sets the view state of the
// progress window to the plan of the top level, numbers the element grid, allocates the
// element array, sets the window title and stores the run number, time, date and version in
// CCPM. 0; -1 after the failure text was shown in the fatal box and answered Cancel (arrays
// already allocated stay allocated).
int m_init();

// The element of grid position (x, y, z). A position outside the grid shows
// "ELMI Access Error 位置(x,y,z)" in the fatal box (OK ends the program) and gives the
// zero-filled scratch element; so does a cell whose element number lies outside the
// element array. Never nullptr.
WlElm* ELMI(int16_t x, int16_t y, int16_t z);
// Asks for the head of the element record of cell (x, y, z), its counts, neighbour table and
// first piece, ahead of a visit: the records lie 6480 bytes apart, too far for the processor
// to see the stride. Nothing for a position without an element.
void auto_fetch_element(int x, int y, int z);

// After the wall step: counts the elements (those of the array) and girder lines (on disk), numbers the load
// records of every piece and sub-girder, and writes KICNT record 0. Returns 0.
int auto_count_elements();
// Load numbers of the pieces of element number n: a column-type piece takes the next column
// load; a girder-type piece takes its girder line's GL_ELM record number, which is also
// written into that record's FRD.
void auto_number_loads(int32_t n);
// Numbers the sub-girder entries after the girder lines, cell by cell in grid order, and
// adds them to GIR_LOADS.
void auto_number_cga();
