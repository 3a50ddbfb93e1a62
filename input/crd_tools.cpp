// Node coordinate tools: not there yet; the tools pick nothing and change nothing, and the
// tool variant is only kept.
#include "input/crd_tools.h"

namespace {
int16_t g_variant = 0;
}  // namespace

int16_t crd_apply_tool(int16_t, const int16_t*) { return -1; }
int16_t crd_move_node_tool(int16_t, const int16_t*) { return 0; }
int16_t crd_restore_lines_tool(int16_t, const int16_t*) { return 0; }
int16_t crd_move_by_distance_tool(int16_t, const int16_t*) { return 0; }
int16_t crd_merge_nodes(int16_t) { return 0; }
int16_t crd_draw_merge_arrows() { return 0; }
int16_t crd_straighten_tool(int16_t, const int16_t*) { return 0; }
int16_t crd_line_angle_tool(int16_t, const int16_t*) { return 0; }
int16_t crd_face_align_tool(int16_t, const int16_t*) { return 0; }
int16_t crd_measure_distance_tool(int16_t, const int16_t*) { return 0; }
int16_t crd_draw_face_offsets() { return 0; }
int16_t crd_measure_area() { return 0; }
int16_t crd_set_tool_variant(int16_t value) { return g_variant = value; }
int16_t crd_merge_check(const int16_t*, const int16_t*) { return 0; }
int16_t crd_merge_undo(const int16_t*) { return 0; }
int16_t crd_refit_after_move() { return 0; }
