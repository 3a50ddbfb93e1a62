// Floor areas: slab panels whole and by strips, cantilever slabs along segments with and
// without cantilever beams at their nodes, the boundary walk and span test, the building
// total's warning.
#include "calculation/driver/flr_areas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculation/driver/geo_grid.h"
#include "calculation/driver/testing/calc_plan.h"
#include "calculation/driver/testing/calc_test_fixture.h"
#include "calculation/driver/warn.h"

namespace {

constexpr double kAreaTol = 1e-3;

// A plan of 2 x 1 cells: nodes on x = 1, 3, 5 at 0, 6000, 12000 mm and y = 1, 3 at 0 and
// 4000 mm, one level.
class FloorAreas : public calc_test::CalcTest {
 protected:
  FloorAreas() : g_(7, 5, 1) {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 2; ++j) g_.node(1 + 2 * i, 1 + 2 * j, 0, 6000 * i, 4000 * j);
  }
  // Computes the areas of the one level and returns SI, CSI.
  std::pair<double, double> areas() {
    g_.install();
    calc_test::install_storeys(1, 1);
    EXPECT_EQ(flr_areas(), 0);
    return {calc_model().stor[0].SI, calc_model().stor[0].CSI};
  }
  // Divides the panel at (2, 2) by one line from (0, 1500) to (6000, 1500) and puts slab
  // list 1 on the strips given.
  void divided(bool strip0, bool strip1) {
    SSeg& s = g_.panel(2, 2, 0, 0x2);
    s.beam_count = 1;
    const int16_t line[6] = {0, 1500, 0, 6000, 1500, 0};
    std::copy(line, line + 6, s.beam_table[1]);
    s.strip_slab[0] = strip0;
    s.strip_slab[1] = strip1;
  }
  calc_test::PlanGrid g_;
};

TEST_F(FloorAreas, WholePanels) {
  g_.panel(2, 2, 0, 0x1);
  EXPECT_NEAR(areas().first, 24, kAreaTol);
}

TEST_F(FloorAreas, PanelOverTwoCellsTakesTheMiddleNodes) {
  g_.panel(2, 2, 0, 0x1).ref_x_index = 4;
  EXPECT_NEAR(areas().first, 48, kAreaTol);
}

TEST_F(FloorAreas, DividedPanelByStrips) {
  struct Case {
    bool strip0, strip1;
    double want;
  } cases[] = {{false, true, 9}, {true, false, 15}, {true, true, 24}, {false, false, 0}};
  for (const Case& c : cases) {
    divided(c.strip0, c.strip1);
    EXPECT_NEAR(areas().first, c.want, kAreaTol) << c.strip0 << c.strip1;
  }
}

TEST_F(FloorAreas, DividingPointOffTheOutlineAddsNothing) {
  SSeg& s = g_.panel(2, 2, 0, 0x2);
  s.beam_count = 1;
  const int16_t line[6] = {0, 1500, 0, 3000, 2000, 0};  // ends inside the panel
  std::copy(line, line + 6, s.beam_table[1]);
  s.strip_slab[0] = s.strip_slab[1] = 1;
  EXPECT_NEAR(areas().first, 0, kAreaTol);
  const std::string mark = "dividing line off the outline of panel (2,2,0)";
  const std::string run = log();
  ASSERT_NE(run.find(mark), std::string::npos);
  EXPECT_EQ(run.find(mark, run.find(mark) + 1), std::string::npos);  // one line for the panel
}

TEST_F(FloorAreas, CantileverSlabAlongASegment) {
  CantileverSlabBlock& c = g_.segment(2, 1, 0, 0x8).cantilever[1];
  c.side = 1;  // -90 degrees: away from the panel
  c.slab_list = 1;
  c.start = 0;
  c.length = 6000;
  c.projection = 1000;
  EXPECT_NEAR(areas().second, 6, kAreaTol);
}

TEST_F(FloorAreas, CantileverSlabBetweenCantileverBeams) {
  // Beams on side 0 at both end nodes of the segment along y at x = 1: roots at the nodes,
  // tips 1000 mm out in -x; the slab between them is 4 m by 1 m whatever s0 and s1 say.
  calc_test::PlanGrid g(7, 5, 1);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) {
      PSeg& p = g.node(1 + 2 * i, 1 + 2 * j, 0, 6000 * i, 4000 * j, i == 0 ? 0x1 : 0);
      if (i == 0) {
        p.cantilever[0].beam_list = 1;
        p.cantilever[0].dx = -1000;
      }
    }
  CantileverSlabBlock& c = g.segment(1, 2, 0, 0x8).cantilever[0];
  c.slab_list = 1;
  c.start = 500;
  c.length = 1000;
  c.projection = 1000;
  g_ = g;
  EXPECT_NEAR(areas().second, 4, kAreaTol);
}

TEST_F(FloorAreas, GridOffsetAlongTheLine) {
  g_.install();
  struct Case {
    int x, y;
    int16_t dx, dy;
    int32_t want[2];
  } cases[] = {
      {1, 1, -500, 0, {500, 0}},      // no node back from x index 1: angle 0
      {3, 1, -500, 0, {5500, 0}},     // towards the node at x = 1
      {3, 1, 500, 0, {6500, 0}},      // towards the node at x = 5
      {5, 1, 500, 0, {12500, 0}},     // none forward from the last inner node: angle 0
      {1, 1, 0, 300, {0, 300}},       // along y towards the node at y = 3
      {1, 3, 0, 300, {300, 4000}},    // none forward: angle 0 turns it along x
      {3, 3, 0, 0, {6000, 4000}},
  };
  for (const Case& c : cases) {
    int32_t out[3] = {};
    const int16_t node[3] = {static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), 0};
    ASSERT_EQ(geo_grid_offset(node, c.dx, c.dy, out), 0);
    EXPECT_EQ(out[0], c.want[0]) << c.x << "," << c.y << " " << c.dx << " " << c.dy;
    EXPECT_EQ(out[1], c.want[1]) << c.x << "," << c.y << " " << c.dx << " " << c.dy;
  }
}

TEST_F(FloorAreas, PerimeterWalk) {
  struct Case {
    GridPos start, end;
    std::vector<std::pair<int, int>> want;
  } cases[] = {
      {{3, 1}, {1, 1}, {{3, 3}, {1, 3}}},           // from a corner round to the next
      {{3, 2}, {1, 2}, {{3, 3}, {1, 3}}},           // mid-span to mid-span over the top
      {{1, 2}, {3, 2}, {{1, 1}, {3, 1}}},           // and under the bottom
      {{2, 1}, {3, 2}, {{3, 1}}},
  };
  for (const Case& c : cases) {
    std::vector<GridPos> out;
    EXPECT_EQ(grid_panel_perimeter(2, 2, 2, 2, c.start, c.end, out), static_cast<int>(c.want.size()));
    std::vector<std::pair<int, int>> got;
    for (const GridPos& p : out) got.push_back({p.x, p.y});
    EXPECT_EQ(got, c.want) << c.start.x << "," << c.start.y;
  }
  std::vector<GridPos> out;  // over two cells: the bottom and top middle nodes are met
  EXPECT_EQ(grid_panel_perimeter(2, 2, 4, 2, {1, 2}, {5, 2}, out), 3);
}

TEST(FloorSpan, WithinTwoMillimetres) {
  const double a[2] = {0, 0}, b[2] = {6000, 0};
  struct Case {
    double p[2];
    int want;
  } cases[] = {{{3000, 0}, 1}, {{3000, 100}, 0}, {{6000.9, 0}, 1}, {{6001.5, 0}, 0}, {{-0.9, 0}, 1}};
  for (const Case& c : cases) EXPECT_EQ(flr_on_span(c.p, a, b), c.want) << c.p[0] << "," << c.p[1];
}

TEST_F(FloorAreas, EnteredLevelsCountTowardTheTotal) {
  g_.install();
  struct Case {
    double si, csi;
    bool warned;
  } cases[] = {{4.9, 0, true}, {4, 1, false}, {10000, 0, false}, {10000, 0.5, true}};
  for (const Case& c : cases) {
    warn_reset();
    calc_test::install_storeys(1, 0);
    calc_model().stor[0].SI = static_cast<float>(c.si);
    calc_model().stor[0].CSI = static_cast<float>(c.csi);
    ASSERT_EQ(flr_areas(), 0);
    EXPECT_FLOAT_EQ(calc_model().stor[0].SI, static_cast<float>(c.si));  // not computed
    EXPECT_EQ(warn_state().record.flag[9], c.warned ? 1 : 0) << c.si + c.csi;
    if (c.warned) {
      EXPECT_NEAR(warn_get(9), c.si + c.csi, 1e-3);
    }
  }
}

}  // namespace
