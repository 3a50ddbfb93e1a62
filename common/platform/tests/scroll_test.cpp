// Tests of the scroll bars of ordinary windows: the client area they take, the messages a press
// on their parts and a drag of the thumb send the window, the script's scroll command, the
// scrolling of a window's pixels with what it uncovers marked for painting, and F1 in a dialog.
#include "common/platform/scroll.h"

#include <gtest/gtest.h>

#include "common/platform/display.h"
#include "common/platform/headless.h"
#include "common/platform/tests/dialog_support.h"

using namespace plat;
using verta_test::u8s;

namespace {

std::vector<std::string>& got() {
  static std::vector<std::string> v;
  return v;
}

LResult bar_proc(Hwnd h, uint32_t k, WParam wp, LParam lp) {
  if (k == cm::vscroll || k == cm::hscroll)
    got().push_back(std::string(k == cm::vscroll ? "v" : "h") + " " + std::to_string(wp & 0xFFFF) + " " +
                    std::to_string((wp >> 16) & 0xFFFF));
  return default_window_proc(h, k, wp, lp);
}

class Scroll : public verta_test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    got().clear();
    WindowClass c;
    c.name = "Bars";
    c.proc = bar_proc;
    register_class(c);
    h_ = create_window("Bars", "bars", style::overlapped_window | style::vscroll | style::hscroll | style::visible, 10,
                       10, 300, 224);
    pump_messages();
  }
  // A press at a point of the window's outer rectangle.
  void press(int x, int y) {
    Rect r = window_rect(h_);
    click_screen(Point{r.left + x, r.top + y});
    pump_messages();
  }
  Hwnd h_ = 0;
};

TEST_F(Scroll, BarsTakeTheirSidesOfTheClient) {
  EXPECT_EQ(client_rect(h_), (Rect{0, 0, 300 - scroll_bar_size, 200 - scroll_bar_size}));
  EXPECT_EQ(scroll_bar_rect(h_, bar::vert), (Rect{284, 24, 300, 208}));
  EXPECT_EQ(scroll_bar_rect(h_, bar::horz), (Rect{0, 208, 284, 224}));
  set_scroll_range(h_, bar::vert, 0, 40);
  EXPECT_EQ(set_scroll_pos(h_, bar::vert, 55), 0);
  EXPECT_EQ(scroll_pos(h_, bar::vert), 40);  // kept in the range
  set_scroll_range(h_, bar::vert, 0, 10);
  EXPECT_EQ(scroll_pos(h_, bar::vert), 10);
  int lo = -1, hi = -1;
  scroll_range(h_, bar::vert, &lo, &hi);
  EXPECT_EQ(lo + hi, 10);
  Hwnd plain = create_window("Bars", "plain", style::overlapped_window, 0, 0, 100, 100);
  EXPECT_TRUE(scroll_bar_rect(plain, bar::vert).empty());
}

// Arrows, track and thumb of the vertical bar; the horizontal bar's arrows.
TEST_F(Scroll, PressesAndTheThumbTellTheWindow) {
  set_scroll_range(h_, bar::vert, 0, 100);
  set_scroll_pos(h_, bar::vert, 50);
  set_scroll_range(h_, bar::horz, 0, 10);
  Rect v = scroll_bar_rect(h_, bar::vert);
  press(v.left + 8, v.top + 4);      // up arrow
  press(v.left + 8, v.bottom - 4);   // down arrow
  press(v.left + 8, v.top + 20);     // track above the thumb
  press(v.left + 8, v.bottom - 20);  // track below it
  Rect hz = scroll_bar_rect(h_, bar::horz);
  press(hz.right - 4, hz.top + 8);   // right arrow
  EXPECT_EQ(got(), (std::vector<std::string>{"v 0 50", "v 8 0", "v 1 50", "v 8 0", "v 2 50", "v 8 0", "v 3 50",
                                             "v 8 0", "h 1 0", "h 8 0"}));
  got().clear();
  // The thumb dragged to the foot of the track.
  Rect wr = window_rect(h_);
  int mid = v.top + v.height() / 2;
  input_mouse_move(Point{wr.left + v.left + 8, wr.top + mid});
  input_mouse_button(button::left, true);
  pump_messages();
  input_mouse_move(Point{wr.left + v.left + 8, wr.top + v.bottom});
  pump_messages();
  input_mouse_button(button::left, false);
  pump_messages();
  ASSERT_GE(got().size(), 3u);
  EXPECT_EQ(got()[got().size() - 3], "v 5 100");
  EXPECT_EQ(got()[got().size() - 2], "v 4 100");
  EXPECT_EQ(got().back(), "v 8 0");
  EXPECT_EQ(get_capture(), 0u);
}

TEST_F(Scroll, ScriptSendsTheCodes) {
  script(u8s(u8"window bars\nscroll vert line-down\nscroll horz thumb 7\nscroll vert bottom\n"));
  // The script runs while the program waits for messages.
  for (int i = 0; i < 200 && got().size() < 7; ++i) {
    Message m;
    if (get_message(m)) dispatch_message(m);
  }
  EXPECT_EQ(got(), (std::vector<std::string>{"v 1 0", "v 8 0", "h 5 7", "h 4 7", "h 8 0", "v 7 0", "v 8 0"}));
}

// Scrolling moves the kept pixels and marks only what it uncovered.
TEST_F(Scroll, ScrollWindowMovesPixelsAndMarksTheUncoveredBand) {
  {
    Dc dc = window_client_dc(h_);
    dc.fill_rect(Rect{0, 0, 284, 184}, Brush::solid(0xFFFFFF));
    dc.fill_rect(Rect{0, 40, 284, 50}, Brush::solid(0xFF0000));
  }
  validate(h_);
  scroll_window(h_, 0, -20);
  Dc dc = window_client_dc(h_);
  EXPECT_EQ(dc.get_pixel(5, 25), 0xFF0000u);
  EXPECT_EQ(dc.get_pixel(5, 45), 0xFFFFFFu);
  EXPECT_EQ(update_rect(h_), (Rect{0, 164, 284, 184}));
  validate(h_);
  Rect area{0, 100, 100, 150};
  scroll_window(h_, 10, 0, &area);
  EXPECT_EQ(update_rect(h_), (Rect{0, 100, 10, 150}));
  EXPECT_TRUE(paint_pending(h_));
  invalidate(h_);
  EXPECT_EQ(update_rect(h_), (Rect{0, 0, 284, 184}));
}

std::vector<int>& helps() {
  static std::vector<int> v;
  return v;
}

TEST_F(Scroll, F1InADialogAsksForTheFocusedControlsHelp) {
  helps().clear();
  DialogTemplate t;
  t.caption = "help";
  t.cx = 100;
  t.cy = 60;
  t.items = {DialogItem{101, ctl::edit_class, style::tab_stop | style::border, "", 5, 5, 60, 12},
             DialogItem{id::ok, ctl::button_class, bs::push | style::tab_stop, "OK", 5, 30, 40, 14}};
  script(u8s(u8"window help\nkey F1\nkey Tab\nkey F1\nctl-click OK\n"));
  dialog_box(t, 0, [](Hwnd dlg, uint32_t k, WParam wp, LParam) -> LResult {
    if (k == msg::help) {
      helps().push_back(static_cast<int>(wp));
      return 1;
    }
    if (k == msg::command && (wp & 0xFFFF) == id::ok) end_dialog(dlg, 1);
    return 0;
  });
  EXPECT_EQ(helps(), (std::vector<int>{101, id::ok}));
}

}  // namespace
