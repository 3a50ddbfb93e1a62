// Plane geometry on plan points in millimetres: the crossing of two lines with where it
// lies on their segments, and the distances of a point from a segment and from a line.
#pragma once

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
