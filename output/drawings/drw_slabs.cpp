// Slab and beam plans, and the plans of the lower slabs and lower cantilever slabs: the members
// of a floor as lines, the slab-list names of the slab regions and of the sub-slabs between
// small beams, and the beam-list names of the beams.
#include "common/storage/wfc_tables.h"
#include "output/drawings/drw_generate.h"
#include "output/drawings/drw_plan.h"
#include "output/drawings/drw_prim.h"
#include "output/shell/outp_grid.h"

namespace {

constexpr uint32_t kWall = segment_flag::wall, kBeam = segment_flag::beam;
constexpr uint32_t kRegion = panel_flag::slab, kSmallBeams = panel_flag::small_beams;
constexpr uint32_t kLowerRegion = panel_flag::lower_slab;

bool drw_slabs_checking(int printer, int mode) { return printer == 0 && mode == drw_mode::check; }


// The lines of the members whose cells have flag, as plain lines; true when any was drawn.
bool plain_members(DrwContext& c, int printer, int mode, plat::Dc* dc, uint32_t flag, int width) {
  bool drawn = false;
  drw_each_span(c, [&](int32_t x, int32_t y) {
    DrwPoint seg[2];
    if (!(drw_cell_flags(x, y, c.index) & flag) || !drw_span_nodes(x, y, c.index, seg)) return;
    drw_plain_line(c, printer, mode, dc, seg, width, 1);
    drawn = true;
  });
  return drawn;
}

// Calls f(s, i, seg) for every small beam i with a beam-list number of the panels (x outer,
// y inner); false from f stops the walk.
template <class F>
void each_small_beam(DrwContext& c, F f) {
  const GridState& g = outp_grid();
  for (c.gx = 2; c.gx < g.nx - 2; c.gx += 2)
    for (c.gy = 2; c.gy < g.ny - 2; c.gy += 2) {
      const SSeg* s = drw_panel(c.gx, c.gy, c.index, kSmallBeams);
      for (int i = 1; s != nullptr && i <= drw_small_beams(*s); ++i) {
        if (s->beam_list[i - 1] <= 0) continue;
        const DrwPoint seg[2] = {drw_panel_point(*s, i, false), drw_panel_point(*s, i, true)};
        if (!f(*s, i, seg)) return;
      }
    }
}

// The small beams as plain lines; true when any was drawn.
bool plain_small_beams(DrwContext& c, int printer, int mode, plat::Dc* dc, int width) {
  bool drawn = false;
  each_small_beam(c, [&](const SSeg&, int, const DrwPoint seg[2]) {
    drw_plain_line(c, printer, mode, dc, seg, width, 1);
    return drawn = true;
  });
  return drawn;
}

}  // namespace

bool drw_plain_frame(DrwContext& c, int printer, int mode, plat::Dc* dc, int width) {
  if (printer == 0 && mode != drw_mode::paint) return false;
  bool walls = plain_members(c, printer, mode, dc, kWall, width);
  bool small_beams = plain_small_beams(c, printer, mode, dc, width);
  bool beams = plain_members(c, printer, mode, dc, kBeam, width);
  return walls || small_beams || beams;
}

namespace {

// The names of the slab regions (panels with region_flag, named by the first of their slab
// numbers) and of the sub-slabs between small beams, with y outer and x inner. 1 when any
// was named; in check mode 1 at the first.
int32_t slab_names(DrwContext& c, int printer, int mode, plat::Dc* dc, uint32_t region_flag, bool lower) {
  const GridState& g = outp_grid();
  int32_t result = -1;
  char name[11];
  std::vector<DrwPoint> border;
  for (c.gy = 2; c.gy < g.ny - 2; c.gy += 2)
    for (c.gx = 2; c.gx < g.nx - 2; c.gx += 2) {
      if (const SSeg* s = drw_panel(c.gx, c.gy, c.index, region_flag)) {
        if (drw_region_border(c.gx, c.gy, c.index, *s, border) == 1) {
          if (drw_slabs_checking(printer, mode)) return 1;
          drw_list_name(F_SLIST, lower ? s->lower_slab[0] : s->strip_slab[0], name);
          // The lower-left node and the one beyond the last panel.
          drw_mid_name(c, printer, mode, dc, border[0], border[border.size() / 2], name, 6, 1.0);
          result = 1;
        }
      }
      if (const SSeg* s = drw_panel(c.gx, c.gy, c.index, kSmallBeams)) {
        for (int i = 1; i <= drw_small_beams(*s) + 1; ++i) {
          int16_t number = lower ? s->lower_slab[i - 1] : s->strip_slab[i - 1];
          if (number <= 0) continue;
          if (drw_slabs_checking(printer, mode)) return 1;
          drw_list_name(F_SLIST, number, name);
          drw_mid_name(c, printer, mode, dc, drw_panel_point(*s, i - 1, false), drw_panel_point(*s, i, true), name, 6,
                       1.0);
          result = 1;
        }
      }
    }
  return result;
}

// A beam or small beam with its beam-list name.
void named_beam(DrwContext& c, int printer, int mode, plat::Dc* dc, const DrwPoint seg[2], int32_t list, int width,
                int line_type) {
  char name[11];
  drw_list_name(F_GLIST, list, name);
  drw_named_member(c, printer, mode, dc, seg, name, width, line_type);
}

// A slab plan: the members as lines, the names of the slabs (upper or lower).
int32_t slab_plan(DrwContext& c, int printer, int mode, plat::Dc* dc, bool lower) {
  if (printer == 0 && mode == drw_mode::paint) drw_grid_lines(c, printer, dc, c.category, c.index);
  drw_plain_frame(c, printer, mode, dc, 2);
  return slab_names(c, printer, mode, dc, lower ? kLowerRegion : kRegion, lower);
}

}  // namespace

int32_t drw_slab_plan(DrwContext& c, int printer, int mode, plat::Dc* dc) { return slab_plan(c, printer, mode, dc, false); }

int32_t drw_beam_plan(DrwContext& c, int printer, int mode, plat::Dc* dc) {
  if (printer == 0 && mode == drw_mode::paint) drw_grid_lines(c, printer, dc, c.category, c.index);
  int32_t result = -1;
  bool found = false;
  each_small_beam(c, [&](const SSeg& s, int i, const DrwPoint seg[2]) {
    if (drw_slabs_checking(printer, mode)) return !(found = true);
    named_beam(c, printer, mode, dc, seg, s.beam_list[i - 1], 1, 1);
    result = 1;
    return true;
  });
  if (found) return 1;
  drw_each_span(c, [&](int32_t x, int32_t y) {
    if (found || !(drw_cell_flags(x, y, c.index) & kBeam)) return;
    if (drw_slabs_checking(printer, mode)) {
      found = true;
      return;
    }
    DrwPoint seg[2];
    if (!drw_span_nodes(x, y, c.index, seg)) return;
    // A beam along x whose end nodes coincide is left out; one along y is drawn as a point.
    if (x % 2 == 0 && seg[0].x == seg[1].x && seg[0].y == seg[1].y) return;
    const WSeg* w = outp_cell_segment(outp_cell(x, y, c.index));
    named_beam(c, printer, mode, dc, seg, w != nullptr ? w->beam_list : 0, 3, 3);
    result = 1;
  });
  return found ? 1 : result;
}

int32_t drw_lower_slab_plan(DrwContext& c, int printer, int mode, plat::Dc* dc) {
  return slab_plan(c, printer, mode, dc, true);
}

int32_t drw_lower_cantilever_plan(DrwContext& c, int printer, int mode, plat::Dc* dc) {
  const GridState& g = outp_grid();
  if (printer == 0 && mode == drw_mode::paint) drw_grid_lines(c, printer, dc, c.category, c.index);
  int32_t result = -1;
  bool found = false;
  drw_each_span(c, [&](int32_t x, int32_t y) {
    const IdSeg* cell = outp_cell(x, y, c.index);
    if (found || cell == nullptr || g.segments2 == nullptr || cell->record < 0 || cell->record >= g.segment_count)
      return;
    const WSeg2& w = g.segments2[cell->record];
    for (int k = 0; k < 2 && !found; ++k) {
      if (w.lower[k].slab_list < 1) continue;
      if (drw_slabs_checking(printer, mode)) {
        found = true;
        return;
      }
      if (drw_cantilever_slab_at(c, printer, mode, dc, x, y, w.lower[k], k, 2)) result = 1;
    }
  });
  if (found) return 1;
  if (drw_slabs_checking(printer, mode)) return -1;
  // The walls for orientation; they leave the result as it is.
  drw_each_span(c, [&](int32_t x, int32_t y) {
    DrwPoint seg[2];
    if ((drw_cell_flags(x, y, c.index) & kWall) && drw_span_nodes(x, y, c.index, seg))
      drw_named_member(c, printer, mode, dc, seg, "", 1, 1);
  });
  return result;
}
