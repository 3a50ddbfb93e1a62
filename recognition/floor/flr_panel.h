// Slab panel outline and division: the outline of a panel from the members on its four
// sides, the heights of its points, its split into one face per member, the slab pieces of
// those faces and the floor-shape check results.
#pragma once

#include <cstdint>

// Divides the slab panel whose lower-left panel cell is cell (x, y, storey): its ordinary
// slab, or with mat 1 its mat slab (slab list, slab runs and contact pressure of the mat).
// 0, or -1 when the panel was given up (with a check result).
int wl_nsa(const int16_t cell[3], int mat = 0);
// Builds level 0 of the work tables from the panel's bounding members; the points take the
// heights of the panel's sloped plane (the mat floor division keeps its nodes' heights). 0;
// -1 a side without a member (or a far corner off the grid); -2 the work tables would
// overflow.
int flr_outline(const int16_t cell[3]);
// Appends pieces first to last of the element of segment cell (x, y, z) as entries of side k
// of the current level (index = level count); the caller has appended the travel start node
// last. 0; -1 bad segment or piece; -2 the work tables are full.
int flr_slot_pieces(int d, int k, int first, int last, int x, int y, int z);
// Plan start and end of an entry with its end vectors: x0, y0, x1, y1. 1, or 0 (out
// untouched) when the entry is 3 mm long or shorter.
int flr_member_ends(int level, int side, int entry, double out[4]);
// 3-D start and end of an entry with its end vectors, each vector term rounded. 0.
int flr_member_ends_int(int level, int side, int entry, int32_t out[6]);
// Moves each coordinate half a unit away from zero, so that truncation rounds.
void flr_round3(double p[3]);
// Height of plan point p inside the polygon of n vertices (x, y, z), along the line from
// the first vertex; rounded, except the first vertex's own height near that vertex.
double flr_point_height(const double p[2], int n, const double (*v)[3]);
// The 3-D start and end of an entry's piece on its segment in travel direction d. 0.
int flr_piece_ends(int d, int level, int side, int entry, int32_t out[6]);
// Intersection of line ab with line cd; the code of geo_line_cross.
int flr_cross(const double a[2], const double b[2], const double c[2], const double d[2], double out[2]);
// Appends one floor-shape check result at cell (nullptr: without location). 1 for level 2,
// 0 for other levels, -1 for a cell of a wrong kind (nothing written).
int flr_put_chkrsl(int16_t message, const int16_t* cell, int level, int16_t code, double value, int flag);

// The heaviest load-polygon vertex count of one level, and the outline points after which a
// panel is too big for the slab-run split.
constexpr int kFlrMaxVertices = 225;
constexpr int kFlrOutlinePoints = 226;
