// Tests of the message queue and input: key and character sequences, key data, double
// clicks, capture, the wheel, paints, timers, quit, the idle wake-up and posts from threads.
#include "common/platform/messages.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <condition_variable>
#include <thread>

#include "common/platform/input.h"
#include "common/platform/tests/ui_support.h"

using namespace plat;
using verta_test::ui_log;
using verta_test::ui_log_matching;

namespace {

// The tests run against a fixture that opens one window whose procedure writes what it receives to
// a text log. A test feeds in keys, mouse events or posts, calls pump_messages to deliver them,
// then compares the log lines, whole or filtered by a substring. Tests about the order of the
// queue itself leave the pump out and take messages one by one with get_message or peek_message.
// The log is shared and keeps growing, so it has to be cleared before the part a test wants to
// compare.
class MessagesTest : public verta_test::UiTest {
 protected:
  // The base set-up comes first, as it prepares what open needs. Opening the window causes
  // messages of its own; they are pumped and cleared here so that tests can compare the whole log
  // exactly.
  void SetUp() override {
    UiTest::SetUp();
    main_ = open("dbl", "Main", style::overlapped, 100, 100, 300, 224);  // client 300 x 200 at (100, 124)
    pump_messages();
    ui_log().clear();
  }
  Hwnd main_ = 0;
};

using Lines = std::vector<std::string>;

// Keys and what they give: key down, the translated characters, key up.
TEST_F(MessagesTest, KeySequences) {
  // In each line the decimal number is the key or character code and the hex number the key data:
  // repeat count 1 in the low word, the scan code above it. Bit 24 marks an extended key, the only
  // difference in data between Delete (0153) and NumDecimal (0053). A release sets bits 30 and 31,
  // hence c0. Ctrl with a letter gives the code less 64, so C (67) gives character 3. Shift+2
  // gives 34, the double quote, as on a Japanese keyboard.
  struct Case {
    const char* combo;
    Lines expect;
  } cases[] = {
      {"Escape", {"Main key_down 27 00010001", "Main character 27 00010001", "Main key_up 27 c0010001"}},
      {"Enter", {"Main key_down 13 001c0001", "Main character 13 001c0001", "Main key_up 13 c01c0001"}},
      {"a", {"Main key_down 65 001e0001", "Main character 97 001e0001", "Main key_up 65 c01e0001"}},
      {"Tab", {"Main key_down 9 000f0001", "Main character 9 000f0001", "Main key_up 9 c00f0001"}},
      {"Backspace", {"Main key_down 8 000e0001", "Main character 8 000e0001", "Main key_up 8 c00e0001"}},
      {"Left", {"Main key_down 37 014b0001", "Main key_up 37 c14b0001"}},
      {"F1", {"Main key_down 112 003b0001", "Main key_up 112 c03b0001"}},
      {"Delete", {"Main key_down 46 01530001", "Main key_up 46 c1530001"}},
      {"Ctrl+C",
       {"Main key_down 17 001d0001", "Main key_down 67 002e0001", "Main character 3 002e0001",
        "Main key_up 67 c02e0001", "Main key_up 17 c01d0001"}},
      {"Ctrl+Z",
       {"Main key_down 17 001d0001", "Main key_down 90 002c0001", "Main character 26 002c0001",
        "Main key_up 90 c02c0001", "Main key_up 17 c01d0001"}},
      {"Shift+A",
       {"Main key_down 16 002a0001", "Main key_down 65 001e0001", "Main character 65 001e0001",
        "Main key_up 65 c01e0001", "Main key_up 16 c02a0001"}},
      {"Shift+2",
       {"Main key_down 16 002a0001", "Main key_down 50 00030001", "Main character 34 00030001",
        "Main key_up 50 c0030001", "Main key_up 16 c02a0001"}},
      {"NumDecimal", {"Main key_down 110 00530001", "Main character 46 00530001", "Main key_up 110 c0530001"}},
  };
  // The full log is compared, so an extra message fails a case as surely as a missing one. Left,
  // F1 and Delete thereby prove that they give no character.
  for (const Case& c : cases) {
    ui_log().clear();
    ASSERT_TRUE(press_keys(c.combo)) << c.combo;
    pump_messages();
    EXPECT_EQ(ui_log(), c.expect) << c.combo;
  }
}

TEST_F(MessagesTest, KeyDataGivenAndAutoRepeat) {
  input_key(vk::del, true, 0x00340001);  // delivered as it stands
  input_key(vk::del, false, 0xC0340001);
  input_key(vk::shift, true);
  input_key(vk::shift, true);  // held: a repeat has the previous-state bit
  // The second press must differ from the first by 0x40000000 alone: 002a0001 becomes 402a0001.
  // The release clears the held state.
  input_key(vk::shift, false);
  pump_messages();
  EXPECT_EQ(ui_log(), (Lines{"Main key_down 46 00340001", "Main key_up 46 c0340001", "Main key_down 16 002a0001",
                             "Main key_down 16 402a0001", "Main key_up 16 c02a0001"}));
}

TEST_F(MessagesTest, NoTranslateFlagAndInputMethodCharacters) {
  // With the flag, the key down for 65 must not be followed by a character line; the key up is
  // unaffected.
  input_key('A', true, 0, input_flag::no_translate);
  input_key('A', false);
  // The double-byte character arrives as bare characters with key data 0 and no key messages, 0x95
  // being 149 and 0xC7 199. The "A" is typed as real keys, Shift included.
  type_sjis("壁A");
  pump_messages();
  // "壁" is 0x95 0xC7 in Shift-JIS: two character messages, lead byte first.
  EXPECT_EQ(ui_log(), (Lines{"Main key_down 65 001e0001", "Main key_up 65 c01e0001", "Main character 149 00000000",
                             "Main character 199 00000000", "Main key_down 16 002a0001", "Main key_down 65 001e0001",
                             "Main character 65 001e0001", "Main key_up 65 c01e0001", "Main key_up 16 c02a0001"}));
}

TEST_F(MessagesTest, KeysGoToTheFocusWindow) {
  Hwnd other = open("plain", "Other", style::popup, 500, 100, 100, 100);
  pump_messages();
  ASSERT_EQ(get_focus(), other);
  ui_log().clear();
  input_key(vk::escape, true);
  // The press is delivered before the focus moves, so that only the release is left to follow the
  // new focus.
  pump_messages();
  set_focus(main_);  // the release arrives after the focus moved
  input_key(vk::escape, false);
  pump_messages();
  // The filter "key_" leaves out the character line that Escape also gives.
  EXPECT_EQ(ui_log_matching("key_"), (Lines{"Other key_down 27 00010001", "Main key_up 27 c0010001"}));
  // The key state belongs to the keyboard and not to a window: the release clears it although
  // another window saw the press.
  EXPECT_FALSE(key_is_down(vk::escape));
}

TEST_F(MessagesTest, DoubleClicksOnlyForClassesThatAskForThem) {
  freeze_input_time(true);  // however slowly the machine runs, the two clicks are quick
  Hwnd plain = open("plain", "Plain", style::popup, 500, 100, 100, 100);
  double_click_at(main_, Point{10, 20});
  pump_messages();
  EXPECT_EQ(ui_log_matching("Main left"), (Lines{"Main left_down 1 10 20", "Main left_up 0 10 20",
                                                 "Main left_dblclk 1 10 20", "Main left_up 0 10 20"}));
  ui_log().clear();
  double_click_at(plain, Point{5, 6});
  pump_messages();
  // The second press comes as an ordinary left_down here, so a window of this class sees two full
  // clicks and loses none.
  EXPECT_EQ(ui_log_matching("Plain left"), (Lines{"Plain left_down 1 5 6", "Plain left_up 0 5 6",
                                                  "Plain left_down 1 5 6", "Plain left_up 0 5 6"}));
}

TEST_F(MessagesTest, DoubleClickTimeAndDistance) {
  freeze_input_time(true);  // the time between the clicks is exactly what the case says
  struct Case {
    Point second;
    uint32_t later_ms;
    // Both limits are inclusive: 4 pixels away on both axes still pairs, 5 on one axis does not;
    // 500 ms still pairs, 501 does not.
    bool dbl;
  } cases[] = {
      {{10, 20}, 0, true},   {{14, 24}, 0, true},   {{15, 20}, 0, false}, {{10, 20}, 499, true},
      {{10, 20}, 500, true}, {{10, 20}, 501, false}, {{10, 20}, 600, false},
  };
  for (const Case& c : cases) {
    // Moves past the double-click time so that the first click of this case cannot pair with the
    // last click of the case before.
    advance_input_time(double_click_ms + 1);
    click_at(main_, Point{10, 20});
    pump_messages();
    // Drops the first click from the log, so that entry 0 below is the second press, either
    // left_down or left_dblclk.
    ui_log().clear();
    advance_input_time(c.later_ms);
    click_at(main_, c.second);
    pump_messages();
    ASSERT_FALSE(ui_log_matching("left_").empty());
    EXPECT_EQ(ui_log_matching("left_")[0].find("dblclk") != std::string::npos, c.dbl)
        << c.second.x << "," << c.second.y << " +" << c.later_ms;
  }
  // After a double click the next quick press starts anew.
  ui_log().clear();
  advance_input_time(double_click_ms + 1);
  double_click_at(main_, Point{10, 20});
  // Without the fresh start this third press, at the same place and time, would pair with the
  // second one and give another left_dblclk.
  click_at(main_, Point{10, 20});
  pump_messages();
  EXPECT_EQ(ui_log_matching("left_"), (Lines{"Main left_down 1 10 20", "Main left_up 0 10 20", "Main left_dblclk 1 10 20",
                                             "Main left_up 0 10 20", "Main left_down 1 10 20", "Main left_up 0 10 20"}));
}

TEST_F(MessagesTest, RightButtonAndClientCoordinates) {
  click_at(main_, Point{0, 0}, button::right);
  click_at(main_, Point{299, 199}, button::right);
  pump_messages();
  EXPECT_EQ(ui_log_matching("right"), (Lines{"Main right_down 2 0 0", "Main right_up 0 0 0",
                                             "Main right_down 2 299 199", "Main right_up 0 299 199"}));
  // The cursor is kept in screen coordinates: client (299, 199) plus the client origin (100, 124)
  // is (399, 323).
  EXPECT_EQ(cursor_pos(), (Point{399, 323}));
}

// A drag released outside every window: without capture the release is lost; with capture
// it reaches the capturing window, its coordinates outside the client area.
TEST_F(MessagesTest, ReleaseOutsideEveryWindow) {
  mouse_press_at(main_, Point{10, 20});
  input_mouse_move(Point{900, 700});
  input_mouse_button(button::left, false);
  pump_messages();
  EXPECT_EQ(ui_log_matching("left"), (Lines{"Main left_down 1 10 20"}));

  ui_log().clear();
  // Keeps the new press from pairing with the one above, which was at the same point; this
  // window's class would then get left_dblclk.
  advance_input_time(double_click_ms + 1);
  mouse_press_at(main_, Point{10, 20});
  pump_messages();
  set_capture(main_);  // as a procedure does on the press
  input_mouse_move(Point{900, 700});
  input_mouse_move(Point{50, 60});
  input_mouse_button(button::left, false);
  pump_messages();
  // Captured positions are relative to the client origin (100, 124) and are not clamped: (900,
  // 700) gives 800, 576 and (50, 60) gives -50, -64. The 1 in the moves says that the left button
  // is held.
  EXPECT_EQ(ui_log_matching("Main"),
            (Lines{"Main mouse_move 0 10 20", "Main left_down 1 10 20", "Main mouse_move 1 800 576",
                   "Main mouse_move 1 -50 -64", "Main left_up 0 -50 -64"}));
  release_capture();
  EXPECT_EQ(get_capture(), 0u);
}

TEST_F(MessagesTest, CaptionPressGivesNonClientMessage) {
  // The window starts at y 100 and its client area at 124, so y 110 lies between them. The message
  // carries the screen position as given, and neither the move nor the release adds a line to the
  // log.
  input_mouse_move(Point{150, 110});  // in the caption band
  input_mouse_button(button::left, true);
  input_mouse_button(button::left, false);
  pump_messages();
  EXPECT_EQ(ui_log(), (Lines{"Main nc_left_down 0 150 110"}));
}

TEST_F(MessagesTest, DisabledWindowGetsNoInput) {
  enable_window(main_, false);
  click_at(main_, Point{10, 10});
  press_key(vk::escape);
  pump_messages();
  // The whole log must be empty, so a stray mouse move or key release would fail the test too.
  EXPECT_TRUE(ui_log().empty());
}

TEST_F(MessagesTest, WheelCarriesDeltaAndScreenPosition) {
  input_mouse_move(Point{120, 130});
  input_wheel(wheel_delta);
  input_wheel(-2 * wheel_delta);
  pump_messages();
  // The position stays 120, 130 as on the screen; in client coordinates it would be 20, 6. One
  // notch is 120, so two notches back give -240.
  EXPECT_EQ(ui_log_matching("wheel"), (Lines{"Main mouse_wheel 120 120 130", "Main mouse_wheel -240 120 130"}));
}

TEST_F(MessagesTest, CloseRequestDestroysThroughDefaultHandling) {
  input_close(main_);
  pump_messages();
  // The default handling of close destroys the window, which is why a destroy line follows without
  // any call from the test.
  EXPECT_EQ(ui_log(), (Lines{"Main close 0", "Main destroy 0"}));
  EXPECT_FALSE(is_window(main_));
}

TEST_F(MessagesTest, PaintsAreCoalescedAndErase) {
  Surface* s = window_surface(main_);
  ASSERT_NE(s, nullptr);
  // Marks a pixel by hand; it can only return to black below if the paint really erased the
  // surface.
  s->set(10, 30, rgb(1, 2, 3));
  invalidate(main_);
  invalidate(main_);
  Message m;
  int paints = 0;
  // Pumps by hand in order to count the paint messages, which the log would not separate from
  // their effect. Two invalidations must end in one paint.
  while (peek_message(m, true)) {
    if (m.kind == msg::paint) ++paints;
    dispatch_message(m);
  }
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(s->get(10, 30), rgb(0, 0, 0));
  EXPECT_FALSE(paint_pending(main_));
}

TEST_F(MessagesTest, PostedBeforeInputAndTranslatedFirst) {
  press_key(vk::escape);
  // Posted after the key press, yet it must come out first: posted messages go ahead of input.
  post_message(main_, msg::user_first + 1, 5, 0);
  Message m;
  ASSERT_TRUE(get_message(m));
  EXPECT_EQ(m.kind, msg::user_first + 1);
  ASSERT_TRUE(get_message(m));
  EXPECT_EQ(m.kind, msg::key_down);
  // The translated character must overtake the key up, which was already waiting in the input when
  // translate_message ran.
  translate_message(m);
  ASSERT_TRUE(get_message(m));
  EXPECT_EQ(m.kind, msg::character);
  EXPECT_EQ(m.wp, 27u);
  ASSERT_TRUE(get_message(m));
  EXPECT_EQ(m.kind, msg::key_up);
}

TEST_F(MessagesTest, QuitAfterPostedMessages) {
  post_message(main_, msg::user_first, 0, 0);
  post_quit(7);
  Message m;
  ASSERT_TRUE(get_message(m));
  EXPECT_EQ(m.kind, msg::user_first);
  // Quit is held back until the posted message is out. get_message then returns false but still
  // fills the message, with the exit code in wp.
  EXPECT_FALSE(get_message(m));
  EXPECT_EQ(m.kind, msg::quit);
  EXPECT_EQ(m.wp, 7u);
}

TEST_F(MessagesTest, MessagesForDestroyedWindowsAreDropped) {
  Hwnd other = open("plain", "Other", style::popup, 500, 100, 100, 100);
  post_message(other, msg::user_first, 0, 0);
  destroy_window(other);
  // The wp values tell the three posts apart: 0 was queued before the window went, 1 was posted
  // after, and only 2, for the living window, may come out.
  post_message(other, msg::user_first, 1, 0);
  post_message(main_, msg::user_first, 2, 0);
  Message m;
  ASSERT_TRUE(get_message(m));
  EXPECT_EQ(m.hwnd, main_);
  EXPECT_EQ(m.wp, 2u);
}

TEST_F(MessagesTest, Timers) {
  set_timer(main_, 9, 20);
  Message m;
  // While it waits for the timer get_message may return idle messages, which are skipped.
  do ASSERT_TRUE(get_message(m));
  while (m.kind == msg::idle);
  EXPECT_EQ(m.kind, msg::timer);
  EXPECT_EQ(m.wp, 9u);
  EXPECT_TRUE(kill_timer(main_, 9));
  EXPECT_FALSE(kill_timer(main_, 9));
  // An interval of 0 is refused, and 0 is the return value for failure.
  EXPECT_EQ(set_timer(main_, 1, 0), 0u);
}

// A program that waits with nothing to do wakes at least every 100 ms.
TEST_F(MessagesTest, IdleWakeUp) {
  // The wake-up comes every 50 ms; a loaded test machine may delay single wakes, so the
  // bound is on the average of ten, with a generous limit for any one of them. A machine
  // busy with other work for a whole round gets three rounds: a queue that wakes too seldom
  // fails every one of them.
  using Clock = std::chrono::steady_clock;
  constexpr int kRounds = 3;
  // Both are declared outside the loop because the checks after it judge the last round run: the
  // first good one, or the third if none was good.
  long total = 0, longest = 0;
  for (int round = 0; round < kRounds; ++round) {
    Message m;
    auto start = Clock::now(), last = start;
    longest = 0;
    for (int i = 0; i < 10; ++i) {
      ASSERT_TRUE(get_message(m));
      ASSERT_EQ(m.kind, msg::idle);
      auto now = Clock::now();
      longest = std::max<long>(longest, std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count());
      // Each wake is measured from the one before, and the total runs to the tenth wake. Ten wakes
      // at 50 ms take about 500 ms against the limit of 1000.
      last = now;
    }
    total = std::chrono::duration_cast<std::chrono::milliseconds>(last - start).count();
    if (total < 10 * 100 && longest < 500) break;
  }
  EXPECT_LT(total, 10 * 100);
  EXPECT_LT(longest, 500);
}

// A post from another thread wakes a waiting get_message at once, long before the idle.
TEST_F(MessagesTest, PostFromAnotherThreadWakesAtOnce) {
  using Clock = std::chrono::steady_clock;
  // Pushes the idle wake-up far out, so that it cannot be what ends the wait. The 2000 ms limit
  // below lies well between the poster's 50 ms sleep and these 5000 ms.
  set_idle_interval(5000);
  auto start = Clock::now();
  std::thread poster([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    post_message(main_, msg::user_first + 3, 1, 2);
  });
  Message m;
  ASSERT_TRUE(get_message(m));
  poster.join();
  auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  EXPECT_EQ(m.kind, msg::user_first + 3);
  EXPECT_LT(took, 2000);

  std::thread quitter([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    post_quit(0);
  });
  // A quit from another thread must end the wait as well. An idle wake-up would make get_message
  // return true, so false shows that the quit arrived.
  EXPECT_FALSE(get_message(m));
  quitter.join();
}

TEST_F(MessagesTest, InputFromAnotherThreadWakesAtOnce) {
  set_idle_interval(5000);
  std::thread typist([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    press_key(vk::escape);
  });
  Message m;
  ASSERT_TRUE(get_message(m));
  typist.join();
  // The key was pressed on the other thread, but its message comes out on this one, addressed to
  // the window here.
  EXPECT_EQ(m.kind, msg::key_down);
  EXPECT_EQ(m.hwnd, main_);
}

TEST_F(MessagesTest, CursorShapeAndPosition) {
  // set_cursor returns the shape that was set before, which is the arrow at the start.
  EXPECT_EQ(set_cursor(cursor::wait), cursor::arrow);
  EXPECT_EQ(cursor_shape(), cursor::wait);
  set_cursor_pos(Point{5000, -3});
  // Positions are clamped to the screen, whose last column is 1023: x 5000 becomes 1023 and y -3
  // becomes 0.
  EXPECT_EQ(cursor_pos(), (Point{1023, 0}));
  set_cursor_pos(Point{150, 150});
  pump_messages();
  // Only the second position lies over the window: (150, 150) less the client origin (100, 124) is
  // (50, 26). The first gives no line.
  EXPECT_EQ(ui_log(), (Lines{"Main mouse_move 0 50 26"}));
}

TEST(MessageNames, KnownAndUnknown) {
  EXPECT_STREQ(msg::name(msg::left_dblclk), "left_dblclk");
  // An unknown number is named in decimal: 0x777 is 1911.
  EXPECT_STREQ(msg::name(0x777), "msg_1911");
}

}  // namespace
