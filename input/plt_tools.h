// Plan-view tools: the member overview, the overview window, the node coordinates and moved
// nodes, the settings pick-up, the node editor and the slab division display.
#pragma once

#include <cstdint>

// What the overview window last showed: pixels per mm and the offsets of its mapping.
struct PltOverview {
  double scale = 0;
  int16_t offset_x = 0, offset_y = 0;
};
PltOverview& plt_overview();

// The label point of segment cell (x, y, level): the midpoint of its end nodes (a + (b - a)
// / 2, a the first) with the first end node's z, or with half_storey the z half-way down to
// the same node of the level below. False when an end node is missing.
bool plt_segment_point(int x, int y, int level, int32_t out[3], bool half_storey);

// View button 0: marks every member of hit_kind with its value word. Returns 0.
int16_t plt_member_overview(int16_t hit_kind, int16_t value_word);
// View button 6: the overview window. Returns 0.
int16_t plt_overview_window();
// Command 1014: shows the node coordinates. Returns 0.
int16_t plt_show_coordinates();
// Marks the nodes that lie off their grid lines (overlay of command 1001). Returns 0.
int16_t plt_mark_moved_nodes();
// Copies the settings of the member at the grid position into the open panel. Returns 0.
int16_t plt_pick_up_settings(const int16_t position[3]);
// Release tool of command 1011: a turning view of the members around the picked node, one
// step for every event, until a button goes down. Returns 0.
int16_t plt_node_view_tool(int16_t button, const int16_t rect[4]);
// Commands 62 and 69 (0, upper) and 410 (1, lower): the slab division. Returns 0.
int16_t plt_slab_division_display(int16_t lower);

// The end shifts of segment cell (x, y, level), as the face alignment stores them: pair 0
// the x and y shift of its start, pair 1 of its end, mm; zeros unless the segment's flags say
// it carries them. The last segment asked for is kept. Return 0.
int16_t plt_segment_values(int16_t pair, int16_t x, int16_t y, int16_t level, int16_t out[2]);
int16_t plt_segment_values(int16_t pair, const int16_t cell[3], int16_t out[2]);
// Forgets the kept segment: every full redraw and every tool that moves ends calls it.
void plt_reset_segment_cache();
// Sets the plan window up for labels: the view applied, clipped to the plan area, colour 19
// on background 0.
void plt_labels_on_plan();
