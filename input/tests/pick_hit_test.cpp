// Hit tests: click or band, the nearest node and segment with their ties, merged nodes, wall
// faces and panels by the exact area test, node ranges, and the settings items.
#include "input/pick_hit.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "input/tests/grid_test_support.h"

namespace {

using input_test::GridTest;
using input_test::kStorey;
using Cells = std::array<int16_t, 6>;

// 3 x 3 grid lines 5000 mm apart, levels 0 to 3 at 3000 mm; the plan of level 1 at 0.01
// pixels per mm from (50, 50): node (x, y) lies at pixel (50 + 25 (x - 1), 50 + 25 (y - 1)).
class Pick : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    building(2, 2, 3);
  }
  static int16_t pick(int16_t kind, int16_t x0, int16_t y0, int16_t x1, int16_t y1, Cells* out) {
    const int16_t g[4] = {x0, y0, x1, y1};
    return pick_cell(kind, g, out->data());
  }
};

constexpr Cells kPreset = {1, 1, 1, 1, 1, 1};

TEST_F(Pick, ThirtyTwoPixelsEachWayAreStillAClick) {
  struct Case {
    int16_t dx, dy, result;
  } cases[] = {{0, 0, 1}, {32, 32, 1}, {-32, 32, 1}, {33, 0, 2}, {0, 33, 2}, {0, -33, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    Cells out{};
    EXPECT_EQ(pick(pick_kind::node, 60, 60, static_cast<int16_t>(60 + c.dx), static_cast<int16_t>(60 + c.dy), &out),
              c.result);
  }
}

TEST_F(Pick, NearestNodeAndSegmentWithTheirTies) {
  struct Case {
    const char* what;
    uint8_t view;
    int16_t kind, x, y;
    Cells want;
  } cases[] = {
      {"node tie in x: the lower x", v3d_view::plan, pick_kind::node, 75, 50, {1, 1, 1, 1, 1, 1}},
      {"node tie in y: the lower y", v3d_view::plan, pick_kind::node, 50, 75, {1, 1, 1, 1, 1, 1}},
      {"nearest node", v3d_view::plan, pick_kind::node, 97, 103, {3, 3, 1, 3, 3, 1}},
      {"node tie in level: the lower level", v3d_view::frame_x, pick_kind::node, 50, 95, {1, 1, 1, 1, 1, 1}},
      {"segment by its midpoint", v3d_view::plan, pick_kind::segment, 100, 77, {3, 2, 1, 3, 2, 1}},
      {"segment along x", v3d_view::plan, pick_kind::segment, 124, 98, {4, 3, 1, 4, 3, 1}},
      {"wall face in the plan is the segment", v3d_view::plan, pick_kind::wall_face, 76, 52, {2, 1, 1, 2, 1, 1}},
      {"segment of an axis view on any level", v3d_view::frame_x, pick_kind::segment, 74, 138, {2, 1, 3, 2, 1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    axis(c.view, 1);
    Cells out{};
    EXPECT_EQ(pick(c.kind, c.x, c.y, c.x, c.y, &out), 1);
    EXPECT_EQ(out, c.want);
  }
}

TEST_F(Pick, AMergedNodeIsFoundOnlyAsMerged) {
  int16_t found[3] = {};
  const int16_t at[2] = {50, 50};
  EXPECT_EQ(pick_search_merged(at, found), 0);
  // Node (1, 1) merged onto (3, 1): it shares its partner's point at (5000, 0).
  IdSeg& n = cell(1, 1, 1);
  n.own_record = n.record;
  n.record = cell(3, 1, 1).record;
  n.flags |= 0x20000000u;
  Cells out{};
  ASSERT_EQ(pick(pick_kind::node, 50, 50, 50, 50, &out), 1);
  EXPECT_EQ(out, (Cells{3, 1, 1, 3, 1, 1}));  // (3, 1) itself, not the merged node over it
  ASSERT_EQ(pick_search_merged(at, found), 1);
  EXPECT_EQ(found[0], 1);
  EXPECT_EQ(found[1], 1);
  EXPECT_EQ(found[2], 1);
}

TEST_F(Pick, FacesPanelsAndBandsByView) {
  struct Case {
    const char* what;
    uint8_t view;
    int16_t kind, x0, y0, x1, y1, result;
    Cells want;
  } cases[] = {
      {"panel click in an axis view", v3d_view::frame_x, pick_kind::panel, 75, 60, 75, 60, 0, kPreset},
      {"panel band in an axis view", v3d_view::frame_x, pick_kind::panel, 50, 50, 150, 150, 0, kPreset},
      {"wall between levels 2 and 3", v3d_view::frame_x, pick_kind::wall_face, 75, 125, 75, 125, 1, {2, 1, 3, 2, 1, 3}},
      {"wall in the Y frame", v3d_view::frame_y, pick_kind::wall_face, 110, 60, 110, 60, 1, {1, 4, 1, 1, 4, 1}},
      {"wall-face band", v3d_view::frame_x, pick_kind::wall_face, 50, 50, 101, 95, 2, {1, 1, 1, 3, 1, 1}},
      {"wall-face band from the top level", v3d_view::frame_x, pick_kind::wall_face, 50, 140, 100, 180, 0, kPreset},
      {"wall-face band beyond the nodes", v3d_view::frame_x, pick_kind::wall_face, 200, 50, 250, 95, 0, kPreset},
      {"band beyond the last lines", v3d_view::plan, pick_kind::node, 200, 200, 250, 250, 2, {1, 1, 1, 5, 5, 1}},
      {"node band", v3d_view::plan, pick_kind::segment, 100, 100, 160, 160, 2, {3, 3, 1, 5, 5, 1}},
      {"panel band in the plan is a node band", v3d_view::plan, pick_kind::panel, 40, 40, 101, 80, 2,
       {1, 1, 1, 3, 1, 1}},
      {"axis-view band over z", v3d_view::frame_x, pick_kind::node, 60, 70, 110, 110, 2, {3, 1, 1, 3, 1, 2}},
      {"panel edge is inside", v3d_view::plan, pick_kind::panel, 100, 75, 100, 75, 1, {2, 2, 1, 2, 2, 1}},
      {"panel corner is inside", v3d_view::plan, pick_kind::panel, 50, 50, 50, 50, 1, {2, 2, 1, 2, 2, 1}},
      {"inside a panel", v3d_view::plan, pick_kind::panel, 125, 125, 125, 125, 1, {4, 4, 1, 4, 4, 1}},
      {"outside every panel", v3d_view::plan, pick_kind::panel, 160, 50, 160, 50, 0, kPreset},
      {"another kind", v3d_view::plan, 3, 50, 50, 50, 50, 0, kPreset},
      {"another kind's band", v3d_view::plan, 3, 100, 100, 160, 160, 2, {3, 3, 1, 5, 5, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    axis(c.view, 1);
    Cells out{};
    EXPECT_EQ(pick(c.kind, c.x0, c.y0, c.x1, c.y1, &out), c.result);
    EXPECT_EQ(out, c.want);
  }
}

TEST_F(Pick, AViewWithoutScalePicksNothing) {
  mapping(0, kOrigin, kOrigin);
  Cells out{};
  EXPECT_EQ(pick(pick_kind::node, 50, 50, 50, 50, &out), 0);
  EXPECT_EQ(out, kPreset);
  EXPECT_EQ(pick(pick_kind::node, 50, 50, 150, 150, &out), 0);
}

// Settings items: element e of segment (x, y, level) with one item on the segment's line.
class PickMembers : public Pick {
 protected:
  void SetUp() override {
    Pick::SetUp();
    records_.resize(4);
    for (int32_t i = 0; i < ses_model().rcnt.cell_count; ++i) ses_model().cells[i].element = -1;  // no records
    item(0, 2, 1, 1);  // along x at Y line 1, level 1: reference (2500, 0)
    item(1, 1, 2, 1);  // along y at X line 1, level 1: reference (0, 2500)
    item(2, 2, 1, 2);  // along x, level 2
    cell(4, 1, 1).element = 99;  // a grid changed since the records were made
    cell(4, 1, 1).flags = 0;
    for (int l = 0; l < ses_state().panel_rows; ++l) on(l, l == 1 || l == 2);
  }
  void item(int e, int x, int y, int level) {
    cell(x, y, level).element = e;
    WlSqar& r = records_[static_cast<size_t>(e)];
    r.count = 1;
    const PSeg& a = node(x - (y & 1 ? 1 : 0), y - (y & 1 ? 0 : 1), level);
    const PSeg& b = node(x + (y & 1 ? 1 : 0), y + (y & 1 ? 0 : 1), level);
    const int32_t pts[4][3] = {{a.x, a.y, a.z - kStorey}, {b.x, b.y, b.z - kStorey}, {b.x, b.y, b.z}, {a.x, a.y, a.z}};
    for (int k = 0; k < 4; ++k)
      for (int j = 0; j < 3; ++j) r.item[0].outline[k][j] = pts[k][j];
  }
  static void on(int row, bool value) { ses_state().panel_list[row * kScrPanelEntry + kScrPanelEntry - 1] = value; }
  bool marked(int e) const { return (records_[static_cast<size_t>(e)].item[0].kind & sq_flag::selected) != 0; }
  int16_t search(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    const int16_t g[4] = {x0, y0, x1, y1};
    return pick_search_members(g, records_.data(), static_cast<int32_t>(records_.size()));
  }
  std::vector<WlSqar> records_;
};

TEST_F(PickMembers, APlanClickMarksTheNearestItemOfEveryStoreySwitchedOn) {
  ASSERT_EQ(search(70, 51, 70, 51), 1);
  EXPECT_TRUE(marked(0));
  EXPECT_FALSE(marked(1));
  EXPECT_TRUE(marked(2));
  on(2, false);
  ASSERT_EQ(search(51, 70, 51, 70), 1);
  EXPECT_FALSE(marked(0));
  EXPECT_TRUE(marked(1));
  EXPECT_FALSE(marked(2));  // its storey is off: cleared and not searched
}

TEST_F(PickMembers, CollapsedSegmentsAreNeverSelected) {
  cell(2, 1, 1).flags |= segment_flag::merged_away;
  ASSERT_EQ(search(70, 51, 70, 51), 1);
  EXPECT_FALSE(marked(0));
  EXPECT_TRUE(marked(1));  // the nearest that is left on level 1
}

TEST_F(PickMembers, ABandMarksTheItemsWhollyInside) {
  // The band (0, 0) to (5000, 2000) of the plan holds only the item along x; the item along
  // y reaches 5000 in y.
  EXPECT_EQ(search(40, 40, 101, 80), 1);
  EXPECT_TRUE(marked(0));
  EXPECT_FALSE(marked(1));
  EXPECT_TRUE(marked(2));
  EXPECT_EQ(search(300, 300, 400, 400), 0);
  EXPECT_FALSE(marked(0));
}

TEST_F(PickMembers, AnAxisClickMarksEveryFaceThatHoldsIt) {
  axis(v3d_view::frame_x, 1);
  for (int l = 0; l < ses_state().panel_rows; ++l) on(l, l == 0);  // Y line 1
  // The faces of level 1 (z 0 to 3000) and level 2 (3000 to 6000) meet at z = 3000.
  EXPECT_EQ(search(75, 80, 75, 80), 1);
  EXPECT_TRUE(marked(0));
  EXPECT_TRUE(marked(2));
  EXPECT_FALSE(marked(1));  // along y: not a member of the X frame
}

}  // namespace
