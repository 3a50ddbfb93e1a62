// Framework drawing: the palette, the drawing state and its pen and brush caches, the clip,
// and the line and shape primitives.
#include "common/framework/fw_draw.h"

#include <vector>

#include "common/framework/fw_slots.h"
#include "common/framework/fw_text.h"
#include "common/platform/display.h"

namespace {

// Draws lines and filled shapes into the current slot's window in colours of a fixed palette. The
// setters only change the shared g_draw; each primitive then converts its framework points to
// device points, takes a context from line_dc or fill_dc, draws and releases it. Both contexts
// start from fw_primitive_dc, which applies the XOR mode and clip anew, so a changed setting shows
// from the next primitive on. fw_init prepares fonts, pen and brush before drawing, and fw_end
// drops them and closes the slots.
struct PaletteEntry {
  uint8_t r, g, b;
};

// The fixed palette; no setting changes it.
constexpr PaletteEntry kPalette[kFwPaletteSize] = {
    {0, 0, 0},       {255, 255, 255}, {255, 128, 128}, {191, 191, 101}, {226, 226, 116}, {0, 255, 128},
    {128, 255, 255}, {0, 128, 255},   {255, 128, 192}, {255, 128, 255}, {255, 0, 0},     {255, 255, 128},
    {128, 255, 0},   {192, 220, 192}, {0, 255, 255},   {164, 200, 240}, {128, 128, 192}, {255, 0, 255},
    {128, 64, 64},   {255, 255, 0},   {0, 255, 0},     {0, 128, 128},   {0, 64, 128},    {128, 128, 255},
    {128, 0, 64},    {255, 0, 128},   {128, 0, 0},     {255, 128, 0},   {0, 128, 0},     {0, 128, 64},
    {0, 0, 255},     {0, 0, 64},      {128, 0, 128},   {128, 0, 255},   {64, 0, 0},      {128, 64, 0},
    {0, 64, 0},      {0, 64, 64},     {0, 0, 128},     {160, 160, 160}, {64, 0, 64},     {64, 0, 128},
    {128, 128, 0},   {128, 128, 64},  {128, 128, 128}, {64, 128, 128},  {192, 192, 192}, {64, 64, 64},
};

// fw_draw_state hands out a reference to this object, so code elsewhere can change it without
// passing through the setters and their wrapping.
FwDrawState g_draw;

// n mod m, never negative: a negative colour number must not index before the palette.
int16_t wrap(int n, int m) { return static_cast<int16_t>(((n % m) + m) % m); }

// Device point of framework point (x, y) of the current slot.
plat::Point device(int16_t x, int16_t y) { return {fw_x(x), fw_y(y)}; }

// points must hold 2 * n values. A null pointer or an n of zero or less gives an empty vector,
// which the callers treat as nothing to draw.
std::vector<plat::Point> device_points(int n, const int16_t* points) {
  std::vector<plat::Point> pts;
  if (n <= 0 || !points) return pts;
  pts.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) pts.push_back(device(points[2 * i], points[2 * i + 1]));
  return pts;
}

// A primitive's context with the pen of the current colour.
plat::Dc line_dc() {
  plat::Dc dc = fw_primitive_dc();
  dc.select_pen(fw_pen(g_draw.colour));
  return dc;
}

// A filled shape's context: the current colour's brush, the context's own black pen.
plat::Dc fill_dc() {
  plat::Dc dc = fw_primitive_dc();
  dc.select_brush(fw_brush(g_draw.colour));
  return dc;
}

// The bounding box of the ellipse centred on device point c (halves rounded toward zero).
plat::Rect ellipse_box(plat::Point c, int16_t w, int16_t h) {
  // Each half is truncated separately, so an odd size loses a pixel: w = 5 reaches from c.x - 2 to
  // c.x + 2, a box 4 wide.
  return {c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2};
}

}  // namespace

FwDrawState& fw_draw_state() { return g_draw; }

void fw_reset_draw_state() { g_draw = FwDrawState{}; }

uint32_t fw_palette_rgb(int n) {
  // Entry 50 becomes 2 and -1 becomes 47, so the index stays inside the table.
  const PaletteEntry& e = kPalette[wrap(n, kFwPaletteSize)];
  return plat::rgb(e.r, e.g, e.b);
}

// Colours, line style, XOR mode and clip are not touched here, so values set earlier stay in
// force.
int16_t fw_init() {
  g_draw.cell_width = kFwCellWidth;
  g_draw.cell_height = kFwCellHeight;
  g_draw.font_width = kFwCellWidth;
  g_draw.font_height = kFwCellHeight;
  fw_make_font(g_draw.font_width, g_draw.font_height);
  fw_make_cell_font();
  // Called to fill the cache; the returned pen is not needed. The brush below is primed the same
  // way.
  fw_pen(g_draw.colour);
  fw_brush(g_draw.bkcolour);
  for (int i = 0; i < kFwSavedBitmaps; ++i) g_draw.saved[i] = SavedBitmap{};
  return 0;
}

int16_t fw_end() {
  // The number must go back to -1 together with the pen. Otherwise fw_pen would take the emptied
  // pen for a cached one when the same colour is asked for again.
  g_draw.pen_colour = -1;
  g_draw.pen = plat::Pen{};
  g_draw.brush_colour = -1;
  g_draw.brush = plat::Brush{};
  g_draw.font.reset();
  g_draw.cell_font.reset();
  if (g_draw.clip_on) {
    g_draw.clip = plat::Region{};
    g_draw.clip_on = 0;  // never draw through a region that is gone
  }
  for (int i = 0; i < kFwSavedBitmaps; ++i)
    if (g_draw.saved[i].in_use != -1) g_draw.saved[i] = SavedBitmap{};
  for (int16_t slot = 0; slot < kFwSlotCount; ++slot) fw_close_window(slot);
  return 0;
}

int16_t fw_set_colour(int16_t n) { return g_draw.colour = wrap(n, kFwPaletteSize); }

int16_t fw_set_bkcolour(int16_t n) { return g_draw.bkcolour = wrap(n, kFwPaletteSize); }

int16_t fw_set_line_style(int16_t n) { return g_draw.line_style = wrap(n, kFwLineStyles); }

int16_t fw_set_xor(int16_t flag) {
  g_draw.xor_mode = flag != 0 ? 1 : 0;
  return 0;
}

int16_t fw_colour() { return g_draw.colour; }
int16_t fw_bkcolour() { return g_draw.bkcolour; }
int16_t fw_xor_mode() { return g_draw.xor_mode; }
int16_t fw_current_slot() { return fw_state().current; }

// The cache holds one pen, so alternating between two colours makes a new one each time. The
// setters store 0 to 47, so a number from them cannot match the -1 of an empty cache.
plat::Pen fw_pen(int16_t n) {
  if (n != g_draw.pen_colour) {
    g_draw.pen = plat::Pen::solid(fw_palette_rgb(n), 1);
    g_draw.pen_colour = n;
  }
  return g_draw.pen;
}

// fw_init primes this cache with the background colour, while filled shapes ask for the drawing
// colour; the first fill makes a new brush if the two differ.
plat::Brush fw_brush(int16_t n) {
  if (n != g_draw.brush_colour) {
    g_draw.brush = plat::Brush::solid(fw_palette_rgb(n));
    g_draw.brush_colour = n;
  }
  return g_draw.brush;
}

plat::Dc fw_get_dc() { return plat::window_client_dc(fw_hwnd(fw_state().current)); }

int16_t fw_release_dc(plat::Dc&) { return 0; }

plat::Dc fw_primitive_dc() {
  plat::Dc dc = fw_get_dc();
  dc.set_bk_mode(plat::BkMode::transparent);
  dc.set_mix(g_draw.xor_mode ? plat::Mix::xor_pen : plat::Mix::copy);
  if (g_draw.clip_on) dc.set_clip(g_draw.clip);
  // With the winding rule, an area that a polygon encloses twice in the same direction stays
  // filled; the alternate rule would leave a hole there.
  dc.set_fill_rule(plat::FillRule::winding);
  return dc;
}

int16_t fw_clip(int16_t on, int16_t x, int16_t y, int16_t w, int16_t h) {
  // The old clip goes first, so that a call with on other than 1 leaves clipping off.
  g_draw.clip = plat::Region{};
  g_draw.clip_on = 0;
  if (on == 1) {
    // Only y is converted; x is already a device coordinate. The conversion is done once, so the
    // clip stays the same device rectangle even if another slot becomes current.
    int top = fw_y(static_cast<int16_t>(y + h));
    g_draw.clip = plat::Region(plat::Rect{x, top, x + w, top + h});
    g_draw.clip_on = 1;
  }
  return 0;
}

int16_t fw_line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  plat::Dc dc = line_dc();
  plat::Point a = device(x1, y1), b = device(x2, y2);
  dc.move_to(a.x, a.y);
  dc.line_to(b.x, b.y);
  fw_release_dc(dc);
  return 0;
}

int16_t fw_segments(int16_t n, const int16_t* points) {
  // n counts lines, not points: n = 3 reads 6 points, that is 12 values.
  std::vector<plat::Point> pts = device_points(2 * n, points);
  plat::Dc dc = line_dc();
  for (size_t i = 0; i + 1 < pts.size(); i += 2) {
    dc.move_to(pts[i].x, pts[i].y);
    dc.line_to(pts[i + 1].x, pts[i + 1].y);
  }
  fw_release_dc(dc);
  return 0;
}

int16_t fw_polyline(int16_t n, const int16_t* points) {
  std::vector<plat::Point> pts = device_points(n, points);
  if (pts.empty()) return 0;
  plat::Dc dc = line_dc();
  dc.polyline(pts.data(), pts.size());
  fw_release_dc(dc);
  return 0;
}

namespace {
// The five points of a box: (X, Y), (X + w, Y), (X + w, Y - h), (X, Y - h), back to (X, Y).
void box_points(int16_t x, int16_t y, int16_t w, int16_t h, plat::Point out[5]) {
  // Only the corner is converted; w and h are then device pixels, with h going up. A corner at
  // device (100, 300) with w = 20 and h = 10 gives the opposite corner (120, 290).
  plat::Point p = device(x, y);
  out[0] = p;
  out[1] = {p.x + w, p.y};
  out[2] = {p.x + w, p.y - h};
  out[3] = {p.x, p.y - h};
  out[4] = p;
}
}  // namespace

int16_t fw_box(int16_t x, int16_t y, int16_t w, int16_t h) {
  plat::Point pts[5];
  box_points(x, y, w, h, pts);
  plat::Dc dc = line_dc();
  // A polyline does not close itself, so the repeated first point draws the left edge.
  dc.polyline(pts, 5);
  fw_release_dc(dc);
  return 0;
}

int16_t fw_fill_box(int16_t x, int16_t y, int16_t w, int16_t h) {
  plat::Point pts[5];
  box_points(x, y, w, h, pts);
  plat::Dc dc = fill_dc();
  dc.polygon(pts, 5);
  fw_release_dc(dc);
  return 0;
}

int16_t fw_fill_polygon(int16_t n, const int16_t* points) {
  // 199 points is the largest polygon drawn; a larger one is dropped whole, not cut short.
  if (n >= kFwMaxPolygonPoints) return 0;
  std::vector<plat::Point> pts = device_points(n, points);
  if (pts.empty()) return 0;
  plat::Dc dc = fill_dc();
  dc.polygon(pts.data(), pts.size());
  fw_release_dc(dc);
  return 0;
}

int16_t fw_arc(int16_t x, int16_t y, int16_t w, int16_t h) {
  plat::Rect box = ellipse_box(device(x, y), w, h);
  plat::Point top{device(x, y).x, box.top};  // starts and ends at the top: the whole outline
  plat::Dc dc = line_dc();
  dc.arc(box, top, top);
  fw_release_dc(dc);
  return 0;
}

int16_t fw_ellipse(int16_t x, int16_t y, int16_t w, int16_t h) {
  plat::Dc dc = fill_dc();
  dc.ellipse(ellipse_box(device(x, y), w, h));
  fw_release_dc(dc);
  return 0;
}

int16_t fw_framed_box(int16_t x, int16_t y, int16_t w, int16_t h) {
  // Unlike ellipse_box, this keeps odd sizes whole: x = 100, y = 50, w = 21, h = 11 gives left 90,
  // right 111, top 44 and bottom 55.
  int left = x - w / 2, bottom = y + h / 2;
  plat::Rect r{left, bottom - h, left + w, bottom};
  plat::Dc dc = fill_dc();
  dc.rectangle(r);
  dc.select_pen(fw_pen(g_draw.colour));  // the black outline drawn over in the colour
  // Without the empty brush the second rectangle would fill the inside again, and in XOR mode that
  // would undo the first fill.
  dc.select_brush(plat::Brush::none());
  dc.rectangle(r);
  fw_release_dc(dc);
  return 0;
}

int16_t fw_fill_rect0(int16_t x, int16_t y, int16_t w, int16_t h) {
  plat::Point p = device(x, y);
  // Taken from fw_get_dc and not fw_primitive_dc, which is what keeps XOR mode and clip out. The
  // brush is made on the spot, so the cached one stays.
  plat::Dc dc = fw_get_dc();
  dc.fill_rect(plat::Rect{p.x, p.y, p.x + w, p.y + h}, plat::Brush::solid(fw_palette_rgb(0)));
  fw_release_dc(dc);
  return 0;
}
