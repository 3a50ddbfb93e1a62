// Slab regions: the region model, the small-beam fitting with its border slots, and the slab,
// small-beam, forced-slab, beta and lower-slab tools with the refit of every region and the
// member overview's labels.
#include "input/slb_tools.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "calculation/driver/geometry/geo_plane.h"
#include "calculation/seismic/axl_floor.h"
#include "common/framework/fw_draw.h"
#include "common/framework/fw_text.h"
#include "common/framework/v3d_view.h"
#include "common/platform/text.h"
#include "input/mdr_draw.h"
#include "input/pld_view.h"
#include "input/scr_command.h"
#include "input/ses_main.h"
#include "input/ses_model.h"
#include "input/wvp_panel.h"

namespace {

// Keeps panel regions on the plan grid: an owner panel carries the flags and numbers, and the
// region's other panels get a covered bit and the owner's indices. A tool resolves the picked cell
// to an owner, finds the region's extent, writes the owner's record and marks the region. Small
// beams are fitted by crossing long lines with the region's outline and stored as points relative
// to a reference point, between two border slots. Unmarking reads the far corner stored in the
// owner, so it has to come before a new one is stored.
constexpr uint32_t kBounding = segment_flag::wall | segment_flag::beam | segment_flag::merged_away;
constexpr uint32_t kCovered = 0x4;
constexpr uint32_t kBeta = 0x8;
// kBeta is left out, so slb_refit_all passes over a region that has nothing but a beta value, and
// the small-beam tool leaves the beta bit set when it clears an owner.
constexpr uint32_t kOwner = panel_flag::slab | panel_flag::small_beams | panel_flag::lower_slab;
// Half the length of the trial line laid for a beam. The whole line, 640000 long, has to reach
// past both sides of the region to give two crossings.
constexpr double kBaseHalf = 320000.0;
constexpr double kTrim = 10000.0;
constexpr double kSnap = 5.0;
constexpr double kOnSegment = 0.000001;
constexpr double kDeg = 57.29577951308232;
constexpr size_t kBlockFrom = 64, kBlockTo = 216;  // offsets 64 to 215 of the owner

// A merged-away segment closes a region just as a wall or beam does; a null cell does not.
bool bounds(int x, int y, int l) {
  const IdSeg* c = pld_cell(x, y, l);
  return c && (c->flags & kBounding);
}

IdSeg* cell_at(const int16_t p[3]) { return pld_cell(p[0], p[1], p[2]); }
SSeg* slb_tools_panel_at(const int16_t p[3]) { return pld_panel(p[0], p[1], p[2]); }

// A missing node yields zeros, and slb_tools_corner ignores the result, so its callers then
// compute with the origin.
bool node3(int x, int y, int l, int32_t out[3]) {
  const PSeg* n = pld_node(x, y, l);
  if (!n) {
    out[0] = out[1] = out[2] = 0;
    return false;
  }
  out[0] = n->x, out[1] = n->y, out[2] = n->z;
  return true;
}

// Corner nodes of a region: 0 bottom-left, 1 bottom-right, 2 top-left, 3 top-right.
void slb_tools_corner(int which, const int16_t s[3], const int16_t e[3], int32_t out[3]) {
  // Nodes have odd indices and panels even ones, so the corners lie one step outside the end
  // panels: s (2,2) and e (4,2) give bottom right (5,1) and top left (1,3).
  const int x = which & 1 ? e[0] + 1 : s[0] - 1;
  const int y = which & 2 ? e[1] + 1 : s[1] - 1;
  node3(x, y, s[2], out);
}
enum Corner { bottom_left = 0, bottom_right = 1, top_left = 2, top_right = 3 };

// Values that are to stay must be written after this call. keep_lower carries the lower-slab
// numbers over the clearing, so that placing a slab does not lose the lower slab of the same
// region.
void clear_block(SSeg* p, bool keep_lower) {
  int16_t lower[kSlbStrips];
  std::memcpy(lower, p->lower_slab, sizeof lower);
  std::memset(reinterpret_cast<char*>(p) + kBlockFrom, 0, kBlockTo - kBlockFrom);
  if (keep_lower) std::memcpy(p->lower_slab, lower, sizeof lower);
}

// Meant for an owner: there the two index fields hold the region's far panel, while on a covered
// panel the same fields name the owner. Without a record the region is the single panel.
void far_of(const int16_t owner[3], int16_t far[3]) {
  const SSeg* p = slb_tools_panel_at(owner);
  far[0] = p ? p->ref_x_index : owner[0];
  far[1] = p ? p->ref_y_index : owner[1];
  far[2] = owner[2];
}

// Works from the extent stored when the region was marked, not from a new search, because the
// bounding segments may have changed since. Index fields still at 0 make the loops of
// slb_mark_region run zero times.
void unmark(const int16_t owner[3]) {
  int16_t far[3];
  far_of(owner, far);
  slb_mark_region(0, owner, far);
}

void store_far(const int16_t owner[3], const int16_t far[3]) {
  if (SSeg* p = slb_tools_panel_at(owner)) p->ref_x_index = far[0], p->ref_y_index = far[1];
}

int32_t slb_tools_item(int k) { return wvp_item_value(k); }

// The tools call this with mode 0 before they change a record and with mode 1 afterwards. Nothing
// is drawn for a level offset other than 0 or while the edit mode has no draw function.
void slb_tools_member_draw(int16_t mode, const int16_t owner[3], int16_t level_offset) {
  const ScrEditMode& e = scr_edit_mode();
  if (level_offset == 0 && e.member_draw) e.member_draw(mode, owner);
}

void set_point(double* line, const double a[2], const double b[2]) {
  line[0] = a[0], line[1] = a[1], line[2] = b[0], line[3] = b[1];
}
void move_line(double line[4], double dx, double dy) {
  line[0] += dx, line[2] += dx;
  line[1] += dy, line[3] += dy;
}

// The cast does not clamp, so slb_fit_small_beams tests its relative points against kSlbSlotLimit
// before it converts them.
int16_t to16(double v) { return static_cast<int16_t>(geo_round_int(v)); }

// The owner of a click: the lower-left panel of the enclosed area, or the cell of a band.
void owner_of(const int16_t cell[3], int16_t band, int16_t owner[3]) {
  if (band)
    std::memcpy(owner, cell, 3 * sizeof(int16_t));
  else
    slb_panel_corner(cell, owner);
}

// Trims border slot `border` against its neighbour `next` (both relative points).
void trim_border(SSeg* p, int border, int next, int16_t direction, bool first) {
  // A slot holds two points of three values, so the first end starts at index 0 and the second at
  // index 3.
  int16_t* b = p->beam_table[border];
  const int16_t* n = p->beam_table[next];
  const double bs[4] = {static_cast<double>(b[0]), static_cast<double>(b[1]), static_cast<double>(b[3]),
                        static_cast<double>(b[4])};
  const double ns[4] = {static_cast<double>(n[0]), static_cast<double>(n[1]), static_cast<double>(n[3]),
                        static_cast<double>(n[4])};
  double be[4], ne[4], x[2];
  if (geo_extend_seg(bs, kTrim, be) != 0 || geo_extend_seg(ns, kTrim, ne) != 0) return;
  // Both lines are lengthened to find the crossing, but it counts only if it lies on the
  // neighbour's real length or within kSnap of one of its ends; otherwise the border keeps its
  // corners.
  if (geo_seg_cross(be, ne, x) == 0 || !slb_snap_to_ends(ns, x)) return;
  const double ax = b[0], ay = b[1], bx = b[3], by = b[4];
  bool take_a;
  // Chooses the border end that lies beyond the neighbour. For direction 1 and the first border, a
  // crossing at y 500 with ay 0 and by 1000 gives take_a false, so the second end is cut back.
  if (direction == 1) {
    if (first)
      take_a = ay > x[1] ? true : by > x[1] ? false : bx > x[0] ? false : true;
    else
      take_a = x[1] > ay ? true : by > x[1] ? false : bx > x[0] ? true : false;
  } else {
    if (first)
      take_a = ax > x[0] ? true : bx > x[0] ? false : by > x[1] ? false : true;
    else
      take_a = x[0] > ax ? true : bx > x[0] ? false : by > x[1] ? false : true;
  }
  const int at = take_a ? 0 : 3;
  // The neighbour's end of the same number is copied, height included. This relies on both slots
  // running the same way: beams were turned by slb_orient_pair, and slb_corner_offsets lists the
  // border corners in that order.
  for (int k = 0; k < 3; ++k) b[at + k] = n[at + k];
}

// The owner a tool works on (the tools act only in a panel mode): false when it has no
// records.
bool region_owner(const int16_t cell[3], int16_t band, int16_t owner[3], IdSeg** c, SSeg** p) {
  // Kind 4 is the panel kind of ses_cell_kind; in other modes the tools leave the model untouched.
  if (scr_edit_mode().pick_kind != 4) return false;
  owner_of(cell, band, owner);
  *c = cell_at(owner);
  *p = slb_tools_panel_at(owner);
  return *c && *p;
}

// The slab tool (flag 0x1, the strip slab numbers) and the lower-slab tool (flag 0x10, the
// lower-slab numbers): a region with small beams takes its slab strip by strip, and only the
// slab tool clears the owner's block when it places.
int16_t place_slab(int16_t button, const int16_t cell[3], int16_t level_offset, int16_t band, const int16_t rect[4],
                   uint32_t flag, int16_t (SSeg::*numbers)[kSlbStrips]) {
  // The member pointer selects the array to write, strip_slab or lower_slab, so both tools share
  // the same steps. Small beams matter to the slab tool alone.
  const bool slab = flag == panel_flag::slab;
  int16_t owner[3];
  IdSeg* c;
  SSeg* p;
  if (!region_owner(cell, band, owner, &c, &p)) return 0;
  slb_tools_member_draw(0, owner, level_offset);
  const bool strips = slab && (c->flags & panel_flag::small_beams) != 0;
  // A click takes the old region away for either button, so a click with another button than 1
  // ends here as a removal: the bit goes but the numbers stay in the record.
  if (!band && !strips) {
    unmark(owner);
    c->flags &= ~flag;
  }
  if (strips) {
    slb_set_strip_slab(button, owner, band, rect);
  } else if (button != 1) {
    if (band) {
      unmark(owner);
      std::memset(p->*numbers, 0, sizeof(p->*numbers));
      c->flags &= ~flag;
    }
  } else {
    int16_t far[3];
    // Without bounding segments directly left of and below the owner nothing is placed. A click
    // has already dropped the old marks and bit by then, and the second draw is skipped.
    if (!slb_region_extent(owner, far)) return 0;
    c->flags |= flag;
    if (slab) {
      // The clearing precedes the write of the new number, and the beam count is zeroed with it,
      // so nothing of an earlier beam layout is left beside a plain slab.
      clear_block(p, true);
      p->beam_count = 0;
    }
    (p->*numbers)[0] = scr_edit_mode().current_value;
    store_far(owner, far);
    slb_mark_region(1, owner, far);
  }
  slb_tools_member_draw(1, owner, level_offset);
  return 0;
}

}  // namespace

// The search itself is axl_panel_corner_in; passing bounds makes it stop at the same segments as
// slb_region_extent, so owner and extent agree on what closes a region.
int16_t slb_panel_corner(const int16_t panel[3], int16_t owner[3]) {
  const AxlPos c = axl_panel_corner_in(AxlPos{panel[0], panel[1], panel[2]}, bounds);
  owner[0] = c.x, owner[1] = c.y, owner[2] = c.z;
  return 0;
}

// Looks only along the owner's own row and column, so the region is taken as a rectangle. Returns
// 0 with far equal to s when the left or lower side is open. If no bound is met to the right or
// above, far keeps the owner's index in that direction and the result is still 1.
int16_t slb_region_extent(const int16_t s[3], int16_t far[3]) {
  far[0] = s[0], far[1] = s[1], far[2] = s[2];
  if (!bounds(s[0] - 1, s[1], s[2]) || !bounds(s[0], s[1] - 1, s[2])) return 0;
  const Rcnt& r = ses_model().rcnt;
  // Odd x in a panel row are the segments between panels. With s at x 2 and the first bound at x
  // 5, the loop tests 3 and 5 and far becomes 4.
  for (int x = s[0] + 1; x < r.cells_x - 1; x += 2)
    if (bounds(x, s[1], s[2])) {
      far[0] = static_cast<int16_t>(x - 1);
      break;
    }
  for (int y = s[1] + 1; y < r.cells_y - 1; y += 2)
    if (bounds(s[0], y, s[2])) {
      far[1] = static_cast<int16_t>(y - 1);
      break;
    }
  return 1;
}

int16_t slb_mark_region(int16_t set, const int16_t s[3], const int16_t e[3]) {
  const Rcnt& r = ses_model().rcnt;
  for (int y = s[1]; y <= e[1]; y += 2)
    for (int x = s[0]; x <= e[0]; x += 2) {
      // Keeps the marks inside the grid: panel indices run from 2 to cells_x - 3, and likewise in
      // y.
      if (x <= 1 || x >= r.cells_x - 2 || y <= 1 || y >= r.cells_y - 2) continue;
      // The owner is skipped because its index fields hold the far corner; writing its own indices
      // there would lose the extent that unmark needs.
      if (x == s[0] && y == s[1]) continue;
      IdSeg* c = pld_cell(x, y, s[2]);
      SSeg* p = pld_panel(x, y, s[2]);
      if (!c || !p) continue;
      if (set) {
        c->flags |= kCovered;
        p->ref_x_index = s[0], p->ref_y_index = s[1];
      } else {
        c->flags &= ~kCovered;
        p->ref_x_index = p->ref_y_index = 0;
      }
    }
  return 0;
}

// Codes 1 to 4 are the bottom, top, left and right edges. The vectors point rightwards or upwards
// whichever side is asked for, which the fitting relies on for its beam order. Another code gives
// a zero vector.
int16_t slb_edge_vector(int16_t code, const int16_t s[3], const int16_t e[3], int32_t out[2]) {
  static constexpr Corner kEnds[4][2] = {
      {bottom_left, bottom_right}, {top_left, top_right}, {bottom_left, top_left}, {bottom_right, top_right}};
  out[0] = out[1] = 0;
  if (code < 1 || code > 4) return 0;
  int32_t a[3], b[3];
  slb_tools_corner(kEnds[code - 1][0], s, e, a);
  slb_tools_corner(kEnds[code - 1][1], s, e, b);
  out[0] = b[0] - a[0];
  out[1] = b[1] - a[1];
  return 0;
}

int16_t slb_region_outline(const int16_t s[3], const int16_t e[3], double pts[kSlbOutline][2],
                           int32_t heights[kSlbOutline]) {
  const int px = (e[0] - s[0]) / 2 + 1, py = (e[1] - s[1]) / 2 + 1;
  // Refuses regions whose outline would overrun the caller's arrays. Two panels by one have 6
  // border nodes and give 7 points with the closing one, while the test asks for 8 places.
  if (2 * (px + py) + 2 > kSlbOutline) return 0;
  int n = 0;
  auto add = [&](int x, int y) {
    int32_t p[3];
    node3(x, y, s[2], p);
    pts[n][0] = p[0], pts[n][1] = p[1];
    heights[n++] = p[2];
  };
  const int x0 = s[0] - 1, x1 = e[0] + 1, y0 = s[1] - 1, y1 = e[1] + 1;
  // Walks anticlockwise from the bottom left through every border node, not just the four corners,
  // so bends and height changes along a side are kept. Each side starts one node on, so that no
  // corner is entered twice.
  for (int x = x0; x <= x1; x += 2) add(x, y0);
  for (int y = y0 + 2; y <= y1; y += 2) add(x1, y);
  for (int x = x1 - 2; x >= x0; x -= 2) add(x, y1);
  for (int y = y1 - 2; y >= y0; y -= 2) add(x0, y);
  // The first point is repeated so that consecutive pairs cover the closing edge too.
  pts[n][0] = pts[0][0], pts[n][1] = pts[0][1];
  heights[n] = heights[0];
  return static_cast<int16_t>(n + 1);
}

// Interpolates along the edge by plan distance from a: heights 0 and 100 over a length of 1000
// give 50.5 at 500, the added 0.5 included. A level edge returns its height without that half. The
// distance has no sign, so p should lie on the b side of a.
double slb_edge_height(const double a[3], const double b[3], const double p[2]) {
  if (a[2] == b[2]) return a[2];
  const double length = std::hypot(b[0] - a[0], b[1] - a[1]);
  const double theta = std::atan2(b[2] - a[2], length);
  const double d = std::hypot(p[0] - a[0], p[1] - a[1]);
  return std::sin(theta) * (d / std::cos(theta)) + 0.5 + a[2];
}

// A point already on the segment's box stays as it is; one outside it but within kSnap of an end
// is moved onto that end. Returns 0, with p unchanged, when neither holds.
int16_t slb_snap_to_ends(const double seg[4], double p[2]) {
  if (geo_point_in_box(p, seg, kOnSegment)) return 1;
  for (int end = 0; end < 2; ++end) {
    const double* q = seg + 2 * end;
    if (std::hypot(p[0] - q[0], p[1] - q[1]) <= kSnap) {
      p[0] = q[0], p[1] = q[1];
      return 1;
    }
  }
  return 0;
}

// Gives near-parallel lines the same sense, so that the slots on both sides of a strip can be
// joined end to end. A line from (0,0) to (6000,0) has angle 0 and is swapped to start at the
// right; one pointing straight up, at 90, stays. Returns 1 after a swap, and 0 for a pair with no
// plan length.
int16_t slb_orient_pair(int16_t v[6]) {
  const double dx = v[3] - v[0], dy = v[4] - v[1];
  if (dx == 0 && dy == 0) return 0;
  double angle = std::atan2(dy, dx) * kDeg;
  while (angle < 0) angle += 360;
  if (angle >= 45 && angle < 225) return 0;
  for (int k = 0; k < 3; ++k) std::swap(v[k], v[3 + k]);
  return 1;
}

// Returns 0 when the beams are fitted or there is nothing it can fit, 1 when the outline has too
// many nodes, and -1 when the division edge has no length or no beam could be placed. Only the
// last case removes the beams from the region. The owner's far corner must be stored beforehand,
// since unmark reads it.
int16_t slb_fit_small_beams(const int16_t s[3], const int16_t e[3]) {
  IdSeg* c = cell_at(s);
  SSeg* p = slb_tools_panel_at(s);
  if (!c || !p) return 0;
  const int n = p->beam_count;
  if (n == 0) return 0;
  if (n < 0 || n > kSlbMaxBeams) return 0;  // no room in the record for more beams
  p->beam_flags &= static_cast<uint16_t>(~beam_flag::swapped);
  const int dir = p->beam_flags & beam_flag::direction;
  const int ref = p->beam_flags >> beam_flag::reference_shift;
  if ((dir != 1 && dir != 2) || ref < 1 || ref > 4) return 0;

  int32_t v[2];
  slb_edge_vector(static_cast<int16_t>(ref), s, e, v);
  double angle = v[0] == 0 && v[1] == 0 ? 0 : std::atan2(v[1], v[0]) * kDeg;
  static constexpr Corner kStart[4] = {bottom_left, top_left, bottom_left, bottom_right};
  // Direction 1 runs along the bottom and top edges, direction 2 along the left and right ones.
  // When the reference edge is of the other pair, its angle is turned back by 90 degrees.
  const bool turned = (ref <= 2 && dir == 2) || (ref >= 3 && dir == 1);
  if (turned) angle -= 90;
  // Here the reference edge is the top or right one, where the line would start at the far side of
  // the division.
  const bool reverse = (ref == 2 && dir == 1) || (ref == 4 && dir == 2);
  const double a = angle / kDeg;
  double base[4] = {-kBaseHalf * std::cos(a), -kBaseHalf * std::sin(a), kBaseHalf * std::cos(a), kBaseHalf * std::sin(a)};

  double outline[kSlbOutline][2];
  int32_t heights[kSlbOutline];
  const int count = slb_region_outline(s, e, outline, heights);
  if (count == 0) {
    ses_show_prompt("スパンが広すぎます");
    return 1;
  }

  const bool equal = (p->beam_flags & beam_flag::equal) != 0;
  int32_t R[3];
  slb_tools_corner(equal ? kStart[ref - 1] : bottom_left, s, e, R);
  const IdSeg* left = pld_cell(s[0] - 1, s[1], s[2]);
  const IdSeg* below = pld_cell(s[0], s[1] - 1, s[2]);
  if ((left && (left->flags & segment_flag::merged_away)) || (below && (below->flags & segment_flag::merged_away))) {
    // A merged corner: the reference point from the nodes beside it.
    int32_t q[3], bl[3];
    node3(s[0] - 1, s[1] + 1, s[2], q);
    R[0] = q[0];
    node3(s[0] + 1, s[1] - 1, s[2], q);
    R[1] = q[1];
    slb_tools_corner(bottom_left, s, e, bl);
    R[2] = bl[2];
  }
  p->ref_x = R[0], p->ref_y = R[1], p->ref_z = R[2];

  double offset[kSlbMaxBeams][2];
  if (equal) {
    // The edge to divide crosses the beams: for direction 1 the left one (3) with the
    // division-edge bit set, else the right one (4); for direction 2 the bottom (1) or the top
    // (2).
    const int code = ((p->beam_flags & beam_flag::division_edge) ? 1 : 2) + (dir == 1 ? 2 : 0);
    int32_t d[2];
    slb_edge_vector(static_cast<int16_t>(code), s, e, d);
    if (d[0] == 0 && d[1] == 0) {
      ses_show_prompt("均等割りできません");
      return -1;
    }
    // n beams make n + 1 strips. The division is in whole units and drops the remainder: 1000 over
    // 2 beams gives steps of 333.
    const int32_t step[2] = {d[0] / (n + 1), d[1] / (n + 1)};
    for (int k = 0; k < n; ++k) offset[k][0] = step[0], offset[k][1] = step[1];
    // Takes the line back by the whole division, so that beams still count from the bottom or
    // left. With a height of 6000 and 2 beams it starts 6000 below the top edge and stops at 2000
    // and 4000.
    if (reverse) move_line(base, -static_cast<double>(step[0]) * (n + 1), -static_cast<double>(step[1]) * (n + 1));
  } else {
    // The angle across the beams. For an upright reference edge at 90 degrees and direction 2,
    // subtracting 90 gives 0, to the right; the other cases add 90 and so also lead right or up.
    const double across = (angle + (dir == 2 && ref >= 3 ? -90 : 90)) / kDeg;
    for (int k = 0; k < n; ++k) {
      offset[k][0] = std::trunc(std::cos(across) * p->spacing[k]);
      offset[k][1] = std::trunc(std::sin(across) * p->spacing[k]);
    }
  }
  // The line was built around the origin; from here on it passes through the reference point.
  move_line(base, R[0], R[1]);

  int j = 0, failed = 0, swapped = 0;
  for (int k = 0; k < n; ++k) {
    // The moves add up, so a spacing is measured from the previous line, even if that one could
    // not be placed.
    move_line(base, offset[k][0], offset[k][1]);
    double cross[kSlbCrossings][3];
    int kept = 0;
    for (int i = 0; i + 1 < count && kept < kSlbCrossings; ++i) {
      double edge[4], x[2];
      set_point(edge, outline[i], outline[i + 1]);
      if (geo_seg_cross(base, edge, x) != 1) continue;
      // A line through an outline node crosses both edges that meet there. The second hit, equal
      // after rounding, is dropped, as it would otherwise pass for the beam's other end.
      if (kept > 0 && geo_round_int(x[0]) == geo_round_int(cross[kept - 1][0]) &&
          geo_round_int(x[1]) == geo_round_int(cross[kept - 1][1]))
        continue;
      const double ea[3] = {outline[i][0], outline[i][1], static_cast<double>(heights[i])};
      const double eb[3] = {outline[i + 1][0], outline[i + 1][1], static_cast<double>(heights[i + 1])};
      cross[kept][0] = x[0], cross[kept][1] = x[1], cross[kept][2] = slb_edge_height(ea, eb, x);
      ++kept;
    }
    // A beam needs two ends; the first two crossings are used. A line that misses the region is
    // counted as failed and the next one is still tried.
    if (kept < 2) {
      ++failed;
      ses_show_prompt("うまく配置出来ません");
      continue;
    }
    double rel[6];
    bool fits = true;
    for (int q = 0; q < 2; ++q)
      for (int m = 0; m < 3; ++m) {
        rel[3 * q + m] = cross[q][m] - R[m];
        fits = fits && rel[3 * q + m] <= kSlbSlotLimit && rel[3 * q + m] >= -kSlbSlotLimit;
      }
    if (!fits) {
      ++failed;
      ses_show_prompt(plat::sformat("正常に配置出来るスパン距離は±%dmmまでです", kSlbSlotLimit).c_str());
      continue;
    }
    // Placed beams move up over failed ones, so j may lag behind k. Overwriting spacing is
    // harmless here because the offsets were all computed before the loop.
    p->spacing[j] = to16(std::hypot(offset[k][0], offset[k][1]));
    // Beam j goes to slot j + 1, since slot 0 is kept for the first border.
    int16_t* slot = p->beam_table[j + 1];
    for (int m = 0; m < 6; ++m) slot[m] = to16(rel[m]);
    swapped += slb_orient_pair(slot);
    ++j;
  }
  p->beam_count = static_cast<int16_t>(n - failed);
  if (p->beam_count < 1) {
    // The marks are removed before the block is cleared, while the far corner can still be read
    // from the record.
    unmark(s);
    clear_block(p, false);
    c->flags &= ~panel_flag::small_beams;
    return -1;
  }
  // Comes after beam_count is set and the beam slots are filled: the count decides where the last
  // border goes, and the borders are trimmed against the first and last beams.
  slb_corner_offsets(static_cast<int16_t>(dir), s, e, R);
  if (swapped) p->beam_flags |= beam_flag::swapped;
  return 0;
}

// Fills slot 0 with the bottom edge for direction 1 or the left edge for direction 2, and slot n +
// 1 with the opposite edge, as straight lines between the region's corners relative to R.
int16_t slb_corner_offsets(int16_t direction, const int16_t s[3], const int16_t e[3], const int32_t R[3]) {
  SSeg* p = slb_tools_panel_at(s);
  if (!p) return 0;
  const int n = std::clamp<int>(p->beam_count, 0, kSlbMaxBeams), m = n + 1;
  static constexpr Corner kSlots[2][2][2] = {{{bottom_right, bottom_left}, {top_right, top_left}},
                                             {{bottom_left, top_left}, {bottom_right, top_right}}};
  const int d = direction == 2 ? 1 : 0;
  for (int which = 0; which < 2; ++which) {
    int16_t* slot = p->beam_table[which == 0 ? 0 : m];
    for (int end = 0; end < 2; ++end) {
      int32_t q[3];
      slb_tools_corner(kSlots[d][which][end], s, e, q);
      for (int k = 0; k < 3; ++k) slot[3 * end + k] = to16(static_cast<double>(q[k]) - R[k]);
    }
  }
  trim_border(p, 0, 1, direction, true);
  trim_border(p, m, m - 1, direction, false);
  // Turned only after trimming, which needs the corner order of kSlots. The results are ignored
  // because the swapped flag speaks of beams alone.
  slb_orient_pair(p->beam_table[0]);
  slb_orient_pair(p->beam_table[m]);
  return 0;
}

// A band sets all strips without looking at the position; a click sets the strip under the press
// point and returns 1, or 0 when it hits none. A button other than 1 writes 0.
int16_t slb_set_strip_slab(int16_t button, const int16_t owner[3], int16_t band, const int16_t rect[4]) {
  SSeg* p = slb_tools_panel_at(owner);
  if (!p) return 0;
  const int16_t value = button == 1 ? scr_edit_mode().current_value : 0;
  if (band) {
    for (int16_t& strip : p->strip_slab) strip = value;
    return 0;
  }
  pld_fill_scene();
  int32_t w[3];
  const int16_t press[2] = {rect[0], rect[1]};
  if (v3d_unproject(press, w) != 0) return 0;
  // The slots are relative to the reference point, so the pressed point is shifted into the same
  // frame before the test.
  const double at[2] = {static_cast<double>(w[0]) - p->ref_x, static_cast<double>(w[1]) - p->ref_y};
  const int n = std::clamp<int>(p->beam_count, 0, kSlbMaxBeams);
  // n beams bound n + 1 strips, strip k lying between slots k and k + 1: with 2 beams, strips 0 to
  // 2 use slots 0 to 3.
  for (int k = 0; k <= n; ++k) {
    const int16_t* a = p->beam_table[k];
    const int16_t* b = p->beam_table[k + 1];
    // Runs along one slot and back along the next. The corners go round the strip without crossing
    // because the slots have the same sense.
    const double quad[4][2] = {{static_cast<double>(a[0]), static_cast<double>(a[1])},
                               {static_cast<double>(a[3]), static_cast<double>(a[4])},
                               {static_cast<double>(b[3]), static_cast<double>(b[4])},
                               {static_cast<double>(b[0]), static_cast<double>(b[1])}};
    if (!geo_point_in_poly(at, 4, quad)) continue;
    p->strip_slab[k] = value;
    int16_t pts[8];
    const int16_t* corners[4] = {a, a + 3, b + 3, b};
    for (int i = 0; i < 4; ++i) {
      const int32_t q[3] = {corners[i][0] + p->ref_x, corners[i][1] + p->ref_y, corners[i][2] + p->ref_z};
      v3d_project(q, pts + 2 * i);
    }
    mdr_flash_polygon(4, pts);
    return 1;
  }
  return 0;
}

int16_t slb_slab_tool(int16_t button, const int16_t cell[3], int16_t level_offset, int16_t band,
                      const int16_t rect[4]) {
  return place_slab(button, cell, level_offset, band, rect, panel_flag::slab, &SSeg::strip_slab);
}

int16_t slb_small_beam_tool(int16_t button, const int16_t cell[3], int16_t level_offset, int16_t band,
                            const int16_t rect[4]) {
  (void)rect;
  if (scr_edit_mode().pick_kind != 4) return 0;
  IdSeg* c = pld_cell(cell[0], cell[1], cell[2]);
  SSeg* p = pld_panel(cell[0], cell[1], cell[2]);
  if (!c || !p) return 0;
  // Values of the small-beam panel that cannot index the record leave it as it is.
  // Items 1 to 3 of the panel carry the division-edge bit, the direction and the equal bit.
  const int32_t count = slb_tools_item(0), dir = slb_tools_item(2), ref = slb_tools_item(14);
  // Checked for placing only, so that a removal works whatever the panel shows.
  if (button == 1 && (count < 0 || count > kSlbMaxBeams || (dir != 1 && dir != 2) || ref < 1 || ref > 4)) return 0;
  if (!band && (c->flags & (kOwner | kCovered))) {
    int16_t owner[3] = {cell[0], cell[1], cell[2]};
    // A covered panel leads to its owner through the index fields, so a click anywhere in a region
    // clears the whole of it, slab and lower slab included.
    if (!(c->flags & kOwner)) owner[0] = p->ref_x_index, owner[1] = p->ref_y_index;
    IdSeg* oc = cell_at(owner);
    SSeg* op = slb_tools_panel_at(owner);
    if (oc && op) {
      slb_tools_member_draw(0, owner, level_offset);
      unmark(owner);
      clear_block(op, false);
      oc->flags &= ~kOwner;
    }
  }
  if (button != 1) {
    if (band) {
      unmark(cell);
      slb_tools_member_draw(0, cell, level_offset);
      char* raw = reinterpret_cast<char*>(p);
      std::memset(raw + 64, 0, 100 - 64);
      // Bytes 100 to 103 are skipped, so unlike clear_block a band removal keeps what they hold.
      std::memset(raw + 104, 0, kBlockTo - 104);
      c->flags &= ~panel_flag::small_beams;
    }
    return 0;
  }
  int16_t owner[3], far[3];
  owner_of(cell, band, owner);
  IdSeg* oc = cell_at(owner);
  SSeg* op = slb_tools_panel_at(owner);
  if (!oc || !op || !slb_region_extent(owner, far)) return 0;
  slb_tools_member_draw(0, owner, level_offset);
  oc->flags |= panel_flag::small_beams;
  clear_block(op, false);
  op->beam_count = static_cast<int16_t>(count);
  // The items are combined as they come, so items 1 to 3 have to be bit values already; the
  // reference edge is the one that is shifted.
  op->beam_flags = static_cast<uint16_t>(slb_tools_item(2) | slb_tools_item(1) | slb_tools_item(3) | (slb_tools_item(14) << beam_flag::reference_shift));
  for (int k = 0; k < kSlbMaxBeams; ++k) {
    // The list choice counts from 0 and the record from 1. All places are filled whatever the
    // count, and the fitting reads the first beam_count spacings.
    op->beam_list[k] = static_cast<int16_t>(slb_tools_item(4 + k) + 1);
    op->spacing[k] = static_cast<int16_t>(slb_tools_item(9 + k));
  }
  // Far corner and marks are written before the fitting, which takes them back itself if no beam
  // can be placed.
  store_far(owner, far);
  slb_mark_region(1, owner, far);
  if (slb_fit_small_beams(owner, far) == 0) slb_tools_member_draw(1, owner, level_offset);
  return 0;
}

// Sets one chosen strip instead of the one under the pointer. A click on a covered panel is led to
// the owner; a region without small beams has no strips, so it goes through the slab tool as a
// plain slab.
int16_t slb_forced_slab_tool(int16_t button, const int16_t cell[3], int16_t level_offset, int16_t band,
                             const int16_t rect[4]) {
  int16_t owner[3] = {cell[0], cell[1], cell[2]};
  const IdSeg* c = cell_at(owner);
  const SSeg* cp = slb_tools_panel_at(owner);
  if (!c || !cp) return 0;
  if (c->flags & kCovered) owner[0] = cp->ref_x_index, owner[1] = cp->ref_y_index;
  const IdSeg* oc = cell_at(owner);
  SSeg* op = slb_tools_panel_at(owner);
  if (!oc || !op) return 0;
  ScrEditMode& e = scr_edit_mode();
  if (!(oc->flags & panel_flag::small_beams)) {
    // Changes the edit mode's current value, which place_slab reads, and it stays changed
    // afterwards.
    e.current_value = static_cast<int16_t>(slb_tools_item(1) + 1);
    return slb_slab_tool(button, owner, level_offset, band, rect);
  }
  const int32_t strip = slb_tools_item(0);
  if (strip < 0 || strip >= kSlbStrips) return 0;  // the record holds six strips
  slb_tools_member_draw(0, owner, level_offset);
  op->strip_slab[strip] = static_cast<int16_t>(button == 1 ? slb_tools_item(1) + 1 : 0);
  slb_tools_member_draw(1, owner, level_offset);
  return 0;
}

int16_t slb_beta_tool(int16_t button, const int16_t cell[3], int16_t level_offset, int16_t band, const int16_t*) {
  int16_t owner[3];
  IdSeg* c;
  SSeg* p;
  if (!region_owner(cell, band, owner, &c, &p)) return 0;
  slb_tools_member_draw(0, owner, level_offset);
  // Skipped only when a band places a value; a click and a removal first drop the old marks and
  // the bit. The beta number itself stays in the record.
  if (!band || button != 1) {
    unmark(owner);
    c->flags &= ~kBeta;
  }
  if (button == 1) {
    int16_t far[3];
    if (!slb_region_extent(owner, far)) return 0;
    c->flags |= kBeta;
    // The panel item counts in thousandths: 1250 is stored as 1.25.
    p->beta = static_cast<float>(slb_tools_item(0) / 1000.0);
    store_far(owner, far);
    slb_mark_region(1, owner, far);
  }
  slb_tools_member_draw(1, owner, level_offset);
  return 0;
}

int16_t slb_lower_slab_tool(int16_t button, const int16_t cell[3], int16_t level_offset, int16_t band,
                            const int16_t rect[4]) {
  return place_slab(button, cell, level_offset, band, rect, panel_flag::lower_slab, &SSeg::lower_slab);
}

// Brings the regions back in line with the present bounds and nodes by finding each extent again
// from its owner and fitting the small beams anew.
int16_t slb_refit_all() {
  const Rcnt& r = ses_model().rcnt;
  if (!ses_model().cells) return 0;
  for (int l = 0; l < r.levels; ++l)
    for (int y = 2; y < r.cells_y - 2; y += 2)
      for (int x = 2; x < r.cells_x - 2; x += 2) {
        const int16_t owner[3] = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(l)};
        const IdSeg* c = cell_at(owner);
        if (!c || !(c->flags & kOwner)) continue;
        // Must precede store_far: with the new corner stored first, panels that the region no
        // longer reaches would keep their covered bit.
        unmark(owner);
        int16_t far[3];
        // The result can be ignored, because an owner whose left or lower side is open gets itself
        // as far corner and the region shrinks to that panel.
        slb_region_extent(owner, far);
        slb_mark_region(1, owner, far);
        store_far(owner, far);
        if (c->flags & panel_flag::small_beams) slb_fit_small_beams(owner, far);
      }
  return 0;
}

// Expects an owner, as far_of reads its far corner. Gives back the region's centre in model
// coordinates, or zeros without records, and draws both diagonals and the labels there.
int16_t slb_draw_lower_labels(const int16_t panel[3], int32_t centre[3]) {
  const IdSeg* c = cell_at(panel);
  const SSeg* p = slb_tools_panel_at(panel);
  centre[0] = centre[1] = centre[2] = 0;
  if (!c || !p) return 0;
  int16_t far[3];
  far_of(panel, far);
  int32_t q[4][3];
  for (int i = 0; i < 4; ++i) slb_tools_corner(i, panel, far, q[i]);
  // Half the difference is added to the first corner, which gives the middle of the diagonal in
  // whole units.
  for (int k = 0; k < 3; ++k) centre[k] = (q[top_right][k] - q[bottom_left][k]) / 2 + q[bottom_left][k];
  pld_fill_scene();
  int16_t s[4][2], mid[2];
  for (int i = 0; i < 4; ++i) v3d_project(q[i], s[i]);
  fw_set_colour(1);
  fw_line(s[bottom_left][0], s[bottom_left][1], s[top_right][0], s[top_right][1]);
  fw_line(s[top_left][0], s[top_left][1], s[bottom_right][0], s[bottom_right][1]);
  fw_set_colour(19);
  fw_set_bkcolour(0);
  v3d_project(centre, mid);
  auto text = [&](const std::string& t, int16_t x, int16_t y) { fw_text_opaque(x, y, t.c_str()); };
  // Counts 8 pixels for each byte of the text: 10 bytes start 40 to the left of the middle.
  auto centred = [&](const std::string& t) { return static_cast<int16_t>(mid[0] - static_cast<int>(t.size()) / 2 * 8); };
  int16_t y = mid[1];
  // In this mode the region code is the one label shown.
  if (scr_edit_mode().value_word == 15) {
    const std::string t = plat::sformat("%d", p->region_code);
    text(t, centred(t), static_cast<int16_t>(mid[1] - 8));
    return 0;
  }
  const std::string beta = plat::sformat("ﾍﾞﾀ[%.2f] ", static_cast<double>(p->beta));
  if (c->flags & panel_flag::small_beams) {
    const int n = std::clamp<int>(p->beam_count, 0, kSlbMaxBeams);
    std::string beams = " B", slabs = "S";
    for (int k = 0; k < n; ++k) beams += plat::sformat("%d,", p->beam_list[k]);
    // There is one more slab number than beams: 2 beams may give " B1,3," above or below
    // "S1,1,2,". Both rows start at the same x so that their columns line up.
    for (int k = 0; k <= n; ++k) slabs += plat::sformat("%d,", p->strip_slab[k]);
    const int16_t x = centred(beams);
    text(beams, x, y);
    y = static_cast<int16_t>(y - 16);
    text(slabs, x, y);
    if (c->flags & kBeta) {
      y = static_cast<int16_t>(y - 16);
      text(beta, centred(beta), y);
    }
  } else {
    if (c->flags & panel_flag::slab) {
      y = static_cast<int16_t>(mid[1] - 8);
      const std::string t = plat::sformat(" %d ", p->strip_slab[0]);
      text(t, centred(t), y);
    }
    if (c->flags & kBeta) {
      // y carries on from the row before it, so a missing label leaves no gap.
      y = static_cast<int16_t>(y - 16);
      text(beta, centred(beta), y);
    }
  }
  if (c->flags & panel_flag::lower_slab) {
    y = static_cast<int16_t>(y - 16);
    const std::string t = plat::sformat("下S %d ", p->lower_slab[0]);
    text(t, centred(t), y);
  }
  return 0;
}

// The code is kept on the owner, so a click on a covered panel writes there; a button other than 1
// sets it to 0.
int16_t slb_set_region_code(int16_t button, const int16_t cell[3]) {
  int16_t owner[3] = {cell[0], cell[1], cell[2]};
  const IdSeg* c = cell_at(owner);
  const SSeg* cp = slb_tools_panel_at(owner);
  if (!c || !cp) return 0;
  if (c->flags & kCovered) owner[0] = cp->ref_x_index, owner[1] = cp->ref_y_index;
  if (SSeg* p = slb_tools_panel_at(owner)) p->region_code = button == 1 ? slb_tools_item(0) : 0;
  return 0;
}
