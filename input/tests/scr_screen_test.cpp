// The input screen: the menus and their clicks, the view buttons, the side panel with its
// toggles and scrolling, the routing of slot 4's events, the redraw hooks and the window
// reset.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/platform/display.h"
#include "common/platform/png.h"
#include "common/platform/window.h"
#include "input/tests/screen_test_support.h"

using input_test::pixel_is;
using input_test::u8s;

namespace {

class Screen : public input_test::ScreenTest {};

// True when every pixel inside the box of a menu item (its frame left out) has the button
// face: the item shows only blanks.
bool blank_inside(int16_t slot, int x, int y, int bytes) {
  for (int yy = y + 1; yy < y + 23; ++yy)
    for (int xx = x + 1; xx < x + 8 * bytes - 1; ++xx)
      if (!pixel_is(slot, xx, yy, 39)) return false;
  return true;
}

TEST_F(Screen, ATopItemFillsTheSubMenuWithItsItems) {
  open_project(1);
  click(3, 50, 295);
  const ScrState& s = scr_state();
  EXPECT_EQ(s.top_highlight, 3);
  const char* labels[] = {"柱配筋ﾏｽﾀｾｯﾄ", "梁配筋ﾏｽﾀｾｯﾄ", " 梁断面     ", "腰壁考慮個別",
                          "部材別反曲点", "地震力直入力", "応力伝達梁  "};
  const int16_t commands[] = {76, 77, 78, 79, 65, 66, 69};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_STREQ(s.sub[i].label, labels[i]);
    EXPECT_EQ(s.sub[i].identifier, commands[i]);
    EXPECT_EQ(s.sub[i].enabled, 1);
    EXPECT_EQ(s.sub[i].x, 104);
    EXPECT_EQ(s.sub[i].y, 368 - 26 * i);
    EXPECT_FALSE(blank_inside(3, 104, 368 - 26 * i, 12));
  }
  for (int i = 7; i < kScrMenuSlots; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.sub[i].enabled, 0);
    EXPECT_TRUE(blank_inside(3, 104, 368 - 26 * i, 12));
    EXPECT_TRUE(pixel_is(3, 104 + 95, 368 - 26 * i + 5, 0));  // the raised frame of 12 bytes
  }
  // The highlighted top item is drawn pressed: its bottom edge light.
  EXPECT_TRUE(pixel_is(3, 20, 368 - 26 * 3, 1));
  EXPECT_TRUE(pixel_is(3, 20, 368 - 26 * 2, 0));
  EXPECT_EQ(ses_state().running, ses_run::editing);
}

TEST_F(Screen, TopItemsZeroEndTheProjectAndElevenAndTwelveAreEmpty) {
  open_project(1);
  click(3, 50, 295);
  click(3, 50, 368 - 26 * 11 + 3);
  for (const ScrMenuItem& m : scr_state().sub) EXPECT_EQ(m.enabled, 0);
  EXPECT_EQ(scr_state().top_highlight, 11);
  click(3, 50, 368 - 26 * 12 + 3);
  for (const ScrMenuItem& m : scr_state().sub) EXPECT_EQ(m.enabled, 0);
  EXPECT_EQ(ses_state().running, ses_run::editing);

  click(3, 50, 380);  // above the first item
  EXPECT_EQ(scr_state().top_highlight, 0);
  EXPECT_EQ(ses_state().running, ses_run::select);
  EXPECT_EQ(ses_state().view_kind, ses_view::none);

  ses_state().running = ses_run::editing;
  top_item(14);
  EXPECT_EQ(ses_state().running, ses_run::end);
}

// The first item whose y is at most the click's: a click into the gap between two items
// takes the lower one; below the last item nothing is taken.
TEST_F(Screen, AClickTakesTheFirstItemAtOrBelowIt) {
  open_project(1);
  struct Case {
    int y, top;
  };
  const Case cases[] = {{395, 0}, {368, 0}, {367, 1}, {366, 1}, {342, 1}, {341, 2}, {4, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    scr_state().top_highlight = -1;
    ses_state().running = ses_run::editing;
    click(3, 50, c.y);
    EXPECT_EQ(scr_state().top_highlight, c.top);
  }
  scr_state().top_highlight = 5;
  click(3, 50, 3);
  EXPECT_EQ(scr_state().top_highlight, 5);
}

TEST_F(Screen, SubMenusCarryTheirCommandsBlankItemsIncluded) {
  open_project(1);
  struct Case {
    int top;
    std::vector<int16_t> commands;
  };
  const std::vector<Case> cases = {
      {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {2, {21, 22, 24, 26, 23, 28, 31, 27, 25, 29, 35, 37, 38, 39}},
      {4, {71, 72, 73, 74, 75, 80, 67}},
      {5, {301, 302}},
      {6, {52, 53, 55, 62, 0, 60, 61, 63}},
      {7, {90, 0, 92, 95, 0, 0, 0, 96}},
      {8, {221, 222, 223, 0, 68, 226, 54, 0, 227}},
      {9, {1001, 1004, 1002, 1003, 1006, 1007, 1008, 1009, 0, 1010, 1012, 1014, 0, 901, 902}},
      {10, {501, 504, 505, 506, 507, 508, 509, 502, 503, 510, 552}},
      {13, {401, 402, 403, 404, 405, 406, 407, 408, 409, 410, 411, 412, 413, 414, 415}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top);
    top_item(c.top);
    const ScrState& s = scr_state();
    for (int i = 0; i < kScrMenuSlots; ++i) {
      const bool used = i < static_cast<int>(c.commands.size());
      EXPECT_EQ(s.sub[i].enabled, used ? 1 : 0) << i;
      if (used) {
        EXPECT_EQ(s.sub[i].identifier, c.commands[i]) << i;
        EXPECT_EQ(std::strlen(s.sub[i].label), 12u) << i;
      }
    }
  }
  EXPECT_STREQ(scr_state().sub[7].label, " 片持床(下) ");
  EXPECT_STREQ(scr_state().sub[10].label, "            ");
}

TEST_F(Screen, TopMenuLabelsAndSubMenuNumbers) {
  const char* labels[] = {"  物  件   ", " 一般入力  ", "  部  材   ", "  部材２   ", " 断面検定  ",
                          " 保有水平  ", " 計算処理  ", "  出  力   ", " マスター  ", " 座標操作  ",
                          " ファイル  ", "           ", "           ", "  基  礎   ", "  終  了   "};
  const int16_t subs[] = {0, 1, 2, 3, 5, 12, 4, 6, 7, 9, 8, -1, -1, 13, 14};
  for (int i = 0; i < kScrMenuSlots; ++i) {
    EXPECT_STREQ(scr_state().top[i].label, labels[i]);
    EXPECT_EQ(scr_state().top[i].identifier, subs[i]);
    EXPECT_EQ(scr_state().top[i].x, 8);
  }
}

// A blank sub item with command 0 ends the edit mode and applies the change marks, and stays
// highlighted; a disabled slot does nothing.
TEST_F(Screen, ABlankItemEndsTheModeAndAppliesTheMarks) {
  open_project(1);
  top_item(6);  // 計算処理
  ScrEditMode& e = scr_edit_mode();
  e.current_value = 3;
  e.pick_kind = 2;
  ses_model().status.done_bits = 0x3FFF;
  scr_set_change_mark(20);
  sub_item(4);
  EXPECT_EQ(e.current_value, 0);
  EXPECT_EQ(e.pick_kind, 0);
  EXPECT_EQ(ses_model().status.done_bits, 0u);
  EXPECT_EQ(scr_state().sub_highlight, 4);

  e.current_value = 3;
  sub_item(9);  // disabled
  EXPECT_EQ(e.current_value, 3);
  EXPECT_EQ(scr_state().sub_highlight, 4);
}

TEST_F(Screen, ViewButtonsSwitchTheViewAndTheirLabels) {
  open_project(2, 3, 4);
  ASSERT_EQ(ses_state().panel_rows, 3);  // levels
  click(2, 30, 160);  // 軸図Ｘ方向: the panel lists the Y lines
  EXPECT_EQ(ses_state().view_kind, ses_view::frame_x);
  EXPECT_EQ(ses_state().panel_rows, 4);
  EXPECT_EQ(entry(0), " |    Y1 | ");
  EXPECT_TRUE(on(0));
  click(2, 30, 130);  // 軸図Ｙ方向: the X lines
  EXPECT_EQ(ses_state().view_kind, ses_view::frame_y);
  EXPECT_EQ(ses_state().panel_rows, 3);
  // The same view again keeps the panel's scroll position.
  ses_state().panel_first_row = 1;
  click(2, 30, 130);
  EXPECT_EQ(ses_state().panel_first_row, 1);
  click(2, 30, 190);  // 伏せ図
  EXPECT_EQ(ses_state().view_kind, ses_view::plan);
  EXPECT_EQ(ses_state().panel_first_row, 0);

  // 前後表示 and Monitor 2D: the labels follow the two switches.
  click(2, 30, 100);
  const int16_t wide = scr_state().wide_range;
  click(2, 30, 100);
  EXPECT_NE(scr_state().wide_range, wide);
  click(2, 30, 10);
  EXPECT_EQ(scr_state().three_d, 1);
  // Labels as drawn: compare the button's pixels with a button drawn from the expected text.
  auto button_pixels = [](int y) {
    std::vector<bool> px;
    for (int yy = y; yy < y + 24; ++yy)
      for (int xx = 24; xx < 24 + 8 * 14; ++xx) px.push_back(pixel_is(2, xx, yy, 0));
    return px;
  };
  const std::vector<bool> wide_drawn = button_pixels(95), three_drawn = button_pixels(5);
  fw_select_slot(2);
  scr_draw_menu_item(0, 24, 95, scr_state().wide_range ? " 前後表示ON   " : " 前後表示OFF  ");
  scr_draw_menu_item(0, 24, 5, "  Monitor 3D  ");
  EXPECT_EQ(button_pixels(95), wide_drawn);
  EXPECT_EQ(button_pixels(5), three_drawn);
}

// Button 0 runs the overlay of an edit mode that has a pick kind.
int g_overlays = 0;
int16_t count_overlay() {
  ++g_overlays;
  return 0;
}

TEST_F(Screen, TheDataButtonRunsTheModesOverlay) {
  open_project(1);
  ScrEditMode& e = scr_edit_mode();
  e.overlay = count_overlay;
  g_overlays = 0;
  click(2, 30, 220);
  EXPECT_EQ(g_overlays, 0);  // no edit mode
  e.current_value = 1;
  e.pick_kind = 2;
  click(2, 30, 220);
  EXPECT_EQ(g_overlays, 1);
}

TEST_F(Screen, SidePanelOfThePlanListsTheLevelsFromTheTop) {
  open_project(3);
  SesState& st = ses_state();
  ASSERT_EQ(st.panel_rows, 4);
  EXPECT_EQ(st.current_level, 3);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entry(i), "    L" + std::to_string(i) + " |    S" + std::to_string(i) + " ");
    EXPECT_EQ(on(i), i == 3);
  }
  // Row 2 shows the top level, switched on: colour 31 on 13; row 3 the next, 13 on 31. The
  // frame's left edge lies on the rows' first pixel column.
  EXPECT_TRUE(pixel_is(1, 3 * 8 + 1, 400 - 2 * 16 - 1, 13));
  EXPECT_TRUE(pixel_is(1, 3 * 8 + 1, 400 - 3 * 16 - 1, 31));
  EXPECT_TRUE(pixel_is(1, 3 * 8, 400 - 3 * 16 - 1, 0));

  const int16_t row2[2] = {3 * 8 + 4, static_cast<int16_t>(400 - 2 * 16 - 8)};
  const int16_t row3[2] = {3 * 8 + 4, static_cast<int16_t>(400 - 3 * 16 - 8)};
  const int16_t heading[2] = {3 * 8 + 4, static_cast<int16_t>(400 - 16 - 8)};
  // Row 3 (level 2) on: the current level stays the highest one on.
  click(1, row3[0], row3[1]);
  EXPECT_TRUE(on(2));
  EXPECT_EQ(st.current_level, 3);
  // Row 2 (level 3) off: level 2 becomes current.
  click(1, row2[0], row2[1]);
  EXPECT_FALSE(on(3));
  EXPECT_EQ(st.current_level, 2);
  // The heading with a row off switches all on; again, all off and the level stays.
  click(1, heading[0], heading[1]);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(on(i));
  EXPECT_EQ(st.current_level, 3);
  click(1, heading[0], heading[1]);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(on(i));
  EXPECT_EQ(st.current_level, 3);
  // Below the last row nothing is toggled.
  send(ev_double_click, 1, 3 * 8 + 4, 400 - 7 * 16 - 8);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(on(i));
  // Rows drawn again by the clicks still have the frame's edge on their first pixel column,
  // as a panel drawn whole has.
  for (int r = 2; r <= 5; ++r) EXPECT_TRUE(pixel_is(1, 3 * 8, 400 - r * 16 - 8, 0)) << "row " << r;
}

TEST_F(Screen, FrameViewsFollowTheFirstLineSwitchedOn) {
  open_project(1, 3, 5);
  click(2, 30, 160);  // Y lines
  SesState& st = ses_state();
  auto row = [](int r) { return static_cast<int16_t>(400 - (2 + r) * 16 - 8); };
  click(1, 28, row(3));  // Y4 on
  EXPECT_EQ(st.current_y_line, 1);
  click(1, 28, row(0));  // Y1 off
  EXPECT_EQ(st.current_y_line, 7);
  click(2, 30, 130);  // X lines
  click(1, 28, row(2));
  click(1, 28, row(0));
  EXPECT_EQ(st.current_x_line, 5);
}

TEST_F(Screen, FrameViewsScrollByThreeRowsWhenTheyHaveMoreThan21) {
  open_project(1, 2, 30);
  SesState& st = ses_state();
  // The plan never scrolls.
  EXPECT_EQ(scr_story_panel_scroll(1), 0);
  click(2, 30, 160);
  ASSERT_EQ(st.panel_rows, 30);
  const int16_t down[2] = {150, 100}, up[2] = {150, 300};
  const int firsts_down[] = {3, 6, 9, 9};
  for (int f : firsts_down) {
    send(ev_left_down, 1, down[0], down[1]);
    EXPECT_EQ(st.panel_first_row, f);
  }
  const int firsts_up[] = {6, 3, 0, 0};
  for (int f : firsts_up) {
    send(ev_left_down, 1, up[0], up[1]);
    EXPECT_EQ(st.panel_first_row, f);
  }
  // A row click counts from the first row shown.
  st.panel_first_row = 6;
  click(1, 28, 400 - 2 * 16 - 8);
  EXPECT_TRUE(on(6));
  send(ev_left_down, 1, down[0], down[1]);
  for (int r = 2; r <= 22; ++r) EXPECT_TRUE(pixel_is(1, 3 * 8, 400 - r * 16 - 8, 0)) << "row " << r;
  // More than 21 rows: a frame of 352 pixels, its right edge 2 pixels right of the text.
  EXPECT_TRUE(pixel_is(1, 24 + 8 * 11 + 1, 400 - 16 - 351, 1));
  EXPECT_TRUE(pixel_is(1, 24 + 8 * 11 + 1, 400 - 16 - 300, 1));
}

TEST_F(Screen, SlotFourRoutesToTheListHookAndItsCloseEndsTheMode) {
  open_project(1);
  static int seen = 0;
  seen = 0;
  scr_set_list_click_hook(4, [](FwEvent*) -> int16_t {
    ++seen;
    return 0;
  });
  scr_set_list_click_hook(5, nullptr);  // other slots are ignored
  send(ev_left_down, 4, 5, 5);
  EXPECT_EQ(seen, 0);  // no edit mode
  ScrEditMode& e = scr_edit_mode();
  e.current_value = 1;
  e.pick_kind = 1;
  send(ev_left_down, 4, 5, 5);
  EXPECT_EQ(seen, 1);
  scr_state().top_highlight = 2;
  FwEvent closed = event(ev_close, 4);
  ses_handle_event(&closed, ev_close);
  EXPECT_EQ(e.current_value, 0);
  EXPECT_EQ(e.pick_kind, 0);
  EXPECT_EQ(scr_state().top_highlight, 2);
  EXPECT_EQ(ses_state().running, ses_run::editing);  // the program goes on
  EXPECT_EQ(seen, 1);
}

int16_t hook_ok() { return 1; }
int16_t hook_zero() { return 0; }

TEST_F(Screen, RedrawReportsWhatItDrew) {
  EXPECT_EQ(scr_redraw_window(1), 0);  // no side-panel list yet
  open_project(1);
  scr_set_window_hook(5, hook_ok);
  scr_set_window_hook(7, hook_zero);
  scr_set_window_hook(6, hook_ok);  // ignored
  struct Case {
    int16_t n, result;
  };
  const Case cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 0}, {5, 1}, {6, 0}, {7, 0}, {8, 0}, {-1, 0}};
  for (const Case& c : cases) EXPECT_EQ(scr_redraw_window(c.n), c.result) << c.n;
  scr_set_window_hook(5, nullptr);
  EXPECT_EQ(scr_redraw_window(5), 0);
  // The view buttons and the menu window in their colours.
  EXPECT_TRUE(pixel_is(2, 2, 2, 44));
  EXPECT_TRUE(pixel_is(3, 2, 2, 39));
}

TEST_F(Screen, WindowResetPutsTheWindowsBack) {
  open_project(1);
  for (int16_t slot = 0; slot <= 3; ++slot) fw_move_window(slot, 50, 60, fw_slot(slot)->width, fw_slot(slot)->height);
  fw_move_window(0, 50, 60, 300, 200);
  ses_state().layout.menu_x = 5;
  scr_dispatch_command(510);
  struct Want {
    int16_t slot;
    int x, y, w, h;
  };
  const Want wants[] = {{0, 0, 0, 616, 528 + 24}, {1, 616, 128, 168, 424}, {2, 784, 0, 168, 274}, {3, 784, 280, 208, 420}};
  for (const Want& w : wants) {
    const plat::Rect r = plat::window_rect(fw_hwnd(w.slot));
    EXPECT_EQ(r.left, w.x) << w.slot;
    EXPECT_EQ(r.top, w.y) << w.slot;
    EXPECT_EQ(r.right - r.left, w.w) << w.slot;
    EXPECT_EQ(r.bottom - r.top, w.h) << w.slot;
  }
  EXPECT_EQ(ses_state().layout.menu_x, 784);
}

// The screen of a 3-storey project with sub-menu 2 open and the top level switched on: kept
// where VERTA_SHOT_DIR says, else in a temporary folder.
TEST_F(Screen, ScreenshotOfTheInputScreen) {
  plat::display_start();
  open_project(3, 4, 3);
  top_item(2);
  ASSERT_TRUE(on(3));
  const char* keep = std::getenv("VERTA_SHOT_DIR");
  const std::string dir = keep ? keep : root_;
  const std::string path = dir + "/input-screen.png";
  ASSERT_TRUE(plat::screenshot_screen(path));
  plat::Surface s;
  ASSERT_TRUE(plat::png_read(path, &s));
  // The menu window's face and the side panel's switched-on row.
  const plat::Rect menu = plat::window_rect(fw_hwnd(3));
  const plat::Point mo = plat::client_offset(fw_hwnd(3));
  EXPECT_EQ(s.get(menu.left + mo.x + 2, menu.top + mo.y + 2), fw_palette_rgb(39));
  const plat::Rect panel = plat::window_rect(fw_hwnd(1));
  const plat::Point po = plat::client_offset(fw_hwnd(1));
  EXPECT_EQ(s.get(panel.left + po.x + 25, panel.top + po.y + 2 * 16), fw_palette_rgb(13));
}

}  // namespace
