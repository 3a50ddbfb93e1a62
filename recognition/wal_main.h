// Wall step driver: the fixed sequence of whole-grid passes that turns the plan grid and the
// openings into complete elements, and the passes of the driver itself: every span
// element's direction and neighbour table, its member, end-kind and column bits, the half
// thicknesses of the crossing walls at its ends, and the free-end marks of girder pieces.
#pragma once

#include <cstdint>

#include "common/tables/jis_k.h"

// Bits of one neighbour-table entry j (0 to 6) at the start end and at the end end, the same
// in BIT, EBIT and BTS.
constexpr uint16_t kWalStartBits[7] = {0x4, 0x2, 0x1, 0x100, 0x200, 0x400, 0x800};
constexpr uint16_t kWalEndBits[7] = {0x8, 0x20, 0x10, 0x1000, 0x2000, 0x4000, 0x8000};

// The step's copy of the design settings, read at the start of wal_main (zero when it
// cannot be read).
JisK& wal_jis_k();

// The wall step itself is wal_main (recognition/auto_steps.h).

// One span cell: a turn of the message pump, then, unless the cell is removed, its
// neighbour table and member bits.
void wal_neighbours(int16_t x, int16_t y, int16_t z);
// Direction P and the neighbour table TP of the span cell's element: seven grid positions
// per end, adjusted for merged nodes; a position outside the grid is stored as (0, 0), no
// neighbour.
void wal_neighbour_table(int16_t x, int16_t y, int16_t z);
// BIT: the entries whose cell carries a wall or a beam at the same level (replaced).
void wal_member_bits(int16_t x, int16_t y, int16_t z);
// EBIT: the entries whose neighbour reaches the shared node with its own end (or-ed).
void wal_end_kinds(int16_t x, int16_t y, int16_t z);
// BTS: the entries whose neighbour has a wall-column piece touching the shared node (or-ed).
void wal_column_bits(int16_t x, int16_t y, int16_t z);
// WSID: half the thickness of the walls whose columns meet a wall column at each end of a
// wall, unless a wall column continues straight on. Starts with a turn of the pump.
void wal_end_thickness(int16_t x, int16_t y, int16_t z);
// The free-end marks of every grid line and level: lines along x, then along y.
void wal_free_ends();
// The free-end marks of one line: the line's position (y of a line along x, direction 0;
// x of a line along y, direction 1) and level.
void wal_free_ends_line(int16_t line, int16_t z, int direction);
