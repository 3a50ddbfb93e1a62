// Cantilever and sloped members.
#include "calculation/driver/cmq_members.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calculation/driver/cmq_masters.h"
#include "calculation/driver/warn.h"

namespace {

constexpr int kSlotCantLoads = 18;      // warning: cantilever special loads present
constexpr int kSlotCantNegative = 19;   // warning: a cantilever special load is negative
// Slightly below zero, so that a rounding remainder such as -0.000001 raises no warning.
constexpr double kNegative = -0.00001;
constexpr double kNoTurn = 0.0001;      // degrees: a smaller angle is not turned
constexpr double kDegrees = 57.29577951308232;
constexpr double kRadians = 0.017453292519943295;

// The square is enough for comparing distances; cmq_receiver_position takes the root itself.
double dist2(const CmqPt& a, const CmqPt& b) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

}  // namespace

// Turns the 0-based side into the 1-based one of WHT_TKCG and the length into metres, 3500 mm
// becoming 3.5. The codes -1 and -2 are dropped, so a caller cannot tell that nothing was added.
int TOKUTOKUCG(int side, int list_no, int32_t length_mm, KwKjgw* record) {
  CmqRequest rq;
  rq.end_j.x = length_mm * 0.001;
  rq.girder = record;
  rq.list = static_cast<int16_t>(list_no);
  rq.side = static_cast<int8_t>(side + 1);
  WHT_TKCG(rq);
  return 0;
}

// Solves the cantilever once for a unit load, then scales shear and moment by the frame and the
// seismic value. Gives -2 for an unusable request and -1 for an unknown load type, both before a
// warning is set or the record changes.
int WHT_TKCG(const CmqRequest& rq) {
  const int s = rq.side - 1;
  const double l = rq.end_j.x - rq.end_i.x;
  const Ctlst* rec = cmq_cant_special(rq.list);
  // Written as !(l > 0.0) so that a length that is not a number is refused as well.
  if (s < 0 || s > 1 || !(l > 0.0) || !rec || !rq.girder) return -2;
  BeamLoad unit{};
  CantResult r{};
  double frame = 0.0, seis = 0.0;
  switch (rec->type) {
    case 1:
      unit.pc = 1.0;
      unit.e = rec->a * 0.001;
      bmf_cant_point(unit, r);
      frame = rec->P, seis = rec->PE;
      break;
    case 2:
      unit.w = 1.0;
      unit.lc = l;
      bmf_cant_uniform(unit, r);
      frame = rec->w, seis = rec->wE;
      break;
    case 3:
      unit.p = 1.0;
      unit.lc = l;
      bmf_cant_tri(unit, r);
      frame = rec->w, seis = rec->wE;
      break;
    default:
      return -1;
  }
  warn_set(kSlotCantLoads, 0);
  // Only a warning: the negative load is still added below.
  if (frame < kNegative || seis < kNegative) warn_set(kSlotCantNegative, 0);
  KwKjgw& out = *rq.girder;
  // The two flags are tested apart, so a record with both goes to both places. Everything is
  // added, so repeated calls accumulate.
  if (rec->flags & special_flag::reactions) {
    out.T_K[s] += static_cast<float>(r.q * frame);
    out.T_KE[s] += static_cast<float>(r.q * seis);
  }
  if (rec->flags & special_flag::rows) {
    out.Q[4][s] += static_cast<float>(r.q * frame);
    out.M[4] += static_cast<float>(r.m * frame);
    out.Q[5][s] += static_cast<float>(r.q * seis);
    out.M[5] += static_cast<float>(r.m * seis);
  }
  return 0;
}

int cmq_sloped_member(const FloorLoadRequest& rq, KwKjgw* girder, KwKjcw* column) {
  const FlrElA* entry = flr_entry(rq.level, rq.side, rq.entry);
  if (!entry) return 1;
  const bool column_type = (entry->p & flr_type::column) != 0;
  if (!column_type && (entry->p & flr_type::small_beam)) return 1;
  const bool reverse = flr_side(rq.level, rq.side)->p != 0;

  // Everything relative to end i, in mm.
  const int n = std::clamp<int>(rq.n, 2, kZpLimit);
  // Two extra places hold the member's ends, so each rotation turns them together with the load
  // line.
  std::vector<CmqPt> pts(static_cast<size_t>(n) + 2);
  CmqPt* line = pts.data() + 2;  // the load-line points follow E0 and E1
  for (int k = 0; k < n; ++k)
    line[k] = {static_cast<double>(rq.points[k][0]) - rq.line[0][0], static_cast<double>(rq.points[k][1]) - rq.line[0][1],
               static_cast<double>(rq.points[k][2]) - rq.line[0][2]};
  CmqPt& E0 = pts[0];
  CmqPt& E1 = pts[1];
  E0 = {0, 0, 0};
  E1 = {static_cast<double>(rq.line[1][0]) - rq.line[0][0], static_cast<double>(rq.line[1][1]) - rq.line[0][1],
        static_cast<double>(rq.line[1][2]) - rq.line[0][2]};
  const int all = n + 2;

  // Along +x in plan, then level: a vertical member has no plan direction and is turned
  // onto +x by the second rotation alone.
  const double c = cmq_angle(E0.x, E0.y, E1.x, E1.y);
  // A member at 90 degrees is turned by 270, which completes the circle onto +x. Ends that
  // coincide in plan give -1 and skip this turn.
  if (c > kNoTurn) cmq_rotate_z(all, pts.data(), 360.0 - c);
  const double d = cmq_angle(E0.x, E0.z, E1.x, E1.z);
  // Takes d itself and not 360 - d, because a positive turn about y leads from +z to +x: an end at
  // (0, 0, 3000) has d = 90 and comes to (3000, 0, 0).
  if (d > kNoTurn) cmq_rotate_y(all, pts.data(), d);

  if (reverse) {
    // Mirror the member and its load line, so that the member runs from x = 0 along +x again.
    const double X = E1.x;
    // With X = 6000 a point at 2000 goes to 4000, and the ends change places; the swaps below put
    // E0 back at 0 and E1 at X. X is a copy because E1 itself is among the points.
    for (CmqPt& p : pts) p.x = X - p.x;
    std::swap(E0.x, E1.x);
    std::swap(E0.y, E1.y);
    std::swap(line[0].x, line[1].x);
    std::swap(line[0].y, line[1].y);
    // Mirroring reverses the sense in which the corners run round; listing them backwards restores
    // it. Of 5 points, 2 and 4 change places and 3 stays. z is not swapped, as only x and y go
    // into the request.
    for (int i = 2, j = n - 1; i < j; ++i, --j) {
      std::swap(line[i].x, line[j].x);
      std::swap(line[i].y, line[j].y);
    }
  }

  CmqRequest req;
  req.line_start = {line[0].x * 0.001, line[0].y * 0.001};
  req.line_end = {line[1].x * 0.001, line[1].y * 0.001};
  req.end_i = {E0.x * 0.001, E0.y * 0.001};
  req.end_j = {E1.x * 0.001, E1.y * 0.001};
  req.list = rq.lst;
  req.side = 0;
  if (column_type) {
    req.column = column;
    cmq_poly_to_member2(req);
  } else {
    req.girder = girder;
    WHT_TKG(req);
  }
  return 0;
}

// Direction from point 1 to point 2 in degrees, counted from +x towards +y, or -1 when the points
// coincide. Axis and diagonal directions are returned as exact constants, free of atan2 rounding.
// A step of (1, -2) gives -63.43 and so 296.57.
double cmq_angle(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  if (dx == 0.0 && dy == 0.0) return -1.0;
  if (dx == 0.0) return y1 < y2 ? 90.0 : 270.0;
  if (dy == 0.0) return x1 < x2 ? 0.0 : 180.0;
  if (dx == dy || dx == -dy) {
    if (dx > 0) return dy > 0 ? 45.0 : 315.0;
    return dy > 0 ? 135.0 : 225.0;
  }
  const double a = std::atan2(dy, dx) * kDegrees;
  return dy < 0 ? a + 360.0 : a;
}

int cmq_rotate(int count, CmqPt* points, double angle, int axis) {
  const double t = angle * kRadians, c = std::cos(t), s = std::sin(t);
  for (int i = 0; i < count; ++i) {
    CmqPt& p = points[i];
    // Both new coordinates need the old pair, so the point is copied before the first is
    // overwritten.
    const CmqPt q = p;
    switch (axis) {
      case 1:
        p.y = c * q.y - s * q.z;
        p.z = s * q.y + c * q.z;
        break;
      case 2:
        p.x = c * q.x + s * q.z;
        p.z = -s * q.x + c * q.z;
        break;
      case 3:
        p.x = c * q.x - s * q.y;
        p.y = s * q.x + c * q.y;
        break;
      default:
        break;
    }
  }
  return 0;
}

int cmq_rotate_x(int count, CmqPt* points, double angle) { return cmq_rotate(count, points, angle, 1); }
int cmq_rotate_y(int count, CmqPt* points, double angle) { return cmq_rotate(count, points, angle, 2); }
int cmq_rotate_z(int count, CmqPt* points, double angle) { return cmq_rotate(count, points, angle, 3); }

// Pairs the ends both ways and compares the sums of squared distances: 1 when second runs against
// first, 0 also on a tie.
int cmq_opposite_segment(const CmqPt first[2], const CmqPt second[2]) {
  const double same = dist2(second[0], first[0]) + dist2(second[1], first[1]);
  const double reversed = dist2(second[0], first[1]) + dist2(second[1], first[0]);
  return same > reversed ? 1 : 0;
}

// Tells which end of m lies nearer to the two ends of g: 1 for m[1], 0 for m[0] or a tie. With m
// from x = 0 to 1000 and g at x = 1000 from y = -500 to 500, the sums are 500000 and 2500000, so
// 1.
int cmq_same_segment(const CmqPt m[2], const CmqPt g[2]) {
  const double from_end = dist2(g[0], m[1]) + dist2(g[1], m[1]);
  const double from_start = dist2(g[0], m[0]) + dist2(g[1], m[0]);
  return from_end < from_start ? 1 : 0;
}

int32_t cmq_receiver_position(const CmqPt& touch, const CmqPt ends[2], int32_t L, int receivers,
                              bool receiver_reverse) {
  const double d = std::sqrt(dist2(touch, receiver_reverse ? ends[1] : ends[0]));
  // Two receivers share a joint, so the load snaps to an end: with L = 6000, a distance of 5990
  // gives 6000 and exactly 3000 gives 0. A single receiver keeps the distance, rounded to whole
  // mm.
  if (receivers >= 2) return d > L / 2.0 ? L : 0;
  return static_cast<int32_t>(d + 0.5);
}
