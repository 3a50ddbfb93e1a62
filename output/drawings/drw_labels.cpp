// Segment and node label plans: the special loads, cantilever specials, node states, slab bar
// numbers and node movements of a floor over its members as thin lines, and the wall-column
// setting of every wall.
#include <cstdio>
#include <string>

#include "output/drawings/drw_generate.h"
#include "output/drawings/drw_plan.h"
#include "output/drawings/drw_prim.h"
#include "output/report/item_work.h"
#include "output/shell/outp_grid.h"

namespace {

constexpr int kSpecialLoads = 14, kCantileverSpecials = 15, kNodeStates = 16, kSlabBars = 17, kNodeMoves = 22;
constexpr uint32_t kSpecialLoadBits = 0xF0;  // placement attributes 0 to 3

bool drw_labels_checking(int printer, int mode) { return printer == 0 && mode == drw_mode::check; }

// "a[h]/b/c/d" of the four special-load entries: each list number unsigned, its further-span
// count in brackets when not 0.
std::string special_loads(const WSeg& w) {
  std::string out;
  for (int i = 0; i < 4; ++i) {
    char part[32];
    uint32_t v = static_cast<uint32_t>(w.special_load[i]);
    std::snprintf(part, sizeof part, "%ld", static_cast<long>(v & 0xFFFF));
    if (i > 0) out += '/';
    out += part;
    int16_t high = static_cast<int16_t>(v >> 16);
    if (high != 0) {
      std::snprintf(part, sizeof part, "[%d]", high);
      out += part;
    }
  }
  return out;
}

// A segment label: on screen the segment's line with it, on paper the label alone, beside the
// thin line of the frame.
void segment_label(DrwContext& c, int printer, int mode, plat::Dc* dc, const DrwPoint seg[2], const char* text) {
  if (printer == 0)
    drw_screen_member_line(c, mode, dc, seg, text, plat::PenStyle::solid, 1);
  else
    drw_line_value(c, printer, mode, dc, seg, text, 1);
}

// A node label, left aligned: on screen up pixels above the node's point (painting), on paper
// paper_up mm above it in the size class.
void node_label(DrwContext& c, int printer, int mode, plat::Dc* dc, const DrwPoint& node, const char* text, int up,
                double paper_up, int size_class) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s", text);
  if (printer != 0) {
    PrnPoint p;
    drw_to_paper(c, 1, &node, &p);
    drw_label(c, 0, size_class, p.x, p.y + paper_up, buf);
  } else if (mode == drw_mode::paint) {
    plat::Point p;
    drw_to_screen(c, 1, &node, &p);
    drw_screen_text(c, dc, 0, p.x, p.y - up, buf, 10);
  }
}

// The segment labels of the slab bar and special-load plans.
int32_t segment_labels(DrwContext& c, int printer, int mode, plat::Dc* dc, int kind_index) {
  int32_t result = -1;
  bool found = false;
  drw_each_span(c, [&](int32_t x, int32_t y) {
    if (found) return;
    const IdSeg* cell = outp_cell(x, y, c.index);
    const WSeg* w = outp_cell_segment(cell);
    if (w == nullptr) return;
    std::string text;
    if (kind_index == kSlabBars) {
      if (w->slab_bar <= 0) return;
      text = std::to_string(w->slab_bar);
    } else {
      if (!(cell->flags & kSpecialLoadBits)) return;
      text = special_loads(*w);
    }
    if (drw_labels_checking(printer, mode)) {
      found = true;
      return;
    }
    DrwPoint seg[2];
    if (!drw_span_nodes(x, y, c.index, seg)) return;
    segment_label(c, printer, mode, dc, seg, text.c_str());
    result = 1;
  });
  return found ? 1 : result;
}

// The node labels of the cantilever special, node-state and node-movement plans.
int32_t node_labels(DrwContext& c, int printer, int mode, plat::Dc* dc, int kind_index) {
  const GridState& g = outp_grid();
  int32_t result = -1;
  char text[3][32];
  for (c.gy = 1; c.gy < g.ny - 1; c.gy += 2)
    for (c.gx = 1; c.gx < g.nx - 1; c.gx += 2) {
      const IdSeg* cell = outp_cell(c.gx, c.gy, c.index);
      const PSeg* node = outp_cell_node(cell);
      if (node == nullptr) continue;
      const DrwPoint at{node->x, node->y, node->z};
      if (kind_index == kCantileverSpecials) {
        if (node->special_list[0] <= 0 && node->special_list[1] <= 0) continue;
        if (drw_labels_checking(printer, mode)) return 1;
        std::snprintf(text[0], sizeof text[0], "%d/%d", node->special_list[0], node->special_list[1]);
        node_label(c, printer, mode, dc, at, text[0], 0, 0, 1);
      } else if (kind_index == kNodeStates) {
        const char* state = (cell->flags & node_flag::state_x) ? "Ｘ" : (cell->flags & node_flag::state_y) ? "Ｙ" : nullptr;
        if (state == nullptr) continue;
        if (drw_labels_checking(printer, mode)) return 1;
        node_label(c, printer, mode, dc, at, state, 0, 0, 0);
      } else {
        // The node as entered against its grid lines and level, all unshifted.
        if (g.stored_nodes == nullptr) continue;
        const PSeg& stored = g.stored_nodes[cell->record];
        long dx = stored.x - drw_name_coordinate(c.gx, 0, 0);
        long dy = stored.y - drw_name_coordinate(0, c.gy, 0);
        long dz = stored.z - drw_name_coordinate(0, 0, c.index);
        if (dx == 0 && dy == 0 && dz == 0) continue;
        if (drw_labels_checking(printer, mode)) return 1;
        std::snprintf(text[0], sizeof text[0], "%-ld", dx);
        std::snprintf(text[1], sizeof text[1], "%-ld", dy);
        std::snprintf(text[2], sizeof text[2], "%-ld", dz);
        node_label(c, printer, mode, dc, at, text[0], 15, 3.5, 0);
        node_label(c, printer, mode, dc, at, text[1], 5, 1.0, 0);
        node_label(c, printer, mode, dc, at, text[2], -5, -1.5, 0);
      }
      result = 1;
    }
  return result;
}

}  // namespace

int32_t drw_misc_plan(DrwContext& c, int printer, int mode, plat::Dc* dc) {
  if (printer == 0 && mode == drw_mode::paint) drw_grid_lines(c, printer, dc, c.category, c.index);
  const ItemWork* w = itw_row(c.row);
  int kind_index = drw_kind_index(w != nullptr ? w->field_count : 0);  // the row's item code
  int32_t result = drw_plain_frame(c, printer, mode, dc, 1) ? 1 : -1;
  int32_t labels = -1;
  switch (kind_index) {
    case kSlabBars:
    case kSpecialLoads:
      labels = segment_labels(c, printer, mode, dc, kind_index);
      break;
    case kCantileverSpecials:
    case kNodeStates:
    case kNodeMoves:
      labels = node_labels(c, printer, mode, dc, kind_index);
      break;
    default:
      break;
  }
  return labels == 1 ? 1 : result;
}

int32_t drw_wall_column_plan(DrwContext& c, int printer, int mode, plat::Dc* dc) {
  static const char* const kSettings[4] = {"X<->X", "0<->X", "X<->0", "0<->0"};
  if (printer == 0 && mode == drw_mode::paint) drw_grid_lines(c, printer, dc, c.category, c.index);
  int32_t result = -1;
  bool found = false;
  drw_each_span(c, [&](int32_t x, int32_t y) {
    if (found || !(drw_cell_flags(x, y, c.index) & segment_flag::wall)) return;
    if (drw_labels_checking(printer, mode)) {
      found = true;
      return;
    }
    DrwPoint seg[2];
    if (!drw_span_nodes(x, y, c.index, seg)) return;
    const WSeg* w = outp_cell_segment(outp_cell(x, y, c.index));
    int32_t setting = w != nullptr ? w->wall_column : -1;
    // A setting outside the four has no label.
    drw_named_member(c, printer, mode, dc, seg, setting >= 0 && setting < 4 ? kSettings[setting] : "", 2, 2);
    result = 1;
  });
  return found ? 1 : result;
}
