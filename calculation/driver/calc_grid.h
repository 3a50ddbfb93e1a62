// Plan grid of the calculation program: the grid counts, the status record and the six
// plan-grid arrays, loaded once at the program's start and held for the whole run, with the
// checked accessors that turn a grid position into its cell and a cell into its record.
#pragma once

#include <cstdint>

#include "common/tables/a_seg.h"
#include "common/tables/ccpm.h"
#include "common/tables/idseg.h"
#include "common/tables/p_seg.h"
#include "common/tables/rcnt.h"
#include "common/tables/s_seg.h"
#include "common/tables/w_seg.h"
#include "common/tables/w_seg2.h"

constexpr int kCalcSteps = 13;  // check states of the Computation dialog, steps 0 to 12

struct CalcGrid {
  Rcnt rcnt{};          // grid counts nx, ny, nz and the record counts of the grid tables
  Ccpm ccpm{};          // the status record; done_bits are the completion bits
  IdSeg* idseg = nullptr;
  PSeg* pseg = nullptr;
  WSeg* wseg = nullptr;
  WSeg2* wseg2 = nullptr;  // one per W_SEG record
  SSeg* sseg = nullptr;
  ASeg* aseg = nullptr;
  int16_t project = 0;     // the program's project number
  int16_t presets[kCalcSteps] = {};  // preset check states of the dialog
};

// The grid of the run.
CalcGrid& calc_grid();
// Frees the arrays and returns to the start values (tests).
void calc_reset_grid();

// Allocates the six plan-grid arrays zero-filled, in the order IDSEG, P_SEG, W_SEG, W_SEG2,
// S_SEG, A_SEG, with the counts of the grid-count record, then reads each whole from record
// 0 in the same order. The first array that cannot be had is reported ("idseg malloc
// error", ... "a_seg malloc error"); then a table without records, a negative count, or a
// cell count below the cells of the grid, as "IDSEG Undefined", ... "A_SEG Undefined".
// Arrays already allocated stay. 0, or -1 after the one report.
int calc_grid_load(int (*report)(const char* text));
// Frees the plan-grid arrays, A_SEG too unless keep_names.
void calc_grid_free(bool keep_names);

// Grid counts: cells along x, along y, and levels.
int32_t calc_nx();
int32_t calc_ny();
int32_t calc_nz();

// The cell of grid position (x, y, z), nullptr outside the grid or while no grid is loaded.
IdSeg* calc_cell(int x, int y, int z);
// The record of a cell in its table, nullptr when the cell's record index lies outside the
// table's loaded count.
PSeg* calc_cell_pseg(const IdSeg* cell);
WSeg* calc_cell_wseg(const IdSeg* cell);
WSeg2* calc_cell_wseg2(const IdSeg* cell);
SSeg* calc_cell_sseg(const IdSeg* cell);

// Asks the processor for the start of the element record of the cell a few cells after
// cell, so that a pass over every element need not wait for each record in turn (they lie
// 6,480 bytes apart). A hint only: nothing is read or changed.
void calc_prefetch_ahead(const IdSeg* cell);

// Calls visit(x, y, z, cell) for every segment cell that takes part in the calculation (not
// merged away by a node merge), level by level from the lowest, then by y and x.
template <typename F>
void calc_each_segment(F visit) {
  for (int z = 0; z < calc_nz(); ++z)
    for (int y = 0; y < calc_ny(); ++y)
      for (int x = 0; x < calc_nx(); ++x) {
        IdSeg* cell = calc_cell(x, y, z);
        if (cell && cell->kind == cell_kind::segment && !(cell->flags & segment_flag::merged_away)) {
          calc_prefetch_ahead(cell);
          visit(x, y, z, *cell);
        }
      }
}
