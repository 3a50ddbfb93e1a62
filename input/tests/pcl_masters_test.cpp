// Reinforcement master selection: the intervals of the default and stored thresholds, the
// row of each level, the direction of each segment, the fallback to master 1, level 0, and
// the value caches against uncached lookups.
#include "input/pcl_masters.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/tables/ki_mc.h"
#include "common/tables/ki_mg.h"
#include "input/sty_storey_wise.h"
#include "input/tests/plan_test_support.h"

namespace {

using input_test::PlanTest;

class Masters : public PlanTest {
 protected:
  void SetUp() override {
    PlanTest::SetUp();
    pcl_reset_state();
  }
  void TearDown() override {
    pcl_reset_state();
    PlanTest::TearDown();
  }
  // n zero records of a master table (only their count matters here).
  static void masters(int16_t table, int n) {
    std::vector<char> rec(static_cast<size_t>(wfc_rsize(table)), 'M');
    for (int i = 0; i < n; ++i) wfc_writ(table, i, 1, rec.data());
  }
  static void standard_masters() {
    masters(F_MLWLL, 5);
    masters(F_MHIWLL, 3);
    masters(F_MLGIR, 4);
  }
  static void wall(int x, int y, int z, int list) {
    cell(x, y, z).flags |= segment_flag::wall;
    segment(x, y, z).wall_list = list;
  }
  static void beam(int x, int y, int z, int list) {
    cell(x, y, z).flags |= segment_flag::beam;
    segment(x, y, z).beam_list = list;
  }
  static KiMc default_mc() {
    KiMc r{};
    sty_default_story_record(F_KI_MC, &r);
    return r;
  }
};

TEST_F(Masters, DefaultThresholdsGiveTheIntervalsMasters) {
  build(1, 1, 1);
  standard_masters();
  struct Case {
    int16_t thickness;  // 0: no wall on the segment
    int32_t mlwll, mhiwll, mlgir;
  };
  const Case cases[] = {
      {150, 2, 2, 2}, {181, 4, 3, 4}, {120, 1, 1, 1}, {121, 2, 2, 2}, {0, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thickness);
    cell(2, 1, 1).flags = 0;
    segment(2, 1, 1) = WSeg{};
    if (c.thickness) {
      wall_list(1, c.thickness);
      wall(2, 1, 1, 1);
    }
    ASSERT_EQ(pcl_select_bar_masters(), 0);
    EXPECT_EQ(segment(2, 1, 1).mlwll, c.mlwll);
    EXPECT_EQ(segment(2, 1, 1).mhiwll, c.mhiwll);
    // Without a beam the beam master follows the wall's value.
    EXPECT_EQ(segment(2, 1, 1).mlgir, c.mlgir);
  }
}

TEST_F(Masters, BeamValueChoosesTheBeamMaster) {
  build(1, 1, 1);
  standard_masters();
  wall_list(1, 181);
  wall(2, 1, 1, 1);
  beam_list(1, 150, 600);
  beam(2, 1, 1, 1);
  beam(2, 1, 0, 1);
  ASSERT_EQ(pcl_select_bar_masters(), 0);
  EXPECT_EQ(segment(2, 1, 1).mlwll, 4);
  EXPECT_EQ(segment(2, 1, 1).mlgir, 2);
  EXPECT_EQ(segment(2, 1, 0).mlgir, 2);
}

TEST_F(Masters, LevelZeroClearsTheShearMasterAndKeepsTheWallMaster) {
  build(1, 1, 1);
  standard_masters();
  wall_list(1, 181);
  wall(2, 1, 0, 1);
  segment(2, 1, 0).mlwll = 9;
  segment(2, 1, 0).mhiwll = 77;
  segment(1, 2, 0).mhiwll = 78;
  ASSERT_EQ(pcl_select_bar_masters(), 0);
  EXPECT_EQ(segment(2, 1, 0).mlwll, 0);
  EXPECT_EQ(segment(2, 1, 0).mhiwll, 77);
  EXPECT_EQ(segment(1, 2, 0).mlwll, 0);
  EXPECT_EQ(segment(1, 2, 0).mhiwll, 78);
  // The wall's value is not read on level 0: the beam master takes v = 0.
  EXPECT_EQ(segment(2, 1, 0).mlgir, 1);
}

TEST_F(Masters, RowsFromTheTopAndDirectionsByParity) {
  build(1, 1, 2);
  standard_masters();
  KiMc top = default_mc(), lower = default_mc();
  for (int i = 0; i < 4; ++i) top.shear_master[0][i] = 3;  // row 0 is the top level's
  for (int i = 0; i < 3; ++i) lower.threshold[1][i] = 0;  // along y everything is interval 3
  wfc_writ(F_KI_MC, 0, 1, &top);
  wfc_writ(F_KI_MC, 1, 1, &lower);
  wall_list(1, 100);
  wall(2, 1, 2, 1);
  wall(2, 1, 1, 1);
  wall(1, 2, 1, 1);
  ASSERT_EQ(pcl_select_bar_masters(), 0);
  EXPECT_EQ(segment(2, 1, 2).mlwll, 3);
  EXPECT_EQ(segment(2, 1, 1).mlwll, 1);  // along x: 100 is in interval 0
  EXPECT_EQ(segment(1, 2, 1).mlwll, 4);  // along y: interval 3
  EXPECT_EQ(segment(1, 2, 1).mhiwll, 3);
}

TEST_F(Masters, MasterBeyondTheTableBecomesTheFirst) {
  build(1, 1, 1);
  standard_masters();
  KiMc mc = default_mc();
  mc.shear_master[0][0] = 7;
  mc.wall_master[0][0] = 4;  // 3 MHIWLL records
  wfc_writ(F_KI_MC, 0, 1, &mc);
  KiMg mg{};
  sty_default_story_record(F_KI_MG, &mg);
  mg.beam_master[0][0] = 5;  // 4 MLGIR records
  wfc_writ(F_KI_MG, 0, 1, &mg);
  wfc_writ(F_KI_MG, 1, 1, &mg);
  ASSERT_EQ(pcl_select_bar_masters(), 0);
  EXPECT_EQ(segment(2, 1, 1).mlwll, 1);
  EXPECT_EQ(segment(2, 1, 1).mhiwll, 1);
  EXPECT_EQ(segment(2, 1, 1).mlgir, 1);
  mc.shear_master[0][0] = 5;  // exactly the count stays
  wfc_writ(F_KI_MC, 0, 1, &mc);
  ASSERT_EQ(pcl_select_bar_masters(), 0);
  EXPECT_EQ(segment(2, 1, 1).mlwll, 5);
}

// Walls of the listed list numbers on the segments of level 1, in grid order.
class Caching : public Masters {
 protected:
  std::vector<WSeg> run(const std::vector<int>& lists, bool caching) {
    build(4, 3, 1);
    standard_masters();
    for (int n = 1; n <= 20; ++n) wall_list(n, static_cast<int16_t>(100 + 5 * n));
    size_t i = 0;
    const Rcnt& r = ses_model().rcnt;
    for (int y = 1; y < r.cells_y - 1; ++y)
      for (int x = 1; x < r.cells_x - 1; ++x)
        if (ses_cell_kind(x, y) == cell_kind::segment) wall(x, y, 1, lists[i++ % lists.size()]);
    pcl_reset_state();
    pcl_state().caching = caching;
    EXPECT_EQ(pcl_select_bar_masters(), 0);
    std::vector<WSeg> out;
    for (int k = 0; k < r.segment_count; ++k) out.push_back(ses_model().segments[k]);
    return out;
  }
  static bool same(const std::vector<WSeg>& a, const std::vector<WSeg>& b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
      if (a[k].mlwll != b[k].mlwll || a[k].mhiwll != b[k].mhiwll || a[k].mlgir != b[k].mlgir) return false;
    return true;
  }
};

TEST_F(Caching, TwentyListsGiveTheSameMastersAsUncached) {
  std::vector<int> lists;
  for (int n = 1; n <= 20; ++n) lists.push_back(n);
  lists.push_back(3);  // a hit after a replacement
  lists.push_back(20);
  const std::vector<WSeg> cached = run(lists, true);
  EXPECT_TRUE(same(cached, run(lists, false)));
}

TEST_F(Caching, SixteenListsAreReadOnceEach) {
  std::vector<int> lists;
  for (int n = 1; n <= 16; ++n) lists.push_back(n);
  run(lists, true);
  EXPECT_EQ(pcl_state().list_reads, 16);
  run(lists, false);
  EXPECT_GT(pcl_state().list_reads, 16);
}

TEST_F(Caching, AFullCacheReplacesTheLeastUsedEntry) {
  build(1, 1, 1);
  PclCache& c = pcl_state().walls;
  for (int n = 1; n <= 17; ++n) wall_list(n, static_cast<int16_t>(n));
  int16_t at[3] = {2, 1, 1};
  auto value = [&](int list, int16_t first) {
    segment(2, 1, 1).wall_list = list;
    return pcl_wall_value(first, at);
  };
  EXPECT_EQ(value(1, 0), 1);
  for (int n = 2; n <= 16; ++n) EXPECT_EQ(value(n, 1), n);
  EXPECT_EQ(value(1, 1), 1);  // list 1 used twice, the others once
  EXPECT_EQ(value(17, 1), 17);
  EXPECT_EQ(c.entries[1].list, 17);  // the first of the entries used once
  EXPECT_EQ(c.entries[0].list, 1);
  EXPECT_EQ(value(0, 1), 0);
  EXPECT_EQ(value(-3, 1), 0);
}

}  // namespace
