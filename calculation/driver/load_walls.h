// Wall weight transfer of the load step: the weight of a non-structural wall strip or of a
// wall with openings, split into an upper and a lower part, placed by the transfer kind of
// its wall list on the girder it belongs to, on that girder's supports, or on the members of
// the storey below.
#pragma once

#include <cstdint>

constexpr int kWallOpeningValues = 10;  // opening unit loads of a wall piece

// The stage: every piece with a wall strip or openings, in every segment cell that takes
// part, goes through load_wall_transfer. Returns 0; errors of single walls do not stop it.
int load_wall_weights();

// Places the wall weight of piece p of the element at (x, y, z) by its wall list's transfer
// kind (1 upper part up and lower part down, 2 to the ends of the girder, 3 all down, 4 all
// onto the girder). 1 when placed; 0 with error 8002 for a cell without a wall list and 8003
// for an unknown transfer kind.
int load_wall_transfer(int16_t x, int16_t y, int16_t z, int p);

// Places the weight W (kN) of piece p's wall, q kN/m2, on the members of the storey below by
// the share of the wall's length each one carries; what no member carries goes to the wall's
// own member record. 1 when placed; 0 for W <= 1e-7 or a wall of no length (run-log line
// only) and for the lowest level (error 8005).
int load_send_weight(double W, int16_t x, int16_t y, int16_t z, int p, double q);

// Opening unit loads of piece p: Q_i, Q_j of the opening area in the upper part (0, 1) and in
// the lower part (2, 3), C_i, C_j upper (4, 5) and lower (6, 7), M0 upper (8) and lower (9),
// per kN/m2 on the piece's girder line, and the opening weight O in kN/m2. The caller clears
// the values and O; each opening that starts in the piece overwrites the values it sets, so
// the last one decides O. Returns 0.
int load_wall_line(int16_t x, int16_t y, int16_t z, int p, double b[kWallOpeningValues], double& O);

// y1 + (y2 - y1) / (x2 - x1) * (x - x1); -1 when x2 = x1, which callers rule out first.
double load_interpolate(double x1, double y1, double x2, double y2, double x);
