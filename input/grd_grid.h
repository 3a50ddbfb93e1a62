// Floors and grid lines: inserting and deleting levels and grid lines with every table kept
// consistent, the floor copy, the data optimisation that compacts the node, segment and
// panel tables, and the resets that put the points back on the storey and span tables.
#pragma once

#include <cstdint>

#include "common/tables/a_seg.h"
#include "common/tables/idseg.h"
#include "common/tables/p_seg.h"
#include "common/tables/rcnt.h"
#include "common/tables/wkai.h"
#include "common/tables/wsp.h"

constexpr int kGrdMaxStoreys = 20;     // above-ground, basement and penthouse storeys together
constexpr int kGrdMergedPairs = 128;   // merged nodes kept across one structure change
constexpr int kGrdNameLength = 5;      // characters of a line or level name in A_SEG
constexpr int16_t kGrdCopyBandColour = 10;

// What a structure change removes or inserts.
namespace grd_axis {
constexpr int16_t x_line = 0;
constexpr int16_t y_line = 1;
constexpr int16_t level = 2;
}  // namespace grd_axis

// Side of a line change: the span after the line (right of an X line, above a Y line) or
// the span before it.
namespace grd_side {
constexpr int16_t before = 0;
constexpr int16_t after = 1;
}  // namespace grd_side

struct GrdState {
  int16_t merged[kGrdMergedPairs][4] = {};  // node x, y; partner x, y
  int16_t merged_count = 0;
  // Tests: the allocation with this number (counted from 0 since the reset) fails; -1 none.
  int32_t fail_allocation = -1;
  int32_t allocations = 0;
};

GrdState& grd_state();
// Back to the start values (tests).
void grd_reset_state();

// Release tool of command 901: button 1 inserts, 0 deletes at the picked line or level, then
// the kinds, special-load runs, masters and slab regions are brought in line with the new
// grid and the plan redrawn. Returns 0.
int16_t grd_floor_line_tool(int16_t button, const int16_t rect[4]);
// Deletes the level (view 1, 2) or grid line (view 0) at grid position (x, y, level) after
// the user's confirmation. 1 when the grid changed, else 0.
int16_t grd_delete_floor_or_line(int16_t view, const int16_t position[3]);
// Inserts a level (view 1, 2) or grid line (view 0) next to the grid position with the
// distance the user types. 1 when the grid changed, else 0.
int16_t grd_add_floor_or_line(int16_t view, const int16_t position[3]);
// Fills to (sized for the counts in the model's grid-count record) from from (of the old
// counts) without the removed level or the two removed columns or rows of a line: index is
// the level or the line's grid index, side which span goes with the line. Returns 0.
int16_t grd_copy_old_cells_delete(const Rcnt& old, const IdSeg* from, IdSeg* to, int16_t axis, int16_t index,
                                  int16_t side);
// Fills to from from around the inserted level or line: the new cells carry kind 8 and, when
// inside the grid, new record numbers counted on from the old record counts. Returns 0.
int16_t grd_copy_old_cells_add(const Rcnt& old, const IdSeg* from, IdSeg* to, int16_t axis, int16_t index,
                               int16_t side);
// After an insertion: names renumbered, every name record rewritten from the storey and span
// tables, new points placed on their lines and the old points after the insertion moved by
// offsets (x, y, z, mm). 0, or -1 when a table cannot be read into memory (reported).
int16_t grd_reset_all_coordinates(const int32_t offsets[3]);
// Mode 0 collects the merged nodes (at most 128) and releases every merge; mode 1 merges the
// collected nodes again at the same grid positions. Returns 0.
int16_t grd_keep_merged_nodes(int16_t mode);

// Press tool of command 902 (axis views): drags the storey under the press onto another
// storey and copies its members there. Returns 0.
int16_t grd_copy_floor_tool(int16_t button, const int16_t point[2]);
// Copies the members of grid position source onto target (another level, same x and y);
// the points stay. Returns 0.
int16_t grd_copy_cell(const int16_t source[3], const int16_t target[3]);
// Command 504: compacts the node, segment and panel tables. 1 when a table was compacted
// (and the model saved), 0 when every table was compact already.
int16_t grd_optimise_data();
// Command 505: every point back on the storey heights, then on the spans. 0, or -1 after an
// allocation failure (reported).
int16_t grd_reset_heights();
int16_t grd_reset_spans();
// After the span and storey editors, before the edited rows are written: the grid lines and
// levels follow the changed lengths. 0, or -1 when memory runs out (nothing changed).
int16_t grd_span_sums(const Wsp* x_lines, const Wsp* y_lines);
int16_t grd_story_sums(const Wkai* rows);
// The node record of grid position (x, y, level) of the open grid, nullptr when there is
// none.
PSeg* grd_node(int x, int y, int level);
// The name record (name and coordinate) of X line, Y line or level m (0-based) of the open
// grid; nullptr when there is none.
ASeg* grd_name_record(int16_t axis, int m);
// The grid positions of the current view without the wide range. Returns 0.
int16_t grd_view_cells(int16_t low[3], int16_t high[3]);
