// Plane geometry on plan points in millimetres.
#include "calculation/driver/geometry/geo_plane.h"

#include <cmath>

namespace {

// Whether p, a point on the line through s and e, lies outside the segment s-e.
bool outside_segment(const double s[2], const double e[2], const double p[2]) {
  double dx = e[0] - s[0], dy = e[1] - s[1];
  double len = std::sqrt(dx * dx + dy * dy);
  if (len == 0) return p[0] != s[0] || p[1] != s[1];
  // Signed distance of p's foot from s in mm; both ends count as inside, with no tolerance for
  // rounding.
  double along = ((p[0] - s[0]) * dx + (p[1] - s[1]) * dy) / len;
  return along < 0 || along > len;
}

}  // namespace

int geo_line_cross(const double a[2], const double b[2], const double c[2], const double d[2], double out[2]) {
  double d1x = b[0] - a[0], d1y = b[1] - a[1];
  double d2x = d[0] - c[0], d2y = d[1] - c[1];
  double det = d1x * d2y - d2x * d1y;
  // det grows with both segment lengths, and a segment without length gives 0, so it leaves here
  // before the division.
  if (std::fabs(det) < kGeoParallel) return 4;
  // Position of the crossing along a-b as a fraction: (0,0)-(10,0) with (5,-5)-(5,5) gives det
  // 100, t = 50 / 100 = 0.5 and the point (5, 0).
  double t = ((c[0] - a[0]) * d2y - (c[1] - a[1]) * d2x) / det;
  double p[2] = {a[0] + t * d1x, a[1] + t * d1y};
  out[0] = p[0];
  out[1] = p[1];
  return (outside_segment(a, b, p) ? 2 : 0) + (outside_segment(c, d, p) ? 1 : 0);
}

int geo_point_segment(const double a[2], const double b[2], const double p[2], double* dist) {
  double abx = b[0] - a[0], aby = b[1] - a[1];
  double apx = p[0] - a[0], apy = p[1] - a[1];
  double len = std::sqrt(abx * abx + aby * aby);
  // The 0 only avoids dividing by zero; the next test sends that case to a.
  double along = len == 0 ? 0 : (apx * abx + apy * aby) / len;
  if (len == 0 || along < 0) {
    *dist = std::sqrt(apx * apx + apy * apy);
    return 1;
  }
  if (along > len) {
    double bpx = p[0] - b[0], bpy = p[1] - b[1];
    *dist = std::sqrt(bpx * bpx + bpy * bpy);
    return 2;
  }
  *dist = std::fabs(abx * apy - aby * apx) / len;
  return 0;
}

int geo_point_line(const double a[2], const double b[2], const double p[2], double* dist) {
  double abx = b[0] - a[0], aby = b[1] - a[1];
  double apx = p[0] - a[0], apy = p[1] - a[1];
  double len = std::sqrt(abx * abx + aby * aby);
  if (len == 0) {
    *dist = std::sqrt(apx * apx + apy * apy);
    return 2;
  }
  *dist = std::fabs(abx * apy - aby * apx) / len;
  double along = (apx * abx + apy * aby) / len;
  return along < 0 || along > len ? 1 : 0;
}

namespace {

bool same_point(const double a[2], double x, double y) { return a[0] == x && a[1] == y; }

// A difference within the on-segment tolerance counts as none.
double snap(double v) { return v >= -0.001 && v <= 0.001 ? 0 : v; }

double ratio(double num, double den) { return den != 0 ? num / den : 0; }

}  // namespace

int geo_seg_cross(const double s[4], const double t[4], double out[2]) {
  double p[2];
  int code = geo_line_cross(&s[0], &s[2], &t[0], &t[2], p);
  if (code == 4) return 0;
  out[0] = p[0];
  out[1] = p[1];
  // Tested before the code is used, so an exact end point wins even off the other segment:
  // (10,5)-(10,8) meets (0,0)-(10,0) at its end (10, 0) and gives 1, not 3.
  if (same_point(p, s[0], s[1]) || same_point(p, s[2], s[3]) || same_point(p, t[0], t[1]) ||
      same_point(p, t[2], t[3]))
    return 1;
  return 1 + 2 * code;  // outside s weighs 4, outside t 2
}

double geo_poly_area(int n, const double corners[][2]) {
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    const double* prev = corners[(i + n - 1) % n];
    const double* next = corners[(i + 1) % n];
    // The sum is twice the signed area: a 1000 mm square from the origin gets 1,000,000 from each
    // of its two upper corners, so half of it is 1,000,000 mm2.
    sum += corners[i][1] * (prev[0] - next[0]);
  }
  return std::fabs(sum) / 2;
}

int geo_offset_seg(const int32_t seg[6], double d, int32_t out[6]) {
  // atan2 takes dx first, so it measures from the +y axis, and pi minus that points left:
  // direction +x gives pi/2, a shift towards +y. The casts keep the differences from overflowing
  // int32.
  double beta = M_PI - std::atan2(static_cast<double>(seg[3]) - seg[0], static_cast<double>(seg[4]) - seg[1]);
  int32_t sx = geo_round_int(d * std::cos(beta));
  int32_t sy = geo_round_int(d * std::sin(beta));
  for (int e = 0; e < 6; e += 3) {
    out[e] = seg[e] + sx;
    out[e + 1] = seg[e + 1] + sy;
    out[e + 2] = seg[e + 2];
  }
  return 0;
}

int geo_extend_seg(const double seg[4], double d, double out[4]) {
  double dx = seg[2] - seg[0], dy = seg[3] - seg[1];
  // atan2(0, 0) would give 0 and stretch a mere point along +x.
  if (dx == 0 && dy == 0) return -1;
  double angle = std::atan2(dy, dx);
  double ex = d * std::cos(angle), ey = d * std::sin(angle);
  out[0] = seg[0] - ex;
  out[1] = seg[1] - ey;
  out[2] = seg[2] + ex;
  out[3] = seg[3] + ey;
  return 0;
}

int geo_point_in_poly(const double p[2], int n, const double corners[][2]) {
  double area = geo_poly_area(n, corners);
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    const double* a = corners[i];
    const double* b = corners[(i + 1) % n];
    // Such an edge spans no area; skipping it keeps rounding residue out of the exact comparison.
    if (a[0] == b[0] && a[1] == b[1]) continue;
    // The closing edge's triangle starts at the first corner; the order keeps each sum's
    // rounding as the callers' exact comparison expects.
    bool closing = i + 1 == n;
    const double* t0 = closing ? b : p;
    const double* t2 = closing ? p : b;
    const double triangle[3][2] = {{t0[0], t0[1]}, {a[0], a[1]}, {t2[0], t2[1]}};
    sum += geo_poly_area(3, triangle);
  }
  // From outside, the triangles cover more than the polygon: for a 1000 mm square, (1001, 300)
  // sums to 1,001,000 against 1,000,000.
  return area == sum ? 1 : 0;
}

double geo_round(double x) { return x >= 0 ? x + 0.5 : x - 0.5; }

// The cast truncates towards zero, so the shifted value must fit int32_t.
int32_t geo_round_int(double x) { return static_cast<int32_t>(geo_round(x)); }

int geo_point_in_box(const double p[2], const double seg[4], double t) {
  double dx = snap(seg[2] - seg[0]), dy = snap(seg[3] - seg[1]);
  double px = snap(p[0] - seg[0]), py = snap(p[1] - seg[1]);
  // A zero divisor gives 0, so these two tests cannot tell a horizontal segment from a vertical
  // offset: (0, 5) passes both for (0,0)-(1000,0), and only the box below rejects it.
  if (std::fabs(ratio(px, py) - ratio(dx, dy)) > t) return 0;
  if (std::fabs(ratio(py, px) - ratio(dy, dx)) > t) return 0;
  constexpr double kWiden = 0.0001;
  double lo_x = std::fmin(seg[0], seg[2]) - kWiden, hi_x = std::fmax(seg[0], seg[2]) + kWiden;
  double lo_y = std::fmin(seg[1], seg[3]) - kWiden, hi_y = std::fmax(seg[1], seg[3]) + kWiden;
  return p[0] >= lo_x && p[0] <= hi_x && p[1] >= lo_y && p[1] <= hi_y ? 1 : 0;
}

int geo_line_coef(const double p[2], const double q[2], double* a, double* b, double* c) {
  double dx = p[0] - q[0], dy = p[1] - q[1];
  double d2 = dx * dx + dy * dy;
  // d2 is a squared length, so the limit is about 0.032 mm.
  if (d2 < 0.001) return 0;
  // Scaling by k makes (a, b) a unit normal; swapping p and q flips the sign. For (0,0) and (10,0)
  // it is (0, -1), so (3, 4) gives -4.
  double k = 1 / std::sqrt(d2);
  *a = -(p[1] - q[1]) * k;
  *b = (p[0] - q[0]) * k;
  *c = k * (q[0] * p[1] - p[0] * q[1]);
  return 1;
}

int geo_point_line_dist(const double p[2], const double q[2], const double r[2], double* dist) {
  double a, b, c;
  // On failure a, b and c are unset, so this must return before they are read.
  if (!geo_line_coef(p, q, &a, &b, &c)) return 1;
  double norm = std::sqrt(a * a + b * b);
  if (norm < 0.001) return 1;
  *dist = std::fabs(a * r[0] + b * r[1] + c) / norm;
  return 0;
}
