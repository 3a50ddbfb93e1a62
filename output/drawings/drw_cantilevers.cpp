// The cantilever plan (cantilever slabs and beams of a floor, the walls for orientation) and
// the outline plan (every input member of a floor at once).
#include "common/storage/wfc_tables.h"
#include "common/tables/glist.h"
#include "output/drawings/drw_generate.h"
#include "output/drawings/drw_plan.h"
#include "output/drawings/drw_prim.h"
#include "output/shell/outp_grid.h"

namespace {

bool drw_cantilevers_checking(int printer, int mode) { return printer == 0 && mode == drw_mode::check; }


// Calls f(x, y, node, k) for every cantilever beam of the nodes (y odd outer, x odd inner);
// false from f stops the walk.
template <class F>
void each_cantilever_beam(DrwContext& c, F f) {
  const GridState& g = outp_grid();
  for (c.gy = 1; c.gy < g.ny - 1; c.gy += 2)
    for (c.gx = 1; c.gx < g.nx - 1; c.gx += 2) {
      const PSeg* node = outp_cell_node(outp_cell(c.gx, c.gy, c.index));
      if (node == nullptr) continue;
      for (int k = 0; k < 2; ++k)
        if (node->cantilever[k].beam_list >= 1 && !f(c.gx, c.gy, *node, k)) return;
    }
}

// The cantilever beam k of the node at (x, y): its root (the node moved by the root offset
// turned along the line) and its tip.
void beam_axis(const DrwContext& c, int32_t x, int32_t y, const PSeg& node, int k, DrwPoint axis[2]) {
  CantileverBeamSlot slot = node.cantilever[k];
  int16_t ox = slot.panel_a, oy = slot.panel_b;  // the root offset at +8, +10
  drw_skew_offset(x, y, c.index, ox, oy);
  axis[0] = {node.x + ox, node.y + oy, 0};
  axis[1] = {axis[0].x + slot.dx, axis[0].y + slot.dy, 0};
}

// Calls f(x, y, entry, k) for every cantilever slab of the spans; false from f stops the walk.
template <class F>
void each_cantilever_slab(DrwContext& c, F f) {
  bool stop = false;
  drw_each_span(c, [&](int32_t x, int32_t y) {
    const WSeg* w = outp_cell_segment(outp_cell(x, y, c.index));
    for (int k = 0; k < 2 && w != nullptr && !stop; ++k)
      if (w->cantilever[k].slab_list >= 1 && !f(x, y, w->cantilever[k], k)) stop = true;
  });
}

}  // namespace

int32_t drw_cantilever_plan(DrwContext& c, int printer, int mode, plat::Dc* dc) {
  if (printer == 0 && mode == drw_mode::paint) drw_grid_lines(c, printer, dc, c.category, c.index);
  int32_t result = -1;
  bool found = false;
  each_cantilever_slab(c, [&](int32_t x, int32_t y, const CantileverSlabBlock& e, int k) {
    if (drw_cantilevers_checking(printer, mode)) return !(found = true);
    if (drw_cantilever_slab_at(c, printer, mode, dc, x, y, e, k, 2)) result = 1;
    return true;
  });
  if (found) return 1;
  each_cantilever_beam(c, [&](int32_t x, int32_t y, const PSeg& node, int k) {
    if (drw_cantilevers_checking(printer, mode)) return !(found = true);
    DrwPoint axis[2];
    beam_axis(c, x, y, node, k, axis);
    drw_plain_line(c, printer, mode, dc, axis, 1, 2);
    result = 1;
    return true;
  });
  if (found) return 1;
  if (drw_cantilevers_checking(printer, mode)) return -1;
  // The walls for orientation; they leave the result as it is.
  drw_each_span(c, [&](int32_t x, int32_t y) {
    DrwPoint seg[2];
    if ((drw_cell_flags(x, y, c.index) & segment_flag::wall) && drw_span_nodes(x, y, c.index, seg))
      drw_named_member(c, printer, mode, dc, seg, "", 1, 1);
  });
  return result;
}

int32_t drw_outline_plan(DrwContext& c, int printer, int mode, plat::Dc* dc) {
  // The outline of a floor always has something to show.
  if (drw_cantilevers_checking(printer, mode)) return 1;
  const GridState& g = outp_grid();
  if (printer == 0 && mode == drw_mode::paint) drw_grid_lines(c, printer, dc, c.category, c.index);
  const int32_t clip[4] = {c.client.left, c.client.top, c.client.right, c.client.bottom};
  int32_t result = -1;
  char name[11];

  each_cantilever_slab(c, [&](int32_t x, int32_t y, const CantileverSlabBlock& e, int k) {
    if (drw_cantilever_slab_at(c, printer, mode, dc, x, y, e, k, 0)) result = 1;
    return true;
  });

  // A beam of the beam list: its name and width.
  auto beam = [&](const DrwPoint axis[2], int32_t list, bool upright) {
    drw_list_name(F_GLIST, list, name);
    GlistRecord r{};
    if (name[0] != '\0') wfc_read(F_GLIST, list - 1, 1, &r);
    drw_member_outline(c, printer, mode, dc, axis, name, plat::PenStyle::solid, 1, r.width, 1, upright ? 1 : 0, clip,
                       0, 0, 0);
    result = 1;
  };
  each_cantilever_beam(c, [&](int32_t x, int32_t y, const PSeg& node, int k) {
    DrwPoint axis[2];
    beam_axis(c, x, y, node, k, axis);
    int16_t direction = node.cantilever[k].quadrant;  // the direction code at +6: 0 and 2 run along x
    beam(axis, node.cantilever[k].beam_list, direction != 0 && direction != 2);
    return true;
  });

  auto members = [&](uint32_t flag, int is_beam) {
    drw_each_span(c, [&](int32_t x, int32_t y) {
      if (!(drw_cell_flags(x, y, c.index) & flag)) return;
      drw_wall_member(c, x | (y << 16), c.index, printer, mode, dc, is_beam, clip);
      result = 1;
    });
  };
  members(segment_flag::wall, 0);

  std::vector<DrwPoint> border;
  for (c.gy = 2; c.gy < g.ny - 2; c.gy += 2)
    for (c.gx = 2; c.gx < g.nx - 2; c.gx += 2) {
      if (const SSeg* s = drw_panel(c.gx, c.gy, c.index, panel_flag::slab)) {
        int got = drw_region_border(c.gx, c.gy, c.index, *s, border);
        if (got != 0) {
          // Without room for the outline the name still goes between the corner nodes.
          DrwPoint low{}, high{};
          if (got == 1) {
            low = border[0];
            high = border[border.size() / 2];
          } else {
            drw_node(c.gx - 1, c.gy - 1, c.index, &low);
            drw_node(s->ref_x_index + 1, s->ref_y_index + 1, c.index, &high);
          }
          drw_list_name(F_SLIST, s->strip_slab[0], name);
          drw_mid_name(c, printer, mode, dc, low, high, name, 6, 1.0);
          result = 1;
        }
      }
      if (const SSeg* s = drw_panel(c.gx, c.gy, c.index, panel_flag::small_beams)) {
        for (int i = 1; i <= drw_small_beams(*s) + 1; ++i) {
          if (s->strip_slab[i - 1] < 1) continue;
          drw_list_name(F_SLIST, s->strip_slab[i - 1], name);
          drw_mid_name(c, printer, mode, dc, drw_panel_point(*s, i - 1, false), drw_panel_point(*s, i, true), name, 6,
                       1.0);
          result = 1;
        }
      }
    }

  for (c.gy = 2; c.gy < g.ny - 2; c.gy += 2)
    for (c.gx = 2; c.gx < g.nx - 2; c.gx += 2) {
      const SSeg* s = drw_panel(c.gx, c.gy, c.index, panel_flag::small_beams);
      if (s == nullptr) continue;
      for (int i = 1; i <= drw_small_beams(*s); ++i) {
        if (s->beam_list[i - 1] < 1) continue;
        const DrwPoint axis[2] = {drw_panel_point(*s, i, false), drw_panel_point(*s, i, true)};
        beam(axis, s->beam_list[i - 1], (s->beam_flags & 1) == 0);  // bit 0 clear: along y
      }
    }

  members(segment_flag::beam, 1);
  return result;
}
