// Scroll bars of ordinary windows: their ranges and positions, their drawing in the non-client
// area, the mouse on them, and the scrolling of a window's client pixels.
#include "common/platform/scroll.h"

#include <algorithm>
#include <map>
#include <utility>

#include "common/platform/controls.h"
#include "common/platform/controls_internal.h"
#include "common/platform/dc.h"
#include "common/platform/display.h"

namespace plat {

namespace {

// Rectangles here are made with one constant and their arrows and thumb laid out by code that uses
// the other, so the two must agree.
static_assert(scroll_bar_size == ctlx::scroll_size, "a window's bars are drawn as scroll bar controls are");

// The setters keep min <= pos <= max. A new bar has the range 0..0 and so no thumb.
struct ScrollBar {
  int min = 0, max = 0, pos = 0;
};

// At most one thumb is dragged at a time, and window 0 means none. track_pos is kept apart from
// the bar's own pos, which only the program changes.
struct Drag {
  Hwnd window = 0;
  int which = bar::vert;
  int grab = 0;       // where in the thumb the mouse took it
  int track_pos = 0;  // the position while the thumb is dragged
};

struct ScrollScrollState {
  std::map<std::pair<Hwnd, int>, ScrollBar> bars;
  Drag drag;
};

ScrollScrollState& scroll_state() {
  static ScrollScrollState s;
  return s;
}

// Makes the bar with range 0..0 on first use. Any value but bar::vert means the horizontal bar.
// The reference stays good when other bars are added, as map entries do not move.
ScrollBar& bar_of(Hwnd h, int which) { return scroll_state().bars[{h, which == bar::vert ? bar::vert : bar::horz}]; }

uint32_t style_of(int which) { return which == bar::vert ? style::vscroll : style::hscroll; }

// The position is a parameter so that a bar can be laid out at a dragged position as well as at
// its stored one.
ctlx::ScrollGeom geom(Hwnd h, int which, int pos) {
  const ScrollBar& b = bar_of(h, which);
  // A range of one position leaves the bar without a thumb.
  return ctlx::scroll_layout(scroll_bar_rect(h, which), which == bar::vert, b.min, b.max, 0,
                             b.max > b.min ? pos : b.min);
}

void redraw(Hwnd h) {
  draw_scroll_bars(h);
  notify_windows_changed();
}

// Only the low 16 bits of the position travel: 300 arrives as 300, but -1 as 65535.
void scroll_bar_tell(Hwnd h, int which, uint32_t code, int pos) {
  WParam wp = (static_cast<WParam>(static_cast<uint16_t>(pos)) << 16) | code;
  send_message(h, which == bar::vert ? cm::vscroll : cm::hscroll, wp, 0);
}

}  // namespace

void set_scroll_range(Hwnd h, int which, int min, int max, bool draw) {
  if (!is_window(h)) return;
  ScrollBar& b = bar_of(h, which);
  b.min = min;
  // A max below min is raised to min, which gives a range of one position; clamp on the next line
  // also needs the bounds in order.
  b.max = std::max(min, max);
  // With the position at 80, a new range of 0..50 moves it to 50. The window gets no scroll
  // message about it.
  b.pos = std::clamp(b.pos, b.min, b.max);
  if (draw) redraw(h);
}

void scroll_range(Hwnd h, int which, int* min, int* max) {
  const ScrollBar& b = bar_of(h, which);
  if (min) *min = b.min;
  if (max) *max = b.max;
}

// Sends no cm::vscroll or cm::hscroll, so a window can call it while handling one of them.
int set_scroll_pos(Hwnd h, int which, int pos, bool draw) {
  if (!is_window(h)) return 0;
  ScrollBar& b = bar_of(h, which);
  int old = b.pos;
  b.pos = std::clamp(pos, b.min, b.max);
  if (draw) redraw(h);
  return old;
}

int scroll_pos(Hwnd h, int which) { return bar_of(h, which).pos; }

// For a client area of 200 by 100 at offset 4,20 the vertical bar runs from x 204 and from y 20 to
// 120; the horizontal one starts at y 120 and spans x 4 to 204.
Rect scroll_bar_rect(Hwnd h, int which) {
  if (!is_window(h) || !(window_style(h) & style_of(which))) return Rect{};
  Point o = client_offset(h);
  Rect c = client_rect(h).offset(o.x, o.y);
  if (which == bar::vert) return Rect{c.right, c.top, c.right + scroll_bar_size, c.bottom};
  return Rect{c.left, c.bottom, c.right, c.bottom + scroll_bar_size};
}

void draw_scroll_bars(Hwnd h) {
  Surface* s = window_surface(h);
  if (!s) return;
  Dc dc(*s);
  for (int which : {bar::vert, bar::horz}) {
    Rect r = scroll_bar_rect(h, which);
    if (r.empty()) continue;
    const Drag& d = scroll_state().drag;
    // During a drag the thumb follows the mouse even if the program does not take up the position.
    int pos = d.window == h && d.which == which ? d.track_pos : bar_of(h, which).pos;
    dc.set_clip(Region(r));  // the edges of its parts stay inside the bar
    ctlx::draw_scroll(dc, r, which == bar::vert, geom(h, which, pos), is_enabled(h));
  }
  // The corner filled next lies outside both bars, so the last bar's clip would hide it.
  dc.clear_clip();
  Rect v = scroll_bar_rect(h, bar::vert), hz = scroll_bar_rect(h, bar::horz);
  if (!v.empty() && !hz.empty()) dc.fill_rect(Rect{v.left, hz.top, v.right, hz.bottom}, Brush::solid(ctlx::face));
}

// A non-client press either scrolls by one step at once or starts a thumb drag. Moves, the release
// and a loss of capture matter only to the window whose thumb is held; for any other they return
// false and stay with the caller.
bool scroll_bar_mouse(Hwnd h, uint32_t kind, WParam, LParam lp) {
  ScrollScrollState& st = scroll_state();
  Point p{lo_word(static_cast<uint64_t>(lp)), hi_word(static_cast<uint64_t>(lp))};
  if (kind == msg::nc_left_down) {
    Rect wr = window_rect(h);
    Point at{p.x - wr.left, p.y - wr.top};  // within the outer rectangle
    for (int which : {bar::vert, bar::horz}) {
      Rect r = scroll_bar_rect(h, which);
      if (!r.contains(at.x, at.y)) continue;
      const ScrollBar& b = bar_of(h, which);
      ctlx::ScrollGeom g = geom(h, which, b.pos);
      bool v = which == bar::vert;
      int along = v ? at.y : at.x;
      if (g.up.contains(at.x, at.y)) {
        scroll_bar_tell(h, which, sb::line_up, b.pos);
      } else if (g.down.contains(at.x, at.y)) {
        scroll_bar_tell(h, which, sb::line_down, b.pos);
      } else if (g.thumb.contains(at.x, at.y)) {
        // The grab keeps the thumb from jumping to the pointer: with the thumb's start at 40 and a
        // press at 46 it is 6, and later moves take 6 off again.
        st.drag = Drag{h, which, along - (v ? g.thumb.top : g.thumb.left), b.pos};
        set_capture(h);
        return true;  // the end comes with the release
      } else if (!g.thumb.empty()) {
        scroll_bar_tell(h, which, along < (v ? g.thumb.top : g.thumb.left) ? sb::page_up : sb::page_down, b.pos);
      } else {
        // A bar without a thumb swallows a press on its track and sends nothing, not even
        // end_scroll.
        return true;
      }
      scroll_bar_tell(h, which, sb::end_scroll, 0);
      return true;
    }
    return false;
  }
  if (st.drag.window != h) return false;
  Drag& d = st.drag;
  switch (kind) {
    case msg::mouse_move: {
      // Moves come in client points while the bar's geometry is in window points, so the client
      // offset is added.
      Point o = client_offset(h);
      Point at{p.x + o.x, p.y + o.y};
      const ScrollBar& b = bar_of(h, d.which);
      bool v = d.which == bar::vert;
      ctlx::ScrollGeom g = geom(h, d.which, b.pos);
      int np = ctlx::scroll_pos_at(g, v, b.min, b.max, 0, (v ? at.y : at.x) - d.grab);
      // Small moves often give the same position; the program hears only of changes.
      if (np != d.track_pos) {
        // Stored before the redraw, which reads it to place the thumb.
        d.track_pos = np;
        redraw(h);
        scroll_bar_tell(h, d.which, sb::thumb_track, np);
      }
      return true;
    }
    case msg::left_up: {
      Drag done = d;
      // Cleared before the capture is released, so a capture_changed that this brings finds no
      // drag and does not act a second time. done keeps what the messages need.
      d = Drag{};
      release_capture();
      scroll_bar_tell(h, done.which, sb::thumb_position, done.track_pos);
      scroll_bar_tell(h, done.which, sb::end_scroll, 0);
      // After the messages, so the thumb shows the position the program has set; if it set none,
      // the thumb goes back to the old one.
      redraw(h);
      return true;
    }
    // Losing the capture drops the drag without thumb_position or end_scroll, and the thumb
    // returns to the stored position.
    case msg::capture_changed:
      d = Drag{};
      redraw(h);
      return true;
    default:
      return false;
  }
}

void scroll_window(Hwnd h, int dx, int dy, const Rect* area) {
  Surface* s = window_surface(h);
  if (!s) return;
  Rect c = client_rect(h);
  Rect a = area ? area->intersect(c) : c;
  if (a.empty()) return;
  Point o = client_offset(h);
  // For rows 0..100 and dy -10 the kept rows land at 0..90, read from 10..100, and the band
  // 90..100 is left to paint. A shift as large as the area keeps nothing.
  Rect moved = a.offset(dx, dy).intersect(a);  // where the kept pixels go
  if (!moved.empty()) {
    // Through a copy of the block, so overlapping source and target rows do not matter.
    int w = moved.width();
    std::vector<uint32_t> block(static_cast<size_t>(moved.width()) * moved.height());
    for (int y = moved.top; y < moved.bottom; ++y) {
      // Steps back by dx, dy to the source pixel, then adds the client offset, because the surface
      // covers the whole window.
      const uint32_t* src = s->pixels.data() + static_cast<size_t>(y - dy + o.y) * s->width + (moved.left - dx + o.x);
      std::copy_n(src, w, block.data() + static_cast<size_t>(y - moved.top) * w);
    }
    for (int y = moved.top; y < moved.bottom; ++y) {
      uint32_t* dst = s->pixels.data() + static_cast<size_t>(y + o.y) * s->width + (moved.left + o.x);
      std::copy_n(block.data() + static_cast<size_t>(y - moved.top) * w, w, dst);
    }
  }
  // The uncovered bands: above or below, then left or right of what was kept.
  if (moved.empty()) {
    invalidate_rect(h, a, true);
  } else {
    if (moved.top > a.top) invalidate_rect(h, Rect{a.left, a.top, a.right, moved.top}, true);
    if (moved.bottom < a.bottom) invalidate_rect(h, Rect{a.left, moved.bottom, a.right, a.bottom}, true);
    // The side bands take the full height, so a diagonal scroll may invalidate a corner twice.
    if (moved.left > a.left) invalidate_rect(h, Rect{a.left, a.top, moved.left, a.bottom}, true);
    if (moved.right < a.right) invalidate_rect(h, Rect{moved.right, a.top, a.right, a.bottom}, true);
  }
  notify_windows_changed();
}

// Also drops a drag in progress, but does not release the mouse capture.
void reset_scroll_bars() { scroll_state() = ScrollScrollState{}; }

}  // namespace plat
