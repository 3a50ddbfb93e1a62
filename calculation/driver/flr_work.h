// Work tables of the floor division: the point table, the levels of closed outlines with
// their sides and the member pieces on each side, and the request that hands one piece's
// tributary polygon to the member-load routines. One instance for the program: zero at the
// start, filled by the floor division (the recognition's floor step, the calculation's mat
// floor division), read by the member-load routines.
#pragma once

#include <cstdint>

constexpr int kZpLimit = 258;     // points of the point table
constexpr int kFlrLevels = 11;    // outlines (levels) held at once
constexpr int kFlrSides = 64;     // sides of one outline
constexpr int kFlrEntries = 32;   // member pieces on one side
constexpr int kFlrRuns = 11;      // small-beam run records

// Piece types of an entry (FlrElA::p): the piece's flags masked with 0x807, or a small beam.
namespace flr_type {
constexpr int32_t column = 0x1;        // a wall column: a column-type member
constexpr int32_t small_beam = 0x1000; // a small beam added by the slab-run split: no member of its own
}  // namespace flr_type

struct FlrPoint {
  int32_t x, y, z;  // mm
};

// EL_A: one member piece on a side.
struct FlrElA {
  int16_t elp[4];       // member cell x, y, storey and the piece index in its element
  int32_t p;            // flr_type of the piece
  int16_t slm;          // vertex number in the level's load polygon, -1 none
  int16_t lp[2];        // start and end point (ZP indices)
  double md_l_L[3];     // start vector: how far the piece's end length moves its start, mm
  double md_l_R[3];     // end vector
};

// ELSM: one side of an outline.
struct FlrElsm {
  int16_t p;            // travel direction: 0 from the lower-index node to the upper, 1 back
  int16_t offset;       // side offset (the strip width of a mat row), mm
  int16_t elp[3];       // member cell x, y, storey
  int16_t lp[2];        // start and end point (ZP indices)
  int16_t wn[2];        // previous and next side of the ring
  int16_t el_an;        // entries in use, 0 to kFlrEntries
  FlrElA EL_A[kFlrEntries];
};

// SKN: one closed outline.
struct FlrSkn {
  int16_t mpn;          // sides in use; 0: the level holds nothing
  FlrElsm ELSM[kFlrSides];
  int16_t c[3];         // owning cell x, y, storey
  int16_t lst;          // a slab panel's SLIST number (1-based, 0 no slab load), or the caller's
};

// RESID: where the two ends of one small-beam side rest on the panel outline. For the start
// (ps0) and the end (ps1): up to two outline entries (level, side, entry), n of them in use;
// two when the end lies on the joint of two pieces.
struct FlrResid {
  uint8_t n[2];         // entries in use at the start and at the end: 0, 1 or 2
  int16_t ps0[6];       // start: first (level, side, entry), then the second
  int16_t ps1[6];       // end: the same
};
static_assert(sizeof(FlrResid) == 26);

struct FlrWork {
  FlrPoint ZP[kZpLimit];
  int16_t zp_count;
  FlrSkn SKN[kFlrLevels];
  int16_t level_count;
  double corners[4][3];  // corners of the panel whose outline is being built, mm
  double edge_tolerance; // direction-ratio tolerance of the cantilever-slab outer-edge test
  int16_t rs_cnt;        // slab runs in use
  FlrResid RESID[kFlrRuns];
};

// The request for the load element of one entry: its level's lst, the side offset, the
// entry's place, the member's load line and the tributary polygon. The mat floor division
// places a special load through the same record: lst is then the TLIST number, the load
// line the member's two ends and the polygon the special load's line.
struct FloorLoadRequest {
  int16_t lst;
  int16_t offset;
  int16_t level, side, entry;  // SKN, ELSM and EL_A index of the entry
  int32_t line[2][3];          // load line start and end, x, y, z in mm
  int16_t n;                   // polygon points in use
  int32_t points[kZpLimit][3];
};

FlrWork& flr_work();
// All zero, as at the program's start (tests).
void flr_reset_work();
// The entry at (level, side, entry), nullptr for a place outside the tables.
FlrElA* flr_entry(int level, int side, int entry);
// The side at (level, side), nullptr outside the tables.
FlrElsm* flr_side(int level, int side);
