// Wall, beam and opening elevation and the outline elevation of a frame line: wall panels
// between their levels, beam bands under their level, the openings of the walls (numbered, or
// crossed with the list names written instead).
#include <cmath>
#include <cstdio>

#include "common/platform/surface.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/glist.h"
#include "common/tables/klist.h"
#include "output/drawings/drw_generate.h"
#include "output/drawings/drw_geometry.h"
#include "output/drawings/drw_plan.h"
#include "output/drawings/drw_prim.h"
#include "output/report/item_work.h"
#include "output/shell/outp_grid.h"

namespace {

constexpr double kRadPerDeg = 3.14159265358979323846 / 180.0;
constexpr uint32_t kCollapsed = segment_flag::merged_away;
const uint32_t kWallFill = plat::rgb(128, 194, 170), kBeamFill = plat::rgb(128, 0, 128),
               kOpeningFill = plat::rgb(193, 255, 255);
constexpr int kWallBrush = 2, kBeamBrush = 3, kOpeningBrush = 0;

bool drw_elevations_checking(int printer, int mode) { return printer == 0 && mode == drw_mode::check; }

// One span cell of the frame line with its corners in elevation (along the line, z).
struct Bay {
  int32_t level = 0;
  const IdSeg* cell = nullptr;
  const WSeg* seg = nullptr;
  DrwPoint ll, ul, ur, lr;     // lower-left, upper-left, upper-right, lower-right
  DrwPoint lower_start, lower_end, upper_start;  // the plan nodes (x, y, z)
  bool has_lower = false;
};

// Calls f(bay) for every span cell of the frame line, levels from first upwards, spans from
// the last down to position 2; cells collapsed by a node merge are left out. false from f
// stops the walk.
template <class F>
void each_bay(DrwContext& c, int direction, int32_t first, F f) {
  const GridState& g = outp_grid();
  const int32_t along = direction == 0 ? g.nx : g.ny;
  auto at = [&](int32_t a, int32_t l, DrwPoint* p) {
    return direction == 0 ? drw_node(a, c.index, l, p) : drw_node(c.index, a, l, p);
  };
  auto elevation = [&](const DrwPoint& p) { return DrwPoint{direction == 0 ? p.x : p.y, p.z, 0}; };
  for (int32_t l = first; l < g.nz; ++l)
    for (int32_t a = along - 3; a >= 2; a -= 2) {
      Bay b;
      b.level = l;
      b.cell = direction == 0 ? outp_cell(a, c.index, l) : outp_cell(c.index, a, l);
      if (b.cell == nullptr || (b.cell->flags & kCollapsed)) continue;
      b.seg = outp_cell_segment(b.cell);
      DrwPoint s, e;
      if (!at(a - 1, l, &s) || !at(a + 1, l, &e)) continue;
      b.upper_start = s;
      b.ul = elevation(s);
      b.ur = elevation(e);
      if (l > 0 && at(a - 1, l - 1, &b.lower_start) && at(a + 1, l - 1, &b.lower_end)) {
        b.has_lower = true;
        b.ll = elevation(b.lower_start);
        b.lr = elevation(b.lower_end);
      }
      if (!f(b)) return;
    }
}

// A filled quadrilateral: on screen in the colour (clipped to the client area), on paper in the
// brush with a thin outline.
void fill(DrwContext& c, int printer, int mode, plat::Dc* dc, const DrwPoint q[4], uint32_t colour, int brush) {
  if (printer != 0) {
    PrnPoint p[4];
    drw_to_paper(c, 4, q, p);
    drw_hatch_polygon(c, brush, 1, 4, p);
    return;
  }
  plat::Point p[4];
  drw_to_screen(c, 4, q, p);
  const int32_t clip[4] = {c.client.left, c.client.top, c.client.right, c.client.bottom};
  drw_screen_polygon(c, mode, dc, 4, p, colour, true, clip);
}

// The band of a beam under the upper edge of a bay, its depth from the beam list.
void beam_band(const Bay& b, DrwPoint q[4]) {
  GlistRecord r{};
  int32_t list = b.seg != nullptr ? b.seg->beam_list : 0;
  if (list < 1 || list > wfc_rcnt(F_GLIST) || wfc_read(F_GLIST, list - 1, 1, &r) == -1) r.depth = 0;
  q[0] = b.ul;
  q[1] = b.ur;
  q[2] = {b.ur.x, b.ur.y - r.depth, 0};
  q[3] = {b.ul.x, b.ul.y - r.depth, 0};
}

// Pass 1: walls (levels 1 and up) and beam bands. 1 when any was drawn; in check mode 1 at the
// first.
int32_t walls_and_beams(DrwContext& c, int printer, int mode, plat::Dc* dc, int direction) {
  int32_t result = -1;
  each_bay(c, direction, 0, [&](const Bay& b) {
    if ((b.cell->flags & segment_flag::wall) && b.has_lower) {
      if (drw_elevations_checking(printer, mode)) return !(result = 1);
      const DrwPoint q[4] = {b.ll, b.ul, b.ur, b.lr};
      fill(c, printer, mode, dc, q, kWallFill, kWallBrush);
      result = 1;
    }
    if (b.cell->flags & segment_flag::beam) {
      if (drw_elevations_checking(printer, mode)) return !(result = 1);
      DrwPoint q[4];
      beam_band(b, q);
      fill(c, printer, mode, dc, q, kBeamFill, kBeamBrush);
      result = 1;
    }
    return true;
  });
  return result;
}

// The opening list of a wall bay, with its count kept within the record's five entries;
// false when it cannot be read (no openings then).
bool opening_list(const Bay& b, Klist& k) {
  int32_t list = b.seg != nullptr ? b.seg->opening_list : 0;
  if (list < 1 || list > wfc_rcnt(F_KLIST) || wfc_read(F_KLIST, list - 1, 1, &k) == -1) return false;
  k.count = static_cast<int16_t>(std::clamp<int>(k.count, 0, kKlistOpenings));
  return true;
}

// The rectangle of opening o of a wall bay, its offsets scaled by the cosines of the wall's
// run in plan and of its lean.
void opening_rect(const Bay& b, const KlistOpening& o, int direction, DrwPoint q[4]) {
  auto along = [&](const DrwPoint& p) { return double(direction == 0 ? p.x : p.y); };
  auto across = [&](const DrwPoint& p) { return double(direction == 0 ? p.y : p.x); };
  double h = std::cos(drw_angle_deg({along(b.lower_start), across(b.lower_start), along(b.lower_end),
                                     across(b.lower_end)}) * kRadPerDeg);
  double v = std::cos(drw_angle_deg({double(b.lower_start.z), across(b.lower_start), double(b.upper_start.z),
                                     across(b.upper_start)}) * kRadPerDeg);
  int32_t left = b.ll.x + static_cast<int32_t>(o.ref_x * h);
  int32_t bottom = b.ll.y + static_cast<int32_t>(o.ref_y * v);
  int32_t top = bottom + static_cast<int32_t>(o.height * v);
  int32_t right = left + static_cast<int32_t>(o.width * h);
  q[0] = {left, bottom, 0};
  q[1] = {left, top, 0};
  q[2] = {right, top, 0};
  q[3] = {right, bottom, 0};
}

// Pass 2: the openings of the walls with the opening flag; numbered, or crossed without text.
int32_t openings(DrwContext& c, int printer, int mode, plat::Dc* dc, int direction, bool crossed) {
  int32_t result = -1;
  each_bay(c, direction, 1, [&](const Bay& b) {
    const uint32_t both = segment_flag::wall | segment_flag::opening;
    if ((b.cell->flags & both) != both || !b.has_lower) return true;
    if (drw_elevations_checking(printer, mode)) return !(result = 1);
    Klist k{};
    if (!opening_list(b, k)) return true;
    for (int i = 0; i < k.count; ++i) {
      DrwPoint q[4];
      opening_rect(b, k.openings[i], direction, q);
      fill(c, printer, mode, dc, q, crossed ? c.window_colour : kOpeningFill, kOpeningBrush);
      if (crossed) {
        const DrwPoint d1[2] = {q[0], q[2]}, d2[2] = {q[1], q[3]};
        drw_plain_line(c, printer, mode, dc, d1, 1, 1);
        drw_plain_line(c, printer, mode, dc, d2, 1, 1);
      } else {
        char text[24];
        std::snprintf(text, sizeof text, "%d/%d", b.seg->opening_list, i + 1);
        drw_mid_name(c, printer, mode, dc, q[0], q[2], text, 6, 1.0);
      }
      result = 1;
    }
    return true;
  });
  return result;
}

// Pass 3 of the outline elevation: the wall-list name over the wall's middle and the
// opening-list name under it, the beam-list name over the band's middle.
void names(DrwContext& c, int printer, int mode, plat::Dc* dc, int direction) {
  char name[11];
  each_bay(c, direction, 0, [&](const Bay& b) {
    if ((b.cell->flags & segment_flag::wall) && b.has_lower) {
      drw_list_name(F_WLIST, b.seg != nullptr ? b.seg->wall_list : 0, name);
      drw_mid_name(c, printer, mode, dc, b.ll, b.ur, name, 6, 1.0);
      if (b.cell->flags & segment_flag::opening) {
        drw_list_name(F_KLIST, b.seg != nullptr ? b.seg->opening_list : 0, name);
        drw_mid_name(c, printer, mode, dc, b.ll, b.ur, name, -6, -1.5);
      }
    }
    if (b.cell->flags & segment_flag::beam) {
      DrwPoint q[4];
      beam_band(b, q);
      drw_list_name(F_GLIST, b.seg != nullptr ? b.seg->beam_list : 0, name);
      drw_mid_name(c, printer, mode, dc, q[0], q[2], name, 6, 1.0);
    }
    return true;
  });
}

int32_t elevation(DrwContext& c, int printer, int mode, plat::Dc* dc, bool outline) {
  int direction = drw_frame_direction(c, printer);
  if (printer == 0 && mode == drw_mode::paint) drw_grid_lines(c, printer, dc, c.category, c.index);
  int32_t drawn = walls_and_beams(c, printer, mode, dc, direction);
  if (drw_elevations_checking(printer, mode) && drawn == 1) return 1;
  int32_t opened = openings(c, printer, mode, dc, direction, outline);
  if (outline && !drw_elevations_checking(printer, mode)) names(c, printer, mode, dc, direction);
  return drawn == 1 || opened == 1 ? 1 : -1;
}

}  // namespace

int32_t drw_wall_elevation(DrwContext& c, int printer, int mode, plat::Dc* dc) {
  return elevation(c, printer, mode, dc, false);
}

int32_t drw_outline_elevation(DrwContext& c, int printer, int mode, plat::Dc* dc) {
  return elevation(c, printer, mode, dc, true);
}
