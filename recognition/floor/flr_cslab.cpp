// Cantilever slabs.
#include "recognition/floor/flr_cslab.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/cmq_polygon.h"
#include "calculation/driver/flr_work.h"
#include "calculation/driver/poly_split.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/slc.h"
#include "recognition/floor/cmq_elements.h"
#include "recognition/floor/flr_cssplit.h"
#include "recognition/floor/flr_host.h"
#include "recognition/floor/flr_loads.h"
#include "recognition/floor/flr_panel.h"
#include "recognition/floor/flr_special.h"

namespace {

// Works out the four corners of a slab that projects from one side of a segment and hands its area
// to the members that carry it. flr_cs_side picks the slab block, then calls flr_cs_ends,
// flr_cs_corners and flr_cs_members in that order, each feeding the next. flr_cs_members has
// flr_cs_run fill level 0 of the work area, then sends the parts to flr_cs_split or
// flr_cs_beam_part. g_cs is the state they share with the split, so edge_load, mat, link and
// polygon have to be set before a part is loaded.
FlrCsState g_cs;

constexpr int16_t kUnsound = 53;
constexpr uint32_t kRemoved = 0x8000000;
constexpr double kRadians = 0.017453292519943295;
constexpr double kAreaSlack = 6400;  // mm2 the parts may differ from the slab
constexpr int kRunPoints = 257;      // points a run may hold

// The cast truncates, so the half is added away from zero: 2.5 gives 3 and -2.5 gives -3.
int32_t round_away(double v) { return static_cast<int32_t>(v >= 0 ? v + 0.5 : v - 0.5); }

const PSeg* node_at(int x, int y, int z) {
  const IdSeg* c = calc_cell(x, y, z);
  return c && c->kind == cell_kind::node ? calc_cell_pseg(c) : nullptr;
}

// The start and end nodes of segment cell (x, y, storey).
void segment_nodes(const int16_t cell[3], int16_t n0[3], int16_t n1[3]) {
  // An odd y index means the segment runs along x, with its nodes one cell to either side: cell
  // (4, 3) lies between nodes (3, 3) and (5, 3), cell (3, 4) between (3, 3) and (3, 5).
  const bool along_x = cell[1] % 2 != 0;
  n0[0] = static_cast<int16_t>(cell[0] - (along_x ? 1 : 0));
  n0[1] = static_cast<int16_t>(cell[1] - (along_x ? 0 : 1));
  n1[0] = static_cast<int16_t>(cell[0] + (along_x ? 1 : 0));
  n1[1] = static_cast<int16_t>(cell[1] + (along_x ? 0 : 1));
  n0[2] = n1[2] = cell[2];
}

}  // namespace

FlrCsState& flr_cs_state() { return g_cs; }
void flr_cs_reset() { g_cs = FlrCsState{}; }

int flr_next_cell(const int16_t cell[3], int16_t out[3]) {
  std::copy(cell, cell + 3, out);
  const IdSeg* c = calc_cell(cell[0], cell[1], cell[2]);
  if (!c) return 0;
  // The four bits are compared as one value, so only a single set bit moves the node; none or
  // several leave out equal to the cell. The step is 2 because neighbouring nodes are two cells
  // apart.
  switch (c->flags >> 28) {
    case 0x1: out[0] = static_cast<int16_t>(cell[0] - 2); return 1;
    case 0x2: out[0] = static_cast<int16_t>(cell[0] + 2); return 1;
    case 0x4: out[1] = static_cast<int16_t>(cell[1] - 2); return 1;
    case 0x8: out[1] = static_cast<int16_t>(cell[1] + 2); return 1;
    default: return 0;
  }
}

int flr_node_offset_point(const int16_t node[3], const int16_t offset[2], int32_t out[3]) {
  const PSeg* p = node_at(node[0], node[1], node[2]);
  if (!p) {
    out[0] = out[1] = out[2] = 0;
    return 0;
  }
  out[0] = p->x, out[1] = p->y, out[2] = p->z;
  int axis;
  if (offset[0] != 0)
    axis = 0;
  else if (offset[1] != 0)
    axis = 1;
  else
    return 0;
  // Only the size is needed below: the neighbour is chosen on the side the sign points to, so the
  // direction towards it already carries the sign.
  const int o = offset[axis], b = std::abs(o);
  int nx = node[0], ny = node[1];
  const int limit = axis == 0 ? calc_nx() : calc_ny();
  int& moved = axis == 0 ? nx : ny;
  const int at = axis == 0 ? node[0] : node[1];
  const PSeg* q = nullptr;
  if (o < 0 && at >= 3) moved = at - 2, q = node_at(nx, ny, node[2]);
  if (o > 0 && at < limit - 3) moved = at + 2, q = node_at(nx, ny, node[2]);
  if (!q) {
    // At the grid's edge there is no line to follow: the offset goes along its own axis.
    out[axis] += o;
    return 0;
  }
  const double dx = q->x - p->x, dy = q->y - p->y, dz = q->z - p->z;
  const double plan = std::hypot(dx, dy);
  // The offset is a plan length, so its rise is b times the slope: towards a neighbour 6000 away
  // and 600 higher, an offset of 500 rises 50. A height difference of 3 or less counts as level,
  // and the plan test prevents a division by zero.
  const double a = std::fabs(dz) > 3 && plan > 3 ? dz / plan : 0.0;
  const double t = std::atan2(dy, dx);
  out[0] += round_away(b * std::cos(t));
  out[1] += round_away(b * std::sin(t));
  out[2] += round_away(b * a);
  return 0;
}

int flr_cs_corners(int flags, const int16_t cell[3], const CantileverSlabBlock& cs, const CantileverBeamSlot beams[2],
                   int32_t out[4][3]) {
  int16_t n0[3], n1[3];
  segment_nodes(cell, n0, n1);
  const PSeg* a = node_at(n0[0], n0[1], n0[2]);
  const PSeg* b = node_at(n1[0], n1[1], n1[2]);
  if (!a || !b) return 0;
  const double dx = b->x - a->x, dy = b->y - a->y, dz = b->z - a->z;
  const double t = std::atan2(dy, dx), M = std::hypot(dx, dy), v = std::atan2(dz, M);
  // Side 0 lies to the left of the direction from start node to end node, side 1 to the right.
  const double w = t + (cs.side == 0 ? 90 : -90) * kRadians;
  // Distances along the member follow its slope, while out_dir is level, so an outer corner keeps
  // the height of its inner one.
  const double along[3] = {std::cos(t) * std::cos(v), std::sin(t) * std::cos(v), std::sin(v)};
  const double out_dir[3] = {std::cos(w), std::sin(w), 0};
  auto on_segment = [&](double r, int32_t p[3]) {
    const int32_t base[3] = {a->x, a->y, a->z};
    for (int k = 0; k < 3; ++k) p[k] = base[k] + round_away(r * along[k]);
  };
  auto outward = [&](const int32_t p[3], int32_t q[3]) {
    for (int k = 0; k < 3; ++k) q[k] = p[k] + round_away(cs.projection * out_dir[k]);
  };
  // At an end with a node beam the inner corner is the node moved by the beam's offset, and the
  // outer one lies dx, dy further at the same height; the slab's projection is not used there.
  auto root = [&](const int16_t node[3], const CantileverBeamSlot& nb, int32_t r[3], int32_t tip[3]) {
    const int16_t off[2] = {nb.panel_a, nb.panel_b};
    flr_node_offset_point(node, off, r);
    tip[0] = r[0] + nb.dx, tip[1] = r[1] + nb.dy, tip[2] = r[2];
  };
  double r = 0;
  if (flags & kCsStartBeam) {
    root(n0, beams[0], out[0], out[3]);
  } else {
    r = cs.start;
    on_segment(r, out[0]);
    outward(out[0], out[3]);
  }
  if (flags & kCsEndBeam) {
    root(n1, beams[1], out[1], out[2]);
  } else {
    // r is still 0 when a beam carries the start side, so length then counts from the start node.
    // Otherwise it counts on from start: 500 and 2000 put the inner end 2500 along the member.
    r += cs.length;
    on_segment(r, out[1]);
    outward(out[1], out[2]);
  }
  return 0;
}

// Each quadrant is compared with two values that depend on the segment's axis: 1 and 3 along x, 2
// and 0 along y. A match with the first gives 0, with the second 1. Two beams that match opposite
// values cancel out, and cs.side decides, as it does when nothing matches.
int flr_cs_end_rule(int flags, const int16_t cell[3], const CantileverSlabBlock& cs, const CantileverBeamSlot beams[2]) {
  const bool along_x = cell[1] % 2 != 0;
  const int toward = along_x ? 1 : 2, away = along_x ? 3 : 0;
  if (flags == 0) return cs.side;
  if (flags == kCsStartBeam || flags == kCsEndBeam) {
    const int d = beams[flags == kCsStartBeam ? 0 : 1].quadrant;
    if (d == toward) return 0;
    if (d == away) return 1;
    return cs.side;
  }
  const int d0 = beams[0].quadrant, d1 = beams[1].quadrant;
  if ((d0 == toward && d1 != away) || (d1 == toward && d0 != away)) return 0;
  if ((d0 == away && d1 != toward) || (d1 == away && d0 != toward)) return 1;
  return cs.side;
}

// Walks the grid line cell by cell from the first hit to the second, upward for c 0 and downward
// otherwise, and makes one side per segment present. ZP holds p0 and then the node beyond each
// segment, so side l runs from point l to point l + 1.
int flr_collect_run(int c, const FlrHit hits[2], const int32_t p0[3]) {
  FlrWork& w = flr_work();
  w.zp_count = 0;
  w.ZP[w.zp_count++] = FlrPoint{p0[0], p0[1], p0[2]};
  FlrSkn& lv = w.SKN[0];
  // mpn stays 0 until the second hit is reached, so a run that fails part way leaves a level with
  // no sides.
  lv.mpn = 0;
  lv.ELSM[0].lp[0] = 0;
  const FlrHit& h0 = hits[0];
  const FlrHit& h1 = hits[1];
  const int s = c == 0 ? 1 : -1;
  // Both hits on one grid line, the second ahead of the first: otherwise there is no run.
  const bool along_x = h0.y % 2 != 0;
  const bool same_line = along_x ? h1.y == h0.y : h1.x == h0.x;
  const int ahead = along_x ? (h1.x - h0.x) * s : (h1.y - h0.y) * s;
  if (!same_line || ahead < 0) return -1;
  const int z = h0.z;
  int l = 0;
  for (int y = h0.y; y >= 0 && y < calc_ny(); y += s) {
    for (int x = h0.x; x >= 0 && x < calc_nx(); x += s) {
      const IdSeg* cell = calc_cell(x, y, z);
      const bool last = x == h1.x && y == h1.y;
      if (cell && cell->kind == cell_kind::segment && !(cell->flags & kRemoved)) {
        const WlElm* e = flr_host().element(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
        const int N = e ? std::min<int>(e->N, kWlElmPieces) : 0;
        const bool first = x == h0.x && y == h0.y;
        int v, u;
        // The end cells take only the pieces on the run's side of the hit, and the cells between
        // take their whole range, in walking order. With c 1 and a first hit on piece 2, that cell
        // gives pieces 2 down to 0.
        if (first) {
          v = h0.piece;
          u = last ? h1.piece : (c != 0 ? 0 : N - 1);
        } else if (last) {
          v = c != 0 ? N - 1 : 0;
          u = h1.piece;
        } else {
          v = c == 0 ? 0 : N - 1;
          u = c == 0 ? N - 1 : 0;
        }
        // The test is on l + 1 because the entry after this side is written below as well, to hold
        // the link back.
        if (l + 1 >= kFlrSides || flr_slot_pieces(c, l, v, u, x, y, z) != 0) return -1;
        const int bx = along_x ? x + s : x, by = along_x ? y : y + s;
        const PSeg* beyond = node_at(bx, by, z);
        if (!beyond || w.zp_count >= kZpLimit) return -1;
        w.ZP[w.zp_count++] = FlrPoint{beyond->x, beyond->y, beyond->z};
        if (w.zp_count > kRunPoints) return -1;
        FlrElsm& side = lv.ELSM[l];
        side.p = static_cast<int16_t>(c);
        side.offset = 0;
        side.elp[0] = static_cast<int16_t>(x), side.elp[1] = static_cast<int16_t>(y), side.elp[2] = static_cast<int16_t>(z);
        side.lp[1] = static_cast<int16_t>(w.zp_count - 1);
        side.wn[1] = static_cast<int16_t>(l + 1);
        FlrElsm& next = lv.ELSM[l + 1];
        next.lp[0] = side.lp[1];
        next.wn[0] = static_cast<int16_t>(l);
        ++l;
      }
      if (last) {
        lv.mpn = static_cast<int16_t>(l);
        return 0;
      }
      if (!along_x) break;  // a run along y walks y alone
    }
    if (along_x) break;  // a run along x stays on its line
  }
  return -1;  // the walk left the grid before it met the second hit
}

int flr_cs_beam_part(int c, const int16_t cell[3], int32_t z, int e, const int16_t beams[2][4], const int results[2],
                     int n, const double (*piece)[2]) {
  FlrWork& w = flr_work();
  static FloorLoadRequest rq;
  rq = FloorLoadRequest{};
  rq.lst = w.SKN[0].lst;
  rq.level = cell[2];
  rq.side = static_cast<int16_t>(c);
  rq.entry = static_cast<int16_t>(e == 3 ? 0 : 1);
  // One place is held back for the first point, repeated at the end to close the polygon.
  const int m = std::min(n, kZpLimit - 1);
  for (int i = 0; i < m; ++i) {
    rq.points[i][0] = round_away(piece[i][0]);
    rq.points[i][1] = round_away(piece[i][1]);
    rq.points[i][2] = z;
  }
  for (int k = 0; k < 3; ++k) rq.points[m][k] = rq.points[0][k];
  rq.n = static_cast<int16_t>(m + 1);
  for (int k = 0; k < 3; ++k) rq.line[0][k] = rq.points[0][k], rq.line[1][k] = rq.points[1][k];
  flr_append_slc(1, std::min(m, kSlcPoints - 1), rq.points, g_cs.mat);
  const int which = e == 3 ? 0 : 1;
  const int r = results[which];
  WlElm* el = flr_host().element(beams[which][0], beams[which][1], beams[which][2]);
  const int p = beams[which][3];
  if (!el || p < 0 || p >= kWlElmPieces) return 0;
  ElmPiece& pc = el->ELM[p];
  int32_t frd;
  int16_t end;
  // A result of 1 or more selects CGA entry r - 1 of the piece, and 0 the piece itself. Negative
  // results do not get here, because flr_cs_members marks those edges as taking no share.
  if (r >= 1) {
    if (r - 1 >= kWlElmCga) return 0;
    CgaEntry& sub = pc.CGA[r - 1];
    frd = sub.FRD;
    sub.P = 1;
    end = sub.NS == 2 || sub.NS == 3 ? 2 : 1;
  } else {
    frd = pc.FRD;
    pc.P |= piece_flag::slab_left | piece_flag::slab_right;
    end = (pc.P & piece_flag::cantilever_i) ? 1 : 2;
  }
  const int16_t load = g_cs.edge_load;
  // The part begins with its own side edge, so the outer edge comes next on the right and last on
  // the left. For a triangle, m = 3, that is edge 1 on the right and edge 2, which closes to the
  // first point, on the left.
  const int edge = load == 0 ? 0 : (e == 3 ? m - 1 : 1);
  CmqSideTargets t = flr_piece_targets(nullptr, false, g_cs.link, g_cs.mat);
  t.girder = flr_girder_load(frd);
  t.girder_ground = flr_girder_sat(frd);
  if (t.girder) flr_cs_member_loads(rq, t, edge, load, end);
  return 0;
}

int flr_cs_run(int flags, const int16_t cell[3], const CantileverSlabBlock& cs, const CantileverBeamSlot beams[2],
               const int32_t corners[4][3], int& c, int32_t P[5][3]) {
  flr_logf("CSSSSSSS----(%d,%d,%d)\n", cell[0], cell[1], cell[2]);
  c = flr_cs_end_rule(flags, cell, cs, beams);
  if (c == -1) {
    wfc_error(3101, cell[0], cell[1], cell[2]);
    flr_logf("MS...NOOOOO\n");
    return -1;
  }
  FlrWork& w = flr_work();
  w.level_count = 0;
  FlrSkn& lv = w.SKN[0];
  lv.mpn = 0;
  std::copy(cell, cell + 3, lv.c);
  lv.lst = cs.slab_list;
  // Both orders begin with the inner edge. A slab on side 0 walked from corner 0 and one on side 1
  // walked from corner 1 both lie to the left of the walk, so later steps need no separate case
  // for the side.
  static const int kOrder[2][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}};
  const int* order = kOrder[c == 0 ? 0 : 1];
  for (int i = 0; i < 4; ++i) std::copy(corners[order[i]], corners[order[i]] + 3, P[i]);
  std::copy(P[0], P[0] + 3, P[4]);
  FlrHit found[2];
  int32_t out[3];
  if (flr_piece_at_point(0, cell, corners[0], found[0], out) != 1) {
    wfc_error(3102, cell[0], cell[1], cell[2]);
    flr_logf("11111nono\n");
    return -1;
  }
  if (flr_piece_at_point(1, cell, corners[1], found[1], out) != 1) {
    wfc_error(3103, cell[0], cell[1], cell[2]);
    flr_logf("22222nono\n");
    return -1;
  }
  // The hits are found in corner order, which ties each error code to one end, and are put in
  // walking order here to agree with P.
  const FlrHit hits[2] = {found[c == 0 ? 0 : 1], found[c == 0 ? 1 : 0]};
  return flr_collect_run(c, hits, P[0]) != 0 ? -1 : 0;
}

int flr_cs_members(int flags, const int16_t cell[3], const CantileverSlabBlock& cs, const CantileverBeamSlot beams[2],
                   const int32_t corners[4][3], int side) {
  int c = 0;
  int32_t P[5][3];
  if (flr_cs_run(flags, cell, cs, beams, corners, c, P) != 0) return -1;
  for (int i = 0; i < 5; ++i)
    for (int k = 0; k < 3; ++k) g_cs.polygon[i][k] = P[i][k];
  if (g_cs.edge_load != 0) {
    std::copy(P[2], P[2] + 3, g_cs.outer[0]);
    std::copy(P[3], P[3] + 3, g_cs.outer[1]);
  }
  if (flags == 0) {
    flr_cs_split(4, P);
    return 0;
  }
  // Which side edges a node beam carries: the left at P[0], the right at P[1].
  int16_t carriers[2][4] = {};
  int results[2] = {-1, -1};
  const bool left_beam = (c == 0 && (flags & kCsStartBeam)) || (c != 0 && (flags & kCsEndBeam));
  const bool right_beam = (c == 0 && (flags & kCsEndBeam)) || (c != 0 && (flags & kCsStartBeam));
  if (left_beam) {
    // k is the end of the segment where the beam stands: the left edge meets P[0], which is the
    // start corner for c 0 and the end corner otherwise.
    const int k = c != 0 ? 1 : 0;
    results[0] = flr_find_beam(k, cell, side, k, carriers[0]);
    if (results[0] < 0) flr_logf("Left DAME\n");
  }
  if (right_beam) {
    const int k = c == 0 ? 1 : 0;
    results[1] = flr_find_beam(k, cell, side, k, carriers[1]);
    if (results[1] < 0) flr_logf("Right DAME\n");
  }
  // Edge i runs from P[i] to P[i + 1]; 0 marks an edge that takes a share and 1 an edge that takes
  // none. A side edge takes none when it has no node beam or when flr_find_beam fails.
  const uint8_t edge_flags[4] = {0, static_cast<uint8_t>(results[1] < 0 ? 1 : 0), 1,
                                 static_cast<uint8_t>(results[0] < 0 ? 1 : 0)};
  PolyPt corners2[4];
  std::vector<CmqPt> area_pts(4);
  for (int i = 0; i < 4; ++i) {
    corners2[i] = PolyPt{static_cast<double>(P[i][0]), static_cast<double>(P[i][1])};
    area_pts[static_cast<size_t>(i)] = CmqPt{corners2[i].x, corners2[i].y, 0};
  }
  const double A = cmq_poly_area(4, area_pts.data());
  double S = 0;
  poly_split(corners2, edge_flags, 4);
  std::vector<PolyPt> piece;
  for (int i = 0; i < 4; ++i) {
    if (edge_flags[i] != 0) continue;
    const int n = poly_pieces(corners2[i], corners2[(i + 1) % 4], piece);
    if (n < 3) {
      flr_logf("CCCGGG(%d)EROROR\n", n);
      continue;
    }
    std::vector<CmqPt> pa(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) pa[static_cast<size_t>(k)] = CmqPt{piece[static_cast<size_t>(k)].x, piece[static_cast<size_t>(k)].y, 0};
    S += cmq_poly_area(static_cast<int16_t>(n), pa.data());
    if (i == 0) {
      std::vector<int32_t> pts(3 * static_cast<size_t>(n));
      for (int k = 0; k < n; ++k) {
        const double p[2] = {piece[static_cast<size_t>(k)].x, piece[static_cast<size_t>(k)].y};
        pts[3 * static_cast<size_t>(k)] = round_away(p[0]);
        pts[3 * static_cast<size_t>(k) + 1] = round_away(p[1]);
        // Points made by the split carry no height, so it is read from the slab's polygon, which
        // has to be in g_cs by now.
        pts[3 * static_cast<size_t>(k) + 2] = static_cast<int32_t>(flr_point_height(p, 4, g_cs.polygon));
      }
      flr_cs_split(n, reinterpret_cast<const int32_t(*)[3]>(pts.data()));
    } else {
      std::vector<double> flat(2 * static_cast<size_t>(n));
      for (int k = 0; k < n; ++k) flat[2 * static_cast<size_t>(k)] = piece[static_cast<size_t>(k)].x, flat[2 * static_cast<size_t>(k) + 1] = piece[static_cast<size_t>(k)].y;
      const int e = i == 1 ? 1 : 3;
      const int32_t z = i == 1 ? P[1][2] : P[0][2];
      flr_cs_beam_part(c, cell, z, e, carriers, results, n, reinterpret_cast<const double(*)[2]>(flat.data()));
    }
  }
  // The parts have to add up to the slab within the slack. For a slab of 3000000 mm2 a sum of
  // 2990000 is flagged, since 2996400 is still less. A part skipped above also shows up here if it
  // is large enough. The mismatch is recorded, but the result stays 0.
  if (S + kAreaSlack < A || A < S - kAreaSlack) flr_put_chkrsl(kUnsound, cell, 2, 0, 0.0, 0);
  return 0;
}

void flr_cs_ends(const int16_t cell[3], int side, int& flags, CantileverBeamSlot beams[2]) {
  int16_t n0[3], n1[3], start[3], end[3];
  segment_nodes(cell, n0, n1);
  flr_next_cell(n0, start);
  flr_next_cell(n1, end);
  flags = 0;
  beams[0] = beams[1] = CantileverBeamSlot{};
  FlrSearchKeys& keys = flr_search_keys();
  if (const PSeg* p = node_at(start[0], start[1], start[2]); p && p->cantilever[side].beam_list != 0) {
    flags |= kCsStartBeam;
    beams[0] = p->cantilever[side];
    std::copy(start, start + 3, keys.key[0]);
  }
  if (const PSeg* p = node_at(end[0], end[1], end[2]); p && p->cantilever[side].beam_list != 0) {
    flags |= kCsEndBeam;
    beams[1] = p->cantilever[side];
    std::copy(end, end + 3, keys.key[1]);
  }
}

int flr_cs_side(const int16_t cell[3], int side, int mat) {
  flr_load_ircg();
  const IdSeg* c = calc_cell(cell[0], cell[1], cell[2]);
  if (side < 0 || side > 1) return -1;
  // The segment's own cantilever slab, or the mat slab's below it with its contact pressure.
  const CantileverSlabBlock* block = nullptr;
  g_cs.mat = mat;
  g_cs.link = 0;
  if (mat != 0) {
    if (const WSeg2* lower = calc_cell_wseg2(c)) {
      block = &lower->lower[side];
      g_cs.link = lower->mat_link[side];
    }
  } else if (const WSeg* seg = calc_cell_wseg(c)) {
    block = &seg->cantilever[side];
  }
  if (!block) return -1;
  const CantileverSlabBlock& cs = *block;
  // The load is the signed low half of panel_value: 0x000203E8 gives 0x03E8, which is 1000 N/m.
  g_cs.edge_load = static_cast<int16_t>(static_cast<uint32_t>(cs.panel_value) & 0xFFFF);
  int flags = 0;
  CantileverBeamSlot beams[2] = {};
  flr_cs_ends(cell, side, flags, beams);
  int32_t corners[4][3] = {};
  flr_cs_corners(flags, cell, cs, beams, corners);
  if (flr_cs_members(flags, cell, cs, beams, corners, side) != 0) {
    flr_put_chkrsl(kUnsound, cell, 2, 0, 0.0, 0);
    return -1;
  }
  return 0;
}
