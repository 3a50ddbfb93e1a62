// Plan view: mapping, zoom and scroll, shown range and redraw of the plan window.
#include "input/pld_view.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/framework/fw_dialogs.h"
#include "common/framework/fw_draw.h"
#include "common/framework/fw_events.h"
#include "common/framework/fw_hooks.h"
#include "common/framework/fw_slots.h"
#include "common/framework/fw_text.h"
#include "common/platform/window.h"
#include "input/mdr_draw.h"
#include "input/mdr_settings.h"
#include "input/plt_tools.h"
#include "input/ses_main.h"
#include "input/ses_model.h"
#include "input/ses_state.h"

namespace {

constexpr int16_t kPldViewPlanSlot = 0;
// World coordinates are millimetres and the camera works in metres. Half of an extent in metres is
// extent * kHalfMetre, so 12000 mm gives 6.0.
constexpr double kMetre = 0.001;
constexpr double kHalfMetre = 0.0005;

// Camera, box, eye factor and drawing flags persist between calls: setup and zoom write them,
// while scrolling, the wheel and the redraws continue from what was left here.
PldState g_pld;

template <typename T>
T* record_at(T* array, int x, int y, int level, int32_t count) {
  // The cell's record number is the index into the array that belongs to its kind. The kind itself
  // is not compared here, so the caller must pass a position of the matching kind.
  IdSeg* c = pld_cell(x, y, level);
  if (!c || !array || c->record < 0 || c->record >= count) return nullptr;
  return &array[c->record];
}

int32_t node_coordinate(int x, int y, int level, int axis) {
  const PSeg* n = pld_node(x, y, level);
  // A missing node reads as coordinate 0, so the callers get a view plane through the origin
  // instead of an error.
  if (!n) return 0;
  return axis == 0 ? n->x : axis == 1 ? n->y : n->z;
}

// The z of the shown storey, the y of the shown Y line and the x of the shown X line.
int32_t shown_z() { return node_coordinate(1, 1, ses_state().current_level, 2); }
// One node stands for the whole line: its y is read at the first X line on level 0.
int32_t shown_y() { return node_coordinate(1, ses_state().current_y_line, 0, 1); }
int32_t shown_x() { return node_coordinate(ses_state().current_x_line, 1, 0, 0); }

void apply_camera_and_fit(const int32_t p0[3], const int32_t p1[3], double reference) {
  // The eye distance is the shown length in millimetres times the eye factor: 20000 at 0.003 gives
  // 60. It has to be in the camera before the camera is handed over. pld_wheel_zoom divides by the
  // same factor to get the length back.
  g_pld.camera.eye[2] = reference * g_pld.eye_factor;
  v3d_set_camera(&g_pld.camera);
  v3d_fit(p0, p1);
  mdr_load_draw_settings(&g_pld.draw_flags);
}

void set_viewport() {
  const SesState& s = ses_state();
  v3d_set_viewport(0, 0, s.plan_width, s.plan_height);
}

// f from the smaller side of the plan window's outer rectangle: a large window looks from
// closer, so the perspective view keeps its size on the screen.
double eye_factor() {
  plat::Rect r = plat::window_rect(fw_hwnd(kPldViewPlanSlot));
  int m = std::min(r.right - r.left, r.bottom - r.top);
  // The factor falls linearly between the two limits and meets both: a side of 750 gives 0.003 -
  // 250 * 0.000003 = 0.00225, and 1000 gives 0.0015.
  if (m < 500) return 0.003;
  if (m > 1000) return 0.0015;
  return 0.003 - (m - 500) * 0.000003;
}

// Character width from the view scale, truncated twice: a scale of 0.0625 gives 31.25, then 31,
// then 15. It can be 0 for a small scale, so both font functions apply a lower limit.
int16_t font_step() { return static_cast<int16_t>(static_cast<int32_t>(v3d_state().view_scale * 500)) / 2; }

// The screen point of node (x, y, level): false when it lies beyond what a flat view can
// show (the perspective view always writes a point).
bool pld_view_node_point(int x, int y, int level, int16_t out[2]) {
  const PSeg* n = pld_node(x, y, level);
  const int32_t w[3] = {n ? n->x : 0, n ? n->y : 0, n ? n->z : 0};
  // Cleared first because the grid names use the point without looking at the result. A missing
  // node is projected as the world origin.
  out[0] = out[1] = 0;
  return v3d_project(w, out) == 0 || v3d_state().three_d;
}

const char* cell_name(int x, int y, int level) {
  const SesModel& m = ses_model();
  // Grid names hang on the border cells at position 0: (0, j, 0) for a Y line, (i, 0, 0) for an X
  // line and (0, 0, z) for a storey. Their record number indexes the name table.
  IdSeg* c = pld_cell(x, y, level);
  if (!c || !m.names || c->record < 0 || c->record >= m.rcnt.name_count) return "";
  // The buffer is shared by all calls, so a returned name holds only until the next call. Use or
  // copy it before asking for another.
  static char name[sizeof(ASeg::name) + 1];
  // The precision limits the read to the field's size, so a name that fills the field without a
  // terminator is still cut correctly.
  std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof(ASeg::name)), m.names[c->record].name);
  return name;
}

// One grid line between two nodes, after the message pump: false when a left press asks
// the redraw to stop. A line with an end that cannot be projected is left out.
bool grid_segment(const int a[3], const int b[3]) {
  // Pumping before each line lets the user interrupt a long redraw. The false result travels up
  // through pld_view_draw_grid to pld_redraw_plan, which then skips the members.
  if (fw_pump() == 1) return false;
  int16_t p[2], q[2];
  if (pld_view_node_point(a[0], a[1], a[2], p) && pld_view_node_point(b[0], b[1], b[2], q)) fw_line(p[0], p[1], q[0], q[1]);
  return true;
}

// Where a grid name stands: the given distance before its line, but never nearer the window's
// left or bottom edge than a line close to that edge puts it (8 and 16 pixels), so that a
// name is never cut off by the edge.
int16_t name_x(int16_t line_x, int offset) { return static_cast<int16_t>(std::max(8, line_x - offset)); }
// With an offset of 32, a line at y 100 puts its name at 68, and a line at y 20 puts it at 16
// instead of -12.
int16_t name_y(int16_t line_y, int offset) { return static_cast<int16_t>(std::max(16, line_y - offset)); }

// Grid lines and their names of the current view; false when a left press stopped them.
bool pld_view_draw_grid(int16_t cw, int16_t ch) {
  const SesState& s = ses_state();
  const Rcnt& r = ses_model().rcnt;
  const int nx = r.cells_x, ny = r.cells_y, nlev = r.levels;
  int16_t p[2];
  switch (s.view_kind) {
    case v3d_view::plan: {
      const int z = s.current_level;
      // Nodes stand at odd positions from 1 to count - 2, inside the border cells. With 7 cells
      // the nodes are 1, 3 and 5, and the inner loop draws 1 to 3 and 3 to 5.
      for (int j = 1; j < ny - 1; j += 2) {
        pld_view_node_point(1, j, z, p);
        // The name is read at level 0 whatever storey is shown, while the point comes from the
        // shown storey.
        fw_text(name_x(p[0], 8 * cw), p[1], cell_name(0, j, 0));
        for (int x = 1; x + 2 < nx - 1; x += 2) {
          const int a[3] = {x, j, z}, b[3] = {x + 2, j, z};
          if (!grid_segment(a, b)) return false;
        }
      }
      for (int i = 1; i < nx - 1; i += 2) {
        pld_view_node_point(i, 1, z, p);
        fw_text(p[0], name_y(p[1], 2 * ch), cell_name(i, 0, 0));
        for (int y = 1; y + 2 < ny - 1; y += 2) {
          const int a[3] = {i, y, z}, b[3] = {i, y + 2, z};
          if (!grid_segment(a, b)) return false;
        }
      }
      return true;
    }
    case v3d_view::frame_x:
    case v3d_view::frame_y: {
      // The frame's own line is fixed; "along" runs over the nodes of the other direction.
      const bool fx = s.view_kind == v3d_view::frame_x;
      const int line = fx ? s.current_y_line : s.current_x_line;
      const int along = fx ? nx : ny;
      // Turns a position along the frame and a level into a grid position, so that one pair of
      // loops serves both axis views.
      auto node = [&](int k, int z, int out[3]) {
        out[0] = fx ? k : line;
        out[1] = fx ? line : k;
        out[2] = z;
      };
      // Horizontal lines, one row per storey, each named after its level.
      for (int z = 0; z < nlev; ++z) {
        int n[3];
        node(1, z, n);
        pld_view_node_point(n[0], n[1], n[2], p);
        fw_text(name_x(p[0], 32), p[1], cell_name(0, 0, z));
        for (int k = 1; k + 2 < along - 1; k += 2) {
          int a[3], b[3];
          node(k, z, a);
          node(k + 2, z, b);
          if (!grid_segment(a, b)) return false;
        }
      }
      // Vertical lines, each named at its foot on level 0. The pieces join a level to the one
      // below, so z starts at 1 and a model with one level gets names but no verticals.
      for (int k = 1; k < along - 1; k += 2) {
        int n[3];
        node(k, 0, n);
        pld_view_node_point(n[0], n[1], n[2], p);
        fw_text(p[0], name_y(p[1], 32), fx ? cell_name(k, 0, 0) : cell_name(0, k, 0));
        for (int z = 1; z < nlev; ++z) {
          int a[3], b[3];
          node(k, z - 1, a);
          node(k, z, b);
          if (!grid_segment(a, b)) return false;
        }
      }
      return true;
    }
    default:
      // An unknown view kind draws no grid but does not count as interrupted, so the caller
      // carries on.
      return true;
  }
}

// The members of one cell by the drawing flags; openings only when with_openings.
void pld_view_draw_cell(const int16_t cell[3], bool first_pass, bool with_openings) {
  const IdSeg* c = pld_cell(cell[0], cell[1], cell[2]);
  if (!c) return;
  const uint32_t f = g_pld.draw_flags;
  // Nodes, segments and panels each have their own members. In the second pass the only thing
  // drawn is the openings of segments; nodes and panels then draw nothing.
  if (c->kind & cell_kind::node) {
    if (first_pass && (f & draw_bit::cantilever_beams)) mdr_draw_cantilever_beams(1, cell);
  } else if (c->kind & cell_kind::segment) {
    // A merged away segment has no members of its own to show, in either pass.
    if (c->flags & segment_flag::merged_away) return;
    if (first_pass) {
      if (f & draw_bit::walls) mdr_draw_walls(1, cell);
      // with_openings is for the caller that makes a single pass. pld_redraw_plan passes false and
      // gets the openings from its second pass, so they are not drawn twice.
      if (with_openings && (f & draw_bit::openings)) mdr_draw_openings(1, cell);
      if (f & draw_bit::beams) mdr_draw_beams(1, cell);
      if (f & draw_bit::cantilever_slabs) {
        mdr_draw_cantilever_slabs(1, cell);
        mdr_draw_lower_cantilever_slabs(1, cell);
      }
      if (f & draw_bit::special_loads)
        for (int16_t k = 0; k < kMdrSpecialLoadKinds; ++k) mdr_draw_special_loads(1, cell, k);
    } else if (f & draw_bit::openings) {
      mdr_draw_openings(1, cell);
    }
  } else if ((c->kind & cell_kind::panel) && first_pass) {
    if (f & draw_bit::small_beams) mdr_draw_small_beams(1, cell);
    if (f & draw_bit::slabs) {
      mdr_draw_slabs(1, cell);
      mdr_draw_lower_slabs(1, cell);
    }
  }
}

// One pass over the range, levels ascending, then y, then x; false when a left press
// stopped it.
bool draw_pass(const int16_t low[3], const int16_t high[3], bool first_pass, bool with_openings) {
  for (int16_t z = low[2]; z <= high[2]; ++z)
    for (int16_t y = low[1]; y <= high[1]; ++y)
      for (int16_t x = low[0]; x <= high[0]; ++x) {
        // Pumped for each cell, also for cells that draw nothing, so a press is noticed soon. Both
        // ends of the range are inclusive.
        if (fw_pump() == 1) return false;
        const int16_t cell[3] = {x, y, z};
        pld_view_draw_cell(cell, first_pass, with_openings);
      }
  return true;
}

// The world point of a framework point of the plan window.
void world_of(const int16_t point[2], int32_t out[3]) {
  // The result of the unprojection is not passed on. The point is cleared first so that the
  // callers do not compute with uninitialised coordinates.
  out[0] = out[1] = out[2] = 0;
  v3d_unproject(point, out);
}

}  // namespace

PldState& pld_state() { return g_pld; }

// Everything goes back to the defaults, including the drawing flags and the settings hook, which
// has to be set again afterwards.
void pld_reset_state() { g_pld = PldState{}; }

IdSeg* pld_cell(int x, int y, int level) {
  const SesModel& m = ses_model();
  const Rcnt& r = m.rcnt;
  // Callers may ask for neighbours beyond the grid or before a model is loaded; both give nullptr.
  if (!m.cells || x < 0 || y < 0 || level < 0 || x >= r.cells_x || y >= r.cells_y || level >= r.levels) return nullptr;
  // x runs fastest, then y, then level. In a grid of 7 by 5, cell (3, 1, 2) has index 3 + 7 * (1 +
  // 5 * 2) = 80. The product is formed in 64 bits so that large grids do not overflow before the
  // check against the cell count.
  int64_t index = x + static_cast<int64_t>(r.cells_x) * (y + static_cast<int64_t>(r.cells_y) * level);
  return index < r.cell_count ? &m.cells[index] : nullptr;
}

const PSeg* pld_node(int x, int y, int level) {
  return record_at(ses_model().nodes, x, y, level, ses_model().rcnt.node_count);
}
WSeg* pld_segment(int x, int y, int level) {
  return record_at(ses_model().segments, x, y, level, ses_model().rcnt.segment_count);
}
WSeg2* pld_segment2(int x, int y, int level) {
  // The second segment array runs parallel to the first: same record number, same count.
  return record_at(ses_model().segments2, x, y, level, ses_model().rcnt.segment_count);
}
SSeg* pld_panel(int x, int y, int level) {
  return record_at(ses_model().panels, x, y, level, ses_model().rcnt.panel_count);
}

void pld_fill_scene() {
  const SesState& s = ses_state();
  const SesModel& m = ses_model();
  // The 3D view keeps its own copy of the view selection and of the model pointers. It goes stale
  // when the session or the model changes, so it is refilled before points are projected or
  // unprojected.
  V3dScene& sc = v3d_state().scene;
  sc.view_kind = s.view_kind;
  sc.current_level = s.current_level;
  sc.current_x_line = s.current_x_line;
  sc.current_y_line = s.current_y_line;
  sc.cells_x = m.rcnt.cells_x;
  sc.cells_y = m.rcnt.cells_y;
  sc.cells = m.cells;
  // An absent array is given a count of 0, so pointer and count agree.
  sc.cell_count = m.cells ? m.rcnt.cell_count : 0;
  sc.nodes = m.nodes;
  sc.node_count = m.nodes ? m.rcnt.node_count : 0;
}

int16_t pld_setup_projection() {
  fw_select_slot(kPldViewPlanSlot);
  pld_fill_scene();
  set_viewport();
  const Rcnt& r = ses_model().rcnt;
  const int32_t ex = r.length_x, ey = r.length_y, ez = r.height;
  g_pld.camera = ViewCamera{};
  // Starts at the middle of the whole building. The switch below then replaces the coordinate
  // across the view by that of the shown line or storey.
  g_pld.camera.centre[0] = ex * kHalfMetre;
  g_pld.camera.centre[1] = ey * kHalfMetre;
  g_pld.camera.centre[2] = ez * kHalfMetre;
  // The box starts as the full building. A click in pld_zoom_to_rect recentres with this size, and
  // a band replaces it.
  g_pld.box[0] = ex, g_pld.box[1] = ey, g_pld.box[2] = ez;
  int32_t p0[3] = {0, 0, 0}, p1[3] = {0, 0, 0};
  double reference = 0;
  switch (ses_state().view_kind) {
    case v3d_view::frame_x: {
      const int32_t y1 = shown_y();
      g_pld.camera.centre[1] = y1 / 1000.0;
      g_pld.camera.angle[0] = -90;
      // The longer of the two shown sides sets the eye distance. p0 and p1 are opposite corners of
      // the building's extent in the shown plane.
      reference = std::max(ex, ez);
      p0[1] = p1[1] = y1;
      p1[0] = ex, p1[2] = ez;
      break;
    }
    case v3d_view::frame_y: {
      const int32_t x1 = shown_x();
      g_pld.camera.centre[0] = x1 / 1000.0;
      g_pld.camera.angle[1] = 270;
      g_pld.camera.angle[2] = -90;
      reference = std::max(ez, ey);
      p0[0] = p1[0] = x1;
      p1[1] = ey, p1[2] = ez;
      break;
    }
    default: {
      const int32_t z1 = shown_z();
      g_pld.camera.centre[2] = z1 / 1000.0;
      reference = std::max(ex, ey);
      p0[2] = p1[2] = z1;
      p1[0] = ex, p1[1] = ey;
      break;
    }
  }
  // Must be measured before the camera is applied, which multiplies by it. The zooms reuse the
  // stored factor without measuring the window again, so a resized window needs a new setup.
  g_pld.eye_factor = eye_factor();
  apply_camera_and_fit(p0, p1, reference);
  return 0;
}

int16_t pld_zoom_to_rect(const int16_t press[2], const int16_t release[2]) {
  fw_select_slot(kPldViewPlanSlot);
  pld_fill_scene();
  const uint8_t view = ses_state().view_kind;
  int32_t lo[3], hi[3];
  // A gesture that stays within the click tolerance in both directions only moves the view.
  // Anything longer is a band that sets a new box.
  if (std::abs(release[0] - press[0]) <= kPldClickPixels && std::abs(release[1] - press[1]) <= kPldClickPixels) {
    int32_t w[3];
    world_of(press, w);
    // Centred on the point with the present box; the coordinate across the view stays.
    const int across = view == v3d_view::frame_x ? 1 : view == v3d_view::frame_y ? 0 : 2;
    for (int k = 0; k < 3; ++k) {
      const int32_t half = k == across ? 0 : g_pld.box[k] / 2;
      lo[k] = w[k] - half;
      hi[k] = w[k] + half;
    }
  } else {
    int32_t a[3], b[3];
    world_of(press, a);
    world_of(release, b);
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(a[k], b[k]);
      hi[k] = std::max(a[k], b[k]);
      // The band's size becomes the box that later clicks keep.
      g_pld.box[k] = hi[k] - lo[k];
    }
  }
  set_viewport();
  g_pld.camera = ViewCamera{};
  // In the shown directions this is the middle of the area: a band from 2000 to 8000 has a box of
  // 6000 and centres at 2.0 + 3.0 = 5.0 m. The value across the view is overwritten in the switch.
  for (int k = 0; k < 3; ++k) g_pld.camera.centre[k] = lo[k] * kMetre + g_pld.box[k] * kHalfMetre;
  const int32_t bx = g_pld.box[0], by = g_pld.box[1], bz = g_pld.box[2];
  // The fit receives a length, not the band's position, which lives in the camera centre. In the
  // plan a band of 6000 by 4000 gives p0 (0, 0, z), p1 (6000, 0, z) and a reference of 6000. With
  // equal sides the else branch applies.
  int32_t p0[3] = {0, 0, 0}, p1[3] = {0, 0, 0};
  double reference = 0;
  // The fit follows the band's longer side.
  switch (view) {
    case v3d_view::frame_x: {
      const int32_t y1 = shown_y();
      g_pld.camera.centre[1] = y1 * kMetre;
      g_pld.camera.angle[0] = -90;
      p0[1] = p1[1] = y1;
      if (bx > bz)
        p1[0] = bx, reference = bx;
      else
        p1[2] = bz, reference = bz;
      break;
    }
    case v3d_view::frame_y: {
      const int32_t x1 = shown_x();
      g_pld.camera.centre[0] = x1 * kMetre;
      g_pld.camera.angle[1] = 270;
      g_pld.camera.angle[2] = -90;
      p0[0] = p1[0] = x1;
      if (bz > by)
        p1[2] = bz, reference = bz;
      else
        p1[1] = by, reference = by;
      break;
    }
    default: {
      const int32_t z1 = shown_z();
      g_pld.camera.centre[2] = z1 * kMetre;
      p0[2] = p1[2] = z1;
      if (bx > by)
        p1[0] = bx, reference = bx;
      else
        p1[1] = by, reference = by;
      break;
    }
  }
  apply_camera_and_fit(p0, p1, reference);
  return 0;
}

int16_t pld_scroll_view(int16_t key) {
  fw_select_slot(kPldViewPlanSlot);
  V3dState& v = v3d_state();
  // Each arrow moves the camera target by 0.5 and the view origin by 5 in the opposite sense. An
  // unknown key changes neither, but the plan is still redrawn.
  double* target = g_pld.camera.target;
  switch (key) {
    case fw_key::left:
      target[0] -= 0.5;
      v.view_origin_x = static_cast<int16_t>(v.view_origin_x + 5);
      break;
    case fw_key::right:
      target[0] += 0.5;
      v.view_origin_x = static_cast<int16_t>(v.view_origin_x - 5);
      break;
    case fw_key::up:
      target[1] += 0.5;
      v.view_origin_y = static_cast<int16_t>(v.view_origin_y - 5);
      break;
    case fw_key::down:
      target[1] -= 0.5;
      v.view_origin_y = static_cast<int16_t>(v.view_origin_y + 5);
      break;
    default:
      break;
  }
  // pld_redraw_plan does not set the camera itself, so the moved target must be handed over before
  // it.
  v3d_set_camera(&g_pld.camera);
  pld_redraw_plan();
  return 0;
}

int16_t pld_wheel_zoom(const int16_t point[2], int16_t direction) {
  fw_select_slot(kPldViewPlanSlot);
  pld_fill_scene();
  // Undoes the multiplication in apply_camera_and_fit to recover the length shown now. The factor
  // is tested because it may still be 0 before the first setup.
  const double reference = g_pld.eye_factor != 0 ? g_pld.camera.eye[2] / g_pld.eye_factor : 0;
  const int32_t h = static_cast<int32_t>(reference / 2);
  int32_t w[3];
  world_of(point, w);
  const int32_t ca[3] = {w[0] - h, w[1] - h, w[2]}, cb[3] = {w[0] + h, w[1] + h, w[2]};
  int16_t a[2] = {0, 0}, b[2] = {0, 0};
  v3d_project(ca, a);
  v3d_project(cb, b);
  // The differences keep their sign, so the shrinking and widening below work whichever corner has
  // the larger screen coordinate.
  const int16_t dx = static_cast<int16_t>(b[0] - a[0]), dy = static_cast<int16_t>(b[1] - a[1]);
  const int16_t s = direction == 0 ? 1 : -1;  // forward shows two thirds, backward four
  // Each end moves by a sixth of the span. For a from 100 to b at 700, forward gives 200 to 600
  // (400 of 600) and backward gives 0 to 800.
  const int16_t p1[2] = {static_cast<int16_t>(a[0] + s * (dx / 6)), static_cast<int16_t>(a[1] + s * (dy / 6))};
  const int16_t p2[2] = {static_cast<int16_t>(b[0] - s * (dx / 6)), static_cast<int16_t>(b[1] - s * (dy / 6))};
  // The two points act as a band. If they end up within the click tolerance, the zoom only
  // recentres and keeps the box.
  pld_zoom_to_rect(p1, p2);
  const SesState& st = ses_state();
  V3dState& v = v3d_state();
  // The point under the cursor moves a twelfth of the way towards the centre.
  v.view_origin_x = static_cast<int16_t>(v.view_origin_x + (st.plan_width / 2 - point[0]) / 12);
  // In a plan 600 high, a cursor at y 60 shifts the origin by (300 - 60) / 12 = 20. The shift is
  // added to the origin that the zoom left, so it has to follow the zoom and precede the redraw.
  v.view_origin_y = static_cast<int16_t>(v.view_origin_y + (st.plan_height / 2 - point[1]) / 12);
  pld_redraw_plan();
  // The cursor goes to the window's centre, in screen pixels.
  const plat::Point centre = plat::client_to_screen(
      fw_hwnd(kPldViewPlanSlot), plat::Point{st.plan_width / 2, st.plan_height - 1 - st.plan_height / 2});
  // The centre was computed with height - 1 - height / 2 because framework points count y upwards
  // from the bottom edge and client points downwards: a height of 600 gives 299.
  int16_t screen[2] = {static_cast<int16_t>(centre.x), static_cast<int16_t>(centre.y)};
  fw_cursor_pos(1, screen);
  return 0;
}

int16_t pld_view_cell_range(int16_t low[3], int16_t high[3]) {
  const SesState& s = ses_state();
  const Rcnt& r = ses_model().rcnt;
  // Either 0 or 1, as pld_toggle_wide_range sets it.
  const int16_t w = g_pld.wide;
  const int16_t nx = static_cast<int16_t>(r.cells_x), ny = static_cast<int16_t>(r.cells_y), nlev = r.levels;
  low[0] = 1, high[0] = static_cast<int16_t>(nx - 2);
  low[1] = 1, high[1] = static_cast<int16_t>(ny - 2);
  low[2] = 0, high[2] = static_cast<int16_t>(nlev - 1);
  switch (s.view_kind) {
    case v3d_view::frame_x:
      low[1] = static_cast<int16_t>(s.current_y_line - w);
      high[1] = static_cast<int16_t>(s.current_y_line + w);
      break;
    case v3d_view::frame_y:
      low[0] = static_cast<int16_t>(s.current_x_line - w);
      high[0] = static_cast<int16_t>(s.current_x_line + w);
      break;
    default:
      low[2] = s.current_level;
      // In the plan, wide adds the storey above and none below.
      high[2] = static_cast<int16_t>(s.current_level + w);
      break;
  }
  if (low[0] == 0) low[0] = 1;
  if (low[1] == 0) low[1] = 1;
  if (low[2] < 0) low[2] = 0;
  if (high[0] >= nx) high[0] = static_cast<int16_t>(nx - 1);
  if (high[1] >= ny) high[1] = static_cast<int16_t>(ny - 1);
  // On the top storey the wide range has no level above, so the upper end falls back to the last
  // level.
  if (high[2] >= nlev) high[2] = static_cast<int16_t>(nlev - 1);
  return 0;
}

int16_t pld_redraw_plan() {
  const SesState& s = ses_state();
  if (s.view_kind == kPldNoView) return 0;
  plt_reset_segment_cache();  // a tool may have moved the ends of the segment it keeps
  fw_select_slot(kPldViewPlanSlot);
  pld_fill_scene();
  mdr_grid_font();
  int16_t cell[2];
  // Read after the grid font is set, because the distance of the plan's names from their lines is
  // counted in characters of that font.
  fw_font_size(cell);
  int16_t low[3], high[3];
  pld_view_cell_range(low, high);
  fw_set_colour(g_pld.background);
  fw_fill_box(0, 0, s.plan_width, s.plan_height);
  // The fill has just covered the whole plan area, and with it a prompt that stood there.
  ses_prompt_drawn_over();
  fw_clip(1, 0, 0, s.plan_width, s.plan_height);
  fw_set_colour(kPldTextColour);
  bool go = true;
  if (g_pld.draw_flags & draw_bit::grid) go = pld_view_draw_grid(cell[0], cell[1]);
  if (go) {
    // The hook runs without the clip. Clip and colour are set again after it, since it may leave
    // others behind, and only then comes the font of the member labels.
    fw_clip(0, 0, 0, 0, 0);
    if (g_pld.settings_hook) g_pld.settings_hook();
    fw_clip(1, 0, 0, s.plan_width, s.plan_height);
    fw_set_colour(kPldTextColour);
    mdr_label_font();
    // Openings come in a second pass so that they lie over walls and beams.
    go = draw_pass(low, high, true, false) && draw_pass(low, high, false, false);
  }
  // Reached after an interrupted redraw as well, so that the standard font and an open clip are
  // restored for whatever draws next.
  fw_set_font_size(kFwCellWidth, kFwCellHeight);
  fw_clip(0, 0, 0, 0, 0);
  return 0;
}

int16_t pld_redraw_members() {
  fw_select_slot(kPldViewPlanSlot);
  pld_fill_scene();
  set_viewport();
  // The last camera is used again without a new fit, so zoom and scroll target stay.
  v3d_set_camera(&g_pld.camera);
  const Rcnt& r = ses_model().rcnt;
  const int16_t low[3] = {1, 1, 0};
  const int16_t high[3] = {static_cast<int16_t>(r.cells_x - 2), static_cast<int16_t>(r.cells_y - 2),
                           static_cast<int16_t>(r.levels - 1)};
  // Covers all storeys and lines whatever the view shows, in a single pass with the openings.
  // Nothing is erased and no grid is drawn; a left press ends it early, still with result 0.
  draw_pass(low, high, true, true);
  return 0;
}

int16_t pld_toggle_wide_range() {
  // Only the setting changes here. The new range shows at the next redraw.
  g_pld.wide = g_pld.wide ? 0 : 1;
  return g_pld.wide;
}

uint32_t pld_get_draw_flags() { return g_pld.draw_flags; }

int16_t pld_drawing_settings() {
  fw_draw_settings_dialog(&g_pld.draw_flags);
  return 0;
}

// nullptr removes the hook; the redraw tests it before the call.
void pld_set_settings_hook(PldHook hook) { g_pld.settings_hook = hook; }

bool pld_event_in_plan(const FwEvent& ev) {
  const WindowSlot* plan = fw_slot(kPldViewPlanSlot);
  // The far edges are exclusive: a plan 800 wide accepts x from 0 to 799.
  return plan && ev.slot == kPldViewPlanSlot && ev.x >= 0 && ev.y >= 0 && ev.x < plan->width && ev.y < plan->height;
}

int16_t mdr_grid_font() {
  int16_t n = font_step();
  // Grid names stay readable at any zoom: a step of 3 gives 8 by 16, 15 gives 15 by 30, and 40
  // gives 20 by 40.
  n = std::clamp<int16_t>(std::max<int16_t>(n, 1), 8, 20);
  fw_set_font_size(n, static_cast<int16_t>(2 * n));
  return 0;
}

int16_t mdr_label_font() {
  // Unlike the grid names, member labels have no upper limit and grow with the drawing. The lower
  // limit of 1 avoids a font of size 0 when zoomed far out.
  int16_t n = std::max<int16_t>(font_step(), 1);
  fw_set_font_size(n, static_cast<int16_t>(2 * n));
  return 0;
}

// The dialogs of the drawing settings and of the member colours hand their mask here, and
// the colour dialog asks for the present one.
void hook_mask_chosen(uint32_t mask) { mdr_save_draw_settings(mask); }
// Gives the mask that the redraws test at this moment.
uint32_t hook_colours_chosen() { return pld_get_draw_flags(); }
