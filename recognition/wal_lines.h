// Girder lines: runs of girder-type pieces along one grid line and level that the
// calculation treats as one continuous girder (GL_ELM), the element positions along their
// lines, and the end lengths where a girder line ends against a supporting piece. A line
// routine takes the line by a grid position and a direction: 0 a line along x (its y), 1 a
// line along y (its x).
#pragma once

#include <cstdint>

#include "common/tables/gl_elm.h"

constexpr int16_t kWalNoSill = 32000;        // least sill height of a run: none yet
constexpr double kWalAngleTolerance = 0.1;   // degrees of top-edge angle a line bends without a break
constexpr double kWalPlanTolerance = 1.0;    // degrees in plan of a collinear neighbour

struct WalLineState {
  int32_t next = 0;             // GL_ELM record of the next girder line
  GlElm* ends = nullptr;        // the records of wal_gl_ends while it runs
  int32_t end_count = 0;
};

WalLineState& wal_line_state();
// Counter 0, no records held (tests).
void wal_reset_lines();

// A neighbour piece found by wal_gl_end_neighbours.
struct WalPieceRef {
  int16_t x = 0, y = 0, z = 0;
  int piece = 0;
};

// The start of every element of the line along it: the running sum of the lengths of the
// cells before it (removed cells passed over). Returns 0.
int wal_line_positions(int16_t x, int16_t y, int16_t z, int direction);
// Every girder line of the grid, numbered from 0: lines along x, then along y, level by
// level within a line. Returns 0.
int wal_gl_lines();
// The girder lines of one line at one level. Returns 0.
int wal_write_gl_elm(int16_t x, int16_t y, int16_t z, int direction);
// The merged-node shift of a node cell by its code: two grid steps towards the node it
// coincides with, (0, 0) for none.
void wal_node_shift(int16_t x, int16_t y, int16_t z, int* dx, int* dy);
// The end lengths MD_L of the girder lines and their pieces, when GL_END_SW and GL_END_DIV
// are set. 0; -1 after "GL MALLOC ERROR" when memory is short.
int wal_gl_ends();
// The end lengths of piece i at its line's ends, capped by its depth / divisor. Returns 0.
int wal_gl_end_lengths(int16_t x, int16_t y, int16_t z, int i, int divisor, uint32_t flags);
// The pieces that support piece i at its start (0x1; 0x11 in the element straight on) and
// at its end (0x2; 0x22), for the ends the mask names (0x100 start, 0x200 end). out[0] is
// the start neighbour, out[1] the end neighbour.
int wal_gl_end_neighbours(uint32_t mask, int16_t x, int16_t y, int16_t z, int i, WalPieceRef out[2], double a);
// The plan direction of a span element, -180 to 180 degrees: from its end nodes, or R / 100
// for an element outside the interior.
double wal_plan_angle(int16_t x, int16_t y, int16_t z);
