// Segment plan angle: the plan direction of a wall segment of the grid from the two grid
// nodes that bound it.
#pragma once

#include <cstdint>

// The angle in degrees (-180 to 180; 0 towards +X, 90 towards +Y) of the segment cell at
// (x, y, z): from its node (x - 1, y) to (x + 1, y) when y is odd, from (x, y - 1) to
// (x, y + 1) when y is even. Defined for segments with a node on both sides; 0 when either
// node cannot be had.
double lawp_plan_angle(int16_t x, int16_t y, int16_t z);

// The same, false (angle untouched) when either node cannot be had.
bool lawp_node_angle(int x, int y, int z, double& angle);
