// Display: window contexts, frames and captions, the composed virtual screen, screenshots
// and the choice and hooks of the back end.
#include "common/platform/display.h"
#include "common/platform/mdi.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/platform/display_sdl.h"
#include "common/platform/headless.h"
#include "common/platform/messages.h"
#include "common/platform/png.h"
#include "common/platform/script.h"
#include "common/platform/scroll.h"

namespace plat {

namespace {

constexpr int kCaptionTextLeft = 6;
constexpr int kCloseBoxSize = 16;
constexpr int kCloseBoxMargin = 4;

struct DisplayState {
  DisplayKind kind = DisplayKind::none;
  std::string end_shot;        // VERTA_SCREENSHOT: native path written at the end
  bool end_shot_written = false;
  bool exit_hook = false;      // the exit handler is registered
  bool had_windows = false;
  Surface last_screen;         // the screen as last composed while windows were shown
  bool have_last = false;
  uint64_t last_serial = 0;    // the drawing serial when last_screen was composed
  Hwnd active = 0;             // the active window whose caption was drawn active
};

DisplayState& display_state() {
  static DisplayState s;
  return s;
}

Surface empty_surface;  // what contexts of no window draw on (never drawn: its area is empty)

// Copies src (at screen point at) onto dst (whose (0, 0) is screen point origin) inside clip
// (screen coordinates).
void blit(Surface& dst, Point origin, const Surface& src, Point at, const Rect& clip) {
  Rect r = Rect{at.x, at.y, at.x + src.width, at.y + src.height}.intersect(clip);
  r = r.intersect(Rect{origin.x, origin.y, origin.x + dst.width, origin.y + dst.height});
  for (int y = r.top; y < r.bottom; ++y) {
    const uint32_t* from = &src.pixels[static_cast<size_t>(y - at.y) * src.width + (r.left - at.x)];
    uint32_t* to = &dst.pixels[static_cast<size_t>(y - origin.y) * dst.width + (r.left - origin.x)];
    std::copy(from, from + r.width(), to);
  }
}

// Draws a window and its shown children, clipped to clip (screen coordinates).
void compose_window(Surface& dst, Point origin, Hwnd h, const Rect& clip) {
  Surface* s = window_surface(h);
  if (!s) return;
  Rect wr = window_rect(h);
  blit(dst, origin, *s, {wr.left, wr.top}, clip);
  Point co = client_offset(h);
  Rect cr = client_rect(h);
  Rect client = Rect{wr.left + co.x, wr.top + co.y, wr.left + co.x + cr.width(), wr.top + co.y + cr.height()};
  Rect inner = client.intersect(clip);
  if (inner.empty()) return;
  for (Hwnd c : child_windows(h))
    if (is_visible(c)) compose_window(dst, origin, c, inner);
}

// Whether the program has any top-level window left.
bool any_windows() { return !top_level_windows().empty(); }

void write_end_shot() {
  DisplayState& st = display_state();
  if (st.end_shot.empty() || st.end_shot_written) return;
  if (any_windows()) {
    st.last_screen = compose_screen();
    st.have_last = true;
  }
  if (!st.have_last) return;
  st.end_shot_written = true;
  if (!png_write(st.end_shot, st.last_screen))
    std::fprintf(stderr, "screenshot: cannot write %s\n", st.end_shot.c_str());
}

void on_exit() { write_end_shot(); }

// Captions show which window is active: when that changes, the two frames are drawn again.
void follow_activation() {
  DisplayState& st = display_state();
  Hwnd now = active_window();
  if (now == st.active) return;
  Hwnd before = st.active;
  st.active = now;
  for (Hwnd h : {before, now})
    if (h && is_window(h) && has_caption(window_style(h))) draw_window_frame(h);
}

// The screen as it stands, for the end screenshot.
void keep_screen() {
  DisplayState& st = display_state();
  st.last_screen = compose_screen();
  st.have_last = true;
  st.had_windows = true;
  st.last_serial = draw_serial();
}

// A shown window goes: what was drawn since the screen was last kept counts as a change, so
// a program that draws with no message loop (no paint, no other change) still leaves its
// last drawing in the end screenshot.
void on_window_leaving() {
  DisplayState& st = display_state();
  if (st.end_shot.empty() || st.end_shot_written || draw_serial() == st.last_serial) return;
  if (!screen_windows().empty()) keep_screen();
}

// The windows changed: keep the screen for the end screenshot, show it again.
void on_windows_changed() {
  DisplayState& st = display_state();
  follow_activation();
  if (!st.end_shot.empty() && !st.end_shot_written) {
    if (!screen_windows().empty()) {
      keep_screen();
    } else if (st.had_windows && !any_windows()) {
      write_end_shot();  // the last window went
    }
  }
  if (st.kind == DisplayKind::sdl) sdl_mark_dirty(false);
}

void on_drawn() {
  if (display_state().kind == DisplayKind::sdl) sdl_mark_dirty(true);
}

bool screenshot_hook(const std::string& path) { return screenshot_screen(path); }

}  // namespace

// ---- contexts ----

Dc window_client_dc(Hwnd h) {
  Surface* s = window_surface(h);
  if (!s) return Dc(empty_surface, Rect{});
  Point o = client_offset(h);
  Rect c = client_rect(h);
  return Dc(*s, Rect{o.x, o.y, o.x + c.width(), o.y + c.height()});
}

Dc window_dc(Hwnd h) {
  Surface* s = window_surface(h);
  if (!s) return Dc(empty_surface, Rect{});
  return Dc(*s);
}

// ---- frames ----

void draw_window_frame(Hwnd h) {
  Surface* s = window_surface(h);
  if (!s) return;
  uint32_t st = window_style(h);
  Point o = client_offset(h);
  Rect c = client_rect(h);
  Rect client{o.x, o.y, o.x + c.width(), o.y + c.height()};
  Dc dc(*s);
  // Only what lies outside the client: the program paints the client itself.
  Region outside = Region::unite(Region::unite(Region({0, 0, s->width, client.top}), Region({0, client.bottom, s->width, s->height})),
                                 Region::unite(Region({0, client.top, client.left, client.bottom}),
                                               Region({client.right, client.top, s->width, client.bottom})));
  dc.set_clip(outside);
  dc.fill_rect({0, 0, s->width, s->height}, Brush::solid(frame_face_colour));
  const bool captioned = has_caption(st) && client.top >= caption_height;
  if (captioned) {
    bool active = top_level_of(h) == active_window() && active_window() != 0;
    if (mdi_client_of(h)) active = active && mdi_is_active(h);  // one child of a client looks active
    Rect band{0, 0, s->width, caption_height};
    dc.fill_rect(band, Brush::solid(active ? caption_active_colour : caption_inactive_colour));
    int text_right = s->width - kCloseBoxMargin;
    if (st & style::sysmenu) {
      // The close box: a raised face with a cross.
      Rect box{s->width - kCloseBoxMargin - kCloseBoxSize, (caption_height - kCloseBoxSize) / 2, 0, 0};
      box.right = box.left + kCloseBoxSize;
      box.bottom = box.top + kCloseBoxSize;
      dc.fill_rect(box, Brush::solid(frame_face_colour));
      dc.select_pen(Pen::solid(0, 2));
      dc.move_to(box.left + 4, box.top + 4);
      dc.line_to(box.right - 5, box.bottom - 5);
      dc.move_to(box.right - 5, box.top + 4);
      dc.line_to(box.left + 4, box.bottom - 5);
      text_right = box.left - kCloseBoxMargin;
    }
    Dc text(*s, Rect{0, 0, std::max(0, text_right), caption_height});
    text.set_bk_mode(BkMode::transparent);
    text.set_text_colour(caption_text_colour);
    text.text_out(kCaptionTextLeft, (caption_height - text.text_metrics().height) / 2, window_title(h));
  }
  // The border goes around the client area with its scroll bars.
  Rect framed = client;
  if (st & style::vscroll) framed.right += scroll_bar_size;
  if (st & style::hscroll) framed.bottom += scroll_bar_size;
  if (framed.left > 0 || framed.right < s->width || framed.bottom < s->height || (framed.top > 0 && !captioned)) {
    // The border: one line around the client area.
    dc.select_pen(Pen::solid(frame_line_colour));
    dc.select_brush(Brush::none());
    dc.rectangle({framed.left - 1, framed.top - 1, framed.right + 1, framed.bottom + 1});
  }
  draw_scroll_bars(h);
  draw_serial_bump();
}

Rect close_box_rect(Hwnd h) {
  uint32_t st = window_style(h);
  Rect wr = window_rect(h);
  if (!(st & style::caption) || !(st & style::sysmenu) || client_offset(h).y < caption_height) return Rect{};
  int left = wr.width() - kCloseBoxMargin - kCloseBoxSize, top = (caption_height - kCloseBoxSize) / 2;
  return Rect{left, top, left + kCloseBoxSize, top + kCloseBoxSize}.offset(wr.left, wr.top);
}

// ---- the screen ----

Surface compose_screen() {
  Surface screen(screen_width(), screen_height(), desktop_colour);
  Rect all{0, 0, screen.width, screen.height};
  for (Hwnd h : screen_windows()) compose_window(screen, {0, 0}, h, all);
  return screen;
}

Surface capture_window(Hwnd h) {
  Surface* s = window_surface(h);
  if (!s) return Surface();
  Rect wr = window_rect(h);
  Surface out(s->width, s->height);
  compose_window(out, {wr.left, wr.top}, h, wr);
  return out;
}

bool screenshot_screen(const std::string& path) { return png_write(path, compose_screen()); }

bool screenshot_window(Hwnd h, const std::string& path) {
  Surface s = capture_window(h);
  if (s.width == 0 || s.height == 0) return false;
  return png_write(path, s);
}

// ---- the back end ----

DisplayKind display_start() {
  DisplayState& st = display_state();
  if (st.kind != DisplayKind::none) return st.kind;
  // Touch the window state first so that it outlives the exit handler registered below.
  (void)top_level_windows();
  st.kind = DisplayKind::headless;
  if (!headless_mode() && sdl_open()) st.kind = DisplayKind::sdl;
  DisplayHooks hooks;
  hooks.windows_changed = on_windows_changed;
  hooks.window_leaving = on_window_leaving;
  hooks.nc_paint = draw_window_frame;
  set_display_hooks(hooks);
  set_draw_listener(on_drawn);
  script_set_screenshot_hook(screenshot_hook);
  const char* shot = std::getenv("VERTA_SCREENSHOT");
  st.end_shot = shot ? shot : "";
  st.end_shot_written = false;
  st.had_windows = false;
  st.have_last = false;
  if (!st.end_shot.empty() && !st.exit_hook) {
    std::atexit(on_exit);
    st.exit_hook = true;
  }
  return st.kind;
}

DisplayKind display_kind() { return display_state().kind; }

void display_present() {
  if (display_state().kind == DisplayKind::sdl) sdl_present();
}

void display_present_changed() {
  if (display_state().kind == DisplayKind::sdl) sdl_present_changed();
}

void display_pump() {
  if (display_state().kind != DisplayKind::sdl) return;
  sdl_poll();
  sdl_present();
}

void display_take_focus() {
  if (display_state().kind == DisplayKind::sdl) sdl_take_focus();
}

void display_stop() {
  DisplayState& st = display_state();
  if (st.kind == DisplayKind::sdl) sdl_close();
  set_display_hooks(DisplayHooks{});
  set_draw_listener(nullptr);
  st.kind = DisplayKind::none;
  st.active = 0;
  st.end_shot.clear();
  st.last_screen = Surface();
  st.have_last = false;
  st.had_windows = false;
}

}  // namespace plat
