// Grid geometry: a point at a distance from a node along its grid lines.
#include "calculation/driver/geo_grid.h"

#include <gtest/gtest.h>

#include "calculation/driver/testing/calc_test_fixture.h"

namespace {

int ignore(const char*) { return 0; }

class GridOffset : public calc_test::CalcTest {};

// Nodes 6000 apart along x and 4000 along y (two spans by one); at the grid's edge, and
// beyond the last node but one, the direction is +x.
TEST_F(GridOffset, AlongTheGridLines) {
  calc_test::write_building();
  wfc_read(F_RCNT, 0, 1, &calc_grid().rcnt);
  ASSERT_EQ(calc_grid_load(ignore), 0);
  struct Case {
    int x, y;
    int16_t dx, dy;
    int32_t want[3];
  };
  const Case cases[] = {
      {1, 1, -500, 0, {500, 0, 3000}},      // no node back: angle 0
      {3, 1, -500, 0, {5500, 0, 3000}},     // towards x - 2
      {3, 1, 500, 0, {6500, 0, 3000}},      // towards x + 2
      {5, 1, 500, 0, {12500, 0, 3000}},     // no node forward: angle 0
      {3, 3, 0, -700, {6000, 3300, 3000}},  // towards y - 2
      {3, 1, 0, 700, {6000, 700, 3000}},    // towards y + 2
      {3, 3, 0, 700, {6700, 4000, 3000}},   // no node forward: angle 0
      {3, 1, 0, 0, {6000, 0, 3000}},
      {3, 1, 250, -700, {6250, 0, 3000}},   // dx decides
  };
  for (const Case& c : cases) {
    const int16_t node[3] = {static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), 1};
    int32_t out[3] = {-1, -1, -1};
    EXPECT_EQ(geo_grid_offset(node, c.dx, c.dy, out), 0);
    EXPECT_EQ(out[0], c.want[0]) << c.x << "," << c.y << " " << c.dx << "," << c.dy;
    EXPECT_EQ(out[1], c.want[1]) << c.x << "," << c.y << " " << c.dx << "," << c.dy;
    EXPECT_EQ(out[2], c.want[2]);
  }
}

}  // namespace
