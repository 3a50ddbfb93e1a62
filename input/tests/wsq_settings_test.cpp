// Per-member settings: the command table's edits and refusals, the gesture, the fills and
// texts on the plan, keeping and writing the records between commands, the span deletion's
// line shifts, and the wall-column end codes with their labels.
#include "input/wsq_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/framework/fw_text.h"
#include "common/platform/display.h"
#include "common/platform/headless.h"
#include "common/tables/ftftin.h"
#include "common/tables/kslist.h"
#include "input/lst_list.h"
#include "input/pld_view.h"
#include "input/scr_command.h"
#include "input/scr_status.h"
#include "input/tests/grid_test_support.h"
#include "input/wvp_panel.h"

namespace {

using input_test::GridTest;
using input_test::kSpan;
using input_test::kStorey;

constexpr uint8_t kColumn = sq_flag::column, kGirder = sq_flag::other;
constexpr uint8_t kFoundationColumn = sq_flag::column | sq_flag::foundation;
constexpr uint8_t kFoundationGirder = sq_flag::other | sq_flag::foundation;

// 2 x 2 spans, levels 0 to 3, the plan of level 1 at 0.01 pixels per mm from (50, 50). Every
// x-direction segment of Y line 1 has a settings record with one piece: a strip 400 mm wide
// along the segment at its level, drawn 10 pixels further up on each level above 1 so that
// the levels' pieces lie apart on the screen.
class Settings : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    wsq_reset_state();
    building(2, 2, 3);
    for (int i = 0; i < ses_state().panel_rows; ++i) on(i, i == 1);
    for (int32_t i = 0; i < ses_model().rcnt.cell_count; ++i) ses_model().cells[i].element = -1;
    scr_test_hooks().open_panel = [](const char*) -> int16_t { return 0; };
  }
  void TearDown() override {
    wsq_reset_state();
    drop_panel();
    GridTest::TearDown();
  }
  static void on(int row, bool value) { ses_state().panel_list[row * kScrPanelEntry + kScrPanelEntry - 1] = value; }

  // Record e: one piece of kind on segment (x, 1, level), written to the table.
  void piece(int e, int x, int level, uint8_t kind) {
    cell(x, 1, level).element = e;
    cell(x, 1, level).flags |= segment_flag::wall;
    if (records_.size() <= static_cast<size_t>(e)) records_.resize(static_cast<size_t>(e) + 1);
    WlSqar& r = records_[static_cast<size_t>(e)];
    r.count = 1;
    WlSqarItem& it = r.item[0];
    it.kind = kind;
    const int32_t x0 = kSpan / 2 * (x - 2), x1 = x0 + kSpan;
    const int32_t y = (level - 1) * 1000, z = kStorey * level;
    const int32_t pts[5][3] = {{x0, y - 200, z}, {x1, y - 200, z}, {x1, y + 200, z}, {x0, y + 200, z}, {x0, y - 200, z}};
    std::memcpy(it.outline, pts, sizeof pts);
    wfc_writ(F_WL_SQAR, 0, static_cast<int32_t>(records_.size()), records_.data());
  }
  static WlSqar stored(int e) {
    WlSqar r{};
    wfc_read(F_WL_SQAR, e, 1, &r);
    return r;
  }
  static WlSqarItem& loaded(int e) { return wsq_state().records[e].item[0]; }
  void panel(std::vector<int32_t> values) { panel_values(std::move(values)); }
  static plat::Point client(int16_t x, int16_t y) { return plat::Point{x, fw_slot(0)->height - 1 - y}; }
  // A press at a, the pointer to b and a release there, taken by the settings tool.
  static void gesture(int16_t button, int16_t ax, int16_t ay, int16_t bx, int16_t by) {
    plat::mouse_press_at(fw_hwnd(0), client(ax, ay), button == 1 ? plat::button::left : plat::button::right);
    plat::mouse_move_to(fw_hwnd(0), client(bx, by));
    plat::mouse_release_at(fw_hwnd(0), client(bx, by), button == 1 ? plat::button::left : plat::button::right);
    const int16_t press[2] = {ax, ay};
    wsq_click_tool(button, press);
  }
  // A click on the middle of the piece of segment (x, 1) of level 1.
  static void click(int16_t button, int x) {
    const int16_t px_x = px(kSpan / 2 * (x - 2) + kSpan / 2);
    gesture(button, px_x, px(0), px_x, px(0));
  }
  // The strip's middle pixel of segment (x, 1) on level's place.
  static bool painted(int x, int level, int colour) { return has(px(kSpan / 2 * (x - 2) + kSpan / 2), px((level - 1) * 1000 + 150), colour); }

  // The plan window's picture after draw(), and after writing text at the framework point in
  // the drawing font `font` (0: the grid font) on a cleared window.
  template <typename Draw>
  static std::vector<uint32_t> picture_of(Draw draw) {
    clear();
    draw();
    return frame();
  }
  static std::vector<uint32_t> text_picture(int16_t x, int16_t y, const char* text, bool grid_font) {
    return picture_of([&] {
      fw_select_slot(0);
      int16_t saved[2];
      fw_font_size(saved);
      if (grid_font) mdr_grid_font();
      else fw_set_font_size(8, 16);
      fw_set_colour(19);
      fw_set_bkcolour(0);
      fw_text_opaque(x, y, text);
      fw_set_font_size(saved[0], saved[1]);
    });
  }

  std::vector<WlSqar> records_;
};

// Every settings command on the piece types it takes and refuses: the left button's value
// from the list, the panel or 1, the right button's 0, and the status bits of its mode code.
TEST_F(Settings, CommandsEditTheirFieldOnThePiecesTheyTake) {
  struct Case {
    int16_t command;
    uint8_t kind;
    bool refused;
    double value;  // the field after a left click
    int16_t code;
  } cases[] = {
      {54, kColumn, false, 3, 30},    {54, kGirder, true, 0, 0},      {65, kColumn, false, 0.85, 7},
      {65, kGirder, true, 0, 0},      {67, kColumn, false, 1, 50},    {67, kGirder, false, 1, 30},
      {68, kGirder, false, 3, 30},    {68, kColumn, true, 0, 0},      {69, kGirder, false, 1, 30},
      {69, kColumn, true, 0, 0},      {78, kGirder, false, 3, 30},    {78, kColumn, true, 0, 0},
      {79, kGirder, false, 1, 30},    {79, kColumn, true, 0, 0},      {80, kColumn, false, 0.85, 50},
      {80, kGirder, false, 0.85, 30}, {226, kColumn, false, 3, 30},   {226, kGirder, true, 0, 0},
      {404, kFoundationColumn, false, 3, 7}, {404, kColumn, true, 0, 0},
      // A foundation-girder list goes on the foundation girders' girder pieces only: a girder,
      // wall girder or small beam of a floor above, or a wall on the foundation girder, refuses it.
      {409, kFoundationGirder, false, 3, 30}, {409, kGirder, true, 0, 0}, {409, kColumn, true, 0, 0},
      {409, kFoundationColumn, true, 0, 0},
  };
  panel({850});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << " kind " << int(c.kind));
    wsq_reset_state();
    piece(0, 2, 1, c.kind);
    ASSERT_EQ(wsq_load(c.command), 1);
    scr_edit_mode().current_value = 3;
    ses_model().status.done_bits = 0xFFFFFFFFu;
    const int16_t cell[3] = {2, 1, 1};
    wsq_edit_item(1, 0, 0, cell);
    WlSqarItem& it = loaded(0);
    const double v = c.command == 54    ? it.shear_bar
                     : c.command == 65  ? it.inflection
                     : c.command == 67  ? it.section_out
                     : c.command == 68  ? it.beam_bar
                     : c.command == 69  ? it.transfer
                     : c.command == 78  ? it.beam_section
                     : c.command == 79  ? it.wing_wall
                     : c.command == 80  ? it.dt
                     : c.command == 226 ? it.wall_bar
                     : c.command == 404 ? it.footing
                                        : it.ground_beam;
    EXPECT_NEAR(v, c.value, 1e-6);
    EXPECT_EQ(ses_model().status.done_bits, c.refused ? 0xFFFFFFFFu : ~scr_cleared_bits(c.code));
    EXPECT_EQ(painted(2, 1, 10), !c.refused);
    if (c.refused) continue;
    wsq_edit_item(0, 0, 0, cell);
    EXPECT_TRUE(painted(2, 1, 39));
    EXPECT_EQ(it.shear_bar + it.section_out + it.beam_bar + it.transfer + it.beam_section + it.wing_wall + it.wall_bar +
                  it.footing + it.ground_beam,
              0);
    EXPECT_EQ(it.inflection + it.dt, 0.0f);
  }
}

// Command 404 on the foundation column whose load number is 4: list 1 takes entry 5 with
// 100 %, list 2 takes it over, a right click takes it out of every list.
TEST_F(Settings, FootingListsGatherTheirColumns) {
  KslistRecord lists[2] = {};
  lists[1].member_count = 1;
  lists[1].members[0] = 2;
  lists[1].shares[0] = 50.0f;
  wfc_writ(F_KSLIST, 0, 2, lists);
  piece(0, 2, 1, kFoundationColumn);
  records_[0].item[0].col_load = 4;
  wfc_writ(F_WL_SQAR, 0, 1, records_.data());
  ASSERT_EQ(wsq_load(404), 1);
  auto list = [](int r) {
    KslistRecord k{};
    wfc_read(F_KSLIST, r, 1, &k);
    return k;
  };
  const int16_t cell[3] = {2, 1, 1};
  scr_edit_mode().current_value = 1;
  wsq_edit_item(1, 0, 0, cell);
  EXPECT_EQ(loaded(0).footing, 1);
  EXPECT_EQ(list(0).member_count, 1);
  EXPECT_EQ(list(0).members[0], 5);
  EXPECT_EQ(list(0).shares[0], 100.0f);

  scr_edit_mode().current_value = 2;
  wsq_edit_item(1, 0, 0, cell);
  EXPECT_EQ(list(0).member_count, 0);
  EXPECT_EQ(list(1).member_count, 2);
  EXPECT_EQ(list(1).members[1], 5);
  EXPECT_EQ(list(1).shares[0], 50.0f) << "the other column keeps its share";

  wsq_edit_item(0, 0, 0, cell);
  EXPECT_EQ(loaded(0).footing, 0);
  EXPECT_EQ(list(1).member_count, 1);
  EXPECT_EQ(list(1).members[0], 2);
}

// The plan of command 404 draws each foundation member's footing from its load-concentration
// list and the footing list that names. After the list's form has given it another footing
// list, the plan shows the new footing, as a full redraw does, and not the old one.
TEST_F(Settings, AFootingOutlineFollowsItsListAfterTheFormEditsIt) {
  FtftinRecord footings[2] = {};
  std::memcpy(footings[0].name, "FT1", 3);
  footings[0].length_x = footings[0].length_y = 2.0f;
  footings[0].depth = 0.8f;
  std::memcpy(footings[1].name, "FY", 2);
  footings[1].length_x = 0.9f;
  footings[1].length_y = 4.0f;
  footings[1].depth = 0.8f;
  wfc_writ(F_FTFTIN, 0, 2, footings);
  KslistRecord k{};
  std::memcpy(k.name, "K1", 2);
  k.centre_position = 9999999;
  k.footing_list = 1;
  wfc_writ(F_KSLIST, 0, 1, &k);
  piece(0, 2, 1, kFoundationColumn);
  cell(2, 1, 1).flags |= segment_flag::beam;
  records_[0].item[0].footing = 1;
  wfc_writ(F_WL_SQAR, 0, 1, records_.data());
  // A form of the load-concentration list with its footing list number alone.
  put("c/ODRIX4/wsr/kslist.ws", "1\n40 4\n\"ft \" 1 1 s 1 632 1\n3 0 0 99\n");
  scr_dispatch_command(404);
  ASSERT_EQ(lst_state().table, F_KSLIST);
  pld_redraw_plan();
  const std::vector<uint32_t> before = frame();
  lst_state().current = 0;
  load("window \"Input Window\"\nkey Backspace\nkey Backspace\nkey Backspace\ntype 2\nkey Enter\nkey Escape\n");
  {
    input_test::Watchdog dog(10000);
    lst_edit_entry(0);  // its input action
  }
  EXPECT_EQ(input_test::script_errors(), std::vector<std::string>{});
  KslistRecord edited{};
  wfc_read(F_KSLIST, 0, 1, &edited);
  ASSERT_EQ(edited.footing_list, 2);
  const std::vector<uint32_t> after = frame();
  EXPECT_NE(after, before);
  pld_redraw_plan();
  EXPECT_EQ(after, frame());
  lst_close();
}

// Command 65 with 850 in the panel: a left click stores 0.85 and a redraw shows "0.850" 10
// pixels below the middle of the piece's upper edge; a right click clears it and the next
// redraw shows nothing.
TEST_F(Settings, AClickStoresTheRatioAndTheRedrawShowsIt) {
  piece(0, 2, 1, kColumn);
  scr_dispatch_command(65);
  panel({850});
  ASSERT_EQ(scr_edit_mode().press_tool, wsq_click_tool);
  click(1, 2);
  EXPECT_FLOAT_EQ(loaded(0).inflection, 0.85f);
  EXPECT_TRUE(painted(2, 1, 10));
  const int16_t at[2] = {px(kSpan / 2), static_cast<int16_t>(px(200) - 10)};
  EXPECT_EQ(picture_of([] { wsq_draw_values(); }), text_picture(at[0], at[1], "0.850", true));
  click(0, 2);
  EXPECT_EQ(loaded(0).inflection, 0.0f);
  EXPECT_EQ(picture_of([] { wsq_draw_values(); }), picture_of([] {}));
  // The full redraw fills the piece by its value.
  pld_redraw_plan();
  EXPECT_TRUE(painted(2, 1, 39));
}

// Leaving 65 for 67 keeps the edits in memory; leaving 67 for 21 writes them and releases
// the records.
TEST_F(Settings, TheRecordsAreKeptAmongTheOutputCommandsAndWrittenOnLeaving) {
  piece(0, 2, 1, kColumn);
  scr_dispatch_command(65);
  panel({850});
  click(1, 2);
  drop_panel();
  scr_dispatch_command(67);
  ASSERT_NE(wsq_state().records, nullptr);
  EXPECT_EQ(stored(0).item[0].inflection, 0.0f);
  EXPECT_FLOAT_EQ(loaded(0).inflection, 0.85f);
  scr_dispatch_command(21);
  EXPECT_EQ(wsq_state().records, nullptr);
  EXPECT_EQ(pld_state().settings_hook, nullptr);
  EXPECT_FLOAT_EQ(stored(0).item[0].inflection, 0.85f);
  EXPECT_EQ(stored(0).item[0].kind & sq_flag::selected, 0);
}

// A wall piece: command 68 changes nothing; command 226 stores the list number and paints
// the piece in colour 10 at once. Without records a command is refused and a click edits
// nothing.
TEST_F(Settings, ARefusedPieceIsLeftAloneAndATakenOneRepainted) {
  EXPECT_EQ(wsq_load(68), 0);
  const int16_t press[2] = {px(2500), px(0)};
  EXPECT_EQ(wsq_click_tool(1, press), 0);
  piece(0, 2, 1, kColumn);
  scr_dispatch_command(68);
  click(1, 2);
  EXPECT_EQ(loaded(0).beam_bar, 0);
  EXPECT_FALSE(painted(2, 1, 10));
  scr_dispatch_command(226);
  scr_edit_mode().current_value = 4;
  click(1, 2);
  EXPECT_EQ(loaded(0).wall_bar, 4);
  EXPECT_TRUE(painted(2, 1, 10));
}

// A left click that a foundation command takes on no piece says why on the prompt line (ink 0
// on colour 1 from framework point (16, 32)): before, the plan stayed pixel for pixel the
// same. A foundation-girder list refuses the wall column of a girder under a wall and a
// load-concentration list the girder piece; a piece taken, a right click and another
// command's refusal say nothing.
TEST_F(Settings, AFoundationClickTakenOnNoPieceSaysWhyOnThePromptLine) {
  piece(0, 2, 1, kFoundationColumn);
  piece(1, 4, 1, kFoundationGirder);
  auto prompt_shown = [] {
    for (int y = 16; y < 48; ++y)
      for (int x = 16; x < 48; ++x)
        if (input_test::pixel_is(0, x, y, 1)) return true;
    return false;
  };
  struct Case {
    int16_t command;
    int16_t button;
    int x;
    bool prompt;
  } const cases[] = {
      {409, 1, 2, true}, {409, 1, 4, false}, {409, 0, 2, false}, {404, 1, 4, true}, {68, 1, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command * 100 + c.button * 10 + c.x);
    scr_dispatch_command(c.command);
    scr_edit_mode().current_value = 1;
    clear();
    click(c.button, c.x);
    EXPECT_EQ(prompt_shown(), c.prompt);
  }
  EXPECT_EQ(loaded(1).ground_beam, 1);
  EXPECT_EQ(loaded(0).ground_beam, 0);
}

// A band over the pieces of three storeys switched on edits all three; only the current
// storey's piece is repainted. A release outside the plan window edits nothing.
TEST_F(Settings, ABandEditsEveryStoreySwitchedOnAndRepaintsTheCurrentOne) {
  for (int l = 1; l <= 3; ++l) piece(l - 1, 2, l, kGirder);
  for (int i = 0; i < ses_state().panel_rows; ++i) on(i, i >= 1 && i <= 3);
  scr_dispatch_command(69);
  clear();
  gesture(1, px(-1000), px(-1000), px(kSpan + 1000), px(3000));
  for (int e = 0; e < 3; ++e) EXPECT_EQ(loaded(e).transfer, 1) << e;
  EXPECT_TRUE(painted(2, 1, 10));
  EXPECT_FALSE(painted(2, 2, 10));
  EXPECT_FALSE(painted(2, 3, 10));
  for (int e = 0; e < 3; ++e) EXPECT_EQ(loaded(e).kind & sq_flag::selected, 0) << e;
  gesture(0, px(-1000), px(-1000), static_cast<int16_t>(fw_slot(0)->width + 50), px(3000));
  for (int e = 0; e < 3; ++e) EXPECT_EQ(loaded(e).transfer, 1) << e;
}

// Deleting Y span 3: every y-direction member at spans 3 and above, on every level, moves
// down one line; the x-direction members stay. Without records nothing is shifted.
TEST_F(Settings, OnlyTheMembersAlongTheSpanFromItOnShift) {
  building(4, 4, 2);
  for (int32_t i = 0; i < ses_model().rcnt.cell_count; ++i) ses_model().cells[i].element = -1;
  const Rcnt& r = ses_model().rcnt;
  std::vector<std::array<int, 3>> cells;
  for (int z = 0; z < r.levels; ++z)
    for (int y = 1; y < r.cells_y - 1; ++y)
      for (int x = 1; x < r.cells_x - 1; ++x)
        if ((x & 1) != (y & 1)) {
          cell(x, y, z).element = static_cast<int32_t>(cells.size());
          cells.push_back({x, y, z});
        }
  std::vector<WlSqar> recs(cells.size());
  wfc_writ(F_WL_SQAR, 0, static_cast<int32_t>(recs.size()), recs.data());
  EXPECT_EQ(wsq_on_span_delete(-1, 1, 3), 1);
  for (size_t e = 0; e < cells.size(); ++e) {
    const auto [x, y, z] = cells[e];
    SCOPED_TRACE(testing::Message() << x << "," << y << "," << z);
    const bool along_y = (x & 1) == 1;
    EXPECT_EQ(stored(static_cast<int>(e)).line_shift, along_y && y >= 6 ? -1 : 0);
  }
  wsq_reset_state();
  wfc_del(F_WL_SQAR);
  EXPECT_EQ(wsq_on_span_delete(-1, 1, 3), 0);
}

// Command 38: the end code from the two panel values (0 for the right button) and its label
// half-way up the storey below the wall.
TEST_F(Settings, WallColumnEndsTakeTheirCodeAndLabel) {
  struct Case {
    int16_t button;
    int32_t first, second;
    int32_t code;
    const char* label;
  } cases[] = {{1, 0, 0, 0, "X<->X"}, {1, 1, 0, 1, "O<->X"}, {1, 0, 5, 2, "X<->O"}, {1, 7, 1, 3, "O<->O"}, {0, 1, 1, 0, "X<->X"}};
  cell(2, 1, 1).flags |= segment_flag::wall;
  const int16_t at[3] = {2, 1, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    panel({c.first, c.second});
    segment(2, 1, 1).wall_column = 9;
    wsq_wall_column_tool(c.button, at, 1, 0, nullptr);
    EXPECT_EQ(segment(2, 1, 1).wall_column, c.code);
    const int32_t w[3] = {kSpan / 2, 0, kStorey / 2};
    int16_t p[2];
    pld_fill_scene();
    ASSERT_EQ(v3d_project(w, p), 0);
    EXPECT_EQ(picture_of([] { wsq_draw_column_fixity(); }),
              text_picture(static_cast<int16_t>(p[0] - 16), static_cast<int16_t>(p[1] - 8), c.label, false));
  }
}

// A picture of the fills and values of command 65 over the plan, one piece set and one not
// (written to $VERTA_SHOTS too when it is set).
TEST_F(Settings, Screenshot) {
  piece(0, 2, 1, kColumn);
  piece(1, 4, 1, kColumn);
  scr_dispatch_command(65);
  panel({850});
  click(1, 2);
  pld_redraw_plan();
  EXPECT_TRUE(painted(2, 1, 10));
  EXPECT_TRUE(painted(4, 1, 39));
  wsq_draw_values();
  EXPECT_TRUE(plat::screenshot_window(fw_hwnd(0), root_ + "/settings_fills.png"));
  if (const char* dir = std::getenv("VERTA_SHOTS")) plat::screenshot_window(fw_hwnd(0), std::string(dir) + "/settings_fills.png");
}

}  // namespace
