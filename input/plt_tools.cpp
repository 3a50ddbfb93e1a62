// Plan-view tools: the end shifts of segments; the other tools are not there yet and show nothing.
#include "input/plt_tools.h"

#include <cstring>

#include "input/mdr_draw.h"
#include "input/pld_view.h"

namespace {

// The one segment kept by plt_segment_values: its cell and its four shifts.
struct SegmentCache {
  bool valid = false;
  int16_t key[3] = {};
  int16_t shifts[4] = {};
};
SegmentCache g_segment;

}  // namespace

int16_t plt_member_overview(int16_t, int16_t) { return 0; }
int16_t plt_overview_window() { return 0; }
int16_t plt_show_coordinates() { return 0; }
int16_t plt_mark_moved_nodes() { return 0; }
int16_t plt_pick_up_settings(const int16_t*) { return 0; }
int16_t plt_node_edit_tool(int16_t, const int16_t*) { return 0; }
int16_t plt_slab_division_display(int16_t) { return 0; }

int16_t plt_segment_values(int16_t pair, int16_t x, int16_t y, int16_t level, int16_t out[2]) {
  out[0] = out[1] = 0;
  const IdSeg* c = pld_cell(x, y, level);
  const WSeg* w = pld_segment(x, y, level);
  if (!c || !w || !(c->flags & (segment_flag::end_shift | segment_flag::end_shift2)) || pair < 0 || pair > 1) return 0;
  const int16_t key[3] = {x, y, level};
  if (!g_segment.valid || std::memcmp(g_segment.key, key, sizeof key) != 0) {
    g_segment.valid = true;
    std::memcpy(g_segment.key, key, sizeof key);
    std::memcpy(g_segment.shifts, w->end_offset, sizeof g_segment.shifts);
  }
  out[0] = g_segment.shifts[2 * pair];
  out[1] = g_segment.shifts[2 * pair + 1];
  return 0;
}

int16_t plt_segment_values(int16_t pair, const int16_t cell[3], int16_t out[2]) {
  return plt_segment_values(pair, cell[0], cell[1], cell[2], out);
}

void plt_reset_segment_cache() { g_segment = SegmentCache{}; }
