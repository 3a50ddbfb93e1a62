// Member tools and plan-view tools: node states, cantilever beams and slabs, special-load
// runs, their labels, the member overview, the overview window, moved nodes, the pick-up, the
// node view and the slab division display.
#include "input/mbt_tools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/platform/display.h"
#include "common/platform/input.h"
#include "common/tables/slc.h"
#include "input/crd_tools.h"
#include "input/plt_tools.h"
#include "input/tests/grid_test_support.h"
#include "input/wvp_panel.h"

namespace {

using input_test::GridTest;
using input_test::kSpan;
using input_test::kStorey;

// Grid positions are interleaved: odd x with odd y is a node, and an even with an odd number is
// the segment between two nodes. Two steps make one kSpan, so node (3, 3) stands at (kSpan,
// kSpan). The tests fill the panel with items(), call a tool directly on a position and read back
// the cell's flags and its record.
class MemberTools : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    building(4, 4, 2);  // levels 0 to 2, 5 x 5 lines; the plan of level 1
    // With a level's row switched off, a drag leaves that level out, so the tests that expect a
    // load on levels 0 to 2 need every row on.
    for (int i = 0; i < ses_state().panel_rows; ++i) on(i, true);
  }
  void TearDown() override {
    drop_panel();
    GridTest::TearDown();
  }
  // The switch is the last element of a row's entry: row 0 has it at index kScrPanelEntry - 1, row
  // 1 at 2 * kScrPanelEntry - 1.
  static void on(int row, bool value) { ses_state().panel_list[row * kScrPanelEntry + kScrPanelEntry - 1] = value; }
  void items(std::vector<int32_t> values) { panel_values(std::move(values)); }
  // The result points to one static array that the next call overwrites, so use it within the same
  // statement and never hold two at once.
  static const int16_t* at(int x, int y, int l) {
    static int16_t p[3];
    p[0] = static_cast<int16_t>(x), p[1] = static_cast<int16_t>(y), p[2] = static_cast<int16_t>(l);
    return p;
  }
  // Framework points count y from the bottom and the platform counts it from the top: y = 0
  // becomes height - 1.
  static plat::Point client(int16_t x, int16_t y) { return plat::Point{x, fw_slot(0)->height - 1 - y}; }
  // The special-load mode of command 31 + kind with list number `list`.
  static void special_mode(int kind, int16_t list) {
    ScrEditMode& e = scr_edit_mode();
    e.mode_code = 26;
    e.current_value = list;
    e.pick_kind = 2;
    e.hit_kind = 2;
    // Kind 0 gives 16 (0x10) and kind 2 gives 64, the cell flags the tests look for. The load
    // itself goes into special_load[kind].
    e.member_bit = 16u << kind;
    e.value_word = static_cast<int16_t>(3 + kind);
    e.cell_setter = nullptr;
    crd_set_tool_variant(static_cast<int16_t>(3 + kind));
  }
  // A left drag from node a to node b of the plan (grid positions of level 1).
  static void drag(int ax, int ay, int bx, int by) {
    // Position 1 maps to 0 and position 7 to 3 * kSpan, always a node on its grid line when the
    // position is odd.
    const int16_t press[2] = {px(kSpan / 2 * (ax - 1)), px(kSpan / 2 * (ay - 1))};
    // The whole drag is played before the tool is called. The tool is handed the press point only
    // and has to take the end of the drag from the mouse input.
    plat::mouse_press_at(fw_hwnd(0), client(press[0], press[1]));
    plat::mouse_move_to(fw_hwnd(0), client(px(kSpan / 2 * (bx - 1)), px(kSpan / 2 * (by - 1))));
    plat::mouse_release_at(fw_hwnd(0), client(px(kSpan / 2 * (bx - 1)), px(kSpan / 2 * (by - 1))));
    mbt_special_load_tool(1, press);
  }
  // Whether a pixel of palette colour lies in the box of w x h pixels from (x, y) up.
  static bool colour_in(int x, int y, int w, int h, int colour) {
    // The box covers x to x + w - 1 and y to y + h - 1, with y growing upwards; a width or height
    // of 0 finds nothing.
    for (int dy = 0; dy < h; ++dy)
      for (int dx = 0; dx < w; ++dx)
        if (has(x + dx, y + dy, colour)) return true;
    return false;
  }
};

TEST_F(MemberTools, NodeStates) {
  struct Case {
    int16_t button;
    int32_t item;
    uint32_t want;
  } cases[] = {{1, 1, node_flag::state_x}, {1, 2, node_flag::state_y}, {1, 3, 0}, {0, 1, 0}};
  // The node is not reset between cases, so they depend on their order: item 2 has to replace the
  // state_x left by item 1, and item 3 has to clear state_y.
  for (const Case& c : cases) {
    items({c.item});
    mbt_node_state_tool(c.button, at(3, 3, 1), 0, 0, nullptr);
    EXPECT_EQ(cell(3, 3, 1).flags & (node_flag::state_x | node_flag::state_y), c.want);
  }
  // The node already has state_x, so a tool that ignored the merge bit would turn it into state_y.
  cell(5, 5, 1).flags |= merge_bit::plus_x | node_flag::state_x;
  items({2});
  mbt_node_state_tool(1, at(5, 5, 1), 0, 0, nullptr);
  EXPECT_EQ(cell(5, 5, 1).flags & node_flag::state_y, 0u);  // merged nodes are left alone
}

TEST_F(MemberTools, CantileverBeamSlots) {
  items({0, 2, 45000, 1000, 11, 12, 1});  // slot 0: list 3, 450.00 hundredths, 1000 mm, quadrant 1
  mbt_cantilever_beam_tool(1, at(3, 3, 1), 1, 0, nullptr);
  const CantileverBeamSlot& s = node(3, 3, 1).cantilever[0];
  // The panel counts lists from 0 and the record from 1, so item 2 is stored as list 3.
  EXPECT_EQ(s.beam_list, 3);
  // The record holds a tenth of the panel's number: 45000 becomes 4500, which is 45 degrees.
  EXPECT_EQ(s.angle, 4500);
  EXPECT_EQ(s.quadrant, 1);
  EXPECT_EQ(s.length, 1000);
  // Quadrant 1 starts at the +y direction, and 45 degrees turn it towards -x: 1000 x 0.7071 = 707,
  // negative in x and positive in y.
  EXPECT_EQ(s.dx, -707);
  EXPECT_EQ(s.dy, 707);
  EXPECT_EQ(s.panel_a, 11);
  // Fills slot 1 of the same node as well. Both slots share one cell flag, which may go only when
  // the second of them is emptied.
  items({1, 3, 0, 500, 0, 0, 0});
  mbt_cantilever_beam_tool(1, at(3, 3, 1), 1, 0, nullptr);
  items({0});
  mbt_cantilever_beam_tool(0, at(3, 3, 1), 1, 0, nullptr);
  EXPECT_TRUE(cell(3, 3, 1).flags & node_flag::cantilever_beam);  // slot 1 is left
  items({1});
  mbt_cantilever_beam_tool(0, at(3, 3, 1), 1, 0, nullptr);
  EXPECT_FALSE(cell(3, 3, 1).flags & node_flag::cantilever_beam);
  // The flag was cleared just above, so it would show again if the tool accepted this slot number.
  items({2, 3});  // no slot 2 in the record
  mbt_cantilever_beam_tool(1, at(3, 3, 1), 1, 0, nullptr);
  EXPECT_FALSE(cell(3, 3, 1).flags & node_flag::cantilever_beam);
}

TEST_F(MemberTools, CantileverSlabLengths) {
  // The node is moved on all three levels, so the segment has the same length at each of them.
  for (int l = 0; l < 3; ++l) node(3, 1, l).x = 3600;  // segment (2, 1) is 3600 mm long
  cell(2, 1, 1).flags |= segment_flag::wall;
  // Length 0 means up to the segment's end: 3600 - 600 = 3000. A start of 3600 leaves nothing to
  // place, and a projection of 0 is refused too. A given length that fits, 2000 from 100, is
  // stored as it is.
  struct Case {
    int32_t start, length, projection;
    bool placed;
    int16_t stored;
  } cases[] = {{600, 0, 900, true, 3000}, {3600, 0, 900, false, 0}, {600, 0, 0, false, 0}, {100, 2000, 900, true, 2000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    // Block and flag are emptied for each case; otherwise a refused case would still show the 3000
    // stored by the first.
    segment(2, 1, 1).cantilever[1] = CantileverSlabBlock{};
    cell(2, 1, 1).flags &= ~segment_flag::cantilever_slab;
    items({1, 1, 4, c.start, c.length, c.projection, 77});
    mbt_cantilever_slab_tool(1, at(2, 1, 1), 1, 0, nullptr);
    EXPECT_EQ((cell(2, 1, 1).flags & segment_flag::cantilever_slab) != 0, c.placed);
    EXPECT_EQ(segment(2, 1, 1).cantilever[1].length, c.stored);
    if (c.placed) {
      EXPECT_EQ(segment(2, 1, 1).cantilever[1].slab_list, 5);
    }
  }
  items({0, 0, 4, 0, 0, 900, 0});
  mbt_lower_cantilever_slab_tool(1, at(4, 1, 1), 1, 0, nullptr);  // neither wall nor beam
  EXPECT_FALSE(cell(4, 1, 1).flags & segment_flag::lower_cantilever_slab);
  // A beam alone is enough to carry the lower slab; no wall is needed.
  cell(4, 1, 1).flags |= segment_flag::beam;
  mbt_lower_cantilever_slab_tool(1, at(4, 1, 1), 1, 0, nullptr);
  EXPECT_TRUE(cell(4, 1, 1).flags & segment_flag::lower_cantilever_slab);
  // Start 0 and length 0 take the whole segment, which runs from the moved node at 3600 to the
  // node at 2 * kSpan.
  EXPECT_EQ(segment2(4, 1, 1).lower[0].length, 2 * kSpan - 3600);
  EXPECT_EQ(mbt_segment_length(at(2, 1, 1)), 3600);
}

TEST_F(MemberTools, SpecialLoadRunsByDrag) {
  special_mode(0, 5);
  answer({});
  drag(1, 3, 7, 3);
  for (int l = 0; l < 3; ++l) {
    // The low 16 bits hold the list and the high 16 bits the number of spans after the first.
    // Nodes 1 to 7 cover segments 2, 4 and 6, so the first one gets 5 | (2 << 16) = 131077.
    EXPECT_EQ(segment(2, 3, l).special_load[0], 5 | (2 << 16)) << l;
    EXPECT_TRUE(cell(2, 3, l).flags & 0x10);
  }
  // Emptied first, so that the next check sees what the reversed drag writes. The run is kept at
  // its lowest segment whichever way it is drawn.
  segment(2, 3, 1).special_load[0] = 0;
  drag(7, 3, 1, 3);  // the other way round
  EXPECT_EQ(segment(2, 3, 1).special_load[0], 5 | (2 << 16));
  // A single span has none after it, so the high half is 0 and the word is just the list number.
  drag(3, 5, 5, 5);  // adjacent nodes
  EXPECT_EQ(segment(4, 5, 1).special_load[0], 5);
  // These nodes share neither x nor y, so no run joins them and the tool answers with one message.
  drag(1, 1, 3, 3);
  EXPECT_EQ(boxes(), std::vector<std::string>{"通りが違います"});
  special_mode(2, 6);
  const int16_t press[2] = {px(kSpan / 2 + 300), px(20)};  // a click: the nearest span (2, 1)
  plat::mouse_release_at(fw_hwnd(0), client(press[0], press[1]));
  mbt_special_load_tool(1, press);
  EXPECT_EQ(segment(2, 1, 1).special_load[2], 6);
  EXPECT_TRUE(cell(2, 1, 1).flags & 64);
}

TEST_F(MemberTools, SpecialLoadsAreRemovedByABandAndADragEndedOutsideChangesNothing) {
  special_mode(0, 5);
  on(0, false);
  drag(1, 3, 7, 3);
  EXPECT_EQ(segment(2, 3, 0).special_load[0], 0);  // level 0 is off
  // A drag released outside every window.
  const int16_t press[2] = {px(0), px(kSpan)};
  plat::mouse_press_at(fw_hwnd(0), client(press[0], press[1]));
  plat::mouse_move_screen(plat::Point{1020, 764});
  // Released through the raw input call, as there is no window under the pointer to address the
  // release to.
  plat::input_mouse_button(plat::button::left, false);
  segment(4, 3, 1).special_load[0] = 0;
  mbt_special_load_tool(1, press);
  EXPECT_EQ(segment(4, 3, 1).special_load[0], 0);
  // The right button's band over the span (2, 3) removes its load on every level switched on.
  const int16_t from[2] = {px(-1000), px(4000)};
  plat::mouse_press_at(fw_hwnd(0), client(from[0], from[1]), plat::button::right);
  plat::mouse_move_to(fw_hwnd(0), client(px(6000), px(6000)));
  plat::mouse_release_at(fw_hwnd(0), client(px(6000), px(6000)), plat::button::right);
  // A first argument of 0 makes the tool remove, as with the other member tools, where 1 places.
  mbt_special_load_tool(0, from);
  EXPECT_EQ(segment(2, 3, 1).special_load[0], 0);
  EXPECT_FALSE(cell(2, 3, 1).flags & 0x10);
  EXPECT_TRUE(cell(2, 3, 2).flags & 0x10 ? segment(2, 3, 2).special_load[0] == 0 : true);
}

TEST_F(MemberTools, LabelsOfCantileversAndTheOverview) {
  // One flag stands for both slots, so both labels must appear, each with its own list number and
  // the arrow of its quadrant.
  cell(3, 3, 1).flags |= node_flag::cantilever_beam;
  node(3, 3, 1).cantilever[0].beam_list = 3;
  node(3, 3, 1).cantilever[0].quadrant = 0;
  node(3, 3, 1).cantilever[1].beam_list = 4;
  node(3, 3, 1).cantilever[1].quadrant = 1;
  clear();
  mbt_draw_cantilever_beams();
  const int16_t x = px(kSpan), y = px(kSpan);
  // Lower on the screen is a smaller framework y, hence y - 16 for the second label.
  EXPECT_TRUE(colour_in(x - 12, y, 40, 14, 19));       // "Z1:3→"
  EXPECT_TRUE(colour_in(x - 12, y - 16, 40, 14, 19));  // "Z2:4↑", 16 pixels lower
  // The member overview of the special loads: "1:5[2]" by the segment's midpoint.
  special_mode(0, 5);
  cell(2, 3, 1).flags |= 0x10;
  // The label's 5 comes from the low half of this word and its [2] from the high half.
  segment(2, 3, 1).special_load[0] = 5 | (2 << 16);
  clear();
  plt_member_overview(2, 3);
  EXPECT_TRUE(colour_in(px(kSpan / 2) - 11, px(kSpan) - 3, 50, 16, 19));
}

TEST_F(MemberTools, MovedNodesShowTheirDifferences) {
  clear();
  plt_mark_moved_nodes();
  EXPECT_TRUE(points_of(19).empty());  // every node on its lines
  // Only this node leaves its grid line, by 15 mm in x; the call before it has shown that nodes on
  // their lines draw nothing.
  node(3, 3, 1).x += 15;
  plt_mark_moved_nodes();
  EXPECT_FALSE(points_of(19).empty());
  EXPECT_TRUE(colour_in(px(kSpan), px(kSpan) - 10, 30, 30, 19));
}

TEST_F(MemberTools, PickUpCopiesTheChosenSide) {
  fw_open_window(4, 1, 553, 784, 176, 5, "Set Parameter");
  ScrEditMode& e = scr_edit_mode();
  e.current_value = 1;
  e.member_bit = segment_flag::cantilever_slab;
  cell(2, 1, 1).flags |= segment_flag::cantilever_slab;
  // The reverse of placing: list 6 of the record comes back as panel item 5, counted from 0.
  segment(2, 1, 1).cantilever[1] = CantileverSlabBlock{1, 6, 100, 2000, 900, 0, 55, {}};
  items({1, 0, 0, 0, 0, 0, 0});
  plt_pick_up_settings(at(2, 1, 1));
  EXPECT_EQ(panel_items_[1].value, 1);
  EXPECT_EQ(panel_items_[2].value, 5);
  EXPECT_EQ(panel_items_[3].value, 100);
  EXPECT_EQ(panel_items_[4].value, 2000);
  EXPECT_EQ(panel_items_[5].value, 900);
  EXPECT_EQ(panel_items_[6].value, 55);
  // The items are set to 0 again before each refused pick-up, so a 0 afterwards means that nothing
  // was copied.
  items({2, 0, 0, 0, 0, 0, 0});  // no third side
  plt_pick_up_settings(at(2, 1, 1));
  EXPECT_EQ(panel_items_[2].value, 0);
  items({1, 0, 0, 0, 0, 0, 0});
  plt_pick_up_settings(at(4, 1, 1));  // no cantilever slab there
  EXPECT_EQ(panel_items_[2].value, 0);
}

TEST_F(MemberTools, TheOverviewWindowOfAnAxisViewShowsThePlan) {
  building(2, 1, 1);
  // Integer division turns x = 1, 3, 5 into 0, 10000 and 20000, and y = 1, 3 into 0 and 10000. The
  // lengths set below must agree with these coordinates.
  for (int l = 0; l < 2; ++l)
    for (int y = 1; y <= 3; y += 2)
      for (int x = 1; x <= 5; x += 2) node(x, y, l).x = 10000 * (x / 2), node(x, y, l).y = 10000 * (y / 2);
  ses_model().rcnt.length_x = 20000;
  ses_model().rcnt.length_y = 10000;
  axis(v3d_view::frame_x, 1);
  answer({});
  // These steps are queued before the call because the overview window runs until the pointer
  // leaves it; the second step also checks that the window is still open.
  then([] { plat::mouse_move_to(fw_hwnd(2), plat::Point{5, 5}); });  // the view buttons: stays open
  then([] {
    EXPECT_NE(fw_hwnd(6), plat::Hwnd{});
    plat::mouse_move_to(fw_hwnd(3), plat::Point{5, 380});  // the menu, below the overview: closes
  });
  plt_overview_window();
  // The plan becomes 20000 x 0.00768 = 153.6 by 76.8 pixels. Centred in 256 pixels that leaves
  // 51.2 and 89.6 on each side, cut to the offsets 51 and 89.
  EXPECT_DOUBLE_EQ(plt_overview().scale, 0.00768);
  EXPECT_EQ(plt_overview().offset_x, 51);
  EXPECT_EQ(plt_overview().offset_y, 89);
}

TEST_F(MemberTools, TheSlabDivisionWithinTenMillimetres) {
  struct Case {
    int32_t above;
    bool drawn;
  } cases[] = {{10, true}, {11, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.above);
    // The second case must not find the first one's records, or the check for an empty drawing
    // would fail.
    wfc_del(F_SLC);
    clear();
    plt_slab_division_display(0);
    EXPECT_TRUE(points_of(30).empty());  // no pieces: nothing
    SlcRecord s{};
    s.kind = 1;
    s.count = 4;
    // The pieces lie 10 or 11 mm above level 1: a difference of exactly 10 still counts as this
    // level.
    const int32_t z = kStorey + c.above;
    const int32_t pts[4][3] = {{0, 0, z}, {5000, 0, z}, {5000, 5000, z}, {0, 5000, z}};
    std::memcpy(s.points, pts, sizeof pts);
    wfc_writ(F_SLC, 0, 1, &s);
    s.count = 999;  // a count beyond the record's points is held to them
    wfc_writ(F_SLC, 1, 1, &s);
    plt_slab_division_display(0);
    EXPECT_EQ(!points_of(30).empty(), c.drawn);
    EXPECT_EQ(!points_of(2).empty(), c.drawn);
  }
}

TEST_F(MemberTools, TheNodeViewTurnsUntilAPress) {
  cell(2, 3, 1).flags |= segment_flag::wall;
  wall_list(1, 200);
  segment(2, 3, 1).wall_list = 1;
  answer({});
  then([] { plat::mouse_move_to(fw_hwnd(0), plat::Point{100, 100}); });
  then([] { plat::mouse_move_to(fw_hwnd(0), plat::Point{120, 100}); });
  then([] { plat::mouse_press_at(fw_hwnd(0), plat::Point{120, 100}); });
  // Turning the view changes the camera, so a copy is compared bit for bit afterwards: the tool
  // has to put it back.
  const ViewCamera before = pld_state().camera;
  const int16_t rect[4] = {px(kSpan), px(kSpan), px(kSpan), px(kSpan)};
  plt_node_view_tool(1, rect);
  EXPECT_EQ(std::memcmp(&pld_state().camera, &before, sizeof before), 0);
  // The press that ends the view is not used up but left for the editing loop. The flag is cleared
  // afterwards, since the session state outlives this test.
  EXPECT_EQ(ses_state().redispatch, 1);
  ses_state().redispatch = 0;
}

TEST_F(MemberTools, Screenshot) {
  cell(3, 3, 1).flags |= node_flag::cantilever_beam;
  // The slots are filled by hand, without the tool, so their offsets must fit their quadrants:
  // (1500, 0) along x for quadrant 0 and (0, 1200) along y for quadrant 1.
  node(3, 3, 1).cantilever[0] = CantileverBeamSlot{3, 1500, 0, 0, 0, 0, 1500, 0, {}};
  node(3, 3, 1).cantilever[1] = CantileverBeamSlot{4, 1200, 0, 1, 0, 0, 0, 1200, {}};
  cell(4, 5, 1).flags |= segment_flag::wall | segment_flag::cantilever_slab;
  wall_list(1, 200);
  segment(4, 5, 1).wall_list = 1;
  segment(4, 5, 1).cantilever[0] = CantileverSlabBlock{0, 2, 500, 4000, 1000, 0, 0, {}};
  cell(2, 7, 1).flags |= 0x10;
  segment(2, 7, 1).special_load[0] = 5 | (1 << 16);
  // Odd positions are the nodes; x = 1 and 3 get state_x, which leaves node (5, 5) free for
  // state_y.
  for (int y = 1; y < 10; y += 2)
    for (int x = 1; x < 10; x += 2) cell(x, y, 1).flags |= x < 5 ? node_flag::state_x : 0;
  cell(5, 5, 1).flags |= node_flag::state_y;
  view(v3d_view::plan);  // the whole plan fitted into the window
  // The plan is painted first and the member marks are drawn over it.
  pld_redraw_plan();
  mbt_draw_node_state();
  mbt_draw_cantilever_beams();
  mbt_draw_cantilever_slabs();
  const std::string name = "member_tools.png";
  ASSERT_TRUE(plat::screenshot_window(fw_hwnd(0), root_ + "/" + name));
  if (const char* dir = std::getenv("VERTA_SHOTS")) plat::screenshot_window(fw_hwnd(0), std::string(dir) + "/" + name);
  EXPECT_FALSE(points_of(19).empty());
}

}  // namespace
