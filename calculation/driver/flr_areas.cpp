// Floor areas of each level from the plan grid.
#include "calculation/driver/flr_areas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_model.h"
#include "calculation/driver/geo_grid.h"
#include "calculation/driver/geometry/geo_plane.h"
#include "calculation/driver/warn.h"
#include "common/storage/wfc_paths.h"

namespace {

constexpr uint32_t kFlrAreasPanelSlab = 0x1;
constexpr uint32_t kFlrAreasPanelDivided = 0x2;
constexpr uint32_t kFlrAreasSegCantileverSlab = 0x8;
constexpr int kDividingLines = 5;      // dividing lines a panel record holds
constexpr int kAreaWarnSlot = 9;
constexpr double kLeastArea = 5.0;     // m2: a smaller building is likely an input slip
constexpr double kMostArea = 10000.0;  // m2
constexpr double kFlrAreasDegrees = 57.29577951308232;

// Running sum in mm2, shared by the panel and cantilever routines. They only add to it, so whoever
// calls them sets it to 0 first and reads it afterwards, as flr_areas does for each of its two
// passes.
double g_accumulator = 0;

using Polygon = std::vector<std::array<double, 2>>;

const PSeg* node_at(int x, int y, int z) {
  const IdSeg* cell = calc_cell(x, y, z);
  return cell && cell->kind == cell_kind::node ? calc_cell_pseg(cell) : nullptr;
}

// Leaves out untouched when the position holds no node, so callers test the result before they use
// the coordinates.
bool node_xy(int x, int y, int z, double out[2]) {
  const PSeg* p = node_at(x, y, z);
  if (!p) return false;
  out[0] = p->x;
  out[1] = p->y;
  return true;
}

double polygon_area(const Polygon& poly) {
  if (poly.size() < 3) return 0.0;
  // The cast relies on the vector keeping its x, y pairs one after another, laid out like rows of
  // double[2].
  return geo_poly_area(static_cast<int>(poly.size()), reinterpret_cast<const double(*)[2]>(poly.data()));
}

void add_polygon(const Polygon& poly) { g_accumulator += polygon_area(poly); }

// Appends the coordinates of the boundary nodes from start to end (counter-clockwise).
void add_boundary(Polygon& poly, int x, int y, int z, int last_x, int last_y, GridPos from, GridPos to) {
  // The end positions themselves are left out by grid_panel_perimeter, so the caller adds those
  // points itself. Positions without a node are skipped and the outline runs straight past them.
  static std::vector<GridPos> nodes;  // kept from call to call for its room
  grid_panel_perimeter(x, y, last_x, last_y, from, to, nodes);
  for (const GridPos& g : nodes) {
    double p[2];
    if (node_xy(g.x, g.y, z, p)) poly.push_back({p[0], p[1]});
  }
}

void add_whole_panel(int x, int y, int z, int last_x, int last_y) {
  g_accumulator += flr_panel_area(x, y, z, last_x, last_y);
}

// The boundary positions of a panel into ring, counter-clockwise from its bottom-left corner.
void boundary_ring(int x, int y, int last_x, int last_y, std::vector<GridPos>& ring) {
  // Panels sit on even grid indices and their nodes on the odd ones around them, so the ring lies
  // one step outside the panel's cells. Each loop stops short of its last corner, which the next
  // loop adds, so no corner appears twice. A panel from (2,2) to (4,2) gives 12 positions from
  // (1,1) round to (1,2).
  const int x0 = x - 1, x1 = last_x + 1, y0 = y - 1, y1 = last_y + 1;
  ring.clear();
  for (int i = x0; i < x1; ++i) ring.push_back({i, y0});
  for (int j = y0; j < y1; ++j) ring.push_back({x1, j});
  for (int i = x1; i > x0; --i) ring.push_back({i, y1});
  for (int j = y1; j > y0; --j) ring.push_back({x0, j});
}

// Corner point of a cantilever slab, rounded to whole mm.
std::array<double, 2> rounded(double x, double y) {
  return {static_cast<double>(geo_round_int(x)), static_cast<double>(geo_round_int(y))};
}

}  // namespace

double& flr_accumulator() { return g_accumulator; }

// Returns mm2 and leaves the running sum alone; add_whole_panel does the adding.
double flr_panel_area(int x, int y, int z, int last_x, int last_y) {
  // Its bottom-left and bottom-right nodes, then the rest of its outline counter-clockwise.
  static Polygon poly;  // kept from call to call for its room
  poly.clear();
  double p[2];
  if (node_xy(x - 1, y - 1, z, p)) poly.push_back({p[0], p[1]});
  // This is the node after the first cell, not the far corner of a wide panel. The walk below
  // starts behind it and picks up the rest: for cells 2 to 4 in x it adds (5,1), (5,3), (3,3) and
  // (1,3) to (1,1) and (3,1).
  if (node_xy(x + 1, y - 1, z, p)) poly.push_back({p[0], p[1]});
  add_boundary(poly, x, y, z, last_x, last_y, {x + 1, y - 1}, {x - 1, y - 1});
  return polygon_area(poly);
}

int grid_panel_perimeter(int x, int y, int last_x, int last_y, GridPos start, GridPos end, std::vector<GridPos>& out) {
  out.clear();
  static std::vector<GridPos> ring;  // kept from call to call for its room
  boundary_ring(x, y, last_x, last_y, ring);
  const auto at = [&](GridPos g) {
    return std::find_if(ring.begin(), ring.end(), [g](const GridPos& r) { return r.x == g.x && r.y == g.y; }) -
           ring.begin();
  };
  const auto n = static_cast<std::ptrdiff_t>(ring.size());
  const std::ptrdiff_t from = at(start), to = at(end);
  // A position that is not on the ring gets the index n; the result is then an empty list and 0.
  if (from == n || to == n) return 0;
  for (std::ptrdiff_t k = (from + 1) % n; k != to && k != from; k = (k + 1) % n) {
    const GridPos& g = ring[static_cast<size_t>(k)];
    // Only positions with both indices odd can hold nodes; the others are the segments between
    // them. A start or end may still be a segment position, which is how a dividing line that ends
    // between two nodes is placed.
    if (g.x % 2 != 0 && g.y % 2 != 0) out.push_back(g);
  }
  return static_cast<int>(out.size());
}

int flr_on_span(const double p[2], const double a[2], const double b[2]) {
  const double span = std::hypot(b[0] - a[0], b[1] - a[1]);
  // The detour from a to b through p equals the span when p lies on it, and less than 2 mm extra
  // is accepted. Sideways this is wider than it looks: at the middle of a 6000 mm span, p may lie
  // about 77 mm off the line.
  const double e = std::hypot(p[0] - a[0], p[1] - a[1]) + std::hypot(p[0] - b[0], p[1] - b[1]);
  return span - 2 < e && e < span + 2 ? 1 : 0;
}

int flr_panel_outline(int x, int y, int z, const double p[2], GridPos& out) {
  const IdSeg* cell = calc_cell(x, y, z);
  const SSeg* s = cell ? calc_cell_sseg(cell) : nullptr;
  if (!s) return 0;
  const int lx = std::max<int>(s->ref_x_index, x), ly = std::max<int>(s->ref_y_index, y);
  const int x0 = x - 1, x1 = lx + 1, y0 = y - 1, y1 = ly + 1;
  double q[2], r[2];
  // Nodes are tried before segments, since a point on a node would also pass the span test of the
  // segment beside it. It would then be placed on that segment, and the walk could add the same
  // node a second time. The match is exact; a point 1 mm off is left to the span test. The comma
  // expression sets out and returns 1.
  for (int i = x0; i <= x1; i += 2)
    for (int j : {y0, y1})
      if (node_xy(i, j, z, q) && q[0] == p[0] && q[1] == p[1]) return out = {i, j}, 1;
  for (int j = y0; j <= y1; j += 2)
    for (int i : {x0, x1})
      if (node_xy(i, j, z, q) && q[0] == p[0] && q[1] == p[1]) return out = {i, j}, 1;
  // Even positions are segments, tested between the nodes on either side; a segment that lacks one
  // of them is passed over. When nothing matches, out keeps its old value.
  for (int i = x; i <= lx; i += 2)
    for (int j : {y0, y1})
      if (node_xy(i - 1, j, z, q) && node_xy(i + 1, j, z, r) && flr_on_span(p, q, r)) return out = {i, j}, 1;
  for (int j = y; j <= ly; j += 2)
    for (int i : {x0, x1})
      if (node_xy(i, j - 1, z, q) && node_xy(i, j + 1, z, r) && flr_on_span(p, q, r)) return out = {i, j}, 1;
  return 0;
}

void flr_cell_area(int x, int y, int z) {
  const IdSeg* cell = calc_cell(x, y, z);
  if (!cell || cell->kind != cell_kind::panel) return;
  const SSeg* s = calc_cell_sseg(cell);
  if (!s) return;
  // A panel never ends before its first cell.
  const int lx = std::max<int>(s->ref_x_index, x), ly = std::max<int>(s->ref_y_index, y);
  // An undivided panel counts whole if its slab flag is set. For a divided one that flag is not
  // consulted: strip_slab decides strip by strip.
  if (!(cell->flags & kFlrAreasPanelDivided)) {
    if (cell->flags & kFlrAreasPanelSlab) add_whole_panel(x, y, z, lx, ly);
    return;
  }
  // The clamp keeps m inside the local arrays, whose entry 0 stays unused because lines count from
  // 1. n lines cut the panel into strips 0 to n, with strip k between lines k and k + 1.
  const int n = std::clamp<int>(s->beam_count, 0, kDividingLines);
  // Dividing line m (1 to n): A[m] its first point, B[m] its second, a/b their boundary positions.
  double A[kDividingLines + 1][2] = {}, B[kDividingLines + 1][2] = {};
  GridPos a[kDividingLines + 1], b[kDividingLines + 1];
  bool found = true;
  for (int m = 1; m <= n; ++m) {
    // The entries are offsets in mm from the panel's reference point: 0 and 1 for the first point,
    // 3 and 4 for the second.
    const int16_t* line = s->beam_table[m];
    A[m][0] = static_cast<double>(s->ref_x) + line[0];
    A[m][1] = static_cast<double>(s->ref_y) + line[1];
    B[m][0] = static_cast<double>(s->ref_x) + line[3];
    B[m][1] = static_cast<double>(s->ref_y) + line[4];
    found = flr_panel_outline(x, y, z, A[m], a[m]) && flr_panel_outline(x, y, z, B[m], b[m]) && found;
  }
  // A dividing line that misses the outline leaves the strips undefined: none is counted.
  if (!found) {
    if (std::any_of(s->strip_slab, s->strip_slab + n + 1, [](int16_t v) { return v != 0; }))
      wfc_logf("floor area: dividing line off the outline of panel (%d,%d,%d)\n", x, y, z);
    return;
  }
  for (int k = 0; k <= n; ++k) {
    if (s->strip_slab[k] == 0) continue;
    if (n == 0) {  // no dividing line: the one strip is the whole panel
      add_whole_panel(x, y, z, lx, ly);
      continue;
    }
    Polygon poly;
    if (k == 0) {
      poly = {{A[1][0], A[1][1]}, {B[1][0], B[1][1]}};
      add_boundary(poly, x, y, z, lx, ly, b[1], a[1]);
    } else if (k < n) {
      // One closed loop: along line k + 1 from A to B, round the boundary to line k, back along
      // that from B to A, and round to the start. Changing the order would make the outline cross
      // itself.
      poly = {{A[k + 1][0], A[k + 1][1]}, {B[k + 1][0], B[k + 1][1]}};
      add_boundary(poly, x, y, z, lx, ly, b[k + 1], b[k]);
      poly.push_back({B[k][0], B[k][1]});
      poly.push_back({A[k][0], A[k][1]});
      add_boundary(poly, x, y, z, lx, ly, a[k], a[k + 1]);
    } else {
      // The last strip lies on the other side of line n, so the line is taken from B to A and the
      // boundary from A to B.
      poly = {{B[n][0], B[n][1]}, {A[n][0], A[n][1]}};
      add_boundary(poly, x, y, z, lx, ly, a[n], b[n]);
    }
    add_polygon(poly);
  }
}

void flr_line_area(int x, int y, int z) {
  const IdSeg* cell = calc_cell(x, y, z);
  if (!cell || cell->kind != cell_kind::segment || !(cell->flags & kFlrAreasSegCantileverSlab)) return;
  const WSeg* w = calc_cell_wseg(cell);
  if (!w) return;
  // An odd y means a segment along x, with its end nodes left and right; otherwise they lie below
  // and above.
  const GridPos sp = y % 2 == 1 ? GridPos{x - 1, y} : GridPos{x, y - 1};
  const GridPos ep = y % 2 == 1 ? GridPos{x + 1, y} : GridPos{x, y + 1};
  const PSeg* sn = node_at(sp.x, sp.y, z);
  const PSeg* en = node_at(ep.x, ep.y, z);
  if (!sn || !en) return;
  const double theta = std::atan2(static_cast<double>(en->y) - sn->y, static_cast<double>(en->x) - sn->x) * kFlrAreasDegrees;
  const double ux = std::cos(theta / kFlrAreasDegrees), uy = std::sin(theta / kFlrAreasDegrees);
  for (int side = 0; side < 2; ++side) {
    const CantileverSlabBlock& c = w->cantilever[side];
    if (c.slab_list == 0) continue;
    // The slab projects to the left of the direction from start to end node when c.side is 0, else
    // to the right. For a segment along +x these are 90 degrees (up) and -90 degrees (down).
    const double phi = theta + (c.side != 0 ? -90.0 : 90.0);
    const double nx = std::cos(phi / kFlrAreasDegrees), ny = std::sin(phi / kFlrAreasDegrees);
    const double depth = c.projection;
    Polygon poly;
    // Root distance that decides whether the node itself is a corner: along x for the
    // direction codes 1 and 3, else along y.
    const auto root = [](const CantileverBeamSlot& b) { return b.quadrant == 1 || b.quadrant == 3 ? b.panel_a : b.panel_b; };
    const CantileverBeamSlot& sb = sn->cantilever[side];
    double w0 = 0;
    // With a beam at the start node, the corners are the beam's root and its tip, and the slab's
    // own start and projection are not used at this end. The corners run start root, start tip,
    // end tip, end root, so that the outline closes without crossing.
    if (sb.beam_list != 0) {
      const int16_t node[3] = {static_cast<int16_t>(sp.x), static_cast<int16_t>(sp.y), static_cast<int16_t>(z)};
      int32_t r[3];
      geo_grid_offset(node, sb.panel_a, sb.panel_b, r);
      if (root(sb) < 0) poly.push_back({static_cast<double>(sn->x), static_cast<double>(sn->y)});
      poly.push_back({static_cast<double>(r[0]), static_cast<double>(r[1])});
      poly.push_back({static_cast<double>(r[0]) + sb.dx, static_cast<double>(r[1]) + sb.dy});
    } else {
      const double px = sn->x + c.start * ux, py = sn->y + c.start * uy;
      poly.push_back(rounded(px, py));
      poly.push_back(rounded(px + depth * nx, py + depth * ny));
      // Stays 0 when a beam bounds the start, so the far end is then measured from the node
      // itself. With a start of 500 and a length of 3000 it lies at 3500 mm without a start beam
      // and at 3000 mm with one.
      w0 = c.start;
    }
    const CantileverBeamSlot& eb = en->cantilever[side];
    if (eb.beam_list != 0) {
      const int16_t node[3] = {static_cast<int16_t>(ep.x), static_cast<int16_t>(ep.y), static_cast<int16_t>(z)};
      int32_t r[3];
      geo_grid_offset(node, eb.panel_a, eb.panel_b, r);
      poly.push_back({static_cast<double>(r[0]) + eb.dx, static_cast<double>(r[1]) + eb.dy});
      poly.push_back({static_cast<double>(r[0]), static_cast<double>(r[1])});
      if (root(eb) > 0) poly.push_back({static_cast<double>(en->x), static_cast<double>(en->y)});
    } else {
      // Measured from the start node, not back from the end node, so the slab may stop short of
      // the segment's end.
      const double px = sn->x + (w0 + c.length) * ux, py = sn->y + (w0 + c.length) * uy;
      poly.push_back(rounded(px + depth * nx, py + depth * ny));
      poly.push_back(rounded(px, py));
    }
    add_polygon(poly);
  }
}

int flr_areas() {
  CalcModel& m = calc_model();
  double total = 0;
  // Bounded by both the grid's levels and the storey table, so neither is read past its end.
  for (int z = 0; z < calc_nz() && z < m.stor_count; ++z) {
    KwStor& s = m.stor[z];
    // A level with another SIF keeps the SI and CSI it already holds, and they still count in the
    // total.
    if (s.SIF == 1) {
      g_accumulator = 0;
      for (int y = 2; y < calc_ny() - 2; y += 2)
        for (int x = 2; x < calc_nx() - 2; x += 2) flr_cell_area(x, y, z);
      s.SI = static_cast<float>(g_accumulator / 1e6);
      // Cleared again so that CSI holds the cantilever slabs alone, apart from the panels in SI.
      g_accumulator = 0;
      // Segments along x have an odd y and an even x; the second pair of loops takes those along
      // y.
      for (int y = 1; y < calc_ny() - 1; y += 2)
        for (int x = 2; x < calc_nx() - 2; x += 2) flr_line_area(x, y, z);
      for (int x = 1; x < calc_nx() - 1; x += 2)
        for (int y = 2; y < calc_ny() - 2; y += 2) flr_line_area(x, y, z);
      s.CSI = static_cast<float>(g_accumulator / 1e6);
    }
    total += static_cast<double>(s.SI) + s.CSI;
  }
  // The limits apply to the sum over the levels, not to one floor, and exactly 5 or 10000 m2
  // passes. The warning carries the total; the areas stay stored and the result is 0 either way.
  if (total < kLeastArea || total > kMostArea) warn_set(kAreaWarnSlot, total);
  return 0;
}
