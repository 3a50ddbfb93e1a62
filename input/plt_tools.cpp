// Plan-view tools: the member overview, the overview window, the end shifts of segments, the
// node coordinates and the nodes moved off their lines, the settings pick-up, the turning
// node view and the slab division display.
#include "input/plt_tools.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "common/framework/fw_draw.h"
#include "common/framework/fw_events.h"
#include "common/framework/fw_slots.h"
#include "common/framework/fw_text.h"
#include "common/framework/v3d_view.h"
#include "common/platform/text.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/slc.h"
#include "input/crd_tools.h"
#include "input/grd_grid.h"
#include "input/mdr_draw.h"
#include "input/pick_hit.h"
#include "input/pld_view.h"
#include "input/scr_command.h"
#include "input/ses_main.h"
#include "input/ses_model.h"
#include "input/ses_state.h"
#include "input/slb_tools.h"
#include "input/wvp_panel.h"

namespace {

// The one segment kept by plt_segment_values: its cell and its four shifts.
struct SegmentCache {
  // False until the first successful lookup, so that the zeroed key is not taken for a cached cell
  // (0, 0, 0).
  bool valid = false;
  int16_t key[3] = {};
  // Copy of the segment's end_offset, read as two pairs: entries 0 and 1 for pair 0, entries 2 and
  // 3 for pair 1.
  int16_t shifts[4] = {};
};
SegmentCache g_segment;
PltOverview g_overview;

constexpr int16_t kPltToolsPlanSlot = 0, kButtonsSlot = 2, kOverviewSlot = 6;
constexpr int16_t kPltToolsLabelColour = 19;
constexpr char kTransferred[] = "転送終了      ";
constexpr char kNoMember[] = "部材がないです";


void text_at(int x, int y, const std::string& t) { fw_text_opaque(static_cast<int16_t>(x), static_cast<int16_t>(y), t.c_str()); }

bool project(const int32_t w[3], int16_t s[2]) { return v3d_project(w, s) == 0; }

}  // namespace

// Nodes sit on odd x and odd y, so an odd y means the segment runs along x between nodes x - 1 and
// x + 1; otherwise it runs along y between y - 1 and y + 1. Cell (2, 1) thus lies between nodes
// (1, 1) and (3, 1). When either node is missing the result is false and out is left untouched.
bool plt_segment_point(int x, int y, int l, int32_t out[3], bool half_storey) {
  const bool along_x = (y & 1) != 0;
  const int ax = along_x ? x - 1 : x, ay = along_x ? y : y - 1;
  const PSeg* a = pld_node(ax, ay, l);
  const PSeg* b = along_x ? pld_node(x + 1, y, l) : pld_node(x, y + 1, l);
  if (!a || !b) return false;
  // The difference is taken in 64 bits so that far-apart coordinates cannot overflow: 1000 and
  // 7000 give 1000 + 6000 / 2 = 4000. The height is not averaged; it comes from the first node
  // alone.
  out[0] = static_cast<int32_t>(a->x + (static_cast<int64_t>(b->x) - a->x) / 2);
  out[1] = static_cast<int32_t>(a->y + (static_cast<int64_t>(b->y) - a->y) / 2);
  out[2] = a->z;
  if (half_storey) {
    const PSeg* below = pld_node(ax, ay, l - 1);
    // Without a node below, as on level 0, the point stays at the height of the level itself.
    if (below) out[2] = static_cast<int32_t>(below->z + (static_cast<int64_t>(a->z) - below->z) / 2);
  }
  return true;
}

namespace {

// The cells of the view; stops early (false) when a left press waits.
template <typename F>
bool plt_tools_each_shown(F f) {
  int16_t lo[3], hi[3];
  pld_view_cell_range(lo, hi);
  for (int l = lo[2]; l <= hi[2]; ++l)
    for (int y = lo[1]; y <= hi[1]; ++y) {
      // Checked once per row, so a press ends a long drawing before the next row starts. Callers
      // here ignore the result and still run their clean-up, which leaves a partial picture but a
      // restored font and clip.
      if (fw_pump()) return false;
      for (int x = lo[0]; x <= hi[0]; ++x)
        if (const IdSeg* c = pld_cell(x, y, l)) f(x, y, l, *c);
    }
  return true;
}

// Three texts over, at and under a node's screen point, in the small font.
void node_texts(const PSeg& n, int32_t a, int32_t b, int32_t c) {
  const int32_t w[3] = {n.x, n.y, n.z};
  int16_t s[2];
  if (!project(w, s)) return;
  text_at(s[0], s[1] + 10, plat::sformat("%-ld", static_cast<long>(a)));
  text_at(s[0], s[1], plat::sformat("%-ld", static_cast<long>(b)));
  text_at(s[0], s[1] - 10, plat::sformat("%-ld", static_cast<long>(c)));
}

// The callback fills three numbers for a node and returns false to leave that node without texts.
// The font size is read before the small one is set and put back at the end, also after an early
// stop.
template <typename F>
void node_overlay(F values) {
  int16_t kept[2];
  fw_font_size(kept);
  plt_labels_on_plan();
  fw_set_font_size(5, 10);
  plt_tools_each_shown([&](int x, int y, int l, const IdSeg& c) {
    const PSeg* n = pld_node(x, y, l);
    if (c.kind != cell_kind::node || !n) return;
    int32_t v[3];
    if (values(x, y, l, *n, v)) node_texts(*n, v[0], v[1], v[2]);
  });
  fw_set_font_size(kept[0], kept[1]);
  fw_clip(0, 0, 0, 0, 0);
}

// Pick-up: one member kind's record copied into the panel items (item 0 chooses the side).
void plt_tools_put(int item, int32_t value) {
  WvpState& w = wvp_state();
  // Writes to an item the present panel does not have are dropped, so the pick-up can copy a whole
  // record without knowing how many items are shown.
  if (w.items && item >= 0 && item < w.item_count) w.items[item].value = value;
}

// Overview drawing of one polyline of nodes in the window's mapping.
struct Mapping {
  double scale;
  int ox, oy;
  int axis_a, axis_b;  // the two coordinates shown
  void point(const PSeg& n, int16_t out[2]) const {
    const int32_t c[3] = {n.x, n.y, n.z};
    // Adding 0.5 before the cast rounds to the nearest pixel for positions inside the window: with
    // scale 0.0256 and ox 51, coordinate 6000 gives 153.6 + 51 + 0.5 = 205.1, so 205.
    out[0] = static_cast<int16_t>(c[axis_a] * scale + ox + 0.5);
    out[1] = static_cast<int16_t>(c[axis_b] * scale + oy + 0.5);
  }
};

void plt_tools_polyline(const Mapping& m, const std::vector<const PSeg*>& nodes, int16_t colour) {
  std::vector<int16_t> pts;
  for (const PSeg* n : nodes) {
    // A missing node is left out and its neighbours are joined directly, so the line bridges the
    // gap.
    if (!n) continue;
    int16_t p[2];
    m.point(*n, p);
    pts.push_back(p[0]), pts.push_back(p[1]);
  }
  // Two values make a point, so fewer than four values is less than one stroke and nothing is
  // drawn.
  if (pts.size() < 4) return;
  fw_set_colour(colour);
  fw_polyline(static_cast<int16_t>(pts.size() / 2), pts.data());
}

std::string plt_tools_name_of(int16_t axis, int m) {
  const ASeg* a = grd_name_record(axis, m);
  // The length is bounded by the field because a name that fills it need not end in a zero byte.
  return a ? std::string(a->name, strnlen(a->name, sizeof a->name)) : "";
}

}  // namespace

PltOverview& plt_overview() { return g_overview; }

// The kind selects the cells: 1 nodes, 2 and 4 segments, 8 panels. Merged nodes and segments
// merged away are passed over. The word matters only for segments, where it picks the 32-bit word
// of the record to show.
int16_t plt_member_overview(int16_t kind, int16_t word) {
  const ScrEditMode& e = scr_edit_mode();
  const bool texts = e.cell_setter == nullptr;
  plt_labels_on_plan();
  plt_tools_each_shown([&](int x, int y, int l, const IdSeg& c) {
    if (kind == 1 && c.kind == cell_kind::node && !(c.flags & merge_bit::any)) {
      const PSeg* n = pld_node(x, y, l);
      if (!n || (n->special_list[0] == 0 && n->special_list[1] == 0) || !texts) return;
      const int32_t w[3] = {n->x, n->y, n->z};
      int16_t s[2];
      if (!project(w, s)) return;
      int line = 0;
      // The line counter moves only for entries that are printed, so an empty first entry leaves
      // no gap: the list {0, 7} gives the single text "2:7" in the first position.
      for (int i = 1; i <= 2; ++i)
        if (n->special_list[i - 1] != 0) text_at(s[0] - 11, s[1] - 3 - 15 * line++, plat::sformat("%d:%d", i, n->special_list[i - 1]));
    } else if ((kind == 2 || kind == 4) && c.kind == cell_kind::segment && !(c.flags & segment_flag::merged_away)) {
      const WSeg* sg = pld_segment(x, y, l);
      if (!sg || (kind == 4 && l == 0)) return;
      // The record is read as an array of 32-bit words counted from wall_list, while the bound is
      // the size of the whole record. The two agree only as long as wall_list is the first field,
      // and words 3 to 6 depend on the field order as well.
      const int32_t* words = &sg->wall_list;
      const int nwords = static_cast<int>(sizeof(WSeg) / 4);
      // Words 3 to 6 are treated as one group: asking for any of them lists all that are filled,
      // each with its number from 1 to 4.
      const bool specials = kind == 2 && word >= 3 && word <= 6;
      if (!specials && (word < 0 || word >= nwords || words[word] == 0)) return;
      if (specials && !(words[3] || words[4] || words[5] || words[6])) return;
      int32_t w[3];
      int16_t s[2];
      // Kind 4 is labelled halfway down to the level below, which is why level 0 was turned away
      // above.
      if (!texts || !plt_segment_point(x, y, l, w, kind == 4) || !project(w, s)) return;
      if (!specials) {
        // A word packs two 16-bit numbers. For kind 2, 0x00020005 is shown as "5:[2]", and
        // 0x00000005 as plain "5"; kind 4 shows the low half only.
        const uint32_t v = static_cast<uint32_t>(words[word]);
        std::string t = plat::sformat("%d", static_cast<int16_t>(v & 0xFFFF));
        if (kind == 2 && (v >> 16) != 0) t += plat::sformat(":[%d]", static_cast<int16_t>(v >> 16));
        text_at(s[0], s[1] - 8, t);
        return;
      }
      int line = 0;
      for (int k = 0; k < 4; ++k) {
        const uint32_t v = static_cast<uint32_t>(words[3 + k]);
        if (v == 0) continue;
        std::string t = plat::sformat("%d:%d", k + 1, static_cast<int16_t>(v & 0xFFFF));
        if ((v >> 16) != 0) t += plat::sformat("[%d]", static_cast<int16_t>(v >> 16));
        text_at(s[0] - 11, s[1] - 3 - 15 * line++, t);
      }
    } else if (kind == 8 && c.kind == cell_kind::panel && (c.flags & (0x1 | 0x2 | 0x8 | 0x10))) {
      const int16_t p[3] = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(l)};
      int32_t centre[3];
      slb_draw_lower_labels(p, centre);
    }
  });
  fw_clip(0, 0, 0, 0, 0);
  return 0;
}

// Shows the view that complements the current one, then runs its own event loop and returns only
// when the window is to close. The nodes are drawn straight from the model with a local scale, so
// the projection of the plan window is not involved.
int16_t plt_overview_window() {
  const SesState& st = ses_state();
  const Rcnt& r = ses_model().rcnt;
  const int16_t kept = fw_current_slot();
  fw_open_window(kOverviewSlot, 696, 274, 256, 254, 4, "Moniter");
  fw_select_slot(kOverviewSlot);
  fw_set_colour(38);
  fw_fill_box(0, 0, 256, 254);
  fw_set_font_size(9, 11);
  const bool plan_shown = st.view_kind != ses_view::plan;  // an axis view shows the plan
  const double ex = r.length_x, ey = plan_shown ? r.length_y : r.height;
  // The smaller ratio keeps both extents within 60 percent of the window. For 30000 by 20000 the
  // ratios are 0.00512 and 0.00762; 0.00512 is taken, and the offsets become 51 and 76 to centre
  // the drawing. An extent of zero gives scale 0 instead of a division by zero.
  const double scale = std::min(ex > 0 ? 153.6 / ex : 0.0, ey > 0 ? 152.4 / ey : 0.0);
  Mapping m{scale, static_cast<int>((256 - scale * ex) / 2 + 0.5), static_cast<int>((254 - scale * ey) / 2 + 0.5), 0,
            plan_shown ? 1 : 2};
  // The mapping outlives the window and stays available through plt_overview until the next call
  // replaces it.
  g_overview = PltOverview{scale, static_cast<int16_t>(m.ox), static_cast<int16_t>(m.oy)};
  fw_set_colour(1);
  fw_cell_text_transparent(3, 1, plan_shown ? "伏 図" : "Ｘ軸図");
  auto label = [&](const PSeg* n, int dx, int dy, const std::string& t) {
    if (!n) return;
    int16_t p[2];
    m.point(*n, p);
    fw_set_colour(1);
    fw_text(static_cast<int16_t>(p[0] + dx), static_cast<int16_t>(p[1] + dy), t.c_str());
  };
  if (plan_shown) {
    const int l = st.current_level;
    for (int y = 1; y < r.cells_y - 1; y += 2) {
      std::vector<const PSeg*> line;
      for (int x = 1; x < r.cells_x - 1; x += 2) line.push_back(pld_node(x, y, l));
      label(pld_node(1, y, l), -14, 0, plt_tools_name_of(grd_axis::y_line, y / 2));
      // Only the line whose frame is being viewed gets the highlight colour; in the other axis
      // view this whole family stays plain.
      plt_tools_polyline(m, line, st.view_kind == ses_view::frame_x && y == st.current_y_line ? kPltToolsLabelColour : 28);
    }
    for (int x = 1; x < r.cells_x - 1; x += 2) {
      std::vector<const PSeg*> line;
      for (int y = 1; y < r.cells_y - 1; y += 2) line.push_back(pld_node(x, y, l));
      label(pld_node(x, 1, l), 0, -16, plt_tools_name_of(grd_axis::x_line, x / 2));
      plt_tools_polyline(m, line, st.view_kind == ses_view::frame_y && x == st.current_x_line ? kPltToolsLabelColour : 28);
    }
  } else {
    const int y = st.current_y_line;
    for (int l = 0; l < r.levels; ++l) {
      std::vector<const PSeg*> line;
      for (int x = 1; x < r.cells_x - 1; x += 2) line.push_back(pld_node(x, y, l));
      label(pld_node(1, y, l), -14, 0, plt_tools_name_of(grd_axis::level, l));
      plt_tools_polyline(m, line, l == st.current_level ? kPltToolsLabelColour : 28);
    }
    for (int x = 1; x < r.cells_x - 1; x += 2) {
      std::vector<const PSeg*> line;
      for (int l = 0; l < r.levels; ++l) line.push_back(pld_node(x, y, l));
      label(pld_node(x, y, 0), 0, -16, plt_tools_name_of(grd_axis::x_line, x / 2));
      plt_tools_polyline(m, line, 28);
    }
  }
  FwEvent& ev = ses_state().event;
  for (;;) {
    const int code = fw_wait_event(&ev);
    if (code == ev_left_up) break;
    // Moves over the overview itself or the buttons keep the window open; a move over another slot
    // closes it, as does releasing the left button. The loop writes into the session's shared
    // event, so the closing event remains there afterwards.
    if (code == ev_move && ev.slot != kOverviewSlot && ev.slot != kButtonsSlot) break;
  }
  fw_close_window(kOverviewSlot);
  fw_set_font_size(kFwCellWidth, kFwCellHeight);
  // The overview slot has just been closed, so if it was already current on entry the plan slot is
  // selected in its place.
  fw_select_slot(kept == kOverviewSlot ? kPltToolsPlanSlot : kept);
  return 0;
}

int16_t plt_show_coordinates() {
  node_overlay([](int, int, int, const PSeg& n, int32_t v[3]) {
    v[0] = n.x, v[1] = n.y, v[2] = n.z;
    return true;
  });
  return 0;
}

int16_t plt_mark_moved_nodes() {
  // Shows how far each node stands from its grid lines and level: a node at x 6050 on a line at
  // 6000 gives 50 for x. Nodes with three zero differences, or with a missing name record, get no
  // texts.
  node_overlay([](int x, int y, int l, const PSeg& n, int32_t v[3]) {
    const ASeg* ax = grd_name_record(grd_axis::x_line, x / 2);
    const ASeg* ay = grd_name_record(grd_axis::y_line, y / 2);
    const ASeg* az = grd_name_record(grd_axis::level, l);
    if (!ax || !ay || !az) return false;
    v[0] = n.x - ax->coordinate, v[1] = n.y - ay->coordinate, v[2] = n.z - az->coordinate;
    return v[0] != 0 || v[1] != 0 || v[2] != 0;
  });
  return 0;
}

// Copies the settings of the picked member into the panel, the reverse of entering them. Which
// record is read depends on the cell kind together with the edit mode's member bit, and the cell
// must carry that bit.
int16_t plt_pick_up_settings(const int16_t position[3]) {
  const ScrEditMode& e = scr_edit_mode();
  if (e.current_value == 0) return 0;
  int16_t at[3] = {position[0], position[1], position[2]};
  const IdSeg* c = pld_cell(at[0], at[1], at[2]);
  if (c && c->kind == cell_kind::panel) {
    // The data of a panel hangs on its corner cell, so the position is replaced and the cell
    // looked up again before its flags are tested.
    slb_panel_corner(position, at);
    c = pld_cell(at[0], at[1], at[2]);
  }
  if (!c || !(c->flags & e.member_bit)) {
    ses_show_prompt(kNoMember);
    return 0;
  }
  // Read before anything is copied, since item 0 tells which of the two sides to take. The
  // small-beam branch does not use it and overwrites item 0 with the beam count.
  const int32_t side = wvp_item_value(0);
  const bool has_side = side == 0 || side == 1;  // the records hold two sides or slots
  const uint32_t mask = e.member_bit;
  if (c->kind == cell_kind::node && mask == node_flag::cantilever_beam) {
    const PSeg* n = pld_node(at[0], at[1], at[2]);
    if (!n || !has_side) return ses_show_prompt(kNoMember), 0;
    ses_show_prompt(kTransferred);
    const CantileverBeamSlot& s = n->cantilever[side];
    if (s.beam_list == 0) return 0;
    // List numbers in the record start at 1, with 0 for an empty slot, while the panel counts from
    // 0: list 5 becomes item value 4.
    plt_tools_put(1, s.beam_list - 1), plt_tools_put(2, s.angle * 10), plt_tools_put(3, s.length), plt_tools_put(4, s.panel_a), plt_tools_put(5, s.panel_b), plt_tools_put(6, s.quadrant);
  } else if (c->kind == cell_kind::segment && (mask == segment_flag::cantilever_slab || mask == segment_flag::lower_cantilever_slab)) {
    const WSeg* w = pld_segment(at[0], at[1], at[2]);
    const WSeg2* w2 = pld_segment2(at[0], at[1], at[2]);
    const CantileverSlabBlock* b = mask == segment_flag::cantilever_slab ? (w ? w->cantilever : nullptr) : (w2 ? w2->lower : nullptr);
    if (!b || !has_side) return ses_show_prompt(kNoMember), 0;
    ses_show_prompt(kTransferred);
    const CantileverSlabBlock& s = b[side];
    plt_tools_put(1, s.side), plt_tools_put(2, s.slab_list - 1), plt_tools_put(3, s.start), plt_tools_put(4, s.length), plt_tools_put(5, s.projection), plt_tools_put(6, s.panel_value);
  } else if (c->kind == cell_kind::panel && mask == panel_flag::small_beams) {
    const SSeg* p = pld_panel(at[0], at[1], at[2]);
    if (!p) return 0;
    ses_show_prompt(kTransferred);
    // The flag groups are masked but not shifted, so the panel items hold the bits in their
    // original places.
    plt_tools_put(0, p->beam_count), plt_tools_put(1, p->beam_flags & 0x30), plt_tools_put(2, p->beam_flags & 0x03), plt_tools_put(3, p->beam_flags & 0xC0);
    // Lists go to items from 4 and spacings to items from 9, with item 14 following. The ranges
    // stay apart only while kSlbMaxBeams is at most 5. An empty list slot leaves its panel item as
    // it was.
    for (int k = 0; k < kSlbMaxBeams; ++k) {
      if (p->beam_list[k] != 0) plt_tools_put(4 + k, p->beam_list[k] - 1);
      plt_tools_put(9 + k, p->spacing[k]);
    }
    plt_tools_put(14, p->beam_flags >> 8);
  } else {
    ses_show_prompt(kTransferred);
    return 0;
  }
  wvp_draw_cells();
  return 0;
}

// Turns a view of one node and the segments that meet at it, coming nearer frame by frame until a
// mouse button is pressed, then restores the plan. Nothing on the screen is touched unless the
// node has a record.
int16_t plt_node_view_tool(int16_t button, const int16_t rect[4]) {
  if (button != 1) return 0;
  SesState& st = ses_state();
  const Rcnt& r = ses_model().rcnt;
  int16_t found[6];
  pick_cell(pick_kind::node, rect, found);
  int x = found[0], y = found[1];
  const int l = found[2];
  if (const IdSeg* c = pld_cell(x, y, l)) {
    // A merged node stands for a neighbour, so the view moves one node, two cells, in the merge
    // direction: x 5 with minus_x becomes 3.
    const uint32_t m = c->flags & merge_bit::any;
    if (m == merge_bit::minus_x) x -= 2;
    else if (m == merge_bit::plus_x) x += 2;
    else if (m == merge_bit::minus_y) y -= 2;
    else if (m == merge_bit::plus_y) y += 2;
  }
  const PSeg* n = pld_node(x, y, l);
  if (!n) return 0;
  fw_select_slot(kPltToolsPlanSlot);
  fw_set_colour(0);
  fw_fill_box(0, 0, st.plan_width, st.plan_height);
  ses_prompt_drawn_over();
  v3d_set_viewport(0, 0, st.plan_width, st.plan_height);
  PldState& pld = pld_state();
  const ViewCamera saved = pld.camera;
  ViewCamera cam{};
  const PSeg* below = l > 0 ? pld_node(x, y, l - 1) : nullptr;
  cam.centre[0] = n->x * 0.001;
  cam.centre[1] = n->y * 0.001;
  // The view turns about the middle of the storey under the node: heights 7000 and 3500 give 5.25
  // after scaling by 0.001. On the lowest level the node itself is the centre.
  cam.centre[2] = (below ? (n->z + below->z) / 2.0 : n->z) * 0.001;
  cam.eye[2] = 500.0;
  std::vector<std::array<int16_t, 3>> cells;
  auto add = [&](int cx, int cy, bool inside) {
    if (inside) cells.push_back({static_cast<int16_t>(cx), static_cast<int16_t>(cy), static_cast<int16_t>(l)});
  };
  auto merged_to = [&](int nx, int ny, uint32_t bit) {
    const IdSeg* c = pld_cell(nx, ny, l);
    return c && (c->flags & merge_bit::any) == bit;
  };
  add(x - 1, y, x > 1);
  add(x, y - 1, y > 1);
  add(x + 1, y, x < r.cells_x - 2);
  add(x, y + 1, y < r.cells_y - 2);
  // If the neighbour is merged into this node, the segment on its far side meets here too. For x 5
  // with node 3 merged towards plus x, segment 2 joins segment 4. The range test comes first and
  // keeps the index inside the grid.
  add(x - 3, y, x > 3 && merged_to(x - 2, y, merge_bit::plus_x));
  add(x, y - 3, y > 3 && merged_to(x, y - 2, merge_bit::plus_y));
  add(x + 3, y, x < r.cells_x - 4 && merged_to(x + 2, y, merge_bit::minus_x));
  add(x, y + 3, y < r.cells_y - 4 && merged_to(x, y + 2, merge_bit::minus_y));
  const int16_t node[3] = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(l)};
  auto frame = [&](int16_t mode) {
    mdr_draw_cantilever_beams(mode, node);
    for (const auto& c : cells) {
      mdr_draw_walls(mode, c.data());
      mdr_draw_openings(mode, c.data());
      mdr_draw_beams(mode, c.data());
      mdr_draw_cantilever_slabs(mode, c.data());
    }
  };
  bool drawn = false;
  FwEvent& ev = st.event;
  for (;;) {
    // This pass belongs to the previous picture, so it has to come before the camera is set with
    // the advanced angles; otherwise it would not match what was drawn.
    if (drawn) frame(0);
    const int code = fw_wait_event(&ev);
    if (code == ev_left_down || code == ev_right_down) break;
    v3d_set_camera(&cam);
    frame(1);
    drawn = true;
    cam.angle[0] += 3, cam.angle[1] += 2, cam.angle[2] += 1;
    // The distance falls from 500 by 24 a frame and rests at 20 after 20 frames, as 44 is still
    // above 30 and 20 is not. The turning goes on.
    if (cam.eye[2] > 30) cam.eye[2] -= 24;
  }
  pld.camera = saved;
  // The plan's camera has to be applied again before the redraw, which would otherwise use the
  // last turned view.
  v3d_set_camera(&pld.camera);
  st.redispatch = 1;  // the press goes back to the event loop
  pld_redraw_plan();
  return 0;
}

int16_t plt_slab_division_display(int16_t lower) {
  const int16_t table = lower ? F_SLC2 : F_SLC;
  const int32_t count = wfc_rcnt(table);
  // A record size other than that of SlcRecord means the table cannot be read into the struct, so
  // nothing is shown.
  if (count <= 0 || wfc_rsize(table) != static_cast<int32_t>(sizeof(SlcRecord))) return 0;
  const SesState& st = ses_state();
  const Rcnt& r = ses_model().rcnt;
  // The coordinate the view does not show and its band over the view's nodes.
  const int across = st.view_kind == ses_view::frame_x ? 1 : st.view_kind == ses_view::frame_y ? 0 : 2;
  // Starting with lo above hi marks an empty band; if no node of the view is found, the test after
  // the loops ends the display.
  int64_t lo = std::numeric_limits<int64_t>::max(), hi = std::numeric_limits<int64_t>::min();
  for (int l = 0; l < r.levels; ++l)
    for (int y = 1; y < r.cells_y - 1; y += 2)
      for (int x = 1; x < r.cells_x - 1; x += 2) {
        const bool in_view = st.view_kind == ses_view::frame_x ? y == st.current_y_line
                             : st.view_kind == ses_view::frame_y ? x == st.current_x_line
                                                                  : l == st.current_level;
        const PSeg* n = in_view ? pld_node(x, y, l) : nullptr;
        if (!n) continue;
        const int32_t c[3] = {n->x, n->y, n->z};
        lo = std::min<int64_t>(lo, c[across]);
        hi = std::max<int64_t>(hi, c[across]);
      }
  if (lo > hi) return 0;
  fw_select_slot(kPltToolsPlanSlot);
  pld_fill_scene();
  for (int32_t i = 0; i < count; ++i) {
    SlcRecord s{};
    if (wfc_read(table, i, 1, &s) < 0) continue;
    const int n = std::clamp<int>(s.count, 0, kSlcPoints);  // a count read from the file
    bool near = false;
    // One point within 10 of the band is enough to show the polygon. With view nodes at heights
    // 3500 to 3520, points from 3490 to 3530 count. A record without points never qualifies, so no
    // empty polygon is drawn.
    for (int k = 0; k < n; ++k) near = near || (s.points[k][across] >= lo - 10 && s.points[k][across] <= hi + 10);
    if (!near) continue;
    std::vector<int16_t> pts(static_cast<size_t>(2 * n));
    for (int k = 0; k < n; ++k) v3d_project(s.points[k], &pts[static_cast<size_t>(2 * k)]);
    fw_set_colour(s.kind != 0 ? 2 : 3);
    // The fill goes first so that the outline stays visible on top of it.
    fw_fill_polygon(static_cast<int16_t>(n), pts.data());
    fw_set_colour(30);
    fw_polyline(static_cast<int16_t>(n), pts.data());
  }
  return 0;
}

int16_t plt_segment_values(int16_t pair, int16_t x, int16_t y, int16_t level, int16_t out[2]) {
  // Cleared first, so every refusal below leaves two zeros and the caller need not test for
  // failure.
  out[0] = out[1] = 0;
  const IdSeg* c = pld_cell(x, y, level);
  const WSeg* w = pld_segment(x, y, level);
  if (!c || !w || !(c->flags & (segment_flag::end_shift | segment_flag::end_shift2)) || pair < 0 || pair > 1) return 0;
  const int16_t key[3] = {x, y, level};
  // The shifts are copied only when the cell changes. A later edit of end_offset for the same cell
  // is not seen until another cell is asked for or plt_reset_segment_cache is called.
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

// Needed whenever the stored shifts may no longer match the model, since the key is a grid
// position and says nothing about the contents.
void plt_reset_segment_cache() { g_segment = SegmentCache{}; }

// Prepares the plan window for labels and must run before points are projected, as it hands the
// current scene to the projection. It leaves the plan slot selected and clipping on, so the caller
// switches clipping off when done.
void plt_labels_on_plan() {
  const SesState& st = ses_state();
  fw_select_slot(kPltToolsPlanSlot);
  pld_fill_scene();
  fw_clip(1, 0, 0, st.plan_width, st.plan_height);
  fw_set_colour(kPltToolsLabelColour);
  fw_set_bkcolour(0);
}
