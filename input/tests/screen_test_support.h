// Test support of the input screen: the four windows open over a project written directly
// (levels, grid lines and their names), and events handed to the screen's routing.
#pragma once

#include <cstring>
#include <string>

#include "common/framework/fw_draw.h"
#include "common/tables/wkai.h"
#include "common/tables/wsp.h"
#include "input/scr_layout.h"
#include "input/scr_screen.h"
#include "input/scr_status.h"
#include "input/tests/input_test_support.h"

namespace input_test {

class ScreenTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    start_screen();
  }

  // Writes a project of `above` storeys (levels above + 1) and nx by ny grid lines, with
  // level names "L0".. (roof "R"), storey names "S0".. and line names "X1".., "Y1"..; opens
  // its model and the screen.
  void open_project(int above, int nx = 2, int ny = 2) {
    Wkibo w{};
    std::strcpy(w.name, "P");
    w.above = static_cast<int16_t>(above);
    w.spans_x = static_cast<int16_t>(nx - 1);
    w.spans_y = static_cast<int16_t>(ny - 1);
    Rcnt r{};
    r.nx = static_cast<int16_t>(nx);
    r.ny = static_cast<int16_t>(ny);
    r.above = static_cast<int16_t>(above);
    r.levels = static_cast<int16_t>(above + 1);
    ses_grid_counts(r);
    wfc_writ(F_WKIBO, 0, 1, &w);
    wfc_writ(F_RCNT, 0, 1, &r);
    fill_plan_tables(r);
    // Storey rows, top first: row c names level L - 1 - c; its storey is named on the row below.
    const int rows = r.levels + 1;
    for (int c = 0; c < rows; ++c) {
      Wkai k{};
      put_numbered_name(k.level_name, 'L', r.levels - 1 - c);
      put_numbered_name(k.storey_name, 'S', r.levels - c);
      wfc_writ(F_WKAI, c, 1, &k);
    }
    for (int i = 0; i < nx; ++i) {
      Wsp s{};
      put_numbered_name(s.line_name, 'X', i + 1);
      wfc_writ(F_WSPX, i, 1, &s);
    }
    for (int i = 0; i < ny; ++i) {
      Wsp s{};
      put_numbered_name(s.line_name, 'Y', i + 1);
      wfc_writ(F_WSPY, i, 1, &s);
    }
    wfc_close_all();
    ASSERT_EQ(ses_open_model(), 0);
    scr_reset_views();
  }

  static FwEvent event(int code, int slot, int x = 0, int y = 0) {
    FwEvent e;
    e.code = code;
    e.slot = slot;
    e.x = static_cast<int16_t>(x);
    e.y = static_cast<int16_t>(y);
    return e;
  }
  static int16_t send(int code, int slot, int x = 0, int y = 0) {
    FwEvent e = event(code, slot, x, y);
    return scr_dispatch_event(&e);
  }
  static void click(int slot, int x, int y) { send(ev_left_down, slot, x, y); }
  // A click on top-menu item i and on sub-menu item i (their middle).
  static void top_item(int i) { click(3, 50, 368 - 26 * i + 12); }
  static void sub_item(int i) { click(3, 150, 368 - 26 * i + 12); }

  // Side-panel entry i: its text and its on byte.
  static std::string entry(int i) { return ses_state().panel_list + i * kScrPanelEntry; }
  static bool on(int i) { return ses_state().panel_list[i * kScrPanelEntry + kScrPanelEntry - 1] != 0; }
};

}  // namespace input_test
