// Floor-cell sums: the region corner and extent of a panel, the side loads with the half
// share beside a closed region, the area and the pressure of each floor panel.
#include "calculation/seismic/axl_floor.h"

#include <gtest/gtest.h>

#include <vector>

#include "calculation/driver/testing/calc_plan.h"
#include "calculation/driver/testing/calc_test_fixture.h"
#include "common/tables/kw_chihan.h"

using calc_test::read_table;

namespace {

class FloorCells : public calc_test::CalcTest {};

// A 2 x 2 region of panels (2..4, 2..4) enclosed by walls inside a 9 x 9 grid, and a wall
// line at x = 5 that splits it only in its lower half.
TEST_F(FloorCells, RegionCornerAndExtent) {
  calc_test::PlanGrid g(9, 9, 1);
  for (int k = 2; k <= 4; k += 2) {
    g.segment(k, 1, 0, segment_flag::wall);
    g.segment(k, 5, 0, segment_flag::wall);
    g.segment(1, k, 0, segment_flag::beam);
    g.segment(5, k, 0, segment_flag::wall);
  }
  g.segment(3, 2, 0, segment_flag::merged_away);  // bounds the lower row only
  g.install();
  struct Case {
    int16_t x, y;
    int16_t cx, cy;
  } cases[] = {{2, 2, 2, 2}, {4, 2, 4, 2}, {2, 4, 2, 2}, {4, 4, 2, 2}};
  for (const Case& c : cases) {
    AxlPos corner;
    EXPECT_EQ(axl_panel_corner({c.x, c.y, 0}, corner), 0);
    EXPECT_EQ(corner.x, c.cx) << c.x << "," << c.y;
    EXPECT_EQ(corner.y, c.cy) << c.x << "," << c.y;
  }
  AxlPos extent;
  EXPECT_EQ(axl_region_extent({2, 2, 0}, extent), 2);
  EXPECT_EQ(extent.x, 2);  // the merged-away cell at x = 3 bounds it first
  EXPECT_EQ(extent.y, 4);
  EXPECT_EQ(axl_region_extent({6, 6, 0}, extent), 0);  // nothing to its left
}

// The test building with two 6 m x 4 m panels on level 1 between walls; the left one is a
// floor panel of mat value 2 kN/m2.
class FloorSums : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    b_ = calc_test::write_building();
    load_model();
    panel(2, 2).flags |= panel_flag::floor_panel;
    SSeg* s = calc_cell_sseg(&panel(2, 2));
    s->ref_x_index = 2;
    s->ref_y_index = 2;
    s->beta = 2.0f;
    // Walls along the panel's long sides 40 kN, its outer short side 30 and the side it shares
    // with the closed panel to its right 50.
    std::vector<KwKjc> walls(static_cast<size_t>(b_.column_loads));
    walls[frd(2, 1)].N_T = 40;
    walls[frd(2, 3)].N_T = 40;
    walls[frd(1, 2)].N_T = 30;
    walls[frd(3, 2)].N_T = 50;
    calc_test::write_table(F_KW_KJC, walls);
  }
  IdSeg& panel(int x, int y) { return *calc_cell(x, y, 1); }
  size_t frd(int x, int y) {
    return static_cast<size_t>(calc_model().elms[calc_test::element_number(b_, x, y, 1)].ELM[0].FRD);
  }
  calc_test::Building b_;
};

TEST_F(FloorSums, PanelBesideAClosedRegion) {
  ASSERT_EQ(axl_floor_sums(), 0);
  wfc_close_all();
  const std::vector<KwChihan> r = read_table<KwChihan>(F_KW_CHIHAN);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].x, 1);
  EXPECT_EQ(r[0].y, 1);
  EXPECT_EQ(r[0].z, 1);
  EXPECT_EQ(r[0].far_x, 1);
  EXPECT_EQ(r[0].far_y, 1);
  EXPECT_FLOAT_EQ(r[0].B, 135.0f);
  EXPECT_FLOAT_EQ(r[0].A, 24.0f);
  EXPECT_FLOAT_EQ(r[0].w, 2.0f);
  EXPECT_FLOAT_EQ(r[0].pressure, 7.625f);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&r[0]);
  for (size_t i = 28; i < sizeof(KwChihan); ++i) EXPECT_EQ(bytes[i], 0) << i;
}

TEST_F(FloorSums, OpenNeighbourCountsTheSharedWallWhole) {
  // Without the wall on the right panel's far side its region is open.
  calc_cell(5, 2, 1)->flags = 0;
  ASSERT_EQ(axl_floor_sums(), 0);
  wfc_close_all();
  EXPECT_FLOAT_EQ(read_table<KwChihan>(F_KW_CHIHAN).at(0).B, 160.0f);
}

TEST_F(FloorSums, PanelWithoutAreaHasNoPressure) {
  // Every level gets its records, lowest first; a panel whose nodes are missing has no area.
  panel(2, 2).flags = 0;
  IdSeg* low = calc_cell(4, 2, 0);
  low->flags |= panel_flag::floor_panel;
  for (int x : {3, 5})
    for (int y : {1, 3}) calc_cell(x, y, 0)->kind = 0;
  panel(4, 2).flags |= panel_flag::floor_panel;
  ASSERT_EQ(axl_floor_sums(), 0);
  wfc_close_all();
  const std::vector<KwChihan> r = read_table<KwChihan>(F_KW_CHIHAN);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].z, 0);
  EXPECT_EQ(r[0].A, 0.0f);
  EXPECT_EQ(r[0].pressure, 0.0f);
  EXPECT_EQ(r[1].z, 1);
  EXPECT_FLOAT_EQ(r[1].A, 24.0f);
}

}  // namespace
