// Plan-view tools: not there yet; they show nothing and change nothing.
#include "input/plt_tools.h"

int16_t plt_member_overview(int16_t, int16_t) { return 0; }
int16_t plt_overview_window() { return 0; }
int16_t plt_show_coordinates() { return 0; }
int16_t plt_mark_moved_nodes() { return 0; }
int16_t plt_pick_up_settings(const int16_t*) { return 0; }
int16_t plt_node_edit_tool(int16_t, const int16_t*) { return 0; }
int16_t plt_slab_division_display(int16_t) { return 0; }
