// Member tools of the plan editor: node states, cantilever beams, cantilever and lower
// cantilever slabs, special loads over runs of spans, and the labels that show them.
#include "input/mbt_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "calculation/driver/geometry/geo_plane.h"
#include "common/framework/fw_boxes.h"
#include "common/framework/fw_draw.h"
#include "common/framework/fw_events.h"
#include "common/framework/fw_slots.h"
#include "common/framework/fw_text.h"
#include "common/framework/v3d_view.h"
#include "common/platform/text.h"
#include "input/crd_tools.h"
#include "input/grd_grid.h"
#include "input/mdr_draw.h"
#include "input/pick_hit.h"
#include "input/pld_view.h"
#include "input/plt_tools.h"
#include "input/scr_command.h"
#include "input/scr_status.h"
#include "input/ses_model.h"
#include "input/ses_state.h"
#include "input/wvp_panel.h"

namespace {

constexpr int16_t kMbtToolsPlanSlot = 0;
constexpr int16_t kLabelColour = 19;
constexpr int16_t kMbtToolsLineColour = 1;
constexpr int16_t kEndCircle = 16;
constexpr int kSpecialFirstVariant = 3;
constexpr double kMbtToolsRadian = 0.017453292519943295;

bool merged(const IdSeg* c) { return (c->flags & merge_bit::any) != 0; }

// Draws only at level offset 0, so a setter run with another offset changes the data without
// touching the screen. Setters call it with mode 0 before a change and mode 1 after it.
void mbt_tools_member_draw(ScrMemberDraw draw, int16_t mode, const int16_t cell[3], int16_t level_offset) {
  if (level_offset == 0 && draw) draw(mode, cell);
}

bool screen_of(const int32_t w[3], int16_t out[2]) { return v3d_project(w, out) == 0; }

// The cells of the view, for the overlays.
template <typename F>
void each_shown(F f) {
  int16_t lo[3], hi[3];
  pld_view_cell_range(lo, hi);
  for (int l = lo[2]; l <= hi[2]; ++l)
    for (int y = lo[1]; y <= hi[1]; ++y)
      for (int x = lo[0]; x <= hi[0]; ++x)
        if (const IdSeg* c = pld_cell(x, y, l)) f(x, y, l, *c);
}

// Run before the label loops: they project points through the scene filled here and write opaque
// text, which needs both colours.
void label_colours() {
  fw_select_slot(kMbtToolsPlanSlot);
  pld_fill_scene();
  fw_set_colour(kLabelColour);
  fw_set_bkcolour(0);
}

// The cantilever-slab tools: the side blocks of W_SEG (flag 0x8) or of W_SEG2 (flag 0x400).
int16_t cantilever_slab(int16_t button, const int16_t cell[3], int16_t level_offset, uint32_t flag,
                        CantileverSlabBlock* blocks, ScrMemberDraw draw) {
  IdSeg* c = pld_cell(cell[0], cell[1], cell[2]);
  // Every check down to the first draw returns with the record and the screen unchanged.
  if (!c || !blocks || (c->flags & segment_flag::merged_away)) return 0;
  const int32_t side = wvp_item_value(0);
  if (side < 0 || side > 1) return 0;  // a segment has two sides
  CantileverSlabBlock& b = blocks[side];
  // Removal asks for no wall or beam, so a slab can still be taken off once its member is gone.
  if (button != 1) {
    // Mode 0 has to run while the old values are still stored: the draw routine is given only the
    // cell and must find the old shape in its record.
    mbt_tools_member_draw(draw, 0, cell, level_offset);
    // slab_list is one-based with 0 for an empty slot, so clearing it is enough; the other fields
    // keep their values. The cell flag covers both sides: while side 1 still holds list 3,
    // clearing side 0 leaves the flag set.
    b.slab_list = 0;
    if (blocks[0].slab_list == 0 && blocks[1].slab_list == 0) c->flags &= ~flag;
    mbt_tools_member_draw(draw, 1, cell, level_offset);
    return 0;
  }
  if (!(c->flags & (segment_flag::wall | segment_flag::beam))) return 0;
  const int32_t projection = wvp_item_value(5);
  if (projection <= 0) return 0;
  int32_t length = wvp_item_value(4);
  // A length of 0 means the rest of the segment after the start distance: 6000 with a start of 500
  // gives 5500. A start at or past the end leaves nothing and is rejected by the next test.
  if (length == 0) length = mbt_segment_length(cell) - wvp_item_value(3);
  if (length <= 0) return 0;
  mbt_tools_member_draw(draw, 0, cell, level_offset);
  c->flags |= flag;
  b.side = static_cast<int16_t>(wvp_item_value(1));
  b.slab_list = static_cast<int16_t>(wvp_item_value(2) + 1);
  b.start = static_cast<int16_t>(wvp_item_value(3));
  b.length = static_cast<int16_t>(length);
  b.projection = static_cast<int16_t>(projection);
  b.panel_value = wvp_item_value(6);
  mbt_tools_member_draw(draw, 1, cell, level_offset);
  return 0;
}

// Labels of the cantilever slabs of the shown cells with flag, from blocks(cell).
template <typename Blocks>
void slab_labels(uint32_t flag, Blocks blocks) {
  label_colours();
  each_shown([&](int x, int y, int l, const IdSeg& c) {
    if (c.kind != cell_kind::segment || (c.flags & segment_flag::merged_away) || !(c.flags & flag)) return;
    const CantileverSlabBlock* b = blocks(x, y, l);
    int32_t w[3];
    int16_t s[2];
    if (!b || !plt_segment_point(x, y, l, w, false) || !screen_of(w, s)) return;
    // The second side's label is set 16 off the first, so both can be read; list 3 on side 1 shows
    // as Z2:3.
    for (int e = 0; e < 2; ++e)
      if (b[e].slab_list != 0)
        fw_text_opaque(static_cast<int16_t>(s[0] - 12), static_cast<int16_t>(s[1] - 16 * e),
                       plat::sformat("Z%1d:%d", e + 1, b[e].slab_list).c_str());
  });
}

void set_pos(int16_t out[3], int x, int y, int l) {
  out[0] = static_cast<int16_t>(x), out[1] = static_cast<int16_t>(y), out[2] = static_cast<int16_t>(l);
}

bool mbt_tools_inside_plan(const FwEvent& ev) {
  const WindowSlot* plan = fw_slot(kMbtToolsPlanSlot);
  return ev.slot == kMbtToolsPlanSlot && ev.x >= 0 && ev.y >= 0 && ev.x < plan->width && ev.y < plan->height;
}

// The rubber band of the removal: until the right button goes up (the mouse captured).
bool removal_band(const int16_t point[2], int16_t rect[4]) {
  // ev refers to the session's own event record, so after the loop it still holds the release,
  // which gives the last corner and the inside test.
  FwEvent& ev = ses_state().event;
  fw_set_xor(1);
  fw_set_colour(kMbtToolsLineColour);
  bool drawn = false;
  int16_t to[2] = {point[0], point[1]};
  // The pointer may lie on either side of the press: a press at (300, 200) and a pointer at (250,
  // 260) give a box at (250, 200), 50 by 60.
  auto box = [&]() {
    const int16_t x = std::min(point[0], to[0]), y = std::min(point[1], to[1]);
    fw_box(x, y, static_cast<int16_t>(std::abs(to[0] - point[0])), static_cast<int16_t>(std::abs(to[1] - point[1])));
  };
  fw_capture(1, kMbtToolsPlanSlot);
  while (fw_wait_event(&ev) != ev_right_up) {
    if (ev.code != ev_move || ev.slot != kMbtToolsPlanSlot) continue;
    if (drawn) box();
    to[0] = ev.x, to[1] = ev.y;
    box();
    drawn = true;
  }
  fw_capture(0, kMbtToolsPlanSlot);
  // An XOR box vanishes only when it is drawn again in the same place, mode and colour, so both
  // are set again before the last one is wiped.
  fw_set_xor(1);
  fw_set_colour(kMbtToolsLineColour);
  if (drawn) box();
  fw_set_xor(0);
  rect[0] = point[0], rect[1] = point[1], rect[2] = ev.x, rect[3] = ev.y;
  return mbt_tools_inside_plan(ev);
}

// The node drag of the placement: start node under the press, end node under the pointer,
// a line with a filled circle at each end (XOR). False when the release is not over the plan.
bool node_drag(const int16_t point[2], int16_t start[6], int16_t end[6]) {
  FwEvent& ev = ses_state().event;
  const int16_t at[4] = {point[0], point[1], point[0], point[1]};
  pick_cell(pick_kind::node, at, start);
  // A press and release without a move leaves end equal to start, which mbt_special_load_tool
  // reads as a single segment.
  std::copy(start, start + 6, end);
  int16_t a[2] = {0, 0}, b[2];
  int32_t w[3] = {0, 0, 0};
  if (const PSeg* n = pld_node(start[0], start[1], start[2])) w[0] = n->x, w[1] = n->y, w[2] = n->z;
  pld_fill_scene();
  v3d_project(w, a);
  fw_set_xor(1);
  fw_set_colour(kMbtToolsLineColour);
  fw_ellipse(a[0], a[1], kEndCircle, kEndCircle);
  bool drawn = false;
  auto line = [&]() {
    fw_line(a[0], a[1], b[0], b[1]);
    fw_ellipse(b[0], b[1], kEndCircle, kEndCircle);
  };
  fw_capture(1, kMbtToolsPlanSlot);
  while (fw_wait_event(&ev) != ev_left_up) {
    if (ev.code != ev_move || ev.slot != kMbtToolsPlanSlot) continue;
    const int16_t g[4] = {ev.x, ev.y, ev.x, ev.y};
    int16_t found[6];
    if (pick_cell(pick_kind::node, g, found) == 0) {
      // Away from any node the end falls back to the start, while the band stays on screen. b and
      // drawn are untouched, so the next hit or the final erase still wipes it.
      std::copy(start, start + 6, end);
      continue;
    }
    if (drawn) line();
    std::copy(found, found + 6, end);
    const PSeg* n = pld_node(end[0], end[1], end[2]);
    const int32_t q[3] = {n ? n->x : 0, n ? n->y : 0, n ? n->z : 0};
    v3d_project(q, b);
    line();
    drawn = true;
  }
  fw_capture(0, kMbtToolsPlanSlot);
  fw_set_xor(1);
  fw_set_colour(kMbtToolsLineColour);
  if (drawn) line();
  fw_ellipse(a[0], a[1], kEndCircle, kEndCircle);
  fw_set_xor(0);
  return mbt_tools_inside_plan(ev);
}

}  // namespace

int32_t mbt_segment_length(const int16_t cell[3]) {
  const int x = cell[0], y = cell[1], l = cell[2];
  // Grid lines sit at odd positions, so a node has x and y both odd and a segment lies between two
  // nodes: cell (2, 1) has an odd y, runs along x and joins nodes (1, 1) and (3, 1).
  const bool along_x = (y & 1) != 0;
  const PSeg* a = along_x ? pld_node(x - 1, y, l) : pld_node(x, y - 1, l);
  const PSeg* b = along_x ? pld_node(x + 1, y, l) : pld_node(x, y + 1, l);
  if (!a || !b) return 0;
  const double dx = static_cast<double>(b->x) - a->x, dy = static_cast<double>(b->y) - a->y;
  const double dz = static_cast<double>(b->z) - a->z;
  // The differences are doubles, so squaring cannot overflow an integer. Adding 0.5 before floor
  // rounds to nearest: 2500.4 gives 2500 and 2500.5 gives 2501.
  return static_cast<int32_t>(std::floor(std::sqrt(dx * dx + dy * dy + dz * dz) + 0.5));
}

int16_t mbt_node_state_tool(int16_t button, const int16_t cell[3], int16_t, int16_t, const int16_t*) {
  IdSeg* c = pld_cell(cell[0], cell[1], cell[2]);
  if (!c || merged(c)) return 0;
  // Clearing both bits first keeps the two states exclusive. Another button, or a state other than
  // 1 or 2, leaves neither set, which the overlay shows as XY.
  c->flags &= ~(node_flag::state_x | node_flag::state_y);
  if (button != 1) return 0;
  const int32_t state = wvp_item_value(0);
  if (state == 1) c->flags |= node_flag::state_x;
  if (state == 2) c->flags |= node_flag::state_y;
  return 0;
}

int16_t mbt_draw_node_state() {
  if (ses_state().view_kind != ses_view::plan) return 0;
  label_colours();
  const Rcnt& r = ses_model().rcnt;
  const int l = ses_state().current_level;
  for (int y = 1; y <= r.cells_y - 2; ++y)
    for (int x = 1; x <= r.cells_x - 2; ++x) {
      const IdSeg* c = pld_cell(x, y, l);
      const PSeg* n = pld_node(x, y, l);
      if (!c || !n || c->kind != cell_kind::node || merged(c)) continue;
      const int32_t w[3] = {n->x, n->y, n->z};
      int16_t s[2];
      if (!screen_of(w, s)) continue;
      // The single letters carry a trailing blank, so each opaque label has two characters and
      // overwrites a longer one left from before.
      const char* text = (c->flags & node_flag::state_x) ? "X " : (c->flags & node_flag::state_y) ? "Y " : "XY";
      fw_text_opaque(static_cast<int16_t>(s[0] - 4), static_cast<int16_t>(s[1] - 8), text);
    }
  return 0;
}

int16_t mbt_cantilever_beam_tool(int16_t button, const int16_t cell[3], int16_t level_offset, int16_t,
                                 const int16_t*) {
  IdSeg* c = pld_cell(cell[0], cell[1], cell[2]);
  PSeg* n = grd_node(cell[0], cell[1], cell[2]);
  if (!c || !n || merged(c)) return 0;
  const int32_t slot = wvp_item_value(0);
  if (slot < 0 || slot > 1) return 0;  // a node has two slots
  CantileverBeamSlot& s = n->cantilever[slot];
  // Runs ahead of the button test because placing and removing both have to wipe the old beam
  // first.
  mbt_tools_member_draw(mdr_draw_cantilever_beams, 0, cell, level_offset);
  if (button != 1) {
    s.beam_list = 0;
    if (n->cantilever[0].beam_list == 0 && n->cantilever[1].beam_list == 0) c->flags &= ~node_flag::cantilever_beam;
  } else {
    c->flags |= node_flag::cantilever_beam;
    const int32_t length = wvp_item_value(3);
    s.beam_list = static_cast<int16_t>(wvp_item_value(1) + 1);
    // Stored in hundredths of a degree, as the division by 100.0 below shows: a panel value of
    // 30000 becomes 3000, or 30 degrees.
    s.angle = static_cast<int16_t>(wvp_item_value(2) / 10);
    s.length = static_cast<int16_t>(length);
    s.quadrant = static_cast<int16_t>(wvp_item_value(6));
    s.panel_a = static_cast<int16_t>(wvp_item_value(4));
    s.panel_b = static_cast<int16_t>(wvp_item_value(5));
    const double d = (s.quadrant * 90 + s.angle / 100.0) * kMbtToolsRadian;
    // Quadrant 1 with angle 3000 is 120 degrees, so a length of 1000 gives dx -500 and dy 866.
    // mdr_cantilever_tip draws from dx and dy, not from angle and length, so code that changes one
    // of those must work these out again.
    s.dx = static_cast<int16_t>(geo_round_int(std::cos(d) * length));
    s.dy = static_cast<int16_t>(geo_round_int(std::sin(d) * length));
  }
  mbt_tools_member_draw(mdr_draw_cantilever_beams, 1, cell, level_offset);
  return 0;
}

int16_t mbt_cantilever_slab_tool(int16_t button, const int16_t cell[3], int16_t level_offset, int16_t,
                                 const int16_t*) {
  WSeg* s = pld_segment(cell[0], cell[1], cell[2]);
  return cantilever_slab(button, cell, level_offset, segment_flag::cantilever_slab, s ? s->cantilever : nullptr,
                         mdr_draw_cantilever_slabs);
}

int16_t mbt_lower_cantilever_slab_tool(int16_t button, const int16_t cell[3], int16_t level_offset, int16_t,
                                       const int16_t*) {
  // The lower slabs have their own record and flag, so setting or clearing one leaves the other
  // kind on the same segment alone.
  WSeg2* s = pld_segment2(cell[0], cell[1], cell[2]);
  return cantilever_slab(button, cell, level_offset, segment_flag::lower_cantilever_slab, s ? s->lower : nullptr,
                         mdr_draw_lower_cantilever_slabs);
}

int16_t mbt_draw_cantilever_beams() {
  static const char* const kArrows[4] = {"→", "↑", "←", "↓"};
  label_colours();
  each_shown([](int x, int y, int l, const IdSeg& c) {
    if (c.kind != cell_kind::node || merged(&c) || !(c.flags & node_flag::cantilever_beam)) return;
    const PSeg* n = pld_node(x, y, l);
    int16_t s[2];
    if (!n) return;
    const int32_t w[3] = {n->x, n->y, n->z};
    if (!screen_of(w, s)) return;
    // The arrow tells the quadrant only, not the finer angle: slot 0 with list 3 in quadrant 1
    // reads Z1:3↑.
    for (int e = 0; e < 2; ++e) {
      const CantileverBeamSlot& b = n->cantilever[e];
      if (b.beam_list == 0) continue;
      // A direction code outside 0 to 3 gets no arrow.
      const char* arrow = b.quadrant >= 0 && b.quadrant <= 3 ? kArrows[b.quadrant] : "";
      fw_text_opaque(static_cast<int16_t>(s[0] - 12), static_cast<int16_t>(s[1] - 16 * e),
                     plat::sformat("Z%1d:%d%s", e + 1, b.beam_list, arrow).c_str());
    }
  });
  return 0;
}

int16_t mbt_draw_cantilever_slabs() {
  slab_labels(segment_flag::cantilever_slab, [](int x, int y, int l) -> const CantileverSlabBlock* {
    const WSeg* s = pld_segment(x, y, l);
    return s ? s->cantilever : nullptr;
  });
  return 0;
}

int16_t mbt_draw_lower_cantilever_slabs() {
  slab_labels(segment_flag::lower_cantilever_slab, [](int x, int y, int l) -> const CantileverSlabBlock* {
    const WSeg2* s = pld_segment2(x, y, l);
    return s ? s->lower : nullptr;
  });
  return 0;
}

int16_t mbt_special_load_tool(int16_t button, const int16_t point[2]) {
  ScrEditMode& e = scr_edit_mode();
  SesState& st = ses_state();
  fw_select_slot(kMbtToolsPlanSlot);
  if (button != 1) {
    int16_t rect[4];
    // A release outside the plan cancels: nothing is removed, redrawn or marked as changed.
    if (!removal_band(point, rect)) return 0;
    crd_apply_tool(0, rect);
    pld_redraw_plan();
    scr_mark_current_change();
    return 0;
  }
  // Variants 3 to 6 become k 0 to 3, which serves as the index into special_load and as the shift
  // of the cell flag, giving 0x10 to 0x80.
  const int k = crd_tool_variant() - kSpecialFirstVariant;
  if (k < 0 || k > 3) return 0;  // four kinds of special load
  int16_t start[6], end[6];
  if (!node_drag(point, start, end)) return 0;
  int16_t pair[2][3] = {{start[0], start[1], start[2]}, {end[0], end[1], end[2]}};
  crd_line_intersection(pair);
  int16_t first[3];
  int32_t further = 0;
  // Both ends on one node: the load goes on the segment under the press, and further stays 0.
  if (pair[0][0] == pair[1][0] && pair[0][1] == pair[1][1] && pair[0][2] == pair[1][2]) {
    const int16_t at[4] = {point[0], point[1], point[0], point[1]};
    int16_t seg[6];
    if (pick_cell(pick_kind::segment, at, seg) == 0) return 0;
    set_pos(first, seg[0], seg[1], seg[2]);
  } else if (pair[0][1] == pair[1][1] && pair[0][2] == pair[1][2]) {
    // further counts the segments after the first. Nodes are two positions apart, so a drag
    // between x = 1 and x = 7, either way round, gives 6 / 2 - 1 = 2 and starts at cell 2,
    // covering 2, 4 and 6.
    further = std::abs(pair[1][0] - pair[0][0]) / 2 - 1;
    set_pos(first, std::min(pair[0][0], pair[1][0]) + 1, pair[0][1], pair[0][2]);
  } else if (pair[0][0] == pair[1][0] && pair[0][2] == pair[1][2]) {
    further = std::abs(pair[1][1] - pair[0][1]) / 2 - 1;
    set_pos(first, pair[0][0], std::min(pair[0][1], pair[1][1]) + 1, pair[0][2]);
  } else {
    // The ends differ in level or in both plan directions, so no single line of segments joins
    // them and nothing is stored.
    fw_notify("通りが違います");
    return 0;
  }
  scr_mark_current_change();
  // The high 16 bits hold further and the low 16 the list number: 2 and 5 give 0x00020005. The
  // uint16_t cast keeps the sign bits of a negative number out of the high half.
  const int32_t value = static_cast<int32_t>((static_cast<uint32_t>(further) << 16) | static_cast<uint16_t>(e.current_value));
  const Rcnt& r = ses_model().rcnt;
  const uint32_t flag = 0x10u << k;
  // Rows are the planes parallel to the view: levels in plan, y lines or x lines in a frame. One
  // drag is repeated on each row that pick_row_on accepts.
  const int rows = st.view_kind == ses_view::plan ? r.levels : st.view_kind == ses_view::frame_x ? r.ny : r.nx;
  for (int row = 0; row < rows; ++row) {
    if (!pick_row_on(row)) continue;
    int16_t cell[3] = {first[0], first[1], first[2]};
    bool shown = false;
    if (st.view_kind == ses_view::plan) {
      cell[2] = static_cast<int16_t>(row);
      shown = row == st.current_level;
    } else if (st.view_kind == ses_view::frame_x) {
      // Row numbers count lines from 0 and lines sit at odd positions, so row 2 is position 5.
      cell[1] = static_cast<int16_t>(2 * row + 1);
      shown = cell[1] == st.current_y_line;
    } else {
      cell[0] = static_cast<int16_t>(2 * row + 1);
      shown = cell[0] == st.current_x_line;
    }
    IdSeg* c = pld_cell(cell[0], cell[1], cell[2]);
    WSeg* s = pld_segment(cell[0], cell[1], cell[2]);
    if (!c || !s) continue;
    // Only the first segment of the run holds the load, with its extent inside value. Rows outside
    // the displayed plane are stored without drawing.
    if (shown) mdr_draw_special_loads(0, cell, static_cast<int16_t>(k));
    c->flags |= flag;
    s->special_load[k] = value;
    if (shown) mdr_draw_special_loads(1, cell, static_cast<int16_t>(k));
  }
  return 0;
}
