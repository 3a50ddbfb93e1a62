// Foundation plans: the long-term foundation reactions (the beams, slab panels and cantilever
// slabs of a mat foundation and the footings of a strip foundation with their contact
// pressures), the footing plan, and the plan of the foundation load concentration lists with
// the foundation beams and the loads of the foundation points.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/tables/ftftin.h"
#include "common/tables/ftoutp.h"
#include "common/tables/kslist.h"
#include "common/tables/kw_beta.h"
#include "common/tables/kw_btb.h"
#include "common/tables/kw_bts.h"
#include "common/tables/w_seg2.h"
#include "output/drawings/drw_generate.h"
#include "output/drawings/drw_place.h"
#include "output/drawings/drw_geometry.h"
#include "output/drawings/drw_plan.h"
#include "output/drawings/drw_prim.h"
#include "output/shell/outp_grid.h"

namespace {

constexpr uint32_t kDrwFoundationPlansWallPiece = 0x1;  // piece flag: column-type (wall) piece
constexpr int kDrwFoundationPlansTextHeight = 10;

bool drw_foundation_plans_checking(int printer, int mode) { return printer == 0 && mode == drw_mode::check; }

bool inside_grid(int32_t x, int32_t y) {
  const GridState& g = outp_grid();
  return x >= 0 && x < g.nx && y >= 0 && y < g.ny;
}

// A text centred at (x, y): pixels on screen, or paper mm in the smallest-but-one size class.
void drw_foundation_plans_text_at(DrwContext& c, int printer, plat::Dc* dc, double x, double y, char* t) {
  if (printer == 0)
    drw_screen_text(c, dc, 1, static_cast<int>(x), static_cast<int>(y), t, kDrwFoundationPlansTextHeight);
  else
    drw_label(c, 1, 0, x, y, t);
}

// The midpoint of two model points on screen (integer halves of the pixels) or on paper.
PrnPoint device_mid(const DrwContext& c, int printer, const DrwPoint& a, const DrwPoint& b) {
  const DrwPoint p[2] = {a, b};
  if (printer == 0) {
    plat::Point s[2];
    drw_to_screen(c, 2, p, s);
    return {static_cast<double>((s[0].x + s[1].x) / 2), static_cast<double>((s[0].y + s[1].y) / 2)};
  }
  PrnPoint q[2];
  drw_to_paper(c, 2, p, q);
  return {(q[0].x + q[1].x) / 2, (q[0].y + q[1].y) / 2};
}

// One edge: on screen a solid line of width 1 in the text colour, on paper line type 1.
void thin_edge(DrwContext& c, int printer, int mode, plat::Dc* dc, const DrwPoint& a, const DrwPoint& b) {
  const DrwPoint e[2] = {a, b};
  drw_plain_line(c, printer, mode, dc, e, 1, 1);
}

// The plan corners of a footing: the side to the right of its piece's direction from R0 to
// R1, the side to its left from L0 to L1.
struct Footing {
  DrwPoint r0, r1, l0, l1;
};

// Draws the footing that the foundation list puts on the piece line of the span cell at grid
// x: its closed outline, from the left side L1-L0 on a span along X and from R1-L1 on a span
// along Y. False (nothing drawn) when the list names no footing record.
bool draw_footing(DrwContext& c, int printer, int mode, plat::Dc* dc, int32_t x, const DrwPoint line[2],
                  const KslistRecord& list, Footing* out) {
  DrwBand band;
  if (drw_footing_outline(static_cast<int16_t>(x), line, list, band) == 0) return false;
  const Footing f{band.p[1], band.p[2], band.p[5], band.p[6]};
  const DrwPoint cycle[4] = {f.l1, f.l0, f.r0, f.r1};
  const int first = x % 2 == 0 ? 0 : 3;
  for (int i = 0; i < 4; ++i) thin_edge(c, printer, mode, dc, cycle[(first + i) % 4], cycle[(first + i + 1) % 4]);
  if (out != nullptr) *out = f;
  return true;
}

// The span nodes and the element record of the span cell (x, y) of the context's floor; the
// piece count, 0 when the cell is outside the grid, has no readable element or no nodes.
int span_element(const DrwContext& c, int32_t x, int32_t y, WlElm& e, DrwPoint span[2]) {
  if (!inside_grid(x, y)) return 0;
  int n = drw_read_element(x, y, c.index, e);
  return n > 0 && drw_span_nodes(x, y, c.index, span) ? n : 0;
}

// ---- foundation reactions ----

// The border nodes of the mat panel over the cells x1..x2, y1..y2: up the left border, right
// along the top, down the right border and back along the bottom, one node short of the start.
// False when the panel is not inside the grid the right way round or a node is missing.
bool panel_border(const DrwContext& c, const KwBtsRecord& r, std::vector<DrwPoint>& out) {
  const int32_t x1 = r.x, y1 = r.y, x2 = r.last_x, y2 = r.last_y;
  if (x1 > x2 || y1 > y2 || !inside_grid(x1 - 1, y1 - 1) || !inside_grid(x2 + 1, y2 + 1)) return false;
  const int n = (2 * ((x2 - x1) / 2) + 2) + (2 * ((y2 - y1) / 2) + 2);
  out.assign(static_cast<size_t>(n), DrwPoint{});
  int32_t px = x1 - 1, py = y1 - 1;
  bool back = false;
  for (int k = 0; k < n; ++k) {
    if (!drw_node(px, py, c.index, &out[static_cast<size_t>(k)])) return false;
    if (!back) {
      if (px == x1 - 1 && py < y2 + 1)
        py += 2;
      else
        px += 2;
      back = px == x2 + 1 && py == y2 + 1;
    } else if (py > y1 - 1) {
      py -= 2;
    } else {
      px -= 2;
    }
  }
  return true;
}

// Number and pressure of a panel, cantilever slab or footing: on screen 12 and 2 pixels above
// the point, on paper 3.4 and 1.0 mm above it.
void two_texts(DrwContext& c, int printer, plat::Dc* dc, PrnPoint at, char* number, char* pressure) {
  if (printer == 0) {
    drw_foundation_plans_text_at(c, printer, dc, at.x, at.y - 12, number);
    drw_foundation_plans_text_at(c, printer, dc, at.x, at.y - 2, pressure);
  } else {
    drw_foundation_plans_text_at(c, printer, dc, at.x, at.y + 3.4, number);
    drw_foundation_plans_text_at(c, printer, dc, at.x, at.y + 1.0, pressure);
  }
}

// The pressure a mat panel shows: its mean, or 転倒 where its mat overturns (or only tension
// could carry it), whose pressures are none.
void panel_pressure(const KwBtsRecord& r, char* out, size_t size) {
  bool stopped = false;
  const int32_t n = wfc_rcnt(F_KW_BETA);
  for (int32_t i = 0; i < n && !stopped; ++i) {
    KwBetaRecord b{};
    if (wfc_read(F_KW_BETA, i, 1, &b) != -1 && b.storey == r.storey)
      stopped = b.contact == kBetaContactOverturns || b.contact == kBetaContactUnsolved;
  }
  if (stopped)
    std::snprintf(out, size, "(転倒)");
  else
    std::snprintf(out, size, "(%.2f)", r.sigma_m);
}

bool mat_panel(DrwContext& c, int printer, int mode, plat::Dc* dc, const KwBtsRecord& r, int32_t record) {
  std::vector<DrwPoint> border;
  if (!panel_border(c, r, border)) return false;
  const int n = static_cast<int>(border.size());
  char number[32], pressure[32];
  std::snprintf(number, sizeof number, "床%d", record + 1);
  panel_pressure(r, pressure, sizeof pressure);
  if (printer == 0 && mode != drw_mode::paint) return true;
  for (int k = 0; k < n; ++k) thin_edge(c, printer, mode, dc, border[static_cast<size_t>(k)], border[static_cast<size_t>((k + 1) % n)]);
  two_texts(c, printer, dc, device_mid(c, printer, border[0], border[static_cast<size_t>(n / 2)]), number, pressure);
  return true;
}

// The cantilever slabs of the mat on the span cell (x1, y1): three free edges each (the side on
// the span is not drawn), turned with a skew span about its first node.
bool mat_cantilever(DrwContext& c, int printer, int mode, plat::Dc* dc, const KwBtsRecord& r, int32_t record) {
  const GridState& g = outp_grid();
  const IdSeg* cell = inside_grid(r.x, r.y) ? outp_cell(r.x, r.y, c.index) : nullptr;
  DrwPoint span[2];
  if (cell == nullptr || g.segments2 == nullptr || cell->record < 0 || cell->record >= g.segment_count ||
      !drw_span_nodes(r.x, r.y, c.index, span))
    return false;
  const WSeg2& w = g.segments2[cell->record];
  const bool along_x = r.x % 2 == 0;
  const double a = drw_angle_deg({double(span[0].x), double(span[0].y), double(span[1].x), double(span[1].y)});
  char number[32], pressure[32];
  std::snprintf(number, sizeof number, "片%d", record + 1);
  panel_pressure(r, pressure, sizeof pressure);
  bool drawn = false;
  for (const CantileverSlabBlock& e : w.lower) {
    if (e.slab_list < 1) continue;
    drawn = true;
    const int32_t s = e.start, l = e.length, p = (e.side == 0 ? 1 : -1) * e.projection;
    const DrwPoint& n1 = span[0];
    DrwPoint q[4];
    if (along_x)
      q[0] = {n1.x + s, n1.y}, q[1] = {n1.x + s, n1.y + p}, q[2] = {n1.x + s + l, n1.y + p}, q[3] = {n1.x + s + l, n1.y};
    else
      q[0] = {n1.x, n1.y + s}, q[1] = {n1.x - p, n1.y + s}, q[2] = {n1.x - p, n1.y + s + l}, q[3] = {n1.x, n1.y + s + l};
    if (a != 0)
      for (DrwPoint& pt : q) {
        int32_t dx = pt.x - n1.x, dy = pt.y - n1.y;
        drw_rotate_point(dx, dy, along_x ? a : a - 90);
        pt = {n1.x + dx, n1.y + dy, 0};
      }
    if (printer == 0 && mode != drw_mode::paint) continue;
    for (int k = 0; k < 3; ++k) thin_edge(c, printer, mode, dc, q[k], q[k + 1]);
    two_texts(c, printer, dc, device_mid(c, printer, q[0], q[2]), number, pressure);
  }
  return drawn;
}

// A foundation beam of the mat with its member number and its weight.
bool mat_beam(DrwContext& c, int printer, int mode, plat::Dc* dc, const KwBtbRecord& r, WlElm& e) {
  DrwPoint span[2], line[2];
  int n = span_element(c, r.x, r.y, e, span);
  if (r.piece < 0 || r.piece >= n) return false;
  drw_piece_line(span, e.ELM[r.piece].MP, e.ELM[r.piece].EP, line);
  char number[32], weight[32];
  std::snprintf(number, sizeof number, "%d", r.member + 1);
  std::snprintf(weight, sizeof weight, "%.2f", r.weight);
  if (printer == 0) {
    drw_screen_member_line(c, mode, dc, line, number, plat::PenStyle::solid, 2);
    PrnPoint m = device_mid(c, printer, line[0], line[1]);
    drw_foundation_plans_text_at(c, printer, dc, m.x, m.y + 4, weight);
  } else {
    drw_paper_line(c, 2, line);
    PrnPoint m = device_mid(c, printer, line[0], line[1]);
    drw_foundation_plans_text_at(c, printer, dc, m.x, m.y + 1.0, number);
    drw_foundation_plans_text_at(c, printer, dc, m.x, m.y - 1.4, weight);
  }
  return true;
}

// The middle of the plan's nodes (model), toward which a footing's texts stand.
DrwPoint plan_middle(const DrwContext& c) {
  const GridState& g = outp_grid();
  DrwPoint low{}, high{};
  // The nodes stand at odd grid places, between the margins.
  if (!drw_node(1, 1, c.index, &low) || !drw_node(g.nx - 2, g.ny - 2, c.index, &high)) return low;
  return {(low.x + high.x) / 2, (low.y + high.y) / 2, low.z};
}

// The paper box of the two texts of a footing written one over the other about (x, y): the
// number 1.2 mm above, the pressure 1.2 mm below, each centred on x.
DrwLabelBox two_text_box(char* number, char* pressure, double x, double y) {
  auto box = [&](char* t, double at_y) {
    const int n = drw_label_len(t);
    return drw_label_box(0, 0, x - n / 2.0, at_y, n);  // as a centred label is written
  };
  const DrwLabelBox a = box(number, y + 1.2), b = box(pressure, y - 1.2);
  return {std::min(a.left, b.left), std::min(a.bottom, b.bottom), std::max(a.right, b.right), std::max(a.top, b.top)};
}

// Whether a box stands a gap off every line drawn and every label written so far.
bool clear_of_ink(const DrwContext& c, const DrwLabelBox& box) {
  constexpr double kLineGap = 0.4, kLabelGap = 0.2;  // mm, a little more than the placer keeps
  for (const DrwStroke& s : c.paper_strokes)
    if (drw_box_near_segment(box, s.a, s.b, s.reach + kLineGap)) return false;
  for (const DrwHeldLabel& l : c.held_labels)
    if (!l.left_out && box.left < l.box.right + kLabelGap && l.box.left < box.right + kLabelGap &&
        box.bottom < l.box.top + kLabelGap && l.box.bottom < box.top + kLabelGap)
      return false;
  return true;
}

// A strip along y too narrow for its number and pressure written flat inside it: the two,
// turned to read upwards side by side (the number first), stand beside the strip, and move as
// one block along it. At the plan's edge they stand beside its outer side, at its middle: flat
// they were wider than the room between the strip and the dimension line, and the wall's own
// number and weight and the footings of the bays fill its inner side, so that the nearest free
// place was in the middle of the bay, led back, nearer other footings than its own. Inside the
// plan (search) both sides are bays of other footings: the first place beside either side,
// from the middle along the strip toward its ends, clear of every line and label drawn so far
// (every footing's outline is drawn by then); false, writing nothing, when none is.
bool turned_footing_texts(DrwContext& c, const DrwPoint& centre, const DrwPoint& inner, const DrwLabelBox& outline,
                          const PrnPoint& middle, char* number, char* pressure, bool search = false) {
  // The outer side: the long side of the outline away from the inner one.
  PrnPoint in, mid;
  drw_to_paper(c, 1, &inner, &in);
  drw_to_paper(c, 1, &centre, &mid);
  const bool outer_left = in.x > mid.x;
  constexpr double kGap = 0.5;   // mm off the outline
  constexpr double kApart = 2.4;  // mm between the two columns, as between the flat rows
  constexpr double kStep = 0.5;   // mm between the places tried along the strip
  const double deep = drw_label_row(0), byte = drw_label_byte(0);
  const double wide = kApart + deep;
  const int number_bytes = drw_label_len(number), pressure_bytes = drw_label_len(pressure);
  const double longest = std::max(number_bytes, pressure_bytes) * byte;
  const double room = (outline.top - outline.bottom - longest) / 2;  // along, each way
  const int sides = search ? 2 : 1, steps = search && room > 0 ? static_cast<int>(room / kStep) : 0;
  for (int k = 0; k <= 2 * steps; ++k) {
    // 0, +1, -1, +2, -2, ... steps from the middle.
    const double y = middle.y + (k % 2 == 0 ? -1 : 1) * ((k + 1) / 2) * kStep;
    for (int side = 0; side < sides; ++side) {
      const bool on_left = outer_left == (side == 0);
      const double left = on_left ? outline.left - kGap - wide : outline.right + kGap;
      const double number_y = y - number_bytes * byte / 2, pressure_y = y - pressure_bytes * byte / 2;
      if (search && !(clear_of_ink(c, drw_label_box(90, 0, left, number_y, number_bytes)) &&
                      clear_of_ink(c, drw_label_box(90, 0, left + kApart, pressure_y, pressure_bytes))))
        continue;
      const PrnPoint anchor{on_left ? outline.left : outline.right, y};
      drw_block_begin_paper(c, anchor, 1);
      drw_label_angle(c, 90, 0, 0, left, number_y, number);
      drw_label_angle(c, 90, 0, 0, left + kApart, pressure_y, pressure);
      drw_block_end(c);
      return true;
    }
  }
  return false;
}

// On paper, the number and the pressure of a footing stand over each other inside its outline,
// halfway between the wall it stands under and its side toward the middle of the plan, and
// move as one block about the footing's centre: at the outer side they would stand among the
// dimension lines of the plan, and at the middle of the wall's side they named no footing.
// A footing too small for them (a narrow strip, or a small one at a small scale) has them
// beside its side toward the plan's middle instead, where the search for a free place starts
// among the plan's own members: started inside, the nearest free place was often outside the
// plan, over its dimension lines. Moved further than a row, they are led back to that side,
// from a point of it clear of the wall's own number at its middle.
// along is the wall's direction (0 along x, 1 along y); without block the two texts are
// placed each on its own.
// turn: a strip along y too narrow for them has them turned (see turned_footing_texts), at
// the plan's edge beside its outer side, inside the plan where a place beside it is clear.
enum class Turn { no, edge, inner };
void paper_footing_texts(DrwContext& c, const Footing& f, int along, char* number, char* pressure, bool block = true,
                         Turn turn = Turn::no) {
  const DrwPoint centre{(f.l0.x + f.l1.x + f.r0.x + f.r1.x) / 4, (f.l0.y + f.l1.y + f.r0.y + f.r1.y) / 4, f.l0.z};
  // The middle of the side toward the plan's middle, of the two sides along the wall.
  const DrwPoint right{(f.r0.x + f.r1.x) / 2, (f.r0.y + f.r1.y) / 2, f.r0.z};
  const DrwPoint left{(f.l0.x + f.l1.x) / 2, (f.l0.y + f.l1.y) / 2, f.l0.z};
  const DrwPoint middle = plan_middle(c);
  auto far = [&](const DrwPoint& p) {
    const double dx = static_cast<double>(p.x) - middle.x, dy = static_cast<double>(p.y) - middle.y;
    return dx * dx + dy * dy;
  };
  const DrwPoint& inner = far(right) < far(left) ? right : left;
  const DrwPoint at{(centre.x + inner.x) / 2, (centre.y + inner.y) / 2, centre.z};
  PrnPoint q;
  drw_to_paper(c, 1, &at, &q);
  if (block) {
    // The block's point, where a leader starts: the footing's centre, or for texts beside the
    // footing the point of its inner side they stand beside.
    PrnPoint anchor;
    drw_to_paper(c, 1, &centre, &anchor);
    const DrwPoint corners[4] = {f.l0, f.l1, f.r0, f.r1};
    PrnPoint p[4];
    drw_to_paper(c, 4, corners, p);
    DrwLabelBox outline{p[0].x, p[0].y, p[0].x, p[0].y};
    for (const PrnPoint& k : p)
      outline = {std::min(outline.left, k.x), std::min(outline.bottom, k.y), std::max(outline.right, k.x),
                 std::max(outline.top, k.y)};
    const DrwLabelBox texts = two_text_box(number, pressure, q.x, q.y);
    const double wide = texts.right - texts.left, high = texts.top - texts.bottom;
    if (wide >= outline.right - outline.left || high >= outline.top - outline.bottom) {
      if (turn != Turn::no &&
          turned_footing_texts(c, centre, inner, outline, anchor, number, pressure, turn == Turn::inner))
        return;
      PrnPoint side;
      drw_to_paper(c, 1, &inner, &side);
      constexpr double kGap = 0.5;  // mm off the outline
      // A leader starts clear of the wall's own number and weight: along y they stand beside
      // the wall's middle, toward the inner side (the number's top 1.0 mm above the middle, the
      // weight below); along x they stand over and under the wall's line, inside the footing.
      constexpr double kPastNumber = 1.5;
      // Moved across the wall only, as far as puts them beside that side.
      if (along == 0) {
        q.y += side.y > anchor.y ? side.y + kGap - texts.bottom : side.y - kGap - texts.top;
        anchor = {anchor.x, side.y};
      } else {
        q.x += side.x > anchor.x ? side.x + kGap - texts.left : side.x - kGap - texts.right;
        anchor = {side.x, anchor.y + kPastNumber};
      }
    }
    drw_block_begin_paper(c, anchor, along);
  }
  drw_foundation_plans_text_at(c, 1, nullptr, q.x, q.y + 1.2, number);
  drw_foundation_plans_text_at(c, 1, nullptr, q.x, q.y - 1.2, pressure);
  if (block) drw_block_end(c);
}

// A footing of the strip foundation with its number and its contact pressure: on screen at the
// middle of its left side, on paper inside its outline. later takes the texts of a strip along
// y inside the plan, written once every footing's outline is drawn.
bool strip_footing(DrwContext& c, int printer, int mode, plat::Dc* dc, const KwBtsRecord& r, int32_t record,
                   WlElm& e, std::vector<std::function<void()>>& later) {
  DrwPoint span[2], line[2];
  int n = span_element(c, r.x, r.y, e, span);
  const int piece = static_cast<int8_t>(r.piece);
  if (piece < 0 || piece >= n) return false;
  const ElmPiece& p = e.ELM[piece];
  KslistRecord list{};
  if (p.FOOT_GRP == 0 || !drw_read_record(F_KSLIST, p.FOOT_GRP - 1, list)) return false;
  drw_piece_line(span, p.MP, p.EP, line);
  Footing f;
  if (!draw_footing(c, printer, mode, dc, r.x, line, list, &f)) return false;
  char number[32], pressure[32];
  std::snprintf(number, sizeof number, "ﾌｰﾁﾝｸﾞ%d", record + 1);
  // numerator at 860, denominator at 524 of the strip footing's record
  const float numerator = r.total_load, denominator = r.value524;
  // A footing with no pressure to bear (its strip lifts it off, or overturns) shows no
  // pressure, but why.
  if (r.strip_state == kStripFootingLifted)
    std::snprintf(pressure, sizeof pressure, "(浮上)");
  else if (r.strip_state != kStripFootingBears)
    std::snprintf(pressure, sizeof pressure, "(転倒)");
  else if (r.joined != 0)
    // Joined with others into one strip, the footing bears the strip's pressure under it, not
    // its own load spread over its own area.
    std::snprintf(pressure, sizeof pressure, "(%.2f)", r.sigma_m);
  else if (std::fabs(denominator) > 0.0001f)
    std::snprintf(pressure, sizeof pressure, "(%.2f)", numerator / denominator);
  else
    std::snprintf(pressure, sizeof pressure, "0.00");
  if (printer != 0) {
    // On the plan's first and last grid lines along y the outer side faces the dimension
    // lines; inside the plan either side is another bay's room, where the other footings'
    // outlines are to be kept clear of too.
    const GridState& g = outp_grid();
    if (r.x % 2 == 0) {
      paper_footing_texts(c, f, 0, number, pressure);
    } else if (r.x <= 1 || r.x >= g.nx - 2) {
      paper_footing_texts(c, f, 1, number, pressure, true, Turn::edge);
    } else {
      later.push_back([&c, f, n = std::string(number), p = std::string(pressure)]() mutable {
        paper_footing_texts(c, f, 1, n.data(), p.data(), true, Turn::inner);
      });
    }
    return true;
  }
  PrnPoint m = device_mid(c, printer, f.l1, f.l0);
  if (r.x % 2 == 0) {
    two_texts(c, printer, dc, m, number, pressure);
  } else {
    drw_foundation_plans_text_at(c, printer, dc, m.x - 6, m.y, number);
    drw_foundation_plans_text_at(c, printer, dc, m.x - 6, m.y + 10, pressure);
  }
  return true;
}

// The records of a result table that can be read, in order.
template <typename T, typename F>
void each_record(int16_t table, F f) {
  const int32_t n = wfc_rcnt(table);
  for (int32_t i = 0; i < n; ++i) {
    T r{};
    if (wfc_read(table, i, 1, &r) != -1) f(r, i);
  }
}

}  // namespace

int32_t drw_foundation_reaction_plan(DrwContext& c, int printer, int mode, plat::Dc* dc) {
  if (printer == 0 && mode == drw_mode::paint) drw_grid_lines(c, printer, dc, c.category, c.index);
  auto element = std::make_unique<WlElm>();
  int32_t result = -1;
  if (!drw_foundation_plans_checking(printer, mode))
    each_record<KwBtbRecord>(F_KW_BTB, [&](const KwBtbRecord& r, int32_t) {
      if (r.storey == c.index && mat_beam(c, printer, mode, dc, r, *element)) result = 1;
    });
  // The check answers for the panels and footings of any floor.
  bool found = false;
  each_record<KwBtsRecord>(F_KW_BTS, [&](const KwBtsRecord& r, int32_t i) {
    if (found || (found = drw_foundation_plans_checking(printer, mode)) || r.storey != c.index) return;
    bool drawn = r.kind == 0 ? mat_panel(c, printer, mode, dc, r, i) : mat_cantilever(c, printer, mode, dc, r, i);
    if (drawn) result = 1;
  });
  std::vector<std::function<void()>> later;
  each_record<KwBtsRecord>(F_KW_BTSN, [&](const KwBtsRecord& r, int32_t i) {
    if (found || (found = drw_foundation_plans_checking(printer, mode)) || r.storey != c.index) return;
    if (strip_footing(c, printer, mode, dc, r, i, *element, later)) result = 1;
  });
  for (auto& write : later) write();
  return found ? 1 : result;
}

// ---- footing plan and foundation load plan ----

namespace {

// What a piece of the walk gave: nothing for the result, something, or the first find of a
// check (the walk stops).
enum class Walk { next, counted, found };

// Walks the pieces of the span cells of the context's floor (grid lines first when painting):
// f(x, piece, line) with the cell's grid x and the piece's line. 1 when a piece counted, else -1.
template <typename F>
int32_t piece_walk(DrwContext& c, int printer, int mode, plat::Dc* dc, F f) {
  if (printer == 0 && mode == drw_mode::paint) drw_grid_lines(c, printer, dc, c.category, c.index);
  auto element = std::make_unique<WlElm>();
  int32_t result = -1;
  bool found = false;
  drw_each_span(c, [&](int32_t x, int32_t y) {
    DrwPoint span[2];
    const int n = found ? 0 : span_element(c, x, y, *element, span);
    for (int k = 0; k < n && !found; ++k) {
      DrwPoint line[2];
      drw_piece_line(span, element->ELM[k].MP, element->ELM[k].EP, line);
      Walk w = f(x, element->ELM[k], line);
      if (w != Walk::next) result = 1;
      found = w == Walk::found;
    }
  });
  return result;
}

}  // namespace

int32_t drw_footing_plan(DrwContext& c, int printer, int mode, plat::Dc* dc) {
  // A load-concentration list is one footing carrying the loads of all its members: placed on
  // several members it is drawn under the first of them, as the strip foundation and the
  // footing design take it, not once a member.
  std::vector<bool> drawn(static_cast<size_t>(std::max(wfc_rcnt(F_KSLIST), 0)) + 1, false);
  return piece_walk(c, printer, mode, dc, [&](int32_t x, const ElmPiece& p, const DrwPoint line[2]) {
    // Footings stand on wall pieces only.
    if (!(p.P & kDrwFoundationPlansWallPiece)) return Walk::next;
    if (!drw_foundation_plans_checking(printer, mode)) {
      char number[32];
      std::snprintf(number, sizeof number, "%d", p.FRD + 1);
      drw_named_member(c, printer, mode, dc, line, number, 2, 2);
    }
    KslistRecord list{};
    if (p.FOOT_GRP == 0 || !drw_read_record(F_KSLIST, p.FOOT_GRP - 1, list) || list.footing_list < 1)
      return Walk::next;
    if (drw_foundation_plans_checking(printer, mode)) return Walk::found;
    const size_t number = static_cast<size_t>(p.FOOT_GRP);
    if (number < drawn.size()) {
      if (drawn[number]) return Walk::counted;
      drawn[number] = true;
    }
    Footing f;
    if (!draw_footing(c, printer, mode, dc, x, line, list, &f) || printer == 0) return Walk::counted;
    // On paper each footing is named by its lists: the footing list (the footing's type) over
    // the load-concentration list (the footing itself); the numbers on the plan are the members'.
    FtftinRecord type{};
    drw_read_record(F_FTFTIN, list.footing_list - 1, type);
    auto name = [](const char* n, size_t size) {
      size_t len = strnlen(n, size);
      while (len > 0 && n[len - 1] == ' ') --len;
      return static_cast<int>(len);
    };
    char footing[16], load[16];
    std::snprintf(footing, sizeof footing, "%.*s", name(type.name, sizeof type.name), type.name);
    std::snprintf(load, sizeof load, "(%.*s)", name(list.name, sizeof list.name), list.name);
    // Placed after the members' numbers, each on its own: a block would be placed first and
    // push a member's number onto its line.
    paper_footing_texts(c, f, x % 2 == 0 ? 0 : 1, footing, load, false);
    return Walk::counted;
  });
}

int32_t drw_foundation_load_plan(DrwContext& c, int printer, int mode, plat::Dc* dc) {
  std::vector<bool> drawn(static_cast<size_t>(std::max(wfc_rcnt(F_KSLIST), 0)) + 1, false);
  return piece_walk(c, printer, mode, dc, [&](int32_t x, const ElmPiece& p, const DrwPoint line[2]) {
    const bool wall = (p.P & kDrwFoundationPlansWallPiece) != 0;
    if (wall && !drw_foundation_plans_checking(printer, mode)) drw_plain_line(c, printer, mode, dc, line, 2, 2);
    Walk w = Walk::next;
    if (p.GBEAM != 0) {
      if (drw_foundation_plans_checking(printer, mode)) return Walk::found;
      w = Walk::counted;
      // A beam piece of no length is left out, with its foundation list.
      if (line[0] == line[1]) return w;
      char text[32];
      std::snprintf(text, sizeof text, "[%d]", p.GBEAM);
      if (printer == 0) {
        drw_screen_member_line(c, mode, dc, line, text, plat::PenStyle::solid, 1);
      } else {
        PrnPoint m = device_mid(c, printer, line[0], line[1]);
        drw_foundation_plans_text_at(c, printer, dc, m.x, m.y + (x % 2 == 0 ? 3.0 : 1.0), text);
      }
    }
    // Foundation lists stand on wall pieces only.
    if (p.FOOT_GRP == 0 || !wall) return w;
    if (drw_foundation_plans_checking(printer, mode)) return Walk::found;
    KslistRecord list{};
    FtoutpRecord point{};
    bool listed = drw_read_record(F_KSLIST, p.FOOT_GRP - 1, list);
    // Every member the list stands on shows its number; the one footing and the load it carries
    // show under the first of them only, as on the footing plan.
    const size_t number_of_list = static_cast<size_t>(p.FOOT_GRP);
    if (number_of_list < drawn.size()) {
      if (drawn[number_of_list]) listed = false;
      drawn[number_of_list] = true;
    }
    if (listed) draw_footing(c, printer, mode, dc, x, line, list, nullptr);
    bool load = listed && list.point >= 1 && drw_read_record(F_FTOUTP, list.point - 1, point);
    char number[32], value[32];
    std::snprintf(number, sizeof number, "%d", p.FOOT_GRP);
    std::snprintf(value, sizeof value, "%.2f", point.n_long);
    const DrwPoint m[1] = {{(line[0].x + line[1].x) / 2, (line[0].y + line[1].y) / 2, 0}};
    if (printer == 0) {
      plat::Point s[1];
      drw_to_screen(c, 1, m, s);
      drw_foundation_plans_text_at(c, printer, dc, s[0].x + 6, s[0].y - 6, number);
      if (load) drw_foundation_plans_text_at(c, printer, dc, s[0].x + 6, s[0].y + 9, value);
    } else {
      PrnPoint q[1];
      drw_to_paper(c, 1, m, q);
      drw_foundation_plans_text_at(c, printer, dc, q[0].x - 1.0, q[0].y + 1.0, number);
      if (load) drw_foundation_plans_text_at(c, printer, dc, q[0].x - 1.0, q[0].y - 3.0, value);
    }
    return Walk::counted;
  });
}
