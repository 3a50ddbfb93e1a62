// Pieces matched between levels: a foundation girder cut to follow the wall standing on it,
// and, when the project asks for it, every wall column from level 2 up cut into runs over a
// wall column of the level below and runs that are not.
#pragma once

#include <cstdint>

constexpr int kWalMapColumns = 7;  // wall columns of one element the byte map takes

// The foundation girder of (x, y, z) rebuilt under the pieces of the element above: columns
// 0x1001 under its wall columns, girders 0x1004 elsewhere; direction 0 along x, 1 along y. A
// rebuild past the 22 pieces of an element is refused with a run-log line. Returns 0.
int wal_fg_pieces(int16_t x, int16_t y, int16_t z, int direction);
// With COL_RUN_SW 2, the column runs of every interior span from level 2 that does not
// stand on a foundation girder. Returns 0.
int wal_column_runs_all();
// The runs of each wall column of the element over the wall columns one level down, and
// their split. 0; -1 after "壁自動(4) Malloc Error!" when the map cannot be had.
int wal_column_runs(int16_t x, int16_t y, int16_t z);
