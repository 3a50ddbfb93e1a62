// Grid geometry on the plan grid of the run.
#include "calculation/driver/geo_grid.h"

#include <cmath>
#include <cstdlib>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/geometry/geo_plane.h"

namespace {

// The node record of grid position (x, y, z), nullptr outside the grid or its table.
const PSeg* geo_grid_node_at(int x, int y, int z) { return calc_cell_pseg(calc_cell(x, y, z)); }

}  // namespace

int geo_grid_offset(const int16_t node[3], int16_t dx, int16_t dy, int32_t out[3]) {
  const int x = node[0], y = node[1], z = node[2];
  const PSeg* here = geo_grid_node_at(x, y, z);
  double vx = 0, vy = 0;  // towards the neighbour node; (0, 0) gives the angle 0
  int distance = 0;
  auto towards = [&](int nx, int ny) {
    const PSeg* there = geo_grid_node_at(nx, ny, z);
    if (here && there) vx = there->x - here->x, vy = there->y - here->y;
  };
  if (dx != 0) {
    distance = std::abs(dx);
    if (dx < 0 && x >= 3) towards(x - 2, y);
    if (dx > 0 && x < calc_nx() - 3) towards(x + 2, y);
  } else if (dy != 0) {
    distance = std::abs(dy);
    if (dy < 0 && y >= 3) towards(x, y - 2);
    if (dy > 0 && y < calc_ny() - 3) towards(x, y + 2);
  }
  const double angle = std::atan2(vy, vx);
  out[0] = (here ? here->x : 0) + geo_round_int(distance * std::cos(angle));
  out[1] = (here ? here->y : 0) + geo_round_int(distance * std::sin(angle));
  out[2] = here ? here->z : 0;
  return 0;
}
