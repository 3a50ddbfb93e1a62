// Tests of multiple-document windows: the client and its children, activation, the window
// list, arranging, minimising and maximising, the default frame and child handling, the
// Ctrl+F4 and Ctrl+F6 keys, the script's mdi-child command; and the system colours.
#include "common/platform/mdi.h"

#include <gtest/gtest.h>

#include "common/platform/syscolour.h"
#include "common/platform/tests/dialog_support.h"

using namespace plat;
using verta_test::script_errors;
using verta_test::u8s;

namespace {

// Children get window ids from here on, and their entries in the window list send the same ids as
// commands. The menu items made in these tests use 100 to 300, well below it.
constexpr int kFirst = 50000;

// What the window procedures saw. They are plain functions without access to the fixture, so they
// write to the one instance behind seen().
struct Seen {
  std::vector<std::string> activations;  // "child: old->new"
  std::vector<Hwnd> destroyed;
  std::vector<int> frame_commands;
  int colour_changes = 0;
};
Seen& seen() {
  static Seen s;
  return s;
}

// The client handle that frame_proc must hand on. It is 0 while the frame is being created,
// because the client is made after it.
Hwnd g_client = 0;

// Notes the message and still passes it on: the default handling is what turns a command from
// kFirst upwards into the activation of a child.
LResult frame_proc(Hwnd h, uint32_t k, WParam wp, LParam lp) {
  if (k == msg::command) seen().frame_commands.push_back(static_cast<int>(wp & 0xFFFF));
  if (k == msg::sys_colour_change) ++seen().colour_changes;
  return def_frame_proc(h, g_client, k, wp, lp);
}

// For mdi_activate, wp is the child losing activation and lp the one gaining it. Either may be 0,
// which shows as an empty title: the first child A logs "A: ->A".
LResult child_proc(Hwnd h, uint32_t k, WParam wp, LParam lp) {
  if (k == msg::mdi_activate)
    seen().activations.push_back(window_title(h) + ": " + window_title(static_cast<Hwnd>(wp)) + "->" +
                                 window_title(static_cast<Hwnd>(lp)));
  if (k == msg::destroy) seen().destroyed.push_back(h);
  return def_mdi_child_proc(h, k, wp, lp);
}

// Builds a frame with a menu bar, a window list and a client of 600 by 300. The rectangles
// expected in the tests are worked out from that client size.
class Mdi : public verta_test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The record and the system colours outlive a test, so both are reset before any window
    // exists.
    seen() = Seen{};
    reset_sys_colours();
    WindowClass f;
    f.name = "Frame";
    f.proc = frame_proc;
    register_class(f);
    WindowClass c;
    c.name = "Doc";
    c.proc = child_proc;
    c.background = 0xFFFFFF;
    register_class(c);
    list_ = create_popup_menu();
    append_menu(list_, mf::string, 100, "開く");
    bar_ = create_menu();
    append_menu(bar_, mf::popup, list_, "ﾌｧｲﾙ(&F)");
    frame_ = create_window("Frame", "frame", style::overlapped_window | style::visible, 0, 0, 624, 424);
    set_menu(frame_, bar_);
    // Tells the client which menu receives the list of children and which id the first child gets.
    ClientCreate cc{list_, kFirst};
    g_client = client_ = create_window(mdiclient_class, "", style::child | style::visible, 0, menu_bar_height(frame_),
                                       600, 300, frame_, 0, &cc);
    ASSERT_NE(client_, 0u);
    pump_messages();
  }
  void TearDown() override {
    // Cleared before the base class tears down, so that a late call of frame_proc does not pass on
    // an old handle.
    g_client = 0;
    DialogTest::TearDown();
  }
  // Sends mdi_create and returns the new child's handle, or 0 when it could not be made.
  // Coordinates left out let the client choose the place and size.
  Hwnd open(const char* title, int x = mdi_use_default, int y = mdi_use_default, int w = mdi_use_default,
            int h = mdi_use_default) {
    MdiCreate mc;
    mc.class_name = "Doc";
    mc.title = title;
    mc.style = style::vscroll;
    mc.x = x;
    mc.y = y;
    mc.width = w;
    mc.height = h;
    return static_cast<Hwnd>(send_message(client_, msg::mdi_create, 0, reinterpret_cast<LParam>(&mc)));
  }
  Hwnd active() { return static_cast<Hwnd>(send_message(client_, msg::mdi_get_active)); }
  // Window rectangles are in screen coordinates; taking off the client's origin makes them
  // comparable with the 600 by 300 area.
  Rect place(Hwnd h) {
    Rect r = window_rect(h);
    Point o = client_to_screen(client_, Point{0, 0});
    return r.offset(-o.x, -o.y);
  }
  // One text for each item, with " *" added when it is checked. A separator shows as an empty
  // string.
  std::vector<std::string> list_texts(Hmenu m) {
    std::vector<std::string> v;
    for (int i = 0; i < menu_item_count(m); ++i)
      v.push_back(menu_item_text(m, i) + (menu_item_checked(m, menu_item_id(m, i)) ? " *" : ""));
    return v;
  }
  Hwnd frame_ = 0, client_ = 0;
  Hmenu bar_ = 0, list_ = 0;
};

TEST_F(Mdi, ChildrenAreCaptionedWindowsOfTheClientCascadedWhenLeftToIt) {
  Hwnd a = open("壁リスト");
  Hwnd b = open("床リスト");
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_EQ(window_parent(a), client_);
  EXPECT_EQ(mdi_client_of(a), client_);
  EXPECT_TRUE(window_style(a) & style::caption);
  EXPECT_TRUE(window_style(a) & style::vscroll);
  EXPECT_TRUE(is_visible(a));
  EXPECT_EQ(window_id(a), kFirst);
  EXPECT_EQ(place(a).left, 0);
  // The cascade step is one caption height, across and down.
  EXPECT_EQ(place(b).left, caption_height);  // the next one a caption further in
  EXPECT_EQ(place(b).top, caption_height);
  EXPECT_EQ(place(a).width(), 450);          // three quarters of the client
  EXPECT_EQ(mdi_children(client_), (std::vector<Hwnd>{a, b}));
  EXPECT_EQ(open("x", 0, 0, 10, 10) != 0, true);
  // An unknown class must give 0 and not a child.
  MdiCreate bad;
  bad.class_name = "NoSuchClass";
  EXPECT_EQ(send_message(client_, msg::mdi_create, 0, reinterpret_cast<LParam>(&bad)), 0);
}

TEST_F(Mdi, ActivationTellsBothChildrenAndTheListChecksTheActiveOne) {
  Hwnd a = open("A");
  Hwnd b = open("B");
  EXPECT_EQ(active(), b);
  EXPECT_TRUE(mdi_is_active(b));
  EXPECT_EQ(get_focus(), b);
  // Opening A tells A alone. Opening B tells the child being left first, then the new one, both
  // with the same pair.
  EXPECT_EQ(seen().activations, (std::vector<std::string>{"A: ->A", "A: A->B", "B: A->B"}));
  EXPECT_EQ(list_texts(list_), (std::vector<std::string>{"開く", "", "1 A", "2 B *"}));
  // The last window in the order is the topmost, so activation also raises the child.
  EXPECT_EQ(child_windows(client_).back(), b);

  // Choosing the first listed child through the frame's default handling activates it.
  send_message(frame_, msg::command, kFirst, 0);
  EXPECT_EQ(active(), a);
  EXPECT_EQ(child_windows(client_).back(), a);
  EXPECT_EQ(list_texts(list_), (std::vector<std::string>{"開く", "", "1 A *", "2 B"}));
  // A press in the inactive child (where the other does not cover it) activates it.
  click_at(b, Point{440, 100});
  // A covers x 0 to 450 and B starts at 24, so x 440 inside B lies at 464 or beyond, clear of A.
  pump_messages();
  EXPECT_EQ(active(), b);
  // A new title shows in the list.
  set_window_text(b, "B2");
  // Index 3 is B: the menu's own item, the separator and A come before it. The number in front
  // stays.
  EXPECT_EQ(menu_item_text(list_, 3), "2 B2");
}

TEST_F(Mdi, DestroyingActivatesTheNextChildAndTheLastLeavesNone) {
  Hwnd a = open("A");
  Hwnd b = open("B");
  Hwnd c = open("C");
  send_message(client_, msg::mdi_destroy, c);
  EXPECT_FALSE(is_window(c));
  EXPECT_EQ(active(), b);  // the one under it
  EXPECT_EQ(list_texts(list_), (std::vector<std::string>{"開く", "", "1 A", "2 B *"}));
  // A is not the active child, so destroying it must leave the activation with B.
  send_message(client_, msg::mdi_destroy, a);
  EXPECT_EQ(active(), b);
  // Emptied so that the check below sees only what the last destruction causes.
  seen().activations.clear();
  send_message(client_, msg::mdi_destroy, b);
  EXPECT_EQ(active(), 0u);
  EXPECT_EQ(seen().activations, (std::vector<std::string>{"B: B->"}));  // told before it goes
  // The separator goes together with the last child, leaving the menu as it was at the start.
  EXPECT_EQ(list_texts(list_), (std::vector<std::string>{"開く"}));
  EXPECT_TRUE(mdi_children(client_).empty());
  // A child destroyed directly leaves the list as well.
  Hwnd d = open("D");
  // Bypasses mdi_destroy, so the client has to notice by itself that the child has gone.
  destroy_window(d);
  EXPECT_EQ(active(), 0u);
  EXPECT_TRUE(mdi_children(client_).empty());
}

TEST_F(Mdi, CascadeAndTilesFillTheClient) {
  Hwnd a = open("A");
  Hwnd b = open("B");
  Hwnd c = open("C");
  // Three children share the height of 300, so each gets a band of 100. Tiled vertically they
  // share the width of 600 in columns of 200.
  send_message(client_, msg::mdi_tile, mdi_tile::horizontal);
  // One above the other, the active one first, the full width.
  EXPECT_EQ(place(c), (Rect{0, 0, 600, 100}));
  EXPECT_EQ(place(b), (Rect{0, 100, 600, 200}));
  EXPECT_EQ(place(a), (Rect{0, 200, 600, 300}));
  send_message(client_, msg::mdi_tile, mdi_tile::vertical);
  EXPECT_EQ(place(c), (Rect{0, 0, 200, 300}));
  EXPECT_EQ(place(a), (Rect{400, 0, 600, 300}));
  // Cascading runs the other way from tiling: A, the lowest, is placed first at 0, B at 24 and C
  // at 48. Each is three quarters of the client, 450 by 225, so C ends at 498 and 273.
  send_message(client_, msg::mdi_cascade);
  EXPECT_EQ(place(a), (Rect{0, 0, 450, 225}));
  EXPECT_EQ(place(c), (Rect{48, 48, 498, 273}));  // the active one on top, furthest in
  EXPECT_EQ(child_windows(client_).back(), c);
  EXPECT_EQ(active(), c);
}

TEST_F(Mdi, MinimiseMaximiseAndRestore) {
  Hwnd a = open("A", 10, 20, 200, 100);
  Hwnd b = open("B", 30, 40, 200, 100);
  send_message(client_, msg::mdi_minimize, a);
  EXPECT_TRUE(mdi_is_minimized(a));
  // The icon is one caption high and sits at the bottom left of the client.
  EXPECT_EQ(place(a), (Rect{0, 300 - caption_height, mdi_icon_width, 300}));
  // Tiling leaves the minimised child in its row of icons.
  send_message(client_, msg::mdi_tile, mdi_tile::horizontal);
  EXPECT_EQ(place(b), (Rect{0, 0, 600, 300 - caption_height}));
  send_message(client_, msg::mdi_restore, a);
  EXPECT_FALSE(mdi_is_minimized(a));
  // Back to the place given at opening: 10 + 200 and 20 + 100 give the right and bottom edges.
  EXPECT_EQ(place(a), (Rect{10, 20, 210, 120}));

  send_message(client_, msg::mdi_maximize, a);
  EXPECT_TRUE(mdi_is_maximized(a));
  // B was active before; maximising A activates it as well.
  EXPECT_EQ(active(), a);
  EXPECT_EQ(place(a), (Rect{0, 0, 600, 300}));
  // The maximised state moves to the child activated; the other gets its place back.
  send_message(client_, msg::mdi_activate, b);
  EXPECT_TRUE(mdi_is_maximized(b));
  EXPECT_EQ(place(a), (Rect{10, 20, 210, 120}));
  send_message(client_, msg::mdi_restore, b);
  EXPECT_FALSE(mdi_is_maximized(b));
  // B returns to the place the tiling gave it, not to the one it was opened with, since the tiling
  // came later.
  EXPECT_EQ(place(b), (Rect{0, 0, 600, 300 - caption_height}));
}

TEST_F(Mdi, SystemKeysCloseTheActiveChildAndStepToTheNext) {
  Hwnd a = open("A");
  Hwnd b = open("B");
  Hwnd c = open("C");
  // Empties the queue as a program's message loop would and returns how many messages the client
  // used as system keys.
  auto take = [&] {
    Message m;
    int used = 0;
    while (peek_message(m, true)) {
      // The client gets each message first. One it has used must not be dispatched too, or the key
      // would also reach the focused window.
      if (translate_mdi_sys_accel(client_, m)) {
        ++used;
        continue;
      }
      translate_message(m);
      dispatch_message(m);
    }
    return used;
  };
  press_keys("Ctrl+F6");
  EXPECT_EQ(take(), 1);
  EXPECT_EQ(active(), a);  // the bottom one comes up
  // From the bottom the order is now B, C, A, so the second press brings up B.
  press_keys("Ctrl+F6");
  take();
  EXPECT_EQ(active(), b);
  press_keys("Ctrl+F4");
  take();
  EXPECT_FALSE(is_window(b));
  EXPECT_TRUE(is_window(a) && is_window(c));
  press_keys("F4");  // without Ctrl: not a system key
  EXPECT_EQ(take(), 0);
  EXPECT_TRUE(is_window(active()));
}

TEST_F(Mdi, SetMenuMovesTheListAndTheFrameSizesTheClient) {
  open("A");
  Hmenu other_list = create_popup_menu();
  append_menu(other_list, mf::string, 200, "閉じる");
  Hmenu other = create_menu();
  append_menu(other, mf::string, 300, "表示");
  append_menu(other, mf::popup, other_list, "ｳｨﾝﾄﾞｳ");
  // The answer is the menu the frame had until now, so a caller can put it back later.
  EXPECT_EQ(static_cast<Hmenu>(send_message(client_, msg::mdi_set_menu, other, other_list)), bar_);
  EXPECT_EQ(window_menu(frame_), other);
  // The old list loses its child entries and separator; the new one gets them after its own item.
  EXPECT_EQ(list_texts(list_), (std::vector<std::string>{"開く"}));
  EXPECT_EQ(list_texts(other_list), (std::vector<std::string>{"閉じる", "", "1 A *"}));

  // Resizing the frame makes the default handling refit the client, replacing the size set by hand
  // in SetUp. The frame's client rectangle includes the menu bar, so its height is taken off.
  move_window(frame_, 0, 0, 824, 524);
  Rect inner = client_rect(frame_);
  EXPECT_EQ(client_rect(client_).width(), inner.width());
  EXPECT_EQ(client_rect(client_).height(), inner.height() - menu_bar_height(frame_));
}

TEST_F(Mdi, CloseRequestOfAChildAndTheCloseBox) {
  // Both children have the same rectangle, so B hides A. Only after B has closed can the click
  // reach A's close box.
  Hwnd a = open("A", 0, 0, 300, 200);
  Hwnd b = open("B", 0, 0, 300, 200);
  send_message(b, msg::close);
  EXPECT_FALSE(is_window(b));
  EXPECT_EQ(active(), a);
  Rect box = close_box_rect(a);
  ASSERT_FALSE(box.empty());
  click_screen(Point{box.left + 2, box.top + 2});
  pump_messages();
  EXPECT_FALSE(is_window(a));
}

TEST_F(Mdi, ScriptChoosesAChildByItsTitle) {
  // The other child is opened after this one and so starts out active; the script has to change
  // that.
  Hwnd a = open("壁リスト", 0, 0, 300, 200);
  open("床リスト", 300, 0, 300, 200);
  // The last line names a child that does not exist. Its error ends the loop below and shows that
  // the earlier lines have been run.
  script(u8s(u8"mdi-child 壁リスト\nclick 20 20\nmdi-child 無い 100\n"));
  Message m;
  // Bounded at 200 messages so that a script which never reports an error cannot hang the test.
  for (int i = 0; i < 200 && script_errors().empty(); ++i) {
    if (!get_message(m)) break;
    dispatch_message(m);
  }
  EXPECT_EQ(active(), a);
  ASSERT_EQ(script_errors().size(), 1u);
  EXPECT_NE(script_errors()[0].find("no child window"), std::string::npos);
}

TEST_F(Mdi, SystemColoursChangeAndTellTheWindows) {
  EXPECT_EQ(sys_colour(colour::window), 0xFFFFFFu);
  EXPECT_EQ(sys_colour(colour::window_text), 0x000000u);
  // An index outside the table reads as 0.
  EXPECT_EQ(sys_colour(99), 0u);
  int idx[] = {colour::window, 99};
  uint32_t rgb[] = {0x102030, 0x405060};
  // The pair with index 99 is passed over, while the valid one beside it still takes effect.
  set_sys_colours(2, idx, rgb);
  EXPECT_EQ(sys_colour(colour::window), 0x102030u);
  // The frame hears of the change once for the call, not once for each pair, and without the queue
  // being pumped.
  EXPECT_EQ(seen().colour_changes, 1);
  reset_sys_colours();
  EXPECT_EQ(sys_colour(colour::window), 0xFFFFFFu);
}

}  // namespace
