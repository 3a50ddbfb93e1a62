// Tests of windows: places and client areas by style, ownership and destruction, z-order,
// finding, titles, focus and activation, hit testing and the screen size.
#include "common/platform/window.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "common/platform/tests/ui_support.h"

using namespace plat;
using verta_test::ui_log;
using verta_test::ui_log_matching;

namespace {

using Lines = std::vector<std::string>;

// The base fixture resets the user interface and registers the classes "dbl" and "plain", both
// with the logging procedure, before each test. That is why the tests open windows of these
// classes without registering them.
class WindowTest : public verta_test::UiTest {};

TEST_F(WindowTest, RectanglesByStyle) {
  // A caption takes 24 rows off the top, so 478 leaves 454; a plain border takes one pixel on each
  // side, so 616 by 478 leaves 614 by 476. A modal frame on a popup takes nothing.
  struct Case {
    uint32_t st;
    Rect client;
    Point offset;
  } cases[] = {
      {style::popup, {0, 0, 616, 478}, {0, 0}},
      {style::popup | style::modal_frame, {0, 0, 616, 478}, {0, 0}},
      {style::overlapped, {0, 0, 616, 454}, {0, 24}},
      {style::overlapped_window, {0, 0, 616, 454}, {0, 24}},
      {style::caption | style::sysmenu | style::minimize_box, {0, 0, 616, 454}, {0, 24}},
      {style::popup | style::border, {0, 0, 614, 476}, {1, 1}},
  };
  for (const Case& c : cases) {
    Hwnd h = open("plain", "W", c.st, 204, 145, 616, 478);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(window_rect(h), (Rect{204, 145, 820, 623}));
    EXPECT_EQ(client_rect(h), c.client) << c.st;
    EXPECT_EQ(client_offset(h), c.offset) << c.st;
    // The reverse calculation, from client area to window: for a captioned style {0, 0, 616, 454}
    // grows to {0, -24, 616, 454}, and for the border {0, 0, 614, 476} to {-1, -1, 615, 477}.
    EXPECT_EQ(adjust_window_rect(c.client, c.st), (Rect{-c.offset.x, -c.offset.y, 616 - c.offset.x, 478 - c.offset.y}));
    Surface* s = window_surface(h);
    ASSERT_NE(s, nullptr);
    // The surface covers the whole window with its caption and border, so its size is the same for
    // every style.
    EXPECT_EQ(s->width, 616);
    EXPECT_EQ(s->height, 478);
    EXPECT_EQ(client_to_screen(h, Point{0, 0}), (Point{204 + c.offset.x, 145 + c.offset.y}));
    EXPECT_EQ(screen_to_client(h, Point{204, 145}), (Point{-c.offset.x, -c.offset.y}));
    destroy_window(h);
  }
}

TEST_F(WindowTest, UnknownClassAndBadParentFail) {
  EXPECT_EQ(create_window("nope", "x", style::popup, 0, 0, 10, 10), 0u);
  // 999 is no window, so a child cannot be created in it and the handle comes back as 0.
  EXPECT_EQ(create_window("plain", "x", style::child, 0, 0, 10, 10, 999), 0u);
  EXPECT_FALSE(destroy_window(999));
  WindowClass again{"plain", verta_test::logging_proc, 0, 0, true, 0, ""};
  EXPECT_FALSE(register_class(again));  // the first registration stays
  EXPECT_TRUE(class_registered("plain"));
}

TEST_F(WindowTest, CreateSendsCreateAndSize) {
  // The window procedure below captures nothing and reaches this list only because it is static. A
  // static outlives the test, hence the clear before use.
  static std::vector<std::string> seen;
  seen.clear();
  WindowClass wc = verta_test::window_class("rec", [](Hwnd h, uint32_t k, WParam wp, LParam lp) -> LResult {
                   if (k == msg::create) {
                     auto* cp = reinterpret_cast<const CreateParams*>(lp);
                     seen.push_back("create " + std::string(cp->title) + " " + std::to_string(cp->width));
                   }
                   // The size message carries the client width in the low word of lp and the
                   // client height in the high word.
                   if (k == msg::size) seen.push_back("size " + std::to_string(lo_word(lp)) + " " + std::to_string(hi_word(lp)));
                   return default_window_proc(h, k, wp, lp);
                 });
  ASSERT_TRUE(register_class(wc));
  Hwnd h = create_window("rec", "T", style::overlapped | style::visible, 0, 0, 200, 124);
  // The size reported is that of the client area: 124 rows less the caption's 24 are 100. Create
  // comes first and still has the full window width.
  EXPECT_EQ(seen, (Lines{"create T 200", "size 200 100"}));
  seen.clear();
  // Place and size change together but give one size message, with 224 - 24 = 200 rows.
  move_window(h, 10, 10, 300, 224);
  EXPECT_EQ(seen, (Lines{"size 300 200"}));
  EXPECT_EQ(window_surface(h)->width, 300);
  EXPECT_EQ(window_surface(h)->height, 224);
}

TEST_F(WindowTest, CreateRefusedByProcedure) {
  static int destroys = 0;
  destroys = 0;
  WindowClass wc = verta_test::window_class("refuse", [](Hwnd h, uint32_t k, WParam wp, LParam lp) -> LResult {
                   // Returning -1 from create refuses the window. The caller gets 0, but the
                   // procedure still receives one destroy message, so it can release what it had
                   // set up by then.
                   if (k == msg::create) return -1;
                   if (k == msg::destroy) ++destroys;
                   return default_window_proc(h, k, wp, lp);
                 });
  ASSERT_TRUE(register_class(wc));
  EXPECT_EQ(create_window("refuse", "T", style::popup, 0, 0, 10, 10), 0u);
  EXPECT_EQ(destroys, 1);
  EXPECT_TRUE(top_level_windows().empty());
}

// Owned windows go with their owner, before it; every window sees its destroy message once,
// even when its procedure destroys it again on the way.
TEST_F(WindowTest, OwnedWindowsDestroyedWithOwnerOnce) {
  static int self_destroys = 0;
  WindowClass again = verta_test::window_class("again", [](Hwnd h, uint32_t k, WParam wp, LParam lp) -> LResult {
                      if (k == msg::destroy) {
                        ++self_destroys;
                        destroy_window(h);           // destroying again does nothing more
                        destroy_window(window_owner(h));  // nor the owner that is going
                      }
                      return verta_test::logging_proc(h, k, wp, lp);
                    });
  ASSERT_TRUE(register_class(again));
  Hwnd main = open("plain", "Main", style::popup, 0, 0, 100, 100);
  Hwnd a = open("plain", "A", style::popup, 10, 10, 50, 50, main);
  Hwnd b = open("again", "B", style::popup, 20, 20, 50, 50, main);
  Hwnd a1 = open("plain", "A1", style::popup, 30, 30, 20, 20, a);
  // Kid is a child, not an owned window: main is its parent, and the last argument, 7, is the
  // number find_child looks it up by.
  Hwnd kid = create_window("plain", "Kid", style::child | style::visible, 5, 5, 10, 10, main, 7);
  Hwnd other = open("plain", "Other", style::popup, 200, 0, 100, 100);
  ASSERT_TRUE(a && b && a1 && kid && other);
  EXPECT_EQ(window_owner(a1), a);
  EXPECT_EQ(window_parent(kid), main);
  EXPECT_EQ(find_child(main, 7), kid);
  ui_log().clear();
  EXPECT_TRUE(destroy_window(main));
  // B, opened after A, goes first; A1 goes before its own owner A; Main follows its owned windows.
  // The child Kid hears last, after its parent.
  EXPECT_EQ(ui_log(), (Lines{"B destroy 0", "A1 destroy 0", "A destroy 0", "Main destroy 0", "Kid destroy 0"}));
  EXPECT_EQ(self_destroys, 1);
  for (Hwnd h : {main, a, b, a1, kid}) EXPECT_FALSE(is_window(h));
  // Other has no owner and survives, and it becomes the active window once Main's group is gone.
  EXPECT_EQ(top_level_windows(), (std::vector<Hwnd>{other}));
  EXPECT_EQ(active_window(), other);
}

TEST_F(WindowTest, OwnedWindowsStayAboveOwner) {
  Hwnd main = open("plain", "Main", style::popup, 0, 0, 100, 100);
  Hwnd owned = open("plain", "Owned", style::popup, 10, 10, 50, 50, main);
  Hwnd other = open("plain", "Other", style::popup, 200, 0, 100, 100);
  // The list runs from bottom to top, so the window opened last stands at the end.
  EXPECT_EQ(screen_windows(), (std::vector<Hwnd>{main, owned, other}));
  bring_to_top(main);
  // Raising the owner takes its owned window along: both move past Other, and Owned stays above
  // Main.
  EXPECT_EQ(screen_windows(), (std::vector<Hwnd>{other, main, owned}));
  show_window(owned, show::hide);
  EXPECT_EQ(screen_windows(), (std::vector<Hwnd>{other, main}));
  // Hiding removes a window from the screen list only; it remains a top-level window and keeps its
  // place in the order.
  EXPECT_EQ(top_level_windows(), (std::vector<Hwnd>{other, main, owned}));
  show_window(other, show::minimized);
  EXPECT_TRUE(is_iconic(other));
  // Owned is still hidden and Other is now minimized, which leaves Main alone on the screen.
  EXPECT_EQ(screen_windows(), (std::vector<Hwnd>{main}));
  // Clicking a window raises it.
  show_window(other, show::restore);
  EXPECT_EQ(screen_windows().back(), other);
  click_at(main, Point{1, 1});
  pump_messages();
  EXPECT_EQ(screen_windows().back(), main);
}

TEST_F(WindowTest, FindWindowAndFromPoint) {
  Hwnd a = open("plain", "Same", style::popup, 0, 0, 100, 100);
  Hwnd b = open("dbl", "Same", style::overlapped, 50, 50, 100, 100);
  // Created without the visible style: find_window still finds it by its title.
  Hwnd hidden = create_window("plain", "Hidden", style::popup, 0, 0, 10, 10);
  Hwnd kid = create_window("plain", "Kid", style::child | style::visible, 10, 10, 20, 20, b, 1);
  EXPECT_EQ(find_window("plain", "Same"), a);
  EXPECT_EQ(find_window(nullptr, "Same"), b);  // the topmost
  EXPECT_EQ(find_window("dbl", nullptr), b);
  EXPECT_EQ(find_window(nullptr, "Hidden"), hidden);
  EXPECT_EQ(find_window("plain", "None"), 0u);
  EXPECT_EQ(window_from_point(Point{10, 10}), a);
  EXPECT_EQ(window_from_point(Point{60, 60}), b);      // b's caption, over a
  EXPECT_EQ(window_from_point(Point{65, 90}), kid);    // client (15, 16) lies in the child
  // A child's place counts from its parent's client area, which starts at (50, 50 + 24) = (50,
  // 74); adding (10, 10) gives (60, 84).
  EXPECT_EQ(window_rect(kid), (Rect{60, 84, 80, 104}));
  EXPECT_EQ(window_from_point(Point{500, 500}), 0u);
  // The point is 10 rows below b's top edge and so within the 24 caption rows; the next one, 30
  // rows down, is in the client area.
  EXPECT_EQ(hit_test(b, Point{60, 60}), hit::caption);
  EXPECT_EQ(hit_test(b, Point{60, 80}), hit::client);
  EXPECT_EQ(hit_test(b, Point{10, 10}), hit::nowhere);
}

TEST_F(WindowTest, TitlesThroughMessages) {
  static std::string content = "edit content";
  WindowClass edit = verta_test::window_class("edit", [](Hwnd h, uint32_t k, WParam wp, LParam lp) -> LResult {
                     // The window answers the text request itself through the string that lp
                     // points to. window_text asks by this message, so it returns the content
                     // although the window was created with an empty title.
                     if (k == msg::get_text) {
                       *reinterpret_cast<std::string*>(lp) = content;
                       return static_cast<LResult>(content.size());
                     }
                     return default_window_proc(h, k, wp, lp);
                   });
  ASSERT_TRUE(register_class(edit));
  Hwnd h = open("plain", "計算", style::overlapped, 0, 0, 100, 100);
  EXPECT_EQ(window_text(h), "計算");
  EXPECT_TRUE(set_window_text(h, "計算中"));
  EXPECT_EQ(window_title(h), "計算中");
  EXPECT_EQ(find_window(nullptr, "計算中"), h);
  Hwnd e = create_window("edit", "", style::child | style::visible, 0, 0, 50, 20, h, 3);
  EXPECT_EQ(window_text(e), "edit content");
  EXPECT_EQ(window_text(999), "");
}

TEST_F(WindowTest, FocusAndActivation) {
  static std::vector<std::string> seen;
  seen.clear();
  WindowClass rec = verta_test::window_class("rec", [](Hwnd h, uint32_t k, WParam wp, LParam lp) -> LResult {
                    // For activate, wp tells gain (1) from loss (0); for the focus messages it is
                    // the other window concerned. It is reduced to 1 or 0 because handle values
                    // are not fixed.
                    if (k == msg::set_focus || k == msg::kill_focus || k == msg::activate)
                      seen.push_back(window_title(h) + " " + msg::name(k) + " " + std::to_string(wp ? 1 : 0));
                    return default_window_proc(h, k, wp, lp);
                  });
  ASSERT_TRUE(register_class(rec));
  Hwnd a = open("rec", "A", style::popup, 0, 0, 100, 100);
  EXPECT_EQ(active_window(), a);
  EXPECT_EQ(get_focus(), a);
  EXPECT_EQ(seen, (Lines{"A activate 1", "A set_focus 0"}));
  seen.clear();
  Hwnd kid = create_window("rec", "K", style::child | style::visible, 0, 0, 10, 10, a, 1);
  // set_focus returns the window that had the focus before. In the messages each side names the
  // other, so both lines end in 1.
  EXPECT_EQ(set_focus(kid), a);
  EXPECT_EQ(seen, (Lines{"A kill_focus 1", "K set_focus 1"}));
  seen.clear();
  Hwnd b = create_window("rec", "B", style::popup, 0, 0, 50, 50, a);
  // B becomes visible, but the focus stays with the child of A until B is shown the normal way.
  show_window(b, show::no_activate);
  EXPECT_EQ(get_focus(), kid);
  show_window(b, show::normal);
  EXPECT_EQ(active_window(), b);
  EXPECT_EQ(get_focus(), b);
  seen.clear();
  show_window(b, show::hide);  // the owner becomes active again
  EXPECT_EQ(active_window(), a);
  EXPECT_EQ(get_focus(), a);
  // B loses the focus to no window (0) before A is activated, and A then takes it from none (0).
  // The focus goes to A itself, not back to its child K, which had it earlier.
  EXPECT_EQ(seen, (Lines{"B kill_focus 0", "B activate 0", "A activate 1", "A set_focus 0"}));
  // Handle 0 takes the focus away from every window; the return value is still the previous
  // holder.
  EXPECT_EQ(set_focus(0), a);
  EXPECT_EQ(get_focus(), 0u);
}

// Windows take over the pixel buffers of destroyed windows and give theirs up when they grow:
// whatever a buffer held before, a window starts with its own background only.
TEST_F(WindowTest, ANewOrResizedWindowShowsNoneOfAnEarlierWindowsPixels) {
  const uint32_t red = rgb(255, 0, 0), white = rgb(255, 255, 255);
  auto scribble = [&](Hwnd h) {
    Surface* s = window_surface(h);
    for (uint32_t& p : s->pixels) p = red;
  };
  auto only_background = [&](Hwnd h, int w, int ht) {
    Surface* s = window_surface(h);
    ASSERT_EQ(s->width, w);
    ASSERT_EQ(s->height, ht);
    // The pixel count must match the window exactly, even when the buffer taken over was larger.
    ASSERT_EQ(s->pixels.size(), static_cast<size_t>(w) * ht);
    for (uint32_t p : s->pixels) ASSERT_EQ(p, white);
  };
  // Large enough to be kept: several sizes, so that a later window finds one larger than it needs.
  for (int size : {300, 400, 500}) {
    Hwnd h = open("plain", "big", style::popup, 0, 0, size, size);
    scribble(h);
    destroy_window(h);
  }
  // The destroyed windows leave red buffers of 90000, 160000 and 250000 pixels. This one needs
  // 122500, so red left over from a larger buffer would show in the check.
  Hwnd a = open("plain", "a", style::popup, 0, 0, 350, 350);
  only_background(a, 350, 350);
  scribble(a);
  move_window(a, 0, 0, 480, 480, true);  // grows into a kept buffer; gives up its own
  only_background(a, 480, 480);
  Hwnd b = open("plain", "b", style::popup, 0, 0, 200, 200);
  only_background(b, 200, 200);
  // An empty window has a surface without pixels, and it must be able to grow again from there.
  move_window(b, 0, 0, 0, 0, true);
  only_background(b, 0, 0);
  move_window(b, 0, 0, 700, 700, true);  // larger than every kept buffer
  only_background(b, 700, 700);
}

TEST_F(WindowTest, ScreenSize) {
  EXPECT_EQ(screen_width(), 1024);
  EXPECT_EQ(screen_height(), 768);
  // A capital X is accepted as separator. A missing height, a zero, a third number or a width as
  // large as 99999 makes the whole value invalid, and the size stays 1024 by 768.
  struct Case {
    const char* env;
    int w, h;
  } cases[] = {{"800x600", 800, 600}, {"1280X1024", 1280, 1024}, {"800", 1024, 768},
               {"0x600", 1024, 768},  {"800x600x2", 1024, 768},  {"99999x10", 1024, 768}};
  for (const Case& c : cases) {
    setenv("VERTA_SCREEN", c.env, 1);
    // The reset takes up the variable, so it has to come after setenv.
    reset_windows();
    EXPECT_EQ(screen_width(), c.w) << c.env;
    EXPECT_EQ(screen_height(), c.h) << c.env;
  }
  // The environment belongs to the whole process, so the variable is removed again before later
  // tests run.
  unsetenv("VERTA_SCREEN");
  reset_windows();
  set_screen_size(640, 480);
  EXPECT_EQ(screen_width(), 640);
}

TEST_F(WindowTest, DisplayHooksHearOfChangesAndNonClientPaint) {
  static int changes = 0;
  static std::vector<Hwnd> nc;
  changes = 0;
  nc.clear();
  DisplayHooks hooks;
  hooks.windows_changed = [] { ++changes; };
  hooks.nc_paint = [](Hwnd h) { nc.push_back(h); };
  set_display_hooks(hooks);
  Hwnd h = open("plain", "W", style::overlapped, 0, 0, 100, 100);
  // How many change notices an action gives is left open; the test asks only that there are some.
  EXPECT_GT(changes, 0);
  EXPECT_EQ(nc, (std::vector<Hwnd>{h}));
  int before = changes;
  set_window_text(h, "X");
  // The title is drawn in the caption, so a new one causes a second non-client paint.
  EXPECT_EQ(nc.size(), 2u);
  move_window(h, 5, 5, 100, 100);
  EXPECT_GT(changes, before);
  // Hooks are set for the platform as a whole, not for one window; empty ones stop later windows
  // from calling these.
  set_display_hooks(DisplayHooks{});
}

TEST_F(WindowTest, UpdateWindowPaintsAtOnce) {
  Hwnd h = open("plain", "W", style::popup, 0, 0, 10, 10);
  EXPECT_TRUE(paint_pending(h));
  // A mark that differs from the white class background, to show that the paint really erased the
  // window.
  window_surface(h)->set(1, 1, rgb(9, 9, 9));
  update_window(h);
  EXPECT_FALSE(paint_pending(h));
  EXPECT_EQ(window_surface(h)->get(1, 1), rgb(255, 255, 255));  // erased by the default paint
  // update_window has already done the paint, so draining the queue must not bring up another.
  Message m;
  while (peek_message(m, true)) EXPECT_NE(m.kind, msg::paint);
}

TEST_F(WindowTest, HiddenWindowsPaintWhenShown) {
  Hwnd h = create_window("plain", "W", style::popup, 0, 0, 10, 10);
  auto paints = [] {
    int n = 0;
    Message m;
    // Messages are taken out but not dispatched, so no procedure paints here. The loop ends
    // because a paint message is handed out once for each request.
    while (peek_message(m, true))
      if (m.kind == msg::paint) ++n;
    return n;
  };
  EXPECT_EQ(paints(), 0);
  // The request exists from creation on, but it is held back while the window is hidden.
  EXPECT_TRUE(paint_pending(h));
  show_window(h, show::no_activate);
  EXPECT_EQ(paints(), 1);
  show_window(h, show::minimized);
  // A minimized window holds its paint back in the same way and delivers it once after the
  // restore.
  invalidate(h);
  EXPECT_EQ(paints(), 0);
  show_window(h, show::restore);
  EXPECT_EQ(paints(), 1);
}

}  // namespace

namespace {

// A window's own procedure sees its messages first and may pass them on to the class's.
TEST_F(WindowTest, WindowProcedureOfItsOwn) {
  static std::vector<std::string> seen;
  seen.clear();
  Hwnd a = open("plain", "A", style::popup, 0, 0, 50, 50);
  Hwnd b = open("plain", "B", style::popup, 60, 0, 50, 50);
  WndProc own = [](Hwnd h, uint32_t k, WParam wp, LParam lp) -> LResult {
    if (k == msg::user_first) seen.push_back("own " + window_title(h));
    // This is the platform's lookup of a window's class by handle, not the test helper of the same
    // name, which needs its verta_test:: prefix. With wp 1 the message goes on to the class's
    // procedure; otherwise it stops here and 7 is returned.
    if (wp == 1) return window_class(h)->proc(h, k, wp, lp);
    return 7;
  };
  // The return value is the procedure replaced, here the one from the class.
  EXPECT_EQ(set_window_proc(a, own), &verta_test::logging_proc);
  EXPECT_EQ(send_message(a, msg::user_first, 0), 7);
  send_message(a, msg::user_first, 1);
  send_message(b, msg::user_first, 1);
  // Both messages to A pass through its own procedure; B is of the same class but keeps the
  // class's procedure.
  EXPECT_EQ(seen, (Lines{"own A", "own A"}));
  // The first message to A, with wp 0, is absent because it was not passed on to the logging
  // procedure.
  EXPECT_EQ(ui_log_matching("msg_"), (Lines{"A msg_1024 1", "B msg_1024 1"}));
  // A null procedure puts the class's back, so the next message gets the default result 0 instead
  // of 7.
  EXPECT_EQ(set_window_proc(a, nullptr), own);
  EXPECT_EQ(send_message(a, msg::user_first, 0), 0);
  EXPECT_EQ(set_window_proc(0, own), nullptr);
}

}  // namespace
