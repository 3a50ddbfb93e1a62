// Wall loads on girder pieces: the fixed-end values on the girder line of each piece that is
// not a wall column, for a wall of unit weight below the girder split at half height into
// an upper and a lower part, openings taken off the part they lie in.
#pragma once

#include <cstdint>

// The UP_ and DN_ values of the pieces of one wall span cell. A piece whose girder line
// record cannot be read gets no values (run-log line). Returns 0.
int wal_piece_wall_loads(int16_t x, int16_t y, int16_t z);
// The x where the line through (x1, y1) and (x2, y2) reaches y; -1 when y2 = y1.
double wal_inverse_interpolate(double x1, double y1, double x2, double y2, double y);
