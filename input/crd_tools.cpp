// Node coordinate tools: the default placement tool and cell setter, the node move, node
// merges and their undo, the restore of a line's points, the shift of a member run, and the
// small-beam refit that follows every point move.
#include "input/crd_tools.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/framework/fw_boxes.h"
#include "common/framework/fw_draw.h"
#include "common/framework/fw_events.h"
#include "common/framework/fw_hooks.h"
#include "common/framework/fw_text.h"
#include "common/framework/fw_slots.h"
#include "common/framework/v3d_view.h"
#include "input/crd_internal.h"
#include "input/grd_grid.h"
#include "input/lin_field.h"
#include "input/pick_hit.h"
#include "input/pld_view.h"
#include "input/plt_tools.h"
#include "input/scr_status.h"
#include "input/ses_main.h"
#include "input/ses_model.h"
#include "input/ses_state.h"
#include "input/slb_tools.h"

namespace {

// Edits the session model in place: pick_cell turns a click or rectangle into cells, and the tools
// write node, segment or panel records for the rows switched on. Merges are the state the tools
// share: a merged cell uses its neighbour's record, keeps its former one in own_record, and the
// segment between them gets the flag named here. crd_apply_tool does not pass cells with this flag
// to a setter. Code that moves points calls crd_refit_after_move before the plan is redrawn,
// because small beams depend on the points.
constexpr uint32_t kLocked = segment_flag::merged_away;
// The two bits belong to the two ends of a segment. crd_move_by_distance_tool sets them singly at
// the ends of a run, and the restore tool removes both.
constexpr uint32_t kEndShifts = segment_flag::end_shift | segment_flag::end_shift2;
constexpr int16_t kMarkColour = 10, kPickColour = 19, kMarkSize = 10;
constexpr int32_t kWallColumnDefault = 3;

// Row r of the side panel and the cell it stands for, from the start cell and the step.
struct RowWalk {
  // In use this is the current cell: crd_apply_tool advances it by step along axis once for each
  // panel row.
  int16_t cell[3];
  int axis;  // index of the coordinate that steps
  int step;
};

RowWalk row_walk(const int16_t found[3]) {
  const SesState& st = ses_state();
  // Lines sit at odd cell indices, so the axis views start at 1 and step by 2, while levels start
  // at 0 and step by 1. Row 2 is thus y index 5 in one view and level 2 in the plan.
  switch (st.view_kind) {
    case ses_view::frame_x:
      return {{found[0], 1, found[2]}, 1, 2};
    case ses_view::frame_y:
      return {{1, found[1], found[2]}, 0, 2};
    default:
      return {{found[0], found[1], 0}, 2, 1};
  }
}

// What the view shows of a row: the level (plan) or the line.
int16_t shown_row_value() {
  const SesState& st = ses_state();
  return st.view_kind == ses_view::frame_x ? st.current_y_line
                                           : st.view_kind == ses_view::frame_y ? st.current_x_line : st.current_level;
}

void set_word16(void* record, size_t size, int16_t word, int16_t value) {
  // The word number comes from the edit mode, so it is checked against the record's size. In a
  // record of 8 bytes word 3 fills bytes 6 and 7, while word 4 or a negative word writes nothing.
  if (word < 0 || static_cast<size_t>(word) * 2 + 2 > size) return;
  std::memcpy(static_cast<char*>(record) + word * 2, &value, sizeof value);
}
void set_word32(void* record, size_t size, int16_t word, int32_t value) {
  // The same check for 4-byte words: in 8 bytes, word 1 is the last that fits.
  if (word < 0 || static_cast<size_t>(word) * 4 + 4 > size) return;
  // Copying the bytes avoids accessing the record through a pointer of another type.
  std::memcpy(static_cast<char*>(record) + word * 4, &value, sizeof value);
}

void member_draw(int16_t mode, const int16_t cell[3], int16_t level_offset) {
  const ScrEditMode& e = scr_edit_mode();
  // Only an offset of 0, the row that is on screen, is drawn. Cells changed on other rows would
  // otherwise appear in the wrong picture.
  if (level_offset == 0 && e.member_draw) e.member_draw(mode, cell);
}

// The cell one step from node n towards the direction of its merge bits.
bool merge_step(uint32_t flags, int out[2]) {
  // Flags without a merge direction, or with a combination that matches none of the cases, give
  // false and leave out unset.
  switch (flags & merge_bit::any) {
    case merge_bit::plus_y:
      out[0] = 0, out[1] = 1;
      return true;
    case merge_bit::minus_y:
      out[0] = 0, out[1] = -1;
      return true;
    case merge_bit::minus_x:
      out[0] = -1, out[1] = 0;
      return true;
    case merge_bit::plus_x:
      out[0] = 1, out[1] = 0;
      return true;
    default:
      return false;
  }
}

// Applies f to the cell (x, y) of every level.
template <typename F>
void every_level(int x, int y, F f) {
  // Merges hold for the whole height of the building, so their flags are changed on the full set
  // of levels. A level without the cell is passed over.
  for (int l = 0; l < ses_model().rcnt.levels; ++l)
    if (IdSeg* c = pld_cell(x, y, l)) f(*c);
}

void redraw_after_move() {
  crd_refit_after_move();
  pld_redraw_plan();
}

// The two nodes (x, y of the first at the lower index) and the segment cells of a node range
// picked for a run, along x when they share y.
struct Run {
  bool along_x;
  int fixed;      // the y (along x) or x (along y) of the run
  int first_seg;  // the index of the first and last segment along the run
  int last_seg;
  int level;
};

}  // namespace

// Applies the current edit mode to what was picked, once per panel row switched on. The cell
// setter of the mode does the writing; without one, crd_default_cell_setter does. Returns −1 when
// nothing was picked, before clipping or font are touched.
int16_t crd_apply_tool(int16_t button, const int16_t rect[4]) {
  const ScrEditMode& e = scr_edit_mode();
  const SesState& st = ses_state();
  fw_select_slot(kCrdPlanSlot);
  int16_t found[6];
  const int16_t kind = pick_cell(e.hit_kind, rect, found);
  if (kind == 0) return -1;
  mdr_label_font();
  // Drawing by the setters is limited to the plan area until the reset at the end, so no path
  // after this line may return early.
  fw_clip(1, 0, 0, st.plan_width, st.plan_height);
  RowWalk w = row_walk(found);
  // Read once before the loop: the difference to a row's own index becomes the level offset, which
  // is 0 for the row on screen.
  const int16_t shown = shown_row_value();
  // band is 0 for a single cell and 1 for a cell out of a range; only a setter of the edit mode
  // receives it.
  auto set = [&](const int16_t cell[3], int16_t offset, int16_t band) {
    if (e.cell_setter)
      e.cell_setter(button, cell, offset, band, rect);
    else
      crd_default_cell_setter(button, cell, offset);
  };
  // The cell advances in the loop header, so a row that is switched off still moves the walk on
  // and rows and cells stay in step.
  for (int row = 0; row < st.panel_rows; ++row, w.cell[w.axis] = static_cast<int16_t>(w.cell[w.axis] + w.step)) {
    if (!pick_row_on(row)) continue;
    const int16_t offset = static_cast<int16_t>(shown - w.cell[w.axis]);
    // A result of 1 means one cell in found[0] to found[2]; otherwise found holds two corners.
    if (kind == 1) {
      const IdSeg* c = pld_cell(w.cell[0], w.cell[1], w.cell[2]);
      if (!c || (c->flags & kLocked)) break;
      set(w.cell, offset, 0);
      continue;
    }
    // The range in the view's plane; the coordinate across it is the row's.
    int16_t lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
      // The corners can come in either order, for example x from 9 to 3, so they are sorted per
      // coordinate.
      lo[k] = std::min(found[k], found[3 + k]);
      hi[k] = std::max(found[k], found[3 + k]);
    }
    // Across the view the range shrinks to the row's own index, so a rectangle drawn in the plan
    // is applied level by level.
    lo[w.axis] = hi[w.axis] = w.cell[w.axis];
    for (int16_t l = lo[2]; l <= hi[2]; ++l)
      for (int16_t y = lo[1]; y <= hi[1]; ++y)
        for (int16_t x = lo[0]; x <= hi[0]; ++x) {
          const IdSeg* c = pld_cell(x, y, l);
          // The rectangle covers nodes, segments and panels alike, so cells of a kind the mode
          // does not edit are filtered out here.
          if (!c || c->kind != e.pick_kind || (c->flags & kLocked)) continue;
          const int16_t cell[3] = {x, y, l};
          set(cell, offset, 1);
        }
  }
  fw_clip(0, 0, 0, 0, 0);
  // Undoes the label font chosen at the start, as later cell text expects the standard cell size.
  fw_set_font_size(kFwCellWidth, kFwCellHeight);
  return 0;
}

// Button 1 writes the current value and sets the member bit; another button writes 0 and clears
// the bit. A refused cell returns before anything is changed, and the result is 0 in both cases.
int16_t crd_default_cell_setter(int16_t button, const int16_t cell[3], int16_t level_offset) {
  const ScrEditMode& e = scr_edit_mode();
  IdSeg* c = pld_cell(cell[0], cell[1], cell[2]);
  if (!c) return 0;
  const bool left = button == 1;
  // The mode may demand that at least one of several flags is present. Zero required bits mean no
  // demand, and erasing is never held back by it.
  const bool required_missing = e.required_bits != 0 && (c->flags & e.required_bits) == 0;
  const int32_t value = left ? e.current_value : 0;
  switch (e.pick_kind) {
    case scr_pick::node: {
      PSeg* n = grd_node(cell[0], cell[1], cell[2]);
      if (!n) return 0;
      // Node values are stored in 16 bits, unlike those of segments and panels, so a node value
      // must fit that range.
      set_word16(n, sizeof *n, e.value_word, static_cast<int16_t>(value));
      break;
    }
    case scr_pick::segment: {
      WSeg* s = pld_segment(cell[0], cell[1], cell[2]);
      if (!s) return 0;
      // Member bit 1 cannot be placed on level 0.
      if (left && ((e.member_bit == 1 && cell[2] == 0) || required_missing)) return 0;
      // The old state is drawn with mode 0 before the value changes. After the write the drawing
      // function could no longer see what had been there.
      member_draw(0, cell, level_offset);
      set_word32(s, sizeof *s, e.value_word, value);
      // The flags are read before the new member bit goes in below, so a segment still without
      // flags gets the default here.
      if (left && c->flags != 1) s->wall_column = kWallColumnDefault;
      break;
    }
    case scr_pick::panel: {
      SSeg* p = pld_panel(cell[0], cell[1], cell[2]);
      if (!p) return 0;
      if (left && required_missing) return 0;
      member_draw(0, cell, level_offset);
      set_word32(p, sizeof *p, e.value_word, value);
      break;
    }
    default:
      return 0;
  }
  if (left)
    c->flags |= e.member_bit;
  else
    c->flags &= ~e.member_bit;
  // Mode 1 follows only after value and flag are both written, so the drawing shows the finished
  // state. Nodes have no member drawing.
  if (left && e.pick_kind != scr_pick::node) member_draw(1, cell, level_offset);
  return 0;
}

ScrOverlay crd_get_redraw_hook() { return scr_edit_mode().overlay; }

// The former hook is overwritten without being returned; a caller that wants to put it back must
// fetch it with crd_get_redraw_hook first.
int16_t crd_set_redraw_hook(ScrOverlay hook) {
  scr_edit_mode().overlay = hook;
  return 1;
}

// Adds the two typed distances to the picked node and to its counterparts on the other rows
// switched on. The distances are relative, so rows that already differ keep their differences.
int16_t crd_move_node_tool(int16_t button, const int16_t rect[4]) {
  if (button != 1) return 0;
  int16_t found[6];
  if (pick_cell(pick_kind::node, rect, found) != 1) return 0;
  fw_select_slot(kCrdPlanSlot);
  crd_mark_node(found, kMarkColour, kMarkSize);
  int32_t d[2];
  if (!crd_ask_move_distance(found, d)) {
    // The redraw removes the node mark and the prompt after a cancelled entry.
    pld_redraw_plan();
    return 0;
  }
  const SesState& st = ses_state();
  const Rcnt& r = ses_model().rcnt;
  const int rows = st.view_kind == ses_view::plan ? r.levels : st.view_kind == ses_view::frame_x ? r.ny : r.nx;
  for (int row = 0; row < rows; ++row) {
    if (!pick_row_on(row)) continue;
    int x = found[0], y = found[1], l = found[2];
    int a = 0, b = 1;  // the coordinates the two distances move
    // The row replaces the coordinate across the view: the level in the plan, the line index in an
    // axis view, where row 2 means index 5. The distances then act on x and y, x and z, or y and
    // z.
    if (st.view_kind == ses_view::plan) {
      l = row;
    } else if (st.view_kind == ses_view::frame_x) {
      y = 2 * row + 1, b = 2;
    } else {
      x = 2 * row + 1, a = 1, b = 2;
    }
    if (PSeg* n = grd_node(x, y, l)) {
      int32_t* p[3] = {&n->x, &n->y, &n->z};
      *p[a] += d[0];
      *p[b] += d[1];
    }
  }
  scr_mark_current_change();
  redraw_after_move();
  return 0;
}

// Edits two fields below each other, the second distance being vertical in the axis views. Returns
// 0 without touching out when a click, a double click, Escape or a close event ends the entry.
int16_t crd_ask_move_distance(const int16_t*, int32_t out[2]) {
  const uint8_t view = ses_state().view_kind;
  fw_select_slot(kCrdPlanSlot);
  crd_prompt(kCrdPromptText);
  const char* labels[2] = {view == ses_view::frame_y ? "Y 0" : "X 0", view == ses_view::plan ? "Y 0" : "Z 0"};
  char text[2][16] = {"0", "0"};
  for (int i = 0; i < 2; ++i) {
    fw_set_colour(0);
    fw_set_bkcolour(1);
    fw_cell_text(kCrdEntryColumn, static_cast<int16_t>(kCrdEntryRow + i), labels[i]);
  }
  int field = 0;
  while (field >= 0 && field < 2) {
    const int16_t end = lin_edit_field(kCrdEntryColumn + 2, static_cast<int16_t>(kCrdEntryRow + field), text[field],
                                       kCrdFieldWidth, 0, 1, &ses_state().event);
    // Enter and Down go on to the next field, and from the second one they finish the entry. Up
    // returns from the second field to the first with its text kept.
    if (end == fw_key::enter || end == fw_key::down)
      ++field;
    else if (end == fw_key::up)
      --field;
    else if (end == ev_left_down || end == ev_right_down || end == fw_key::escape || end == ev_close ||
             end == ev_double_click)
      return 0;
  }
  // Text that does not start with a number counts as 0, so an empty field leaves that coordinate
  // unmoved.
  out[0] = std::atoi(text[0]);
  out[1] = std::atoi(text[1]);
  return 1;
}

// Runs its own event loop. Mode 1 picks a node and then its target and merges them; otherwise a
// click on a merged node undoes its merge.
int16_t crd_merge_nodes(int16_t mode) {
  SesState& st = ses_state();
  FwEvent& ev = st.event;
  fw_select_slot(kCrdPlanSlot);
  if (mode == 0) ses_show_prompt("どの同一節点を戻しますか？");
  // The state of the dialogue: 1 waits for the first node, 2 for the target, and 0 leaves the
  // loop. Undo stays at 1.
  int step = 1;
  int16_t picked[2][6];
  while (step > 0) {
    const int code = fw_wait_event(&ev);
    if (code == ev_key && ev.key == fw_key::shift) {
      // Shift toggles, it need not be held. While the mode is on, clicks in the plan go to
      // scr_plan_event instead of picking nodes.
      st.shift_mode = st.shift_mode ? 0 : 1;
    } else if (code == ev_key && ev.key == ' ') {
      pld_setup_projection();
      pld_redraw_plan();
    } else if ((code == ev_key && ev.key == fw_key::escape) || code == ev_right_down) {
      if (code == ev_key) fw_drop_key_char();  // one press, one step back
      --step;
      if (step > 0)
        crd_mark_node(picked[0], 0, kMarkSize);
      else
        pld_redraw_plan();
    } else if (code == ev_left_down || code == ev_double_click) {
      if (ev.slot != kCrdPlanSlot) {
        st.redispatch = 1;
        return 0;
      }
      if (st.shift_mode) {
        scr_plan_event(&ev);
        continue;
      }
      const int16_t at[4] = {ev.x, ev.y, ev.x, ev.y};
      if (mode == 1) {
        int16_t* slot = picked[step - 1];
        pick_cell(pick_kind::node, at, slot);  // a miss leaves node (1, 1) of level 1
        if (step == 1) {
          crd_mark_node(slot, kPickColour, kMarkSize);
          step = 2;
          ses_show_prompt("どのポイントに移動しますか？");
          continue;
        }
        const int16_t* a = picked[0];
        const int16_t* b = picked[1];
        // Both refusals here leave step at 2, so the first node stays chosen and another target
        // can be clicked.
        if (a[0] == b[0] && a[1] == b[1]) {
          fw_notify("同じポイントです");
        } else if (a[0] == b[0] || a[1] == b[1]) {
          crd_merge_check(a, b);
          redraw_after_move();
          // Back to the first pick, so several merges can be made in a row.
          step = 1;
        } else {
          fw_notify("同じ通りではありません");
        }
      } else {
        int16_t node[3];
        const int16_t point[2] = {ev.x, ev.y};
        if (pick_search_merged(point, node)) {
          crd_merge_undo(node);
          redraw_after_move();
        }
      }
    }
  }
  return 0;
}

// Merges node n into node p, its direct neighbour on one grid line: n takes over p's point record
// on every level. Conditions are tested on level 0 only, which is enough because merging and
// undoing write the levels alike.
int16_t crd_merge_check(const int16_t n[2], const int16_t p[2]) {
  const Rcnt& r = ses_model().rcnt;
  const IdSeg* nc = pld_cell(n[0], n[1], 0);
  const IdSeg* pc = pld_cell(p[0], p[1], 0);
  if (!nc || !pc) return 0;
  // A node that others were merged into carries no merge bit itself. Its only trace is the locked
  // segment beside it, so the four neighbours are examined too; this prevents chains of merges.
  auto locked_near = [](int x, int y) {
    const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (const auto& a : around)
      if (const IdSeg* c = pld_cell(a[0], a[1], 0); c && (c->flags & kLocked)) return true;
    return false;
  };
  if ((nc->flags & merge_bit::any) || (pc->flags & merge_bit::any) || locked_near(n[0], n[1]) ||
      locked_near(p[0], p[1])) {
    fw_notify("すでに同一節点されてます");
    return 0;
  }
  const bool same_x = n[0] == p[0];
  if (!same_x && n[1] != p[1]) return 0;
  const int along = same_x ? 1 : 0, across = same_x ? 0 : 1;
  const int gap = std::abs(n[along] - p[along]);
  if (gap == 0) return 0;
  // Neighbouring nodes are 2 indices apart, with their segment between. From 3 to 5 is allowed;
  // from 3 to 7 would skip the line at 5.
  if (gap > 2) {
    fw_notify("通りを飛び越えて設定出来ません");
    return 0;
  }
  const int dir = n[along] < p[along] ? 1 : -1;
  const uint32_t bit = same_x ? (dir > 0 ? merge_bit::plus_y : merge_bit::minus_y)
                              : (dir > 0 ? merge_bit::plus_x : merge_bit::minus_x);
  // Either direction counts for a neighbour, since both kinds of merge lie along the same axis.
  const uint32_t pair_bits = same_x ? (merge_bit::plus_y | merge_bit::minus_y) : (merge_bit::plus_x | merge_bit::minus_x);
  // A neighbour across the line merged the same way: the segment between the two goes.
  int cleared[2][2];
  int n_cleared = 0;
  const int limit = same_x ? r.cells_x : r.cells_y;
  if (n[across] > 1 && n[across] < limit - 2)
    for (int side : {-1, 1}) {
      int other[2] = {n[0], n[1]};
      other[across] += 2 * side;
      const IdSeg* o = pld_cell(other[0], other[1], 0);
      if (o && (o->flags & pair_bits)) {
        // For n = (3, 3) merging along x and a merged node at (3, 5), the segment noted is (3, 4).
        cleared[n_cleared][0] = n[0], cleared[n_cleared][1] = n[1];
        cleared[n_cleared][across] += side;
        ++n_cleared;
      }
    }
  int between[2] = {n[0], n[1]};
  between[along] += dir;
  for (int l = 0; l < r.levels; ++l) {
    // All flags of the noted segments go, including their members, and this happens on each level.
    for (int i = 0; i < n_cleared; ++i)
      if (IdSeg* s = pld_cell(cleared[i][0], cleared[i][1], l)) s->flags = 0;
    IdSeg* c = pld_cell(n[0], n[1], l);
    const IdSeg* q = pld_cell(p[0], p[1], l);
    if (!c || !q) continue;
    // The old record number must be saved before it is replaced on the next line. crd_merge_undo
    // has no other source for it.
    c->own_record = c->record;
    c->record = q->record;
    c->flags |= bit;
    // The segment between the two nodes now has no length, so it is locked against placement on
    // this level.
    if (IdSeg* s = pld_cell(between[0], between[1], l)) s->flags |= kLocked;
  }
  scr_mark_current_change();
  return 0;
}

// Takes the node that was merged away, not its target: only that one has the direction bits and
// the saved record number. A node without them is left as it is.
int16_t crd_merge_undo(const int16_t n[2]) {
  const IdSeg* c0 = pld_cell(n[0], n[1], 0);
  int step[2];
  // The direction is read first, because the loop below clears the bits that tell which segment
  // has to be unlocked.
  if (!c0 || !merge_step(c0->flags, step)) {
    fw_trace("Not Point\n");
    return 0;
  }
  every_level(n[0], n[1], [](IdSeg& c) {
    c.record = c.own_record;
    c.flags &= ~merge_bit::any;
  });
  every_level(n[0] + step[0], n[1] + step[1], [](IdSeg& c) { c.flags &= ~kLocked; });
  scr_mark_current_change();
  return 0;
}

// Draws, for the current level, an arrow at each merged node that can be projected, pointing to
// the node it was merged into.
int16_t crd_draw_merge_arrows() {
  const Rcnt& r = ses_model().rcnt;
  const int l = ses_state().current_level;
  fw_select_slot(kCrdPlanSlot);
  pld_fill_scene();
  fw_set_colour(kPickColour);
  fw_set_bkcolour(0);
  for (int y = 1; y < r.cells_y - 1; y += 2)
    for (int x = 1; x < r.cells_x - 1; x += 2) {
      const IdSeg* c = pld_cell(x, y, l);
      const PSeg* n = pld_node(x, y, l);
      if (!c || !n) continue;
      const char* arrow = nullptr;
      switch (c->flags & merge_bit::any) {
        case merge_bit::plus_y:
          arrow = "↑";
          break;
        case merge_bit::minus_y:
          arrow = "↓";
          break;
        case merge_bit::minus_x:
          arrow = "←";
          break;
        case merge_bit::plus_x:
          arrow = "→";
          break;
        default:
          // Acts on the loop over x, not on the switch: a node without a merge is skipped and
          // arrow is never null when drawn.
          continue;
      }
      const int32_t w[3] = {n->x, n->y, n->z};
      int16_t s[2];
      if (v3d_project(w, s) != 0) continue;
      // The shift of 8 pixels left and up moves the character's origin away from the point, so
      // that the arrow lies over it.
      fw_text_opaque(static_cast<int16_t>(s[0] - 8), static_cast<int16_t>(s[1] - 8), arrow);
    }
  return 0;
}

// Puts nodes back to the coordinates of their axis name records and removes end shifts. The
// position is taken from the session event, not from the arguments.
int16_t crd_restore_lines_tool(int16_t, const int16_t*) {
  const SesState& st = ses_state();
  const Rcnt& r = ses_model().rcnt;
  const int16_t at[4] = {st.event.x, st.event.y, st.event.x, st.event.y};
  int16_t found[6];
  if (pick_cell(pick_kind::segment, at, found) != 1) return 0;
  const IdSeg* picked = pld_cell(found[0], found[1], found[2]);
  if (!picked || picked->kind != cell_kind::segment) return 0;
  // The start is the whole picked level without its border cells. The plan narrows this to one
  // line and widens it to the full height; an axis view keeps the level and selects lines by their
  // rows.
  int lo[3] = {1, 1, found[2]}, hi[3] = {r.cells_x - 2, r.cells_y - 2, found[2]};
  const bool plan = st.view_kind == ses_view::plan;
  if (plan) {
    lo[2] = 0, hi[2] = r.levels - 1;
    if (found[1] & 1)
      lo[1] = hi[1] = found[1];
    else
      lo[0] = hi[0] = found[0];
  }
  // In an axis view the rows (or columns) of the lines switched on and the spans before them.
  auto on_line = [](int index) {
    const int line = (index & 1) ? index : index + 1;
    return pick_row_on((line - 1) / 2);
  };
  for (int l = lo[2]; l <= hi[2]; ++l) {
    // Panel rows are levels only in the plan. In an axis view they stand for lines and are tested
    // by on_line.
    if (plan && !pick_row_on(l)) continue;
    for (int y = lo[1]; y <= hi[1]; ++y) {
      if (st.view_kind == ses_view::frame_x && !on_line(y)) continue;
      for (int x = lo[0]; x <= hi[0]; ++x) {
        if (st.view_kind == ses_view::frame_y && !on_line(x)) continue;
        IdSeg* c = pld_cell(x, y, l);
        if (!c) continue;
        if (c->kind == cell_kind::node) {
          PSeg* n = grd_node(x, y, l);
          // Halving an odd index gives the number of its axis: x index 5 belongs to record 2. The
          // level is its own number.
          const ASeg* ax = grd_name_record(grd_axis::x_line, x / 2);
          const ASeg* ay = grd_name_record(grd_axis::y_line, y / 2);
          const ASeg* az = grd_name_record(grd_axis::level, l);
          // Nothing is written unless all three records exist, so a node is never left partly
          // restored.
          if (n && ax && ay && az) n->x = ax->coordinate, n->y = ay->coordinate, n->z = az->coordinate;
        } else if (c->kind == cell_kind::segment) {
          c->flags &= ~kEndShifts;
          if (WSeg* s = pld_segment(x, y, l)) std::memset(s->end_offset, 0, sizeof s->end_offset);
        }
      }
    }
  }
  redraw_after_move();
  scr_mark_current_change();
  return 0;
}

// Shifts a picked segment or run sideways by a typed distance. A single segment gets end offsets
// only; in a run the inner nodes themselves move, and the two outer ends are decided separately.
int16_t crd_move_by_distance_tool(int16_t button, const int16_t rect[4]) {
  if (button != 1) return 0;
  int16_t found[6];
  const int16_t kind = pick_cell(pick_kind::segment, rect, found);
  if (kind == 0) return 0;
  crd_prompt(kCrdPromptText);
  int32_t d = 0;
  // The value is asked before the first write, so a cancelled entry leaves the model as it was.
  if (!crd_ask_value("0", kCrdEntryColumn, &d)) return 0;
  const Rcnt& r = ses_model().rcnt;
  const bool cleared = d == 0;
  auto flag = [](int x, int y, int l, uint32_t bits, bool set) {
    if (IdSeg* c = pld_cell(x, y, l)) c->flags = set ? (c->flags | bits) : (c->flags & ~bits);
  };
  if (kind == 1) {
    const int x = found[0], y = found[1], l = found[2];
    flag(x, y, l, kEndShifts, !cleared);
    if (WSeg* s = pld_segment(x, y, l)) {
      const int k = (y & 1) ? 1 : 0;  // along x: words 61 and 63
      // Both ends get the same distance, so the segment stays parallel to its grid line. The value
      // is stored in 16 bits.
      s->end_offset[k] = s->end_offset[k + 2] = static_cast<int16_t>(d);
    }
  } else {
    const int l = found[2];
    const bool along_x = found[1] == found[4];
    const int a = along_x ? 0 : 1;  // the index that runs
    const int cells = along_x ? r.cells_x : r.cells_y;
    int first[2] = {found[0], found[1]}, last[2] = {found[3], found[4]};
    // From the two end nodes inward to the first and last segment: nodes 3 and 9 give segments 4
    // and 8.
    first[a] += 1;
    last[a] -= 1;
    last[1 - a] = first[1 - a];
    if (cleared) {
      flag(first[0], first[1], l, kEndShifts, false);
      flag(last[0], last[1], l, kEndShifts, false);
    }
    const int k = along_x ? 1 : 0;  // end-offset words 61/63 along x, 60/62 along y
    auto move_node = [&](int i) {
      int at[2] = {first[0], first[1]};
      at[a] = i;
      // The shift is across the run: a run along x changes y, a run along y changes x.
      if (PSeg* n = grd_node(at[0], at[1], l)) (along_x ? n->y : n->x) += d;
    };
    // These are the nodes between the first and last segment. With segments 4 and 8 they are 5 and
    // 7; a run of one segment has none.
    for (int i = first[a] + 1; i < last[a]; i += 2) move_node(i);
    WSeg* fs = pld_segment(first[0], first[1], l);
    WSeg* ls = pld_segment(last[0], last[1], l);
    if (!along_x) {
      if (fs) fs->end_offset[0] = static_cast<int16_t>(d);
      if (ls) ls->end_offset[2] = static_cast<int16_t>(d);
    }
    // Tells whether a segment next to the run has a wall or a beam, which would be dragged along
    // if the shared end node moved.
    auto carries = [&](int i) {
      int at[2] = {first[0], first[1]};
      at[a] = i;
      const IdSeg* c = pld_cell(at[0], at[1], l);
      return c && (c->flags & (segment_flag::wall | segment_flag::beam));
    };
    // Index 2 is the first segment of the grid, so nothing lies before it and the end node can
    // move. The same holds when the segment before is free; otherwise the node stays and only this
    // segment's start is offset.
    if (first[a] == 2 || !carries(first[a] - 2)) {
      move_node(first[a] - 1);
    } else if (fs) {
      fs->end_offset[k] = static_cast<int16_t>(d);
      flag(first[0], first[1], l, segment_flag::end_shift, true);
    }
    // The last segment of the grid has index cells − 3: with 11 cells the nodes end at 9 and the
    // segments at 8.
    if (last[a] == cells - 3 || !carries(last[a] + 2)) {
      move_node(last[a] + 1);
    } else if (ls) {
      ls->end_offset[k + 2] = static_cast<int16_t>(d);
      flag(last[0], last[1], l, segment_flag::end_shift2, true);
    }
  }
  plt_reset_segment_cache();  // the ends just written replace what it keeps
  redraw_after_move();
  scr_mark_current_change();
  return 0;
}

// Fits the small beams again for every panel that has them, on all levels, without asking which
// points moved. That makes it usable after any move, including those of the alignment tools.
int16_t crd_refit_after_move() {
  const Rcnt& r = ses_model().rcnt;
  for (int l = 0; l < r.levels; ++l)
    for (int y = 2; y <= r.cells_y - 3; y += 2)
      for (int x = 2; x <= r.cells_x - 3; x += 2) {
        const IdSeg* c = pld_cell(x, y, l);
        const SSeg* p = pld_panel(x, y, l);
        if (!c || !p || !(c->flags & panel_flag::small_beams)) continue;
        const int16_t owner[3] = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(l)};
        // The far corner comes from the indices stored in the panel, so one owner cell can stand
        // for an area of several cells. Both corners are on the same level.
        const int16_t far[3] = {p->ref_x_index, p->ref_y_index, static_cast<int16_t>(l)};
        slb_fit_small_beams(owner, far);
      }
  return 0;
}

// The same call with colour 0 and the same size removes a mark, as the merge tool does. A missing
// node or a failed projection draws nothing.
void crd_mark_node(const int16_t cell[3], int16_t colour, int16_t size) {
  const PSeg* n = pld_node(cell[0], cell[1], cell[2]);
  if (!n) return;
  pld_fill_scene();
  const int32_t w[3] = {n->x, n->y, n->z};
  int16_t s[2];
  if (v3d_project(w, s) != 0) return;
  fw_set_colour(colour);
  fw_ellipse(s[0], s[1], size, size);
}

void crd_prompt(const char* text) {
  fw_select_slot(kCrdPlanSlot);
  fw_set_colour(kCrdPromptColour);
  // Transparent text leaves the picture behind it in place, so it remains until a redraw or the
  // clearing in crd_ask_text.
  fw_cell_text_transparent(kCrdPromptColumn, kCrdPromptRow, text);
}

bool crd_ask_text(const char* preset, int16_t column, std::string* text) {
  char buffer[kCrdFieldWidth + 9] = {};
  // At most 7 characters are copied into 16 zeroed bytes, so the text stays terminated even when
  // the preset is longer.
  std::strncpy(buffer, preset, kCrdFieldWidth);
  fw_select_slot(kCrdPlanSlot);
  const int16_t end = lin_edit_field(column, kCrdEntryRow, buffer, kCrdFieldWidth, 0, 1, &ses_state().event);
  if (end == ev_left_down || end == ev_right_down || end == fw_key::escape || end == ev_close ||
      end == ev_double_click) {
    fw_set_colour(0);
    // The box starts one column before the prompt and is two rows high, which covers both the
    // prompt row 28 and the entry row 29. On success the prompt stays for the caller to redraw.
    fw_cell_box(kCrdPromptColumn - 1, kCrdPromptRow, 16, 2);
    return false;
  }
  *text = buffer;
  return true;
}

// Decimals are cut off and text without a number gives 0: "12.7" becomes 12. After a cancelled
// entry *value keeps what it held.
bool crd_ask_value(const char* preset, int16_t column, int32_t* value) {
  std::string text;
  if (!crd_ask_text(preset, column, &text)) return false;
  *value = std::atoi(text.c_str());
  return true;
}
