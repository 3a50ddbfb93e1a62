// Node coordinate tools: the default placement tool of the plan window and its cell setter,
// the node move, the merging of a node onto its neighbour and its undo, the restore of a
// line's points, the shift of a member run by a distance, and (crd_align.cpp) the
// straightening, angle correction, face alignment and measuring tools.
#pragma once

#include <cstdint>

#include "input/scr_command.h"

// Merge direction bits of a node: towards -x, +x, -y, +y (one at a time).
namespace merge_bit {
constexpr uint32_t minus_x = 0x10000000u;
constexpr uint32_t plus_x = 0x20000000u;
constexpr uint32_t minus_y = 0x40000000u;
constexpr uint32_t plus_y = 0x80000000u;
constexpr uint32_t any = 0xF0000000u;
}  // namespace merge_bit

constexpr int kCrdAreaCorners = 12;   // the area polygon closes itself at this corner
constexpr int32_t kCrdConstruction = 50000000;  // half length of a construction line, mm

// Default placement tool: applies the current edit mode to the picked cell or range on every
// level or line switched on in the side panel. -1 when nothing is picked, else 0.
int16_t crd_apply_tool(int16_t button, const int16_t rect[4]);
// The default cell setter: the mode's value and member bit written into (button 1) or cleared
// from (button 0) the record and flags of cell (x, y, level); level_offset 0 when the cell
// is on screen, which is then erased and drawn. Returns 0.
int16_t crd_default_cell_setter(int16_t button, const int16_t cell[3], int16_t level_offset);
// The current mode's overlay; the setter returns 1.
ScrOverlay crd_get_redraw_hook();
int16_t crd_set_redraw_hook(ScrOverlay hook);
// Release tools of commands 1001, 1004 and 1005. Return 0.
int16_t crd_move_node_tool(int16_t button, const int16_t rect[4]);
int16_t crd_restore_lines_tool(int16_t button, const int16_t rect[4]);
int16_t crd_move_by_distance_tool(int16_t button, const int16_t rect[4]);
// The two distances of a node move typed at the foot of the plan window: 1 with them in
// out, 0 when the entry was cancelled.
int16_t crd_ask_move_distance(const int16_t node[3], int32_t out[2]);
// Commands 1002 (mode 1, merge) and 1003 (mode 0, undo): a loop of its own. Returns 0.
int16_t crd_merge_nodes(int16_t mode);
// Merges node (x, y) onto its partner (x, y), a neighbouring node of the same line, on every
// level; a refused merge shows why and changes nothing. Returns 0.
int16_t crd_merge_check(const int16_t node[2], const int16_t partner[2]);
// Undoes the merge of node (x, y) on every level. Returns 0.
int16_t crd_merge_undo(const int16_t node[2]);
// Draws an arrow towards its partner over every merged node of the current level. Returns 0.
int16_t crd_draw_merge_arrows();
// Fits the small beams of every small-beam region of every level again after points moved.
// Returns 0.
int16_t crd_refit_after_move();

// Press tools of commands 1006, 1007, 1008 and 1009, 1010. Return 0.
int16_t crd_straighten_tool(int16_t button, const int16_t point[2]);
int16_t crd_line_angle_tool(int16_t button, const int16_t point[2]);
int16_t crd_face_align_tool(int16_t button, const int16_t point[2]);
int16_t crd_measure_distance_tool(int16_t button, const int16_t point[2]);
// Moves two picked nodes (x, y, level each) onto one grid line where a merged node that
// shares a record with one of them gives them one.
void crd_line_intersection(int16_t pair[2][3]);
// Straighten the points between a picked pair: in the plan and in an axis view. 1 when
// points moved, else 0.
int16_t crd_interpolate_line(int16_t pair[2][3]);
int16_t crd_interpolate_cross(int16_t pair[2][3]);
// Rotates the run between a picked pair by a typed angle about the first node. 1 when points
// moved, else 0.
int16_t crd_rotate_line(int16_t pair[2][3]);
// Sets (button 1: value, sign 1 for a typed minus) or clears (button 0) the face offsets of
// the grid line of segment cell on every level switched on; variant 0 walls, 1 beams.
// Returns 0.
int16_t crd_face_set(int16_t button, int16_t variant, const int16_t segment[3], int32_t value, int16_t sign);
// Overlay of commands 1008 and 1009.
int16_t crd_draw_face_offsets();
// Command 1012: the area measurement, a loop of its own. Returns 0.
int16_t crd_measure_area();
// Stores the tool variant and returns it.
int16_t crd_set_tool_variant(int16_t value);
int16_t crd_tool_variant();
