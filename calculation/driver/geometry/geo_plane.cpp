// Plane geometry on plan points in millimetres.
#include "calculation/driver/geometry/geo_plane.h"

#include <cmath>

namespace {

// Whether p, a point on the line through s and e, lies outside the segment s-e.
bool outside_segment(const double s[2], const double e[2], const double p[2]) {
  double dx = e[0] - s[0], dy = e[1] - s[1];
  double len = std::sqrt(dx * dx + dy * dy);
  if (len == 0) return p[0] != s[0] || p[1] != s[1];
  double along = ((p[0] - s[0]) * dx + (p[1] - s[1]) * dy) / len;
  return along < 0 || along > len;
}

}  // namespace

int geo_line_cross(const double a[2], const double b[2], const double c[2], const double d[2], double out[2]) {
  double d1x = b[0] - a[0], d1y = b[1] - a[1];
  double d2x = d[0] - c[0], d2y = d[1] - c[1];
  double det = d1x * d2y - d2x * d1y;
  if (std::fabs(det) < kGeoParallel) return 4;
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
