// Segment plan angle.
#include "calculation/seismic/lawp_angle.h"

#include <cmath>

#include "calculation/driver/calc_grid.h"

namespace {
constexpr double kDegree = 57.29577951308232;
}  // namespace

bool lawp_node_angle(int x, int y, int z, double& angle) {
  const bool in_x = y % 2 != 0;  // a segment of a line of constant y
  const IdSeg* a = in_x ? calc_cell(x - 1, y, z) : calc_cell(x, y - 1, z);
  const IdSeg* b = in_x ? calc_cell(x + 1, y, z) : calc_cell(x, y + 1, z);
  const PSeg* p1 = a ? calc_cell_pseg(a) : nullptr;
  const PSeg* p2 = b ? calc_cell_pseg(b) : nullptr;
  if (!p1 || !p2) return false;
  // Whole millimetres first, as the grid holds them.
  const int64_t dx = static_cast<int64_t>(p2->x) - p1->x, dy = static_cast<int64_t>(p2->y) - p1->y;
  angle = std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * kDegree;
  return true;
}

double lawp_plan_angle(int16_t x, int16_t y, int16_t z) {
  double angle = 0.0;
  lawp_node_angle(x, y, z, angle);
  return angle;
}
