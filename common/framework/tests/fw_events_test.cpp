/*
 * Feeds synthetic keyboard, mouse and window messages to the framework through the headless
 * platform and checks the event records that come back. The fixture opens two slot windows of
 * different heights, and the tests drain the queue with collect() or take events one at a time
 * with fw_get_event, fw_wait_event and fw_pump. Leftover paints and moves would show up in the
 * next check, so many tests drain the queue before the input they care about. Event y counts up
 * from the bottom of the window, so the window's recorded height decides each expected y.
 */
#include "common/framework/fw_events.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/framework/tests/fw_test_support.h"
#include "common/platform/headless.h"
#include "common/platform/input.h"
#include "common/platform/messages.h"

using verta_test::Seen;

namespace {

// SetUp zeroes only this count. The last code keeps its value from an earlier test, so it means
// something only after a hook call in the same test.
int g_hook_calls = 0;
int g_hook_last_code = -1;
void count_hook(FwEvent* ev) {
  ++g_hook_calls;
  g_hook_last_code = ev->code;
}

// Slot 0 is 400 pixels high and current; slot 1 is 100 high, beside it.
class Events : public verta_test::FwTest {
 protected:
  void SetUp() override {
    FwTest::SetUp();
    g_hook_calls = 0;
    fw_open_window(0, 0, 0, 300, 400, 0, "zero");
    fw_open_window(1, 400, 0, 200, 100, 2, "one");
    // Made current explicitly, because later tests expect events in slot 1 to leave slot 0
    // current.
    fw_select_slot(0);
    collect();  // the paints of the new windows
  }
  plat::Hwnd h0() { return fw_hwnd(0); }
};

}  // namespace

// Key presses (down and up, or one edge with its key data) and the events they give.
TEST_F(Events, KeyTable) {
  struct Case {
    const char* name;
    std::function<void()> input;
    // In the order they must arrive. Code 1 is a key press or its character, -1 a release; an
    // empty list means the input gives no event at all.
    std::vector<std::pair<int, int>> events;  // code, key
  };
  // Escape going down gives 1 twice, once for the key and once for its character, while Enter
  // gives it once and a letter gives only its character, without a release. The key data holds the
  // scan code in bits 16 to 23: 0x00340001 carries 0x34, which is 52, and gives nothing for
  // Delete; 0x01340001 has the same scan code with bit 24 set as well, and gives key 25.
  const Case cases[] = {
      {"Escape", [] { plat::press_key(plat::vk::escape); }, {{1, 27}, {1, 27}, {-1, 27}}},
      {"Escape down", [] { plat::input_key(plat::vk::escape, true); }, {{1, 27}, {1, 27}}},
      {"Enter", [] { plat::press_key(plat::vk::enter); }, {{1, 13}, {-1, 13}}},
      {"Enter down", [] { plat::input_key(plat::vk::enter, true); }, {{1, 13}}},
      {"F1", [] { plat::press_key(plat::vk::f1); }, {}},
      {"a", [] { plat::press_key('A'); }, {{1, 97}}},
      {"Left", [] { plat::press_key(plat::vk::left); }, {{1, 240}, {-1, 240}}},
      {"Right", [] { plat::press_key(plat::vk::right); }, {{1, 241}, {-1, 241}}},
      {"Up", [] { plat::press_key(plat::vk::up); }, {{1, 242}, {-1, 242}}},
      {"Down", [] { plat::press_key(plat::vk::down); }, {{1, 243}, {-1, 243}}},
      {"Shift", [] { plat::press_key(plat::vk::shift); }, {{1, 0}, {-1, 0}}},
      {"Tab", [] { plat::press_key(plat::vk::tab); }, {{1, 9}}},
      {"Backspace", [] { plat::press_key(plat::vk::back); }, {{1, 8}}},
      {"Ctrl+C", [] { plat::press_keys("Ctrl+C"); }, {{1, 3}}},
      {"Delete", [] { plat::press_key(plat::vk::del); }, {{1, 25}, {-1, 25}}},
      {"Delete with scan 52", [] { plat::input_key(plat::vk::del, true, 0x00340001); }, {}},
      {"Delete with scan 52 and a flag", [] { plat::input_key(plat::vk::del, true, 0x01340001); }, {{1, 25}}},
      {"numeric point with scan 49", [] { plat::input_key(plat::vk::decimal, false, 0x00310001); }, {}},
      {"numeric point up", [] { plat::input_key(plat::vk::decimal, false, 0xC0530001); }, {{-1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Key input goes to the focused window, so slot 0 gets the focus again before each case.
    plat::set_focus(h0());
    c.input();
    std::vector<std::pair<int, int>> got;
    for (const Seen& s : collect()) {
      got.emplace_back(s.code, s.key);
      EXPECT_EQ(s.slot, 0);
    }
    EXPECT_EQ(got, c.events);
    // The cases that only press a key leave it held. It is released here and its events are
    // drained below, otherwise a release such as {-1, 27} would be counted in the next case.
    for (int vk : {plat::vk::shift, plat::vk::control, plat::vk::del, plat::vk::escape, plat::vk::enter})
      if (plat::key_is_down(vk)) plat::input_key(vk, false);
    collect();
  }
}

// A loop that ends on Escape's key-down drops the character of the same press; the next press
// gives its two events again, and with no character waiting nothing is dropped.
TEST_F(Events, TheCharacterOfAKeyDownTakenCanBeDropped) {
  FwEvent ev;
  plat::set_focus(h0());
  for (int press = 0; press < 2; ++press) {
    plat::press_key(plat::vk::escape);
    ASSERT_EQ(fw_wait_event(&ev), ev_key);
    EXPECT_EQ(ev.key, fw_key::escape);
    // The press queued 1, 1, -1 and the wait took the first. The drop removes the second, so the
    // call after it finds nothing and only the release remains.
    EXPECT_EQ(fw_drop_key_char(), 1);
    EXPECT_EQ(fw_drop_key_char(), 0);
    std::vector<std::pair<int, int>> rest;
    for (const Seen& s : collect()) rest.emplace_back(s.code, s.key);
    EXPECT_EQ(rest, (std::vector<std::pair<int, int>>{{-1, 27}}));
  }
  plat::press_key('A');  // a character without a key-down event of its own: nothing to drop
  EXPECT_EQ(fw_wait_event(&ev), ev_key);
  EXPECT_EQ(fw_drop_key_char(), 0);
}

// y is turned over as height - 1 - y: in the 400 pixel window a press at 0 gives 399, and a
// release at 399 gives 0.
TEST_F(Events, LeftPressAtTheTopIsTheHighestRow) {
  plat::mouse_press_at(h0(), {10, 0});
  auto down = with_code(collect(), ev_left_down);
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0], (Seen{3, 0, 10, 399, 0}));
  plat::mouse_release_at(h0(), {10, 399});
  auto up = with_code(collect(), ev_left_up);
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].x, 10);
  EXPECT_EQ(up[0].y, 0);
}

// An event in slot 1 converts y with slot 1's height; slot 0 stays current.
TEST_F(Events, EventSlotHeightAndCurrentSlot) {
  plat::click_at(fw_hwnd(1), {5, 0}, plat::button::right);
  auto seen = collect();
  auto down = with_code(seen, ev_right_down);
  ASSERT_EQ(down.size(), 1u);
  // 100 - 1 - 0 = 99; with the height of the current slot 0 it would be 399.
  EXPECT_EQ(down[0], (Seen{5, 0, 5, 99, 1}));
  EXPECT_EQ(with_code(seen, ev_right_up).size(), 1u);
  EXPECT_EQ(fw_state().current, 0);
}

TEST_F(Events, MovesAndDoubleClicks) {
  plat::mouse_move_to(h0(), {20, 30});
  auto moves = with_code(collect(), ev_move);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].x, 20);
  // 400 - 1 - 30 = 369.
  EXPECT_EQ(moves[0].y, 369);
  plat::double_click_at(h0(), {20, 30});
  std::vector<int> codes;
  for (const Seen& s : collect()) codes.push_back(s.code);
  // The second press of the pair comes as 4 in place of 3. The pointer already stands at {20, 30},
  // so no move event comes first.
  EXPECT_EQ(codes, (std::vector<int>{3, -3, 4, -3}));
  // Moves the input clock on, so that the right-button presses are well apart from the left ones.
  plat::advance_input_time(1000);
  plat::double_click_at(h0(), {20, 30}, plat::button::right);
  codes.clear();
  for (const Seen& s : collect()) codes.push_back(s.code);
  // A double click gives 4 for the right button too; only the releases, -5 against -3, tell the
  // buttons apart.
  EXPECT_EQ(codes, (std::vector<int>{5, -5, 4, -5}));
}

TEST_F(Events, WheelDirections) {
  // Puts the pointer over slot 0 before the wheel turns; the move itself is drained.
  plat::mouse_move_to(h0(), {1, 1});
  collect();
  plat::set_focus(h0());
  plat::input_wheel(-plat::wheel_delta);
  plat::input_wheel(plat::wheel_delta);
  auto wheel = with_code(collect(), ev_wheel);
  ASSERT_EQ(wheel.size(), 2u);
  // The direction is reported in key: 1 for a negative delta, 0 for a positive one.
  EXPECT_EQ(wheel[0].key, 1);
  EXPECT_EQ(wheel[1].key, 0);
}

// A window outside the slots: its messages are dispatched but give no event and leave the
// record's code; x, y and key are still written for codes the table gives.
TEST_F(Events, WindowOutsideTheSlotsGivesNothing) {
  plat::WindowClass wc;
  wc.name = "foreign";
  wc.proc = plat::default_window_proc;
  plat::register_class(wc);
  plat::Hwnd other = plat::create_window("foreign", "foreign", plat::style::popup | plat::style::visible, 700, 500, 100,
                                         100);
  collect();
  // Marker values: the code must come through untouched, and slot 1 differs from the current slot
  // 0, so a write of either would show.
  ev_.code = 77;
  ev_.slot = 1;
  plat::click_at(other, {3, 4});
  int mouse_messages = 0;
  for (;;) {
    // The return is 0 both for a message that gives no event and for an idle wake-up, so the raw
    // message kind has to end the loop.
    EXPECT_EQ(fw_get_event(&ev_), 0);
    uint32_t kind = fw_state().message.kind;
    if (kind == plat::msg::idle) break;
    if (kind >= plat::msg::mouse_move && kind <= plat::msg::right_up) {
      ++mouse_messages;
      EXPECT_EQ(ev_.code, 77);
      EXPECT_EQ(ev_.x, 3);  // written even though no event came of it
    }
  }
  // The click arrives as a move, a press and a release.
  EXPECT_EQ(mouse_messages, 3);
  EXPECT_EQ(ev_.slot, 1);
  EXPECT_EQ(fw_state().current, 0);
}

// fw_wait_event goes on past the messages of a window outside the slots to the next event
// of a slot window.
TEST_F(Events, WaitEventSkipsWindowsOutsideTheSlots) {
  plat::WindowClass wc;
  wc.name = "foreign";
  wc.proc = plat::default_window_proc;
  plat::register_class(wc);
  plat::Hwnd other = plat::create_window("foreign", "foreign", plat::style::popup | plat::style::visible, 700, 500, 100,
                                         100);
  collect();
  plat::click_at(other, {3, 4});
  plat::mouse_move_to(fw_hwnd(1), {6, 7});
  EXPECT_EQ(fw_wait_event(&ev_), ev_move);
  EXPECT_EQ(ev_.slot, 1);
  EXPECT_EQ(ev_.x, 6);
  // 100 - 1 - 7 = 92, by slot 1's height.
  EXPECT_EQ(ev_.y, 92);
}

// A command's identifier is the return value itself, while the record's code is set to 0; the 5
// stored beforehand shows that it is really overwritten. fw_wait_event ends on a command just as
// it does on an event.
TEST_F(Events, CommandReturnsItsIdentifier) {
  fw_set_event_hook(count_hook);
  plat::post_message(fw_hwnd(1), plat::msg::command, 510);
  ev_.code = 5;
  EXPECT_EQ(fw_get_event(&ev_), 510);
  EXPECT_EQ(ev_.code, 0);
  EXPECT_EQ(ev_.slot, 1);
  EXPECT_EQ(g_hook_calls, 1);
  plat::post_message(fw_hwnd(1), plat::msg::command, 7);
  EXPECT_EQ(fw_wait_event(&ev_), 7);
}

// The hook sees every message taken, events and idle wake-ups alike.
TEST_F(Events, HookSeesEveryMessage) {
  fw_set_event_hook(count_hook);
  EXPECT_EQ(fw_get_event(&ev_), 0);  // the idle wake-up
  EXPECT_EQ(g_hook_calls, 1);
  plat::click_at(h0(), {1, 1});
  g_hook_calls = 0;
  // A click begins with the pointer's move, so one wait takes one message and calls the hook once.
  EXPECT_EQ(fw_wait_event(&ev_), ev_move);
  EXPECT_EQ(g_hook_calls, 1);
  EXPECT_EQ(g_hook_last_code, ev_move);
  fw_set_event_hook(nullptr);
  // The press and release still waiting are taken without the hook, so the count stays at 1.
  collect();
  EXPECT_EQ(g_hook_calls, 1);
}

// A slot's recorded size changes on a size message, or on a press on the window's frame. Until one
// of these comes, the record can differ from the real window.
TEST_F(Events, SizeAndFramePressesRecordTheSize) {
  plat::post_message(h0(), plat::msg::size, 0, plat::pack_xy(250, 350));
  auto sized = with_code(collect(), ev_size);
  ASSERT_EQ(sized.size(), 1u);
  EXPECT_EQ(fw_state().slots[0].width, 250);
  EXPECT_EQ(fw_state().slots[0].height, 350);

  fw_open_window(2, 0, 500, 200, 100, 1, "sizeable");
  plat::move_window(fw_hwnd(2), 0, 500, 260, 150);  // as a user's resize: not recorded yet
  collect();
  EXPECT_EQ(fw_state().slots[2].height, 100);
  // The window's top edge is at 500, so 505 falls on its caption. The press records the new size
  // and gives a paint event; the recorded height 126 is 24 less than the window's 150, while the
  // width is the full 260.
  plat::click_screen({10, 505});  // on the caption
  auto paint = with_code(collect(), ev_paint);
  ASSERT_FALSE(paint.empty());
  EXPECT_EQ(fw_state().slots[2].width, 260);
  EXPECT_EQ(fw_state().slots[2].height, 126);
}

TEST_F(Events, PaintGivesTen) {
  plat::invalidate(fw_hwnd(1));
  auto paint = with_code(collect(), ev_paint);
  ASSERT_EQ(paint.size(), 1u);
  // The event names the window that was invalidated, not the current slot.
  EXPECT_EQ(paint[0].slot, 1);
}

// fw_pump returns 1 for a left press and 0 for the other messages here, so five calls over one
// press add up to 1. A close request that is pumped through leaves the window open.
TEST_F(Events, PumpReportsLeftPresses) {
  collect();
  EXPECT_EQ(fw_pump(), 0);
  plat::mouse_press_at(h0(), {5, 5});
  int ones = 0;
  for (int i = 0; i < 5; ++i) ones += fw_pump();
  EXPECT_EQ(ones, 1);
  plat::input_close(h0());
  while (plat::pending_input() || plat::queued_messages()) fw_pump();
  EXPECT_TRUE(plat::is_window(h0()));
}

// The first argument picks the action: fw_capture takes the capture for the slot on 1 and lets it
// go on 0, and fw_cursor_pos sets the position on 1 and reads it back on 0.
TEST_F(Events, CaptureAndCursor) {
  fw_capture(1, 1);
  EXPECT_EQ(plat::get_capture(), fw_hwnd(1));
  fw_capture(0, 1);
  EXPECT_EQ(plat::get_capture(), 0u);
  int16_t p[2] = {123, 45};
  fw_cursor_pos(1, p);
  int16_t q[2] = {0, 0};
  fw_cursor_pos(0, q);
  EXPECT_EQ(q[0], 123);
  EXPECT_EQ(q[1], 45);
}
