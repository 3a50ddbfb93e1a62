// Member drawing of the members that are not boxes: slab labels, the free edges of
// cantilever slabs, special loads, and the flash of a wall face.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

#include "calculation/driver/geometry/geo_plane.h"
#include "common/framework/fw_draw.h"
#include "common/framework/fw_text.h"
#include "common/platform/display.h"
#include "input/mdr_draw.h"
#include "input/pld_view.h"
#include "input/plt_tools.h"
#include "input/scr_screen.h"
#include "input/ses_model.h"

namespace {

constexpr int16_t kLowerCantileverColour = 14;  // palette colours of the lower sides 0 and 1

// The screen point of a world point; false when a flat view cannot show it.
bool screen_point(const int32_t w[3], int16_t out[2]) {
  out[0] = out[1] = 0;
  return v3d_project(w, out) == 0 || v3d_state().three_d;
}

// The centre of the box around n points, each coordinate min + (max - min) / 2.
void box_centre(int n, const int32_t points[][3], int32_t out[3]) {
  for (int k = 0; k < 3; ++k) {
    int32_t lo = points[0][k], hi = points[0][k];
    for (int i = 1; i < n; ++i) lo = std::min(lo, points[i][k]), hi = std::max(hi, points[i][k]);
    out[k] = lo + (hi - lo) / 2;
  }
}

void label(const int32_t centre[3], const char* format, int number, int16_t dx, int16_t dy) {
  int16_t p[2];
  if (!screen_point(centre, p)) return;
  char text[24];
  std::snprintf(text, sizeof text, format, number);
  fw_text(static_cast<int16_t>(p[0] - dx), static_cast<int16_t>(p[1] - dy), text);
}

// The slab numbers of a panel: one over the slab's range, or one per piece between the small
// beams. numbers are the panel record's (upper or lower); whole and pieces the two flags.
void mdr_labels_slab_labels(int16_t mode, const int16_t cell[3], const int16_t numbers[6], uint32_t whole, uint32_t pieces,
                 const char* format, int factor) {
  const IdSeg* c = pld_cell(cell[0], cell[1], cell[2]);
  const SSeg* p = pld_panel(cell[0], cell[1], cell[2]);
  if (!c || !p || !(c->flags & (whole | pieces))) return;
  int16_t font[2];
  fw_font_size(font);
  const int16_t dx = static_cast<int16_t>(factor * font[0] / 2), dy = static_cast<int16_t>(factor * font[1] / 2);
  mdr_member_colour(mode, member_colour::slabs);
  const int x = cell[0], y = cell[1], z = cell[2];
  if (c->flags & whole) {
    // The far corner comes from the record: a corner off the grid gives no label.
    const int x2 = p->ref_x_index, y2 = p->ref_y_index;
    const PSeg* corner[4] = {pld_node(x - 1, y - 1, z), pld_node(x2 + 1, y - 1, z), pld_node(x2 + 1, y2 + 1, z),
                             pld_node(x - 1, y2 + 1, z)};
    int32_t points[4][3];
    for (int i = 0; i < 4; ++i) {
      if (!corner[i]) return;
      points[i][0] = corner[i]->x, points[i][1] = corner[i]->y, points[i][2] = corner[i]->z;
    }
    int32_t centre[3];
    box_centre(4, points, centre);
    label(centre, format, numbers[0], dx, dy);
    return;
  }
  const int n = mdr_small_beam_count(p);
  for (int k = 0; k <= n; ++k) {
    if (numbers[k] == 0) continue;
    // Piece k lies between line k and line k + 1.
    int32_t points[4][3];
    for (int i = 0; i < 4; ++i) {
      const int16_t* line = p->beam_table[k + i / 2];
      const int at = 3 * (i % 2);
      points[i][0] = p->ref_x + line[at], points[i][1] = p->ref_y + line[at + 1], points[i][2] = p->ref_z + line[at + 2];
    }
    int32_t centre[3];
    box_centre(4, points, centre);
    label(centre, format, numbers[k], dx, dy);
  }
}

void polyline(const int32_t a[3], const int32_t b[3]) {
  int16_t pts[4];
  if (screen_point(a, pts) && screen_point(b, pts + 2)) fw_polyline(2, pts);
}

void mdr_labels_add(int32_t p[3], const int32_t d[3]) {
  for (int k = 0; k < 3; ++k) p[k] += d[k];
}

// The free edges of the cantilever slabs of both sides of a segment.
void cantilever_edges(int16_t mode, const int16_t cell[3], const CantileverSlabBlock sides[2], const int16_t colour[2]) {
  const int16_t x = cell[0], y = cell[1], z = cell[2];
  const bool ax = mdr_along_x(cell);
  const int16_t start_cell[3] = {static_cast<int16_t>(ax ? x - 1 : x), static_cast<int16_t>(ax ? y : y - 1), z};
  const int16_t end_cell[3] = {static_cast<int16_t>(ax ? x + 1 : x), static_cast<int16_t>(ax ? y : y + 1), z};
  const PSeg* s = pld_node(start_cell[0], start_cell[1], z);
  const PSeg* e = pld_node(end_cell[0], end_cell[1], z);
  if (!s || !e) return;
  const double dx = e->x - s->x, dy = e->y - s->y, dz = e->z - s->z;
  const double plan = std::hypot(dx, dy);
  const double theta = std::atan2(dy, dx);
  const double phi = dz == 0 && plan == 0 ? 1 : std::atan2(dz, plan);
  int16_t shift[2][2] = {};
  plt_segment_values(0, cell, shift[0]);
  plt_segment_values(1, cell, shift[1]);
  const int32_t shift3[2][3] = {{shift[0][0], shift[0][1], 0}, {shift[1][0], shift[1][1], 0}};
  int32_t origin[3] = {s->x, s->y, s->z};
  mdr_labels_add(origin, shift3[0]);
  // The point K mm along the segment from its shifted start.
  auto along = [&](double k, int32_t out[3]) {
    double v[3] = {k * std::cos(theta) * std::cos(phi), k * std::sin(theta) * std::cos(phi), k * std::sin(phi)};
    mdr_round_vec(v);
    for (int i = 0; i < 3; ++i) out[i] = origin[i] + static_cast<int32_t>(v[i]);
  };
  for (int d = 0; d < 2; ++d) {
    const CantileverSlabBlock& b = sides[d];
    if (b.slab_list == 0) continue;
    fw_set_colour(mode == 1 ? colour[d] : 0);
    const double psi = b.side != 0 ? theta - M_PI / 2 : theta + M_PI / 2;
    const int32_t out[3] = {geo_round_int(b.projection * std::cos(psi)), geo_round_int(b.projection * std::sin(psi)), 0};
    int32_t c1[3], c2[3], base[3], tip[6];
    const bool start_beam = s->cantilever[d].beam_list != 0;
    if (start_beam) {
      // The beam closes the slab's side: its tip is the corner.
      mdr_cantilever_tip(start_cell, d, tip);
      std::copy(tip + 3, tip + 6, c1);
      mdr_labels_add(c1, shift3[0]);
    } else {
      along(b.start, base);
      std::copy(base, base + 3, c1);
      mdr_labels_add(c1, out);
      polyline(base, c1);
    }
    if (e->cantilever[d].beam_list != 0) {
      mdr_cantilever_tip(end_cell, d, tip);
      std::copy(tip + 3, tip + 6, c2);
      mdr_labels_add(c2, shift3[1]);
    } else {
      along((start_beam ? 0 : b.start) + b.length, base);
      std::copy(base, base + 3, c2);
      mdr_labels_add(c2, out);
      polyline(base, c2);
    }
    polyline(c1, c2);
  }
}

}  // namespace

void mdr_round_vec(double p[3]) {
  for (int k = 0; k < 3; ++k) p[k] += p[k] >= 0 ? 0.5 : -0.5;
}

int mdr_small_beam_count(const SSeg* panel) { return std::clamp<int>(panel->beam_count, 0, 5); }

int16_t mdr_draw_slabs(int16_t mode, const int16_t cell[3]) {
  const SSeg* p = pld_panel(cell[0], cell[1], cell[2]);
  if (p) mdr_labels_slab_labels(mode, cell, p->strip_slab, panel_flag::slab, panel_flag::small_beams, "%d", 1);
  return 0;
}

int16_t mdr_draw_lower_slabs(int16_t mode, const int16_t cell[3]) {
  const SSeg* p = pld_panel(cell[0], cell[1], cell[2]);
  if (p) mdr_labels_slab_labels(mode, cell, p->lower_slab, panel_flag::lower_slab, panel_flag::lower_slab_pieces, "下%d", 3);
  return 0;
}

int16_t mdr_draw_cantilever_slabs(int16_t mode, const int16_t cell[3]) {
  const IdSeg* c = pld_cell(cell[0], cell[1], cell[2]);
  const WSeg* w = pld_segment(cell[0], cell[1], cell[2]);
  if (!c || !w || !(c->flags & segment_flag::cantilever_slab)) return 0;
  const int16_t* colours = scr_member_colours();
  const int16_t colour[2] = {colours[member_colour::cantilever_slab], colours[member_colour::cantilever_slab + 1]};
  cantilever_edges(mode, cell, w->cantilever, colour);
  return 0;
}

int16_t mdr_draw_lower_cantilever_slabs(int16_t mode, const int16_t cell[3]) {
  const IdSeg* c = pld_cell(cell[0], cell[1], cell[2]);
  const WSeg2* w = pld_segment2(cell[0], cell[1], cell[2]);
  if (!c || !w || !(c->flags & segment_flag::lower_cantilever_slab)) return 0;
  const int16_t colour[2] = {kLowerCantileverColour, kLowerCantileverColour + 1};
  cantilever_edges(mode, cell, w->lower, colour);
  return 0;
}

int16_t mdr_draw_special_loads(int16_t mode, const int16_t cell[3], int16_t kind) {
  const IdSeg* c = pld_cell(cell[0], cell[1], cell[2]);
  const WSeg* w = pld_segment(cell[0], cell[1], cell[2]);
  if (kind < 0 || kind >= kMdrSpecialLoadKinds || !c || !w || !(c->flags & (segment_flag::special_load << kind))) return 0;
  const int16_t x = cell[0], y = cell[1], z = cell[2];
  const bool ax = mdr_along_x(cell);
  // Further spans the load covers, at most to the last node of the line.
  const Rcnt& r = ses_model().rcnt;
  const int first_end = (ax ? x : y) + 1, last_node = (ax ? r.cells_x : r.cells_y) - 2;
  const int m = std::clamp<int>(static_cast<int16_t>(static_cast<uint32_t>(w->special_load[kind]) >> 16), 0,
                                std::max(0, (last_node - first_end) / 2));
  const PSeg* a = ax ? pld_node(x - 1, y, z) : pld_node(x, y - 1, z);
  const PSeg* b = ax ? pld_node(first_end + 2 * m, y, z) : pld_node(x, first_end + 2 * m, z);
  if (!a || !b) return 0;
  const int32_t pa[3] = {a->x, a->y, a->z}, pb[3] = {b->x, b->y, b->z};
  int16_t sa[2], sb[2];
  if (!screen_point(pa, sa) || !screen_point(pb, sb)) return 0;
  mdr_member_colour(mode, member_colour::special_load + kind);
  const int16_t d = static_cast<int16_t>(v3d_state().view_scale * 500 + 0.5);
  fw_arc(sa[0], sa[1], d, d);
  fw_line(sa[0], sa[1], sb[0], sb[1]);
  return 0;
}

int16_t mdr_flash_wall_face(int16_t, const int16_t cell[3]) {
  const int16_t z = cell[2], lower = z > 0 ? static_cast<int16_t>(z - 1) : z;
  int32_t low[6], high[6];
  if (!mdr_segment_line(cell, lower, -1, low) || !mdr_segment_line(cell, z, -1, high)) return 0;
  const int32_t* corner[4] = {low, high, high + 3, low + 3};
  int16_t pts[8];
  for (int i = 0; i < 4; ++i)
    if (!screen_point(corner[i], pts + 2 * i)) return 0;
  mdr_flash_polygon(4, pts);
  return 0;
}

void mdr_flash_polygon(int16_t n, const int16_t* points) {
  fw_set_colour(kMdrFlashColour);
  fw_set_xor(1);
  fw_fill_polygon(n, points);
  // Shown for a moment, then the second XOR fill puts the picture back.
  plat::display_present();
  std::this_thread::sleep_for(std::chrono::milliseconds(kMdrFlashMilliseconds));
  fw_fill_polygon(n, points);
  fw_set_xor(0);
}
