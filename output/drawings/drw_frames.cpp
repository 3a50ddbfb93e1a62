// Elevations drawn from the member elements of recognition: the load-wall elevation (element
// outlines, load-wall panels, beam bands, opening zones and crossed openings) with the piles of
// the foundation for the pile item, and the beam bar and inflection-point elevations.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "common/platform/surface.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/han_i.h"
#include "common/tables/klist.h"
#include "common/tables/wl_elm.h"
#include "output/drawings/drw_generate.h"
#include "output/drawings/drw_geometry.h"
#include "output/drawings/drw_piles.h"
#include "output/drawings/drw_plan.h"
#include "output/drawings/drw_prim.h"
#include "output/report/item_work.h"
#include "output/shell/outp_grid.h"

namespace {

constexpr uint32_t kColumnPiece = 0x1, kDrwFramesBandPiece = 0x1000;
constexpr uint32_t kLoadGirders = 0x806;  // bits 1, 2 and 11
constexpr double kVerticalReach = 9999999.9;
const uint32_t kOutlineFill = plat::rgb(193, 193, 132), kDrwFramesWallFill = plat::rgb(128, 194, 170),
               kDrwFramesBeamFill = plat::rgb(128, 0, 128), kGreyFill = plat::rgb(192, 192, 192),
               kBarFill = plat::rgb(255, 255, 128);
constexpr int kPileCode = -351;

bool drw_frames_checking(int printer, int mode) { return printer == 0 && mode == drw_mode::check; }

using Element = DrwElement;

// Where the vertical line at x meets the edge from a to b (truncated to whole mm); a itself
// when they do not meet.
DrwPoint on_edge(const DrwPoint& a, const DrwPoint& b, int32_t x) {
  double out[2];
  DrwSegment edge{double(a.x), double(a.y), double(b.x), double(b.y)};
  DrwSegment up{double(x), 0, double(x), kVerticalReach};
  if (drw_line_intersect(up, edge, out) == -1) return {x, a.y, 0};
  return {static_cast<int32_t>(out[0]), static_cast<int32_t>(out[1]), 0};
}

// The panel of a column-type piece: a band of its depth under the upper edge on level 0 or with
// bit 12, else the full height between the element's edges.
void column_panel(const Element& el, const ElmPiece& p, DrwPoint q[4]) {
  int32_t x0 = el.ul.x + p.MP, x1 = x0 + p.OT[0];
  if (el.level == 0 || (p.P & kDrwFramesBandPiece)) {
    q[0] = {x0, el.ul.y - p.OT[1], 0};
    q[1] = {x1, el.ul.y - p.OT[1], 0};
    q[2] = {x1, el.ul.y, 0};
    q[3] = {x0, el.ul.y, 0};
    return;
  }
  drw_full_height_panel(el.ll, el.lr, el.ur, el.ul, x0, x1, q);
}

// The depth of a girder band: deeper by 1 / cos of the slope on a sloped element.
double girder_depth(const Element& el, const ElmPiece& p) {
  return el.slope == 1 || el.slope == 2 ? p.OT[1] / std::cos(el.angle) : p.OT[1];
}

// A band of depth d hanging from the upper edge between x0 and x1.
void hanging_band(const Element& el, int32_t x0, int32_t x1, double d, DrwPoint q[4]) {
  DrwPoint t0 = on_edge(el.ul, el.ur, x0), t1 = on_edge(el.ul, el.ur, x1);
  q[0] = {t0.x, static_cast<int32_t>(t0.y - d), 0};
  q[1] = t0;
  q[2] = t1;
  q[3] = {t1.x, static_cast<int32_t>(t1.y - d), 0};
}

void drw_frames_fill(DrwContext& c, int printer, int mode, plat::Dc* dc, const DrwPoint* q, int n, uint32_t colour, int brush,
          bool clip) {
  if (printer != 0) {
    PrnPoint p[4];
    drw_to_paper(c, n, q, p);
    drw_hatch_polygon(c, brush, 1, n, p);
    return;
  }
  plat::Point p[4];
  drw_to_screen(c, n, q, p);
  const int32_t rect[4] = {c.client.left, c.client.top, c.client.right, c.client.bottom};
  drw_screen_polygon(c, mode, dc, n, p, colour, clip, rect);
}

// A white (window-coloured) rectangle from (x0, y0) to (x1, y1), crossed or not.
void white_box(DrwContext& c, int printer, int mode, plat::Dc* dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
               bool crossed) {
  const DrwPoint q[4] = {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
  drw_frames_fill(c, printer, mode, dc, q, 4, c.window_colour, 0, true);
  if (!crossed) return;
  const DrwPoint d1[2] = {q[0], q[2]}, d2[2] = {q[1], q[3]};
  drw_plain_line(c, printer, mode, dc, d1, 1, 1);
  drw_plain_line(c, printer, mode, dc, d2, 1, 1);
}

// Pass 2 of the load-wall elevation: opening zones by group, then every opening crossed.
void drw_frames_openings(DrwContext& c, int printer, int mode, plat::Dc* dc, int direction, int32_t last, WlElm& e) {
  drw_each_element(c, direction, 0, last, e, [&](const Element& el) {
    const uint32_t both = segment_flag::wall | segment_flag::opening;
    if ((el.cell->flags & both) != both) return true;
    const WSeg* seg = outp_cell_segment(el.cell);
    Klist k{};
    int32_t list = seg != nullptr ? seg->opening_list : 0;
    if (list < 1 || list > wfc_rcnt(F_KLIST) || wfc_read(F_KLIST, list - 1, 1, &k) == -1) return true;
    int count = std::clamp<int>(k.count, 0, kKlistOpenings);
    for (int i = 0; i < count; ++i) {
      int16_t group = k.openings[i].group;
      bool seen = false;
      for (int j = 0; j < i; ++j) seen |= k.openings[j].group == group;
      if (group < 1 || seen) continue;
      int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
      for (int j = i; j < count; ++j) {
        const KlistOpening& o = k.openings[j];
        if (o.group != group) continue;
        x0 = std::min<int32_t>(x0, o.ref_x);
        y0 = std::min<int32_t>(y0, o.ref_y);
        x1 = std::max<int32_t>(x1, o.ref_x + o.width);
        y1 = std::max<int32_t>(y1, o.ref_y + o.height);
      }
      white_box(c, printer, mode, dc, el.ll.x + x0, el.ll.y + y0, el.ll.x + x1, el.ll.y + y1, false);
    }
    for (int i = 0; i < count; ++i) {
      const KlistOpening& o = k.openings[i];
      white_box(c, printer, mode, dc, el.ll.x + o.ref_x, el.ll.y + o.ref_y, el.ll.x + o.ref_x + o.width,
                el.ll.y + o.ref_y + o.height, true);
    }
    return true;
  });
}

// A centred text: on screen down pixels below the screen point of at (painting), on paper at
// the paper point given.
void text_below(DrwContext& c, int printer, int mode, plat::Dc* dc, const DrwPoint& at, PrnPoint paper, int down,
                const char* text) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s", text);
  if (printer != 0) {
    drw_label(c, 1, 0, paper.x, paper.y, buf);
  } else if (mode == drw_mode::paint) {
    plat::Point p;
    drw_to_screen(c, 1, &at, &p);
    drw_screen_text(c, dc, 1, p.x, p.y + down, buf, 10);
  }
}

// Pass 3 of the pile item: the pile under every piece with a foundation list, its length in
// proportion to the longest pile of the project.
void piles(DrwContext& c, int printer, int mode, plat::Dc* dc, int direction, int32_t last, WlElm& e) {
  const double longest = drw_longest_pile();
  double factor = longest > 0 ? (printer != 0 ? 3.7 : 5.0) / longest : 0;
  char line[96];
  std::snprintf(line, sizeof line, "DMAX=%f(m) BAIY=%.2f\n", longest, factor);
  wfc_log(line);
  if (factor <= 0) return;  // no pile has a length to scale by
  auto chain = std::make_unique<DrwPileChain>();
  DrwListPoints points;
  drw_each_element(c, direction, 0, last, e, [&](const Element& el) {
    for (int k = 0; k < el.pieces; ++k) {
      const ElmPiece& p = e.ELM[k];
      DrwPoint b{el.ul.x + p.MP, el.ul.y - p.OT[1], 0};
      const int32_t x = direction == 0 ? el.position : c.index, y = direction == 0 ? c.index : el.position;
      if (p.FOOT_GRP != 0 && !points.at(p, x, y, el.level, k)) continue;  // the list's piles stand elsewhere
      if (!drw_pile_chain(p, false, *chain)) continue;
      const FtsSuiRecord& pile = chain->pile;
      int32_t cx = b.x + drw_pile_offset(chain->list, p);
      int32_t w = static_cast<int32_t>(pile.kei[0] / 2.0);
      int32_t length = static_cast<int32_t>(pile.length * -1000.0 * factor);
      const DrwPoint q[4] = {{cx - w, b.y + length, 0}, {cx + w, b.y + length, 0}, {cx + w, b.y, 0}, {cx - w, b.y, 0}};
      drw_frames_fill(c, printer, mode, dc, q, 4, kDrwFramesWallFill, 2, true);
            char mm[32];
      std::snprintf(mm, sizeof mm, "%5.0f", pile.length * 1000.0);
      PrnPoint head;
      drw_to_paper(c, 1, &b, &head);
      // On paper both stand under the piece's corner B; on screen under the head and the tip.
      text_below(c, printer, mode, dc, {cx, b.y, 0}, {head.x, head.y - 5.0}, 32, drw_pile_kind_name(pile.pile_type[0]));
      text_below(c, printer, mode, dc, {cx, b.y + length, 0}, {head.x, head.y - 8.0}, 1, mm);
    }
    return true;
  }, true);  // the piles stand under every cell's pieces
}

}  // namespace

void drw_full_height_panel(const DrwPoint& ll, const DrwPoint& lr, const DrwPoint& ur, const DrwPoint& ul, int32_t x0,
                           int32_t x1, DrwPoint q[4]) {
  q[0] = on_edge(ll, lr, x0);
  q[1] = on_edge(ul, ur, x0);
  q[2] = on_edge(ul, ur, x1);
  q[3] = on_edge(ll, lr, x1);
}

int32_t drw_load_wall_elevation(DrwContext& c, int printer, int mode, plat::Dc* dc) {
  const GridState& g = outp_grid();
  const ItemWork* w = itw_row(c.row);
  const bool pile_item = w != nullptr && w->field_count == kPileCode;
  if (pile_item && wfc_rcnt(F_FTS_SUI) <= 0) return -1;
  const int direction = drw_frame_direction(c, printer);
  if (printer == 0 && mode == drw_mode::paint) drw_grid_lines(c, printer, dc, c.category, c.index);
  const int32_t last = (direction == 0 ? g.nx : g.ny) - 1;
  auto e = std::make_unique<WlElm>();
  int32_t result = -1;
  bool found = false;
  drw_each_element(c, direction, 0, last, *e, [&](const Element& el) {
    if (el.cell->flags & segment_flag::wall) {
      if (drw_frames_checking(printer, mode)) return !(found = true);
      const DrwPoint q[4] = {el.ll, el.lr, el.ur, el.ul};
      drw_frames_fill(c, printer, mode, dc, q, 4, kOutlineFill, 10, false);
      result = 1;
    }
    for (int k = 0; k < el.pieces; ++k) {
      const ElmPiece& p = e->ELM[k];
      DrwPoint q[4];
      if (p.P & kColumnPiece) {
        if (drw_frames_checking(printer, mode)) return !(found = true);
        column_panel(el, p, q);
        drw_frames_fill(c, printer, mode, dc, q, 4, kDrwFramesWallFill, 2, true);
        result = 1;
      } else if (p.P & kLoadGirders) {
        if (drw_frames_checking(printer, mode)) return !(found = true);
        // Before the first grid line the piece runs from the upper-right corner.
        int32_t x0 = (el.position == 0 ? el.ur.x : el.ul.x) + p.MP;
        hanging_band(el, x0, x0 + (p.EP - p.MP), girder_depth(el, p), q);
        drw_frames_fill(c, printer, mode, dc, q, 4, kDrwFramesBeamFill, 3, true);
        result = 1;
      }
    }
    return true;
  });
  if (found) return 1;
  if (drw_frames_checking(printer, mode)) return -1;
  drw_frames_openings(c, printer, mode, dc, direction, last, *e);
  if (pile_item) piles(c, printer, mode, dc, direction, last, *e);
  return result;
}

namespace {

// The inflection-point height ratio the stress model took for a wall piece: the member's own
// when one was entered (marked "*"), else its storey's for the frame's direction (the storey
// table's row of the storey whose walls stand on the element's level; none on level 0). A bare
// 0.00 would read as the ratio used where none was entered.
void inflection_label(const Element& el, const ElmPiece& p, int direction, char* text, size_t size) {
  if (p.INFL_H != 0.0f) {
    std::snprintf(text, size, "%.2f*", p.INFL_H);
    return;
  }
  // Level 0 carries no storey's walls: the stress model has no ratio there.
  HanI h{};
  const int32_t row = outp_grid().nz - el.level;
  if (el.level <= 0 || row < 0 || row >= wfc_rcnt(F_HAN_I) || wfc_read(F_HAN_I, row, 1, &h) == -1) return;
  std::snprintf(text, size, "%.2f", h.HAN[direction == 0 ? 0 : 1]);
}

// The beam bar elevation (bars true) and the inflection-point elevation over the inner spans.
int32_t result_elevation(DrwContext& c, int printer, int mode, plat::Dc* dc, bool bars) {
  const GridState& g = outp_grid();
  const int direction = drw_frame_direction(c, printer);
  if (printer == 0 && mode == drw_mode::paint) drw_grid_lines(c, printer, dc, c.category, c.index);
  const uint32_t girders = bars ? 0x6u : kLoadGirders;
  auto e = std::make_unique<WlElm>();
  int32_t result = -1;
  bool found = false;
  drw_each_element(c, direction, 2, (direction == 0 ? g.nx : g.ny) - 3, *e, [&](const Element& el) {
    for (int k = 0; k < el.pieces; ++k) {
      const ElmPiece& p = e->ELM[k];
      DrwPoint q[4];
      char text[24] = "";
      uint32_t colour;
      int brush;
      if (p.P & kColumnPiece) {
        // The bar elevation marks beams only: its walls are no drawing of the item.
        if (drw_frames_checking(printer, mode)) {
          if (bars) continue;
          return !(found = true);
        }
        column_panel(el, p, q);
        colour = bars ? kGreyFill : kDrwFramesWallFill;
        brush = 2;
        if (!bars) inflection_label(el, p, direction, text, sizeof text);
      } else if (p.P & girders) {
        if (drw_frames_checking(printer, mode)) {
          if (bars && p.BEAM_BAR < 1) continue;
          return !(found = true);
        }
        double d = girder_depth(el, p);
        int32_t x0 = el.ul.x + p.MP;
        int32_t x1 = x0 + static_cast<int32_t>(p.OT[0] * std::cos(el.angle));
        if (el.level > 0) {
          hanging_band(el, x0, x1, d, q);
        } else {
          int32_t low = static_cast<int32_t>(el.ul.y - d);
          q[0] = {x0, low, 0};
          q[1] = {x1, low, 0};
          q[2] = {x1, el.ul.y, 0};
          q[3] = {x0, el.ul.y, 0};
        }
        bool numbered = bars && p.BEAM_BAR >= 1;
        colour = !bars ? kDrwFramesBeamFill : numbered ? kBarFill : kGreyFill;
        brush = !bars ? 3 : numbered ? 4 : 2;
        if (numbered) std::snprintf(text, sizeof text, "%d", p.BEAM_BAR);
      } else {
        continue;
      }
      drw_frames_fill(c, printer, mode, dc, q, 4, colour, brush, true);
      drw_mid_name(c, printer, mode, dc, q[0], q[2], text, 6, 1.0);
      result = 1;
    }
    return true;
  });
  return found ? 1 : result;
}

}  // namespace

int32_t drw_beam_bar_elevation(DrwContext& c, int printer, int mode, plat::Dc* dc) {
  return result_elevation(c, printer, mode, dc, true);
}

int32_t drw_inflection_elevation(DrwContext& c, int printer, int mode, plat::Dc* dc) {
  return result_elevation(c, printer, mode, dc, false);
}
