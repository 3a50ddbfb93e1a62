// Plan-grid tables of the output program: the grid cells, nodes, segments, slab panels and
// areas loaded once at start-up, the node and slab coordinates shifted so that the building
// and its cantilevers lie at 0 or above, the shift and the smallest storey height, and the
// frame-line and floor lists that the choice dialogs and the drawings use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/tables/a_seg.h"
#include "common/tables/idseg.h"
#include "common/tables/p_seg.h"
#include "common/tables/rcnt.h"
#include "common/tables/s_seg.h"
#include "common/tables/w_seg.h"
#include "common/tables/w_seg2.h"

// One entry of the frame-line list or the floor list.
struct PrintLineEntry {
  int16_t direction;  // frame lines: 0 from WSPY, 1 from WSPX; floors: the entry's index
  int16_t index;      // record number in its table (frame lines; 0 for floors)
  char name[8];       // the record's name, at most 7 bytes and a NUL
  int16_t selected;   // 1 = printed
};

// What to add to a shifted coordinate to get the stored one (every entry the same).
struct ShiftEntry {
  int32_t x, y, z;
};

inline constexpr int32_t kNoStoreyHeight = 9999999;  // smallest storey height before any pair

// A node cell has a node to move when its flag word is below this.
inline constexpr uint32_t kNodeFixedFlags = 0x10000000u;
// Flag bit of a panel cell that holds a slab panel.
inline constexpr uint32_t kPanelSlabFlag = 2;

struct GridState {
  Rcnt rcnt{};
  int32_t nx = 0, ny = 0, nz = 0;  // grid size from RCNT, negative counts as 0
  // The blocks (null until loaded) and the records each holds.
  IdSeg* cells = nullptr;
  PSeg* nodes = nullptr;         // shifted
  PSeg* stored_nodes = nullptr;  // as stored
  WSeg* segments = nullptr;
  WSeg2* segments2 = nullptr;
  SSeg* panels = nullptr;
  ASeg* areas = nullptr;
  ShiftEntry* shift = nullptr;
  int32_t cell_count = 0, node_count = 0, segment_count = 0, panel_count = 0, area_count = 0, shift_count = 0;
  int32_t min_storey_height = kNoStoreyHeight;
  // The two lists, made at start-up.
  PrintLineEntry* lines = nullptr;
  int32_t line_count = 0;
  PrintLineEntry* floors = nullptr;
  int32_t floor_count = 0;
};
GridState& outp_grid();

// Loads RCNT and the six plan-grid tables of the current project. 0, or: -1 no WKIBO record;
// -2, -3, -4, -44, -5, -6 a block could not be allocated (IDSEG, P_SEG and its copy, W_SEG,
// W_SEG2, S_SEG, A_SEG); -7, -8, -9, -99, -10, -11 the table has no record (in the same
// order). Blocks made before a failure stay for outp_free_tables. A block holds the records
// that RCNT counts and the table has, whichever are fewer.
int M_INIT();
// The name of the table whose failure M_INIT's result code tells ("" for another code).
const char* outp_init_table(int code);

// Shifts the node and slab coordinates and fills the shift table and the smallest storey
// height. False when the shift table cannot be allocated.
bool outp_shift_coordinates();

// The largest projection of a cantilever beyond the first X (Y) grid line toward negative
// x (y), 0 or more, from the shifted nodes.
void outp_cantilever_margins(int32_t* margin_x, int32_t* margin_y);

// The grid cell (x, y, storey), or null outside the grid or beyond the cells loaded.
IdSeg* outp_cell(int32_t x, int32_t y, int32_t k);
// The record a cell names in its table, or null when its index is outside the records loaded.
PSeg* outp_cell_node(const IdSeg* cell);
WSeg* outp_cell_segment(const IdSeg* cell);
SSeg* outp_cell_panel(const IdSeg* cell);

// Fills the frame-line list (WSPY records 0..Y spans, then WSPX records 0..X spans) and the
// floor list (WKAI records 0..storeys) of entries allocated by the caller; x_spans, y_spans and
// storeys are the counts of WKIBO.
void outp_build_line_list(PrintLineEntry* list, int x_spans, int y_spans);
void outp_build_floor_list(PrintLineEntry* list, int storeys);

// Entries of the two lists for the counts of WKIBO (negative counts as none).
int32_t outp_line_entries(int x_spans, int y_spans);
int32_t outp_floor_entries(int storeys);

// The level name (storey false) or storey name of WKAI record, or the name of a WSPX or WSPY
// record; "" when the record cannot be read. The names need not be terminated in the table.
std::string outp_wkai_name(int record, bool storey);
std::string outp_line_name(int16_t table, int record);

// Frees the seven table blocks and the shift table (those that exist).
void outp_free_tables();

// Forgets everything, freeing the blocks and lists (tests).
void outp_grid_reset();
