// Element shapes: the outline of every span element in its own plane (x along the bottom
// line from the start node, y up the plane), the pieces its wall, beam and openings make,
// and the later merge of sill pieces into the pieces over them. Lengths are integer mm.
#pragma once

#include <cstdint>

#include "common/tables/glist.h"
#include "common/tables/wl_elm.h"
#include "common/tables/wlist.h"

constexpr double kWalDegrees = 57.29577951308232;  // degrees per radian
constexpr double kWalNoDistance = 100000.0;        // larger than any distance to a top line
constexpr int32_t kWalDummyLength = 5000;          // outline of an outer cell

// One opening of the element being cut into pieces, from its OLST corners.
struct WalOpening {
  int32_t x = 0, width = 0, y = 0, height = 0;
  int32_t right() const { return x + width; }
  int32_t top() const { return y + height; }
};

// The wall and beam list records of a span cell (W_SEG words 0 and 2). A list number of 0,
// one beyond its table or a record that cannot be read gives a zero-filled record.
WlistRecord wal_wall_record(int16_t x, int16_t y, int16_t z);
GlistRecord wal_beam_record(int16_t x, int16_t y, int16_t z);
// The height of the element's top line at position u along the element: -1 for a top line
// without length.
double wal_top_at(const WlElm& elm, double u);
// Whether the element's top rises or falls (KJ 0x1 or 0x2).
inline bool wal_sloped(const WlElm& elm) { return (elm.KJ & 0x3) != 0; }

// One interior span cell: unless it is removed, its plane, its pieces and its end columns.
int wal_shape_cell(int16_t x, int16_t y, int16_t z);
// PT, O_PT and KJ of the element, and the dummy outlines of the outer cells beside the first
// and the last interior span. Returns 0.
int wal_element_plane(int16_t x, int16_t y, int16_t z);
// The face offsets start dx, start dy, end dx, end dy of a segment cell (a pair whose IDSEG
// flag is clear stays 0). 0; -1 with all four 0 at level 0 or outside the grid.
int wal_face_offsets(int16_t x, int16_t y, int16_t z, int32_t out[4]);
// The direction from (x1, y1) to (x2, y2) in degrees, 0 to 360.
double wal_angle_deg(double x1, double y1, double x2, double y2);
// The pieces of one element: a wall, a beam, a wall carrying a beam, or a wall cut by its
// openings. A triangular or linear outline is reported (error 2001) and gets no pieces.
// Returns 0.
int YK_ELKE(int16_t x, int16_t y, int16_t z);
// Sorts the openings by x, equal x by y. Returns 0.
int wal_sort_openings(WalOpening* openings, int n);
// The pier after the group of openings first..last (slot 2 last + 2), and the pieces over
// and under the group (slots 2t + 1 and 2b + 1). k is the beam kind over the openings: 0
// none, 1 girder, 3 beam. Both return 0.
int wal_pier_piece(int16_t x, int16_t y, int16_t z, WalOpening* openings, int first, int last, int k,
                   const WlistRecord& wall, const GlistRecord& beam);
int wal_span_piece(int16_t x, int16_t y, int16_t z, WalOpening* openings, int first, int last, int k,
                   const WlistRecord& wall, const GlistRecord& beam);
// The distance between two points, and the distance of (px, py) from the line through the
// two points.
double wal_distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
double wal_point_line_distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py);
// Joins every sill-only piece into the wall girder or girder that starts within 5 mm of it.
// Returns 0.
int wal_merge_sill_pieces(int16_t x, int16_t y, int16_t z);
// The first piece other than piece i with flag 0x2 or 0x4 that starts within 5 mm of piece
// i: 0 with its index in found, -1 when there is none.
int wal_find_span_piece(int16_t x, int16_t y, int16_t z, int i, int* found);
// Removes piece i of the element: the later pieces move down a slot and the flag word of the
// slot that falls free is cleared.
void wal_remove_piece(WlElm& elm, int i);
