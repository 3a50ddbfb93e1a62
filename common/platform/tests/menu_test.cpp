// Tests of menus and accelerators: items, checks and greyed items; the bar chosen from by
// mouse and keys; popup menus; the script's menu command; key tables.
#include "common/platform/menu.h"

#include <gtest/gtest.h>

#include "common/platform/input.h"
#include "common/platform/tests/dialog_support.h"

using namespace plat;
using verta_test::script_errors;
using verta_test::u8s;
using verta_test::Watchdog;

namespace {

constexpr int kOpen = 40001, kPrint = 40002, kExit = 40003, kGrid = 40010, kZoom = 40011, kBig = 40020;

std::vector<WParam>& commands() {
  static std::vector<WParam> c;
  return c;
}

LResult menu_frame_proc(Hwnd h, uint32_t k, WParam wp, LParam lp) {
  if (k == msg::command) commands().push_back(wp);
  return default_window_proc(h, k, wp, lp);
}

class Menus : public verta_test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    commands().clear();
    WindowClass wc;
    wc.name = "MenuFrame";
    wc.proc = menu_frame_proc;
    wc.background = 0xFFFFFF;
    register_class(wc);
    frame_ = create_window("MenuFrame", "ravlet", style::overlapped_window | style::visible, 10, 10, 500, 300);
    file_ = create_popup_menu();
    append_menu(file_, mf::string, kOpen, "開く(&O)...\tCtrl+O");
    append_menu(file_, mf::grayed, kPrint, "印刷(&P)");
    append_menu(file_, mf::separator, 0, "");
    append_menu(file_, mf::string, kExit, "終了(&X)");
    Hmenu sizes = create_popup_menu();
    append_menu(sizes, mf::string, kBig, "大");
    view_ = create_popup_menu();
    append_menu(view_, mf::checked, kGrid, "グリッド(&G)");
    append_menu(view_, mf::popup, sizes, "サイズ(&S)");
    append_menu(view_, mf::string, kZoom, "拡大(&Z)");
    bar_ = create_menu();
    append_menu(bar_, mf::popup, file_, "ファイル(&F)");
    append_menu(bar_, mf::popup, view_, "表示(&V)");
    append_menu(bar_, mf::string, 40099, "ヘルプ(&H)");
    ASSERT_TRUE(set_menu(frame_, bar_));
    pump_messages();
  }
  Hwnd bar_window() {
    for (Hwnd c : child_windows(frame_))
      if (window_class_name(c) == menubar_class) return c;
    return 0;
  }
  Hwnd frame_ = 0;
  Hmenu file_ = 0, view_ = 0, bar_ = 0;
};

TEST_F(Menus, ItemsChecksAndGreyedItems) {
  EXPECT_EQ(menu_item_count(bar_), 3);
  EXPECT_EQ(menu_item_count(file_), 4);
  EXPECT_TRUE(menu_item_checked(bar_, kGrid));  // found in the sub-menu
  EXPECT_FALSE(menu_item_enabled(bar_, kPrint));
  EXPECT_TRUE(check_menu_item(bar_, kGrid, false));
  EXPECT_FALSE(menu_item_checked(view_, kGrid));
  EXPECT_TRUE(enable_menu_item(file_, kPrint, true));
  EXPECT_TRUE(menu_item_enabled(file_, kPrint));
  EXPECT_FALSE(check_menu_item(bar_, 12345, true));
  EXPECT_FALSE(append_menu(9999, mf::string, 1, "x"));
  EXPECT_FALSE(append_menu(file_, mf::popup, file_, "self"));
  EXPECT_EQ(window_menu(frame_), bar_);
  EXPECT_GT(menu_bar_height(frame_), 0);
  Hwnd bw = bar_window();
  ASSERT_NE(bw, 0u);
  EXPECT_EQ(window_rect(bw).width(), client_rect(frame_).width());
}

TEST_F(Menus, TheBarByMouseAndKeys) {
  Watchdog dog;
  Hwnd bw = bar_window();
  // A click on "ファイル" opens its menu; Down, Down (over the greyed item? it is one) and
  // Enter; the greyed item is not chosen, so a further Down reaches "終了".
  click_at(bw, {12, 5});
  press_key(vk::down);  // 開く
  press_key(vk::down);  // 印刷 (greyed)
  press_key(vk::enter);  // nothing
  press_key(vk::down);  // 終了 (the separator is passed over)
  press_key(vk::enter);
  pump_messages();
  pump_messages();
  EXPECT_EQ(commands(), (std::vector<WParam>{static_cast<WParam>(kExit)}));
  // Right moves to the next menu of the bar; Right on an item with a sub-menu opens it.
  commands().clear();
  click_at(bw, {12, 5});
  press_key(vk::right);  // 表示
  press_key(vk::down);   // グリッド
  press_key(vk::down);   // サイズ
  press_key(vk::right);  // its sub-menu, 大
  press_key(vk::enter);
  pump_messages();
  pump_messages();
  EXPECT_EQ(commands(), (std::vector<WParam>{static_cast<WParam>(kBig)}));
  // Escape closes; a click outside closes; an item of the bar without a menu is a command.
  commands().clear();
  click_at(bw, {12, 5});
  press_key(vk::escape);
  pump_messages();
  EXPECT_TRUE(commands().empty());
  EXPECT_EQ(get_capture(), 0u);
  Font f = default_gui_font();
  int help_x = 2 + f.text_width("ファイル(F)") + 16 + f.text_width("表示(V)") + 16 + 10;
  advance_input_time(double_click_ms + 1);
  click_at(bw, {help_x, 5});
  pump_messages();
  EXPECT_EQ(commands(), (std::vector<WParam>{40099u}));
}

TEST_F(Menus, ChoosingAnItemWithTheMouse) {
  Watchdog dog;
  Hwnd bw = bar_window();
  Font f = default_gui_font();
  int rh = f.metrics().height + 6;
  // The popup opens below the bar item; its first row is 2 pixels down.
  Point below = client_to_screen(bw, {2, f.metrics().height + 8});
  click_at(bw, {12, 5});
  advance_input_time(double_click_ms + 1);
  click_screen({below.x + 30, below.y + 2 + rh / 2});
  pump_messages();
  pump_messages();
  EXPECT_EQ(commands(), (std::vector<WParam>{static_cast<WParam>(kOpen)}));
}

TEST_F(Menus, APopupMenuAndTheScriptCommand) {
  Watchdog dog;
  press_key(vk::down);
  press_key(vk::down);
  press_key(vk::down);
  press_key(vk::enter);
  EXPECT_EQ(track_popup_menu(view_, client_to_screen(frame_, {50, 50}), frame_), kZoom);
  pump_messages();
  EXPECT_EQ(commands(), (std::vector<WParam>{static_cast<WParam>(kZoom)}));
  commands().clear();
  std::string why;
  EXPECT_TRUE(choose_menu_path(frame_, {"表示(&V)", "サイズ", "大"}, &why)) << why;
  EXPECT_FALSE(choose_menu_path(frame_, {"ファイル", "印刷"}, &why));
  EXPECT_NE(why.find("greyed"), std::string::npos);
  EXPECT_FALSE(choose_menu_path(frame_, {"ファイル"}, &why));
  EXPECT_FALSE(choose_menu_path(frame_, {"無い"}, &why));
  pump_messages();
  EXPECT_EQ(commands(), (std::vector<WParam>{static_cast<WParam>(kBig)}));
  commands().clear();
  script(u8s(u8"window ravlet\nmenu ファイル 開く\n"));
  Message m;
  while (commands().empty() && get_message(m)) dispatch_message(m);
  EXPECT_EQ(commands(), (std::vector<WParam>{static_cast<WParam>(kOpen)}));
  EXPECT_TRUE(script_errors().empty());
}

TEST_F(Menus, Accelerators) {
  Haccel t = create_accel_table({{mod::control, 'O', kOpen}, {0, vk::f1 + 4, kZoom}, {mod::control, 'P', kPrint}});
  auto run = [&](const char* keys) {
    press_keys(keys);
    Message m;
    while (peek_message(m, true))
      if (!translate_accelerator(frame_, t, m)) {
        translate_message(m);
        dispatch_message(m);
      }
  };
  run("Ctrl+O");
  run("F5");
  run("O");        // without Ctrl: no command
  run("Ctrl+P");   // a greyed item of the window's menu: no command
  run("Shift+F5");  // other modifiers: no command
  EXPECT_EQ(commands(), (std::vector<WParam>{(1u << 16) | kOpen, (1u << 16) | kZoom}));
  EXPECT_TRUE(destroy_accel_table(t));
  EXPECT_FALSE(destroy_accel_table(t));
}

}  // namespace
