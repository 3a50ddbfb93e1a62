#include "common/framework/fw_slots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/framework/fw_clipboard.h"
#include "common/framework/fw_events.h"
#include "common/framework/fw_hooks.h"
#include "common/framework/tests/fw_test_support.h"
#include "common/platform/clipboard.h"
#include "common/platform/window.h"

namespace {

// What the clipboard held each time slot 4's hook ran: the test program's own body of the
// hook replaces the framework's empty one.
std::vector<std::string>& slot4_log() {
  static std::vector<std::string> log;
  return log;
}

int g_destroyed = 0;
void count_destroy() { ++g_destroyed; }

class Slots : public verta_test::FwTest {
 protected:
  void SetUp() override {
    FwTest::SetUp();
    slot4_log().clear();
    g_destroyed = 0;
  }
};

}  // namespace

void hook_slot4_closed() { slot4_log().push_back(plat::clipboard_get_text().value_or("(none)")); }

TEST_F(Slots, CentredPopupKeepsItsSize) {
  ASSERT_EQ(fw_open_window(0, -1, -1, 616, 478, 0, "ヴェルタ４"), 0);
  plat::Hwnd h = fw_hwnd(0);
  ASSERT_NE(h, 0u);
  plat::Rect r = plat::window_rect(h);
  EXPECT_EQ(r.left, 204);
  EXPECT_EQ(r.top, 145);
  EXPECT_EQ(r.width(), 616);
  EXPECT_EQ(r.height(), 478);
  EXPECT_EQ(fw_state().slots[0].kind, fw_kind::fixed);
  EXPECT_EQ(plat::window_title(h), "ヴェルタ４");
  EXPECT_TRUE(plat::is_visible(h));
}

// Kind by kind: outer height, kind word, and whether the new window took the focus.
TEST_F(Slots, KindTable) {
  struct Case {
    int kind;
    int outer_height;
    uint16_t word;
    bool focus;
  };
  const Case cases[] = {{0, 478, 1, true},  {1, 502, 6, true}, {2, 502, 5, true}, {3, 502, 5, true},
                        {4, 478, 1, false}, {5, 502, 5, false}, {6, 502, 5, true}};
  ASSERT_EQ(fw_open_window(0, 0, 0, 100, 100, 0, "main"), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    plat::set_focus(fw_hwnd(0));
    ASSERT_EQ(fw_open_window(1, -1, -1, 616, 478, static_cast<int16_t>(c.kind), "k"), 1);
    plat::Hwnd h = fw_hwnd(1);
    plat::Rect r = plat::window_rect(h);
    EXPECT_EQ(r.left, 204);
    EXPECT_EQ(r.top, 145);
    EXPECT_EQ(r.width(), 616);
    EXPECT_EQ(r.height(), c.outer_height);
    EXPECT_EQ(plat::client_rect(h).height(), 478);
    EXPECT_EQ(fw_state().slots[1].height, 478);
    EXPECT_EQ(fw_state().slots[1].kind, c.word);
    EXPECT_EQ(plat::window_owner(h), fw_hwnd(0));
    EXPECT_EQ(plat::get_focus() == h, c.focus);
  }
}

// A window of a kind that takes no focus opens on top of the window that keeps the focus:
// a form opened from the list window (both kind 5) is not covered by it where they overlap.
// Kinds that take the focus open on top as they always did.
TEST_F(Slots, ANewWindowOpensOnTopOfTheOneThatKeepsTheFocus) {
  ASSERT_EQ(fw_open_window(0, 0, 0, 616, 478, 0, "main"), 0);
  for (int kind : {5, 4, 2}) {
    SCOPED_TRACE(kind);
    ASSERT_EQ(fw_open_window(4, 0, 550, 784, 176, 5, "List Select"), 4);
    plat::set_focus(fw_hwnd(4));
    ASSERT_EQ(fw_open_window(5, 0, 300, 976, 300, static_cast<int16_t>(kind), "Input Window"), 5);
    EXPECT_EQ(plat::window_from_point({100, 580}), fw_hwnd(5));  // where the two overlap
    EXPECT_EQ(plat::window_from_point({100, 700}), fw_hwnd(4));  // below the form
    EXPECT_EQ(plat::get_focus() == fw_hwnd(4), kind != 2);
    fw_close_window(5);
    fw_close_window(4);
  }
}

TEST_F(Slots, BadSlotOrKindOpensNothing) {
  EXPECT_EQ(fw_open_window(11, 0, 0, 10, 10, 0, "x"), -1);
  EXPECT_EQ(fw_open_window(-1, 0, 0, 10, 10, 0, "x"), -1);
  EXPECT_EQ(fw_open_window(2, 0, 0, 10, 10, 7, "x"), -1);
  EXPECT_FALSE(fw_slot_open(2));
  EXPECT_EQ(fw_select_slot(11), -1);
  EXPECT_EQ(fw_state().current, 0);
  EXPECT_EQ(fw_select_slot(10), 10);
  EXPECT_EQ(fw_state().current, 10);
  EXPECT_EQ(fw_hwnd(11), 0u);
}

TEST_F(Slots, ReopeningClosesFirstAndLeavesEndsim) {
  fw_open_window(2, 10, 10, 200, 100, 2, "two");
  plat::Hwnd first = fw_hwnd(2);
  plat::clipboard_set_text("START");
  fw_open_window(2, 10, 10, 200, 100, 2, "two");
  EXPECT_FALSE(plat::is_window(first));
  EXPECT_TRUE(plat::is_window(fw_hwnd(2)));
  EXPECT_EQ(plat::clipboard_get_text().value_or(""), "ENDSIM");
}

TEST_F(Slots, ClosingAFreeSlotWritesNothing) {
  plat::clipboard_set_text("START");
  EXPECT_EQ(fw_close_window(3), 0);
  EXPECT_EQ(plat::clipboard_get_text().value_or(""), "START");
}

TEST_F(Slots, Slot4HookRunsBeforeEndsim) {
  fw_open_window(0, 0, 0, 300, 300, 0, "main");
  fw_open_window(4, 400, 0, 200, 100, 5, "list");
  fw_open_window(5, 400, 300, 200, 100, 5, "five");
  plat::clipboard_set_text("START");
  fw_close_window(5);
  EXPECT_TRUE(slot4_log().empty());
  plat::clipboard_set_text("START");
  fw_close_window(4);
  ASSERT_EQ(slot4_log().size(), 1u);
  EXPECT_EQ(slot4_log()[0], "START");
  EXPECT_EQ(plat::clipboard_get_text().value_or(""), "ENDSIM");
  EXPECT_FALSE(fw_slot_open(4));
  EXPECT_EQ(fw_hwnd(4), 0u);
}

// The destroy hook belongs to the main procedure (slots 0 to 3), whoever destroys the window.
TEST_F(Slots, DestroyHookOnMainProcedureSlots) {
  fw_set_destroy_hook(count_destroy);
  fw_open_window(3, 0, 0, 100, 100, 3, "three");
  fw_open_window(6, 200, 0, 100, 100, 3, "six");
  fw_close_window(6);
  EXPECT_EQ(g_destroyed, 0);
  fw_close_window(3);
  EXPECT_EQ(g_destroyed, 1);
  fw_open_window(1, 0, 0, 100, 100, 3, "one");
  plat::destroy_window(fw_hwnd(1));
  EXPECT_EQ(g_destroyed, 2);
  fw_set_destroy_hook(nullptr);
  fw_close_window(1);
  EXPECT_EQ(g_destroyed, 2);
}

// The first registration of a title fixes the procedure: a slot 5 window titled like slot 1's
// gets the main procedure and so the destroy hook.
TEST_F(Slots, FirstRegistrationOfATitleStays) {
  fw_open_window(1, 0, 0, 100, 100, 3, "shared");
  fw_close_window(1);
  fw_set_destroy_hook(count_destroy);
  fw_open_window(5, 0, 0, 100, 100, 3, "shared");
  EXPECT_EQ(plat::window_class(fw_hwnd(5))->proc, &fw_main_wndproc);
  EXPECT_EQ(plat::window_class(fw_hwnd(5))->icon, "101");
  fw_close_window(5);
  EXPECT_EQ(g_destroyed, 1);
  fw_open_window(10, 0, 0, 100, 100, 3, "ten");
  EXPECT_EQ(plat::window_class(fw_hwnd(10))->proc, &fw_child_wndproc);
  EXPECT_EQ(plat::window_class(fw_hwnd(10))->icon, "1");
}

TEST_F(Slots, MoveRecordsSizeAndAddsCaption) {
  fw_move_window(2, 5, 5, 50, 50);  // free: nothing
  EXPECT_EQ(fw_state().slots[2].width, 0);
  fw_open_window(2, 0, 0, 100, 100, 2, "two");
  fw_move_window(2, 30, 40, 300, 200);
  plat::Rect r = plat::window_rect(fw_hwnd(2));
  EXPECT_EQ(r, (plat::Rect{30, 40, 330, 264}));
  int16_t size[2];
  fw_window_size(2, size);
  EXPECT_EQ(size[0], 300);
  EXPECT_EQ(size[1], 200);
  fw_open_window(3, 0, 0, 100, 100, 4, "four");
  fw_move_window(3, 0, 0, 120, 80);
  EXPECT_EQ(plat::window_rect(fw_hwnd(3)).height(), 80);
}

TEST_F(Slots, TitleAndCoordinates) {
  fw_open_window(0, 0, 0, 200, 400, 0, "a");
  fw_open_window(1, 300, 0, 200, 100, 0, "b");
  fw_set_title(1, "新しい題");
  EXPECT_EQ(plat::window_title(fw_hwnd(1)), "新しい題");
  fw_select_slot(0);
  EXPECT_EQ(fw_y(0), 399);
  EXPECT_EQ(fw_y(399), 0);
  EXPECT_EQ(fw_x(-7), -7);
  fw_select_slot(1);
  EXPECT_EQ(fw_y(0), 99);
}

// No framework window has an empty title, so the single-instance search finds nothing.
TEST_F(Slots, ActivateFindsOnlyEmptyTitles) {
  fw_open_window(0, 0, 0, 100, 100, 0, "ヴェルタ４");
  EXPECT_EQ(fw_activate("ヴェルタ４"), 0);
  fw_open_window(1, 0, 0, 100, 100, 2, "");
  plat::show_window(fw_hwnd(1), plat::show::minimized);
  EXPECT_EQ(fw_activate(""), 1);
  EXPECT_FALSE(plat::is_iconic(fw_hwnd(1)));
}

TEST_F(Slots, UserCloseLeavesTheWindowOpen) {
  fw_open_window(0, 0, 0, 100, 100, 2, "main");
  fw_open_window(7, 200, 0, 100, 100, 2, "seven");
  plat::input_close(fw_hwnd(7));
  plat::input_close(fw_hwnd(0));
  auto seen = collect();
  ASSERT_EQ(with_code(seen, ev_close).size(), 2u);
  EXPECT_EQ(with_code(seen, ev_close)[0].slot, 7);
  EXPECT_EQ(with_code(seen, ev_close)[1].slot, 0);
  EXPECT_TRUE(plat::is_window(fw_hwnd(7)));
  EXPECT_TRUE(plat::is_window(fw_hwnd(0)));
}
