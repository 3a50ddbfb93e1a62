// Load polygon onto a member.
#include "calculation/driver/cmq_polygon.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calculation/driver/cmq_masters.h"
#include "calculation/driver/warn.h"

namespace {

// Turns a special load record into a polygon and point loads along its load line, cuts them to one
// member and integrates them into end moments and shears. WHT_TKG and cmq_poly_to_member2 both go
// through special_forces, which calls cmq_load_segments, cmq_clip_poly and cmq_integrate in that
// order, and then add the result to the caller's record. The polygons share one vertex order: 0
// and 1 are the left and right base ends, the rest run back along the top from right to left. The
// piece formulas, the split at the ends and the cuts all rely on that order.
constexpr int kSlotSpecialLoads = 16;   // warning: special loads present
constexpr int kSlotNegativeLoad = 17;   // warning: a special load is negative
// A value between this limit and zero raises no negative-load warning, so rounding residue stays
// quiet.
constexpr double kCmqPolygonNegative = -0.00001;
constexpr double kCutReach = 100.0;     // half-length of a cut line: ordinates beyond are not cut
// In metres, so 0.1 mm: a cut this close to an existing vertex adds no new one, and cmq_clip_poly
// leaves a vertex this little outside the strip where it is.
constexpr double kCutTol = 0.0001;
// In metres: a top vertex may hang up to 10 mm past a base end and the polygon is still integrated
// whole, without the split.
constexpr double kOverhangTol = 0.01;

bool same(const CmqPt& a, const CmqPt& b) { return a.x == b.x && a.y == b.y; }

// Drops the vertices at the end that repeat vertex 0; a polygon of one repeated vertex
// becomes empty.
int drop_trailing(CmqPt* v, int n) {
  while (n > 1 && same(v[n - 1], v[0])) --n;
  return n <= 1 ? 0 : n;
}

// Drops every vertex equal to its predecessor.
int drop_repeats(CmqPt* v, int n) {
  // Compares with the last vertex kept, so a run of equal vertices shrinks to one. Writing in
  // place works because out never passes i.
  int out = 0;
  for (int i = 0; i < n; ++i)
    if (out == 0 || !same(v[i], v[out - 1])) v[out++] = v[i];
  return out;
}

void cmq_polygon_add(CmqResult& a, const CmqResult& b, double f = 1.0) {
  a.cj += b.cj * f;
  a.ci += b.ci * f;
  a.qj += b.qj * f;
  a.qi += b.qi * f;
  a.m0 += b.m0 * f;
  a.ei_d += b.ei_d * f;
}

void cmq_polygon_add(CantResult& a, const CantResult& b) {
  a.m += b.m;
  a.q += b.q;
}

// The diagram shapes of the builder. Each writes its vertices and returns their count.
int full_length(CmqPt* v, double L, double A, double B, double y1, double y2) {
  // The base spans the whole line while the top runs only from A to A + B, so the outer parts
  // become sloping sides. A = 0 and B = L give a rectangle; L = 6, A = 1, B = 3 put the top
  // vertices at 4 and 1.
  v[0] = {0, 0};
  v[1] = {L, 0};
  v[2] = {A + B, y2};
  v[3] = {A, y1};
  return 4;
}

// Zero widths or heights leave coinciding vertices, which cmq_load_segments drops afterwards. Type
// 12 with L = 6 and D[0] = 2 writes (2,0), (6,0), (6,0), (6,H), (2,0) and ends as the triangle
// (2,0), (6,0), (6,H).
int three_piece(CmqPt* v, double A, double B, double C, double y1, double y2, double y3) {
  v[0] = {A, 0};
  v[1] = {A + B + C, 0};
  v[2] = {A + B + C, y3};
  v[3] = {A + B, y2};
  v[4] = {A, y1};
  return 5;
}

// Up to four pieces S from A, each a 45-degree triangle or trapezoid under the cap y. The
// strip of height y the pieces leave uncovered at the first `joints` inner joints becomes a
// point load there.
int forty_five(CmqPt* v, double A, const double (&S)[4], double y, int joints, double w, double wE,
               CmqPoints& points) {
  double X[5], h[4];
  X[0] = A;
  for (int k = 0; k < 4; ++k) {
    X[k + 1] = X[k] + S[k];
    // The 45-degree sides of a piece meet at half its length: S = 4 under y = 3 peaks at 2, S = 8
    // is cut flat at 3. An unused piece has S = 0 and h = 0, so its vertices fall together and are
    // dropped later.
    h[k] = std::min(y, S[k] / 2.0);
  }
  int n = 0;
  v[n++] = {X[0], 0};
  v[n++] = {X[4], 0};
  // Goes from the last piece to the first to keep the top running right to left. It writes 2 + 8 +
  // 3 = 13 vertices, the limit kCmqBuilt.
  for (int k = 3; k >= 0; --k) {
    v[n++] = {X[k + 1] - h[k], h[k]};
    v[n++] = {X[k] + h[k], h[k]};
    if (k > 0) v[n++] = {X[k], 0};
  }
  for (int j = 1; j <= joints; ++j) {
    const double hl = h[j - 1], hr = h[j], x = X[j];
    // Bounded by the cap above and the two flanks that meet at the joint. Two pieces of 4 under y
    // = 2 have hl = hr = 2, so the pentagon shrinks to a triangle 4 wide and 2 high: G = 4, and
    // the joint carries 4 w.
    const CmqPt pentagon[5] = {{x + hr, hr}, {x + hr, y}, {x - hl, y}, {x - hl, hl}, {x, 0}};
    const double G = cmq_poly_area(5, pentagon);
    points.pos[j - 1] = x;
    points.frame[j - 1] = w * G;
    points.seis[j - 1] = wE * G;
  }
  points.count = joints;
  return n;
}

// Appends behind the loads already in points without checking the room, so the caller starts from
// a cleared record and stays within kCmqPointLoads.
void point_loads(CmqPoints& points, std::initializer_list<double> at, double frame, double seis) {
  for (double x : at) {
    points.pos[points.count] = x;
    points.frame[points.count] = frame;
    points.seis[points.count] = seis;
    ++points.count;
  }
}

// The pieces of a polygon's top, each a partial load of the beam formulas: the rising
// triangle from vertex 0 to vertex n - 1, the trapezoids between the top vertices, and the
// falling triangle from vertex 2 to vertex 1.
struct Piece {
  enum Kind { rising, trapezoid, falling } kind;
  double start, len, k1, k2;
};

template <typename F>
void each_piece(int n, const CmqPt* v, F f) {
  // Vertex n - 1 is the leftmost top vertex and vertex 2 the rightmost. A vertical side gives a
  // triangle of length zero: for (0,0), (4,0), (4,2), (0,2) only the trapezoid from 0, with length
  // 4 and ordinates 2 and 2, has any extent.
  f(Piece{Piece::rising, v[0].x, v[n - 1].x - v[0].x, v[n - 1].y, 0});
  for (int i = 2; i <= n - 2; ++i) f(Piece{Piece::trapezoid, v[i + 1].x, v[i].x - v[i + 1].x, v[i + 1].y, v[i].y});
  f(Piece{Piece::falling, v[2].x, v[1].x - v[2].x, v[2].y, 0});
}

// Adds to result without clearing it, so end loads entered before are kept. The x values are used
// as they are, so the polygon must already be measured from the span's start.
void span_pieces(int n, const CmqPt* v, double w, double Ls, CmqResult& result) {
  each_piece(n, v, [&](const Piece& p) {
    BeamLoad ld{};
    ld.w = w;
    ld.span = Ls;
    ld.start = p.start;
    ld.len = p.len;
    ld.k1 = p.k1;
    ld.k2 = p.k2;
    CmqResult r{};
    if (p.kind == Piece::rising)
      bmf_tri_rising(ld, r);
    else if (p.kind == Piece::trapezoid)
      bmf_trapezoid(ld, r);
    else
      bmf_tri_falling(ld, r);
    cmq_polygon_add(result, r);
  });
}

// The cantilever formulas take other BeamLoad fields than the span formulas: here span is the
// length of the piece and e its distance from the root.
void cant_pieces(int n, const CmqPt* v, double w, double root, CantResult& result) {
  each_piece(n, v, [&](const Piece& p) {
    BeamLoad ld{};
    ld.p = w;
    ld.span = p.len;
    ld.e = p.start - root;
    ld.h = p.k1;
    ld.h2 = p.k2;
    CantResult r{};
    if (p.kind == Piece::rising)
      bmf_end_c(ld, r);
    else if (p.kind == Piece::trapezoid)
      bmf_end_b(ld, r);
    else
      bmf_end_a(ld, r);
    cmq_polygon_add(result, r);
  });
}

// Only the height of span[1] enters, so a sloped span must give it relative to its start.
double span_length(const CmqPt span[2]) {
  const double dx = span[1].x - span[0].x;
  return std::sqrt(dx * dx + span[1].z * span[1].z);
}

// A polygon split at the vertical lines through its base ends: the areas beyond each end
// and the main part between them.
struct Split {
  bool left = false, right = false;  // a cut was found at end i, at end j
  double area_left = 0, area_right = 0;
  std::vector<CmqPt> main;
};

Split split_at_ends(int n, const CmqPt* v, bool beyond_i, bool beyond_j) {
  Split s;
  CmqPt XL, XR;
  int kl = -1, kr = -1;
  // Both cut lines start at a base end, so an edge touching that same vertex would count as
  // crossed. The left search therefore stops before the edge from n - 1 to 0, and the right search
  // starts after the edge from 1 to 2.
  const CmqPt cut_l[2] = {v[0], {v[0].x, v[0].y + kCutReach}};
  const CmqPt cut_r[2] = {v[1], {v[1].x, v[1].y + kCutReach}};
  if (beyond_i)
    for (int k = 1; k <= n - 2 && kl < 0; ++k) {
      const CmqPt edge[2] = {v[k], v[k + 1]};
      if (cmq_segment_cross(edge, cut_l, XL) == 1) kl = k;
    }
  if (beyond_j)
    for (int k = 2; k <= n - 1 && kr < 0; ++k) {
      const CmqPt edge[2] = {v[k], v[(k + 1) % n]};
      if (cmq_segment_cross(edge, cut_r, XR) == 1) kr = k;
    }
  s.left = kl >= 0;
  s.right = kr >= 0;
  std::vector<CmqPt> part;
  if (s.left) {
    // Base end, cut point and the vertices beyond, in index order, already close the outer piece.
    // For (0,0), (4,0), (5,2), (-1,2) the left cut lies at (0,2), and the piece (0,0), (0,2),
    // (-1,2) has area 1.
    part = {v[0], XL};
    for (int k = 1; k < n; ++k)
      if (v[k].x <= XL.x) part.push_back(v[k]);
    s.area_left = cmq_poly_area(static_cast<int16_t>(part.size()), part.data());
  }
  if (s.right) {
    part = {XR, v[1]};
    for (int k = 0; k < n; ++k)
      if (k != 1 && v[k].x >= XR.x) part.push_back(v[k]);
    s.area_right = cmq_poly_area(static_cast<int16_t>(part.size()), part.data());
  }
  s.main = {v[0], v[1]};
  for (int k = 2; k < n; ++k) {
    // XR goes in before vertex kr and XL after vertex kl, which keeps the order right to left even
    // when one edge holds both cuts. In the example above that is edge 2: vertices 2 and 3 drop
    // out and (0,0), (4,0), (4,2), (0,2) remains.
    if (k == kr) s.main.push_back(XR);
    if ((!s.left || v[k].x >= XL.x) && (!s.right || v[k].x <= XR.x)) s.main.push_back(v[k]);
    if (k == kl) s.main.push_back(XL);
  }
  return s;
}

// One cut of the strip at x. The array has room for n + 2 vertices.
int cut_at(CmqPt* v, int n, double x, bool first) {
  if (n < 2) return n;
  // The closing copy lets the last edge read its end without wrapping; it needs one slot beyond
  // the count.
  v[n] = v[0];
  const CmqPt line[2] = {{x, -kCutReach}, {x, kCutReach}};
  auto near = [](const CmqPt& p, const CmqPt& q) {
    return std::fabs(p.x - q.x) < kCutTol && std::fabs(p.y - q.y) < kCutTol;
  };
  int e[2] = {-1, -1}, hits = 0;
  CmqPt X[2];
  for (int k = 0; k < n && hits < 2; ++k) {
    const CmqPt edge[2] = {v[k], v[k + 1]};
    CmqPt p;
    // A crossing at a vertex is skipped, so the cut may find one hit or none. cmq_clip_poly then
    // moves the vertices still outside onto the border.
    if (cmq_segment_cross(edge, line, p) == 1 && !near(p, v[k]) && !near(p, v[k + 1])) {
      e[hits] = k;
      X[hits++] = p;
    }
  }
  // When the first cut crosses the base edge, all that follows edge e[1] lies left of it and goes
  // by shortening the array. (0,0), (6,0), (6,2), (0,2) cut at 2 is hit on edges 0 and 2 and
  // becomes (2,0), (6,0), (6,2), (2,2).
  if (hits == 2 && first && e[0] == 0) {
    v[0] = X[0];
    v[e[1] + 1] = X[1];
    return e[1] + 2;
  }
  std::vector<CmqPt> out(v, v + e[0] + 1);
  if (hits == 2) {
    // For the cut at the strip's far end, the vertices between the two hits lie beyond it and are
    // left out: cutting (2,0), (6,0), (6,2), (2,2) at 5 gives (2,0), (5,0), (5,2), (2,2).
    out.push_back(X[0]);
    out.push_back(X[1]);
    out.insert(out.end(), v + e[1] + 1, v + n);
  } else if (hits == 1) {
    out.push_back(X[0]);
    out.insert(out.end(), v + e[0] + 1, v + n);
  } else {
    return n;
  }
  std::copy(out.begin(), out.end(), v);
  return static_cast<int>(out.size());
}

// The frame-design and seismic-weight fixed-end forces of a special load on the member of a
// request.
void special_forces(const CmqRequest& rq, const Tlist& rec, CmqResult& R, CmqResult& RE) {
  // Positions count from the start of the load line. On a 10 m line, a member from 4 to 10 has a =
  // 4, b = 10 and Lm = 6, and a point load at 5 sits 1 m from its end i.
  const double L = rq.line_end.x - rq.line_start.x;
  const double a = rq.end_i.x - rq.line_start.x, b = rq.end_j.x - rq.line_start.x, Lm = b - a;
  const CmqPt line[2] = {{0, 0}, {L, 0}};
  CmqPt poly[kCmqPoly];
  CmqPoints points;
  int n = cmq_load_segments(rec, line, poly, points);
  const CmqPt strip[2] = {{a, 0}, {b, 0}};
  n = cmq_clip_poly(strip, poly, n);
  for (int i = 0; i < n; ++i) {
    poly[i].x -= a;
    poly[i].z = 0;
  }
  R = CmqResult{};
  RE = CmqResult{};
  if (n > 2) {
    const CmqPt span[2] = {{0, 0}, {Lm, 0}};
    CmqResult unit{};
    // One integration with w = 1 serves both results, because the forces are proportional to w.
    cmq_integrate(n, 1.0, span, poly, unit);
    cmq_polygon_add(R, unit, rec.w);
    cmq_polygon_add(RE, unit, rec.wE);
  }
  for (int k = 0; k < points.count; ++k) {
    const double p = points.pos[k];
    if (p < a || p >= b) continue;  // a point at b belongs to the next member
    BeamLoad ld{};
    ld.p = 1.0;
    ld.span = Lm;
    ld.start = p - a;
    CmqResult unit{};
    bmf_point(ld, unit);
    cmq_polygon_add(R, unit, points.frame[k]);
    cmq_polygon_add(RE, unit, points.seis[k]);
  }
}

void add_row(KwKjgw& r, int row, const CmqResult& v) {
  r.C[row][0] += static_cast<float>(v.ci);
  r.C[row][1] += static_cast<float>(v.cj);
  r.Q[row][0] += static_cast<float>(v.qi);
  r.Q[row][1] += static_cast<float>(v.qj);
  r.M[row] += static_cast<float>(v.m0);
}

}  // namespace

// The shear at end i is negated so that both ends are stored as reactions. The flags decide
// separately about the end reactions and about the rows, where row 4 takes the frame-design values
// and row 5 the seismic ones. Everything is added, so a repeated call counts the load twice.
int WHT_TKG(const CmqRequest& rq) {
  const Tlist* rec = cmq_special(rq.list);
  if (!rec || !rq.girder) return 0;
  CmqResult R, RE;
  special_forces(rq, *rec, R, RE);
  KwKjgw& out = *rq.girder;
  if (rec->flags & special_flag::reactions) {
    out.T_K[0] += static_cast<float>(-R.qi);
    out.T_K[1] += static_cast<float>(R.qj);
    out.T_KE[0] += static_cast<float>(-RE.qi);
    out.T_KE[1] += static_cast<float>(RE.qj);
  }
  if (rec->flags & special_flag::rows) {
    add_row(out, 4, R);
    add_row(out, 5, RE);
  }
  return 0;
}

// A column record has no separate ends, so the two reactions are summed: qj - qi is the whole load
// on the member. Without the reactions flag nothing is added, yet the load is still built and its
// warnings are set.
int cmq_poly_to_member2(const CmqRequest& rq) {
  const Tlist* rec = cmq_special(rq.list);
  if (!rec || !rq.column) return 0;
  CmqResult R, RE;
  special_forces(rq, *rec, R, RE);
  if (rec->flags & special_flag::reactions) {
    rq.column->T_K += static_cast<float>(R.qj - R.qi);
    rq.column->T_KE += static_cast<float>(RE.qj - RE.qi);
  }
  return 0;
}

// Types 15 to 18 are judged by PE and P[0..3], the others by w and wE.
int cmq_warn_negative(const Tlist& rec) {
  warn_set(kSlotSpecialLoads, 0);
  bool negative = false;
  if (rec.type >= 15 && rec.type <= 18)
    negative = rec.PE < kCmqPolygonNegative || rec.P[0] < kCmqPolygonNegative || rec.P[1] < kCmqPolygonNegative || rec.P[2] < kCmqPolygonNegative ||
               rec.P[3] < kCmqPolygonNegative;
  else
    negative = rec.w < kCmqPolygonNegative || rec.wE < kCmqPolygonNegative;
  if (negative) warn_set(kSlotNegativeLoad, 0);
  return 0;
}

int cmq_load_segments(const Tlist& rec, const CmqPt line[2], CmqPt* poly, CmqPoints& points) {
  cmq_warn_negative(rec);
  points = CmqPoints{};
  double D[5], H[3];
  // The record holds lengths in millimetres, the polygon in metres.
  for (int i = 0; i < 5; ++i) D[i] = rec.D[i] * 0.001;
  for (int i = 0; i < 3; ++i) H[i] = rec.H[i] * 0.001;
  const double L = line[1].x - line[0].x, w = rec.w, wE = rec.wE, P1 = rec.P[0], PE = rec.PE;
  const double none = 4 * L;  // a cap no piece reaches: pure 45-degree triangles
  auto rest = [&](double used) { return L - used < 0 ? L : L - used; };
  int n = 0;
  switch (rec.type) {
    case 1: n = full_length(poly, L, 0, L, H[0], H[0]); break;
    case 2: n = forty_five(poly, 0, {L, 0, 0, 0}, none, 0, w, wE, points); break;
    case 3: n = forty_five(poly, 0, {L, 0, 0, 0}, H[0], 0, w, wE, points); break;
    // Types 4 to 6 put halves, thirds and quarters under the cap H[0] and load the inner joints
    // with the uncovered strip. Types 7 to 9 take the same parts uncapped and without joint loads.
    case 4: n = forty_five(poly, 0, {L / 2, L / 2, 0, 0}, H[0], 1, w, wE, points); break;
    case 5: n = forty_five(poly, 0, {L / 3, L / 3, L / 3, 0}, H[0], 2, w, wE, points); break;
    case 6: n = forty_five(poly, 0, {L / 4, L / 4, L / 4, L / 4}, H[0], 3, w, wE, points); break;
    case 7: n = forty_five(poly, 0, {L / 2, L / 2, 0, 0}, none, 0, w, wE, points); break;
    case 8: n = forty_five(poly, 0, {L / 3, L / 3, L / 3, 0}, none, 0, w, wE, points); break;
    case 9: n = forty_five(poly, 0, {L / 4, L / 4, L / 4, L / 4}, none, 0, w, wE, points); break;
    case 10: n = three_piece(poly, D[0], D[1], 0, H[0], H[0], 0); break;
    case 11: n = forty_five(poly, D[0], {D[1], 0, 0, 0}, D[1], 0, w, wE, points); break;
    case 12: n = three_piece(poly, D[0], L - D[0], 0, 0, H[0], 0); break;
    case 13: n = three_piece(poly, 0, L - D[0], 0, H[0], 0, 0); break;
    // With ordinate 1 over the whole line, w itself is the load per metre.
    case 14: n = full_length(poly, L, 0, L, 1, 1); break;
    case 15: point_loads(points, {L / 2}, P1, PE); break;
    case 16: point_loads(points, {L / 3, 2 * L / 3}, P1, PE); break;
    case 17: point_loads(points, {L / 4, L / 2, 3 * L / 4}, P1, PE); break;
    case 18: point_loads(points, {D[0]}, P1, PE); break;
    case 19: n = three_piece(poly, D[0], D[1] / 2, D[1] / 2, 0, H[0], 0); break;
    case 20: n = three_piece(poly, D[0], D[1], 0, 0, H[0], 0); break;
    case 21: n = three_piece(poly, D[0], D[1], 0, H[0], 0, 0); break;
    case 22: n = three_piece(poly, D[0], D[1], 0, H[0], H[1], 0); break;
    case 23: n = three_piece(poly, D[0], D[1], D[2], H[0], H[1], H[2]); break;
    case 24: n = full_length(poly, L, D[0], D[1], H[0], H[1]); break;
    case 25: n = forty_five(poly, 0, {D[0], L - D[0], 0, 0}, H[0], 1, w, wE, points); break;
    case 26: n = forty_five(poly, 0, {D[0], D[1], rest(D[0] + D[1]), 0}, H[0], 2, w, wE, points); break;
    case 27:
      n = forty_five(poly, 0, {D[0], D[1], D[2], rest(D[0] + D[1] + D[2])}, H[0], 3, w, wE, points);
      break;
    case 28: n = forty_five(poly, D[0], {D[1], D[2], D[3], D[4]}, H[0], 3, w, wE, points); break;
    case 29:
      // Four point loads are laid out but none is counted: the load acts nowhere.
      point_loads(points, {D[0], D[0] + D[1], D[0] + D[1] + D[2], D[0] + D[1] + D[2] + D[3]}, 0, 0);
      for (int k = 0; k < kCmqPointLoads; ++k) points.frame[k] = rec.P[k];
      points.seis[0] = PE;
      points.count = 0;
      break;
    default: break;
  }
  n = drop_trailing(poly, n);
  return drop_repeats(poly, n);
}

int cmq_clip_poly(const CmqPt strip[2], CmqPt* poly, int count) {
  if (count <= 0) return 0;
  const double a = strip[0].x, b = strip[1].x;
  int n = cut_at(poly, count, a, true);
  n = cut_at(poly, n, b, false);
  for (int i = 0; i < n; ++i) {
    // An outside vertex takes the border as x and its predecessor's y, so that it repeats a
    // neighbour and is dropped below. For (0,0), (6,0), (3,3) cut at 3, cut_at adds only (3,0);
    // vertex 0 becomes (3,0) as well, and (3,0), (6,0), (3,3) remains. A polygon wholly outside
    // collapses to one point and returns 0.
    const double prev_y = i == 0 ? poly[n > 1 ? 1 : 0].y : poly[i - 1].y;
    if (poly[i].x < a - kCutTol) poly[i] = {a, prev_y, poly[i].z};
    if (poly[i].x > b + kCutTol) poly[i] = {b, prev_y, poly[i].z};
  }
  n = drop_trailing(poly, n);
  n = drop_repeats(poly, n);
  return drop_trailing(poly, n);
}

int cmq_integrate(int count, double w, const CmqPt span[2], const CmqPt* poly, CmqResult& result) {
  result = CmqResult{};
  const double Ls = span_length(span);
  if (Ls == 0.0 || count <= 2) return -1;
  const int n = count;
  const double x0 = poly[0].x, x1 = poly[1].x;
  // Tests the two top vertices nearest each base end. A triangle has only one, so the second test
  // needs n > 3.
  const bool beyond_i = x0 - kOverhangTol > poly[n - 1].x || (n > 3 && x0 - kOverhangTol > poly[n - 2].x);
  const bool beyond_j = x1 + kOverhangTol < poly[2].x || (n > 3 && x1 + kOverhangTol < poly[3].x);
  if (beyond_i || beyond_j) {
    cmq_integrate_core(count, w, span, poly, beyond_i, beyond_j, result);
    return 0;
  }
  span_pieces(n, poly, w, Ls, result);
  return 0;
}

// Adds to result, which cmq_integrate has cleared beforehand. An outer area becomes a point load
// at its end: area 1 with w = 3 puts 3 there, and the main part is integrated as usual.
int cmq_integrate_core(int count, double w, const CmqPt span[2], const CmqPt* poly, bool overhang_i,
                       bool overhang_j, CmqResult& result) {
  const double Ls = span_length(span);
  if (Ls == 0.0 || count <= 2) return -1;
  const Split s = split_at_ends(count, poly, overhang_i, overhang_j);
  if (!s.left && !s.right) return -1;
  auto end_load = [&](double area, double at) {
    BeamLoad ld{};
    ld.p = area * w;
    ld.span = Ls;
    ld.start = at;
    CmqResult r{};
    bmf_point(ld, r);
    cmq_polygon_add(result, r);
  };
  if (s.left) end_load(s.area_left, 0.0);
  if (s.right) end_load(s.area_right, poly[1].x - poly[0].x);
  if (s.main.size() > 2) span_pieces(static_cast<int>(s.main.size()), s.main.data(), w, Ls, result);
  return 0;
}

int cmq_cant_integrate(int count, double w, const CmqPt span[2], const CmqPt* poly, CantResult& result) {
  result = CantResult{};
  if (span_length(span) == 0.0 || count <= 2) return -1;
  bool beyond_root = false, beyond_tip = false;
  // Looks at every vertex after the base, where cmq_integrate looks only at those nearest the
  // ends.
  for (int k = 2; k < count; ++k) {
    beyond_root = beyond_root || poly[k].x < poly[0].x - kOverhangTol;
    beyond_tip = beyond_tip || poly[k].x > poly[1].x + kOverhangTol;
  }
  if (beyond_root || beyond_tip) return cmq_cant_integrate_core(count, w, span, poly, beyond_root, beyond_tip, result);
  cant_pieces(count, poly, w, span[0].x, result);
  return 0;
}

// The area beyond the root acts with lever 0, the area beyond the tip with the base length as
// lever.
int cmq_cant_integrate_core(int count, double w, const CmqPt span[2], const CmqPt* poly, bool beyond_root,
                            bool beyond_tip, CantResult& result) {
  if (span_length(span) == 0.0 || count <= 2) return -1;
  const Split s = split_at_ends(count, poly, beyond_root, beyond_tip);
  if (!s.left && !s.right) return -1;
  auto end_load = [&](double area, double lever) {
    BeamLoad ld{};
    ld.pc = area * w;
    ld.lc = lever;
    CantResult r{};
    bmf_end_d(ld, r);
    cmq_polygon_add(result, r);
  };
  if (s.left) end_load(s.area_left, 0.0);
  if (s.right) end_load(s.area_right, poly[1].x - poly[0].x);
  if (s.main.size() > 2) cant_pieces(static_cast<int>(s.main.size()), s.main.data(), w, span[0].x, result);
  return 0;
}

int cmq_segment_cross(const CmqPt s1[2], const CmqPt s2[2], CmqPt& p) {
  const double d1x = s1[1].x - s1[0].x, d1y = s1[1].y - s1[0].y;
  const double d2x = s2[1].x - s2[0].x, d2y = s2[1].y - s2[0].y;
  const double det = d1x * d2y - d2x * d1y;
  if (det == 0.0) return 0;
  // For s1 from (0,0) to (4,0) and s2 from (2,-1) to (2,1), det = 8, c1 = 0 and c2 = 4 give p =
  // (2,0) and code 1. If s1 ends at (1,0), p stays the same but t1 = 2 exceeds l1 = 1, and the
  // code is 5.
  const double c1 = d1y * s1[0].x - d1x * s1[0].y, c2 = d2y * s2[0].x - d2x * s2[0].y;
  p = {(c2 * d1x - c1 * d2x) / det, (c2 * d1y - c1 * d2y) / det, 0};
  // Tested before the distances, where rounding could put an end point just outside its own
  // segment. A point that ends one segment is accepted even when it lies off the other.
  if (same(p, s1[0]) || same(p, s1[1]) || same(p, s2[0]) || same(p, s2[1])) return 1;
  const double l1 = std::hypot(d1x, d1y), l2 = std::hypot(d2x, d2y);
  const double t1 = ((p.x - s1[0].x) * d1x + (p.y - s1[0].y) * d1y) / l1;
  const double t2 = ((p.x - s2[0].x) * d2x + (p.y - s2[0].y) * d2y) / l2;
  int code = 1;
  if (t1 < 0 || t1 > l1) code += 4;
  if (t2 < 0 || t2 > l2) code += 2;
  return code;
}

// Sums each y times the x distance between its neighbours. The absolute value makes the direction
// of the vertices irrelevant, so a caller that wants to deduct an area sets the sign itself.
double cmq_poly_area(int16_t count, const CmqPt* poly) {
  if (count <= 0) return 0.0;
  double sum = 0.0;
  for (int i = 0; i < count; ++i) {
    const CmqPt& prev = poly[(i + count - 1) % count];
    const CmqPt& next = poly[(i + 1) % count];
    sum += poly[i].y * (prev.x - next.x);
  }
  return std::fabs(sum) / 2.0;
}
