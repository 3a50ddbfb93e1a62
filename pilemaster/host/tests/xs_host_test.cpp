// The form host and the screen interface: event translation over injected input, the colour
// tables, the pattern bitmap file, the window table, text cells, the entry dialog and the poll.
#include "pilemaster/host/xs_host.h"

#include <ctime>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/platform/display.h"
#include "common/platform/headless.h"
#include "common/platform/input.h"
#include "common/platform/messages.h"
#include "common/platform/script.h"
#include "common/platform/tests/test_support.h"
#include "common/platform/window.h"
#include "pilemaster/host/xs_internal.h"
#include "pilemaster/host/xw_screen.h"

namespace {

// Scripts are UTF-8, and narrow literals here are Shift-JIS.
const char* utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

struct Polled {
  int code;
  int key;
  int x, y, window;
  bool operator==(const Polled&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Polled& p) {
  return os << "{" << p.code << ", " << p.key << ", " << p.x << ", " << p.y << ", " << p.window << "}";
}

std::vector<std::string> g_script_errors;
void record_script_error(const std::string& m) {
  g_script_errors.push_back(m);
  fprintf(stderr, "script: %s\n", m.c_str());
}

class Host : public verta_test::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    unsetenv("QUORSKCOL");
    plat::reset_ui();
    plat::set_idle_interval(5);
    g_script_errors.clear();
    plat::script_set_error_handler(record_script_error);
    xs_reset_state();
    xw_init();
    form_ = xs_create_form(true);
    xs_reset();
  }
  void TearDown() override {
    xs_reset_state();
    plat::set_input_feed(nullptr);
    plat::reset_ui();
    unsetenv("QUORSKCOL");
    TempRoot::TearDown();
  }
  Polled poll() {
    uint8_t key = 0;
    Polled p{};
    p.code = xs_poll_event(&key, &p.x, &p.y, &p.window);
    p.key = key;
    return p;
  }
  // A point of the form's client area (the work panel).
  static plat::Point at(int x, int y) { return {x, y}; }
  plat::Hwnd form_ = 0;
};

TEST_F(Host, EventsFromInjectedInput) {
  ASSERT_EQ(xw_create_window(0, 0, 400, 300, 40), 0);
  ASSERT_EQ(xw_create_window(500, 100, 200, 100, 40), 1);  // host slot 1
  EXPECT_EQ(poll().code, 0);  // restores the form
  EXPECT_FALSE(plat::is_iconic(form_));

  // A key before any pointer event is in window 0; its second report takes no message.
  plat::press_keys("Enter");
  EXPECT_EQ(poll(), (Polled{1, 13, -1, -1, 0}));
  EXPECT_EQ(xs_event().key, 0xFF0D);
  plat::press_keys("F10");
  EXPECT_EQ(poll(), (Polled{-1, 13, -1, -1, 0}));
  EXPECT_EQ(poll(), (Polled{1, 145, -1, -1, 0}));
  EXPECT_EQ(xs_event().key, 0xFFC7);
  poll();

  const struct {
    const char* what;
    void (*input)();
    int key;       // the key byte
    uint16_t sym;  // the record's key
  } keys[] = {
      {"A", [] { plat::input_chars("A"); }, 0x41, 0x41},
      {"Delete", [] { plat::press_keys("Delete"); }, 25, 0xFFFF},
      {"Escape", [] { plat::press_keys("Escape"); }, 27, 0xFF1B},
      {"F1", [] { plat::press_keys("F1"); }, 224, 0xFFBE},
      {"F9", [] { plat::press_keys("F9"); }, 144, 0xFFC6},
      {"0xB1", [] { plat::input_chars("\xB1"); }, 0xB1, 0xFEB1},
      {"key then motion", [] {
         plat::input_chars("k");
         plat::mouse_move_to(xs_form(), {20, 20});
       }, 'k', 'k'},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(k.what);
    k.input();
    const Polled p = poll();
    EXPECT_EQ(p.code, 1);
    EXPECT_EQ(p.key, k.key);
    EXPECT_EQ(xs_event().key, k.sym);
    EXPECT_EQ(poll().code, -1);
  }

  // Arrows only at their release.
  plat::input_key(plat::vk::left, true);
  EXPECT_EQ(poll().code, 0);
  plat::input_key(plat::vk::left, false);
  EXPECT_EQ(poll(), (Polled{1, 240, -1, -1, 0}));
  poll();

  // Buttons in slot 1 at (500, 100): positions are the window's.
  plat::mouse_press_at(form_, at(510, 120), plat::button::left);
  EXPECT_EQ(poll(), (Polled{3, 0, 10, 20, 1}));
  plat::mouse_press_at(form_, at(512, 121), plat::button::right);
  EXPECT_EQ(poll(), (Polled{4, 0, 12, 21, 1}));
  plat::mouse_release_at(form_, at(512, 121), plat::button::right);
  EXPECT_EQ(poll(), (Polled{-5, 0, 12, 21, 1}));
  plat::mouse_release_at(form_, at(512, 121), plat::button::left);
  EXPECT_EQ(poll(), (Polled{-3, 0, 12, 21, 1}));
  // A key reports the window of the last pointer event.
  plat::input_chars("x");
  EXPECT_EQ(poll(), (Polled{1, 'x', -1, -1, 1}));
  EXPECT_EQ(poll(), (Polled{-1, 'x', -1, -1, 1}));

  // Alt with a click gives the middle kind; the release is the real button's.
  plat::input_key(plat::vk::alt, true);
  plat::mouse_press_at(form_, at(30, 40), plat::button::left);
  EXPECT_EQ(poll(), (Polled{4, 0, 30, 40, 0}));
  plat::mouse_release_at(form_, at(30, 40), plat::button::left);
  EXPECT_EQ(poll(), (Polled{-3, 0, 30, 40, 0}));
  plat::input_key(plat::vk::alt, false);
  poll();

  // Motion alone; a click on the work panel outside every window is window 0.
  plat::mouse_move_to(form_, at(600, 150));
  EXPECT_EQ(poll(), (Polled{2, 0, 100, 50, 1}));
  plat::mouse_press_at(form_, at(800, 500), plat::button::right);
  EXPECT_EQ(poll(), (Polled{5, 0, 800, 500, 0}));
  plat::mouse_release_at(form_, at(800, 500), plat::button::right);
  EXPECT_EQ(poll(), (Polled{-5, 0, 800, 500, 0}));

  // A double click gives the middle kind at the second press.
  plat::mouse_press_at(form_, at(520, 130));
  EXPECT_EQ(poll().code, 3);
  plat::mouse_release_at(form_, at(520, 130));
  EXPECT_EQ(poll().code, -3);
  plat::mouse_press_at(form_, at(520, 130));
  EXPECT_EQ(poll(), (Polled{4, 0, 20, 30, 1}));
  plat::mouse_release_at(form_, at(520, 130));
  EXPECT_EQ(poll().code, -3);
}

// Everything one batch of messages gives is handed out, one event a poll, in order; only
// motion gives way to what follows it in the batch.
TEST_F(Host, ABatchIsHandedOutInOrder) {
  ASSERT_EQ(xw_create_window(100, 100, 400, 300, 40), 0);
  EXPECT_EQ(poll().code, 0);
  auto drain = [this] {
    std::vector<Polled> got;
    for (Polled p = poll(); p.code != 0; p = poll()) got.push_back(p);
    return got;
  };
  plat::input_chars("ABC");
  EXPECT_EQ(drain(), (std::vector<Polled>{{1, 'A', -1, -1, 0}, {-1, 'A', -1, -1, 0}, {1, 'B', -1, -1, 0},
                                          {-1, 'B', -1, -1, 0}, {1, 'C', -1, -1, 0}, {-1, 'C', -1, -1, 0}}));

  // A double-byte character: lead byte, then trail byte; a byte from 0x80 up is told from
  // the key whose code byte it shares.
  plat::input_chars("杭");  // 0x8D 0x59
  EXPECT_EQ(poll(), (Polled{1, 0x8D, -1, -1, 0}));
  EXPECT_EQ(xs_event().key, 0xFE8D);
  EXPECT_TRUE(xw_key_is_text_byte());
  EXPECT_EQ(poll().code, -1);
  EXPECT_TRUE(xw_key_is_text_byte());
  EXPECT_EQ(poll(), (Polled{1, 0x59, -1, -1, 0}));
  EXPECT_FALSE(xw_key_is_text_byte());
  EXPECT_EQ(poll().code, -1);
  plat::press_keys("F1");
  EXPECT_EQ(poll(), (Polled{1, 224, -1, -1, 0}));
  EXPECT_FALSE(xw_key_is_text_byte());
  poll();
  plat::input_chars("\xE0\x40");
  EXPECT_EQ(poll(), (Polled{1, 224, -1, -1, 0}));
  EXPECT_TRUE(xw_key_is_text_byte());
  drain();

  // Mouse events of one batch; positions in window 0 at (100, 100), a key in the window of
  // the pointer event before it.
  const struct {
    const char* what;
    void (*input)(plat::Hwnd);
    std::vector<Polled> want;
  } mice[] = {
      {"click", [](plat::Hwnd f) { plat::click_at(f, {110, 120}); }, {{3, 0, 10, 20, 0}, {-3, 0, 10, 20, 0}}},
      {"motion then press",
       [](plat::Hwnd f) {
         plat::mouse_move_to(f, {130, 140});
         plat::mouse_press_at(f, {131, 141}, plat::button::right);
       },
       {{5, 0, 31, 41, 0}}},
      {"motion then release", [](plat::Hwnd f) { plat::mouse_release_at(f, {132, 142}, plat::button::right); },
       {{-5, 0, 32, 42, 0}}},
      {"drag", [](plat::Hwnd f) { plat::drag(f, {150, 150}, {170, 160}); }, {{3, 0, 50, 50, 0}, {-3, 0, 70, 60, 0}}},
      {"double click and a key",
       [](plat::Hwnd f) {
         plat::double_click_at(f, {200, 210});
         plat::input_chars("k");
       },
       {{3, 0, 100, 110, 0}, {-3, 0, 100, 110, 0}, {4, 0, 100, 110, 0}, {-3, 0, 100, 110, 0}, {1, 'k', -1, -1, 0},
        {-1, 'k', -1, -1, 0}}},
      {"click outside every window, key", [](plat::Hwnd f) {
         plat::click_at(f, {700, 600});
         plat::input_chars("z");
       },
       {{3, 0, 700, 600, 0}, {-3, 0, 700, 600, 0}, {1, 'z', -1, -1, 0}, {-1, 'z', -1, -1, 0}}},
  };
  for (const auto& m : mice) {
    SCOPED_TRACE(m.what);
    plat::advance_input_time(plat::double_click_ms + 1);
    m.input(form_);
    EXPECT_EQ(drain(), m.want);
  }
  // The slot number of a window other than slot 0 comes with its events, keys included.
  ASSERT_EQ(xw_create_window(600, 100, 100, 100, 40), 1);
  plat::advance_input_time(plat::double_click_ms + 1);
  plat::click_at(form_, {610, 120});
  plat::input_chars("q");
  EXPECT_EQ(drain(), (std::vector<Polled>{{3, 0, 10, 20, 1}, {-3, 0, 10, 20, 1}, {1, 'q', -1, -1, 1}, {-1, 'q', -1, -1, 1}}));
}

// Keys that reach the form before the program starts (a user who brought the form up early)
// wait for the program's polls over its start (xs_reset); the pointer events of then do not.
TEST_F(Host, KeysBeforeTheStartWaitForThePolls) {
  poll();  // the form shows
  plat::click_at(form_, {110, 120});
  plat::input_chars("ab");
  plat::Message m;
  while (plat::peek_message(m, true)) {
    plat::translate_message(m);
    plat::dispatch_message(m);
  }
  xs_reset();
  ASSERT_EQ(xw_create_window(100, 100, 400, 300, 40), 0);
  std::vector<Polled> got;
  for (Polled p = poll(); p.code != 0; p = poll()) got.push_back(p);
  EXPECT_EQ(got, (std::vector<Polled>{{1, 'a', -1, -1, 0}, {-1, 'a', -1, -1, 0}, {1, 'b', -1, -1, 0},
                                      {-1, 'b', -1, -1, 0}}));
}

TEST_F(Host, IdlePollWaitsOnceAndAScriptReachesIt) {
  poll();
  auto now_ms = [] {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
  };
  const double start = now_ms();
  EXPECT_EQ(poll().code, 0);
  EXPECT_GE(now_ms() - start, 4.0);  // one wait of the idle interval (5 ms)
  ASSERT_TRUE(plat::script_load_text("sleep 20\nkey F10\n", nullptr));
  int code = 0, rounds = 0;
  uint8_t key = 0;
  for (int x, y, w; rounds < 200 && code != 1; ++rounds) code = xs_poll_event(&key, &x, &y, &w);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(key, 145);
  EXPECT_TRUE(g_script_errors.empty());
}

TEST_F(Host, ColourTableChoice) {
  const struct {
    const char* value;  // null: unset
    uint32_t c78, c156;
  } cases[] = {
      {nullptr, 0x0000CD, 0xFFD700}, {"01", 0x0000CD, 0xFFD700}, {"1 ", 0x0000CD, 0xFFD700},
      {"", 0x0000CD, 0xFFD700},      {"1", 0x000080, 0xFFFF00},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    xs_reset_state();
    if (c.value)
      setenv("QUORSKCOL", c.value, 1);
    else
      unsetenv("QUORSKCOL");
    xs_create_form(true);
    xw_init();
    xw_create_window(0, 0, 100, 100, 78);
    EXPECT_EQ(xs_slot_surface(0)->get(5, 5), c.c78);  // drawn in colour 78
    EXPECT_EQ(xs_colour(156), c.c156);
  }
  unsetenv("QUORSKCOL");
  xs_reset_state();
  xs_create_form(true);
  const struct {
    int n;
    uint32_t rgb;
  } table1[] = {{0, 0xFFFAFA}, {39, 0xFFFFFF}, {40, 0},        {57, 0xC0C0C0}, {58, 0xC0C0C0}, {146, 0xBDB76B},
                {149, 0xEEE8AA}, {150, 0xEEE8AA}, {160, 0xB8860B}, {166, 0x8B4513}, {737, 0xFFFFFF}};
  for (const auto& t : table1) EXPECT_EQ(xs_colour(t.n), t.rgb) << t.n;
  setenv("QUORSKCOL", "1", 1);
  xs_reset_state();
  xs_create_form(true);
  const struct {
    int n;
    uint32_t rgb;
  } table2[] = {{0, 0xFFFFFF}, {40, 0}, {146, 0xC0C0C0}, {149, 0xC0C0C0}, {150, 0xC0C0C0}, {160, 0xFFFF00}, {166, 0x800000}};
  for (const auto& t : table2) EXPECT_EQ(xs_colour(t.n), t.rgb) << t.n;
}

TEST_F(Host, PatternBitmapFile) {
  const uint8_t palette[8] = {1, 2, 3, 0, 4, 5, 6, 0};
  const uint8_t narrow[6] = {0x01, 0xFF, 0x0F, 0x80, 0x00, 0x03};  // 20 x 2: rows of 3 bytes
  ASSERT_EQ(xs_write_bmp((root_ + "/n.bmp").c_str(), 20, 2, narrow, palette), 0);
  const std::string f = get("n.bmp");
  ASSERT_EQ(f.size(), 62u + 8);
  auto le = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(f[at])) | static_cast<uint32_t>(static_cast<uint8_t>(f[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(f[at + 2])) << 16;
  };
  EXPECT_EQ(f.substr(0, 2), "BM");
  EXPECT_EQ(le(2), 70u);
  EXPECT_EQ(le(10), 62u);
  EXPECT_EQ(le(14), 40u);
  EXPECT_EQ(le(18), 32u);  // width field: the padded row in bits
  EXPECT_EQ(le(22), 2u);
  EXPECT_EQ(le(34), 8u);
  EXPECT_EQ(f.substr(54, 8), std::string(reinterpret_cast<const char*>(palette), 8));
  // The last source row first; each byte bit-reversed and inverted; padding inverted zeros.
  EXPECT_EQ(f.substr(62, 4), "\xFE\xFF\x3F\xFF");
  EXPECT_EQ(f.substr(66, 4), std::string("\x7F\x00\x0F\xFF", 4));
  const std::vector<uint8_t> wide(8 * 32, 0xAA);
  ASSERT_EQ(xs_write_bmp((root_ + "/w.bmp").c_str(), 64, 32, wide.data(), palette), 0);
  EXPECT_EQ(get("w.bmp").size(), 318u);
  const std::vector<uint8_t> huge(1, 0);
  EXPECT_EQ(xs_write_bmp((root_ + "/h.bmp").c_str(), 8000, 700, huge.data(), palette), -1);
  EXPECT_FALSE(has("h.bmp"));
}

// An unknown font falls back to the first; the trace says so only when the setting asks for it.
TEST_F(Host, FontList) {
  for (const char* trace : {"1", ""}) {
    SCOPED_TRACE(trace);
    setenv("VERTA_TRACE", trace, 1);
    testing::internal::CaptureStdout();
    const struct {
      const char* name;
      int number;
    } cases[] = {{"8x16", 0}, {"7x13", 5}, {"8x13", 16}, {"8X16", 0}, {"vgi-25", 15}, {"9x18", 0}};
    for (const auto& c : cases) {
      xs_select_font(c.name);
      EXPECT_EQ(xs_font_number(), c.number) << c.name;
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), *trace ? "Font Select Error !!\nFont Select Error !!\n" : "");
  }
  unsetenv("VERTA_TRACE");
}

TEST_F(Host, RectanglesLinesAndPatterns) {
  xw_create_window(0, 0, 300, 200, 40);
  plat::Surface& s = *xs_slot_surface(0);
  xs_set_fg(0);
  xs_fill_rect(0, 10, 10, 5, 3);
  EXPECT_EQ(s.get(14, 12), 0xFFFAFAu);
  EXPECT_EQ(s.get(15, 12), 0u);
  EXPECT_EQ(s.get(14, 13), 0u);
  xs_draw_line(0, 20, 50, 30, 50);
  EXPECT_EQ(s.get(29, 50), 0xFFFAFAu);
  EXPECT_EQ(s.get(30, 50), 0u);  // the end point is not drawn
  const int xs[] = {40, 50, 50}, ys[] = {60, 60, 70};
  xs_draw_polyline(0, 3, xs, ys);
  EXPECT_EQ(s.get(50, 60), 0xFFFAFAu);
  EXPECT_EQ(s.get(50, 69), 0xFFFAFAu);
  EXPECT_EQ(s.get(50, 70), 0u);
  // A 64 x 32 pattern tiled from the rectangle's top left: set bits in fg, clear in bg.
  std::vector<uint8_t> bits(8 * 32, 0);
  bits[0] = 0x01;           // pixel (0, 0)
  bits[8 * 5 + 7] = 0x80;   // pixel (63, 5)
  xs_tile_pattern(100, 100, 150, 80, 64, 32, bits.data(), 156, 40);
  EXPECT_EQ(s.get(100, 100), 0xFFD700u);
  EXPECT_EQ(s.get(101, 100), 0u);
  EXPECT_EQ(s.get(164, 100), 0xFFD700u);
  EXPECT_EQ(s.get(100, 132), 0xFFD700u);
  EXPECT_EQ(s.get(163, 105), 0xFFD700u);
  EXPECT_EQ(s.get(227, 137), 0xFFD700u);
  EXPECT_EQ(s.get(228, 100), 0xFFD700u);
  EXPECT_EQ(s.get(250, 100), 0u);  // outside the rectangle
  EXPECT_EQ(s.get(99, 100), 0u);
}

// A slot keeps only the part of its surface that what was drawn needs, and at least its
// window once anything but black was drawn: black fills and a slot never drawn on keep nothing.
TEST_F(Host, SurfacesKeepWhatIsDrawn) {
  const int frame = xw_create_window(0, 0, 1024, 764, 40);  // black: nothing kept
  const int image = xw_create_pixmap(1872, 1440, 40);
  const int box = xw_create_window(24, 727, 128, 32, 146);  // its window, not 1,000 x 700
  const int bare = xs_create_window(10, 10, 50, 50);       // never drawn on
  auto kept = [](int slot) {
    const XsSlot& s = xs_state().slots[slot];
    return std::vector<int>{s.drawn, s.image.width(), s.image.height()};
  };
  EXPECT_EQ(kept(xw_window(frame).window_slot), (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(kept(xw_window(image).pixmap_slot), (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(kept(xw_window(box).window_slot), (std::vector<int>{1, 128, 32}));
  EXPECT_EQ(kept(bare), (std::vector<int>{0, 0, 0}));
  // Text running out of the box grows the part kept to the text's last pixels, within the
  // surface; drawing far outside the surface grows it no further.
  xw_select_window(box);
  xs_set_text_fg(0);
  xs_draw_text(0, 120, 30, "ab");
  const std::vector<int> grown = kept(xw_window(box).window_slot);
  EXPECT_GT(grown[1], 128);
  EXPECT_LE(grown[1], 136);
  EXPECT_EQ(grown[2], 32);
  xs_set_fg(156);
  xs_draw_line(0, 2000, -50, 3000, -40);
  EXPECT_EQ(kept(xw_window(box).window_slot), grown);
  // The whole surface, asked for, is there at its size.
  EXPECT_EQ(xs_slot_surface(xw_window(image).pixmap_slot)->width, 1972);
  EXPECT_EQ(xs_slot_surface(bare)->height, 700);
}

// The form shows the windows from the parts kept exactly as from their whole surfaces:
// overlapping windows drawn on across their edges, black ones over others, windows moved
// within their surfaces and beyond them, raised, and one never drawn on.
TEST_F(Host, TheFormShowsTheKeptPartsAsTheWholeSurfaces) {
  poll();  // the form shows
  xw_set_fg(156);
  xw_set_bg(150);
  const int under = xw_create_window(0, 0, 700, 500, 166);
  xs_tile_pattern(0, 0, 700, 500, 64, 32, std::vector<uint8_t>(8 * 32, 0x11).data(), 156, 166);
  xw_create_window(50, 40, 128, 32, 40);  // black over the pattern
  const int text = xw_create_window(300, 100, 200, 150, 146);
  xw_text_cell(0, 20, 8, "across the edge");
  xs_draw_line(0, -5, 10, 250, 180);
  const int xs[] = {190, 1200, 1200}, ys[] = {20, 20, 900};
  xs_draw_polyline(0, 3, xs, ys);
  const int moved = xw_create_window(600, 300, 100, 100, 40);
  xs_fill_rect(0, 90, 90, 60, 60);  // partly beyond the window, inside the surface
  xw_move_window(560, 260, 300, 200);  // clears the window black; the rest stays
  xw_text(0, 250, 150, "kept");
  xw_select_window(text);
  xw_move_window(310, 110, 1200, 300);  // outgrows the surface: all black
  xw_text_cell(0, 60, 2, "new");
  xw_select_window(moved);
  xw_raise_window();
  xs_create_window(20, 300, 200, 100);  // never drawn on: the pattern shows through
  xw_select_window(under);
  xw_text(0, 10, 490, "under");

  plat::Surface& form = *plat::window_surface(form_);
  xs_compose();
  const std::vector<uint32_t> from_kept = form.pixels;
  for (int n = 0; n < kXsSlotCount; ++n)  // every surface drawn on made whole
    if (xs_state().slots[n].drawn) xs_slot_surface(n);
  xs_compose();
  ASSERT_EQ(form.pixels.size(), from_kept.size());
  size_t differ = 0;
  for (size_t i = 0; i < from_kept.size(); ++i) differ += form.pixels[i] != from_kept[i];
  EXPECT_EQ(differ, 0u);
  EXPECT_EQ(xs_state().slots[xw_window(under).window_slot].image.width(), 1000);
}

TEST_F(Host, WindowTable) {
  for (int n = 0; n < kXwWindows; ++n) ASSERT_EQ(xw_create_window(n, n, 10, 10, 40), n);
  EXPECT_EQ(xw_create_window(0, 0, 10, 10, 40), -1);
  EXPECT_EQ(xw_create_pixmap(10, 10, 40), -1);
  EXPECT_EQ(xw_destroy_window(7), 0);
  EXPECT_EQ(xw_destroy_window(7), -1);
  EXPECT_EQ(xw_select_window(7), -1);
  EXPECT_EQ(xw_create_pixmap(30, 20, 0), 7);
  EXPECT_EQ(xw_window(7).pixmap_slot, 7);  // the host gave out slot 7 again
  EXPECT_EQ(xw_current_pixmap(), 0);       // creating does not change the current image
  EXPECT_EQ(xs_slot_surface(7)->get(29, 19), 0xFFFAFAu);
  EXPECT_FALSE(xs_slot_info(7).window);
  EXPECT_EQ(xw_select_pixmap(7), 7);
  EXPECT_EQ(xs_slot_info(7).w, 30);

  // Moving keeps the entry as created and clears the window black.
  xw_select_window(3);
  xw_set_bg(0);
  xw_text_cell(0, 0, 0, "ab");
  EXPECT_EQ(xw_move_window(100, 100, 50, 40), 0);
  EXPECT_EQ(xw_window(3).x, 3);
  EXPECT_EQ(xs_slot_info(xw_window(3).window_slot).x, 100);
  EXPECT_EQ(xs_slot_surface(xw_window(3).window_slot)->get(1, 5), 0u);
  // Destroying the current window leaves the current number; drawing in it does nothing.
  xw_destroy_window(3);
  EXPECT_EQ(xw_current_window(), 3);
  EXPECT_EQ(xw_text_cell(0, 0, 0, "x"), -1);
  EXPECT_EQ(xw_move_window(0, 0, 5, 5), -1);
  EXPECT_EQ(xw_raise_window(), -1);
}

TEST_F(Host, EventsMapToWindowNumbers) {
  xw_create_window(0, 0, 1016, 736, 40);       // window 0, slot 0
  xw_create_window(200, 200, 100, 100, 40);    // window 1, slot 1
  const int stray = xs_create_window(600, 400, 100, 100);  // a host slot of no entry
  ASSERT_EQ(stray, 2);
  uint8_t key = 0;
  int x, y, window;
  xw_next_event(&key, &x, &y, &window);
  window = 77;
  plat::mouse_press_at(form_, at(610, 410));
  EXPECT_EQ(xw_next_event(&key, &x, &y, &window), 0);
  EXPECT_EQ(window, 77);
  plat::mouse_release_at(form_, at(250, 260));  // released over window 1, reported in slot 2
  EXPECT_EQ(xw_next_event(&key, &x, &y, &window), 0);
  plat::mouse_press_at(form_, at(250, 260));
  EXPECT_EQ(xw_next_event(&key, &x, &y, &window), 3);
  EXPECT_EQ(window, 1);
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, 60);
  plat::mouse_release_at(form_, at(250, 260));
  xw_next_event(&key, &x, &y, &window);
  // Raised above window 1, the stray slot takes the click there.
  xs_select(stray);
  xs_raise_slot();
  xs_move_slot(150, 150, 300, 300);
  plat::mouse_press_at(form_, at(250, 260));
  EXPECT_EQ(xw_next_event(&key, &x, &y, &window), 0);
  plat::mouse_release_at(form_, at(250, 260));
  xw_next_event(&key, &x, &y, &window);
  const uint16_t keys[] = {0x04CD, 0x04CE, 0xFF21, 0xFF52, 0xFF53, 0xFF54, 0xFF60, 0xFFAB, 0xFFAE, 0xFFC5, 0xFFE1, 0xFFE2, 0xFF08, 0xFF09, 0x3042};
  const uint8_t bytes[] = {31, 30, 250, 242, 241, 243, 249, 43, 46, 231, 0, 0, 8, 9, 0x42};
  for (size_t i = 0; i < std::size(keys); ++i) {
    xw_map_key(keys[i], &key);
    EXPECT_EQ(key, bytes[i]) << std::hex << keys[i];
  }
}

TEST_F(Host, TextCell) {
  xw_create_window(0, 0, 200, 100, 0);
  xw_set_fg(156);
  xw_set_bg(40);
  EXPECT_EQ(xw_text_cell(0, 2, 3, "ab"), 0);
  const plat::Surface& s = *xs_slot_surface(0);
  int gold = 0, top = 100;
  for (int y = 50; y <= 65; ++y)
    for (int x = 16; x <= 31; ++x) {
      const uint32_t c = s.get(x, y);
      EXPECT_TRUE(c == 0 || c == 0xFFD700u) << x << "," << y;
      if (c == 0xFFD700u) {
        ++gold;
        top = std::min(top, y);
      }
    }
  EXPECT_GT(gold, 10);
  EXPECT_GE(top, 50);
  for (int y = 40; y < 80; ++y) EXPECT_EQ(s.get(32, y), 0xFFFAFAu);
  EXPECT_EQ(s.get(20, 49), 0xFFFAFAu);
  EXPECT_EQ(s.get(20, 66), 0xFFFAFAu);
  // Pixel text: the box from y - 14.
  EXPECT_EQ(xw_text(0, 100, 30, "c"), 0);
  EXPECT_EQ(s.get(100, 16), 0u);
  EXPECT_EQ(s.get(107, 31), 0u);
  EXPECT_EQ(s.get(100, 15), 0xFFFAFAu);
  EXPECT_EQ(s.get(108, 20), 0xFFFAFAu);
}

TEST_F(Host, WideEntry) {
  poll();  // the form shows at the first poll; its dialogs show with it
  const struct {
    const char* script;
    int len, pos;
    std::string want;
  } cases[] = {
      {utf8(u8"window 全角入力\nctl-type #1001 杭\nctl-click 入力\n"), 10, 0, std::string("杭") + std::string(8, '\0')},
      {utf8(u8"window 全角入力\nctl-set #1001 ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯ\nctl-click 入力\n"), 10, 0, "ＡＢＣＤＥ"},
      {utf8(u8"window 全角入力\nctl-type #1001 杭\nclose\n"), 10, 0, std::string("杭") + std::string(8, '\0')},
      {utf8(u8"window 全角入力\nctl-set #1001 ＡＢＣ\nkey Enter\n"), 6, 2, std::string("\0\0ＡＢ", 6)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_TRUE(plat::script_load_text(c.script, nullptr));
    char buf[16] = {};
    EXPECT_EQ(xs_edit_wide_buffer(0, 0, buf, c.len, c.pos), 0);
    EXPECT_EQ(std::string(buf, c.len), c.want);
    EXPECT_EQ(std::string(buf + c.len, sizeof buf - c.len), std::string(sizeof buf - c.len, '\0'));
    EXPECT_TRUE(g_script_errors.empty());
  }
  char big[600] = "kept";
  EXPECT_EQ(xs_edit_wide_buffer(0, 0, big, 512, 0), 0);  // no dialog: nothing waits for one
  EXPECT_EQ(xs_edit_wide_buffer(0, 0, big, 4, 5), 0);
  EXPECT_STREQ(big, "kept");
}

TEST_F(Host, MessageBoxAnswered) {
  poll();
  ASSERT_TRUE(plat::script_load_text(utf8(u8"expect-message 保存しました\nanswer OK\n"), nullptr));
  EXPECT_EQ(xs_message_box("保存しました"), 1);
  EXPECT_TRUE(g_script_errors.empty());
}

TEST_F(Host, ProgramRunsInTheFirstTick) {
  xs_reset_state();
  ASSERT_TRUE(plat::script_load_text("sleep 1300\nkey F10\n", nullptr));
  static bool ran;
  ran = false;
  char prog[] = "TORBELN", a[] = ":0", b[] = "5";
  char* argv[] = {prog, a, b, nullptr};
  EXPECT_EQ(xs_win_main(3, argv, [](int argc, char** args) {
              ran = argc == 3 && std::string(args[2]) == "5";
              xs_reset();
              xw_init();
              xw_create_window(0, 0, 1016, 736, 40);
              uint8_t key = 0;
              int x, y, w;
              for (int guard = 0; guard < 5000; ++guard)
                if (xw_next_event(&key, &x, &y, &w) == 1 && key == kXwF10) break;
              const plat::Rect r = plat::window_rect(xs_form());
              EXPECT_EQ(r.left, 4);
              EXPECT_EQ(r.width(), 1016);
              return 0;
            }),
            0);
  EXPECT_TRUE(ran);
  EXPECT_EQ(xs_form(), 0u);
  EXPECT_TRUE(g_script_errors.empty());
}

}  // namespace
