// Hit tests of the plan window. Nodes, segments and panels are searched in world millimetres
// over the cells the view shows; the settings items in screen pixels.
#include "input/pick_hit.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "calculation/driver/geometry/geo_plane.h"
#include "common/framework/v3d_view.h"
#include "input/pld_view.h"
#include "input/scr_screen.h"
#include "input/ses_model.h"
#include "input/ses_state.h"

namespace {

// The grid positions a node or segment search scans: levels, then y, then x, ascending.
struct Scan {
  int l0, l1, y0, y1, x0, x1;
};

Scan scan_range() {
  const SesState& s = ses_state();
  const Rcnt& r = ses_model().rcnt;
  Scan sc{0, r.levels - 1, 1, r.cells_y - 2, 1, r.cells_x - 2};
  switch (s.view_kind) {
    case ses_view::frame_x:
      sc.y0 = sc.y1 = s.current_y_line;
      break;
    case ses_view::frame_y:
      sc.x0 = sc.x1 = s.current_x_line;
      break;
    default:
      sc.l0 = sc.l1 = s.current_level;
      break;
  }
  return sc;
}

// The two coordinates of a world point that the view shows: x, y in the plan; x, z in the
// X frame; y, z in the Y frame.
void shown(const int32_t w[3], int64_t out[2]) {
  switch (ses_state().view_kind) {
    case ses_view::frame_x:
      out[0] = w[0], out[1] = w[2];
      break;
    case ses_view::frame_y:
      out[0] = w[1], out[1] = w[2];
      break;
    default:
      out[0] = w[0], out[1] = w[1];
      break;
  }
}

bool node_point(int x, int y, int level, int32_t out[3]) {
  const PSeg* n = pld_node(x, y, level);
  if (!n) return false;
  out[0] = n->x, out[1] = n->y, out[2] = n->z;
  return true;
}

bool pick_hit_merged(int x, int y, int level) {
  const IdSeg* c = pld_cell(x, y, level);
  return c && (c->flags & kPickMergeBits) != 0;
}

int64_t shown_distance(const int32_t a[3], const int32_t b[3]) {
  int64_t p[2], q[2];
  shown(a, p);
  shown(b, q);
  return std::llabs(p[0] - q[0]) + std::llabs(p[1] - q[1]);
}

void set_cell(int16_t out[3], int x, int y, int level) {
  out[0] = static_cast<int16_t>(x);
  out[1] = static_cast<int16_t>(y);
  out[2] = static_cast<int16_t>(level);
}

// The reference point of a segment: the midpoint of its end nodes, a + (b - a) / 2.
bool segment_midpoint(int x, int y, int level, int32_t out[3]) {
  int32_t a[3], b[3];
  const bool along_y = (y & 1) == 0;
  const bool ok = along_y ? node_point(x, y - 1, level, a) && node_point(x, y + 1, level, b)
                          : node_point(x - 1, y, level, a) && node_point(x + 1, y, level, b);
  if (!ok) return false;
  for (int k = 0; k < 3; ++k) out[k] = static_cast<int32_t>(a[k] + (static_cast<int64_t>(b[k]) - a[k]) / 2);
  return true;
}

// The candidate of the scan range nearest to w in the view's coordinates: step 2 scans the
// odd positions, step 1 every position; point gives a candidate's point (false: none there).
// Only a strictly nearer candidate replaces the best, so the first in scan order wins a tie.
template <typename Point>
bool scan_nearest(const int32_t w[3], int step, Point point, int16_t out[3]) {
  const Scan sc = scan_range();
  int64_t best = std::numeric_limits<int64_t>::max();
  bool found = false;
  for (int l = sc.l0; l <= sc.l1; ++l)
    for (int y = step == 2 ? sc.y0 | 1 : sc.y0; y <= sc.y1; y += step)
      for (int x = step == 2 ? sc.x0 | 1 : sc.x0; x <= sc.x1; x += step) {
        int32_t p[3];
        if (!point(x, y, l, p)) continue;
        const int64_t d = shown_distance(w, p);
        if (d < best) {
          best = d;
          set_cell(out, x, y, l);
          found = true;
        }
      }
  return found;
}

bool nearest_node(const int32_t w[3], int16_t out[3]) {
  return scan_nearest(w, 2, [](int x, int y, int l, int32_t p[3]) { return !pick_hit_merged(x, y, l) && node_point(x, y, l, p); },
                      out);
}

bool nearest_segment(const int32_t w[3], int16_t out[3]) {
  return scan_nearest(
      w, 1,
      [](int x, int y, int l, int32_t p[3]) {
        const IdSeg* c = pld_cell(x, y, l);
        return c && c->kind == cell_kind::segment && segment_midpoint(x, y, l, p);
      },
      out);
}

// Whether the point (two shown coordinates) lies in or on the quadrilateral of four nodes.
bool in_quad(const int64_t p[2], const int32_t corners[4][3]) {
  double poly[4][2];
  for (int i = 0; i < 4; ++i) {
    int64_t c[2];
    shown(corners[i], c);
    poly[i][0] = static_cast<double>(c[0]);
    poly[i][1] = static_cast<double>(c[1]);
  }
  const double q[2] = {static_cast<double>(p[0]), static_cast<double>(p[1])};
  return geo_point_in_poly(q, 4, poly) != 0;
}

// The storey panel of an axis view that contains the point; its upper level is the result.
bool wall_face(const int32_t w[3], int16_t out[3]) {
  const Scan sc = scan_range();
  const Rcnt& r = ses_model().rcnt;
  const bool frame_x = ses_state().view_kind == ses_view::frame_x;
  int64_t p[2];
  shown(w, p);
  for (int s = 0; s < r.levels - 1; ++s)
    for (int y = sc.y0; y <= sc.y1; ++y)
      for (int x = sc.x0; x <= sc.x1; ++x) {
        const IdSeg* c = pld_cell(x, y, s);
        if (!c || c->kind != cell_kind::segment) continue;
        const int ax = frame_x ? x - 1 : x, ay = frame_x ? y : y - 1;
        const int bx = frame_x ? x + 1 : x, by = frame_x ? y : y + 1;
        int32_t q[4][3];
        if (!node_point(ax, ay, s, q[0]) || !node_point(bx, by, s, q[1]) || !node_point(bx, by, s + 1, q[2]) ||
            !node_point(ax, ay, s + 1, q[3]))
          continue;
        if (in_quad(p, q)) {
          set_cell(out, x, y, s + 1);
          return true;
        }
      }
  return false;
}

// The panel of the current storey that contains the point (plan only).
bool panel_at(const int32_t w[3], int16_t out[3]) {
  const Rcnt& r = ses_model().rcnt;
  const int l = ses_state().current_level;
  int64_t p[2];
  shown(w, p);
  for (int y = 2; y < r.cells_y - 2; ++y)
    for (int x = 2; x < r.cells_x - 2; ++x) {
      const IdSeg* c = pld_cell(x, y, l);
      if (!c || c->kind != cell_kind::panel) continue;
      int32_t q[4][3];
      if (!node_point(x - 1, y - 1, l, q[0]) || !node_point(x + 1, y - 1, l, q[1]) ||
          !node_point(x + 1, y + 1, l, q[2]) || !node_point(x - 1, y + 1, l, q[3]))
        continue;
      if (in_quad(p, q)) {
        set_cell(out, x, y, l);
        return true;
      }
    }
  return false;
}

// Whether node p lies at or above lo (test 1) or at or below hi (test -1) in the compared
// coordinates: x and y, and z as well in the axis views; face_only compares only the view's
// horizontal coordinate and z.
bool node_within(const int32_t p[3], const int32_t bound[3], int sign, bool face_only) {
  const bool axis = ses_state().view_kind != ses_view::plan;
  const bool frame_x = ses_state().view_kind == ses_view::frame_x;
  for (int k = 0; k < 3; ++k) {
    bool compared = k < 2 || axis;
    if (face_only) compared = k == 2 || k == (frame_x ? 0 : 1);
    if (!compared) continue;
    if (sign > 0 ? p[k] < bound[k] : p[k] > bound[k]) return false;
  }
  return true;
}

// First and last node of the scan range within the band (steps of 2). last falls back to the
// scan range's last position unless need_both. True when the corners are found.
bool node_range(const int32_t lo[3], const int32_t hi[3], bool face_only, int16_t first[3], int16_t last[3]) {
  const Scan sc = scan_range();
  bool have_first = false, have_last = false;
  for (int l = sc.l0; l <= sc.l1 && !have_first; ++l)
    for (int y = sc.y0 | 1; y <= sc.y1 && !have_first; y += 2)
      for (int x = sc.x0 | 1; x <= sc.x1; x += 2) {
        int32_t p[3];
        if (node_point(x, y, l, p) && node_within(p, lo, 1, face_only)) {
          set_cell(first, x, y, l);
          have_first = true;
          break;
        }
      }
  // The last odd positions of the range, scanned backwards.
  const int ly = (sc.y1 & 1) ? sc.y1 : sc.y1 - 1, lx = (sc.x1 & 1) ? sc.x1 : sc.x1 - 1;
  for (int l = sc.l1; l >= sc.l0 && !have_last; --l)
    for (int y = ly; y >= sc.y0 && !have_last; y -= 2)
      for (int x = lx; x >= sc.x0; x -= 2) {
        int32_t p[3];
        if (node_point(x, y, l, p) && node_within(p, hi, -1, face_only)) {
          set_cell(last, x, y, l);
          have_last = true;
          break;
        }
      }
  if (!have_last && !face_only) set_cell(last, lx, ly, sc.l1);
  return have_first && have_last;
}

bool click_of(const int16_t g[4]) {
  return std::abs(g[2] - g[0]) <= kPldClickPixels && std::abs(g[3] - g[1]) <= kPldClickPixels;
}

// The settings record of segment cell (x, y, level) when the cell is a segment that is not
// collapsed and its element number lies within the records loaded; its item count is held
// to the room of the record.
// Screen points of the outline points P0 to P3 of an item; false when one cannot be
// projected.
bool item_screen(const WlSqarItem& it, int16_t out[4][2]) {
  for (int k = 0; k < 4; ++k)
    if (v3d_project(it.outline[k], out[k]) != 0) return false;
  return true;
}

// Whether an axis view considers segment cell (x, y): one along the view's line whose grid
// line is switched on in the side panel.
bool axis_considers(int x, int y) {
  if (ses_state().view_kind == ses_view::frame_x) return (x & 1) == 0 && pick_row_on((y - 1) / 2);
  return (y & 1) == 0 && pick_row_on((x - 1) / 2);
}

}  // namespace

WlSqar* pick_settings_record(int x, int y, int level, WlSqar* records, int32_t count, int* items) {
  const IdSeg* c = pld_cell(x, y, level);
  if (!c || c->kind != cell_kind::segment || (c->flags & segment_flag::merged_away)) return nullptr;
  if (c->element < 0 || c->element >= count) return nullptr;
  WlSqar* rec = &records[c->element];
  *items = std::clamp<int>(rec->count, 0, kWlSqarItems);
  return rec;
}

bool pick_row_on(int row) {
  const SesState& s = ses_state();
  return s.panel_list && row >= 0 && row < s.panel_rows && s.panel_list[row * kScrPanelEntry + kScrPanelEntry - 1] != 0;
}

int16_t pick_cell(int16_t kind, const int16_t g[4], int16_t result[6]) {
  for (int i = 0; i < 6; ++i) result[i] = 1;
  pld_fill_scene();
  const int16_t press[2] = {g[0], g[1]}, release[2] = {g[2], g[3]};
  int32_t a[3], b[3];
  if (v3d_unproject(press, a) != 0 || v3d_unproject(release, b) != 0) return 0;
  const bool plan = ses_state().view_kind == ses_view::plan;
  if (click_of(g)) {
    bool found = false;
    switch (kind) {
      case pick_kind::node:
        found = nearest_node(a, result);
        break;
      case pick_kind::segment:
        found = nearest_segment(a, result);
        break;
      case pick_kind::wall_face:
        found = plan ? nearest_segment(a, result) : wall_face(a, result);
        break;
      case pick_kind::panel:
        found = plan && panel_at(a, result);
        break;
      default:
        break;
    }
    if (!found) return 0;
    for (int k = 0; k < 3; ++k) result[3 + k] = result[k];
    return 1;
  }
  if (kind == pick_kind::panel && !plan) return 0;
  int32_t lo[3], hi[3];
  for (int k = 0; k < 3; ++k) {
    lo[k] = std::min(a[k], b[k]);
    hi[k] = std::max(a[k], b[k]);
  }
  if (kind == pick_kind::wall_face && !plan) {
    int16_t first[3], last[3];
    if (!node_range(lo, hi, true, first, last)) return 0;
    ++first[2];
    if (first[2] >= ses_model().rcnt.levels) return 0;
    for (int k = 0; k < 3; ++k) result[k] = first[k], result[3 + k] = last[k];
    return 2;
  }
  node_range(lo, hi, false, result, result + 3);
  return 2;
}

int16_t pick_search_merged(const int16_t point[2], int16_t cell[3]) {
  pld_fill_scene();
  int32_t w[3];
  if (v3d_unproject(point, w) != 0) return 0;
  const Scan sc = scan_range();
  int64_t best = std::numeric_limits<int64_t>::max();
  bool found = false;
  for (int l = sc.l0; l <= sc.l1; ++l)
    for (int y = sc.y0 | 1; y <= sc.y1; y += 2)
      for (int x = sc.x0 | 1; x <= sc.x1; x += 2) {
        int32_t p[3];
        if (!pick_hit_merged(x, y, l) || !node_point(x, y, l, p)) continue;
        const int64_t d = std::llabs(static_cast<int64_t>(p[0]) - w[0]) + std::llabs(static_cast<int64_t>(p[1]) - w[1]) +
                          std::llabs(static_cast<int64_t>(p[2]) - w[2]);
        if (d < best) {
          best = d;
          set_cell(cell, x, y, l);
          found = true;
        }
      }
  return found ? 1 : 0;
}

int16_t pick_search_members(const int16_t g[4], WlSqar* records, int32_t count) {
  if (!records || count <= 0) return 0;
  pld_fill_scene();
  const Rcnt& r = ses_model().rcnt;
  const bool plan = ses_state().view_kind == ses_view::plan;
  int items = 0;
  for (int l = 0; l < r.levels; ++l)
    for (int y = 0; y < r.cells_y; ++y)
      for (int x = 0; x < r.cells_x; ++x)
        if (WlSqar* rec = pick_settings_record(x, y, l, records, count, &items))
          for (int i = 0; i < items; ++i) rec->item[i].kind &= static_cast<uint8_t>(~sq_flag::selected);

  bool marked = false;
  if (click_of(g) && plan) {
    int32_t w[3];
    const int16_t press[2] = {g[0], g[1]};
    if (v3d_unproject(press, w) != 0) return 0;
    for (int l = 0; l < r.levels; ++l) {
      if (!pick_row_on(l)) continue;
      WlSqarItem* best_item = nullptr;
      int64_t best = std::numeric_limits<int64_t>::max();
      for (int y = 0; y < r.cells_y; ++y)
        for (int x = 0; x < r.cells_x; ++x) {
          WlSqar* rec = pick_settings_record(x, y, l, records, count, &items);
          for (int i = 0; rec && i < items; ++i) {
            const int32_t* p2 = rec->item[i].outline[2];
            const int32_t* p3 = rec->item[i].outline[3];
            const int64_t mx = p2[0] + (static_cast<int64_t>(p3[0]) - p2[0]) / 2;
            const int64_t my = p2[1] + (static_cast<int64_t>(p3[1]) - p2[1]) / 2;
            const int64_t d = std::llabs(mx - w[0]) + std::llabs(my - w[1]);
            if (d < best) {
              best = d;
              best_item = &rec->item[i];
            }
          }
        }
      if (best_item) {
        best_item->kind |= sq_flag::selected;
        marked = true;
      }
    }
    return marked ? 1 : 0;
  }

  const bool click = click_of(g);
  const int16_t lo_x = std::min(g[0], g[2]), hi_x = std::max(g[0], g[2]);
  const int16_t lo_y = std::min(g[1], g[3]), hi_y = std::max(g[1], g[3]);
  for (int l = 0; l < r.levels; ++l) {
    if (plan && !pick_row_on(l)) continue;
    for (int y = 0; y < r.cells_y; ++y)
      for (int x = 0; x < r.cells_x; ++x) {
        if (!plan && !axis_considers(x, y)) continue;
        WlSqar* rec = pick_settings_record(x, y, l, records, count, &items);
        for (int i = 0; rec && i < items; ++i) {
          int16_t s[4][2];
          if (!item_screen(rec->item[i], s)) continue;
          bool hit = true;
          if (click) {
            double poly[4][2];
            for (int k = 0; k < 4; ++k) poly[k][0] = s[k][0], poly[k][1] = s[k][1];
            const double p[2] = {static_cast<double>(g[0]), static_cast<double>(g[1])};
            hit = geo_point_in_poly(p, 4, poly) != 0;
          } else {
            for (int k = 0; k < 4; ++k)
              hit = hit && s[k][0] >= lo_x && s[k][0] <= hi_x && s[k][1] >= lo_y && s[k][1] <= hi_y;
          }
          if (hit) {
            rec->item[i].kind |= sq_flag::selected;
            marked = true;
          }
        }
      }
  }
  return marked ? 1 : 0;
}
