// Element record inspector and the wall element overlay: what the recognition program made of
// each span, shown without leaving the input program.
#include "input/ins_inspector.h"

#include <algorithm>
#include <cmath>

#include "common/framework/fw_draw.h"
#include "common/framework/fw_slots.h"
#include "common/framework/v3d_view.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/idseg.h"
#include "common/tables/wl_elm.h"
#include "input/mdr_settings.h"
#include "input/pld_view.h"
#include "input/ses_model.h"
#include "input/ses_state.h"

namespace {

constexpr int16_t kPlanSlot = 0;
constexpr int16_t kColumnColour = 14, kStripColour = 17, kBelowColour = 12, kAboveColour = 28;

// The plane of a wall: its upper start node's plan position and height, the lower start
// node's height, the wall's direction and slope.
struct WallFrame {
  int32_t x0, y0, zt, zb;
  double cos_t, sin_t;
  double e, c, s;  // slope ratio, cosine and sine of the slope
  // The plan point at horizontal distance u along the wall.
  int32_t px(double u) const { return x0 + static_cast<int32_t>(u * cos_t); }
  int32_t py(double u) const { return y0 + static_cast<int32_t>(u * sin_t); }
};

bool wall_frame(const int16_t cell[3], WallFrame* f) {
  const int x = cell[0], y = cell[1], z = cell[2];
  const bool along_x = (x & 1) == 0;
  const int sx = along_x ? x - 1 : x, sy = along_x ? y : y - 1;
  const int ex = along_x ? x + 1 : x, ey = along_x ? y : y + 1;
  const PSeg* s = pld_node(sx, sy, z);
  const PSeg* e = pld_node(ex, ey, z);
  if (!s || !e) return false;
  int32_t zb;
  if (z == 0) {
    int16_t half_width, depth;
    mdr_beam_section(cell, &half_width, &depth);
    zb = s->z - depth;
  } else {
    const PSeg* below = pld_node(sx, sy, z - 1);
    if (!below) return false;
    zb = below->z;
  }
  const double dx = static_cast<double>(e->x) - s->x, dy = static_cast<double>(e->y) - s->y;
  const double dz = static_cast<double>(e->z) - s->z;
  const double theta = std::atan2(dy, dx);
  const double l = std::sqrt(dx * dx + dy * dy);
  *f = WallFrame{s->x, s->y, s->z, zb, std::cos(theta), std::sin(theta), 0, 1, 1};
  if (l > 0.001 || l < -0.001) {
    const double slope = std::atan2(dz, l);
    f->e = dz / l;
    f->c = std::cos(slope);
    f->s = std::sin(slope);
  }
  return true;
}

void corner(int32_t out[3], int32_t x, int32_t y, int32_t z) { out[0] = x, out[1] = y, out[2] = z; }

// A quadrilateral standing in the wall's plane from u = a to u = b, its lower edge at za
// (at a) and zb (at b), its upper edge at ta and tb.
void standing(const WallFrame& f, InsQuad* q, int16_t colour, double a, double b, int32_t za, int32_t zb, int32_t tb,
              int32_t ta) {
  q->colour = colour;
  corner(q->point[0], f.px(a), f.py(a), za);
  corner(q->point[1], f.px(b), f.py(b), zb);
  corner(q->point[2], f.px(b), f.py(b), tb);
  corner(q->point[3], f.px(a), f.py(a), ta);
  std::copy(q->point[0], q->point[0] + 3, q->point[4]);
}

// Integer part of a product, as the overlay's heights take it.
int32_t trunc_of(double v) { return static_cast<int32_t>(v); }

}  // namespace

int ins_wall_element_quads(const int16_t cell[3], InsQuad* out, int max) {
  const IdSeg* id = pld_cell(cell[0], cell[1], cell[2]);
  if (!id || id->kind != cell_kind::segment || (id->flags & segment_flag::merged_away)) return 0;
  // An element number the records do not reach (a grid changed since the last run) is
  // never used as a record index.
  if (id->element < 0 || id->element >= wfc_rcnt(F_WL_ELM)) return -1;
  static WlElm rec;
  if (wfc_read(F_WL_ELM, id->element, 1, &rec) < 0) return -1;
  WallFrame f{};
  if (!wall_frame(cell, &f)) return 0;
  int n = 0;
  const int pieces = std::min<int>(rec.N, kWlElmPieces);
  for (int i = 0; i < pieces && n < max; ++i) {
    const ElmPiece& p = rec.ELM[i];
    const int32_t mp = p.MP, w = p.OT[0], d_depth = p.OT[1];
    const int32_t top = f.zt + trunc_of(f.e * mp);
    const bool column = piece_column_type(p.P);
    int32_t d = 0;
    if (column && !(p.P & piece_flag::foundation_girder)) {
      standing(f, &out[n++], kColumnColour, mp, mp + w, f.zb, f.zb, top + trunc_of(f.e * w), top);
    } else {
      // A strip hanging from the wall's top line along its slope.
      d = trunc_of(d_depth / f.c + 0.5);
      InsQuad& q = out[n++];
      q.colour = column ? kColumnColour : kStripColour;
      const int32_t fx = f.px(mp) + trunc_of(f.c * w * f.cos_t), fy = f.py(mp) + trunc_of(f.c * w * f.sin_t);
      const int32_t rise = trunc_of(f.s * w);
      corner(q.point[0], f.px(mp), f.py(mp), top - d);
      corner(q.point[1], fx, fy, top - d + rise);
      corner(q.point[2], fx, fy, top + rise);
      corner(q.point[3], f.px(mp), f.py(mp), top);
      std::copy(q.point[0], q.point[0] + 3, q.point[4]);
    }
    if ((p.P & piece_flag::wall_strip_below) && n < max) {
      const int32_t ga = p.ZA[0][0], gh = p.ZA[0][1];
      standing(f, &out[n++], kBelowColour, mp, mp + ga, f.zb, f.zb, f.zb + gh, f.zb + gh);
    }
    if ((p.P & piece_flag::wall_strip_above) && n < max) {
      const int32_t ha = p.ZA[1][0], hd = p.ZA[1][1];
      const int32_t rise = trunc_of(f.e * ha);
      standing(f, &out[n++], kAboveColour, mp, mp + ha, top - d - hd, top - d - hd + rise, top - d + rise, top - d);
    }
  }
  return n;
}

int16_t ins_draw_wall_elements() {
  if (wfc_rcnt(F_WL_ELM) <= 0) return 0;
  const SesState& s = ses_state();
  const Rcnt& r = ses_model().rcnt;
  int16_t z0 = 0, z1 = static_cast<int16_t>(r.levels - 1);
  int16_t y0 = 1, y1 = static_cast<int16_t>(r.cells_y - 2), x0 = 1, x1 = static_cast<int16_t>(r.cells_x - 2);
  if (s.view_kind == ses_view::plan) z0 = z1 = s.current_level;
  else if (s.view_kind == ses_view::frame_x) y0 = y1 = s.current_y_line;
  else x0 = x1 = s.current_x_line;
  fw_select_slot(kPlanSlot);
  pld_fill_scene();
  static InsQuad quads[kInsQuadsPerWall];
  for (int16_t z = z0; z <= z1; ++z)
    for (int16_t y = y0; y <= y1; ++y)
      for (int16_t x = x0; x <= x1; ++x) {
        const int16_t cell[3] = {x, y, z};
        const int n = ins_wall_element_quads(cell, quads, kInsQuadsPerWall);
        for (int i = 0; i < n; ++i) {
          int16_t pts[10];
          bool shown = true;
          for (int k = 0; k < 5 && shown; ++k) shown = v3d_project(quads[i].point[k], pts + 2 * k) == 0;
          if (!shown) continue;
          fw_set_colour(quads[i].colour);
          fw_fill_polygon(5, pts);
        }
      }
  return 0;
}

int16_t ins_select_formatter(int16_t) { return 0; }
int16_t ins_click_tool(int16_t, const int16_t*) { return 0; }
