// Slab loads on members.
#include "recognition/floor/cmq_floor_loads.h"

#include <cmath>

#include "calculation/driver/bmf_formulas.h"
#include "calculation/driver/cmq_masters.h"
#include "calculation/driver/cmq_polygon.h"
#include "calculation/driver/cmq_values.h"
#include "calculation/driver/list_cache.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"

namespace {

// Holds the girder section cache between calls. After F_GLIST changes, old sections may still be
// served from here until cmq_reset_floor_loads replaces the state.
CmqFloorState g_floor;

constexpr double kNoExtent = 1e-9;  // m: an edge this short along the member carries no line load

// The load fields of one source: its three end pairs and its row.
struct SourceFields {
  // These point into the caller's record, so adding through them changes that record directly;
  // they must not outlive it.
  float (*K)[2];
  float (*J)[2];
  float (*S)[2];
  int row;
};

// Bit 2 of the source alone decides: 2 and 3 both select the CS fields with row 2, while 1 selects
// the S_ fields with row 1.
SourceFields fields_of(KwKjgw& o, uint8_t source) {
  if (source & 2) return {&o.CSK, &o.CSJ, &o.CSS, 2};
  return {&o.S_K, &o.S_J, &o.S_S, 1};
}

void add_row(KwKjgw& o, int row, const CmqResult& r, double f) {
  o.C[row][0] += static_cast<float>(r.ci * f);
  o.C[row][1] += static_cast<float>(r.cj * f);
  o.Q[row][0] += static_cast<float>(r.qi * f);
  o.Q[row][1] += static_cast<float>(r.qj * f);
  o.M[row] += static_cast<float>(r.m0 * f);
}

// The start value changes sign here, unlike in add_row. With qi = -5, qj = 5 and f = 2, both ends
// of the pair gain 10, whereas the Q row gains -10 and 10.
void add_pair(float (&pair)[2], const CmqResult& r, double f) {
  pair[0] += static_cast<float>(-r.qi * f);
  pair[1] += static_cast<float>(r.qj * f);
}

// The span additions: the six values of a unit load times K, J and S into the source's
// pairs and row, and times S into the snow row.
void span_additions(KwKjgw& o, uint8_t source, const CmqResult& r, const SlabLoadValues& v) {
  // The result is for a unit load, so one integration serves K, J and S by scaling. The source's
  // row takes K only; J reaches no row, and S goes to row 3 whichever source is loaded.
  const SourceFields f = fields_of(o, source);
  add_pair(*f.K, r, v.K);
  add_pair(*f.J, r, v.J);
  add_pair(*f.S, r, v.S);
  add_row(o, f.row, r, v.K);
  add_row(o, 3, r, v.S);
}

void slab_values(const MemberLoadPolygon& m, SlabLoadValues& v) {
  // List numbers in the polygon count from 1 and table rows from 0, hence the subtraction; callers
  // must make sure SLAB_NO is at least 1 first.
  const double gamma = cmq_level_unit_weight(m.STOREY_TOP, CmqConcrete::slabs);
  cmq_slab_values(m.SLAB_NO - 1, gamma, cmq_state().snow, v);
}

void to_metres(double line[4]) {
  for (int k = 0; k < 4; ++k) line[k] *= 0.001;
}

// The vertices in m, x moved by shift (mm).
int metres(const MemberLoadPolygon& m, double shift, CmqPt* poly) {
  // The count is capped because callers pass an array of exactly kMemberLoadVertices points.
  const int n = m.NPT < kMemberLoadVertices ? m.NPT : kMemberLoadVertices;
  // The shift is in mm like the vertices: a shift of 1500 and an x of 500 give 2.0 m.
  for (int i = 0; i < n; ++i) poly[i] = CmqPt{shift * 0.001 + m.PTS[i][0] * 0.001, m.PTS[i][1] * 0.001, 0};
  return n;
}

// The reaction a small beam hands on at its end BYTE_A, per unit load, when it carries a
// slab; and its own weight share.
struct SmallBeamEnd {
  bool slab = false;
  SlabLoadValues v;
  double R = 0;
  double weight = 0;
};

// Treats the beam as a span from 0 to the x of its second vertex, so the polygon's first edge must
// lie along the beam. The weight is worked out even without a slab, which lets a bare beam load
// its supports.
SmallBeamEnd small_beam_end(const MemberLoadPolygon& m) {
  SmallBeamEnd e;
  const double x = m.PTS[1][0] * 0.001;
  if (m.SLAB_NO >= 1) {
    e.slab = true;
    slab_values(m, e.v);
    CmqPt poly[kMemberLoadVertices];
    const int n = metres(m, 0, poly);
    const CmqPt span[2] = {{0, 0, 0}, {x, 0, 0}};
    CmqResult r{};
    cmq_integrate(n, 1.0, span, poly, r);
    // The start reaction is negated so that both ends follow the sign used by add_pair.
    e.R = m.BYTE_A == 0 ? -r.qi : r.qj;
  }
  cmq_point_load(x, m.STOREY_TOP, m.GIRDER_NO - 1, e.weight);
  return e;
}

}  // namespace

CmqFloorState& cmq_floor_state() { return g_floor; }

void cmq_reset_floor_loads() { g_floor = CmqFloorState{}; }

float cmq_glist_section(int32_t index, double X, double& depth_below, double& width) {
  depth_below = width = 0;
  // A row outside the table leaves depth and width at 0 and gives a finish of 0, so callers need
  // not check the index.
  if (index < 0 || index >= wfc_rcnt(F_GLIST)) return 0.0f;
  bool found = false;
  GirderCacheEntry* e = list_cache_find(g_floor.girders, index, found);
  // The table is read only when the cache has no entry for this row; the entry is filled in place
  // and serves later calls.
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

int cmq_point_load(double X, int storey_top, int32_t index, double& P) {
  CmqBeamSection s;
  // One call fills all three section values: the finish by its return, depth and width through the
  // references. The weight formula needs them all, so it comes after.
  s.finish = cmq_glist_section(index, X, s.depth_below, s.width);
  P = cmq_small_beam_weight(X, s, cmq_level_unit_weight(storey_top, CmqConcrete::beams));
  return 0;
}

// Adds a slab polygon to a girder: BYTE_A 0 treats it as a span held at both ends, 1 and 2 as a
// cantilever fixed at the start or the end. The line array is converted to metres in place, so the
// same array must not be passed twice.
int YK_WHT_G(const MemberLoadPolygon& m, double line[4]) {
  if (m.SLAB_NO < 1 || !m.OUT.girder) return 0;
  to_metres(line);
  SlabLoadValues v;
  slab_values(m, v);
  CmqPt poly[kMemberLoadVertices];
  // POS moves the polygon from the piece's own origin to its place along the whole member, whose
  // length LEN is the span.
  const int n = metres(m, m.POS, poly);
  const double L = m.LEN * 0.001;
  const CmqPt span[2] = {{0, 0, 0}, {L, 0, 0}};
  KwKjgw& o = *m.OUT.girder;
  const double l = std::hypot(line[0] - line[2], line[1] - line[3]);
  const bool edge_load = m.BYTE_B > 0 && m.LINE_W > 0;
  if (m.BYTE_A == 0) {
    CmqResult r{};
    cmq_integrate(n, 1.0, span, poly, r);
    span_additions(o, m.SOURCE, r, v);
    const double dx = line[0] - line[2];
    // The extent along the member is a divisor below, so an edge standing square to the member is
    // left out.
    if (m.NPT > 3 && edge_load && std::fabs(dx) >= kNoExtent) {
      BeamLoad ld{};
      // Spreads the load of a sloping edge over its extent along the member. An edge 5 m long
      // covering 4 m with LINE_W 2000 gives 5 / 4 x 0.001 x 2000 = 2.5 per metre, and over 4 m the
      // total is 10, the same as 5 m at 2.
      ld.w = l / std::fabs(dx) * 0.001 * m.LINE_W;
      ld.k1 = 1.0;
      ld.span = L;
      // The second point is taken as the near end, so the edge has to run from the larger x to the
      // smaller.
      ld.start = line[2];
      ld.len = std::fabs(dx);
      CmqResult e{};
      bmf_part_uniform(ld, e);
      add_pair(o.T_K, e, 1.0);
      add_pair(o.T_KE, e, 1.0);
      add_row(o, 4, e, 1.0);
      add_row(o, 5, e, 1.0);
    }
    return 0;
  }
  if (m.BYTE_A > 2) return 0;
  // Turns 1 or 2 into index 0 or 1. Only this end receives load; the free end's values and the C
  // row are left as they are.
  const int at = m.BYTE_A - 1;  // the fixed end
  CantResult c{};
  cmq_cant_integrate(n, 1.0, span, poly, c);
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
    // On a cantilever the whole edge load acts as one point load: 1.5 m at LINE_W 2000 gives 3.
    // Its arm is the x of the second vertex.
    ld.pc = l * m.LINE_W * 0.001;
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
  return 0;
}

int cmq_column_slab(const MemberLoadPolygon& m, double line[4]) {
  // Converted before the early return, so the caller's line is in metres afterwards even when
  // nothing is added.
  to_metres(line);
  if (m.SLAB_NO < 1 || !m.OUT.column) return 0;
  SlabLoadValues v;
  slab_values(m, v);
  CmqPt poly[kMemberLoadVertices];
  const int n = metres(m, 0, poly);
  double A = cmq_poly_area(static_cast<int16_t>(n), poly);
  // A nonzero BYTE_B negates the area before it is multiplied by the slab values, so it decides
  // the sign of K, J and S alike.
  if (m.BYTE_B != 0) A = -A;
  KwKjcw& o = *m.OUT.column;
  float& K = m.SOURCE & 2 ? o.CSK : o.S_K;
  float& J = m.SOURCE & 2 ? o.CSJ : o.S_J;
  float& S = m.SOURCE & 2 ? o.CSS : o.S_S;
  K += static_cast<float>(A * v.K);
  J += static_cast<float>(A * v.J);
  S += static_cast<float>(A * v.S);
  if (m.NPT > 3 && m.BYTE_A > 0 && m.LINE_W > 0) {
    // A column takes the edge load as a plain force without position: 2 m at LINE_W 1500 adds 3 to
    // both T_K and T_KE.
    const double F = std::hypot(line[0] - line[2], line[1] - line[3]) * 0.001 * m.LINE_W;
    o.T_K += static_cast<float>(F);
    o.T_KE += static_cast<float>(F);
  }
  return 0;
}

int cmq_small_beam_girder(const MemberLoadPolygon& m, KwKjgw& end) {
  const SmallBeamEnd e = small_beam_end(m);
  // Only an exact match with 0 or LEN counts as an end. There the reaction goes into the end
  // record and 1 tells the caller to share it out; anywhere between, the girder itself is loaded
  // as by a point load and 0 says nothing is left to share.
  const int at = m.POS == 0 ? 0 : m.POS == m.LEN ? 1 : -1;
  if (at < 0) {
    if (!m.OUT.girder) return 0;
    KwKjgw& o = *m.OUT.girder;
    BeamLoad ld{};
    ld.span = m.LEN * 0.001;
    ld.start = m.POS * 0.001;
    CmqResult r{};
    if (e.slab) {
      // R is the reaction per unit load, so the point load result can be scaled by K, J and S just
      // as a slab polygon's result is.
      ld.p = e.R;
      bmf_point(ld, r);
      span_additions(o, m.SOURCE, r, e.v);
    }
    // The weight is applied separately because it belongs in B_D and row 0, not in the slab's
    // fields, and is not scaled by the slab values.
    ld.p = e.weight;
    bmf_point(ld, r);
    add_pair(o.B_D, r, 1.0);
    add_row(o, 0, r, 1.0);
    return 0;
  }
  if (e.slab) {
    const SourceFields f = fields_of(end, m.SOURCE);
    (*f.K)[at] += static_cast<float>(e.R * e.v.K);
    (*f.J)[at] += static_cast<float>(e.R * e.v.J);
    (*f.S)[at] += static_cast<float>(e.R * e.v.S);
  }
  end.B_D[at] += static_cast<float>(e.weight);
  return 1;
}

int cmq_small_beam_column(const MemberLoadPolygon& m, KwKjcw& end) {
  const SmallBeamEnd e = small_beam_end(m);
  const bool at_end = m.POS == 0 || m.POS == m.LEN;
  // At an end the load is collected in the caller's end record and OUT.column may be null; between
  // the ends it goes to the column's own record, which must exist.
  KwKjcw* o = at_end ? &end : m.OUT.column;
  if (!o) return 0;
  if (e.slab) {
    (m.SOURCE & 2 ? o->CSK : o->S_K) += static_cast<float>(e.R * e.v.K);
    (m.SOURCE & 2 ? o->CSJ : o->S_J) += static_cast<float>(e.R * e.v.J);
    (m.SOURCE & 2 ? o->CSS : o->S_S) += static_cast<float>(e.R * e.v.S);
  }
  if (!at_end) {
    o->B_D += static_cast<float>(e.weight);
    return 0;
  }
  if (o->B_D == 0) o->B_D = static_cast<float>(e.weight);  // a second end of the same column does not add again
  return 1;
}
