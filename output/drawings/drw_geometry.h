// Member outline geometry: the direction of a segment, rotation of a point, the intersection of
// two lines, a segment moved to one side, the two-faced band of a member or footing and the band
// of a footing placed on its member. Model coordinates are whole millimetres.
#pragma once

#include <cstdint>

#include "common/tables/kslist.h"

struct DrwPoint {
  int32_t x = 0, y = 0, z = 0;
  bool operator==(const DrwPoint&) const = default;
};

// A segment for angles and intersections, in mm.
struct DrwSegment {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The eight points of a band of half width d and depth h around a segment: P0-P3 the right face
// (offset -d) lowered, at its ends and lowered again; P4-P7 the left face (offset +d) the same.
struct DrwBand {
  DrwPoint p[8];
};

// Direction of the segment from its first to its second point in degrees, 0 <= angle < 360;
// the axis directions and the diagonals are exact; -1 for a zero segment.
double drw_angle_deg(const DrwSegment& s);

// Rotates (x, y) about the origin by angle degrees, truncating to whole mm.
void drw_rotate_point(int32_t& x, int32_t& y, double angle);

// Intersection of the lines through the first points of a and b in their directions: 0 with the
// point in out, or -1 (out untouched) when they are parallel.
int drw_line_intersect(const DrwSegment& a, const DrwSegment& b, double out[2]);

// The segment seg moved by d to its left (counterclockwise from its direction), each coordinate
// rounded half away from zero; z kept.
void drw_offset_line(const DrwPoint seg[2], double d, DrwPoint out[2]);

// The band of half width d and depth h around seg.
void drw_offset_band(const DrwPoint seg[2], double d, int32_t h, DrwBand& out);

// The band of the footing that the foundation list puts on the member seg at grid position pos
// (even: the member runs in x). 1 with the band in out; 0 (out untouched) when the list names no
// footing record of FTFTIN.
int drw_footing_outline(int16_t pos, const DrwPoint seg[2], const KslistRecord& list, DrwBand& out);
