#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/framework/fw_boxes.h"
#include "common/framework/fw_events.h"
#include "common/platform/clipboard.h"
#include "common/platform/messages.h"
#include "common/platform/process.h"
#include "common/platform/profile.h"
#include "input/scr_layout.h"
#include "input/tests/input_test_support.h"

using input_test::header_count;
using input_test::record_at;
using input_test::u8s;

namespace {

class Loop : public input_test::InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    start_screen();
  }
  static FwEvent event(int code, int slot, int x = 0, int y = 0, uint8_t key = 0) {
    FwEvent e;
    e.code = code;
    e.slot = slot;
    e.x = static_cast<int16_t>(x);
    e.y = static_cast<int16_t>(y);
    e.key = key;
    return e;
  }
  static void handle(FwEvent e) { ses_handle_event(&e, e.code); }
  // Pixels of the plan window's client area that are not black.
  static int lit() {
    plat::Hwnd h = fw_hwnd(0);
    const plat::Surface* s = plat::window_surface(h);
    const plat::Point o = plat::client_offset(h);
    int n = 0;
    for (int y = 0; y < fw_slot(0)->height; ++y)
      for (int x = 0; x < fw_slot(0)->width; ++x) n += s->get(o.x + x, o.y + y) != 0;
    return n;
  }
  // Writes an existing 1 x 1 span project, so that a reload opens it without the dialog.
  void existing_project() {
    Wkibo w{};
    std::strcpy(w.name, "P");
    Rcnt r{};
    r.nx = r.ny = 2;
    r.levels = 2;
    ses_grid_counts(r);
    wfc_writ(F_WKIBO, 0, 1, &w);
    wfc_writ(F_RCNT, 0, 1, &r);
    input_test::fill_plan_tables(r);
    wfc_close_all();
    ASSERT_EQ(ses_open_model(), 0);
  }
  void install_stay() {
    std::filesystem::create_directories(root_ + "/c/ODRIX4");
    std::filesystem::copy_file(std::string(VERTA_TEST_BIN) + "/verta_input_stay", root_ + "/c/ODRIX4/STAY.EXE",
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::string log_tail() {
    std::string log = get("c/ODRIX4/ZELVO.LOG");
    const size_t at = log.rfind('\n');
    return at == std::string::npos ? log : log.substr(at + 1);
  }
};

TEST_F(Loop, TheFourWindowsStandAtTheirDefaultPlaces) {
  struct Want {
    int16_t slot;
    const char* title;
    int x, y, w, h;
  };
  const Want wants[] = {
      {0, "Zoom Window", 0, 0, 616, 528 + 24},
      {1, "Set On & Off", 616, 128, 168, 400 + 24},
      {2, "Monitor Control", 784, 0, 168, 250 + 24},
      {3, "Menu Window", 784, 280, 208, 396 + 24},
  };
  for (const Want& w : wants) {
    SCOPED_TRACE(w.title);
    const plat::Rect r = plat::window_rect(fw_hwnd(w.slot));
    EXPECT_EQ(plat::window_title(fw_hwnd(w.slot)), w.title);
    EXPECT_EQ(r.left, w.x);
    EXPECT_EQ(r.top, w.y);
    EXPECT_EQ(r.right - r.left, w.w);
    EXPECT_EQ(r.bottom - r.top, w.h);
  }
  EXPECT_EQ(ses_state().plan_width, 616);
  EXPECT_EQ(ses_state().plan_height, 528);
  // The list window's place is kept when it closes.
  fw_open_window(4, 30, 600, 100, 100, 5, "List");
  fw_close_window(4);
  EXPECT_EQ(ses_state().layout.list_x, 30);
  EXPECT_EQ(plat::profile_get_int("WINDOW", "w_list_y", -1, "C:\\WINDOWS\\ODRIX4.ini"), 600);
  scr_write_layout();
  for (int16_t slot = 0; slot <= 3; ++slot) EXPECT_FALSE(fw_slot_open(slot));
}

// A form opens centred on the screen unless the Menu Window, which stays over it, would cover
// part of it: the foundation settings (88 x 24 cells, 704 x 384) opened under it, their right
// column hidden; they now stand left of it. A form the Menu Window does not reach stays
// centred. Nor does a form cover the prompt line, the plan's two lowest rows, which says what
// the command wants: the tall one stands above it. One too tall for that (the pile list's)
// stays centred, at the screen's left edge, and is told that it covers the line.
TEST_F(Loop, AFormOpensWhereTheMenuWindowDoesNotCoverIt) {
  const plat::Rect menu = plat::window_rect(fw_hwnd(3));
  const plat::Point plan = plat::client_to_screen(fw_hwnd(0), {0, 0});
  const int prompt_top = plan.y + plat::client_rect(fw_hwnd(0)).height() - 32;
  ASSERT_LT(768 / 2 - 384 / 2 + 384 + 24, 768);  // centred, the tall form would reach below it
  ASSERT_GT(768 / 2 - 384 / 2 + 384 + 24, prompt_top);
  EXPECT_EQ(scr_prompt_line(), (plat::Rect{plan.x + 16, prompt_top, plan.x + 616, prompt_top + 32}));
  struct Case {
    int16_t width, height;
    int x, y;
    bool covers;  // the prompt line
  } const cases[] = {{704, 384, 784 - 704, prompt_top - 384 - 24, false},
                     {480, 144, 1024 / 2 - 240, 768 / 2 - 72, false},
                     {992, 640, 0, 768 / 2 - 320, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    int16_t at[2];
    EXPECT_EQ(scr_place_clear_of_menu(c.width, c.height, at), c.covers);
    EXPECT_EQ(at[0], c.x);
    EXPECT_EQ(at[1], c.y);
    if (c.covers) continue;  // it stands over the menu window, which it covers
    const bool apart = at[0] + c.width <= menu.left || at[0] >= menu.right || at[1] + c.height + 24 <= menu.top ||
                       at[1] >= menu.bottom;
    EXPECT_TRUE(apart);
    EXPECT_LE(at[1] + c.height + 24, prompt_top);
  }
}

TEST_F(Loop, EscAndAClosedWindowEndTheLoop) {
  const FwEvent ends[] = {event(ev_key, 0, 0, 0, 27), event(ev_close, 3), event(ev_close, 0)};
  for (const FwEvent& e : ends) {
    ses_state().running = ses_run::editing;
    handle(e);
    EXPECT_EQ(ses_state().running, ses_run::end);
  }
  ses_state().running = ses_run::editing;
  handle(event(ev_key, 0, 0, 0, 'a'));
  handle(event(ev_double_click, 0, 5, 5));
  EXPECT_EQ(ses_state().running, ses_run::editing);
}

TEST_F(Loop, ShiftShowsTheCrossHairInThePlanWindow) {
  SesState& st = ses_state();
  handle(event(ev_key, 0, 0, 0, fw_key::shift));
  EXPECT_EQ(st.shift_mode, 1);
  EXPECT_EQ(plat::cursor_shape(), plat::cursor::cross);
  handle(event(ev_key_up, 0, 0, 0, fw_key::shift));
  EXPECT_EQ(st.shift_mode, 0);
  EXPECT_EQ(plat::cursor_shape(), plat::cursor::arrow);
  handle(event(ev_key, 1, 0, 0, fw_key::shift));  // held over another window
  EXPECT_EQ(plat::cursor_shape(), plat::cursor::arrow);
  handle(event(ev_move, 0, 10, 10));  // moved into the plan window while held
  EXPECT_EQ(plat::cursor_shape(), plat::cursor::cross);
  handle(event(ev_key, 0, 0, 0, ' '));
  EXPECT_EQ(st.shift_mode, 0);
}

// The band is drawn in XOR: a move redraws it, leaving the plan window or a release erases it.
TEST_F(Loop, TheRubberBandFollowsThePointerAndLeavesNothing) {
  ASSERT_EQ(lit(), 0);
  handle(event(ev_left_down, 0, 10, 10));
  EXPECT_EQ(ses_state().band, ses_band::anchored);
  handle(event(ev_move, 0, 40, 30));
  const int first = lit();
  EXPECT_EQ(first, 2 * (31 + 21) - 4);  // the outline of 31 x 21 pixels
  handle(event(ev_move, 0, 10, 30));    // no width: nothing drawn
  EXPECT_EQ(lit(), 0);
  EXPECT_EQ(ses_state().band, ses_band::anchored);
  handle(event(ev_move, 0, 5, 5));
  EXPECT_GT(lit(), 0);
  handle(event(ev_move, 1, 5, 5));  // out of the plan window
  EXPECT_EQ(lit(), 0);
  EXPECT_EQ(ses_state().band, ses_band::none);

  handle(event(ev_left_down, 0, 10, 10));
  handle(event(ev_move, 0, 60, 60));
  handle(event(ev_left_up, 0, 60, 60));
  EXPECT_EQ(lit(), 0);
  EXPECT_EQ(ses_state().band, ses_band::none);

  // A right press anchors only after a move inside the plan window.
  handle(event(ev_move, 2, 5, 5));
  handle(event(ev_right_down, 0, 10, 10));
  EXPECT_EQ(ses_state().band, ses_band::none);
  handle(event(ev_move, 0, 12, 12));
  handle(event(ev_right_down, 0, 10, 10));
  EXPECT_EQ(ses_state().band, ses_band::anchored);
  handle(event(ev_right_up, 0, 10, 10));
  EXPECT_EQ(ses_state().band, ses_band::none);
}

TEST_F(Loop, CtrlCPutsThePlanOnTheClipboard) {
  fw_select_slot(0);
  handle(event(ev_key, 0, 0, 0, 3));
  const auto bmp = plat::clipboard_get_bitmap();
  ASSERT_TRUE(bmp.has_value());
  EXPECT_EQ(bmp->width, 608);
  EXPECT_EQ(bmp->height, 521);
}

TEST_F(Loop, APlanWindowOfAnotherSizeIsRecorded) {
  fw_move_window(0, 0, 0, 500, 400);
  handle(event(ev_size, 0));
  EXPECT_EQ(ses_state().plan_width, 500);
  EXPECT_EQ(ses_state().plan_height, 400);
}

TEST_F(Loop, TheFileSaverSettingKeepsTheIntervalOnEsc) {
  SesState& st = ses_state();
  st.file_saver_interval = 420;
  input_test::fake_now() = 2000;
  load("window \"File Saver\"\ntype 9\nkey Escape\n");
  {
    input_test::Watchdog dog(8000);
    ses_file_saver_setting();
  }
  EXPECT_EQ(st.file_saver_interval, 420);
  EXPECT_FALSE(fw_slot_open(8));
  EXPECT_EQ(st.file_saver_last, 2000);
  EXPECT_EQ(fw_state().event_hook, ses_file_saver_tick);
}

// The File Saver writes its notice in its own colour and leaves the drawing colour and the
// current window as they were.
TEST_F(Loop, TheFileSaverKeepsTheDrawingColour) {
  existing_project();
  SesState& st = ses_state();
  st.file_saver_last = 1000;
  input_test::fake_now() = 1000 + st.file_saver_interval;
  fw_select_slot(1);
  fw_set_colour(3);
  FwEvent ev;
  ses_file_saver_tick(&ev);
  EXPECT_EQ(st.file_saver_last, input_test::fake_now());  // it saved
  EXPECT_EQ(fw_colour(), 3);
  EXPECT_EQ(fw_current_slot(), 1);
}

// Flags 15 leave the model freed with the enforce-terminate hook; 240 reloads it.
TEST_F(Loop, ChildRunsSaveFreeAndReloadTheModel) {
  install_stay();
  existing_project();
  input_test::node_11()->flags |= input_test::kPokedFlag;
  SesState& st = ses_state();
  {
    input_test::Watchdog dog(10000);
    ses_run_child(ses_child::save_only, "C:\\ODRIX4\\STAY.EXE exit");
  }
  EXPECT_EQ(ses_model().cells, nullptr);
  EXPECT_EQ(st.view_kind, ses_view::none);
  EXPECT_EQ(fw_state().event_hook, ses_enforce_terminate);
  EXPECT_EQ(plat::cursor_shape(), plat::cursor::wait);
  EXPECT_NE(record_at<IdSeg>(table("IDSEG"), 6).flags & input_test::kPokedFlag, 0u);
  {
    input_test::Watchdog dog(10000);
    ses_run_child(ses_child::reload_only, "C:\\ODRIX4\\STAY.EXE exit");
  }
  ASSERT_NE(ses_model().cells, nullptr);
  EXPECT_NE(input_test::node_11()->flags & input_test::kPokedFlag, 0u);
  EXPECT_EQ(st.view_kind, ses_view::plan);
  EXPECT_EQ(fw_state().event_hook, ses_file_saver_tick);
  EXPECT_NE(plat::cursor_shape(), plat::cursor::wait);
}

// A click on 終了 of the menu window during a wait that never ends ends the program; a click
// beside it does not.
TEST_F(Loop, AClickOnTheEndItemEndsAWaitThatNeverEnds) {
  install_stay();
  existing_project();
  EXPECT_EXIT(
      {
        load("window \"Menu Window\"\nclick 100 365\n");
        ses_run_child(ses_child::save_and_reload, "C:\\ODRIX4\\STAY.EXE stay");
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(log_tail(), "(1) Enforce Terminate!");
}

TEST_F(Loop, AClickBesideTheEndItemLetsTheWaitGoOn) {
  install_stay();
  existing_project();
  load("window \"Menu Window\"\nclick 110 365\nclick 50 362\n");  // (110, 30) and (50, 33)
  {
    input_test::Watchdog dog(10000);
    EXPECT_EQ(ses_run_child(ses_child::save_and_reload, "C:\\ODRIX4\\STAY.EXE exit"), 0);
  }
  EXPECT_EQ(input_test::script_errors(), std::vector<std::string>{});
  EXPECT_EQ(plat::script_line(), 0);
  EXPECT_NE(log_tail(), "(1) Enforce Terminate!");
  EXPECT_NE(ses_model().cells, nullptr);
}

TEST_F(Loop, TheEmergencyExitSavesTheModel) {
  existing_project();
  input_test::node_11()->flags |= input_test::kPokedFlag;
  EXPECT_EXIT(ses_emergency_exit(), ::testing::ExitedWithCode(1), "");
  EXPECT_NE(record_at<IdSeg>(table("IDSEG"), 6).flags & input_test::kPokedFlag, 0u);
}

}  // namespace
