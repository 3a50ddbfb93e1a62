// Node coordinate tools: the default placement tool of the plan window, the node moves and
// merges, straightening, angle correction, face alignment and measurement.
#pragma once

#include <cstdint>

// Default placement tool: applies the current edit mode to the picked cells on every level
// or line switched on. -1 when nothing is picked, else 0.
int16_t crd_apply_tool(int16_t button, const int16_t rect[4]);
// Release tools of commands 1001, 1004 and 1005.
int16_t crd_move_node_tool(int16_t button, const int16_t rect[4]);
int16_t crd_restore_lines_tool(int16_t button, const int16_t rect[4]);
int16_t crd_move_by_distance_tool(int16_t button, const int16_t rect[4]);
// Commands 1002 (mode 1, merge) and 1003 (mode 0, undo): a loop of its own. Returns 0.
int16_t crd_merge_nodes(int16_t mode);
// Draws an arrow over every merged node of the current level. Returns 0.
int16_t crd_draw_merge_arrows();
// Press tools of commands 1006, 1007, 1008 and 1009, 1010.
int16_t crd_straighten_tool(int16_t button, const int16_t point[2]);
int16_t crd_line_angle_tool(int16_t button, const int16_t point[2]);
int16_t crd_face_align_tool(int16_t button, const int16_t point[2]);
int16_t crd_measure_distance_tool(int16_t button, const int16_t point[2]);
// Overlay of commands 1008 and 1009.
int16_t crd_draw_face_offsets();
// Command 1012: the area measurement, a loop of its own. Returns 0.
int16_t crd_measure_area();
// Stores the tool variant and returns it.
int16_t crd_set_tool_variant(int16_t value);
// Merges node (x, y) onto its partner (x, y), a neighbouring node of the same line, on every
// level. Returns 0.
int16_t crd_merge_check(const int16_t node[2], const int16_t partner[2]);
// Undoes the merge of node (x, y) on every level. Returns 0.
int16_t crd_merge_undo(const int16_t node[2]);
// Fits the small beams of every small-beam region of every level again after points moved.
// Returns 0.
int16_t crd_refit_after_move();
