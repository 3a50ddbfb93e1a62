// Floor polygon split by the roof-line method.
#include "calculation/driver/poly_split.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "calculation/driver/geometry/geo_plane.h"

namespace {

constexpr double kSame = 0.02;   // points closer than this in x and y are one point
constexpr double kRay = 1000.0;  // length of a bisector ray
constexpr double kDeg = 57.29577951308232;
constexpr double kRad = 0.017453292519943295;

PolySkeleton g_skeleton;

double poly_split_dist2(const PolyPt& p, const PolyPt& q) {
  double dx = p.x - q.x, dy = p.y - q.y;
  return dx * dx + dy * dy;
}

double dist(const PolyPt& p, const PolyPt& q) { return std::sqrt(poly_split_dist2(p, q)); }

// Whether x, a point on the line of s, lies on the segment s.
bool on_segment(const PolySeg& s, const PolyPt& x) {
  return std::fabs(dist(s.p0, s.p1) - (dist(x, s.p0) + dist(x, s.p1))) < kSame;
}

double direction(const PolyPt& from, const PolyPt& to) {
  return poly_atan_guard(to.y - from.y, to.x - from.x);
}

PolyPt ray_end(const PolyPt& s, double deg) {
  double phi = deg * kRad;
  return {s.x + kRay * std::cos(phi), s.y + kRay * std::sin(phi)};
}

void add_segment(const PolyPt& p, const PolyPt& q) { g_skeleton.segs.push_back({p, q}); }

// The line of a segment as poly_cross_pt gives it, worked out once for a segment that is
// crossed with many others; ok is false for a degenerate segment.
struct SegLine {
  double a = 0, b = 0, c = 0;
  bool ok = false;
};

SegLine seg_line(const PolySeg& s) {
  SegLine l;
  l.ok = poly_cross_pt(s.p0, s.p1, &l.a, &l.b, &l.c) != 0;
  return l;
}

// poly_cross of two segments whose lines are known.
int cross_lines(const PolySeg& s1, const SegLine& l1, const PolySeg& s2, const SegLine& l2, PolyPt* x) {
  if (!l1.ok) return -2;
  if (!l2.ok) return -1;
  double det = l1.a * l2.b - l2.a * l1.b;
  if (std::fabs(det) < kSame) return 4;
  *x = {(l1.b * l2.c - l2.b * l1.c) / det, (l2.a * l1.c - l1.a * l2.c) / det};
  bool on1 = on_segment(s1, *x), on2 = on_segment(s2, *x);
  if (on1 && on2) return 0;
  if (on1) return 1;
  if (on2) return 2;
  return 3;
}

// poly_cut_line with the line of seg known.
int cut_line(const PolyPt* line, int count, const PolySeg& seg, const SegLine& seg_l, PolyPt* x) {
  for (int k = 0; k + 1 < count; ++k) {
    PolyPt at;
    const PolySeg piece{line[k], line[k + 1]};
    int res = cross_lines(piece, seg_line(piece), seg, seg_l, &at);
    // A degenerate piece of the polyline has no crossing to give.
    if (res >= 0 && res < 2) {
      *x = at;
      return 0;
    }
  }
  return 4;
}

// A chain from one end of a side: its points and, for every segment of it, the side without
// member under that segment (-1 under a bisector ray).
struct Chain {
  std::vector<PolyPt> pts;
  std::vector<int> sides;
  PolySeg first() const { return {pts[0], pts[1]}; }
};

// Working state of one split. One is kept for every split: its arrays keep their room from
// panel to panel instead of being made anew for each side and state.
struct PolySplitSplit {
  int n = 0;
  const PolyPt* p = nullptr;
  const uint8_t* f = nullptr;
  std::vector<PolySeg> e0, e;
  std::vector<uint8_t> done, keep;
  std::vector<double> h, d;
  int active = 0;
  std::vector<PolySeg> ne;      // the next state being built
  std::vector<uint8_t> ndone;
  Chain lc, rc;                 // the left and right chains of the side looked at
  // The last bisector ray of each side and end: the states of a split ask for the same one
  // again and again while the side's end stays where it is.
  struct Ray {
    bool known = false;
    int nb = 0;
    PolyPt from, end;
  };
  mutable std::vector<Ray> rays[2];  // [forward][side]
  // The last event point of each side and where it lies against the panel, asked again in
  // every state while the side's chains stay as they are.
  struct Inside {
    bool known = false;
    PolyPt x;
    int where = 0;
  };
  std::vector<Inside> insides;

  int inside(int i, const PolyPt& x) {
    Inside& in = insides[static_cast<size_t>(i)];
    if (in.known && std::memcmp(&in.x, &x, sizeof x) == 0) return in.where;
    in = {true, x, poly_point_inside(n, p, x)};
    return in.where;
  }

  PolyPt bisector(int i, int nb, const PolyPt& from, bool forward) const {
    Ray& r = rays[forward ? 1 : 0][static_cast<size_t>(i)];
    if (r.known && r.nb == nb && std::memcmp(&r.from, &from, sizeof from) == 0) return r.end;
    r = {true, nb, from, poly_bisector_ray(e0[i], e0[nb], from, forward ? 1 : 0)};
    return r.end;
  }

  // A chain of side i walking over the given done flags. The left chain (forward false)
  // starts at i's start and runs back through the sides without member before it, the right
  // chain starts at i's end and runs forward through those after it; with a member on the
  // neighbouring side nb the chain is the bisector ray between i and nb instead.
  void chain(int i, int nb, const uint8_t* flags, bool forward, Chain& c) const {
    c.pts.clear();
    c.sides.clear();
    c.pts.push_back(forward ? e[i].p1 : e[i].p0);
    if (f[nb] == 0) {
      c.pts.push_back(bisector(i, nb, c.pts[0], forward));
      c.sides.push_back(-1);
      return;
    }
    for (int j = nb; j != i && f[j] != 0;) {
      c.pts.push_back(forward ? e[j].p1 : e[j].p0);
      c.sides.push_back(j);
      int nx, pv;
      poly_active_sides(j, n, flags, &nx, &pv);
      j = forward ? nx : pv;
    }
  }
  void left(int i, int prev, const uint8_t* flags, Chain& c) const { chain(i, prev, flags, false, c); }
  void right(int i, int next, const uint8_t* flags, Chain& c) const { chain(i, next, flags, true, c); }

  // The event of side i in the current state: height h[i] and tie distance d[i], -1 for none.
  void event(int i, int mode) {
    h[i] = d[i] = -1;
    int next, prev;
    poly_active_sides(i, n, done.data(), &next, &prev);
    if (next == i || prev == i) return;
    if (f[i] != 0) {
      if (mode == 1 && f[next] == 0 && f[prev] == 0) {
        h[i] = 0;
        d[i] = dist(e0[i].p0, e0[i].p1);
      }
      return;
    }
    Chain& l = lc;
    Chain& r = rc;
    left(i, prev, done.data(), l);
    right(i, next, done.data(), r);
    if (f[next] != 0 && f[prev] != 0) {
      if (poly_same_point(e[i].p0, r.pts.back())) h[i] = d[i] = 0;
      return;
    }
    PolyPt x;
    int res;
    if (r.pts.size() > 2) {
      res = poly_cut_line(r.pts.data(), static_cast<int>(r.pts.size()), l.first(), &x);
    } else if (l.pts.size() > 2) {
      res = poly_cut_line(l.pts.data(), static_cast<int>(l.pts.size()), r.first(), &x);
    } else {
      res = poly_cross(r.first(), l.first(), &x);
    }
    // A degenerate first segment gives no crossing at all, like parallel lines.
    if (res == 4 || res < 0) return;
    if (inside(i, x) == 0) return;
    double a[2] = {e0[i].p0.x, e0[i].p0.y}, b[2] = {e0[i].p1.x, e0[i].p1.y}, q[2] = {x.x, x.y};
    geo_point_line(a, b, q, &h[i]);
    d[i] = std::min(poly_split_dist2(x, e[i].p1), poly_split_dist2(x, e[i].p0));
  }

  // Walks chain c's segments until the first one the line of seg crosses. The sides under
  // the segments before it are handed to the skeleton and done in the next state. Returns
  // the side under the crossed segment, or -1 (nothing changed) when none is crossed.
  int walk(const Chain& c, const PolySeg& seg, PolyPt* x) {
    size_t k = 0;
    const SegLine seg_l = seg_line(seg);
    for (; k + 1 < c.pts.size(); ++k) {
      const PolySeg piece{c.pts[k], c.pts[k + 1]};
      int res = cross_lines(piece, seg_line(piece), seg, seg_l, x);
      if (res >= 0 && res < 2) break;
    }
    if (k + 1 >= c.pts.size()) return -1;
    for (size_t m = 0; m < k; ++m) {
      add_segment(c.pts[m], c.pts[m + 1]);
      ndone[c.sides[m]] = 1;
      --active;
    }
    return c.sides[k];
  }

  // Collapses side i into the next state; false when it does not collapse this time.
  bool collapse(int i) {
    int next, prev;
    poly_active_sides(i, n, done.data(), &next, &prev);
    PolyPt x;
    if (f[i] != 0) {
      x = {(e0[i].p0.x + e0[i].p1.x) / 2, (e0[i].p0.y + e0[i].p1.y) / 2};
    } else {
      Chain& l = lc;
      Chain& r = rc;
      left(i, prev, ndone.data(), l);
      right(i, next, ndone.data(), r);
      if (f[next] != 0 && f[prev] != 0) {
        // Only free sides are left beside i: they close its piece.
        for (size_t m = 0; m + 1 < r.pts.size(); ++m) {
          add_segment(r.pts[m], r.pts[m + 1]);
          ndone[r.sides[m]] = 1;
          --active;
        }
        return false;
      }
      if (r.pts.size() > 2) {
        int side = walk(r, l.first(), &x);
        if (side < 0) return false;
        next = side;
      } else if (l.pts.size() > 2) {
        int side = walk(l, r.first(), &x);
        if (side < 0) return false;
        prev = side;
      } else {
        int res = poly_cross(r.first(), l.first(), &x);
        // Without a crossing there is no point to collapse to; the side stays for later.
        if (res == 4 || res < 0) return false;
      }
    }
    ne[prev].p1 = x;
    ne[next].p0 = x;
    add_segment(e[next].p0, x);
    add_segment(e[prev].p1, x);
    ndone[i] = 1;
    keep[i] = 1;
    --active;
    return true;
  }

  // One attempt from the panel's own sides.
  void attempt() {
    std::fill(done.begin(), done.end(), 0);
    g_skeleton.ccw = poly_orient(p, n);
    for (int i = 0; i < n; ++i) e0[i] = e[i] = {p[i], p[(i + 1) % n]};
    active = n;
    g_skeleton.segs.clear();
    int mode = 0;
    for (int iter = 1; active > 1 && iter <= 2 * n; ++iter) {
      for (int i = 0; i < n; ++i) {
        if (done[i]) h[i] = d[i] = -1;
        else event(i, mode);
      }
      int chosen = -1;
      double big_h = 0, big_d = 0;
      for (int j = 0; j < n; ++j) {
        if (h[j] < 0) continue;
        bool take = chosen < 0 ||
                    (std::fabs(big_h - h[j]) < 1.0 ? big_d > d[j] : big_h > h[j]);
        if (take) {
          chosen = j;
          big_h = h[j];
          big_d = d[j];
        }
      }
      if (chosen < 0) {
        mode = 1;
        continue;
      }
      mode = 0;
      ne = e;
      ndone = done;
      for (int i = 0; i < n && active >= 2; ++i) {
        if (h[i] < 0 || ndone[i]) continue;
        bool at_event = std::fabs(big_h - h[i]) < kSame && std::fabs(big_d - d[i]) < kSame;
        if (!at_event && keep[i] != 0) continue;
        collapse(i);
      }
      e.swap(ne);
      done.swap(ndone);
    }
    for (int i = 0; i < n; ++i) {
      if (f[i] != 0 && !done[i]) {
        add_segment(e[i].p0, e[i].p1);
        --active;
      }
    }
  }
};

}  // namespace

PolySkeleton& poly_skeleton() { return g_skeleton; }

void poly_reset_skeleton() { g_skeleton = PolySkeleton{}; }

int poly_same_point(const PolyPt& p, const PolyPt& q) {
  return std::fabs(p.x - q.x) < kSame && std::fabs(p.y - q.y) < kSame ? 1 : 0;
}

double poly_atan_guard(double y, double x) {
  if (x == 0 && y == 0) return 0;
  double deg = std::atan2(y, x) * kDeg;
  if (deg < 0) deg += 360;
  if (deg >= 360) deg -= 360;
  return deg;
}

double poly_angle(const PolyPt& p0, const PolyPt& p1, const PolyPt& p2) {
  double a = direction(p1, p0) - direction(p1, p2);
  if (a < 0) a += 360;
  if (a >= 360) a -= 360;
  return a;
}

int poly_orient(const PolyPt* corners, int n) {
  if (n < 3) return 0;
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    sum += poly_angle(corners[i], corners[(i + 1) % n], corners[(i + 2) % n]);
  }
  return sum < n * 180.0 ? 1 : 0;
}

int poly_cross_pt(const PolyPt& p, const PolyPt& q, double* a, double* b, double* c) {
  double l2 = poly_split_dist2(p, q);
  if (l2 < kSame) return 0;
  double l = std::sqrt(l2);
  *a = -(p.y - q.y) / l;
  *b = (p.x - q.x) / l;
  *c = (q.x * p.y - p.x * q.y) / l;
  return 1;
}

int poly_cross(const PolySeg& s1, const PolySeg& s2, PolyPt* x) {
  const SegLine l1 = seg_line(s1);
  if (!l1.ok) return -2;
  return cross_lines(s1, l1, s2, seg_line(s2), x);
}

int poly_cut_line(const PolyPt* line, int count, const PolySeg& seg, PolyPt* x) {
  return cut_line(line, count, seg, seg_line(seg), x);
}

void poly_active_sides(int i, int n, const uint8_t* done, int* next, int* prev) {
  *next = *prev = i;
  for (int k = 1; k < n; ++k) {
    int j = (i + k) % n;
    if (!done[j]) {
      *next = j;
      break;
    }
  }
  for (int k = 1; k < n; ++k) {
    int j = ((i - k) % n + n) % n;
    if (!done[j]) {
      *prev = j;
      break;
    }
  }
}

PolyPt poly_bisector_ray(const PolySeg& a, const PolySeg& b, const PolyPt& s, int code) {
  PolyPt x;
  int res = poly_cross(a, b, &x);
  // Sides that are collinear or degenerate have no corner: the ray leaves square to side a.
  bool parallel = res == 4 || res < 0;
  if (code == 0) {
    if (parallel) {
      double phi = direction(a.p0, a.p1);
      if (poly_same_point(a.p0, b.p1)) phi += 90;
      return ray_end(s, phi);
    }
    if (!poly_same_point(s, x)) return x;
    return ray_end(s, direction(a.p0, a.p1) + poly_angle(b.p0, x, a.p1) / 2);
  }
  if (parallel) {
    double phi = direction(a.p1, a.p0);
    if (poly_same_point(a.p1, b.p0)) phi -= 90;
    return ray_end(s, phi);
  }
  if (!poly_same_point(s, x)) return x;
  return ray_end(s, direction(a.p1, a.p0) - poly_angle(a.p0, x, b.p1) / 2);
}

namespace {

// Crossings of the segment from x to `to` with the polygon's sides, a crossing through a
// corner counted once more when the polygon passes through the horizontal there.
int count_crossings(int n, const PolyPt* p, const PolyPt& x, const PolyPt& to, const PolySeg& full,
                    const SegLine& full_l) {
  int count = 0;
  const PolySeg ray{x, to};
  const SegLine ray_l = seg_line(ray);
  for (int i = 0; i < n; ++i) {
    PolySeg side{p[i], p[(i + 1) % n]};
    PolyPt at;
    if (cross_lines(side, seg_line(side), ray, ray_l, &at) != 0) continue;
    ++count;
    if (!poly_same_point(at, side.p1)) continue;
    for (int m = 2; m < n + 2; ++m) {
      const PolyPt& pk = p[(i + m) % n];
      PolyPt tmp;
      const PolySeg from_end{side.p1, pk}, from_start{side.p0, pk};
      if (cross_lines(from_end, seg_line(from_end), full, full_l, &tmp) == 4) continue;
      if (cross_lines(from_start, seg_line(from_start), full, full_l, &tmp) == 0) ++count;
      break;
    }
  }
  return count;
}

}  // namespace

int poly_point_inside(int n, const PolyPt* corners, const PolyPt& x) {
  if (n <= 0) return 0;
  for (int i = 0; i < n; ++i) {
    if (poly_same_point(corners[i], x)) return 3;
  }
  double q[2] = {x.x, x.y};
  double min_x = corners[0].x, max_x = corners[0].x;
  for (int i = 0; i < n; ++i) {
    const PolyPt& a = corners[i];
    const PolyPt& b = corners[(i + 1) % n];
    double pa[2] = {a.x, a.y}, pb[2] = {b.x, b.y}, dd;
    int where = geo_point_segment(pa, pb, q, &dd);
    if (dd < kSame) return where == 0 ? 2 : 3;
    min_x = std::min(min_x, a.x);
    max_x = std::max(max_x, a.x);
  }
  PolySeg full{{min_x - 10, x.y}, {max_x + 10, x.y}};
  const SegLine full_l = seg_line(full);
  if (count_crossings(n, corners, x, full.p1, full, full_l) % 2 == 0) return 0;
  if (count_crossings(n, corners, x, full.p0, full, full_l) % 2 == 0) return 0;
  return 1;
}

void poly_skeleton_cleanup() {
  const std::vector<PolySeg>& segs = g_skeleton.segs;
  // Kept from call to call for their room.
  static std::vector<PolySeg> pieces, out;
  static std::vector<PolyPt> pts, kept;
  static std::vector<SegLine> lines;  // the line of every segment, each worked out once
  pieces.clear();
  out.clear();
  lines.clear();
  for (const PolySeg& seg : segs) lines.push_back(seg_line(seg));
  for (size_t s = 0; s < segs.size(); ++s) {
    pts.assign({segs[s].p0, segs[s].p1});
    for (size_t o = 0; o < segs.size(); ++o) {
      PolyPt x;
      if (o != s && cross_lines(segs[s], lines[s], segs[o], lines[o], &x) == 0) pts.push_back(x);
    }
    kept.clear();
    for (size_t k = 0; k < pts.size(); ++k) {
      bool later = false;
      for (size_t m = k + 1; m < pts.size() && !later; ++m) later = poly_same_point(pts[k], pts[m]);
      if (!later) kept.push_back(pts[k]);
    }
    const PolyPt start = segs[s].p0;
    auto nearer = [&](const PolyPt& a, const PolyPt& b) { return poly_split_dist2(a, start) < poly_split_dist2(b, start); };
    // Two points, the usual case, take the one comparison the stable sort makes, without the
    // buffer it asks for.
    if (kept.size() == 2) {
      if (nearer(kept[1], kept[0])) std::swap(kept[0], kept[1]);
    } else {
      std::stable_sort(kept.begin(), kept.end(), nearer);
    }
    for (size_t k = 0; k + 1 < kept.size(); ++k) pieces.push_back({kept[k], kept[k + 1]});
  }
  for (size_t k = 0; k < pieces.size(); ++k) {
    const PolySeg& a = pieces[k];
    if (poly_same_point(a.p0, a.p1)) continue;
    bool later = false;
    for (size_t m = k + 1; m < pieces.size() && !later; ++m) {
      const PolySeg& b = pieces[m];
      later = (poly_same_point(a.p0, b.p0) && poly_same_point(a.p1, b.p1)) ||
              (poly_same_point(a.p0, b.p1) && poly_same_point(a.p1, b.p0));
    }
    if (!later) out.push_back(a);
  }
  g_skeleton.segs.swap(out);
}

int poly_split(const PolyPt* corners, const uint8_t* flags, int n) {
  if (n <= 0) return 0;
  if (n < 3) {
    g_skeleton.ccw = 0;
    g_skeleton.segs.clear();
    return 0;
  }
  static PolySplitSplit sp;
  sp.n = n;
  sp.p = corners;
  sp.f = flags;
  sp.active = 0;
  sp.e0.assign(n, PolySeg{});
  sp.e.assign(n, PolySeg{});
  for (auto& rays : sp.rays) rays.assign(n, PolySplitSplit::Ray{});
  sp.insides.assign(n, PolySplitSplit::Inside{});
  sp.done.assign(n, 0);
  sp.keep.assign(n, 1);
  sp.h.assign(n, -1);
  sp.d.assign(n, -1);
  for (int retry = 0;; ++retry) {
    sp.attempt();
    if (sp.active >= 3 && retry < 3) {
      sp.keep = sp.done;
      continue;
    }
    break;
  }
  if (sp.active > 1) {
    for (int i = 0; i < n; ++i) {
      if (!sp.done[i]) {
        add_segment(sp.e[i].p0, sp.e[i].p1);
        --sp.active;
      }
    }
  }
  poly_skeleton_cleanup();
  return 0;
}

int poly_pieces(const PolyPt& a, const PolyPt& b, std::vector<PolyPt>& out) {
  const std::vector<PolySeg>& segs = g_skeleton.segs;
  const PolyPt start = g_skeleton.ccw == 1 ? a : b;
  out.assign({start, g_skeleton.ccw == 1 ? b : a});
  static std::vector<uint8_t> used;  // kept from call to call for its room
  used.assign(segs.size(), 0);
  for (;;) {
    const PolyPt prev = out[out.size() - 2];
    const PolyPt cur = out.back();
    int best = -1;
    double best_angle = 0;
    PolyPt best_end;
    for (size_t s = 0; s < segs.size(); ++s) {
      if (used[s]) continue;
      bool at0 = poly_same_point(segs[s].p0, cur) != 0;
      bool at1 = poly_same_point(segs[s].p1, cur) != 0;
      if (at0 == at1) continue;  // not at the current point, or both ends there
      const PolyPt& other = at0 ? segs[s].p1 : segs[s].p0;
      double ang = poly_angle(prev, cur, other);
      if (best < 0 || ang < best_angle) {
        best = static_cast<int>(s);
        best_angle = ang;
        best_end = other;
      }
    }
    if (best < 0) return -1;
    used[best] = 1;
    if (poly_same_point(best_end, start)) return static_cast<int>(out.size());
    out.push_back(best_end);
  }
}
