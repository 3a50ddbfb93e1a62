// Small openings merged into walls: a vent or a service hole with enough wall on both
// sides along the same line and level does not break the wall; its pieces become wall
// columns again.
#pragma once

#include <cstdint>

constexpr int32_t kWalSmallSum = 800;      // mm: width + height of a small opening at most
constexpr int32_t kWalMinWallBeside = 200; // mm of wall needed on each side at least

// Whether an opening of width w and height h is small: w + h at most 800 and the ratio h/w
// (single precision) from 0.5 to 2.0. An opening without width or height is not.
bool wal_small_opening(int32_t w, int32_t h);
// Every interior span of every line from level 1: lines along x, then along y. Returns 0.
int wal_opening_pieces_all();
// The opening pieces of one element that have not been looked at yet. Returns 0.
int wal_opening_pieces(int16_t x, int16_t y, int16_t z);
