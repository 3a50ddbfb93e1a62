// Hit tests of the plan window: the grid cell or range of cells that one mouse gesture (a
// press and a release) designates, the node a merged node shares its point with, and the
// per-member settings items under a click or inside a band.
#pragma once

#include <cstdint>

#include "common/tables/wl_sqar.h"

// What the caller asks pick_cell for.
namespace pick_kind {
constexpr int16_t node = 1;
constexpr int16_t segment = 2;
constexpr int16_t wall_face = 4;  // the storey panel of a segment in an axis view
constexpr int16_t panel = 8;
}  // namespace pick_kind

constexpr uint32_t kPickMergeBits = 0xF0000000u;  // merge direction of a node

// Whether row `row` of the side panel (a level in the plan, a grid line in an axis view) is
// switched on.
bool pick_row_on(int row);
// Hit-tests kind over the gesture (press x, y, release x, y in framework pixels of the plan
// window). result receives two grid positions (x, y, level each), first preset to (1, 1, 1):
// 0 nothing found (also without a view scale), 1 a click (both corners the cell), 2 a band
// (first the low corner, second the high corner).
int16_t pick_cell(int16_t kind, const int16_t gesture[4], int16_t result[6]);
// The merged node nearest to the press point (by the point it shares with its partner):
// 1 with its grid position in cell, 0 when there is none.
int16_t pick_search_merged(const int16_t point[2], int16_t cell[3]);
// The settings record of grid position (x, y, level) among count loaded records, with its
// item count (at most the record's capacity) in items: nullptr for a cell that is not a
// segment, is merged away, or whose element number lies outside the records.
WlSqar* pick_settings_record(int x, int y, int level, WlSqar* records, int32_t count, int* items);
// Marks (selection bit of the kind flags) the settings items that the gesture designates in
// the loaded settings records (count records; a cell's element number outside them is
// skipped). Every mark of the other items is cleared first. 1 when an item was marked, else 0.
int16_t pick_search_members(const int16_t gesture[4], WlSqar* records, int32_t count);
