// Straightening, angle correction, face alignment and measurement: the drag tools that put
// grid points on a straight line or turn a run of them, the face offsets of walls and beams
// with their overlay, and the distance and area measurements.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "calculation/driver/geometry/geo_plane.h"
#include "common/framework/fw_boxes.h"
#include "common/framework/fw_draw.h"
#include "common/framework/fw_events.h"
#include "common/framework/fw_hooks.h"
#include "common/framework/fw_slots.h"
#include "common/framework/fw_text.h"
#include "common/framework/v3d_view.h"
#include "common/platform/text.h"
#include "input/crd_internal.h"
#include "input/crd_tools.h"
#include "input/grd_grid.h"
#include "input/mdr_settings.h"
#include "input/pick_hit.h"
#include "input/pld_view.h"
#include "input/scr_screen.h"
#include "input/scr_status.h"
#include "input/ses_main.h"
#include "input/ses_model.h"
#include "input/ses_state.h"

namespace {

// Turns mouse gestures in the plan window into changed node coordinates, face offsets or a
// measured result. A drag becomes a pair of nodes in pair_drag, merged twins help bring the pair
// onto one grid line, and the operation then repeats on the rows that pick_row_on reports as
// switched on. After a move crd_refit_after_move runs before pld_redraw_plan, so the picture shows
// the refitted small beams. The variable below is the state kept between calls: 0, its start
// value, selects walls for the face functions and 1 selects beams; other values have no face.
int16_t g_variant = 0;

constexpr int16_t kLineColour = 1;
constexpr int16_t kAreaMark = 12;
constexpr int16_t kAreaFill = 10;
constexpr int16_t kAngleFieldColumn = 6, kFaceFieldColumn = 16;
constexpr double kRadian = 0.017453292519943295;
constexpr double kDegree = 57.29577951308232;

// The face member of a tool variant: the member bit, its W_SEG word and the face flag.
struct FaceKind {
  uint32_t member;
  int32_t WSeg::*word;
  uint32_t flag;
};
// The order is the tool variant itself: face_of indexes this table with 0 for wall and 1 for beam,
// so a new entry also needs face_of's range test widened.
constexpr FaceKind kFaces[2] = {{segment_flag::wall, &WSeg::wall_face, segment_flag::wall_face},
                                {segment_flag::beam, &WSeg::beam_face, segment_flag::beam_face}};

const FaceKind* face_of(int16_t variant) { return variant == 0 || variant == 1 ? &kFaces[variant] : nullptr; }

// Leaves out untouched when the cell has no node, so callers either test the result or preset the
// array.
bool node_world(const int16_t cell[3], int32_t out[3]) {
  const PSeg* n = pld_node(cell[0], cell[1], cell[2]);
  if (!n) return false;
  out[0] = n->x, out[1] = n->y, out[2] = n->z;
  return true;
}

void project_node(const int16_t cell[3], int16_t out[2]) {
  // The zeros stand in for a missing node: the projection then gets the model origin instead of
  // uninitialised values. The scene is filled before projecting because v3d_project works on it.
  int32_t w[3] = {0, 0, 0};
  node_world(cell, w);
  pld_fill_scene();
  v3d_project(w, out);
}

bool inside_plan(const FwEvent& ev) {
  const WindowSlot* plan = fw_slot(kCrdPlanSlot);
  // The upper bounds are exclusive: in a window 800 wide, x = 799 is inside and x = 800 is
  // outside. The test is needed because a captured mouse can be released beyond the window.
  return ev.slot == kCrdPlanSlot && ev.x >= 0 && ev.y >= 0 && ev.x < plan->width && ev.y < plan->height;
}

void xor_line(const int16_t a[2], const int16_t b[2]) {
  // XOR mode stays on after the call. Drawing the same line a second time removes it, which is
  // what drag_line and erase_line rely on.
  fw_set_xor(1);
  fw_set_colour(kLineColour);
  fw_line(a[0], a[1], b[0], b[1]);
}

// Follows the mouse with an XOR line from `from` (the mouse captured) until the left button,
// or with right_too either button, goes up. The line to `to` stays drawn in XOR mode. True
// when the release lies inside the plan window.
bool drag_line(const int16_t from[2], const int16_t press[2], bool right_too, int16_t to[2]) {
  fw_select_slot(kCrdPlanSlot);
  FwEvent& ev = ses_state().event;
  to[0] = press[0], to[1] = press[1];
  xor_line(from, to);
  fw_capture(1, kCrdPlanSlot);
  for (;;) {
    const int code = fw_wait_event(&ev);
    // The release position is not copied to `to`, which keeps the end of the line last drawn. A
    // caller must erase with exactly that `to`; the true release point is in the session event.
    if (code == ev_left_up || (right_too && code == ev_right_up)) break;
    if (code == ev_move && ev.slot == kCrdPlanSlot) {
      // Erase at the old end, store the new end, draw again. With the steps in another order the
      // old line would stay on the picture.
      xor_line(from, to);
      to[0] = ev.x, to[1] = ev.y;
      xor_line(from, to);
    }
  }
  fw_capture(0, kCrdPlanSlot);
  return inside_plan(ev);
}

void erase_line(const int16_t a[2], const int16_t b[2]) {
  xor_line(a, b);
  fw_set_xor(0);
}

// Coordinates are whole numbers in the model, so computed positions pass through this rounding
// before they are stored.
int32_t to_mm(double v) { return geo_round_int(v); }

// The node of the same level that shares node (x, y)'s record, first in the order y, x.
bool twin_of(const int16_t n[3], int16_t out[2]) {
  const Rcnt& r = ses_model().rcnt;
  const IdSeg* c = pld_cell(n[0], n[1], n[2]);
  if (!c) return false;
  // Nodes sit at odd indices, hence the start at 1 and the step of 2. With cells_x = 9 the columns
  // tried are 1, 3, 5 and 7.
  for (int y = 1; y < r.cells_y - 1; y += 2)
    for (int x = 1; x < r.cells_x - 1; x += 2) {
      if (x == n[0] && y == n[1]) continue;
      const IdSeg* o = pld_cell(x, y, n[2]);
      // Merged nodes are recognised by an equal record number, since a merge gives one cell the
      // record of the other. The search therefore works from either partner.
      if (o && o->record == c->record) {
        out[0] = static_cast<int16_t>(x), out[1] = static_cast<int16_t>(y);
        return true;
      }
    }
  return false;
}

// The drag of commands 1006 and 1007: from the node under the press to the node under the
// release; op runs on the pair when they differ.
int16_t pair_drag(int16_t button, const int16_t point[2], int16_t (*op)(int16_t pair[2][3])) {
  if (button != 1) return 0;
  int16_t first[6], second[6];
  const int16_t at[4] = {point[0], point[1], point[0], point[1]};
  pick_cell(pick_kind::node, at, first);
  int16_t from[2], to[2];
  fw_select_slot(kCrdPlanSlot);
  project_node(first, from);
  if (!drag_line(from, point, false, to)) {
    erase_line(from, to);
    return 0;
  }
  // Normal drawing mode is needed while op runs, because it may show prompts and questions. The
  // drag line is still on the picture at this point.
  fw_set_xor(0);
  const FwEvent& ev = ses_state().event;
  const int16_t up[4] = {ev.x, ev.y, ev.x, ev.y};
  pick_cell(pick_kind::node, up, second);
  // Comparing the level as well matters in the axis views, where two different nodes can share x
  // and y.
  if (first[0] != second[0] || first[1] != second[1] || first[2] != second[2]) {
    int16_t pair[2][3] = {{first[0], first[1], first[2]}, {second[0], second[1], second[2]}};
    // Only a result of 1 means that points were moved. Any other result falls through to erasing
    // the drag line, without a refit or a redraw.
    if (op(pair) == 1) {
      crd_refit_after_move();
      pld_redraw_plan();
      return 0;
    }
  }
  fw_select_slot(kCrdPlanSlot);
  erase_line(from, to);
  return 0;
}

// The nodes strictly between two indices of a run, in steps of 2.
template <typename F>
void between(int a, int b, F f) {
  // The ends may come in either order and are left out: indices 3 and 9 give 5 and 7, while
  // neighbours such as 3 and 5 give nothing.
  for (int i = std::min(a, b) + 2; i < std::max(a, b); i += 2) f(i);
}

// Moves node n onto the line s (two points of the plane given by ia, ib) along a
// construction line through its own coordinate ia; false when they are parallel.
bool onto_line(PSeg* n, const double s[4], int ia, int ib, bool through_a) {
  // Pointers to the three coordinates let one routine work in the plan (x, y) and in the vertical
  // planes (x, z) and (y, z).
  int32_t* c[3] = {&n->x, &n->y, &n->z};
  double t[4];
  // The node keeps the coordinate its construction line is fixed at. For a line from (0, 0) to
  // (6000, 300) and a node at 2000 with through_a set, the crossing is (2000, 100), so only the
  // second coordinate changes.
  if (through_a) {
    t[0] = t[2] = *c[ia];
    t[1] = -kCrdConstruction, t[3] = kCrdConstruction;
  } else {
    t[1] = t[3] = *c[ib];
    t[0] = -kCrdConstruction, t[2] = kCrdConstruction;
  }
  double out[2];
  // On a failed crossing the node keeps its position and the run goes on with the next one, as
  // straighten does not use the result.
  if (geo_seg_cross(s, t, out) == 0) {
    ses_show_prompt("交点が見つかりませんでした");
    return false;
  }
  *c[ia] = to_mm(out[0]);
  *c[ib] = to_mm(out[1]);
  return true;
}

// Straightens the nodes between two nodes of one line on one level in the plane (ia, ib);
// the run steps along coordinate index `run` (0 x, 1 y) of the grid.
void straighten(const int16_t a[3], const int16_t b[3], int run, int ia, int ib) {
  const PSeg* pa = pld_node(a[0], a[1], a[2]);
  const PSeg* pb = pld_node(b[0], b[1], b[2]);
  if (!pa || !pb) return;
  // The end coordinates are copied once, so the target line stays fixed while the nodes between
  // are rewritten.
  const int32_t ca[3] = {pa->x, pa->y, pa->z}, cb[3] = {pb->x, pb->y, pb->z};
  const double s[4] = {static_cast<double>(ca[ia]), static_cast<double>(ca[ib]), static_cast<double>(cb[ia]),
                       static_cast<double>(cb[ib])};
  between(a[run], b[run], [&](int i) {
    int16_t at[3] = {a[0], a[1], a[2]};
    at[run] = static_cast<int16_t>(i);
    // When the run steps along the plane's first coordinate, that one is kept; otherwise the
    // second is kept. A run along y in the plan thus keeps y and shifts x.
    if (PSeg* n = grd_node(at[0], at[1], at[2])) onto_line(n, s, ia, ib, run == ia);
  });
}

// Aligns the pair through merged twins; false, with refusal in the prompt line, when the two
// share no grid line, else true and whether they lie along x.
bool pair_on_line(int16_t pair[2][3], const char* refusal, bool* along_x) {
  // The pair is changed in place here, so the caller continues with the replaced indices and not
  // with the nodes that were clicked.
  crd_line_intersection(pair);
  *along_x = pair[0][1] == pair[1][1];
  if (*along_x || pair[0][0] == pair[1][0]) return true;
  ses_show_prompt(refusal);
  return false;
}

}  // namespace

int16_t crd_set_tool_variant(int16_t value) { return g_variant = value; }
int16_t crd_tool_variant() { return g_variant; }

// The placement-number dialogs hand their choice to the tool variant.
void hook_list_choice(int number) { crd_set_tool_variant(static_cast<int16_t>(number)); }

// In the plan the line lies in x and y and is repeated over levels; in an axis view it lies in a
// vertical plane and is repeated over grid lines.
int16_t crd_straighten_tool(int16_t button, const int16_t point[2]) {
  return pair_drag(button, point,
                   ses_state().view_kind == ses_view::plan ? crd_interpolate_line : crd_interpolate_cross);
}

int16_t crd_line_angle_tool(int16_t button, const int16_t point[2]) { return pair_drag(button, point, crd_rotate_line); }

// Swaps merged nodes for their twins so that the pair shares a grid line where possible. The pair
// may still be off one line afterwards, so crd_interpolate_line and crd_rotate_line test it
// through pair_on_line.
void crd_line_intersection(int16_t pair[2][3]) {
  int16_t twin[2][2];
  const bool has[2] = {twin_of(pair[0], twin[0]), twin_of(pair[1], twin[1])};
  const int ax = std::abs(pair[0][0] - pair[1][0]), ay = std::abs(pair[0][1] - pair[1][1]);
  // With equal distances neither direction is preferred, so a node that has a twin is replaced in
  // both indices.
  if (ax == ay) {
    for (int i = 0; i < 2; ++i)
      if (has[i]) pair[i][0] = twin[i][0], pair[i][1] = twin[i][1];
    return;
  }
  // The smaller difference is the one to remove. For (1, 1) and (5, 3) the distances are 4 and 2,
  // so y must match; a twin of the second node at (5, 1) makes the pair (1, 1) and (5, 1).
  const int k = ay < ax ? 1 : 0;  // the coordinate the pair must share
  if (pair[0][k] == pair[1][k]) return;
  if (has[1]) pair[1][k] = twin[1][k];
  // The first node is changed only when the second one's twin did not already settle the matter.
  if (pair[0][k] != pair[1][k] && has[0]) pair[0][k] = twin[0][k];
}

int16_t crd_interpolate_line(int16_t pair[2][3]) {
  bool along_x = false;
  if (!pair_on_line(pair, "同じ通りではありません", &along_x)) return 0;
  if (!fw_ask("ここを直線に補間しますか？")) return 0;
  for (int l = 0; l < ses_model().rcnt.levels; ++l) {
    if (!pick_row_on(l)) continue;
    // The level comes from the row, not from the pair: one drag straightens the same run on the
    // levels switched on, against the end nodes of that level.
    const int16_t a[3] = {pair[0][0], pair[0][1], static_cast<int16_t>(l)};
    const int16_t b[3] = {pair[1][0], pair[1][1], static_cast<int16_t>(l)};
    straighten(a, b, along_x ? 0 : 1, 0, 1);
  }
  scr_mark_current_change();
  return 1;
}

int16_t crd_interpolate_cross(int16_t pair[2][3]) {
  crd_line_intersection(pair);
  // Here both nodes must lie on one level, since z is the coordinate being straightened and the
  // run steps along a grid line.
  if (pair[0][2] != pair[1][2]) {
    ses_show_prompt("同じ線上ではありません");
    return 0;
  }
  if (!fw_ask("ここを直線に補間しますか？")) return 0;
  const SesState& st = ses_state();
  const Rcnt& r = ses_model().rcnt;
  const bool frame_x = st.view_kind == ses_view::frame_x;
  const int lines = frame_x ? r.ny : r.nx;
  for (int row = 0; row < lines; ++row) {
    if (!pick_row_on(row)) continue;
    // Grid lines have odd indices, so row 0 is index 1 and row 2 is index 5.
    const int16_t line = static_cast<int16_t>(2 * row + 1);
    int16_t a[3] = {pair[0][0], pair[0][1], pair[0][2]}, b[3] = {pair[1][0], pair[1][1], pair[1][2]};
    // Both ends are placed on the row's own line, so its nodes are fitted between that line's end
    // nodes rather than those of the picked line.
    a[frame_x ? 1 : 0] = b[frame_x ? 1 : 0] = line;
    straighten(a, b, frame_x ? 0 : 1, frame_x ? 0 : 1, 2);
  }
  scr_mark_current_change();
  return 1;
}

// Turns the run in x and y about the first node dragged from, so the drag direction decides which
// end stays put. z is not changed.
int16_t crd_rotate_line(int16_t pair[2][3]) {
  bool along_x = false;
  if (!pair_on_line(pair, "同一線上の点ではありません", &along_x)) return 0;
  int32_t pivot[3];
  // The pivot is copied before the loop, because the loop also rewrites the node it came from. The
  // same point serves the other levels.
  if (!node_world(pair[0], pivot)) return 0;
  crd_prompt("回転角度(度)");
  std::string text;
  if (!crd_ask_text("0", kAngleFieldColumn, &text)) return 0;
  double a = std::atof(text.c_str());
  // A negative angle becomes its positive equivalent, for example −30 becomes 330. Text that is
  // not a number gives 0 and leaves the points in place.
  if (a < 0) a += 360;
  const double c = std::cos(a * kRadian), s = std::sin(a * kRadian);
  const int run = along_x ? 0 : 1;
  const int lo = std::min(pair[0][run], pair[1][run]), hi = std::max(pair[0][run], pair[1][run]);
  for (int l = 0; l < ses_model().rcnt.levels; ++l) {
    if (!pick_row_on(l)) continue;
    for (int i = lo; i <= hi; i += 2) {
      int16_t at[3] = {pair[0][0], pair[0][1], static_cast<int16_t>(l)};
      at[run] = static_cast<int16_t>(i);
      PSeg* n = grd_node(at[0], at[1], at[2]);
      if (!n) continue;
      // Both differences are taken before n->x is written; the y formula needs the old x. With 90
      // degrees a node 1000 to the right of the pivot goes to 1000 above it in y.
      const double dx = n->x - pivot[0], dy = n->y - pivot[1];
      n->x = to_mm(pivot[0] + dx * c - dy * s);
      n->y = to_mm(pivot[1] + dx * s + dy * c);
    }
  }
  scr_mark_current_change();
  return 1;
}

int16_t crd_face_align_tool(int16_t button, const int16_t point[2]) {
  fw_select_slot(kCrdPlanSlot);
  int16_t seg[6];
  const int16_t at[4] = {point[0], point[1], point[0], point[1]};
  pick_cell(pick_kind::segment, at, seg);
  if (button == 0) {
    if (fw_ask("この通りの面合わせデータを消しますか？")) crd_face_set(0, g_variant, seg, 0, 0);
  } else {
    // A segment has one odd and one even index, and the odd one belongs to its grid line. For the
    // segment (4, 5) the line is y index 5, name record 2.
    const bool y_line = (seg[0] & 1) == 0;
    const ASeg* a = grd_name_record(y_line ? grd_axis::y_line : grd_axis::x_line, (y_line ? seg[1] : seg[0]) / 2);
    const std::string name = a ? std::string(a->name, strnlen(a->name, sizeof a->name)) : "";
    crd_prompt(plat::sformat("%-s通り線から何ミリ？(mm)", name.c_str()).c_str());
    std::string text;
    if (crd_ask_text("0", kFaceFieldColumn, &text)) {
      const size_t first = text.find_first_not_of(' ');
      // The sign is passed separately because atoi loses it for "-0", and crd_face_set treats 0
      // and −0 as different sides of the line.
      const int16_t sign = first != std::string::npos && text[first] == '-' ? 1 : 0;
      crd_face_set(1, g_variant, seg, std::atoi(text.c_str()), sign);
    }
  }
  pld_redraw_plan();
  scr_mark_current_change();
  return 0;
}

int16_t crd_face_set(int16_t button, int16_t variant, const int16_t segment[3], int32_t value, int16_t sign) {
  const FaceKind* f = face_of(variant);
  if (!f) return 0;  // the special-load variants have no face
  const Rcnt& r = ses_model().rcnt;
  const bool y_line = (segment[1] & 1) != 0;
  for (int l = 0; l < r.levels; ++l) {
    if (!pick_row_on(l)) continue;
    // The walk covers the whole line, not just the picked segment, and leaves out the border cells
    // at both ends.
    const int n = y_line ? r.cells_x : r.cells_y;
    for (int i = 1; i < n - 1; ++i) {
      const int16_t cell[3] = {static_cast<int16_t>(y_line ? i : segment[0]), static_cast<int16_t>(y_line ? segment[1] : i),
                               static_cast<int16_t>(l)};
      IdSeg* c = pld_cell(cell[0], cell[1], cell[2]);
      WSeg* s = pld_segment(cell[0], cell[1], cell[2]);
      if (!c || !s || c->kind != cell_kind::segment || (c->flags & segment_flag::merged_away)) continue;
      // Clearing comes before the member test, so a face left on a segment without the member is
      // removed too.
      if (button == 0) {
        c->flags &= ~f->flag;
        s->*(f->word) = 0;
        continue;
      }
      if (!(c->flags & f->member)) continue;
      int32_t h = 1;
      if (variant == 0) {
        h = mdr_wlist_cache(cell);
      } else {
        int16_t half = 1, depth = 0;
        mdr_beam_section(cell, &half, &depth);
        h = half;
      }
      // With at least 1 here, a typed 0 never ends up as a stored 0.
      if (h < 1) h = 1;
      c->flags |= f->flag;
      // The typed distance is reduced in size by h. With h = 75, 100 is stored as 25, −100 as −25,
      // 0 as −75 and −0 as 75.
      s->*(f->word) = sign ? value + h : value - h;
    }
  }
  scr_mark_current_change();
  return 0;
}

int16_t crd_draw_face_offsets() {
  fw_select_slot(kCrdPlanSlot);
  pld_fill_scene();
  fw_set_colour(0);
  fw_set_bkcolour(1);
  fw_text_opaque(32, 16, "面合わせデータ(mm)");
  const FaceKind* f = face_of(g_variant);
  if (!f) return 0;
  const Rcnt& r = ses_model().rcnt;
  const int l = ses_state().current_level;
  for (int y = 1; y < r.cells_y - 1; ++y)
    for (int x = 1; x < r.cells_x - 1; ++x) {
      const IdSeg* c = pld_cell(x, y, l);
      const WSeg* s = pld_segment(x, y, l);
      if (!c || !s || c->kind != cell_kind::segment || (c->flags & segment_flag::merged_away) || !(c->flags & f->flag))
        continue;
      const bool along_x = (y & 1) != 0;
      // The ends of a segment are the nodes one index before and after it along its line: segment
      // (4, 5) lies between (3, 5) and (5, 5).
      const PSeg* a = pld_node(along_x ? x - 1 : x, along_x ? y : y - 1, l);
      const PSeg* b = pld_node(along_x ? x + 1 : x, along_x ? y : y + 1, l);
      if (!a || !b) continue;
      // The sum is formed in 64 bits, since two large coordinates could overflow 32 bits before
      // the halving.
      const int32_t w[3] = {static_cast<int32_t>((static_cast<int64_t>(a->x) + b->x) / 2),
                            static_cast<int32_t>((static_cast<int64_t>(a->y) + b->y) / 2), a->z};
      int16_t p[2];
      if (v3d_project(w, p) != 0) continue;
      fw_text_opaque(p[0], p[1], plat::sformat("%d", s->*(f->word)).c_str());
    }
  return 0;
}

int16_t crd_measure_distance_tool(int16_t button, const int16_t point[2]) {
  fw_select_slot(kCrdPlanSlot);
  int16_t from[2] = {point[0], point[1]};
  int32_t a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
  // Button 1 measures between nodes with their model coordinates. Otherwise the two screen points
  // themselves are converted back, without snapping to a node.
  if (button == 1) {
    int16_t first[6];
    const int16_t at[4] = {point[0], point[1], point[0], point[1]};
    if (pick_cell(pick_kind::node, at, first) != 1) return 0;
    node_world(first, a);
    project_node(first, from);
  }
  int16_t to[2];
  if (!drag_line(from, point, true, to)) {
    erase_line(from, to);
    return 0;
  }
  fw_set_xor(0);
  const FwEvent& ev = ses_state().event;
  const int16_t up[2] = {ev.x, ev.y};
  if (button == 1) {
    int16_t second[6];
    const int16_t at[4] = {up[0], up[1], up[0], up[1]};
    if (pick_cell(pick_kind::node, at, second) != 1) {
      erase_line(from, to);
      return 0;
    }
    node_world(second, b);
    int16_t end[2];
    project_node(second, end);
    fw_set_colour(kLineColour);
    fw_line(from[0], from[1], end[0], end[1]);
  } else {
    // The unprojection needs the plan's scene, as the projection does.
    pld_fill_scene();
    v3d_unproject(from, a);
    v3d_unproject(up, b);
  }
  const double d[3] = {static_cast<double>(b[0]) - a[0], static_cast<double>(b[1]) - a[1],
                       static_cast<double>(b[2]) - a[2]};
  // Two equal points have no direction, so no result is shown for them.
  if (d[0] == 0 && d[1] == 0 && d[2] == 0) {
    erase_line(from, to);
    return 0;
  }
  const uint8_t view = ses_state().view_kind;
  // The angle is taken in the plane of the view: x and y in the plan, x and z or y and z in the
  // axis views. In the plan, differences of 3000 and 4000 give 5000.0 mm and 53.13 degrees.
  const double u = view == ses_view::frame_y ? d[1] : d[0];
  const double v = view == ses_view::plan ? d[1] : d[2];
  const double distance = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  fw_notify(plat::sformat("２点間の距離は%.1fmmです\n角度は%.2f度", distance, std::atan2(v, u) * kDegree).c_str());
  pld_redraw_plan();
  return 0;
}

int16_t crd_measure_area() {
  SesState& st = ses_state();
  FwEvent& ev = st.event;
  // Two parallel lists are kept: corner for the area in metres, screen for filling and for
  // removing marks. n counts the entries of both.
  double corner[kCrdAreaCorners][2];
  int16_t screen[kCrdAreaCorners][2];
  int n = 0;
  auto close_polygon = [&]() {
    fw_select_slot(kCrdPlanSlot);
    fw_set_colour(kAreaFill);
    fw_fill_polygon(static_cast<int16_t>(n), &screen[0][0]);
    fw_notify(plat::sformat("面積は%.3fm2です", geo_poly_area(n, corner)).c_str());
    // Starting again at 0 allows another polygon to be measured without leaving the tool.
    n = 0;
  };
  for (;;) {
    const int code = fw_wait_event(&ev);
    const bool in_plan = ev.slot == kCrdPlanSlot;
    if (code == ev_paint || (code == ev_key && ev.key == ' ' && in_plan)) {
      scr_redraw_window(static_cast<int16_t>(ev.slot));
    } else if (code == ev_left_down) {
      if (!in_plan) {
        // The click belongs to another window, so it is flagged for a new dispatch before the tool
        // ends.
        st.redispatch = 1;
        return 0;
      }
      int16_t node[6];
      const int16_t at[4] = {ev.x, ev.y, ev.x, ev.y};
      int32_t w[3];
      if (pick_cell(pick_kind::node, at, node) != 1 || !node_world(node, w)) continue;
      // Millimetres are divided by 1000, so the area comes out in square metres: 6000 by 4000
      // gives 24.000. z takes no part.
      corner[n][0] = w[0] / 1000.0;
      corner[n][1] = w[1] / 1000.0;
      fw_select_slot(kCrdPlanSlot);
      project_node(node, screen[n]);
      fw_set_colour(kCrdPromptColour);
      fw_ellipse(screen[n][0], screen[n][1], kAreaMark, kAreaMark);
      // Closing at the full count keeps the next index inside the arrays.
      if (++n == kCrdAreaCorners) close_polygon();
    } else if (code == ev_double_click) {
      if (!in_plan) return 0;
      // Fewer than three corners enclose no area; the double click is then ignored and the corners
      // stay.
      if (n >= 3) close_polygon();
    } else if (code == ev_right_down) {
      if (!in_plan) return 0;
      if (n >= 1) {
        // After the decrement n is the index of the corner removed, so its mark is painted over in
        // colour 0 at the stored screen position.
        --n;
        fw_select_slot(kCrdPlanSlot);
        fw_set_colour(0);
        fw_ellipse(screen[n][0], screen[n][1], kAreaMark, kAreaMark);
      }
    }
  }
}
