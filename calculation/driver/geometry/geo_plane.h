// Plane geometry on plan points in millimetres: the crossing of two lines with where it
// lies on their segments.
#pragma once

// Tolerance of a determinant below which two lines count as parallel.
constexpr double kGeoParallel = 1e-13;

// Crossing of line a-b with line c-d (each point x, y). 4 when the lines are parallel (out is
// not written); otherwise out gets the crossing and the result says where it lies: 0 on both
// segments, 2 outside a-b only, 1 outside c-d only, 3 outside both. A point lies on a
// segment when its projection onto the segment, measured from the segment's start, lies
// between 0 and the segment's length.
int geo_line_cross(const double a[2], const double b[2], const double c[2], const double d[2], double out[2]);
