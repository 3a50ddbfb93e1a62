// Slab regions: extent, marks and the lower-left panel; the small-beam fitting with equal
// and given spacings, its limits and failures; the slab, small-beam, forced-slab, beta and
// lower-slab tools; the refit of every region; the overview labels.
#include "input/slb_tools.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "input/tests/grid_test_support.h"
#include "input/wvp_panel.h"

namespace {

using input_test::GridTest;
using input_test::kStorey;
using Slot = std::array<int16_t, 6>;

// Direction bits of beam_flags. Beams along X are spaced in y, beams along Y in x.
constexpr uint16_t kAlongX = 1, kAlongY = 2;

// Lays out a walled plan on level 1, fits small beams into the region owned by panel (2, 2) and
// reads back that panel's record. Nodes sit at odd x and y, panels at even x and y, and segments
// where one is odd and the other even.
class Slabs : public GridTest {
 protected:
  // The global panel state points into items_, which dies with the fixture, so the pointer is
  // dropped first.
  void TearDown() override {
    wvp_state().items = nullptr;
    wvp_state().item_count = 0;
    GridTest::TearDown();
  }
  // spans_x by spans_y spans of level 1, every X line at width mm from the one before and
  // every Y line at depth mm, with walls around the whole plan.
  void region_grid(int spans_x, int spans_y, int32_t width, int32_t depth) {
    building(spans_x, spans_y, 1);
    const Rcnt& r = ses_model().rcnt;
    for (int l = 0; l < r.levels; ++l)
      for (int y = 1; y < r.cells_y - 1; y += 2)
        for (int x = 1; x < r.cells_x - 1; x += 2) {
          node(x, y, l).x = width * (x / 2);
          node(x, y, l).y = depth * (y / 2);
        }
    for (int x = 2; x < r.cells_x - 2; x += 2) wall(x, 1), wall(x, r.cells_y - 2);
    for (int y = 2; y < r.cells_y - 2; y += 2) wall(1, y), wall(r.cells_x - 2, y);
  }
  static void wall(int x, int y) { cell(x, y, 1).flags |= segment_flag::wall; }
  static const int16_t* at(int x, int y) {
    // One buffer serves all calls, so a second call overwrites the first result. Use it for one
    // argument at a time; tests that need two positions together declare their own arrays.
    static int16_t p[3];
    p[0] = static_cast<int16_t>(x), p[1] = static_cast<int16_t>(y), p[2] = 1;
    return p;
  }
  // Owner (2, 2) of level 1 with n small beams and the flag word; returns the fit's result.
  static int16_t fit(int n, uint16_t flags, int far_x = 2, int far_y = 2, std::vector<int16_t> spacings = {}) {
    SSeg& p = panel(2, 2, 1);
    cell(2, 2, 1).flags |= panel_flag::small_beams;
    p.beam_count = static_cast<int16_t>(n);
    p.beam_flags = flags;
    for (size_t k = 0; k < spacings.size(); ++k) p.spacing[k] = spacings[k];
    const int16_t owner[3] = {2, 2, 1}, far[3] = {static_cast<int16_t>(far_x), static_cast<int16_t>(far_y), 1};
    // The owner keeps the indices of the region's far panel, and the region is marked before the
    // fit, as the tests expect both from a placed region.
    p.ref_x_index = far[0], p.ref_y_index = far[1];
    slb_mark_region(1, owner, far);
    return slb_fit_small_beams(owner, far);
  }
  // Row k of the owner's beam table as a copy. The first three values are one end and the last
  // three the other, relative to the panel's reference point. Row 0 is the region's near edge, the
  // beams follow, and the row after the last beam is the far edge.
  static Slot slot(int k) {
    Slot s;
    std::memcpy(s.data(), panel(2, 2, 1).beam_table[k], sizeof s);
    return s;
  }
  // Panel items of the open parameter panel.
  void items(std::vector<int32_t> values) {
    items_.assign(values.size(), WvItem{});
    for (size_t i = 0; i < values.size(); ++i) items_[i].value = values[i];
    // Set again on each call because assign may have moved the vector's storage.
    wvp_state().items = items_.data();
    wvp_state().item_count = static_cast<int16_t>(items_.size());
  }
  // The value set here is what the slab tools store: after mode(7) a strip gets 7.
  static void mode(int16_t value) {
    ScrEditMode& e = scr_edit_mode();
    e.pick_kind = 4;
    e.current_value = value;
    e.member_draw = nullptr;
  }
  std::vector<WvItem> items_;
};

// The reference edge is a number shifted up by 8 bits: 1 counts from the bottom, 2 from the top, 3
// from the left.
constexpr uint16_t kEqualBottomRef = kAlongX | beam_flag::division_edge | beam_flag::equal | (1 << 8);

TEST_F(Slabs, EqualDivisionOfAOnePanelRegion) {
  region_grid(1, 1, 6000, 5000);
  // Two beams make three strips: 5000 / 3 is cut to 1666, so the beams lie at 1666 and 3332 and
  // the last strip takes the remainder, 1668.
  ASSERT_EQ(fit(2, kEqualBottomRef), 0);
  const SSeg& p = panel(2, 2, 1);
  EXPECT_EQ(p.ref_x, 0);
  EXPECT_EQ(p.ref_y, 0);
  EXPECT_EQ(p.ref_z, kStorey);
  EXPECT_EQ(slot(0), (Slot{6000, 0, 0, 0, 0, 0}));
  EXPECT_EQ(slot(1), (Slot{6000, 1666, 0, 0, 1666, 0}));
  EXPECT_EQ(slot(2), (Slot{6000, 3332, 0, 0, 3332, 0}));
  EXPECT_EQ(slot(3), (Slot{6000, 5000, 0, 0, 5000, 0}));
  EXPECT_EQ(p.spacing[0], 1666);
  EXPECT_EQ(p.spacing[1], 1666);
  EXPECT_EQ(p.beam_flags & beam_flag::swapped, 0);
  EXPECT_EQ(p.beam_count, 2);
}

TEST_F(Slabs, TheTopReferenceEdgeCountsBackFromTheTop) {
  region_grid(1, 1, 6000, 5000);
  // Counted down from 5000 in steps of 1666, the beams lie at 3334 and 1668. The table holds them
  // relative to the top edge, hence the negative values.
  ASSERT_EQ(fit(2, kAlongX | beam_flag::division_edge | beam_flag::equal | (2 << 8)), 0);
  const SSeg& p = panel(2, 2, 1);
  EXPECT_EQ(p.ref_y, 5000);
  EXPECT_EQ(slot(1), (Slot{6000, 1668 - 5000, 0, 0, 1668 - 5000, 0}));  // the lower one first
  EXPECT_EQ(slot(2), (Slot{6000, 3334 - 5000, 0, 0, 3334 - 5000, 0}));
}

TEST_F(Slabs, ABeamThroughOutlineCornersKeepsItsTwoEnds) {
  region_grid(1, 2, 6000, 5000);  // two panels along y: the beam runs through the middle nodes
  // Half of 10000 is 5000, exactly the height of the middle nodes, where two outline segments meet
  // on either side. The beam must still get one end on each side.
  ASSERT_EQ(fit(1, kEqualBottomRef, 2, 4), 0);
  EXPECT_EQ(slot(1), (Slot{6000, 5000, 0, 0, 5000, 0}));
  EXPECT_EQ(slot(2), (Slot{6000, 10000, 0, 0, 10000, 0}));
}

TEST_F(Slabs, AnOutlineOfMoreThanFiftyEntriesIsTooLong) {
  struct Case {
    int panels, result;
  } cases[] = {{23, 0}, {24, 1}};  // 23 + 1 and 24 + 1 panels along x and y
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panels);
    region_grid(c.panels, 1, 1000, 5000);
    // A marker in the row of the far edge. It survives only if a fit that gives up with 1 leaves
    // the table alone.
    panel(2, 2, 1).beam_table[3][0] = 77;
    // The outline passes each side's panels twice: 2 * (23 + 1) = 48 segments still fit, 2 * (24 +
    // 1) = 50 give the result 1. The count and the flag stay in both cases.
    const int16_t result = fit(2, kEqualBottomRef, 2 * c.panels, 2);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(panel(2, 2, 1).beam_count, 2);
    EXPECT_TRUE(cell(2, 2, 1).flags & panel_flag::small_beams);
    if (c.result == 1) {
      EXPECT_EQ(panel(2, 2, 1).beam_table[3][0], 77);
    }
  }
}

TEST_F(Slabs, BeamsOutOfRangeAreLeftOutAndTheOthersMoveDown) {
  region_grid(8, 1, 5000, 5000);  // 40000 x 5000 mm
  // Beams along y from the left edge: 5000, then 30000 further (35000: out of range), then
  // back by 31000 (4000).
  ASSERT_EQ(fit(3, kAlongY | (3 << 8), 16, 2, {5000, 30000, -31000}), 0);
  const SSeg& p = panel(2, 2, 1);
  // The beam at 35000 lies inside the 40000 mm region but above 32767, the most an int16_t slot
  // can hold. The third beam takes its row, and its spacing moves down too, stored without the
  // sign.
  EXPECT_EQ(p.beam_count, 2);
  EXPECT_EQ(slot(1), (Slot{5000, 0, 0, 5000, 5000, 0}));
  EXPECT_EQ(slot(2), (Slot{4000, 0, 0, 4000, 5000, 0}));
  EXPECT_EQ(p.spacing[0], 5000);
  EXPECT_EQ(p.spacing[1], 31000);
}

TEST_F(Slabs, WhenEveryBeamFailsTheSmallBeamsGo) {
  region_grid(2, 1, 5000, 5000);
  cell(2, 2, 1).flags |= panel_flag::slab | 0x8 | panel_flag::lower_slab;
  panel(2, 2, 1).lower_slab[0] = 4;
  panel(2, 2, 1).strip_slab[0] = 3;
  // The only beam would lie at 20000 in a region 5000 deep, so none is left and the fit returns
  // -1. The small-beam flag goes, while the flags of the other kinds stay.
  ASSERT_EQ(fit(1, kAlongX | (1 << 8), 4, 2, {20000}), -1);
  EXPECT_EQ(cell(2, 2, 1).flags & 0x1F, panel_flag::slab | 0x8 | panel_flag::lower_slab);
  EXPECT_FALSE(cell(4, 2, 1).flags & 0x4);  // the covered mark
  const SSeg& p = panel(2, 2, 1);
  const std::vector<char> block(reinterpret_cast<const char*>(&p) + 64, reinterpret_cast<const char*>(&p) + 216);
  EXPECT_EQ(block, std::vector<char>(152, 0));
}

TEST_F(Slabs, ExtentMarksAndTheLowerLeftPanel) {
  region_grid(2, 2, 5000, 5000);  // walls around the outside only
  for (const auto& p : std::vector<std::array<int, 2>>{{2, 2}, {4, 2}, {2, 4}, {4, 4}}) {
    int16_t owner[3];
    slb_panel_corner(at(p[0], p[1]), owner);
    EXPECT_EQ(owner[0], 2);
    EXPECT_EQ(owner[1], 2);
  }
  int16_t far[3];
  EXPECT_EQ(slb_region_extent(at(2, 2), far), 1);
  EXPECT_EQ(far[0], 4);
  EXPECT_EQ(far[1], 4);
  EXPECT_EQ(slb_region_extent(at(4, 4), far), 0);  // no bounding segment left of it
  EXPECT_EQ(far[0], 4);
  // Separate arrays, since two calls of at() would share one buffer.
  const int16_t owner[3] = {2, 2, 1}, whole[3] = {4, 4, 1};
  // Marking sets 0x4 on the covered panels but not on the owner, and points their reference
  // indices back at the owner. Unmarking returns both to 0.
  slb_mark_region(1, owner, whole);
  EXPECT_FALSE(cell(2, 2, 1).flags & 0x4);
  EXPECT_TRUE(cell(4, 4, 1).flags & 0x4);
  EXPECT_EQ(panel(4, 2, 1).ref_x_index, 2);
  slb_mark_region(0, owner, whole);
  EXPECT_FALSE(cell(4, 4, 1).flags & 0x4);
  EXPECT_EQ(panel(4, 2, 1).ref_x_index, 0);
}

TEST_F(Slabs, TheSlabToolOnARegionWithSmallBeamsSetsStrips) {
  region_grid(1, 1, 6000, 5000);
  ASSERT_EQ(fit(2, kEqualBottomRef), 0);
  mode(7);
  pld_redraw_plan();
  // Taken before the click, so that anything the tool draws and fails to remove shows as a
  // difference.
  const std::vector<uint32_t> before = frame();
  // With beams at 1666 and 3332, a y of 2500 falls between them, in strip 1.
  const int16_t click[4] = {px(3000), px(2500), px(3000), px(2500)};  // strip 1
  slb_slab_tool(1, at(2, 2), 1, 0, click);
  EXPECT_EQ(panel(2, 2, 1).strip_slab[1], 7);
  EXPECT_EQ(panel(2, 2, 1).strip_slab[0], 0);
  EXPECT_EQ(frame(), before);  // the flash is gone
  // An x of 7000 is past the 6000 mm wide region, so no strip is hit and nothing is stored.
  const int16_t outside[4] = {px(7000), px(2500), px(7000), px(2500)};
  slb_slab_tool(1, at(2, 2), 1, 0, outside);
  EXPECT_EQ(panel(2, 2, 1).strip_slab[2], 0);
  slb_slab_tool(1, at(2, 2), 1, 1, click);  // a band sets all six
  for (int16_t s : panel(2, 2, 1).strip_slab) EXPECT_EQ(s, 7);
  slb_slab_tool(0, at(2, 2), 1, 0, click);
  EXPECT_EQ(panel(2, 2, 1).strip_slab[1], 0);
}

TEST_F(Slabs, ASlabIsPlacedAgainAndTheLowerSlabStays) {
  region_grid(2, 1, 5000, 5000);
  mode(3);
  const int16_t none[4] = {};
  slb_slab_tool(1, at(4, 2), 1, 0, none);  // the owner is the lower-left panel
  EXPECT_TRUE(cell(2, 2, 1).flags & panel_flag::slab);
  EXPECT_TRUE(cell(4, 2, 1).flags & 0x4);
  EXPECT_EQ(panel(2, 2, 1).ref_x_index, 4);
  mode(9);
  slb_lower_slab_tool(1, at(2, 2), 1, 0, none);
  EXPECT_EQ(panel(2, 2, 1).lower_slab[0], 9);
  // Without small beams the region has one slab value, kept in strip 0. Placing it again replaces
  // the 3 with 5 and must leave the lower slab's 9 alone.
  mode(5);
  slb_slab_tool(1, at(2, 2), 1, 0, none);
  EXPECT_EQ(panel(2, 2, 1).strip_slab[0], 5);
  EXPECT_EQ(panel(2, 2, 1).lower_slab[0], 9);
  slb_slab_tool(0, at(2, 2), 1, 0, none);  // a right click takes it off
  EXPECT_FALSE(cell(2, 2, 1).flags & panel_flag::slab);
  EXPECT_FALSE(cell(4, 2, 1).flags & 0x4);
  EXPECT_TRUE(cell(2, 2, 1).flags & panel_flag::lower_slab);
  cell(1, 2, 1).flags = 0;  // no wall left of the owner: nothing can be placed
  slb_slab_tool(1, at(2, 2), 1, 0, none);
  EXPECT_FALSE(cell(2, 2, 1).flags & panel_flag::slab);
}

TEST_F(Slabs, TheSmallBeamToolTakesThePanelsValues) {
  region_grid(1, 1, 6000, 5000);
  mode(1);
  cell(2, 2, 1).flags |= panel_flag::slab;
  panel(2, 2, 1).strip_slab[0] = 3;
  // count, division edge, direction, equal, lists 4-8, spacings 9-13, reference edge.
  items({2, 0x10, 1, 0x40, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 1});
  const int16_t none[4] = {};
  slb_small_beam_tool(1, at(2, 2), 1, 0, none);
  const SSeg& p = panel(2, 2, 1);
  EXPECT_EQ(cell(2, 2, 1).flags & 0x13, panel_flag::small_beams);  // the slab went
  EXPECT_EQ(p.beam_count, 2);
  // The division edge, direction and equal items go into the flag word as they are; the reference
  // edge is shifted up by 8 bits.
  EXPECT_EQ(p.beam_flags, kEqualBottomRef);
  EXPECT_EQ(p.beam_list[0], 5);
  EXPECT_EQ(slot(1), (Slot{6000, 1666, 0, 0, 1666, 0}));
  EXPECT_EQ(p.strip_slab[0], 0);

  // Refused input has to leave the earlier fit as it was, so the count stays 2 here and the flags
  // stay the same after the bad direction below.
  items({6, 0x10, 1, 0x40, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 1});  // six beams: no room
  slb_small_beam_tool(1, at(2, 2), 1, 0, none);
  EXPECT_EQ(p.beam_count, 2);
  items({2, 0x10, 3, 0x40, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 1});  // no such direction
  slb_small_beam_tool(1, at(2, 2), 1, 0, none);
  EXPECT_EQ(p.beam_flags, kEqualBottomRef);
}

TEST_F(Slabs, ForcedSlabAndBeta) {
  region_grid(1, 1, 6000, 5000);
  ASSERT_EQ(fit(2, kEqualBottomRef), 0);
  mode(1);
  const int16_t none[4] = {};
  // Item 0 is the strip index and item 1 the choice; a choice of 8 is stored as 9.
  items({3, 8});
  slb_forced_slab_tool(1, at(2, 2), 1, 0, none);
  EXPECT_EQ(panel(2, 2, 1).strip_slab[3], 9);  // offset 84: a strip past the two beams' three
  // Valid strips are 0 to 5, so index 6 must write nothing, neither in the array nor over its
  // other entries.
  items({6, 8});
  slb_forced_slab_tool(1, at(2, 2), 1, 0, none);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(panel(2, 2, 1).strip_slab[k], k == 3 ? 9 : 0) << k;

  // The item counts thousandths: 1250 becomes a beta of 1.25.
  items({1250});
  slb_beta_tool(1, at(2, 2), 1, 0, none);
  EXPECT_TRUE(cell(2, 2, 1).flags & 0x8);
  EXPECT_FLOAT_EQ(panel(2, 2, 1).beta, 1.25f);
  slb_beta_tool(0, at(2, 2), 1, 0, none);
  EXPECT_FALSE(cell(2, 2, 1).flags & 0x8);
  EXPECT_TRUE(cell(2, 2, 1).flags & panel_flag::small_beams);  // the other kinds stay
}

TEST_F(Slabs, RefitAfterAWallGoesAndAfterAPointMove) {
  region_grid(2, 1, 5000, 5000);
  wall(3, 2);  // two one-panel regions
  ASSERT_EQ(fit(1, kEqualBottomRef), 0);
  EXPECT_EQ(slot(1), (Slot{5000, 2500, 0, 0, 2500, 0}));
  // With the dividing wall gone the region reaches panel (4, 2). The refit has to find the new
  // extent itself and stretch the beam from 5000 to 10000.
  cell(3, 2, 1).flags = 0;
  slb_refit_all();
  EXPECT_EQ(panel(2, 2, 1).ref_x_index, 4);
  EXPECT_TRUE(cell(4, 2, 1).flags & 0x4);
  EXPECT_EQ(slot(1), (Slot{10000, 2500, 0, 0, 2500, 0}));

  // A copy, because a reference would show the record after the refit.
  const SSeg before = panel(2, 2, 1);
  // Node (5, 3) is the upper right corner, raised by 200 on both levels. The lower left reference
  // point does not move, so only fitted values may change.
  for (int l = 0; l < 2; ++l) node(5, 3, l).y += 200;
  slb_refit_all();
  const SSeg& after = panel(2, 2, 1);
  const char* a = reinterpret_cast<const char*>(&before);
  const char* b = reinterpret_cast<const char*>(&after);
  for (size_t i = 0; i < sizeof(SSeg); ++i) {
    // The bytes a refit may rewrite. The range from 104 to 199 is 96 bytes, room for eight slots
    // of 12 bytes each; a change in any other byte fails the test.
    const bool may = (i >= 90 && i < 100) || (i >= 104 && i < 200) || i == 64;
    if (!may) {
      EXPECT_EQ(a[i], b[i]) << i;
    }
  }
  EXPECT_NE(std::memcmp(before.beam_table, after.beam_table, sizeof before.beam_table), 0);
}

TEST_F(Slabs, TheOverviewLabelsReturnTheCentre) {
  region_grid(1, 1, 6000, 5000);
  cell(2, 2, 1).flags |= panel_flag::slab;
  // No tool placed this slab, so the far panel is entered by hand: the region begins and ends at
  // (2, 2).
  panel(2, 2, 1).ref_x_index = 2, panel(2, 2, 1).ref_y_index = 2;
  clear();
  int32_t centre[3];
  slb_draw_lower_labels(at(2, 2), centre);
  EXPECT_EQ(centre[0], 3000);
  EXPECT_EQ(centre[1], 2500);
  EXPECT_EQ(centre[2], kStorey);
  EXPECT_FALSE(points_of(19).empty());
  // The diagonals in colour 1 run between the corners' pixels.
  bool diagonal = false;
  // Strict comparisons leave out points on the region's edges, so an outline in the same colour
  // would not pass for a diagonal.
  for (const auto& p : points_of(1)) diagonal = diagonal || (p[0] > px(0) && p[0] < px(6000) && p[1] > px(0) && p[1] < px(5000));
  EXPECT_TRUE(diagonal);
}

}  // namespace
