// Plan-grid tables of the output program: loading and its failures, the coordinate shift with
// the cantilever margins, the smallest storey height, damaged counts, and the two lists.
#include "output/shell/outp_grid.h"

#include <gtest/gtest.h>

#include "output/shell/tests/outp_test_support.h"

namespace {

using outp_test::OutpTest;
using outp_test::TinyGrid;

class Grid : public OutpTest {
 protected:
  void SetUp() override {
    OutpTest::SetUp();
    outp_test::write_project("テスト物件", 42);
  }
  // The shifted and the stored node of cell (x, y, k).
  static PSeg& shifted(int x, int y, int k = 0) { return *outp_cell_node(outp_cell(x, y, k)); }
  static PSeg& stored(int x, int y, int k = 0) {
    return outp_grid().stored_nodes[outp_cell(x, y, k)->record];
  }
};

TEST_F(Grid, LoadFailuresGiveTheirCodes) {
  struct Case {
    const char* what;
    int16_t empty_table;  // cleared before M_INIT
    bool w_seg2;
    int code;
  } cases[] = {
      {"complete", -1, true, 0},      {"no WKIBO", F_WKIBO, true, -1},  {"no IDSEG", F_IDSEG, true, -7},
      {"no P_SEG", F_P_SEG, true, -8}, {"no W_SEG", F_W_SEG, true, -9},  {"W_SEG2 empty", -1, false, -99},
      {"no S_SEG", F_S_SEG, true, -10}, {"no A_SEG", F_A_SEG, true, -11},
  };
  for (const Case& c : cases) {
    outp_grid_reset();
    for (int16_t t : {F_IDSEG, F_P_SEG, F_W_SEG, F_W_SEG2, F_S_SEG, F_A_SEG}) wfc_del(t);
    TinyGrid g;
    g.write_w_seg2 = c.w_seg2;
    g.write();
    if (c.empty_table >= 0) wfc_del(c.empty_table);
    EXPECT_EQ(M_INIT(), c.code) << c.what;
    if (c.empty_table == F_WKIBO) outp_test::write_project("テスト物件", 42);
  }
}

TEST_F(Grid, NegativeCoordinatesAndACantileverShiftTheShiftedCopyOnly) {
  TinyGrid g;
  g.x[0] = -1500;
  g.x[1] = 4500;
  g.cantilever = true;  // 1,000 toward negative x on the first X line
  g.write();
  ASSERT_EQ(M_INIT(), 0);
  int32_t mx = -1, my = -1;
  outp_cantilever_margins(&mx, &my);
  EXPECT_EQ(mx, 1000);  // from the stored x = -1500 to -2500
  ASSERT_TRUE(outp_shift_coordinates());
  EXPECT_EQ(shifted(1, 1).x, 1000);
  EXPECT_EQ(shifted(3, 3).x, 7000);
  EXPECT_EQ(stored(1, 1).x, -1500);
  const GridState& grid = outp_grid();
  ASSERT_EQ(grid.shift_count, 5);
  for (int i = 0; i < grid.shift_count; ++i) {
    EXPECT_EQ(grid.shift[i].x, -2500);
    EXPECT_EQ(grid.shift[i].y, 0);
    EXPECT_EQ(grid.shift[i].z, 0);
  }
  // The slab moves with the nodes.
  EXPECT_EQ(grid.panels[0].ref_x, 1000);
  outp_cantilever_margins(&mx, &my);
  EXPECT_EQ(mx, 1000);
  EXPECT_EQ(my, 0);
}

TEST_F(Grid, CantileverMarginsBySideAndNoShiftWithoutNeed) {
  struct Case {
    bool cantilever;
    int16_t side;
    int32_t margin_x, shifted_x;
  } cases[] = {
      {false, 0, 0, 0},    // nothing beyond the first line: not moved, shift zero
      {true, 1, 0, 0},     // toward positive x: no margin (the projection is negative)
      {true, 0, 1000, 1000},
  };
  for (const Case& c : cases) {
    outp_grid_reset();
    TinyGrid g;
    g.cantilever = c.cantilever;
    g.side = c.side;
    g.write();
    ASSERT_EQ(M_INIT(), 0);
    ASSERT_TRUE(outp_shift_coordinates());
    int32_t mx = 0, my = 0;
    outp_cantilever_margins(&mx, &my);
    EXPECT_EQ(mx, c.margin_x) << c.side;
    EXPECT_EQ(shifted(1, 1).x, c.shifted_x) << c.side;
    EXPECT_EQ(outp_grid().shift[0].x, -c.margin_x) << c.side;
  }
}

TEST_F(Grid, NegativeHeightsAndTheSmallestStoreyHeight) {
  struct Case {
    std::vector<int32_t> z;
    int32_t low_z, min_height;
  } cases[] = {
      {{0}, 0, kNoStoreyHeight},                  // one level: no pair
      {{-1000, 2000, 4800}, 0, 2800},             // moved up by 1,000; the smallest pair wins
      {{0, 3000}, 0, 3000},
  };
  for (const Case& c : cases) {
    outp_grid_reset();
    TinyGrid g;
    g.z = c.z;
    g.write();
    ASSERT_EQ(M_INIT(), 0);
    ASSERT_TRUE(outp_shift_coordinates());
    EXPECT_EQ(shifted(1, 1, 0).z, c.low_z);
    EXPECT_EQ(outp_grid().min_storey_height, c.min_height);
    EXPECT_EQ(outp_grid().shift[0].z, std::min(0, c.z[0]));
  }
}

TEST_F(Grid, CountsBeyondTheLoadedRecordsAreNotWalked) {
  // RCNT counts more cells than IDSEG holds, and a cell names a node record that is not there.
  TinyGrid g;
  g.z = {0, 3000};
  g.extra_cells = 1000;
  g.write();
  IdSeg bad{};
  wfc_read(F_IDSEG, 6, 1, &bad);  // node (1, 1) of level 0
  bad.record = 99999;
  wfc_writ(F_IDSEG, 6, 1, &bad);
  Rcnt r{};
  wfc_read(F_RCNT, 0, 1, &r);
  r.cell_levels = 40;  // NX * NY * NZ far beyond the 50 cells written
  wfc_writ(F_RCNT, 0, 1, &r);
  ASSERT_EQ(M_INIT(), 0);
  EXPECT_EQ(outp_grid().cell_count, 50);
  EXPECT_EQ(outp_cell(1, 1, 2), nullptr);
  EXPECT_EQ(outp_cell_node(outp_cell(1, 1, 0)), nullptr);
  ASSERT_TRUE(outp_shift_coordinates());
  EXPECT_EQ(outp_grid().min_storey_height, 3000);  // from the other three nodes
  EXPECT_EQ(outp_grid().shift_count, 40);
}

TEST_F(Grid, ListsTakeTheFirstNameOfEachRecordCutSafely) {
  Wsp long_name{};
  std::memcpy(long_name.line_name, "通り通り", 8);  // eight bytes, no NUL
  wfc_writ(F_WSPX, 1, 1, &long_name);
  Wsp odd{};
  std::memcpy(odd.line_name, "ABCDEF通", 8);  // a double-byte character across byte 7
  wfc_writ(F_WSPY, 0, 1, &odd);
  ASSERT_EQ(outp_line_entries(1, 1), 4);
  std::vector<PrintLineEntry> lines(4);
  outp_build_line_list(lines.data(), 1, 1);
  struct Expect {
    int16_t direction, index;
    const char* name;
  } want[] = {{0, 0, "ABCDEF"}, {0, 1, "Y2"}, {1, 0, "X1"}, {1, 1, "通り通"}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(lines[i].direction, want[i].direction) << i;
    EXPECT_EQ(lines[i].index, want[i].index) << i;
    EXPECT_STREQ(lines[i].name, want[i].name) << i;
    EXPECT_EQ(lines[i].selected, 1) << i;
  }
  ASSERT_EQ(outp_floor_entries(1), 2);
  std::vector<PrintLineEntry> floors(2);
  outp_build_floor_list(floors.data(), 1);
  EXPECT_STREQ(floors[0].name, "RF");
  EXPECT_STREQ(floors[1].name, "1F");
  EXPECT_EQ(floors[1].direction, 1);
  EXPECT_EQ(floors[1].index, 0);
  EXPECT_EQ(outp_line_entries(-5, 0), 1);  // negative counts give no entries
  EXPECT_EQ(outp_floor_entries(-3), 0);
}

TEST_F(Grid, FreeingLeavesNoBlock) {
  TinyGrid g;
  g.write();
  ASSERT_EQ(M_INIT(), 0);
  ASSERT_TRUE(outp_shift_coordinates());
  outp_free_tables();
  const GridState& grid = outp_grid();
  EXPECT_EQ(grid.cells, nullptr);
  EXPECT_EQ(grid.stored_nodes, nullptr);
  EXPECT_EQ(grid.shift, nullptr);
  EXPECT_EQ(outp_cell(1, 1, 0), nullptr);
  outp_free_tables();  // twice is harmless
}

}  // namespace
