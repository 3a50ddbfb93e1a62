// Slab loads on members.
#include "calculation/driver/cmq_slab_loads.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "calculation/driver/bmf_formulas.h"
#include "calculation/driver/cmq_members.h"
#include "calculation/driver/list_cache.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ftkyopi.h"
#include "common/tables/kw_bts.h"

namespace {

// Turns the floor panel beside a member into additions to that member's girder or column load
// record and to its ground companion. cmq_side_frame brings the panel into the member's own axes;
// cmq_side_member packs that frame into a MemberLoadPolygon and hands it to cmq_side_girder or
// cmq_side_column, with a second pass for an offset strip. The transfer routines instead put the
// end reaction of a small beam onto its receiver, and cmq_side_a, cmq_side_b and cmq_side_c add
// one finished record to another by a factor. The state kept here holds the girder cache, which
// lasts until cmq_reset_floor_loads.
CmqFloorState g_floor;

constexpr double kNoExtent = 1e-9;  // m: an edge this short along the member carries no line load
// The -1 that cmq_angle returns for a segment of no length is below this too, so a missing
// direction causes no turn.
constexpr double kCmqSlabLoadsNoTurn = 0.0001;  // degrees: a smaller angle is not turned

// The load fields of one source: its three end pairs and its row.
struct SourceFields {
  float (*K)[2];
  float (*J)[2];
  float (*S)[2];
  int row;
};

// The bit of value 2 in source selects the CS fields and row 2, otherwise the S_ fields and row 1
// apply. The pointers reach into o and are valid only as long as that record.
SourceFields fields_of(KwKjgw& o, uint8_t source) {
  if (source & 2) return {&o.CSK, &o.CSJ, &o.CSS, 2};
  return {&o.S_K, &o.S_J, &o.S_S, 1};
}

// The row arrays of a load record or of its ground companion.
template <typename Rec>
void cmq_slab_loads_add_row(Rec& o, int row, const CmqResult& r, double f) {
  o.C[row][0] += static_cast<float>(r.ci * f);
  o.C[row][1] += static_cast<float>(r.cj * f);
  o.Q[row][0] += static_cast<float>(r.qi * f);
  o.Q[row][1] += static_cast<float>(r.qj * f);
  o.M[row] += static_cast<float>(r.m0 * f);
}

void add_pair(float (&pair)[2], const CmqResult& r, double f) {
  pair[0] += static_cast<float>(-r.qi * f);
  pair[1] += static_cast<float>(r.qj * f);
}

// The span additions: the six values of a unit load times K, J and S into the source's
// pairs and row, times S into the snow row, and times wG into the ground record.
void span_additions(KwKjgw& o, KwKjgwSat* g, uint8_t source, const CmqResult& r, const SlabLoadValues& v,
                    double wG) {
  const SourceFields f = fields_of(o, source);
  add_pair(*f.K, r, v.K);
  add_pair(*f.J, r, v.J);
  add_pair(*f.S, r, v.S);
  cmq_slab_loads_add_row(o, f.row, r, v.K);
  cmq_slab_loads_add_row(o, 3, r, v.S);
  if (g) {
    add_pair(g->END, r, wG);
    cmq_slab_loads_add_row(*g, 0, r, wG);
  }
}

// The three slab values of a source times R into the column record o.
void column_additions(KwKjcw& o, uint8_t source, double R, const SlabLoadValues& v) {
  (source & 2 ? o.CSK : o.S_K) += static_cast<float>(R * v.K);
  (source & 2 ? o.CSJ : o.S_J) += static_cast<float>(R * v.J);
  (source & 2 ? o.CSS : o.S_S) += static_cast<float>(R * v.S);
}

struct Loads {
  SlabLoadValues v;
  double wG = 0;
};

// SLAB_NO counts from 1 and the list index from 0, so callers first rule out numbers below 1.
Loads slab_values(const MemberLoadPolygon& m, int32_t bts, int mat) {
  Loads l;
  cmq_slab_loads(m.SLAB_NO - 1, cmq_slab_unit_weight(m.STOREY_TOP, mat), cmq_state().snow, l.v, l.wG, bts);
  return l;
}

void to_metres(double line[4]) {
  for (int k = 0; k < 4; ++k) line[k] *= 0.001;
}

// The vertices in m, x moved by shift (mm).
int metres(const MemberLoadPolygon& m, double shift, CmqPt* poly) {
  // The clamp keeps the count within the caller's array; a negative NPT gives an empty polygon.
  const int n = std::clamp<int>(m.NPT, 0, kMemberLoadVertices);
  for (int i = 0; i < n; ++i) poly[i] = CmqPt{shift * 0.001 + m.PTS[i][0] * 0.001, m.PTS[i][1] * 0.001, 0};
  return n;
}

// The reaction a side without member hands on at its end BYTE_A, per unit load, when it
// carries a slab; and its small beam's own weight share.
struct SmallBeamEnd {
  bool slab = false;
  Loads l;
  double R = 0;
  double weight = 0;
};

SmallBeamEnd small_beam_end(const MemberLoadPolygon& m, int32_t bts, int mat) {
  SmallBeamEnd e;
  // The base runs from 0 to vertex 1, so this x is the span for both the slab reaction and the
  // beam's own weight.
  const double x = m.PTS[1][0] * 0.001;
  if (m.SLAB_NO >= 1) {
    e.slab = true;
    e.l = slab_values(m, bts, mat);
    CmqPt poly[kMemberLoadVertices];
    const int n = metres(m, 0, poly);
    const CmqPt span[2] = {{0, 0, 0}, {x, 0, 0}};
    CmqResult r{};
    cmq_integrate(n, 1.0, span, poly, r);
    // Reaction under a unit load; the transfer routines multiply it by K, J, S and wG.
    e.R = m.BYTE_A == 0 ? -r.qi : r.qj;
  }
  // Done without a slab as well, because the small beam's weight still reaches the receiver.
  cmq_small_beam_share(x, m.STOREY_TOP, m.GIRDER_NO - 1, e.weight);
  return e;
}

CmqPt cmq_slab_loads_point(const int32_t p[3]) {
  return CmqPt{static_cast<double>(p[0]), static_cast<double>(p[1]), static_cast<double>(p[2])};
}

// Whole millimetres: 0.01 away from zero, then the fraction dropped.
int32_t whole_mm(double v) { return static_cast<int32_t>(v >= 0 ? v + 0.01 : v - 0.01); }


// The strip between the member line and the line y = -offset over the loaded stretch.
void strip(MemberLoadPolygon& m, int16_t offset) {
  // Vertices 0 and 1 stay. A stretch from 0 to 4000 with offset 150 gives (0,0), (4000,0),
  // (4000,-150), (0,-150): a positive offset has negative ordinates, so on a girder the strip is
  // deducted.
  m.NPT = 4;
  m.PTS[2][0] = m.PTS[1][0], m.PTS[2][1] = -offset;
  m.PTS[3][0] = m.PTS[0][0], m.PTS[3][1] = -offset;
}

}  // namespace

CmqFloorState& cmq_floor_state() { return g_floor; }

// Until this runs, cmq_girder_values keeps serving the sections it has cached, even if the girder
// list has changed since.
void cmq_reset_floor_loads() { g_floor = CmqFloorState{}; }

// With mat set the storey plays no part: the slab concrete comes from the first FTKYOPI record,
// and an empty table gives 0.
double cmq_slab_unit_weight(int storey_top, int mat) {
  if (!mat) return cmq_level_unit_weight(storey_top, CmqConcrete::slabs);
  if (wfc_rcnt(F_FTKYOPI) < 1) return 0.0;
  FtkyopiRecord s{};
  wfc_read(F_FTKYOPI, 0, 1, &s);
  return cmq_unit_weight(s.slab_concrete);
}

// bts counts from 1. Zero or a number past the table leaves wG at 0, so no ground load arises.
int cmq_slab_loads(int32_t index, double gamma, const CmqSnow& snow, SlabLoadValues& out, double& wG, int32_t bts) {
  cmq_slab_values(index, gamma, snow, out);
  wG = 0;
  if (bts >= 1 && bts <= wfc_rcnt(F_KW_BTS)) {
    KwBtsRecord b{};
    wfc_read(F_KW_BTS, bts - 1, 1, &b);
    wG = b.sigma_m + b.uplift / 1000.0;  // the contact pressure and the panel's own load share
  }
  return 0;
}

float cmq_girder_values(int32_t index, double X, double& depth_below, double& width) {
  depth_below = width = 0;
  if (index < 0 || index >= wfc_rcnt(F_GLIST)) return 0.0f;
  bool found = false;
  // On a miss the entry handed back is filled from the list, and later calls for this index can
  // skip the read. The first call also reads its results from the float entry, so it returns the
  // same figures as later ones.
  GirderCacheEntry* e = list_cache_find(g_floor.girders, index, found);
  if (!found) {
    GlistRecord g{};
    wfc_read(F_GLIST, index, 1, &g);
    const CmqBeamSection s = cmq_beam_section(g);
    e->finish = static_cast<float>(s.finish);
    e->depth_below = static_cast<float>(s.depth_below);
    e->width = static_cast<float>(s.width);
  }
  depth_below = e->depth_below;
  width = e->width;
  return X == 0 ? 0.0f : e->finish;  // the span cancels out of the factor, unless it is 0
}

int cmq_small_beam_share(double X, int storey_top, int32_t index, double& P) {
  CmqBeamSection s;
  s.finish = cmq_girder_values(index, X, s.depth_below, s.width);
  P = cmq_small_beam_weight(X, s, cmq_level_unit_weight(storey_top, CmqConcrete::beams));
  return 0;
}

int cmq_side_girder(const MemberLoadPolygon& m, double line[4], int32_t bts, int mat) {
  if (m.SLAB_NO < 1 || !m.OUT.girder) return 0;
  // Converts the caller's array in place, so each call needs a fresh copy in millimetres.
  to_metres(line);
  const Loads l = slab_values(m, bts, mat);
  const SlabLoadValues& v = l.v;
  CmqPt poly[kMemberLoadVertices];
  // The vertices count from the start of the loaded stretch, and POS moves them to their place on
  // the member. The edge in line is already in member coordinates and is not shifted.
  const int n = metres(m, m.POS, poly);
  const double L = m.LEN * 0.001;
  const CmqPt span[2] = {{0, 0, 0}, {L, 0, 0}};
  KwKjgw& o = *m.OUT.girder;
  KwKjgwSat* g = m.GROUND.girder;
  const double edge = std::hypot(line[0] - line[2], line[1] - line[3]);
  const bool edge_load = m.BYTE_B > 0 && m.LINE_W > 0;
  if (m.BYTE_A == 0) {
    CmqResult r{};
    cmq_integrate(n, 1.0, span, poly, r);
    span_additions(o, g, m.SOURCE, r, v, l.wG);
    const double dx = line[0] - line[2];
    // An edge square to the member has no length along it to spread its load over.
    if (m.NPT > 3 && edge_load && std::fabs(dx) >= kNoExtent) {
      BeamLoad ld{};
      // Spreads the load of a slanted edge over its length along the member without changing the
      // total. An edge with dx = 3 and dy = 4 is 5 m long; with LINE_W = 1200 it gives 5 / 3 * 1.2
      // = 2.0 per metre over 3 m, which is 6 = 5 * 1.2.
      ld.w = edge / std::fabs(dx) * 0.001 * m.LINE_W;
      ld.k1 = 1.0;
      ld.span = L;
      // The edge runs right to left like the polygon's top, so its second point is the left end.
      ld.start = line[2];
      ld.len = std::fabs(dx);
      CmqResult e{};
      bmf_part_uniform(ld, e);
      add_pair(o.T_K, e, 1.0);
      add_pair(o.T_KE, e, 1.0);
      cmq_slab_loads_add_row(o, 4, e, 1.0);
      cmq_slab_loads_add_row(o, 5, e, 1.0);
    }
    return 0;
  }
  if (m.BYTE_A > 2) return 0;
  const int at = m.BYTE_A - 1;  // the fixed end
  CantResult c{};
  cmq_cant_integrate(n, 1.0, span, poly, c);
  // Only the fixed end receives pairs and shears; the root moment goes into M, and C stays
  // untouched.
  const SourceFields f = fields_of(o, m.SOURCE);
  (*f.K)[at] += static_cast<float>(c.q * v.K);
  (*f.J)[at] += static_cast<float>(c.q * v.J);
  (*f.S)[at] += static_cast<float>(c.q * v.S);
  o.Q[f.row][at] += static_cast<float>(c.q * v.K);
  o.M[f.row] += static_cast<float>(c.m * v.K);
  o.Q[3][at] += static_cast<float>(c.q * v.S);
  o.M[3] += static_cast<float>(c.m * v.S);
  if (m.NPT > 2 && edge_load) {
    BeamLoad ld{};
    // The whole edge load acts as one point load at the far base vertex: a 2 m edge with LINE_W =
    // 1500 gives 3.0.
    ld.pc = edge * m.LINE_W * 0.001;
    ld.e = n > 1 ? poly[1].x : 0.0;
    CantResult p{};
    bmf_cant_point(ld, p);
    o.T_K[at] += static_cast<float>(p.q);
    o.T_KE[at] += static_cast<float>(p.q);
    for (int row = 4; row <= 5; ++row) {
      o.Q[row][at] += static_cast<float>(p.q);
      o.M[row] += static_cast<float>(p.m);
    }
  }
  if (g) {
    g->END[at] += static_cast<float>(c.q * l.wG);
    g->Q[0][at] += static_cast<float>(c.q * l.wG);
    g->M[0] += static_cast<float>(c.m * l.wG);
  }
  return 0;
}

int cmq_side_column(const MemberLoadPolygon& m, double line[4], int32_t bts, int mat) {
  to_metres(line);
  if (m.SLAB_NO < 1 || !m.OUT.column) return 0;
  const Loads l = slab_values(m, bts, mat);
  CmqPt poly[kMemberLoadVertices];
  const int n = metres(m, 0, poly);
  double A = cmq_poly_area(static_cast<int16_t>(n), poly);
  // The area itself has no sign, so BYTE_B marks a strip that is to be deducted.
  if (m.BYTE_B != 0) A = -A;
  KwKjcw& o = *m.OUT.column;
  column_additions(o, m.SOURCE, A, l.v);
  // BYTE_A tells here whether an edge is loaded, not which end is fixed as in cmq_side_girder. A
  // column takes totals, so the full edge length counts and nothing is spread.
  if (m.NPT > 3 && m.BYTE_A > 0 && m.LINE_W > 0) {
    const double F = std::hypot(line[0] - line[2], line[1] - line[3]) * 0.001 * m.LINE_W;
    o.T_K += static_cast<float>(F);
    o.T_KE += static_cast<float>(F);
  }
  if (m.GROUND.column) m.GROUND.column->VALUE += static_cast<float>(A * l.wG);
  return 0;
}

int cmq_transfer_girder(const MemberLoadPolygon& m, KwKjgw& end, int32_t bts, KwKjgwSat* end_ground, int mat) {
  const SmallBeamEnd e = small_beam_end(m, bts, mat);
  // POS is compared in whole millimetres: 0 is end i, LEN is end j, and anything else lies inside
  // the member.
  const int at = m.POS == 0 ? 0 : m.POS == m.LEN ? 1 : -1;
  if (at < 0) {
    if (!m.OUT.girder) return 0;
    KwKjgw& o = *m.OUT.girder;
    BeamLoad ld{};
    ld.span = m.LEN * 0.001;
    ld.start = m.POS * 0.001;
    CmqResult r{};
    if (e.slab) {
      ld.p = e.R;
      bmf_point(ld, r);
      span_additions(o, m.GROUND.girder, m.SOURCE, r, e.l.v, e.l.wG);
    }
    // Same position, new load: the own weight goes to B_D and row 0, apart from the slab's fields.
    ld.p = e.weight;
    bmf_point(ld, r);
    add_pair(o.B_D, r, 1.0);
    cmq_slab_loads_add_row(o, 0, r, 1.0);
    return 0;
  }
  // A load at an end passes straight into the support, so it goes into the end's pairs and no
  // moment or shear row changes. The return value 1 tells the caller that this record was used.
  if (e.slab) {
    const SourceFields f = fields_of(end, m.SOURCE);
    (*f.K)[at] += static_cast<float>(e.R * e.l.v.K);
    (*f.J)[at] += static_cast<float>(e.R * e.l.v.J);
    (*f.S)[at] += static_cast<float>(e.R * e.l.v.S);
    if (end_ground) end_ground->END[at] += static_cast<float>(e.R * e.l.wG);
  }
  end.B_D[at] += static_cast<float>(e.weight);
  return 1;
}

int cmq_transfer_column(const MemberLoadPolygon& m, KwKjcw& end, int32_t bts, KwKjcwSat* end_ground, int mat) {
  const SmallBeamEnd e = small_beam_end(m, bts, mat);
  const bool at_end = m.POS == 0 || m.POS == m.LEN;
  // The record and its ground companion are chosen by the same test, so both shares land on the
  // same member.
  KwKjcw* o = at_end ? &end : m.OUT.column;
  KwKjcwSat* g = at_end ? end_ground : m.GROUND.column;
  if (!o) return 0;
  if (e.slab) {
    column_additions(*o, m.SOURCE, e.R, e.l.v);
    if (g) g->VALUE += static_cast<float>(e.R * e.l.wG);
  }
  if (!at_end) {
    o->B_D += static_cast<float>(e.weight);
    return 0;
  }
  if (o->B_D == 0) o->B_D = static_cast<float>(e.weight);  // a second end of the same column does not add again
  return 1;
}

namespace {

// cmq_side_b walks this list, so a new end pair must be entered here to be carried over. The
// moment and shear rows are handled by add_rows.
constexpr float(KwKjgw::*kGirderPairs[])[2] = {&KwKjgw::B_D, &KwKjgw::S_K, &KwKjgw::S_J, &KwKjgw::S_S, &KwKjgw::CSK,
                                               &KwKjgw::CSJ, &KwKjgw::CSS, &KwKjgw::T_K, &KwKjgw::T_KE};
constexpr float KwKjcw::*kColumnValues[] = {&KwKjcw::B_D, &KwKjcw::S_K, &KwKjcw::S_J, &KwKjcw::S_S, &KwKjcw::CSK,
                                            &KwKjcw::CSJ, &KwKjcw::CSS, &KwKjcw::T_K, &KwKjcw::T_KE};

void scaled_add(float& t, float s, double f) { t += static_cast<float>(f * s); }

template <typename Rec>
void add_rows(Rec& target, const Rec& source, double f) {
  for (int row = 0; row < kKjwRows; ++row) {
    for (int k = 0; k < 2; ++k) {
      scaled_add(target.C[row][k], source.C[row][k], f);
      scaled_add(target.Q[row][k], source.Q[row][k], f);
    }
    scaled_add(target.M[row], source.M[row], f);
  }
}

}  // namespace

// Carries end reactions only, without rows. The ground part needs both ground records; if either
// is null it is left out.
void cmq_side_b(KwKjgw& target, const KwKjgw& source, double f, KwKjgwSat* target_ground,
                const KwKjgwSat* source_ground) {
  for (auto pair : kGirderPairs)
    for (int k = 0; k < 2; ++k) scaled_add((target.*pair)[k], (source.*pair)[k], f);
  if (target_ground && source_ground)
    for (int k = 0; k < 2; ++k) scaled_add(target_ground->END[k], source_ground->END[k], f);
}

// Includes cmq_side_b, so calling both for one source would add its end pairs twice.
void cmq_side_a(KwKjgw& target, const KwKjgw& source, double f, KwKjgwSat* target_ground,
                const KwKjgwSat* source_ground) {
  cmq_side_b(target, source, f, target_ground, source_ground);
  add_rows(target, source, f);
  if (target_ground && source_ground) add_rows(*target_ground, *source_ground, f);
}

void cmq_side_c(KwKjcw& target, const KwKjcw& source, double f, KwKjcwSat* target_ground,
                const KwKjcwSat* source_ground) {
  for (auto value : kColumnValues) scaled_add(target.*value, source.*value, f);
  if (target_ground && source_ground) scaled_add(target_ground->VALUE, source_ground->VALUE, f);
}

MemberLoadPolygon cmq_side_polygon(const CmqSideFrame& f, double x0) {
  MemberLoadPolygon m{};
  const int n = std::min(f.n, kMemberLoadVertices);
  // Vertices count from x0; cmq_side_member passes the same x0 on as POS, which puts them back in
  // place.
  for (int i = 0; i < n; ++i) m.PTS[i][0] = f.v[i].x - x0, m.PTS[i][1] = f.v[i].y;
  m.NPT = static_cast<int16_t>(n);
  m.SOURCE = static_cast<uint8_t>(cmq_load_mode());
  return m;
}

void cmq_side_frame(const FloorLoadRequest& rq, int n, bool reverse, CmqSideFrame& f) {
  f = CmqSideFrame{};
  n = std::clamp(n, 0, kZpLimit);
  f.n = n;
  CmqPt pts[kZpLimit + 2];
  // The member's start becomes the origin because the turns below are about axes through it.
  const CmqPt A = cmq_slab_loads_point(rq.line[0]);
  pts[0] = CmqPt{};
  const CmqPt B = cmq_slab_loads_point(rq.line[1]);
  pts[1] = CmqPt{B.x - A.x, B.y - A.y, B.z - A.z};
  for (int i = 0; i < n; ++i) {
    const CmqPt p = cmq_slab_loads_point(rq.points[i]);
    pts[i + 2] = CmqPt{p.x - A.x, p.y - A.y, p.z - A.z};
  }
  const int all = n + 2;
  CmqPt* v = pts + 2;
  // Each angle is read from coordinates the previous turn has left, so the order is fixed: the
  // plan turn about z, then the slope about y, which lays the member on the x axis, then the tilt
  // about x, which brings the panel into the plane z = 0.
  const double plan = cmq_angle(0, 0, pts[1].x, pts[1].y);
  if (plan > kCmqSlabLoadsNoTurn) cmq_rotate_z(all, pts, 360.0 - plan);
  const double slope = cmq_angle(0, 0, pts[1].x, pts[1].z);
  if (slope > kCmqSlabLoadsNoTurn) cmq_rotate_y(all, pts, slope);
  // The tilt is read at the vertex farthest from the member, since a vertex on the axis shows no
  // direction. With two vertices or fewer, vertex 1 is taken.
  int k = 1;
  if (n > 2) {
    k = 2;
    for (int i = 3; i < n; ++i)
      if (std::fabs(v[i].y) > std::fabs(v[k].y)) k = i;
  }
  const double tilt = cmq_angle(0, 0, v[k].y, v[k].z);
  if (tilt > kCmqSlabLoadsNoTurn) cmq_rotate_x(all, pts, 360.0 - tilt);
  // The member now lies along x, so this is its true length, slope included.
  f.Lm = pts[1].x;
  const int e = cmq_tip_edge();
  // Edges count from 1 and edge n closes back to vertex 0. With any other number the edge stays at
  // zero and has no length.
  if (e > 0 && e <= n) {
    const CmqPt& a = v[e - 1];
    const CmqPt& b = v[e == n ? 0 : e];
    f.edge[0] = a.x, f.edge[1] = a.y, f.edge[2] = b.x, f.edge[3] = b.y;
  }
  // Mirroring turns the vertex order round, so the base ends are swapped and the top reversed.
  // With Lm = 6000, (0,0), (6000,0), (6000,2000), (1000,2000) becomes (0,0), (6000,0),
  // (5000,2000), (0,2000).
  if (reverse) {
    for (int i = 0; i < n; ++i) v[i].x = f.Lm - v[i].x;
    f.edge[0] = f.Lm - f.edge[0];
    f.edge[2] = f.Lm - f.edge[2];
    // Keeps the edge running right to left, as cmq_side_girder takes its second point as the
    // start.
    if (e != 0) std::swap(f.edge[0], f.edge[2]), std::swap(f.edge[1], f.edge[3]);
    if (n >= 2) std::swap(v[0], v[1]);
    std::reverse(v + 2, v + n);
  }
  for (int i = 0; i < n; ++i) f.v[i] = v[i];
}

// Returns false only when the record for the member's type is absent; nothing is added then.
bool cmq_side_member(const FloorLoadRequest& rq, const CmqSideFrame& f, int storey_top, const CmqSideTargets& t) {
  const double x0 = f.n > 0 ? f.v[0].x : 0.0;
  MemberLoadPolygon m = cmq_side_polygon(f, x0);
  m.LEN = whole_mm(f.Lm);
  m.POS = whole_mm(x0);
  m.SLAB_NO = rq.lst;
  m.STOREY_TOP = static_cast<int16_t>(storey_top);
  double line[4];
  if (!t.column_type) {
    if (!t.girder) return false;
    m.OUT.girder = t.girder;
    m.GROUND.girder = t.girder_ground;
    m.BYTE_A = static_cast<uint8_t>(cmq_end_mode());
    m.BYTE_B = static_cast<uint8_t>(cmq_tip_edge());
    m.LINE_W = cmq_tip_load();
    std::copy(f.edge, f.edge + 4, line);
    cmq_side_girder(m, line, t.bts, t.mat);
    if (rq.offset != 0) {
      // Second pass for the strip alone. The edge load is cleared so that it counts once, and line
      // is filled again because the first pass changed it to metres.
      strip(m, rq.offset);
      m.BYTE_B = 0;
      m.LINE_W = 0;
      std::copy(f.edge, f.edge + 4, line);
      cmq_side_girder(m, line, t.bts, t.mat);
    }
    return true;
  }
  if (!t.column) return false;
  m.OUT.column = t.column;
  m.GROUND.column = t.column_ground;
  m.BYTE_A = static_cast<uint8_t>(cmq_tip_edge());
  m.BYTE_B = 0;
  m.LINE_W = cmq_tip_load();
  std::copy(f.edge, f.edge + 4, line);
  cmq_side_column(m, line, t.bts, t.mat);
  if (rq.offset != 0) {
    strip(m, rq.offset);
    // The column routine works with an unsigned area, so the sign of the offset travels in BYTE_B:
    // a positive offset deducts the strip, a negative one adds it.
    m.BYTE_B = rq.offset > 0 ? 1 : 0;
    m.BYTE_A = 0;
    m.LINE_W = 0;
    std::copy(f.edge, f.edge + 4, line);
    cmq_side_column(m, line, t.bts, t.mat);
  }
  return true;
}
