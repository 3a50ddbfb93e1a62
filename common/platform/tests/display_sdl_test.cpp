// The SDL2 back end under a private X server (Xvfb): the window shows the virtual screen
// pixel for pixel, and a key pressed through the X server arrives as key-down, character and
// key-up messages, a click and a wheel notch as mouse messages, a close asked for by the X
// server as one close request. Skipped when Xvfb or xdotool cannot be run.
#include <gtest/gtest.h>

#include <string>

#include "common/platform/display_sdl.h"
#include "common/platform/input.h"
#include "common/platform/tests/xvfb_support.h"

namespace {

using verta_test::on_path;
using verta_test::run_probe;
using verta_test::Xvfb;

TEST(DisplaySdl, WindowShowsTheScreenAndKeysArriveAsMessages) {
  if (!on_path("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  Xvfb x;
  if (!x.ok()) GTEST_SKIP() << "no X server could be started";
  int code = -1;
  std::string out = run_probe("verta_platform_sdl_probe", x.display(), &code);
  ASSERT_NE(out.find("sdl\n"), std::string::npos) << out;
  EXPECT_NE(out.find("pixels equal\n"), std::string::npos) << out;
  EXPECT_NE(out.find("cursor 1\ncursor 0\n"), std::string::npos) << out;  // cross-hair, then arrow
  // 'A' is 65; the character comes from the text input as 'a', 97.
  size_t down = out.find("key_down 65\n"), ch = out.find("character 97\n"), up = out.find("key_up 65\n");
  ASSERT_NE(down, std::string::npos) << out;
  ASSERT_NE(ch, std::string::npos) << out;
  ASSERT_NE(up, std::string::npos) << out;
  EXPECT_LT(down, ch);
  EXPECT_LT(ch, up);
  EXPECT_EQ(out.find("character 97\ncharacter 97\n"), std::string::npos) << "one character, not two: " << out;
  // A click and a wheel notch through the X server.
  EXPECT_NE(out.find("left_down 160 96\nleft_up 160 96\n"), std::string::npos) << out;
  EXPECT_NE(out.find("mouse_wheel 120\n"), std::string::npos) << out;
  // Closing the SDL window: one close request.
  size_t close = out.find("close\n");
  EXPECT_NE(close, std::string::npos) << out;
  EXPECT_EQ(out.find("close\n", close + 1), std::string::npos) << "one close request, not two: " << out;
  EXPECT_EQ(code, 0) << out;
}

// Without a window manager, a window that takes the keyboard and goes gives it to no window.
// The program's window takes it back when a program it started has ended, when it is
// clicked, and when it shows a box (which is then answered with Enter) and the box goes.
TEST(DisplaySdl, TheWindowTakesTheKeyboardBackWithoutAWindowManager) {
  if (!on_path("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  Xvfb x;
  if (!x.ok()) GTEST_SKIP() << "no X server could be started";
  int code = -1;
  std::string out = run_probe("verta_platform_focus_probe", x.display(), &code);
  EXPECT_EQ(out.find("no key"), std::string::npos) << out;
  EXPECT_EQ(out.find("not answered"), std::string::npos) << out;
  EXPECT_NE(out.find("key after a started program ended\n"), std::string::npos) << out;
  EXPECT_NE(out.find("key after a click\n"), std::string::npos) << out;
  EXPECT_NE(out.find("box answered with a key\n"), std::string::npos) << out;
  EXPECT_NE(out.find("key after the box\n"), std::string::npos) << out;
  EXPECT_EQ(code, 0) << out;
}

TEST(DisplaySdl, ScanCodesMapToVirtualKeys) {
  struct Case {
    int scancode, vkey;
  };
  const Case cases[] = {{4, 'A'},     {29, 'Z'},  {30, '1'},   {39, '0'},          {40, plat::vk::enter},
                        {41, plat::vk::escape},   {58, plat::vk::f1}, {80, plat::vk::left},
                        {45, plat::vk::oem_minus}, {135, plat::vk::oem_backslash}, {89, plat::vk::numpad0 + 1},
                        {0, 0}};
  for (const Case& c : cases) EXPECT_EQ(plat::sdl_vkey(c.scancode), c.vkey) << c.scancode;
}

}  // namespace
