// Cantilever-slab split along its members: the slab's polygon cut at every joint of the run
// of pieces under its inner edge along the joint's bisector, each piece's part written as a
// slab piece and loaded onto the piece's member.
#pragma once

#include <cstdint>

// Splits the polygon of n points (x, y, z mm; point 0 to point 1 is the inner edge) along
// the run of level 0. 0, or -1 when n exceeds the point table.
int flr_cs_split(int n, const int32_t (*points)[3]);
// The part of n points of entry (side, entry) of level 0 onto its member. 0, or -1 when the
// piece's load line cannot be made.
int flr_cs_part_load(int side, int entry, int n, const double (*part)[3]);
// The first edge of the part (point i to point i + 1, the last back to point 0) on the
// slab's outer edge; 0 when none.
int flr_outer_edge_index(int n, const double (*points)[3]);
// 1 when plan point p lies on segment (x0, y0, x1, y1) within the direction tolerance.
int flr_on_segment(const double p[2], const double seg[4], double tol);
