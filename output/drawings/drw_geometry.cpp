// Member outline geometry.
#include "output/drawings/drw_geometry.h"

#include <cmath>

#include "common/storage/wfc_tables.h"
#include "common/tables/ftftin.h"

namespace {

constexpr double kDegPerRad = 57.29577951308232;
constexpr int32_t kMiddle = 9999999;  // footing position: the middle of the member

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3, so offsets to either side round alike.
int32_t round_away(double v) { return static_cast<int32_t>(std::lround(v)); }

}  // namespace

double drw_angle_deg(const DrwSegment& s) {
  double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
  if (dx == 0 && dy == 0) return -1;
  if (dx == 0) return s.y1 > s.y0 ? 90 : 270;
  if (dy == 0) return s.x1 > s.x0 ? 0 : 180;
  // Diagonals are answered before atan2, whose converted result could miss 45 by a rounding error.
  if (std::fabs(dx) == std::fabs(dy)) {
    if (dx > 0) return dy > 0 ? 45 : 315;
    return dy > 0 ? 135 : 225;
  }
  // atan2 gives a negative angle below the x axis: (1, -2) gives about -63.4, which becomes 296.6.
  double a = std::atan2(dy, dx) * kDegPerRad;
  return dy < 0 ? a + 360 : a;
}

void drw_rotate_point(int32_t& x, int32_t& y, double angle) {
  double a = angle / kDegPerRad;
  // Both results are computed before x is overwritten, because ny still needs the old x.
  double nx = x * std::cos(a) - y * std::sin(a);
  double ny = x * std::sin(a) + y * std::cos(a);
  x = static_cast<int32_t>(nx);
  y = static_cast<int32_t>(ny);
}

int drw_line_intersect(const DrwSegment& a, const DrwSegment& b, double out[2]) {
  double a1 = drw_angle_deg(a) / kDegPerRad, a2 = drw_angle_deg(b) / kDegPerRad;
  double c1 = std::cos(a1), s1 = std::sin(a1), c2 = std::cos(a2), s2 = std::sin(a2);
  // This is the sine of the angle between the lines, so the parallel test does not depend on
  // segment length and also catches opposite directions.
  double det = c1 * s2 - c2 * s1;
  if (std::fabs(det) < 1e-13) return -1;
  // s·x - c·y is constant along a line. With a running in x through (0, 5) and b in y through (3,
  // 0), k1 = -5, k2 = 3, det = 1, and the point is (3, 5).
  double k1 = s1 * a.x0 - c1 * a.y0;
  double k2 = s2 * b.x0 - c2 * b.y0;
  out[0] = (k2 * c1 - k1 * c2) / det;
  out[1] = (k2 * s1 - k1 * s2) / det;
  return 0;
}

void drw_offset_line(const DrwPoint seg[2], double d, DrwPoint out[2]) {
  // The atan2 arguments are dx, dy, so the angle is measured from the y axis; a segment running in
  // +x gives phi = 90 degrees and moves by +d in y.
  double phi = M_PI - std::atan2(static_cast<double>(seg[1].x) - seg[0].x, static_cast<double>(seg[1].y) - seg[0].y);
  double ox = d * std::cos(phi), oy = d * std::sin(phi);
  for (int i = 0; i < 2; ++i) out[i] = {round_away(seg[i].x + ox), round_away(seg[i].y + oy), seg[i].z};
}

void drw_offset_band(const DrwPoint seg[2], double d, int32_t h, DrwBand& out) {
  DrwPoint left[2], right[2];
  drw_offset_line(seg, d, left);
  drw_offset_line(seg, -d, right);
  auto lowered = [h](DrwPoint p) {
    p.z -= h;
    return p;
  };
  out.p[0] = lowered(right[0]);
  out.p[1] = right[0];
  out.p[2] = right[1];
  out.p[3] = lowered(right[1]);
  out.p[4] = lowered(left[0]);
  out.p[5] = left[0];
  out.p[6] = left[1];
  out.p[7] = lowered(left[1]);
}

int drw_footing_outline(int16_t pos, const DrwPoint seg[2], const KslistRecord& list, DrwBand& out) {
  // List numbers count from 1 and records from 0, hence number - 1 in the read.
  int32_t number = list.footing_list;
  if (number < 1 || number > wfc_rcnt(F_FTFTIN)) return 0;
  FtftinRecord footing{};
  if (wfc_read(F_FTFTIN, number - 1, 1, &footing) == -1) return 0;
  double dx = static_cast<double>(seg[1].x) - seg[0].x, dy = static_cast<double>(seg[1].y) - seg[0].y;
  double theta = std::atan2(dy, dx);
  double s = list.centre_position == kMiddle ? std::sqrt(dx * dx + dy * dy) / 2 : list.centre_position;
  bool along_x = pos % 2 == 0;
  double along = along_x ? footing.length_x : footing.length_y;
  double across = along_x ? footing.length_y : footing.length_x;
  DrwPoint axis[2];
  // Footing lengths are in metres: 2.0 centred on a 6000 mm member spans 2000 to 4000.
  double ends[2] = {s - along * 1000 / 2, s + along * 1000 / 2};
  // Both ends take the first node's z, so the footing stays level on a sloping member.
  for (int i = 0; i < 2; ++i)
    axis[i] = {static_cast<int32_t>(seg[0].x + ends[i] * std::cos(theta)),
               static_cast<int32_t>(seg[0].y + ends[i] * std::sin(theta)), seg[0].z};
  // Half the width is rounded to whole mm: 1.125 m gives 562.5, then 563.
  double d = static_cast<int32_t>(across * 1000 / 2 + 0.5);
  drw_offset_band(axis, d, static_cast<int32_t>(footing.depth * 1000), out);
  return 1;
}
