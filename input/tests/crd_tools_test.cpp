// Coordinate tools: the default placement over the rows switched on, node moves and merges,
// line restores and run shifts, straightening, rotation, face offsets and the measurements.
#include "input/crd_tools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/framework/fw_draw.h"
#include "common/framework/fw_hooks.h"
#include "common/platform/input.h"
#include "input/mdr_draw.h"
#include "input/tests/grid_test_support.h"

namespace {

using input_test::GridTest;
using input_test::kSpan;
using input_test::kStorey;

// The bit a merge leaves on the segment between the two joined nodes, such as (4, 3) once (3, 3)
// is merged onto (5, 3). Placement refuses a cell that carries it.
constexpr uint32_t kLocked = segment_flag::merged_away;

// With x and y both odd a cell is a node, with one of them even a segment, with both even a panel.
// In plan, node 1 lies at pixel 50 and a pixel is 100 mm, so node (3, 3) at 5000, 5000 is picked
// at (100, 100) and segment (2, 1) at its middle, (75, 50).
class Coordinates : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    building(2, 2, 2);  // levels 0 to 2, 3 x 3 lines
    all_rows(true);
  }
  // The switch of a row is the last element of its entry, so row i has it at i * kScrPanelEntry +
  // kScrPanelEntry - 1. Tests that need a single row on or off write that element themselves.
  static void all_rows(bool on) {
    for (int i = 0; i < ses_state().panel_rows; ++i) ses_state().panel_list[i * kScrPanelEntry + kScrPanelEntry - 1] = on;
  }
  // The wall mode of command 21 with list 5.
  static void wall_mode() {
    // hit_kind 4 makes the pick find segments, and value_word 0 sends current_value to wall_list.
    // With required_bits at 0 a segment needs no flag beforehand to take the wall.
    ScrEditMode& e = scr_edit_mode();
    e.mode_code = 20;
    e.current_value = 5;
    e.pick_kind = 2;
    e.hit_kind = 4;
    e.member_bit = 1;
    e.required_bits = 0;
    e.value_word = 0;
    e.member_draw = mdr_draw_walls;
  }
  // Equal corners make the rectangle a click, different corners a band. Button 1 places and button
  // 0 clears; -1 comes back when nothing is hit.
  static int16_t apply(int16_t button, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    const int16_t rect[4] = {x0, y0, x1, y1};
    return crd_apply_tool(button, rect);
  }
  // The tools count y up from the bottom edge while the window counts it down from the top, hence
  // height - 1 - y: tool row 0 is the window's last pixel row.
  static plat::Point client(int16_t x, int16_t y) { return plat::Point{x, fw_slot(0)->height - 1 - y}; }
  static void press(int16_t x, int16_t y, int button = plat::button::left) {
    plat::mouse_press_at(fw_hwnd(0), client(x, y), button);
  }
  static void release(int16_t x, int16_t y, int button = plat::button::left) {
    plat::mouse_release_at(fw_hwnd(0), client(x, y), button);
  }
  static void click(int16_t x, int16_t y, int button = plat::button::left) {
    plat::click_at(fw_hwnd(0), client(x, y), button);
  }
  // The keys wait in the queue, so this is called before the tool whose prompt reads them. One
  // call answers one prompt; a tool that asks for two distances needs two calls.
  static void type(const char* text) {
    plat::type_text(text);
    plat::press_keys("Enter");
  }
  static bool wall(int x, int y, int l) { return (cell(x, y, l).flags & segment_flag::wall) != 0; }
  // Step 2 visits the nodes and leaves out the segments between them. A grid of three lines gives
  // x = 1, 3, 5, and so three values.
  static std::vector<int32_t> xs(int y, int l) {
    std::vector<int32_t> v;
    for (int x = 1; x < ses_model().rcnt.cells_x - 1; x += 2) v.push_back(node(x, y, l).x);
    return v;
  }
  static std::vector<int32_t> ys(int y, int l) {
    std::vector<int32_t> v;
    for (int x = 1; x < ses_model().rcnt.cells_x - 1; x += 2) v.push_back(node(x, y, l).y);
    return v;
  }
};

TEST_F(Coordinates, AClickPlacesOnEveryRowUntilALockedCell) {
  wall_mode();
  ASSERT_EQ(apply(1, 75, 50, 75, 50), 0);  // segment (2, 1)
  EXPECT_FALSE(wall(2, 1, 0));             // a wall never on level 0
  EXPECT_TRUE(wall(2, 1, 1));
  EXPECT_TRUE(wall(2, 1, 2));
  EXPECT_EQ(segment(2, 1, 2).wall_list, 5);
  EXPECT_EQ(segment(2, 1, 2).wall_column, 3);  // the flag word was not exactly 1
  scr_edit_mode().hit_kind = 8;
  EXPECT_EQ(apply(1, 400, 400, 400, 400), -1);  // outside every panel
  scr_edit_mode().hit_kind = 4;

  // The lock is on level 1, yet level 2 stays bare too: a click works up the rows and gives up at
  // the first locked cell. A band, in the next test, passes over such a cell and goes on.
  cell(4, 1, 1).flags |= kLocked;
  apply(1, 125, 50, 125, 50);  // segment (4, 1)
  EXPECT_FALSE(wall(4, 1, 1));
  EXPECT_FALSE(wall(4, 1, 2));  // the action stops at the locked cell

  apply(0, 75, 50, 75, 50);  // the right button clears
  EXPECT_FALSE(wall(2, 1, 2));
  EXPECT_EQ(segment(2, 1, 2).wall_list, 0);
}

TEST_F(Coordinates, ABandSkipsLockedCellsAndRowsSwitchedOff) {
  wall_mode();
  cell(2, 1, 1).flags |= kLocked;
  ses_state().panel_list[2 * kScrPanelEntry + kScrPanelEntry - 1] = 0;  // level 2 off
  // Pixels 40 to 160 take in the nodes at 50, 100 and 150, and with them segments (2, 1) and (4,
  // 1). Segment (1, 2) ends at node (1, 3), whose pixel y of 100 is beyond the band's 60.
  apply(1, 40, 40, 160, 60);  // nodes (1, 1) to (5, 1)
  EXPECT_FALSE(wall(2, 1, 1));
  EXPECT_TRUE(wall(4, 1, 1));
  EXPECT_FALSE(wall(4, 1, 2));
  EXPECT_FALSE(wall(1, 2, 1));  // segments along y lie outside the band's nodes
}

TEST_F(Coordinates, TheDefaultSetterByPickKind) {
  ScrEditMode& e = scr_edit_mode();
  e.current_value = 7;
  e.member_bit = node_flag::cantilever_beam;
  // value_word picks the word of the cell's record that receives current_value; word 1 of a node
  // is special_list[1]. A first argument of 1 writes the value and sets member_bit, 0 puts the
  // word back to 0 and clears the bit.
  e.value_word = 1;
  e.pick_kind = scr_pick::node;
  const int16_t n[3] = {3, 3, 1};
  crd_default_cell_setter(1, n, 1);
  EXPECT_EQ(node(3, 3, 1).special_list[1], 7);
  EXPECT_TRUE(cell(3, 3, 1).flags & node_flag::cantilever_beam);
  crd_default_cell_setter(0, n, 1);
  EXPECT_EQ(node(3, 3, 1).special_list[1], 0);
  EXPECT_FALSE(cell(3, 3, 1).flags & node_flag::cantilever_beam);

  e.pick_kind = scr_pick::panel;
  // A cell must already carry required_bits before the setter writes to it, so the same call is
  // refused first and accepted once the slab flag is on.
  e.required_bits = panel_flag::slab;
  e.member_bit = 0x8;
  e.value_word = 15;  // the region code's word
  const int16_t p[3] = {2, 2, 1};
  crd_default_cell_setter(1, p, 1);
  EXPECT_EQ(panel(2, 2, 1).region_code, 0);  // no slab: refused
  cell(2, 2, 1).flags |= panel_flag::slab;
  crd_default_cell_setter(1, p, 1);
  EXPECT_EQ(panel(2, 2, 1).region_code, 7);
  EXPECT_TRUE(cell(2, 2, 1).flags & 0x8);

  e.pick_kind = scr_pick::segment;
  e.required_bits = 0;
  e.member_bit = segment_flag::beam;
  e.value_word = 2;
  // The wall flag alone makes the flag word exactly 1, and then wall_column keeps its 0. The first
  // test, starting from another flag word, got 3 there.
  cell(2, 1, 0).flags = segment_flag::wall;
  segment(2, 1, 0).wall_column = 0;
  const int16_t s[3] = {2, 1, 0};
  crd_default_cell_setter(1, s, 1);
  EXPECT_EQ(segment(2, 1, 0).beam_list, 7);       // level 0 is refused for walls only
  EXPECT_EQ(segment(2, 1, 0).wall_column, 0);     // the flag word was exactly 1
  e.value_word = 40;                              // beyond the record: nothing written
  crd_default_cell_setter(1, s, 1);
}

TEST_F(Coordinates, MergesAreCheckedDoneAndUndoneOnEveryLevel) {
  answer({});
  scr_edit_mode().mode_code = 67;
  const int16_t far_node[2] = {1, 1}, far_partner[2] = {1, 5};
  crd_merge_check(far_node, far_partner);
  EXPECT_EQ(boxes(), std::vector<std::string>{"通りを飛び越えて設定出来ません"});

  // Copied after the refused merge and before the accepted one, so that the undo can be compared
  // with the state it has to bring back.
  std::vector<IdSeg> before(ses_model().cells, ses_model().cells + ses_model().rcnt.cell_count);
  const int16_t n[2] = {3, 3}, p[2] = {5, 3};
  crd_merge_check(n, p);
  for (int l = 0; l < 3; ++l) {
    EXPECT_EQ(cell(3, 3, l).flags & merge_bit::any, merge_bit::plus_x);
    EXPECT_EQ(node(3, 3, l).x, 10000);  // the partner's point
    EXPECT_TRUE(cell(4, 3, l).flags & kLocked);
  }
  answer({});
  // Node (5, 3) already shares its point with (3, 3). A second merge onto it is refused, although
  // (5, 1) is its direct neighbour.
  const int16_t onto_partner[2] = {5, 1};
  crd_merge_check(onto_partner, p);
  EXPECT_EQ(boxes(), std::vector<std::string>{"すでに同一節点されてます"});

  pld_redraw_plan();
  crd_draw_merge_arrows();
  int16_t at[2];
  const int32_t w[3] = {10000, 5000, kStorey};  // the partner's point
  v3d_project(w, at);
  bool arrow = false;
  // The arrow is drawn beside the point, not on it, so colour 19 is searched for in a box: x from
  // at[0] - 16 to at[0] + 8 and y from at[1] - 24 to at[1] + 8.
  for (int dy = -16; dy <= 16 && !arrow; ++dy)
    for (int dx = -8; dx <= 16 && !arrow; ++dx) arrow = has(at[0] - 8 + dx, at[1] - 8 + dy, 19);
  EXPECT_TRUE(arrow);

  crd_merge_undo(n);
  // The loop covers the whole grid on the three levels, so a merge flag left behind on a
  // neighbouring segment would fail here just as one on the node itself.
  for (int32_t i = 0; i < ses_model().rcnt.cell_count; ++i) {
    IdSeg now = ses_model().cells[i];
    now.own_record = before[static_cast<size_t>(i)].own_record;  // the saved index stays written
    EXPECT_EQ(std::memcmp(&now, &before[static_cast<size_t>(i)], sizeof now), 0) << i;
  }
  EXPECT_EQ(node(3, 3, 1).x, 5000);
}

TEST_F(Coordinates, TheMergeLoopTakesTwoNodesAndEndsOnEscape) {
  // crd_merge_nodes keeps reading input until Escape and returns only then, so its clicks have to
  // be queued with then() before the call.
  answer({});
  then([] { click(100, 100); });  // node (3, 3)
  then([] { click(150, 100); });  // node (5, 3)
  then([] { plat::press_keys("Escape"); });
  crd_merge_nodes(1);
  EXPECT_EQ(cell(3, 3, 2).flags & merge_bit::any, merge_bit::plus_x);
  // The shared point is at pixel 150; a click two pixels beside it still hits. The argument 0
  // turns the same loop into the undo, which needs one node instead of two.
  then([] { click(148, 100); });  // the merged node shares (5, 3)'s point: the undo finds it
  then([] { plat::press_keys("Escape"); });
  crd_merge_nodes(0);
  EXPECT_EQ(cell(3, 3, 2).flags & merge_bit::any, 0u);
  EXPECT_EQ(node(3, 3, 2).x, 5000);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(Coordinates, ANodeMovesOnEveryLevelSwitchedOn) {
  ses_state().panel_list[0 * kScrPanelEntry + kScrPanelEntry - 1] = 0;
  // The first number is the move in x, the second in y, both added to the old position: 5000 + 150
  // = 5150 and 5000 - 50 = 4950. Level 0 keeps 5000 because its row is off.
  type("150");
  type("-50");
  const int16_t rect[4] = {100, 100, 100, 100};
  crd_move_node_tool(1, rect);
  EXPECT_EQ(node(3, 3, 0).x, 5000);
  for (int l = 1; l < 3; ++l) {
    EXPECT_EQ(node(3, 3, l).x, 5150);
    EXPECT_EQ(node(3, 3, l).y, 4950);
  }
  plat::press_keys("Escape");  // cancelled: nothing moves
  crd_move_node_tool(1, rect);
  // Handles whatever input is still queued, so that the check sees the state after the cancelled
  // prompt and not one in between.
  plat::pump_messages();
  EXPECT_EQ(node(3, 3, 1).x, 5150);
}

TEST_F(Coordinates, ANodeMovesInAnAxisView) {
  axis(v3d_view::frame_x, 3);
  // The rows are Y lines in this view instead of levels: row i stands for y = 2 * i + 1, so row 1
  // is y = 3. The two typed numbers now go to x and z.
  all_rows(false);
  ses_state().panel_list[1 * kScrPanelEntry + kScrPanelEntry - 1] = 1;  // Y line 3
  type("100");
  type("20");
  const int16_t rect[4] = {100, 80, 100, 80};  // node (3, y, 1) of the shown line
  crd_move_node_tool(1, rect);
  EXPECT_EQ(node(3, 3, 1).x, 5100);
  EXPECT_EQ(node(3, 3, 1).z, kStorey + 20);
  EXPECT_EQ(node(3, 1, 1).x, 5000);
}

TEST_F(Coordinates, RestoringALinePutsItsPointsBack) {
  for (int l = 0; l < 3; ++l) {
    node(3, 1, l).x += 40;
    node(3, 5, l).y -= 70;
    node(5, 5, l).x += 10;  // not on the line
    cell(3, 2, l).flags |= segment_flag::end_shift;
    segment(3, 2, l).end_offset[0] = 12;
  }
  // The tool takes its point from the session's event, which is why it can be called with nullptr
  // for the rectangle. Points and end shifts of the whole line x = 3 are reset on the three
  // levels; node (5, 5) keeps its extra 10.
  ses_state().event.x = 100;
  ses_state().event.y = 75;  // segment (3, 2): X line 2
  crd_restore_lines_tool(1, nullptr);
  for (int l = 0; l < 3; ++l) {
    EXPECT_EQ(node(3, 1, l).x, kSpan);
    EXPECT_EQ(node(3, 5, l).y, 2 * kSpan);
    EXPECT_EQ(node(5, 5, l).x, 2 * kSpan + 10);
    EXPECT_FALSE(cell(3, 2, l).flags & segment_flag::end_shift);
    EXPECT_EQ(segment(3, 2, l).end_offset[0], 0);
  }
}

TEST_F(Coordinates, ShiftingASegmentOrARunByADistance) {
  building(4, 1, 1);
  cell(2, 1, 1).flags |= segment_flag::end_shift | segment_flag::end_shift2;
  segment(2, 1, 1).end_offset[1] = 30;
  // A distance of 0 removes a shift: both end flags go and the stored offset returns to 0.
  plat::press_keys("Enter");  // the preset 0
  const int16_t one[4] = {75, 50, 75, 50};
  crd_move_by_distance_tool(1, one);
  EXPECT_FALSE(cell(2, 1, 1).flags & (segment_flag::end_shift | segment_flag::end_shift2));
  EXPECT_EQ(segment(2, 1, 1).end_offset[1], 0);

  // A run from node 3 to node 7 between walls: the ends keep their nodes and take offsets.
  cell(2, 1, 1).flags |= segment_flag::wall;
  cell(8, 1, 1).flags |= segment_flag::wall;
  type("200");
  const int16_t run[4] = {90, 40, 210, 60};
  crd_move_by_distance_tool(1, run);
  // Nodes 3 and 7 also belong to the walls (2, 1) and (8, 1), which would be dragged along if they
  // moved. Node 5 alone takes the 200; the outer segments get it as offsets, number 1 with
  // end_shift at node 3 and number 3 with end_shift2 at node 7.
  EXPECT_EQ(ys(1, 1), (std::vector<int32_t>{0, 0, 200, 0, 0}));
  EXPECT_EQ(segment(4, 1, 1).end_offset[1], 200);
  EXPECT_TRUE(cell(4, 1, 1).flags & segment_flag::end_shift);
  EXPECT_EQ(segment(6, 1, 1).end_offset[3], 200);
  EXPECT_TRUE(cell(6, 1, 1).flags & segment_flag::end_shift2);
  // Without walls beyond, the end nodes move with the run.
  cell(2, 1, 1).flags = 0;
  type("100");
  crd_move_by_distance_tool(1, run);
  // Wall (8, 1) is still in place, so node 7 stays at 0. Node 3 has lost its wall and goes from 0
  // to 100, node 5 from 200 to 300.
  EXPECT_EQ(ys(1, 1), (std::vector<int32_t>{0, 100, 300, 0, 0}));
}

// The plan draws the ends of a segment from the one segment kept by plt_segment_values: ends
// moved by the tool, or changed before a full redraw, are what the plan shows next.
TEST_F(Coordinates, TheDrawnEndsFollowAMoveAndARedraw) {
  building(4, 1, 1);
  cell(2, 1, 1).flags |= segment_flag::wall;
  cell(8, 1, 1).flags |= segment_flag::wall;
  cell(4, 1, 1).flags |= segment_flag::end_shift;
  segment(4, 1, 1).end_offset[1] = 50;
  int16_t v[2] = {};
  // This first call makes (4, 1, 1) the kept segment, with offset 50. Without it the later reads
  // could not tell a refreshed segment from a stale one.
  plt_segment_values(0, 4, 1, 1, v);
  ASSERT_EQ(v[1], 50);
  type("200");
  const int16_t run[4] = {90, 40, 210, 60};
  crd_move_by_distance_tool(1, run);
  plt_segment_values(0, 4, 1, 1, v);
  // A kept segment that outlived the move would still give 50. The distance also replaces the old
  // offset: 200, not 250.
  EXPECT_EQ(v[1], 200);
  segment(4, 1, 1).end_offset[1] = 75;
  // Writing the record directly does not go through the tool, so here it is the redraw that has to
  // make the next read fetch 75.
  pld_redraw_plan();
  plt_segment_values(0, 4, 1, 1, v);
  EXPECT_EQ(v[1], 75);
}

TEST_F(Coordinates, StraighteningMovesTheNodesBetweenInYOnly) {
  building(4, 1, 1);
  all_rows(true);
  for (int l = 0; l < 2; ++l) {
    node(9, 1, l).y = 1000;
    node(3, 1, l).y = 300;
    node(5, 1, l).y = -200;
    // Pushing node 7 along x shows that the line is followed by real position and not by node
    // count: 1000 * 15100 / 20000 = 755, where equal steps would give 750.
    node(7, 1, l).x += 100;
  }
  answer({"Enter"});
  int16_t pair[2][3] = {{1, 1, 1}, {9, 1, 1}};
  ASSERT_EQ(crd_interpolate_line(pair), 1);
  EXPECT_EQ(boxes(), std::vector<std::string>{"ここを直線に補間しますか？"});
  for (int l = 0; l < 2; ++l) {
    EXPECT_EQ(ys(1, l), (std::vector<int32_t>{0, 250, 500, 755, 1000}));
    EXPECT_EQ(xs(1, l), (std::vector<int32_t>{0, 5000, 10000, 15100, 20000}));
  }
  // These nodes differ in both x and y, so no grid line joins them and the call returns 0.
  int16_t apart[2][3] = {{1, 1, 1}, {3, 3, 1}};
  EXPECT_EQ(crd_interpolate_line(apart), 0);
}

TEST_F(Coordinates, StraighteningInAnAxisViewMovesXAndZ) {
  axis(v3d_view::frame_x, 1);
  all_rows(false);
  ses_state().panel_list[2 * kScrPanelEntry + kScrPanelEntry - 1] = 1;  // Y line 5
  node(5, 5, 1).z += 600;
  node(3, 5, 1).z += 999;
  answer({"Enter"});
  // The pair names y = 1, but the nodes moved are those of the rows switched on, here y = 5. Node
  // (3, 5) lies halfway in x and gets half of the 600, so its own 999 gives way to 300.
  int16_t pair[2][3] = {{1, 1, 1}, {5, 1, 1}};
  ASSERT_EQ(crd_interpolate_cross(pair), 1);
  EXPECT_EQ(node(3, 5, 1).z, kStorey + 300);
  EXPECT_EQ(node(3, 1, 1).z, kStorey);  // its line is off
  int16_t levels[2][3] = {{1, 1, 1}, {5, 1, 2}};
  EXPECT_EQ(crd_interpolate_cross(levels), 0);
}

TEST_F(Coordinates, AMergedTwinGivesThePairItsLine) {
  // Node (3, 3) merged onto (3, 1): picking (3, 1) with (1, 3) aligns along y = 3.
  const int16_t n[2] = {3, 3}, p[2] = {3, 1};
  crd_merge_check(n, p);
  // The pair is changed in place. Nodes (3, 1) and (1, 3) share no line, but (3, 3) has the same
  // point as (3, 1) and lies on y = 3, so it takes that node's place.
  int16_t pair[2][3] = {{3, 1, 1}, {1, 3, 1}};
  crd_line_intersection(pair);
  EXPECT_EQ(pair[0][0], 3);
  EXPECT_EQ(pair[0][1], 3);  // the merged node that shares the partner's point
  EXPECT_EQ(pair[1][0], 1);
  EXPECT_EQ(pair[1][1], 3);
  int16_t along_x[2][3] = {{1, 3, 1}, {5, 1, 1}};  // ay < ax: y2 has no twin, y1 neither
  crd_line_intersection(along_x);
  EXPECT_EQ(along_x[0][1], 3);
  EXPECT_EQ(along_x[1][1], 1);
}

TEST_F(Coordinates, RotationAboutTheFirstNode) {
  struct Case {
    const char* angle;
    int32_t x, y;
  } cases[] = {{"90", 0, 5000}, {"-90", 0, -5000}, {"270", 0, -5000}, {"180", -5000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    // A rotation changes the nodes themselves, so each case needs a fresh grid with its rows
    // switched on again.
    building(2, 2, 2);
    all_rows(true);
    // Positive degrees turn from x towards y: (5000, 0) becomes (0, 5000) at 90. An angle of 270
    // ends where -90 does, and the first node is the centre, so it stays.
    type(c.angle);
    int16_t pair[2][3] = {{1, 1, 1}, {3, 1, 1}};
    ASSERT_EQ(crd_rotate_line(pair), 1);
    for (int l = 0; l < 3; ++l) {
      EXPECT_EQ(node(1, 1, l).x, 0);
      EXPECT_EQ(node(3, 1, l).x, c.x);
      EXPECT_EQ(node(3, 1, l).y, c.y);
      EXPECT_EQ(node(5, 1, l).x, 10000);  // beyond the run
    }
  }
  int16_t off[2][3] = {{1, 1, 1}, {3, 3, 1}};
  EXPECT_EQ(crd_rotate_line(off), 0);
}

TEST_F(Coordinates, FaceOffsetsFromTheTypedDistance) {
  wall_list(1, 150);
  for (int l = 0; l < 3; ++l) {
    cell(2, 1, l).flags |= segment_flag::wall;
    segment(2, 1, l).wall_list = 1;
  }
  crd_set_tool_variant(0);
  scr_edit_mode().overlay = crd_draw_face_offsets;
  // The face offset is the distance less half the wall's thickness, with the distance's sign: 100
  // - 150 / 2 = 25, so -100 gives -25.
  type("-100");
  const int16_t at[2] = {75, 50};
  crd_face_align_tool(1, at);
  for (int l = 0; l < 3; ++l) {
    EXPECT_EQ(segment(2, 1, l).wall_face, -25);
    EXPECT_TRUE(cell(2, 1, l).flags & segment_flag::wall_face);
    EXPECT_FALSE(cell(4, 1, l).flags & segment_flag::wall_face);  // no wall there
  }
  const int16_t seg[3] = {2, 1, 1};
  crd_face_set(1, 0, seg, 100, 0);
  EXPECT_EQ(segment(2, 1, 1).wall_face, 25);
  hook_list_choice(5);  // the placement-number dialogs set the variant
  EXPECT_EQ(crd_tool_variant(), 5);
  crd_face_set(1, crd_tool_variant(), seg, 100, 0);  // a special-load variant has no face
  EXPECT_EQ(segment(2, 1, 1).wall_face, 25);
  // The variant stays set between calls, so it goes back to 0 before the face tool runs again.
  crd_set_tool_variant(0);
  answer({"Enter"});
  crd_face_align_tool(0, at);
  EXPECT_EQ(boxes(), std::vector<std::string>{"この通りの面合わせデータを消しますか？"});
  EXPECT_EQ(segment(2, 1, 1).wall_face, 0);
  EXPECT_FALSE(cell(2, 1, 1).flags & segment_flag::wall_face);
}

TEST_F(Coordinates, TheDistanceBetweenTwoNodes) {
  // At 3000, 4000 the node is drawn at pixel (80, 90), where the drag is released. The expected
  // figures follow from the 3-4-5 triangle: 5000 mm, and atan(4 / 3) = 53.13 degrees.
  for (int l = 0; l < 3; ++l) node(3, 3, l) = PSeg{{0, 0}, 3000, 4000, kStorey * l, {}, {}};
  answer({});
  press(50, 50);
  plat::mouse_move_to(fw_hwnd(0), client(70, 80));
  release(80, 90);
  const int16_t at[2] = {50, 50};
  crd_measure_distance_tool(1, at);
  EXPECT_EQ(boxes(), std::vector<std::string>{"２点間の距離は5000.0mmです\n角度は53.13度"});
  // The drag line is drawn in XOR mode; if the mode stayed on, later drawing would be combined
  // with the picture instead of replacing it.
  EXPECT_EQ(fw_xor_mode(), 0);
}

TEST_F(Coordinates, AReleaseOutsideEveryWindowEndsADragWithTheLineErased) {
  pld_redraw_plan();
  const std::vector<uint32_t> before = frame();
  answer({});
  press(50, 50);
  plat::mouse_move_to(fw_hwnd(0), client(120, 130));
  // The pointer leaves the windows before the button goes up, so no window is under the release.
  // The drag must still end, with no question asked and no node moved.
  plat::mouse_move_screen(plat::Point{1020, 764});
  plat::input_mouse_button(plat::button::left, false);
  const int16_t at[2] = {50, 50};
  crd_straighten_tool(1, at);
  EXPECT_EQ(frame(), before);
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(xs(1, 1), (std::vector<int32_t>{0, 5000, 10000}));
}

TEST_F(Coordinates, TheAreaOfPickedCorners) {
  building(1, 1, 1);
  for (int l = 0; l < 2; ++l) node(3, 1, l).x = node(3, 3, l).x = 6000;
  answer({"Enter", "Enter"});
  then([] { click(50, 50); });
  then([] { click(110, 50); });
  then([] { click(110, 100); });
  // The double click adds the fourth corner and closes the outline in one go. Each result box then
  // takes one of the two queued Enter keys.
  then([] { plat::double_click_at(fw_hwnd(0), client(50, 100)); });
  // The corners jump between two points, so the outline has no area. It is closed by reaching
  // twelve corners, without a double click.
  for (int i = 0; i < 12; ++i) then([i] { click(i % 2 ? 110 : 50, 50); });  // the twelfth closes it
  then([] { plat::click_at(fw_hwnd(1), plat::Point{5, 5}, plat::button::right); });
  crd_measure_area();
  EXPECT_EQ(boxes(), (std::vector<std::string>{"面積は30.000m2です", "面積は0.000m2です"}));
}

}  // namespace
