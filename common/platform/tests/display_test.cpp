// Display: window contexts, frames, the composed screen, screenshots (from calls, from the
// script and at the end of the program), headless.
#include "common/platform/display.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/platform/headless.h"
#include "common/platform/messages.h"
#include "common/platform/png.h"
#include "common/platform/script.h"
#include "common/platform/window.h"

namespace {

using namespace plat;

// Background of the test window class, so a client pixel that still reads white has not been drawn
// on since the window was painted.
constexpr uint32_t kClient = 0xFFFFFF;

// Each test starts with the display stopped, the UI reset and a new temporary folder in dir_, so
// no windows or files carry over from the test before.
class Display : public ::testing::Test {
 protected:
  // VERTA_SCREENSHOT is cleared before display_start, so a value from the environment does not
  // reach the tests. A test that wants the end screenshot sets the variable and then stops and
  // starts the display again.
  void SetUp() override {
    display_stop();
    reset_ui();
    unsetenv("VERTA_SCREENSHOT");
    // mkdtemp writes the final name over the X's, so the template has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/verta-display-XXXXXX";
    dir_ = mkdtemp(tmpl);
    WindowClass wc;
    wc.name = "DisplayTest";
    wc.proc = default_window_proc;
    wc.background = kClient;
    register_class(wc);
    ASSERT_EQ(display_start(), DisplayKind::headless);  // the tests run with VERTA_HEADLESS=1
  }
  void TearDown() override {
    display_stop();
    reset_ui();
    unsetenv("VERTA_SCREENSHOT");
    // With an error_code, remove_all reports a failure there instead of throwing out of the
    // tear-down.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Takes screen edges, not a size: {100, 50, 300, 150} makes a window 200 wide and 100 high, with
  // x = 300 the first column outside it. The visible style is added here, so a test that needs a
  // hidden window calls create_window itself.
  Hwnd open(const char* title, uint32_t st, Rect r) {
    Hwnd h = create_window("DisplayTest", title, st | style::visible, r.left, r.top, r.width(), r.height());
    pump_messages();  // paint: the client takes its background
    return h;
  }
  std::string dir_;
};

TEST_F(Display, ClientContextDrawsInsideTheClientAtItsPlaceOnTheScreen) {
  Hwnd h = open("plain", style::popup, {100, 50, 300, 150});
  ASSERT_NE(h, 0u);
  Dc dc = window_client_dc(h);
  dc.select_pen(Pen::solid(0xFF0000));
  // The line starts left of the client and ends far right of it, so it would colour the desktop on
  // both sides if it were not clipped.
  dc.move_to(-10, 5);
  dc.line_to(500, 5);
  Surface screen = compose_screen();
  EXPECT_EQ(screen.width, screen_width());
  Point o = client_offset(h);
  // A client point reaches the screen by adding the window's corner and the client offset, here
  // (100, 50) plus o, and then the line's y of 5.
  EXPECT_EQ(screen.get(100 + o.x, 50 + o.y + 5), 0xFF0000u);
  EXPECT_EQ(screen.get(99, 55), desktop_colour);
  EXPECT_EQ(screen.get(300, 55), desktop_colour);  // nothing beyond the window
  // A context over no window draws nowhere and does not fail.
  Dc none = window_client_dc(0);
  none.move_to(0, 0);
  none.line_to(10, 10);
}

// A plain overlapped window has its caption too, as one that asks for it; only the system
// menu brings the close box.
TEST_F(Display, CaptionAndFrameAreDrawnOutsideTheClient) {
  struct Case {
    uint32_t st;
    bool close_box;
  };
  for (const Case& c : {Case{style::overlapped_window, true}, Case{style::overlapped, false}}) {
    SCOPED_TRACE(c.st);
    Hwnd h = open("構造計算", c.st, {10, 10, 330, 130});
    ASSERT_NE(h, 0u);
    // The window's surface covers the frame as well as the client, so (0, 0) is the corner of the
    // caption and client points need o added.
    Surface* s = window_surface(h);
    ASSERT_NE(s, nullptr);
    Point o = client_offset(h);
    EXPECT_EQ(o.y, caption_height);
    // The band has the caption colour with the title's white glyphs in it.
    int white = 0, caption = 0;
    for (int y = 0; y < caption_height; ++y)
      for (int x = 0; x < s->width; ++x) {
        // Each comparison adds 0 or 1. Both caption colours count, since this test does not depend
        // on which window is active.
        white += s->get(x, y) == caption_text_colour;
        caption += s->get(x, y) == caption_active_colour || s->get(x, y) == caption_inactive_colour;
      }
    EXPECT_GT(white, 40);
    // The bound equals ten full rows of caption colour, which leaves room for the title, the edges
    // and the box.
    EXPECT_GT(caption, s->width * 10);
    // Samples a point near the right end of the band and compares the result with the expected
    // flag, so a box that is missing and a box that should not be there both fail.
    EXPECT_EQ(s->get(s->width - 8, caption_height / 2 - 6) == frame_face_colour, c.close_box);
    // The client is left to the program.
    EXPECT_EQ(s->get(o.x + 5, o.y + 5), kClient);
    destroy_window(h);
  }
}

TEST_F(Display, CaptionsFollowTheActiveWindow) {
  Hwnd a = open("a", style::overlapped_window, {0, 0, 200, 100});
  Hwnd b = open("b", style::overlapped_window, {300, 0, 500, 100});
  auto band = [](Hwnd h) { return window_surface(h)->get(2, 2); };
  EXPECT_EQ(active_window(), b);
  EXPECT_EQ(band(b), caption_active_colour);
  EXPECT_EQ(band(a), caption_inactive_colour);
  // Showing a window that is already visible makes it active, and both bands must change: the one
  // that gains the colour and the one that loses it.
  show_window(a, show::normal);
  pump_messages();
  EXPECT_EQ(band(a), caption_active_colour);
  EXPECT_EQ(band(b), caption_inactive_colour);
}

TEST_F(Display, APressOnTheCloseBoxIsACloseRequestTheProgramMayRefuse) {
  // A lambda without captures can still reach a static local. The count is set to 0 separately
  // because a static keeps its value if the test is run again in the same process.
  static int closes;
  closes = 0;
  WindowClass wc;
  wc.name = "KeepOnClose";
  wc.proc = [](Hwnd h, uint32_t k, WParam wp, LParam lp) -> LResult {
    if (k == msg::close) {
      closes++;
      return 0;  // refused: the window stays
    }
    return default_window_proc(h, k, wp, lp);
  };
  register_class(wc);
  Hwnd h = create_window("KeepOnClose", "閉じる", style::overlapped_window | style::visible, 100, 100, 200, 150);
  pump_messages();
  Rect box = close_box_rect(h);
  ASSERT_FALSE(box.empty());
  // The box is in screen coordinates, so it goes to click_screen without an offset; one pixel in
  // from its corner is already a hit.
  click_screen({box.left + 1, box.top + 1});
  pump_messages();
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(is_window(h));
  // A press elsewhere on the caption only activates.
  click_screen({window_rect(h).left + 10, window_rect(h).top + 5});
  pump_messages();
  EXPECT_EQ(closes, 1);
  // Windows without a close box have none to press.
  Hwnd popup = open("p", style::popup, {400, 400, 450, 450});
  EXPECT_TRUE(close_box_rect(popup).empty());
}

TEST_F(Display, ScreenshotOfAWindowWithJapaneseText) {
  Hwnd h = open("壁の検定", style::overlapped_window, {40, 40, 440, 200});
  Hwnd other = open("other", style::popup, {0, 300, 100, 400});
  ASSERT_NE(h, 0u);
  ASSERT_NE(other, 0u);
  Dc dc = window_client_dc(h);
  FontDesc f;
  f.height = 16;
  f.width = 8;
  f.face = "ＭＳ ゴシック";
  dc.select_font(Font(f));
  dc.set_bk_mode(BkMode::transparent);
  dc.text_out(8, 8, "壁式鉄筋コンクリート造 構造計算書");
  dc.text_out(8, 32, "X方向 Qu=1234.5kN  ｱｲｳ");
  f.height = 32;
  f.width = 16;
  dc.select_font(Font(f));
  dc.set_text_colour(0x0000C0);
  dc.text_out(8, 64, "耐力壁の検定");
  std::string win = dir_ + "/window.png", scr = dir_ + "/screen.png";
  ASSERT_TRUE(screenshot_window(h, win));
  ASSERT_TRUE(screenshot_screen(scr));
  Surface back;
  ASSERT_TRUE(png_read(win, &back));
  // PNG loses nothing, so the file must equal a new capture exactly. This holds only while nothing
  // is drawn between the screenshot and the comparison.
  EXPECT_EQ(back.pixels, capture_window(h).pixels);
  ASSERT_TRUE(png_read(scr, &back));
  EXPECT_EQ(back.pixels, compose_screen().pixels);
  EXPECT_FALSE(screenshot_window(0, dir_ + "/none.png"));
  // copy_file fails on an existing target by default, so overwriting is asked for to let repeated
  // runs keep the picture under one name.
  if (const char* keep = std::getenv("VERTA_KEEP_SCREENSHOT")) std::filesystem::copy_file(win, keep, std::filesystem::copy_options::overwrite_existing);
}

TEST_F(Display, ChildrenAreShownOverTheirParentsClient) {
  Hwnd h = open("parent", style::popup, {0, 0, 200, 100});
  Hwnd c = create_window("DisplayTest", "child", style::child | style::visible, 10, 10, 50, 20, h, 7);
  ASSERT_NE(c, 0u);
  pump_messages();
  Dc dc = window_client_dc(c);
  dc.fill_rect({0, 0, 50, 20}, Brush::solid(0x00FF00));
  Rect cr = window_rect(c);
  Surface screen = compose_screen();
  EXPECT_EQ(screen.get(cr.left + 1, cr.top + 1), 0x00FF00u);
  Surface shot = capture_window(h);
  Rect pr = window_rect(h);
  // The capture starts at the parent's corner while window_rect gives screen positions, so the
  // parent's corner is subtracted. It is 0 here, but the sum stays right if the parent is moved.
  EXPECT_EQ(shot.get(cr.left - pr.left + 1, cr.top - pr.top + 1), 0x00FF00u);
}

TEST_F(Display, ScriptScreenshotCommand) {
  Hwnd h = open("scripted", style::popup, {0, 0, 64, 64});
  window_client_dc(h).fill_rect({0, 0, 64, 64}, Brush::solid(0x123456));
  std::string path = dir_ + "/scripted.png";
  std::string err;
  ASSERT_TRUE(script_load_text("screenshot " + path + "\n", &err)) << err;
  Message m;
  // Fetching messages is what moves the script on. The limit of 20 ends the loop if the script
  // never finishes, and the read below then fails.
  for (int i = 0; i < 20 && script_running(); ++i) get_message(m);
  Surface back;
  ASSERT_TRUE(png_read(path, &back));
  EXPECT_EQ(back.get(10, 10), 0x123456u);
}

TEST_F(Display, ScreenshotAtTheEndWhenTheLastWindowGoes) {
  // The fixture has already started the display without the variable, so it is stopped and started
  // again once the path is set.
  display_stop();
  std::string path = dir_ + "/end.png";
  setenv("VERTA_SCREENSHOT", path.c_str(), 1);
  display_start();
  Hwnd h = open("last", style::popup, {0, 0, 64, 64});
  window_client_dc(h).fill_rect({0, 0, 64, 64}, Brush::solid(0x654321));
  invalidate(h, false);  // any change of the windows keeps the screen as it stands
  EXPECT_FALSE(std::filesystem::exists(path));
  destroy_window(h);
  Surface back;
  ASSERT_TRUE(png_read(path, &back));
  EXPECT_EQ(back.get(10, 10), 0x654321u);
  // This point is outside the 64 by 64 window: the file holds the whole screen, not only the last
  // window.
  EXPECT_EQ(back.get(100, 100), desktop_colour);
}

// A program that draws with no message loop changes no window after its drawing: the
// drawing itself counts, so the end screenshot shows it; drawing into a window that is not
// shown changes nothing.
TEST_F(Display, DrawingBeforeTheLastWindowGoesIsInTheEndScreenshot) {
  display_stop();
  std::string path = dir_ + "/end.png";
  setenv("VERTA_SCREENSHOT", path.c_str(), 1);
  display_start();
  Hwnd h = open("last", style::popup, {0, 0, 64, 64});
  Hwnd hidden = create_window("DisplayTest", "hidden", style::popup, 0, 0, 64, 64);
  window_client_dc(h).fill_rect({0, 0, 64, 64}, Brush::solid(0x654321));
  // A second, smaller fill: if only the first drawing were kept, (2, 2) would still read 0x654321.
  window_client_dc(h).fill_rect({0, 0, 8, 8}, Brush::solid(0x102030));
  // The hidden window has the same place and size, so if its drawing counted, (10, 10) would read
  // 0x0000FF.
  window_client_dc(hidden).fill_rect({0, 0, 64, 64}, Brush::solid(0x0000FF));
  // The hidden window goes first, so that h is the last one and its end brings the screenshot.
  destroy_window(hidden);
  destroy_window(h);
  Surface back;
  ASSERT_TRUE(png_read(path, &back));
  EXPECT_EQ(back.get(10, 10), 0x654321u);
  EXPECT_EQ(back.get(2, 2), 0x102030u);
}

TEST(Png, WritesAndReadsBackAndRefusesWhatItCannot) {
  Surface s(3, 2);
  // The three bytes of each colour differ, so channels swapped on only one side, writing or
  // reading, would show in the comparison.
  s.set(0, 0, 0x010203);
  s.set(2, 1, 0xFFEEDD);
  char tmpl[] = "/tmp/verta-png-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  ASSERT_TRUE(png_write(dir + "/a.png", s));
  Surface back;
  ASSERT_TRUE(png_read(dir + "/a.png", &back));
  EXPECT_EQ(back.pixels, s.pixels);
  EXPECT_FALSE(png_write(dir + "/no/such/folder.png", s));
  EXPECT_FALSE(png_write(dir + "/empty.png", Surface()));
  std::FILE* f = std::fopen((dir + "/bad.png").c_str(), "wb");
  std::fputs("not a png at all", f);
  std::fclose(f);
  // back still holds the picture read before, which is how the next check can tell that a failed
  // read does not touch its output.
  EXPECT_FALSE(png_read(dir + "/bad.png", &back));
  EXPECT_EQ(back.pixels, s.pixels);  // left as it was
  std::filesystem::remove_all(dir);
}

}  // namespace
