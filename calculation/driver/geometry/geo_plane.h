// Plane geometry on plan points in millimetres: crossings of lines and segments, distances of a
// point from a segment or a line, offset and lengthened segments, polygon area and a
// point-in-polygon test, on-segment tests, line equations and rounding to whole millimetres.
#pragma once

#include <cstdint>

// Tolerance of a determinant below which two lines count as parallel.
constexpr double kGeoParallel = 1e-13;

// Crossing of line a-b with line c-d (each point x, y). 4 when the lines are parallel (out is
// not written); otherwise out gets the crossing and the result says where it lies: 0 on both
// segments, 2 outside a-b only, 1 outside c-d only, 3 outside both. A point lies on a
// segment when its projection onto the segment, measured from the segment's start, lies
// between 0 and the segment's length.
int geo_line_cross(const double a[2], const double b[2], const double c[2], const double d[2], double out[2]);

// Distance of p from segment a-b. 1 with |p - a| when a-b has no length or p's projection on
// a-b lies before a; 2 with |p - b| when it lies beyond b; otherwise 0 with the
// perpendicular distance.
int geo_point_segment(const double a[2], const double b[2], const double p[2], double* dist);

// Distance of p from the line through a and b. For a != b: the perpendicular distance, with
// 1 when p's projection lies outside the segment a-b and 0 when on it. For a == b: |p - a|
// and 2.
int geo_point_line(const double a[2], const double b[2], const double p[2], double* dist);

// Crossing of the lines of two segments s and t (x1, y1, x2, y2 each). 0 when they are
// parallel (out is not written); otherwise out gets the crossing and the result is 1 when it
// is exactly one of the four end points, else 1, plus 4 when it lies outside s, plus 2 when
// it lies outside t (1, 3, 5 or 7).
int geo_seg_cross(const double s[4], const double t[4], double out[2]);

// Area of the polygon of n corners (x, y), closed implicitly, by the shoelace formula; 0 for
// fewer than one corner. Either orientation gives the same positive area.
double geo_poly_area(int n, const double corners[][2]);

// The integer segment seg (x, y, z of start and end) moved sideways by d mm, to the left of
// its direction for d > 0; each shift rounded half away from zero, z copied. Returns 0.
int geo_offset_seg(const int32_t seg[6], double d, int32_t out[6]);

// The segment seg (x1, y1, x2, y2) lengthened by d at both ends along its direction. -1
// (out not written) when it has no direction, else 0.
int geo_extend_seg(const double seg[4], double d, double out[4]);

// 1 when p lies in or on the polygon of n corners: the polygon's area equals exactly the
// sum of the triangles p makes with its edges (edges of two equal corners skipped); else 0.
int geo_point_in_poly(const double p[2], int n, const double corners[][2]);

// x + 0.5 for x >= 0, x - 0.5 below: truncated by the caller, it rounds half away from zero.
double geo_round(double x);
// x rounded half away from zero.
int32_t geo_round_int(double x);

// 1 when p lies on segment seg (x1, y1, x2, y2): the slopes dx/dy and dy/dx of p's offset
// from the start match the segment's within t (differences within 0.001 count as 0, a
// slope with divisor 0 as 0), and p lies in the segment's box widened by 0.0001; else 0.
int geo_point_in_box(const double p[2], const double seg[4], double t);

// The normalised line through p and q: a x + b y + c is the signed distance of (x, y).
// 0 (nothing written) when p and q lie closer than the square root of 0.001, else 1.
int geo_line_coef(const double p[2], const double q[2], double* a, double* b, double* c);

// Distance of r from the line through p and q: 0 with the distance, or 1 (nothing written)
// when p and q give no line.
int geo_point_line_dist(const double p[2], const double q[2], const double r[2], double* dist);
