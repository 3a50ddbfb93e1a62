// Slab runs between small beams and the member lookups of the floor step: a panel crossed by
// small beams cut into its floors, each bounded by the small beams beside it and the part of
// the panel outline between their ends, with the run records that tell the small beams which
// outline members their ends rest on; the member piece under a point; and the load line of an
// entry's piece stretched by its girder line's end lengths.
#pragma once

#include <cstdint>

constexpr int kFlrCandidates = 32;  // pieces a point search weighs at most

// A piece found under a point: cell x, y, storey and the piece index.
struct FlrHit {
  int16_t x = 0, y = 0, z = 0, piece = 0;
};

// Cuts the panel whose outline is level 0 into one level per floor between its small beams
// and empties level 0; each floor takes its slab from the panel's ordinary slab list, or with
// mat 1 from its mat slab list. Logs START and END. Returns 0.
int WL_FSSB(const int16_t cell[3], int mat = 0);

// The piece of the reference cell's storey on which point (x, y, z mm) lies, preferring end
// class a (0 the piece's start half, 1 its end half), then a piece on the reference cell's
// grid line, then a wall column. 1 with hit set; 0 when none or several remain. out receives
// the point.
int flr_piece_at_point(int a, const int16_t ref[3], const int32_t point[3], FlrHit& hit, int32_t out[3]);
// Where plan point p lies on the piece from start to end: 0 at or near the start, 1 at or
// near the end, -1 off the piece.
int flr_point_on_piece(const double start[2], const double end[2], const double p[2]);

// One candidate of a point search.
struct FlrCandidate {
  int16_t x, y, piece;
  uint8_t end_class;    // flr_point_on_piece's 0 or 1
  uint8_t wall_column;  // 1 for a wall column piece
  double distance;      // of the point from the piece's line, mm
};
// Chooses among count candidates as flr_piece_at_point does. 1 with hit set, else 0.
int flr_pick_piece(int a, const int16_t ref[3], int count, const FlrCandidate* c, FlrHit& hit);

// The ends of the entry's piece moved out by its girder line's end lengths, along its slope,
// into out (start x, y, z, end x, y, z, mm). 1 with out set; 0 when the entry is a small beam,
// has no girder line record, or its piece is plumb in plan (out then holds the piece's ends
// when they could be had).
// along_slope: the end lengths are measured along a sloped piece (the recognition's floor
// step); false: laid off along the load direction as they stand (the mat floor division).
int flr_line_refine(int level, int side, int entry, int32_t out[6], bool along_slope);
// The same as the host's build lays them off.
int flr_line_refine(int level, int side, int entry, int32_t out[6]);

// The work tables to the trace sink.
void flr_dump_levels();
