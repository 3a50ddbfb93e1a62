// Grid geometry: a point at a distance from a node of the plan grid along its grid line,
// on the grid of the run (calc_grid).
#pragma once

#include <cstdint>

// The node at grid position node (x, y, z) moved by dx along its x line or, when dx is 0, by
// dy along its y line: the direction is that towards the node two positions back (distance
// below 0) or forward (above 0); where that node lies outside x >= 3 (back) or x < nx - 3
// (forward), the same for y, the direction is the angle 0, +x. out gets the node's x, y, z
// plus the offset, each component rounded half away from zero (z unchanged). A node
// position or record outside the grid counts as the point (0, 0, 0). Returns 0.
int geo_grid_offset(const int16_t node[3], int16_t dx, int16_t dy, int32_t out[3]);
