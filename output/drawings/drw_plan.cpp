// Plan drawings common to the kinds: grid lines, members of grid segments and member bands.
#include "output/drawings/drw_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <set>
#include <vector>

#include "common/storage/wfc_tables.h"
#include "common/tables/glist.h"
#include "common/tables/wlist.h"
#include "output/drawings/drw_geometry.h"
#include "output/drawings/drw_prim.h"
#include "output/report/item_work.h"
#include "output/shell/outp_grid.h"

namespace {

constexpr double kDrwPlanDegPerRad = 57.29577951308232;
constexpr double kDrwPlanRadPerDeg = 0.017453292519943295;
constexpr uint32_t kWallEccentric = 0x10000;  // cell flag: the wall has an eccentricity
constexpr uint32_t kBeamEccentric = 0x20000;  // cell flag: the beam has one
constexpr uint32_t kGrey = 0x808080;          // RGB 128, 128, 128
constexpr uint32_t kWhite = 0xFFFFFF;

// One grid line, on screen painted dotted or on paper in line type 4.
void grid_line(DrwContext& c, int printer, plat::Dc* dc, const DrwPoint p[2]) {
  if (printer != 0)
    drw_paper_line(c, 4, p);
  else
    drw_screen_line(c, dc, p, drw_mode::paint, plat::PenStyle::dot, 1, c.text_colour);
}

// The segment between two nodes; false when either is missing.
bool node_pair(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t level, DrwPoint seg[2]) {
  return drw_node(x0, y0, level, &seg[0]) && drw_node(x1, y1, level, &seg[1]);
}

// A node as a point of the elevation of a frame line: along the line and up.
DrwPoint elevation_point(const DrwPoint& p, int direction) { return {direction == 0 ? p.x : p.y, p.z, p.z}; }

}  // namespace

bool drw_node(int32_t x, int32_t y, int32_t level, DrwPoint* out) {
  const IdSeg* cell = outp_cell(x, y, level);
  const PSeg* node = cell != nullptr ? outp_cell_node(cell) : nullptr;
  if (node == nullptr) return false;
  *out = {node->x, node->y, node->z};
  return true;
}

void drw_list_name(int16_t table, int32_t number, char out[11]) {
  std::memset(out, 0, 11);
  if (number < 1 || number > wfc_rcnt(table)) return;
  char record[256] = {};  // WLIST 56, GLIST 60, SLIST 88, KLIST 256 bytes
  if (wfc_rsize(table) > static_cast<int32_t>(sizeof record) || wfc_read(table, number - 1, 1, record) == -1) return;
  std::memcpy(out, record, kListNameBytes);
}

void drw_grid_lines(DrwContext& c, int printer, plat::Dc* dc, int category, int32_t index) {
  const GridState& g = outp_grid();
  DrwPoint seg[2];
  if (category == 1 || category == 2) {
    for (c.gy = 1; c.gy < g.ny - 1; c.gy += 2)
      for (c.gx = 2; c.gx < g.nx - 2; c.gx += 2)
        if (node_pair(c.gx - 1, c.gy, c.gx + 1, c.gy, index, seg)) grid_line(c, printer, dc, seg);
    for (c.gx = 1; c.gx < g.nx - 1; c.gx += 2)
      for (c.gy = 2; c.gy < g.ny - 2; c.gy += 2)
        if (node_pair(c.gx, c.gy - 1, c.gx, c.gy + 1, index, seg)) grid_line(c, printer, dc, seg);
    return;
  }
  if (category != 3) return;
  int direction = drw_frame_direction(c, printer);
  // Along the line: x on an X frame line (at y = index), y on a Y frame line (at x = index).
  int32_t along_count = direction == 0 ? g.nx : g.ny;
  auto position = [&](int32_t along, int32_t* x, int32_t* y) {
    *x = direction == 0 ? along : index;
    *y = direction == 0 ? index : along;
  };
  for (c.gl = 0; c.gl < g.nz; ++c.gl)
    for (int32_t a = 2; a < along_count - 2; a += 2) {
      int32_t x0, y0, x1, y1;
      position(a - 1, &x0, &y0);
      position(a + 1, &x1, &y1);
      if (!drw_node(x0, y0, c.gl, &seg[0]) || !drw_node(x1, y1, c.gl, &seg[1])) continue;
      DrwPoint e[2] = {elevation_point(seg[0], direction), elevation_point(seg[1], direction)};
      grid_line(c, printer, dc, e);
    }
  for (int32_t a = 1; a < along_count - 1; a += 2)
    for (c.gl = 0; c.gl + 1 < g.nz; ++c.gl) {
      int32_t x, y;
      position(a, &x, &y);
      if (!drw_node(x, y, c.gl, &seg[0]) || !drw_node(x, y, c.gl + 1, &seg[1])) continue;
      DrwPoint e[2] = {elevation_point(seg[0], direction), elevation_point(seg[1], direction)};
      grid_line(c, printer, dc, e);
    }
}

int32_t drw_skew_offset(int32_t x, int32_t y, int32_t level, int16_t& ox, int16_t& oy) {
  const GridState& g = outp_grid();
  bool along_x = ox != 0;
  int16_t offset = along_x ? ox : oy;
  if (offset == 0) return 0;
  int32_t pos = along_x ? x : y;
  int32_t count = along_x ? g.nx : g.ny;
  int32_t from, to;
  if (offset > 0 && pos < count - 2) {
    from = pos, to = pos + 2;
  } else if (offset < 0 && pos > 1) {
    from = pos - 2, to = pos;
  } else {
    return 0;
  }
  DrwPoint a, b;
  bool found = along_x ? drw_node(from, y, level, &a) && drw_node(to, y, level, &b)
                       : drw_node(x, from, level, &a) && drw_node(x, to, level, &b);
  if (!found) return 0;
  int theta = static_cast<int>(drw_angle_deg({double(a.x), double(a.y), double(b.x), double(b.y)}));
  if (theta % 90 == 0) return theta / 90;
  double rad = theta / kDrwPlanDegPerRad;
  if (along_x) {
    oy = static_cast<int16_t>(static_cast<int32_t>(offset * std::sin(rad)));
    ox = static_cast<int16_t>(static_cast<int32_t>(offset * std::cos(rad)));
  } else {
    ox = static_cast<int16_t>(static_cast<int32_t>(offset * std::cos(rad)));
    oy = static_cast<int16_t>(static_cast<int32_t>(offset * std::sin(rad)));
  }
  return theta / 90;
}

int32_t drw_wall_member(DrwContext& c, int32_t position, int32_t level, int printer, int mode, plat::Dc* dc, int beam,
                        const int32_t clip[4]) {
  int32_t x = static_cast<int16_t>(position & 0xFFFF);
  int32_t y = static_cast<int16_t>((position >> 16) & 0xFFFF);
  bool upright = y % 2 == 0;
  DrwPoint axis[2];
  bool found = upright ? node_pair(x, y - 1, x, y + 1, level, axis) : node_pair(x - 1, y, x + 1, y, level, axis);
  if (!found || (axis[0].x == axis[1].x && axis[0].y == axis[1].y)) return 0;
  const IdSeg* cell = outp_cell(x, y, level);
  const WSeg* seg = cell != nullptr ? outp_cell_segment(cell) : nullptr;
  if (seg == nullptr) return 0;
  char name[11];
  int32_t thickness = 0, eccentricity = 0;
  if (beam == 0) {
    drw_list_name(F_WLIST, seg->wall_list, name);
    WlistRecord list{};
    if (name[0] != 0) wfc_read(F_WLIST, seg->wall_list - 1, 1, &list);
    thickness = list.thickness;
    if (cell->flags & kWallEccentric) eccentricity = seg->wall_face;
  } else {
    drw_list_name(F_GLIST, seg->beam_list, name);
    GlistRecord list{};
    if (name[0] != 0) wfc_read(F_GLIST, seg->beam_list - 1, 1, &list);
    thickness = list.width;
    if (cell->flags & kBeamEccentric) eccentricity = seg->beam_face;
  }
  if (upright) eccentricity = -eccentricity;
  bool wall = beam == 0;
  return drw_member_outline(c, printer, mode, dc, axis, name, plat::PenStyle::solid, 1, thickness, beam, upright, clip,
                            wall, wall, eccentricity);
}

namespace {
constexpr double kFaceGap = 0.3;      // paper mm between a name and a face it keeps off
constexpr double kNameGap = 1.25;     // paper mm between two names side by side: a blank's width

// The low edge of a name spanning low .. low + size across a member whose faces stand at
// faces[0] and faces[1]: unchanged when the name crosses no face, else moved towards side
// (+1 or -1) just far enough to clear the outer face on that side.
double clear_of_faces(double low, double size, const double faces[2], int side) {
  bool crosses = false;
  for (int i = 0; i < 2; ++i) crosses |= faces[i] > low - kFaceGap && faces[i] < low + size + kFaceGap;
  if (!crosses) return low;
  if (side > 0) return std::max(low, std::max(faces[0], faces[1]) + kFaceGap);
  return std::min(low, std::min(faces[0], faces[1]) - kFaceGap - size);
}

constexpr double kTouch = 0.01;  // mm: boxes that only meet do not overlap

bool boxes_overlap(const DrwLabelBox& a, const DrwLabelBox& b) {
  return std::min(a.right, b.right) - std::max(a.left, b.left) > kTouch &&
         std::min(a.top, b.top) - std::max(a.bottom, b.bottom) > kTouch;
}

// Whether the box overlaps any label of the set.
bool overlaps_any(const DrwLabelSet& placed, const DrwLabelBox& b) {
  thread_local std::vector<uint32_t> near;
  placed.grid().query(b, near);
  return std::any_of(near.begin(), near.end(), [&](uint32_t i) { return boxes_overlap(b, placed.boxes()[i]); });
}

DrwLabelBox slid(const DrwLabelBox& box, double d, bool along_y) {
  DrwLabelBox b = box;
  (along_y ? b.bottom : b.left) += d;
  (along_y ? b.top : b.right) += d;
  return b;
}

// The slide of slide_clear_of_labels tried against every placed label in turn, each giving
// the two slides that put the box a blank beyond it, in order of length, up to reach.
double slide_among_all(const std::vector<DrwLabelBox>& placed, const DrwLabelBox& box, bool along_y, double reach) {
  auto clear = [&](double d) {
    const DrwLabelBox b = slid(box, d, along_y);
    return std::none_of(placed.begin(), placed.end(), [&](const DrwLabelBox& p) { return boxes_overlap(b, p); });
  };
  std::vector<double> slides;
  for (const DrwLabelBox& p : placed) {
    slides.push_back(along_y ? p.top + kNameGap - box.bottom : p.right + kNameGap - box.left);
    slides.push_back(along_y ? p.bottom - kNameGap - box.top : p.left - kNameGap - box.right);
  }
  std::sort(slides.begin(), slides.end(), [](double a, double b) { return std::abs(a) < std::abs(b); });
  for (double d : slides) {
    if (!(std::abs(d) <= reach)) break;
    if (clear(d)) return d;
  }
  return 0;
}

// The slides that one set of the labels' edges gives (edge + gap - the box's low edge for the
// high edges, edge - gap - the box's high edge for the low ones), walked one way from the
// slide nearest 0 on that side: each slide is a rounded sum that grows with the edge, so they
// come in order of length.
class SlideWalk {
 public:
  SlideWalk(const std::set<double>& edges, double gap, double box_edge, bool up)
      : edges_(edges), gap_(gap), box_(box_edge), up_(up) {
    at_ = edges.lower_bound(box_edge - gap);
    while (at_ != edges.begin() && slide(*std::prev(at_)) >= 0) --at_;
    while (at_ != edges.end() && slide(*at_) < 0) ++at_;
  }
  bool done() const { return up_ ? at_ == edges_.end() : at_ == edges_.begin(); }
  double head() const { return slide(up_ ? *at_ : *std::prev(at_)); }
  void next() {
    if (up_)
      ++at_;
    else
      --at_;
  }
  // Passes over the slides shorter than bound on this side (below it walking up, above it
  // walking down). The edges well short of it are passed in one search of the set.
  void pass(double bound) {
    constexpr double kFar = 1e-6;  // mm: beyond the rounding of a slide's sum
    const double edge = bound - gap_ + box_;
    if (up_) {
      if (at_ != edges_.end() && *at_ < edge - kFar) at_ = edges_.lower_bound(edge - kFar);
      while (at_ != edges_.end() && slide(*at_) < bound) ++at_;
    } else {
      const auto above = edges_.upper_bound(edge + kFar);
      if (above != edges_.end() && (at_ == edges_.end() || *above < *at_)) at_ = above;
      while (at_ != edges_.begin() && slide(*std::prev(at_)) > bound) --at_;
    }
  }

 private:
  double slide(double edge) const { return edge + gap_ - box_; }
  const std::set<double>& edges_;
  double gap_, box_;
  bool up_;
  std::set<double>::const_iterator at_;
};

// Whether the box slid by d overlaps a label of the set; when it does, widens the slides
// known to overlap one on d's side (blocked[0] up to which those above 0 do, blocked[1] down
// to which those below it do) by the slides over which a label it overlaps surely stays
// overlapped: with a millionth of a millimetre to spare over the rounding of the test.
bool slide_overlaps(const DrwLabelSet& placed, const DrwLabelBox& box, double d, bool along_y, double blocked[2]) {
  constexpr double kSure = 1e-6;  // mm
  thread_local std::vector<uint32_t> near;
  const DrwLabelBox b = slid(box, d, along_y);
  placed.grid().query(b, near);
  const double low = along_y ? box.bottom : box.left, high = along_y ? box.top : box.right;
  bool overlaps = false;
  for (uint32_t i : near) {
    const DrwLabelBox& p = placed.boxes()[i];
    if (!boxes_overlap(b, p)) continue;
    overlaps = true;
    const double p_low = along_y ? p.bottom : p.left, p_high = along_y ? p.top : p.right;
    if (!(high - low > kTouch + kSure && p_high - p_low > kTouch + kSure)) continue;
    // Overlapped along the slide for every slide strictly between these.
    const double from = p_low - high + kTouch + kSure, to = p_high - low - kTouch - kSure;
    if (!(from < d && d < to)) continue;
    if (std::signbit(d))
      blocked[1] = std::min(blocked[1], from);
    else
      blocked[0] = std::max(blocked[0], to);
  }
  return overlaps;
}

// How far a name's box slides along its member (in x for a flat name, in y for an upright
// one) to clear every label written before it in the figure, such as a cantilever slab's name
// where a wall's name would stand: 0 when it overlaps none, else the shortest slide either way
// that leaves a blank between it and one of them and overlaps none. The slides are walked by
// length from the edges' sets, each tried against the labels near it; the slides over which a
// label already met stays overlapped are passed over, so a crowded drawing's many edges cost a
// slide through its own neighbours alone. Where a slide and its opposite of the same length
// both clear, the one taken is the one the whole search (every label's slides sorted by length)
// meets first, so that case is left to it.
// A name slides no further than reach (half its member's length along the slide), so that it
// still stands by its own member: in a crowd, where the labels of a whole row stand over one
// another, no slide within it clears and the walk stops there instead of going down the row;
// the name then stays at its member's middle (0) for the figure's placement.
double slide_clear_of_labels(const DrwLabelSet& placed, const DrwLabelBox& box, bool along_y, double reach) {
  if (!overlaps_any(placed, box)) return 0;
  const double low = along_y ? box.bottom : box.left, high = along_y ? box.top : box.right;
  if (!placed.ordered() || !std::isfinite(low) || !std::isfinite(high))
    return slide_among_all(placed.boxes(), box, along_y, reach);
  SlideWalk walks[4] = {{placed.high_edges(along_y), kNameGap, low, true},
                        {placed.high_edges(along_y), kNameGap, low, false},
                        {placed.low_edges(along_y), -kNameGap, high, true},
                        {placed.low_edges(along_y), -kNameGap, high, false}};
  double blocked[2] = {0, 0};
  for (;;) {
    for (int w = 0; w < 4; ++w) walks[w].pass(blocked[w % 2]);
    double length = -1;
    for (const SlideWalk& w : walks)
      if (!w.done() && (length < 0 || std::abs(w.head()) < length)) length = std::abs(w.head());
    if (length < 0 || !(length <= reach)) return 0;
    // Every slide of this length: at most the two signs of it.
    bool clear[2] = {false, false}, tried[2] = {false, false};
    double value[2] = {0, 0};
    for (SlideWalk& w : walks)
      for (; !w.done() && std::abs(w.head()) == length; w.next()) {
        const double d = w.head();
        const int sign = std::signbit(d) ? 1 : 0;
        if (tried[sign]) continue;
        tried[sign] = true;
        value[sign] = d;
        clear[sign] = !slide_overlaps(placed, box, d, along_y, blocked);
      }
    if (clear[0] && clear[1] && value[0] != value[1]) return slide_among_all(placed.boxes(), box, along_y, reach);
    for (int sign : {0, 1})
      if (clear[sign]) return value[sign];
  }
}
}  // namespace

DrwLabelBox drw_beside_line(const DrwContext& c, const PrnPoint q[2], int line_type, double width, double height,
                            int side) {
  const double dx = q[1].x - q[0].x, dy = q[1].y - q[0].y, length = std::hypot(dx, dy);
  const double mx = (q[0].x + q[1].x) / 2, my = (q[0].y + q[1].y) / 2;
  const bool flat = std::abs(dx) >= std::abs(dy);
  // Across the line the block keeps the line's half width and a gap off it; a sloping line
  // comes nearer at the block's ends by its slope times half the block.
  const double along = flat ? std::abs(dx) : std::abs(dy), skew = flat ? std::abs(dy) : std::abs(dx);
  const double clear = length > 0 ? (drw_half_line_width(line_type) + kFaceGap) * length / along +
                                        skew / along * (flat ? width : height) / 2
                                  : drw_half_line_width(line_type) + kFaceGap;
  auto placed = [&](int s) {
    if (flat) {
      const double bottom = s > 0 ? my + clear : my - clear - height;
      return DrwLabelBox{mx - width / 2, bottom, mx + width / 2, bottom + height};
    }
    const double left = s > 0 ? mx + clear : mx - clear - width;
    return DrwLabelBox{left, my - height / 2, left + width, my + height / 2};
  };
  auto free = [&](const DrwLabelBox& b) { return !overlaps_any(c.paper_labels, b); };
  for (int s : {side, -side})
    if (free(placed(s))) return placed(s);
  // Taken on both sides: the preferred side, slid along the line clear of the others.
  DrwLabelBox b = placed(side);
  const double d = slide_clear_of_labels(c.paper_labels, b, !flat, (flat ? std::abs(dx) : std::abs(dy)) / 2);
  (flat ? b.left : b.bottom) += d;
  (flat ? b.right : b.top) += d;
  return b;
}

void drw_line_value(DrwContext& c, int printer, int mode, plat::Dc* dc, const DrwPoint seg[2], const char* value,
                    int line_type, int size_class) {
  if (printer == 0) {
    drw_mid_name(c, printer, mode, dc, seg[0], seg[1], value, 6, 1.0, size_class);
    return;
  }
  if (value == nullptr || value[0] == '\0') return;
  char text[64];
  std::snprintf(text, sizeof text, "%s", value);
  PrnPoint q[2];
  drw_to_paper(c, 2, seg, q);
  const DrwLabelBox size = drw_label_box(0, size_class, 0, 0, drw_label_len(text));
  const DrwLabelBox b = drw_beside_line(c, q, line_type, size.right - size.left, size.top - size.bottom, 1);
  drw_label(c, 0, size_class, b.left, b.top, text);
}

int32_t drw_member_outline(DrwContext& c, int printer, int mode, plat::Dc* dc, const DrwPoint axis[2],
                           const char* name, plat::PenStyle style, int width, int32_t thickness, int beam,
                           int upright, const int32_t clip[4], int filled, int grey, int32_t eccentricity) {
  if (thickness == 0) {
    if (printer != 0)
      drw_paper_line(c, 2, axis);
    else
      drw_screen_line(c, dc, axis, mode, style, width, c.text_colour);
  } else {
    DrwPoint left[2], right[2];
    drw_offset_line(axis, thickness / 2 + eccentricity, left);
    drw_offset_line(axis, eccentricity - thickness / 2, right);
    const DrwPoint quad[4] = {left[0], left[1], right[1], right[0]};
    if (printer != 0) {
      if (filled) {
        PrnPoint q[4];
        drw_to_paper(c, 4, quad, q);
        drw_hatch_polygon(c, grey ? 3 : 0, 1, 4, q);
      } else {
        drw_paper_outline(c, 1, quad, 4);
      }
    } else if (filled) {
      plat::Point q[4];
      drw_to_screen(c, 4, quad, q);
      drw_screen_polygon(c, mode, dc, 4, q, grey ? kGrey : kWhite, true, clip);
    } else {
      drw_screen_outline(c, dc, quad, mode, style, width, c.text_colour, 4);
    }
  }
  if (name == nullptr || name[0] == '\0') return 0;
  char label[64];
  std::snprintf(label, sizeof label, "%s", name);
  bool wall = beam == 0;
  if (printer != 0) {
    PrnPoint p[2];
    drw_to_paper(c, 2, axis, p);
    double mx = (p[0].x + p[1].x) / 2, my = (p[0].y + p[1].y) / 2;
    // The faces' paper positions across the member at its middle: the name keeps off them.
    double faces[2] = {upright ? mx : my, upright ? mx : my};
    if (thickness != 0) {
      DrwPoint left[2], right[2];
      drw_offset_line(axis, thickness / 2 + eccentricity, left);
      drw_offset_line(axis, eccentricity - thickness / 2, right);
      PrnPoint l[2], r[2];
      drw_to_paper(c, 2, left, l);
      drw_to_paper(c, 2, right, r);
      faces[0] = upright ? (l[0].x + l[1].x) / 2 : (l[0].y + l[1].y) / 2;
      faces[1] = upright ? (r[0].x + r[1].x) / 2 : (r[0].y + r[1].y) / 2;
    }
    if (upright) {
      // Turned, the name reads upwards and stands right of its point, one text height wide;
      // centring moves the point left by half a millimetre a byte.
      const int n = drw_label_len(label);
      double shift = n / 2.0;
      double x = clear_of_faces(mx + (wall ? -2 : 2) - shift, drw_label_row(0), faces, wall ? -1 : 1) + shift;
      double y = my + slide_clear_of_labels(c.paper_labels, drw_label_box(90, 0, x - shift, my, n), true,
                                            std::abs(p[1].y - p[0].y) / 2);
      drw_label_angle(c, 90, 1, 0, x, y, label);
    } else {
      // Flat, it hangs from its point, one text height deep.
      const int n = drw_label_len(label);
      const double deep = drw_label_row(0);
      double top = clear_of_faces(my + (wall ? 3 : -1) - deep, deep, faces, wall ? 1 : -1) + deep;
      double x = mx + slide_clear_of_labels(c.paper_labels, drw_label_box(0, 0, mx - n / 2.0, top, n), false,
                                            std::abs(p[1].x - p[0].x) / 2);
      drw_label(c, 1, 0, x, top, label);
    }
  } else if (mode == drw_mode::paint) {
    plat::Point p[2];
    drw_to_screen(c, 2, axis, p);
    int mx = (p[0].x + p[1].x) / 2, my = (p[0].y + p[1].y) / 2;
    if (upright)
      drw_screen_text_angle(c, dc, 1, mx - (wall ? 10 : 0), my, label, 10, 90, 4);
    else
      drw_screen_text(c, dc, 1, mx, my - (wall ? 10 : 0), label, 10);
  }
  return 0;
}

const ASeg* drw_name_record(int32_t x, int32_t y, int32_t level) {
  const GridState& g = outp_grid();
  const IdSeg* cell = outp_cell(x, y, level);
  if (cell == nullptr || g.areas == nullptr || cell->record < 0 || cell->record >= g.area_count) return nullptr;
  return &g.areas[cell->record];
}

int32_t drw_name_coordinate(int32_t x, int32_t y, int32_t level) {
  const ASeg* a = drw_name_record(x, y, level);
  return a != nullptr ? a->coordinate : 0;
}

void drw_name_text(int32_t x, int32_t y, int32_t level, char out[8]) {
  std::memset(out, 0, 8);
  if (const ASeg* a = drw_name_record(x, y, level)) std::memcpy(out, a->name, 5);  // the name may fill its field
}

ShiftEntry drw_model_shift() {
  const GridState& g = outp_grid();
  return g.shift != nullptr && g.shift_count > 0 ? g.shift[0] : ShiftEntry{0, 0, 0};
}

int32_t drw_largest_beam_depth() {
  int32_t depth = 0;
  int32_t n = wfc_rcnt(F_GLIST);
  for (int32_t i = 0; i < n; ++i) {
    GlistRecord r{};
    if (wfc_read(F_GLIST, i, 1, &r) == -1) break;  // the margin stays as computed so far
    depth = std::max<int32_t>(depth, r.depth);
  }
  return depth;
}

bool drw_cantilever_item(int32_t code) { return code == -205 || code == -258; }

bool drw_span_nodes(int32_t x, int32_t y, int32_t level, DrwPoint seg[2]) {
  return x % 2 == 0 ? node_pair(x - 1, y, x + 1, y, level, seg) : node_pair(x, y - 1, x, y + 1, level, seg);
}

int drw_read_element(int32_t x, int32_t y, int32_t level, WlElm& e) {
  const IdSeg* cell = outp_cell(x, y, level);
  if (cell == nullptr || !drw_read_record(F_WL_ELM, cell->element, e)) return 0;
  return std::min<int>(e.N, kWlElmPieces);
}

void drw_piece_line(const DrwPoint span[2], int32_t m, int32_t e, DrwPoint out[2]) {
  double theta = drw_angle_deg({double(span[0].x), double(span[0].y), double(span[1].x), double(span[1].y)}) * kDrwPlanRadPerDeg;
  double c = std::cos(theta), s = std::sin(theta);
  out[0] = {span[0].x + static_cast<int32_t>(m * c), span[0].y + static_cast<int32_t>(m * s), 0};
  out[1] = {span[0].x + static_cast<int32_t>(e * c), span[0].y + static_cast<int32_t>(e * s), 0};
}

void drw_plain_line(DrwContext& c, int printer, int mode, plat::Dc* dc, const DrwPoint seg[2], int width,
                    int line_type) {
  if (printer != 0)
    drw_paper_line(c, line_type, seg);
  else
    drw_screen_line(c, dc, seg, mode, plat::PenStyle::solid, width, c.text_colour);
}

void drw_mid_name(DrwContext& c, int printer, int mode, plat::Dc* dc, const DrwPoint& a, const DrwPoint& b,
                  const char* name, int screen_up, double paper_up, int size_class) {
  if (name == nullptr || name[0] == '\0') return;
  char text[64];
  std::snprintf(text, sizeof text, "%s", name);
  const DrwPoint p[2] = {a, b};
  if (printer != 0) {
    PrnPoint q[2];
    drw_to_paper(c, 2, p, q);
    drw_label(c, 1, size_class, (q[0].x + q[1].x) / 2, (q[0].y + q[1].y) / 2 + paper_up, text);
  } else if (mode == drw_mode::paint) {
    plat::Point q[2];
    drw_to_screen(c, 2, p, q);
    drw_screen_text(c, dc, 1, (q[0].x + q[1].x) / 2, (q[0].y + q[1].y) / 2 - screen_up, text, 10);
  }
}

int drw_small_beams(const SSeg& s) { return std::clamp<int>(s.beam_count, 0, 5); }

DrwPoint drw_panel_point(const SSeg& s, int entry, bool end) {
  const int16_t* e = s.beam_table[entry];
  return {s.ref_x + (end ? e[3] : e[0]), s.ref_y + (end ? e[4] : e[1]), 0};
}

int drw_region_border(int32_t x, int32_t y, int32_t level, const SSeg& s, std::vector<DrwPoint>& out) {
  const GridState& g = outp_grid();
  int32_t x2 = s.ref_x_index, y2 = s.ref_y_index;
  out.clear();
  // A last panel before the first or outside the grid names no region.
  if (x2 < x || y2 < y || x2 + 1 >= g.nx - 1 || y2 + 1 >= g.ny - 1) return 0;
  size_t n = static_cast<size_t>((2 * ((x2 - x) / 2) + 2) + (2 * ((y2 - y) / 2) + 2));
  try {
    out.reserve(n);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  int32_t px = x - 1, py = y - 1;
  bool back = false;
  while (out.size() < n) {
    DrwPoint p{};
    drw_node(px, py, level, &p);
    out.push_back(p);
    if (!back && px == x2 + 1 && py == y2 + 1) back = true;
    if (!back) {
      if (px == x - 1 && py < y2 + 1)
        py += 2;
      else
        px += 2;
    } else if (py > y - 1) {
      py -= 2;
    } else {
      px -= 2;
    }
  }
  return 1;
}

bool drw_cantilever_corners(int32_t x, int32_t y, int32_t level, const CantileverSlabBlock& e, int k,
                            DrwPoint out[4]) {
  DrwPoint seg[2];
  if (!drw_span_nodes(x, y, level, seg)) return false;
  const bool along_x = x % 2 == 0;
  const DrwPoint& s = seg[0];
  // Across the span: +y from a span along x, -x from one along y, for direction 0.
  const int32_t across = e.side == 0 ? e.projection : -e.projection;
  auto plain = [&](int32_t at, DrwPoint& root, DrwPoint& tip) {
    root = along_x ? DrwPoint{s.x + at, s.y, 0} : DrwPoint{s.x, s.y + at, 0};
    tip = along_x ? DrwPoint{root.x, root.y + across, 0} : DrwPoint{root.x - across, root.y, 0};
  };
  // The end node's corner entry k when it is given: the root offset turned along the real
  // line, then the offset to the tip. The entry is copied: the model stays as loaded.
  auto given = [&](int end, DrwPoint& root, DrwPoint& tip) {
    int32_t nx = along_x ? (end == 0 ? x - 1 : x + 1) : x;
    int32_t ny = along_x ? y : (end == 0 ? y - 1 : y + 1);
    const PSeg* node = outp_cell_node(outp_cell(nx, ny, level));
    if (node == nullptr || node->cantilever[k].beam_list < 1) return false;
    CantileverBeamSlot slot = node->cantilever[k];
    int16_t ox = slot.panel_a, oy = slot.panel_b;  // the root offset at +8, +10
    drw_skew_offset(nx, ny, level, ox, oy);
    const DrwPoint& n = seg[end];
    root = {n.x + ox, n.y + oy, 0};
    tip = {root.x + slot.dx, root.y + slot.dy, 0};
    return true;
  };
  bool plain_start = !given(0, out[0], out[1]);
  if (plain_start) plain(e.start, out[0], out[1]);
  bool plain_end = !given(1, out[3], out[2]);
  if (plain_end) plain(e.start + e.length, out[3], out[2]);
  double theta = drw_angle_deg({double(seg[0].x), double(seg[0].y), double(seg[1].x), double(seg[1].y)});
  if (plain_start && plain_end && theta != 0) {
    double turn = along_x ? theta : theta - 90;
    for (int i = 0; i < 4; ++i) {
      int32_t px = out[i].x - s.x, py = out[i].y - s.y;
      drw_rotate_point(px, py, turn);
      out[i] = {px + s.x, py + s.y, 0};
    }
  }
  return true;
}

void drw_cantilever_slab(DrwContext& c, int printer, int mode, plat::Dc* dc, const DrwPoint q[4], const char* name,
                         int brush) {
  if (printer != 0) {
    PrnPoint p[4];
    drw_to_paper(c, 4, q, p);
    drw_hatch_polygon(c, brush, 1, 4, p);
  } else {
    plat::Point p[4];
    drw_to_screen(c, 4, q, p);
    const int32_t clip[4] = {c.client.left, c.client.top, c.client.right, c.client.bottom};
    drw_screen_polygon(c, mode, dc, 4, p, c.window_colour, true, clip);
  }
  drw_mid_name(c, printer, mode, dc, q[0], q[2], name, 5, 1.3);
}

void drw_named_member(DrwContext& c, int printer, int mode, plat::Dc* dc, const DrwPoint seg[2], const char* name,
                      int width, int line_type, int size_class) {
  if (printer == 0) {
    drw_screen_member_line(c, mode, dc, seg, name, plat::PenStyle::solid, width);
    return;
  }
  drw_paper_line(c, line_type, seg);
  drw_mid_name(c, printer, mode, dc, seg[0], seg[1], name, 6, 1.0, size_class);
}

const SSeg* drw_panel(int32_t x, int32_t y, int32_t level, uint32_t flag) {
  const IdSeg* cell = outp_cell(x, y, level);
  if (cell == nullptr || !(cell->flags & flag)) return nullptr;
  return outp_cell_panel(cell);
}

uint32_t drw_cell_flags(int32_t x, int32_t y, int32_t level) {
  const IdSeg* cell = outp_cell(x, y, level);
  return cell != nullptr ? cell->flags : 0;
}

bool drw_cantilever_slab_at(DrwContext& c, int printer, int mode, plat::Dc* dc, int32_t x, int32_t y,
                            const CantileverSlabBlock& e, int k, int brush) {
  DrwPoint q[4];
  if (!drw_cantilever_corners(x, y, c.index, e, k, q)) return false;
  char name[11];
  drw_list_name(F_SLIST, e.slab_list, name);
  drw_cantilever_slab(c, printer, mode, dc, q, name, brush);
  return true;
}

int drw_frame_direction(const DrwContext& c, int printer) {
  if (printer != 0) return c.paper_direction;
  ItemWork* w = itw_row(c.row);
  return w != nullptr ? itw_draw_direction(*w) : 0;
}
