// Scroll bars of ordinary windows: a window created with style::vscroll or style::hscroll has
// its bars in its non-client area (along the right and bottom edges of the client area), with
// a range and a position that the program sets. A press on an arrow, on the track or a drag
// of the thumb sends the window itself cm::vscroll or cm::hscroll (wp: the sb:: code in the
// low 16 bits, the thumb's position in the high 16 bits; lp 0), followed by sb::end_scroll.
// Scrolling moves the pixels of the client area and leaves the uncovered part to be painted.
#pragma once

#include "common/platform/geometry.h"
#include "common/platform/messages.h"
#include "common/platform/window.h"

namespace plat {

// Which bar.
namespace bar {
constexpr int horz = 0;
constexpr int vert = 1;
}  // namespace bar

// The range min..max and the position (kept inside the range) of a window's bar; redraw draws
// the bar at once. A range of one position (min == max) shows the bar without a thumb.
void set_scroll_range(Hwnd h, int which, int min, int max, bool redraw = true);
void scroll_range(Hwnd h, int which, int* min, int* max);
// Returns the position it replaces.
int set_scroll_pos(Hwnd h, int which, int pos, bool redraw = true);
int scroll_pos(Hwnd h, int which);

// The bar's rectangle within the window's outer rectangle; empty without that style.
Rect scroll_bar_rect(Hwnd h, int which);
// Draws the window's bars into its surface (the non-client painting calls it).
void draw_scroll_bars(Hwnd h);

// The mouse on the window's own bars, as the default handling passes it on: a non-client
// press (screen point) on a bar, and the moves and release of a thumb being dragged (client
// points, under capture). True when the message was a bar's.
bool scroll_bar_mouse(Hwnd h, uint32_t kind, WParam wp, LParam lp);

// Moves the pixels of the client area (or of area, in client pixels, clipped to the client)
// by dx, dy: what leaves the area is lost, what is uncovered is invalidated (erased first).
void scroll_window(Hwnd h, int dx, int dy, const Rect* area = nullptr);

// Forgets every bar (tests).
void reset_scroll_bars();

}  // namespace plat
