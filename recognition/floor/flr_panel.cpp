// Slab panel outline and division.
#include "recognition/floor/flr_panel.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/cmq_polygon.h"
#include "calculation/driver/flr_work.h"
#include "calculation/driver/geometry/geo_plane.h"
#include "calculation/driver/poly_split.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/chkrsl.h"
#include "recognition/floor/flr_host.h"
#include "recognition/floor/flr_loads.h"
#include "recognition/floor/flr_runs.h"

namespace {

// Divides a floor panel among the members round it. wl_nsa drives the work: flr_outline walks the
// edge cells and slot_pieces turns their element pieces into entries between points of the shared
// table, WL_FSSB runs if the panel's flag asks for it, and each level's outline is then split so
// that the face on an entry's edge becomes its load polygon for YK_KJNEW. Entries refer to points
// by index in flr_work(), so the tables must be empty when a panel starts and the order of
// appending matters. Inside, -1 stands for an outline that cannot be built and -2 for a full
// table.
constexpr uint32_t kMergedAway = 0x8000000;

int32_t flr_panel_round_away(double v) { return static_cast<int32_t>(v >= 0 ? v + 0.5 : v - 0.5); }

// Toward zero, but a value a hair short of a whole millimetre (the split's rounding error)
// is that millimetre.
int32_t truncate(double v) {
  // The cast alone would turn 2999.9999999 into 2999. Within 1e-6 of a whole number that number is
  // taken, here 3000, while 2999.7 still becomes 2999 and -2999.7 becomes -2999.
  const double r = std::round(v);
  return std::fabs(v - r) < 1e-6 ? static_cast<int32_t>(r) : static_cast<int32_t>(v);
}

const PSeg* flr_panel_node_at(int x, int y, int z) {
  const IdSeg* c = calc_cell(x, y, z);
  return c && c->kind == cell_kind::node ? calc_cell_pseg(c) : nullptr;
}

// The end nodes of segment cell (x, y): lower index first.
void flr_panel_segment_nodes(int x, int y, int n[2][2]) {
  // An odd y marks a segment along x: cell (4, 3) lies between nodes (3, 3) and (5, 3), and cell
  // (3, 4) between (3, 3) and (3, 5).
  if (y % 2 != 0) {
    n[0][0] = x - 1, n[0][1] = y, n[1][0] = x + 1, n[1][1] = y;
  } else {
    n[0][0] = x, n[0][1] = y - 1, n[1][0] = x, n[1][1] = y + 1;
  }
}

// Copies text of at most field bytes up to its terminator, drops trailing blanks, and never
// ends inside a double-byte character.
void field_text(const char* src, size_t field, char* out) {
  // The output needs room for field + 1 bytes, the last for the terminator.
  size_t n = 0;
  while (n < field && src[n] != '\0') {
    const auto b = static_cast<unsigned char>(src[n]);
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    if (lead) {
      // A lead byte whose second byte is cut off is left out whole: with a field of 5 and three
      // double-byte characters, 4 bytes are copied.
      if (n + 1 >= field || src[n + 1] == '\0') break;
      n += 2;
    } else {
      ++n;
    }
  }
  std::memcpy(out, src, n);
  while (n > 0 && out[n - 1] == ' ') --n;
  out[n] = '\0';
}

const ASeg* name_of(int x, int y, int z) {
  const IdSeg* c = calc_cell(x, y, z);
  const CalcGrid& g = calc_grid();
  if (!c || !g.aseg || c->record < 0 || c->record >= g.rcnt.name_count) return nullptr;
  return &g.aseg[c->record];
}

// Bounded copy of text into a fixed field, never splitting a double-byte character.
void put_field(char* field, size_t size, const char* text) { field_text(text, size - 1, field); }

// The casts cut toward zero, so callers round beforehand. A full table returns false and stays
// unchanged.
bool append_point(double x, double y, double z) {
  FlrWork& w = flr_work();
  if (w.zp_count >= kZpLimit) return false;
  w.ZP[w.zp_count++] = FlrPoint{static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(z)};
  return true;
}

}  // namespace

void flr_round3(double p[3]) {
  // Adds the half but leaves the fraction, so a cast to an integer has to follow: 2.6 becomes 3.1,
  // which the cast makes 3.
  for (int k = 0; k < 3; ++k) p[k] += p[k] < 0 ? -0.5 : 0.5;
}

int flr_cross(const double a[2], const double b[2], const double c[2], const double d[2], double out[2]) {
  return geo_line_cross(a, b, c, d, out);
}

// Finds a height by drawing a line from vertex 0 through p to an edge that does not touch vertex
// 0, interpolating the height there, and then interpolating back along the line. If vertex 0 is at
// 0 and the line meets an edge 6000 away at height 300, a point 2000 along gets 100. Where no edge
// is met, the height of vertex 0 is used.
double flr_point_height(const double p[2], int n, const double (*v)[3]) {
  double z = v[0][2];
  const double t = std::atan2(p[1] - v[0][1], p[0] - v[0][0]);
  // The line is extended 100000 past both points so that it reaches the opposite edge even when p
  // lies close to vertex 0.
  const double a[2] = {v[0][0] - 100000 * std::cos(t), v[0][1] - 100000 * std::sin(t)};
  const double b[2] = {p[0] + 100000 * std::cos(t), p[1] + 100000 * std::sin(t)};
  bool found = false;
  for (int pass = 0; pass < 2 && !found; ++pass) {
    for (int i = 1; i + 1 < n && !found; ++i) {
      double q[2];
      const int code = flr_cross(a, b, v[i], v[i + 1], q);
      // The first pass accepts only code 0. Codes 1 to 3 count in the second pass, so they decide
      // only when no edge gave a 0.
      if (!(code == 0 || (pass == 1 && code >= 1 && code <= 3))) continue;
      found = true;
      const double li = std::hypot(v[i + 1][0] - v[i][0], v[i + 1][1] - v[i][1]);
      // Lengths of 3 or less are not divided by or used for a direction; the height of vertex 0 is
      // returned instead. The same holds for the two tests below.
      if (li <= 3) return v[0][2];
      const double zq = v[i][2] + std::hypot(q[0] - v[i][0], q[1] - v[i][1]) * (v[i + 1][2] - v[i][2]) / li;
      const double l0 = std::hypot(q[0] - v[0][0], q[1] - v[0][1]);
      if (l0 <= 3) return v[0][2];
      const double lp = std::hypot(p[0] - v[0][0], p[1] - v[0][1]);
      if (lp <= 3) return v[0][2];
      z = v[0][2] + lp * (zq - v[0][2]) / l0;
    }
  }
  return z >= 0 ? std::trunc(z + 0.5) : std::trunc(z - 0.5);
}

// Writes one check result and returns 1 for level 2, otherwise 0. A null cell gives a record
// without location; a cell that is no node, panel or segment gives -1 and writes no record.
int flr_put_chkrsl(int16_t message, const int16_t* cell, int level, int16_t code, double value, int flag) {
  ChkrslRecord r{};
  put_field(r.group, sizeof r.group, "床形状");
  r.code = message;
  r.severity = static_cast<uint8_t>(level);
  r.category = static_cast<uint8_t>(flag);
  // Stored one higher than passed, so code 0 appears as number 1.
  r.number = static_cast<int16_t>(code + 1);
  r.value = static_cast<float>(value);
  if (cell) {
    const int x = cell[0], y = cell[1], z = cell[2];
    const IdSeg* c = calc_cell(x, y, z);
    char storey[8] = "";
    if (const ASeg* s = name_of(0, 0, z)) field_text(s->name, 5, storey);
    char location[160];
    const int kind = c ? c->kind : 0;
    if (kind == cell_kind::node || kind == cell_kind::panel) {
      // Nodes have odd indices and panels even ones, so node index 3 and panel index 4 both give
      // number 2.
      const int xn = kind == cell_kind::node ? (x + 1) / 2 : x / 2;
      const int yn = kind == cell_kind::node ? (y + 1) / 2 : y / 2;
      r.x_no = static_cast<int16_t>(xn), r.y_no = static_cast<int16_t>(yn);
      std::snprintf(location, sizeof location, "%s階,X方向%d,Y方向%d", storey, xn, yn);
    } else if (kind == cell_kind::segment) {
      char line[16] = "", text[32];
      const bool along_x = y % 2 != 0;
      // A segment along x lies on the line named by its y, and one along y on the line named by
      // its x; the names are read from the cells whose other indices are 0.
      const ASeg* s = along_x ? name_of(0, y, 0) : name_of(x, 0, 0);
      if (s) field_text(s->name, sizeof s->name, line);
      std::snprintf(text, sizeof text, along_x ? "X方向%s" : "Y方向%s", line);
      const int number = along_x ? x / 2 : y / 2;
      r.x_no = static_cast<int16_t>(along_x ? x / 2 : (x + 1) / 2);
      r.y_no = static_cast<int16_t>(along_x ? (y + 1) / 2 : y / 2);
      std::snprintf(location, sizeof location, "%s階,%s通り,%d番目", storey, text, number);
    } else {
      flr_logf("位置不正\n");
      return -1;
    }
    r.level = static_cast<int16_t>(z);
    put_field(r.location, sizeof r.location, location);
  }
  wfc_writ(F_CHKRSL, wfc_rcnt(F_CHKRSL), 1, &r);
  return level == 2 ? 1 : 0;
}

namespace {

// flr_slot_pieces; exact: the side's direction cosines are used as computed, where the floor
// step takes a component below 1e-5 as 0.
int slot_pieces(int d, int k, int first, int last, int x, int y, int z, bool exact) {
  FlrWork& w = flr_work();
  const int level = w.level_count;
  if (level < 0 || level >= kFlrLevels || k < 0 || k >= kFlrSides) return -2;
  int nodes[2][2];
  flr_panel_segment_nodes(x, y, nodes);
  const PSeg* lo = flr_panel_node_at(nodes[0][0], nodes[0][1], z);
  const PSeg* hi = flr_panel_node_at(nodes[1][0], nodes[1][1], z);
  const WlElm* e = flr_host().element(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
  const int n = !e ? 0 : e->N < kWlElmPieces ? e->N : kWlElmPieces;
  if (!lo || !hi || first < 0 || last < 0 || first >= n || last >= n) return -1;
  const PSeg* e0 = d == 0 ? lo : hi;
  const PSeg* e1 = d == 0 ? hi : lo;
  const double dx = e1->x - e0->x, dy = e1->y - e0->y;
  if (dx == 0 && dy == 0) {
    const int16_t cell[3] = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
    flr_put_chkrsl(61, cell, 2, 0, 0.0, 0);
    return -1;
  }
  const double t = std::atan2(dy, dx);
  double c = std::cos(t), s = std::sin(t);
  if (!exact && std::fabs(c) < 0.00001) c = 0;
  if (!exact && std::fabs(s) < 0.00001) s = 0;
  const double len = std::sqrt(dx * dx + dy * dy);
  const double dz = e1->z - e0->z;
  double slope = 0, cphi = 1, sphi = 0;
  // Below a plan length of 3 the side is treated as level, since the slope would come from
  // dividing by almost nothing.
  if (dz != 0 && len >= 3) {
    slope = dz / len;
    const double phi = std::atan2(dz, len);
    cphi = std::cos(phi), sphi = std::sin(phi);
  }
  const ElmPiece& pf = e->ELM[first];
  double o;
  if (d == 0) {
    o = pf.MP;
  } else {
    // In reverse, distances start at the far node, so the first piece's near end is what remains
    // of the side: 6000 - 4000 - 2000 = 0 for a piece of 2000 at MP 4000. A wall column's length
    // is taken as it stands, others are reduced to plan by the slope.
    const double plen = (pf.P & piece_flag::wall_column) ? pf.OT[0] : pf.OT[0] * cphi;
    o = flr_panel_round_away(len - pf.MP - plen);
  }
  const int count0 = w.zp_count;
  const int step = d == 0 ? 1 : -1;
  // A range that runs against the direction gives 0 or less here and is refused below.
  const int entries = (last - first) * step + 1;
  if (entries <= 0 || entries > kFlrEntries) return -1;
  FlrElsm& side = w.SKN[level].ELSM[k];
  double offs[kFlrEntries];
  for (int j = 0; j < entries; ++j) {
    const int i = first + j * step;
    const ElmPiece& p = e->ELM[i];
    const int32_t type = static_cast<int32_t>(p.P & piece_flag::kind_mask);
    int kind;
    if (type == 1) {
      o += p.OT[0];
      kind = 1;
    } else if (type == 2 || type == 4 || type == 0x800) {
      // Sloping lengths are reduced to plan and rounded piece by piece, so that each offset is the
      // running sum of the rounded lengths.
      o += flr_panel_round_away(p.OT[0] * cphi);
      kind = 2;
    } else {
      flr_logf("flr_slot_pieces: piece %d of (%d,%d,%d) type %X\n", i, x, y, z, static_cast<unsigned>(type));
      return -1;
    }
    FlrElA& a = side.EL_A[j];
    a = FlrElA{};
    a.elp[0] = static_cast<int16_t>(x), a.elp[1] = static_cast<int16_t>(y), a.elp[2] = static_cast<int16_t>(z);
    a.elp[3] = static_cast<int16_t>(i);
    a.p = type;
    // No outline vertex yet; wl_nsa sets it, and passes over entries where it stays negative.
    a.slm = -1;
    // With 5 points in the table and three pieces, the entries run 4-5, 5-6 and 6-7. This function
    // appends 5 and 6, and point 7 is the end node left to the caller.
    a.lp[0] = static_cast<int16_t>(count0 - 1 + j);
    a.lp[1] = static_cast<int16_t>(count0 + j);
    // Walking in reverse swaps the two end values of the piece.
    const double vl = p.MD_L[d == 0 ? 0 : 1], vr = p.MD_L[d == 0 ? 1 : 0];
    const double dir[3] = {c * cphi, s * cphi, sphi};
    for (int q = 0; q < 3; ++q) {
      // The signs decide whether an end moves out or in: positive values lengthen a piece of kind
      // 2 past both its points and shorten one of kind 1 between them. Values below 4 are taken as
      // 0.
      a.md_l_L[q] = vl < 4 ? 0.0 : vl * dir[q] * (kind == 2 ? -1 : 1);
      a.md_l_R[q] = vr < 4 ? 0.0 : vr * dir[q] * (kind == 1 ? -1 : 1);
    }
    offs[j] = o;
  }
  side.el_an = static_cast<int16_t>(entries);
  // Only joints between entries get a point. The last offset is not used, because the side ends at
  // its node and not at a summed length.
  for (int j = 0; j + 1 < entries; ++j) {
    const double h = flr_panel_round_away(offs[j] * slope);
    if (!append_point(e0->x + flr_panel_round_away(offs[j] * c), e0->y + flr_panel_round_away(offs[j] * s), e0->z + h)) return -2;
  }
  return 0;
}

}  // namespace

int flr_slot_pieces(int d, int k, int first, int last, int x, int y, int z) {
  return slot_pieces(d, k, first, last, x, y, z, false);
}

// Builds level 0 as a closed ring of sides round the panel. Points are appended at zp_count while
// the level count restarts at 0, so points left from an earlier panel would stay in the table.
int flr_outline(const int16_t cell[3]) {
  const bool mat_build = flr_host().mat_build;
  FlrWork& w = flr_work();
  w.level_count = 0;
  const int x0 = cell[0], y0 = cell[1], z = cell[2];
  const SSeg* panel = calc_cell_sseg(calc_cell(x0, y0, z));
  if (!panel) return -1;
  const int x1 = panel->ref_x_index, y1 = panel->ref_y_index;
  // The far corner addresses nodes beyond it: it must lie on the panel's own parity inside
  // the grid.
  if (x1 < x0 || y1 < y0 || x1 > calc_nx() - 3 || y1 > calc_ny() - 3 || (x1 - x0) % 2 != 0 || (y1 - y0) % 2 != 0)
    return -1;
  // Corner nodes lie one index outside the panel cells: cells (2, 2) to (4, 2) give nodes (1, 1),
  // (5, 1), (5, 3) and (1, 3).
  const int corners[4][2] = {{x0 - 1, y0 - 1}, {x1 + 1, y0 - 1}, {x1 + 1, y1 + 1}, {x0 - 1, y1 + 1}};
  for (int i = 0; i < 4; ++i) {
    const PSeg* p = flr_panel_node_at(corners[i][0], corners[i][1], z);
    if (!p) return -1;
    w.corners[i][0] = p->x, w.corners[i][1] = p->y, w.corners[i][2] = p->z;
  }
  FlrSkn& lv = w.SKN[0];
  const PSeg* start = flr_panel_node_at(x0 - 1, y0 - 1, z);
  if (!append_point(start->x, start->y, start->z)) return -2;
  lv.mpn = 0;
  lv.ELSM[0].lp[0] = static_cast<int16_t>(w.zp_count - 1);
  int k = 0;
  std::vector<std::array<int, 5>> walk;  // cell x, y, direction, node x, y
  // The four runs follow each other round the panel, the last two with falling indices and
  // therefore in direction 1. For a single cell (2, 2) the segments are (2, 1), (3, 2), (2, 3) and
  // (1, 2), and the walk returns to node (1, 1).
  for (int x = x0; x <= x1; x += 2) walk.push_back({x, y0 - 1, 0, x + 1, y0 - 1});
  for (int y = y0; y <= y1; y += 2) walk.push_back({x1 + 1, y, 0, x1 + 1, y + 1});
  for (int x = x1; x >= x0; x -= 2) walk.push_back({x, y1 + 1, 1, x - 1, y1 + 1});
  for (int y = y1; y >= y0; y -= 2) walk.push_back({x0 - 1, y, 1, x0 - 1, y - 1});
  for (const auto& s : walk) {
    const IdSeg* c = calc_cell(s[0], s[1], z);
    if (!c) return -1;
    // A segment with this flag adds neither side nor point, so the next side begins at the last
    // point written.
    if (c->flags & kMergedAway) continue;
    const WlElm* e = flr_host().element(static_cast<int16_t>(s[0]), static_cast<int16_t>(s[1]), static_cast<int16_t>(z));
    const int n = !e ? 0 : e->N < kWlElmPieces ? e->N : kWlElmPieces;
    // A segment that is not merged away must carry at least one piece; wl_nsa reports the failure
    // as a side without a member.
    if (n == 0) return -1;
    const int r = s[2] == 0 ? slot_pieces(0, k, 0, n - 1, s[0], s[1], z, mat_build)
                            : slot_pieces(1, k, n - 1, 0, s[0], s[1], z, mat_build);
    if (r < 0) return r;
    const PSeg* after = flr_panel_node_at(s[3], s[4], z);
    if (!after) return -1;
    // The end node goes in directly after slot_pieces, as the last entry already refers to this
    // index; any point put in between would shift it.
    if (!append_point(after->x, after->y, after->z)) return -2;
    FlrElsm& side = lv.ELSM[k];
    side.p = static_cast<int16_t>(s[2]);
    side.offset = 0;
    side.elp[0] = static_cast<int16_t>(s[0]), side.elp[1] = static_cast<int16_t>(s[1]), side.elp[2] = static_cast<int16_t>(z);
    side.lp[1] = static_cast<int16_t>(w.zp_count - 1);
    side.wn[1] = static_cast<int16_t>(k + 1);
    // The next side's start is written ahead of time, so one slot has to stay free and a level
    // holds at most kFlrSides - 1 sides.
    if (k + 1 >= kFlrSides) return -2;  // no room for the next side's start
    lv.ELSM[k + 1].lp[0] = static_cast<int16_t>(w.zp_count - 1);
    lv.ELSM[k + 1].wn[0] = static_cast<int16_t>(k);
    ++k;
    if (w.zp_count > kZpLimit - 1) return -2;
  }
  if (k == 0) return -1;
  lv.mpn = static_cast<int16_t>(k);
  lv.ELSM[0].wn[0] = static_cast<int16_t>(k - 1);
  lv.ELSM[k - 1].wn[1] = 0;
  // The walk has appended the first node a second time. The side is closed onto point 0's index,
  // while its last entry keeps the index of the duplicate, which has the same coordinates.
  lv.ELSM[k - 1].lp[1] = lv.ELSM[0].lp[0];
  w.level_count = 1;
  if (w.zp_count >= kFlrOutlinePoints) return -2;
  // The mat slab lies on its nodes as they stand.
  if (mat_build) return 0;
  // Puts the points on the surface through the four corner nodes, replacing the heights that came
  // from the nodes and slopes along the sides.
  for (int i = 0; i < w.zp_count; ++i) {
    const double p[2] = {static_cast<double>(w.ZP[i].x), static_cast<double>(w.ZP[i].y)};
    w.ZP[i].z = static_cast<int32_t>(flr_point_height(p, 4, w.corners));
  }
  return 0;
}

int flr_member_ends(int level, int side, int entry, double out[4]) {
  const FlrElA* a = flr_entry(level, side, entry);
  if (!a) return 0;
  const FlrWork& w = flr_work();
  const FlrPoint& p0 = w.ZP[a->lp[0]];
  const FlrPoint& p1 = w.ZP[a->lp[1]];
  const double s[2] = {p0.x + a->md_l_L[0], p0.y + a->md_l_L[1]};
  const double e[2] = {p1.x + a->md_l_R[0], p1.y + a->md_l_R[1]};
  // An end this close to the other gives no usable edge; wl_nsa drops the entry from the outline
  // on 0.
  if (std::hypot(e[0] - s[0], e[1] - s[1]) <= 3) {
    flr_logf("flr_member_ends: (%d,%d,%d) too short\n", level, side, entry);
    return 0;
  }
  out[0] = s[0], out[1] = s[1], out[2] = e[0], out[3] = e[1];
  return 1;
}

int flr_member_ends_int(int level, int side, int entry, int32_t out[6]) {
  const FlrElA* a = flr_entry(level, side, entry);
  if (!a) return 0;
  const FlrWork& w = flr_work();
  const FlrPoint& p0 = w.ZP[a->lp[0]];
  const FlrPoint& p1 = w.ZP[a->lp[1]];
  const int32_t s[3] = {p0.x, p0.y, p0.z}, e[3] = {p1.x, p1.y, p1.z};
  for (int k = 0; k < 3; ++k) {
    // The points are whole numbers, so only the offset needs rounding before it is added.
    out[k] = s[k] + flr_panel_round_away(a->md_l_L[k]);
    out[3 + k] = e[k] + flr_panel_round_away(a->md_l_R[k]);
  }
  return 0;
}

// Measures the piece from the segment's lower node, whatever the walking direction, and swaps the
// ends at the close for direction 1. A level piece along x with MP 500 and length 3000 from a node
// at 0 runs from 500 to 3500, or from 3500 to 500 in reverse.
int flr_piece_ends(int d, int level, int side, int entry, int32_t out[6]) {
  const FlrElA* a = flr_entry(level, side, entry);
  if (!a) return 0;
  int nodes[2][2];
  flr_panel_segment_nodes(a->elp[0], a->elp[1], nodes);
  const PSeg* pa = flr_panel_node_at(nodes[0][0], nodes[0][1], a->elp[2]);
  const PSeg* pb = flr_panel_node_at(nodes[1][0], nodes[1][1], a->elp[2]);
  const WlElm* e = flr_host().element(a->elp[0], a->elp[1], a->elp[2]);
  // Only the pieces in use: one beyond them holds no member, whatever the element's room.
  if (!e || !pa || !pb || a->elp[3] < 0 || a->elp[3] >= kWlElmPieces || a->elp[3] >= e->N) return 0;
  const double dx = pb->x - pa->x, dy = pb->y - pa->y, dz = pb->z - pa->z;
  if (std::fabs(dx) <= 0.1 && std::fabs(dy) <= 0.1) return 0;
  const double t = std::atan2(dy, dx);
  const double plan = std::sqrt(dx * dx + dy * dy);
  double s = 0, cphi = 1;
  // A height difference of up to 1 counts as level, so both ends then take the lower node's
  // height.
  if (std::fabs(dz) > 1) s = dz / plan, cphi = std::cos(std::atan2(dz, plan));
  const ElmPiece& p = e->ELM[a->elp[3]];
  const double m = p.MP, n = m + p.OT[0] * cphi;
  const double u[3] = {std::cos(t), std::sin(t), s};
  const double base[3] = {static_cast<double>(pa->x), static_cast<double>(pa->y), static_cast<double>(pa->z)};
  int32_t st[3], en[3];
  for (int k = 0; k < 3; ++k) st[k] = flr_panel_round_away(base[k] + m * u[k]), en[k] = flr_panel_round_away(base[k] + n * u[k]);
  for (int k = 0; k < 3; ++k) {
    out[k] = d == 0 ? st[k] : en[k];
    out[3 + k] = d == 0 ? en[k] : st[k];
  }
  return 0;
}

int wl_nsa(const int16_t cell[3], int mat) {
  FlrWork& w = flr_work();
  const IdSeg* pc = calc_cell(cell[0], cell[1], cell[2]);
  const SSeg* panel = calc_cell_sseg(pc);
  // flr_outline fills level 0, so the level count has to be 0 on entry for the cell and slab
  // number set here to land on the same level.
  FlrSkn& first = w.SKN[w.level_count < kFlrLevels ? w.level_count : 0];
  for (int k = 0; k < 3; ++k) first.c[k] = cell[k];
  // A slab number of 0 means that nothing is divided: each member then gets a request with only
  // its own line.
  first.lst = !panel ? 0 : mat != 0 ? sseg_mat_slab(*panel, 0) : panel->strip_slab[0];
  const int r = flr_outline(cell);
  flr_logf("wl_nsa() p(%d,%d,%d)\n", cell[0], cell[1], cell[2]);
  if (r == -1) {
    flr_logf("床分割エラー！部材の無い辺がある\n");
    flr_put_chkrsl(61, cell, 2, 0, 0.0, 0);
    return -1;
  }
  if (r == -2) {
    flr_put_chkrsl(53, cell, 2, 0, 0.0, 0);
    flr_logf("zp..xcnt(%d) over...\n", w.zp_count);
    return -1;
  }
  if (pc && (pc->flags & (mat != 0 ? panel_flag::lower_slab_pieces : panel_flag::small_beams))) {
    flr_logf("WL_FSSB\n");
    WL_FSSB(cell, mat);
    flr_logf("WL_FSSB ENS\n");
  }
  static PolyPt verts[kFlrMaxVertices + 2];
  static uint8_t edge_flags[kFlrMaxVertices + 2];
  static double starts[kFlrSides][3];
  static int32_t polygon[kZpLimit][3];
  // Reused from panel to panel: the outline and face points whose areas are summed.
  static std::vector<CmqPt> area_points;
  static std::vector<PolyPt> face;
  std::memset(edge_flags, 0, sizeof edge_flags);
  // Read after WL_FSSB, so the loop covers the levels as they stand after that call.
  const int levels = w.level_count < kFlrLevels ? w.level_count : kFlrLevels;
  for (int l = 0; l < levels; ++l) {
    FlrSkn& lv = w.SKN[l];
    if (lv.mpn == 0) continue;
    const int sides = lv.mpn < kFlrSides ? lv.mpn : kFlrSides;
    for (int s = 0; s < sides; ++s) {
      // Side starts, not all joints, span the surface from which the heights of inner face points
      // are taken.
      const FlrPoint& p = w.ZP[lv.ELSM[s].lp[0]];
      starts[s][0] = p.x, starts[s][1] = p.y, starts[s][2] = p.z;
    }
    int xcnt = 0;
    for (int s = 0; s < sides; ++s) {
      const int entries = lv.ELSM[s].el_an < kFlrEntries ? lv.ELSM[s].el_an : kFlrEntries;
      for (int e = 0; e < entries; ++e) {
        double ends[4];
        FlrElA& a = lv.ELSM[s].EL_A[e];
        if (flr_member_ends(l, s, e, ends) == 0) {
          flr_logf("EROROEERR----- Zero\n");
          a.slm = -1;
          continue;
        }
        verts[xcnt] = PolyPt{ends[0], ends[1]};
        // The next entry overwrites this end with its own start, so an outline edge runs from one
        // entry's start to the next one's. Only the last end survives, one place past the counted
        // vertices.
        verts[xcnt + 1] = PolyPt{ends[2], ends[3]};
        a.slm = static_cast<int16_t>(xcnt);
        ++xcnt;
        if (xcnt >= kFlrOutlinePoints) {
          flr_put_chkrsl(53, cell, 2, 0, 0.0, 0);
          flr_logf("xcnt(%d) over...\n", xcnt);
          return -1;
        }
      }
    }
    if (xcnt == 0) continue;
    double area = 0, sum = 0;
    if (lv.lst != 0) {
      flr_logf("CNT(%d)\n", xcnt);
      for (int i = 0; i < xcnt; ++i) flr_logf("^^^^^^^^(%.1f,%.1f)[%d]\n", verts[i].x, verts[i].y, edge_flags[i]);
      // The split has to come before poly_pieces, which is given only an edge and looks up the
      // face belonging to it.
      poly_split(verts, edge_flags, xcnt);
      area_points.resize(static_cast<size_t>(xcnt));
      for (int i = 0; i < xcnt; ++i) area_points[i] = CmqPt{verts[i].x, verts[i].y, 0};
      area = cmq_poly_area(static_cast<int16_t>(xcnt), area_points.data());
    }
    for (int s = 0; s < sides; ++s) {
      const int entries = lv.ELSM[s].el_an < kFlrEntries ? lv.ELSM[s].el_an : kFlrEntries;
      for (int e = 0; e < entries; ++e) {
        const FlrElA& a = lv.ELSM[s].EL_A[e];
        if (a.slm < 0) continue;
        if (lv.lst == 0) {
          const FlrPoint& p0 = w.ZP[a.lp[0]];
          const FlrPoint& p1 = w.ZP[a.lp[1]];
          polygon[0][0] = p0.x, polygon[0][1] = p0.y, polygon[0][2] = p0.z;
          polygon[1][0] = p1.x, polygon[1][1] = p1.y, polygon[1][2] = p1.z;
          YK_KJNEW(l, s, e, 2, polygon, mat);
          continue;
        }
        const PolyPt& va = verts[a.slm];
        // The last entry's edge closes the outline back to vertex 0.
        const PolyPt& vb = verts[a.slm + 1 < xcnt ? a.slm + 1 : 0];
        flr_logf("NK_LDG START\n");
        int g = poly_pieces(va, vb, face);
        double piece_area = 0;
        if (g >= 3) {
          area_points.resize(static_cast<size_t>(g));
          for (int i = 0; i < g; ++i) area_points[i] = CmqPt{face[i].x, face[i].y, 0};
          piece_area = cmq_poly_area(static_cast<int16_t>(g), area_points.data());
        }
        flr_logf("NK_LDG END\n");
        if (g < 3) continue;
        if (g > kZpLimit) {  // more face points than a request can carry
          flr_put_chkrsl(53, cell, 2, 0, 0.0, 0);
          continue;
        }
        int32_t ends[6];
        flr_member_ends_int(l, s, e, ends);
        // The first two points are the member's own ends rather than the outline edge, since
        // YK_KJNEW may take them as the load line.
        for (int k = 0; k < 3; ++k) polygon[0][k] = ends[k], polygon[1][k] = ends[3 + k];
        for (int i = 2; i < g; ++i) {
          const double p[2] = {face[i].x, face[i].y};
          polygon[i][0] = truncate(face[i].x);
          polygon[i][1] = truncate(face[i].y);
          polygon[i][2] = static_cast<int32_t>(flr_point_height(p, sides, starts));
        }
        // A face of 32 points or more gets no division record, but its load is still made below.
        if (g < 32) flr_append_slc((a.p & flr_type::column) ? 0 : 1, g, polygon, mat);
        // Area counts only when the load was made, so a failed entry shows up as a shortfall in
        // the check below.
        if (YK_KJNEW(l, s, e, g, polygon, mat) == 0) sum += piece_area;
      }
    }
    if (lv.lst != 0) {
      flr_logf("========>>>>>>>>>>(%f)\n", std::fabs(area - sum));
      // The faces together should cover the outline to within 6400: an area of 24000000 with a sum
      // of 23993000 is 7000 short and is reported, 6000 short is not. This only reports; loads
      // already added stay and the result is still 0.
      if (sum + 6400 < area || area < sum - 6400) {
        flr_logf("mes 53 err....\n");
        flr_put_chkrsl(53, cell, 2, 0, 0.0, 0);
      }
    }
  }
  return 0;
}
