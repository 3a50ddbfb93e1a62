// Floor polygon split: a slab panel is divided into one piece per side by the roof-line
// method (every side moves inward parallel to itself, corners follow their bisectors). The
// lines traced by the corners form the skeleton; a side without a member gives no piece of
// its own, its neighbours share its area and meet at its midpoint. poly_split builds the
// skeleton of one panel, poly_pieces then hands out the piece of any one of its sides.
#pragma once

#include <cstdint>
#include <vector>

struct PolyPt {
  double x = 0, y = 0;
};

struct PolySeg {
  PolyPt p0, p1;
};

// The skeleton of the last split panel, overwritten by every poly_split.
struct PolySkeleton {
  int32_t ccw = 0;             // 1 when the panel's corners run counterclockwise
  std::vector<PolySeg> segs;  // grows as the panel needs; no fixed limit
};

PolySkeleton& poly_skeleton();
// Back to the start state (tests).
void poly_reset_skeleton();

// Splits the panel of n corners; flags[i] is 0 when side i (corner i to corner i+1, the
// last side closing on corner 0) has a member that takes load, non-zero when not. Fills the
// skeleton and returns 0. n <= 0 leaves the skeleton as it is; n < 3 leaves an empty
// skeleton with orientation 0, so that no side gets a piece.
int poly_split(const PolyPt* corners, const uint8_t* flags, int n);

// The piece of side a-b of the last split panel, written to out from the side's first point
// in the panel's own direction of travel (a for a counterclockwise panel, b otherwise).
// Returns its corner count, or -1 when the skeleton does not close around the side. Callers
// use pieces of at least 3 corners.
int poly_pieces(const PolyPt& a, const PolyPt& b, std::vector<PolyPt>& out);

// Helpers of the split, open to the tests.

// 1 when p and q differ by less than 0.02 in both x and y.
int poly_same_point(const PolyPt& p, const PolyPt& q);
// Direction of (x, y) in degrees within [0, 360); the direction of (0, 0) is 0.
double poly_atan_guard(double y, double x);
// Angle at p1 in degrees within [0, 360), from direction p1->p2 counterclockwise to p1->p0.
double poly_angle(const PolyPt& p0, const PolyPt& p1, const PolyPt& p2);
// 1 when the n corners run counterclockwise, 0 when clockwise or n < 3.
int poly_orient(const PolyPt* corners, int n);
// The normalised line a*x + b*y + c = 0 through p and q; 0 (nothing written) when p and q
// lie closer than sqrt(0.02), else 1.
int poly_cross_pt(const PolyPt& p, const PolyPt& q, double* a, double* b, double* c);
// Crossing x of the lines of s1 and s2. -2 when s1 is degenerate, -1 when s2 is, 4 when the
// lines are parallel (x not written in these three cases); otherwise 0 when x lies on both
// segments, 1 on s1 only, 2 on s2 only, 3 on neither.
int poly_cross(const PolySeg& s1, const PolySeg& s2, PolyPt* x);
// 0 with x at the first segment of the polyline (count points) on which the line of seg
// crosses it; 4 when none does.
int poly_cut_line(const PolyPt* line, int count, const PolySeg& seg, PolyPt* x);
// The nearest sides after and before side i (cyclically) that are not done; i itself when
// no other side is left.
void poly_active_sides(int i, int n, const uint8_t* done, int* next, int* prev);
// End point of the bisector ray from s between side a and side b; code 0 when b is the side
// before a (s at a's start), 1 when b is the side after a (s at a's end).
PolyPt poly_bisector_ray(const PolySeg& a, const PolySeg& b, const PolyPt& s, int code);
// Where x lies against the polygon: 3 at a corner or within 0.02 of a side beyond its ends,
// 2 within 0.02 of a side's interior, 1 inside, 0 outside.
int poly_point_inside(int n, const PolyPt* corners, const PolyPt& x);
// Splits the skeleton's segments where others cross them and drops empty and repeated
// pieces.
void poly_skeleton_cleanup();
