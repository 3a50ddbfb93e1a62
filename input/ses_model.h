// Plan grid model: the input program's model of the building. For every level a grid of
// cells laid over the grid lines points to node, segment and panel records; the grid-count
// record gives the sizes, the project record the name and counts, the status record the
// completion bits. The arrays live while the project is open.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/tables/a_seg.h"
#include "common/tables/ccpm.h"
#include "common/tables/idseg.h"
#include "common/tables/p_seg.h"
#include "common/tables/rcnt.h"
#include "common/tables/s_seg.h"
#include "common/tables/w_seg.h"
#include "common/tables/w_seg2.h"
#include "common/tables/webase.h"
#include "common/tables/wkibo.h"

// Kind of the cell at (x, y) by the parities of its indices: 4 panel, 2 segment, 1 node.
inline uint8_t ses_cell_kind(int x, int y) {
  static constexpr uint8_t kKinds[4] = {cell_kind::panel, cell_kind::segment, cell_kind::segment,
                                        cell_kind::node};
  return kKinds[(x & 1) + 2 * (y & 1)];
}

// The model: the six arrays (iimalloc, null while not allocated) and the three records.
struct SesModel {
  IdSeg* cells = nullptr;
  PSeg* nodes = nullptr;
  WSeg* segments = nullptr;
  WSeg2* segments2 = nullptr;
  SSeg* panels = nullptr;
  ASeg* names = nullptr;
  Rcnt rcnt{};
  Wkibo project{};
  Ccpm status{};
};

SesModel& ses_model();

// One of the model's six arrays: its table, where it lies (null while not allocated), its
// record count by the grid-count record and its record size.
struct SesArray {
  int16_t table;
  void* data;
  int32_t count;
  size_t size;
};
// The six arrays in the order they are read and saved: cells, nodes, segments, segments' second
// records, panels, names.
std::array<SesArray, 6> ses_model_arrays();

// Entry of cell (x, y, level) in the cell array of the current grid.
inline int32_t ses_cell_index(int x, int y, int level) {
  const Rcnt& r = ses_model().rcnt;
  return x + r.cells_x * (y + r.cells_y * level);
}

// The output scale record takes the project record's storey and span counts.
void ses_scale_counts(const Wkibo& project, Webase& scale);

// The report's pages and the output program's status bar show the output scale record's own
// project name; while it is blank (until the output scale form fills it) it takes the name
// the project goes by. True when it was blank and now holds the name.
bool ses_fill_report_name(Webase& scale, const std::string& name);

// Sets the grid sizes and the record counts of rcnt from its nx, ny and levels.
void ses_grid_counts(Rcnt& rcnt);

// Opens the model of the selected project, or creates it through the building-scale dialog:
// 0 on success, -1 when an array cannot be allocated (after the error report), -2 when the
// dialog of a new project ends without a name, -3 when a table of the project does not fit its
// layout or a plan is there without its scale record (after a notice naming the table).
int16_t ses_open_model();
// Sets kind and record index of every cell of the current grid. Returns 0.
int16_t ses_number_cells();
// Writes the arrays from record 0 with the counts of the grid-count record, stopping quietly
// at the first array not allocated; then the grid-count record, the status record and the
// current project number; then the tables are closed and the save committed, so that it stands
// whole or not at all. Returns 0.
int16_t ses_save_model();
// Closes the list and storey-wise windows and frees the arrays and the side panel's list;
// safe on a partly allocated model. Returns 0.
int16_t ses_free_model();
