// Device contexts: a drawing state (pen, brush, font, colours, mix mode, clip, origins) over
// one surface, and the primitives the programs draw with, with the pixel rules of the
// platform they were made for: the end pixel of a line is not drawn, rectangles and
// ellipses exclude their right and bottom edges, XOR drawn twice restores every byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "common/platform/bitmap.h"
#include "common/platform/font.h"
#include "common/platform/geometry.h"
#include "common/platform/surface.h"

namespace plat {

// Pen styles. The dashed ones are drawn 1 pixel wide, in pixels on and off: dash 18 6,
// dot 3 3, dash-dot 9 6 3 6, dash-dot-dot 9 3 3 3 3 3; the gaps take the background colour
// in the opaque background mode.
enum class PenStyle : uint8_t { solid, dash, dot, dash_dot, dash_dot_dot, null };

struct Pen {
  PenStyle style = PenStyle::solid;
  int width = 1;  // pixels (0 counts as 1); a wider pen is always solid, with round ends
  uint32_t colour = 0;

  static Pen solid(uint32_t c, int w = 1) { return {PenStyle::solid, w, c}; }
  static Pen styled(PenStyle s, uint32_t c) { return {s, 1, c}; }
  static Pen none() { return {PenStyle::null, 1, 0}; }
};

enum class BrushStyle : uint8_t { solid, hatched, null };
// Hatches of 8 x 8 pixels: fdiagonal runs from top-left to bottom-right (\), bdiagonal
// from bottom-left to top-right (/).
enum class Hatch : uint8_t { horizontal, vertical, fdiagonal, bdiagonal, cross, diagcross };

struct Brush {
  BrushStyle style = BrushStyle::solid;
  Hatch hatch = Hatch::horizontal;
  uint32_t colour = 0xFFFFFF;

  static Brush solid(uint32_t c) { return {BrushStyle::solid, Hatch::horizontal, c}; }
  static Brush hatched(Hatch h, uint32_t c) { return {BrushStyle::hatched, h, c}; }
  static Brush none() { return {BrushStyle::null, Hatch::horizontal, 0}; }
};

// A region: a union of rectangles.
class Region {
 public:
  Region() = default;  // empty
  explicit Region(const Rect& r);

  static Region intersect(const Region& a, const Region& b);
  static Region unite(const Region& a, const Region& b);
  Region offset(int dx, int dy) const;

  bool empty() const { return rects_.empty(); }
  bool contains(int x, int y) const;
  Rect bounds() const;
  const std::vector<Rect>& rects() const { return rects_; }

 private:
  std::vector<Rect> rects_;  // none of them empty
};

// How a pen or brush colour combines with the pixel: copy it, XOR it in, or invert the pixel.
enum class Mix : uint8_t { copy, xor_pen, not_dst };
enum class BkMode : uint8_t { transparent, opaque };
enum class FillRule : uint8_t { alternate, winding };

// Raster operations of block copies and pattern fills: S source, D destination, P brush.
enum class Rop : uint8_t {
  src_copy,      // S
  src_invert,    // D ^ S
  src_and,       // D & S
  src_paint,     // D | S
  not_src_copy,  // ~S
  dst_invert,    // ~D
  pat_copy,      // P
  pat_invert,    // D ^ P
  blackness,     // 0
  whiteness,     // all ones
};

struct Size {
  int cx = 0;
  int cy = 0;
  bool operator==(const Size&) const = default;
};

// A device context. Device coordinates count from the top-left of the context's area; a
// logical point maps to device point p - window origin + viewport origin (one logical unit
// is one pixel). A fresh context has a black 1-pixel pen, a white brush, the default font,
// black text on an opaque white background, copy mix, alternate fill, no clip.
class Dc {
 public:
  // A context over the whole of s.
  explicit Dc(Surface& s);
  // A context over area (surface coordinates) of s; nothing is drawn outside it.
  Dc(Surface& s, const Rect& area);
  // A memory context with b selected (it keeps b alive).
  explicit Dc(const Bitmap& b);

  Surface& surface() const { return *surf_; }
  const Rect& area() const { return area_; }

  // Objects; each returns the one it replaces.
  Pen select_pen(const Pen& p);
  Brush select_brush(const Brush& b);
  Font select_font(const Font& f);
  // Draws from now on on b, over the whole of it (memory contexts).
  Bitmap select_bitmap(const Bitmap& b);
  const Pen& pen() const { return pen_; }
  const Brush& brush() const { return brush_; }
  const Font& font() const { return font_; }

  void set_mix(Mix m) { mix_ = m; }
  Mix mix() const { return mix_; }
  void set_text_colour(uint32_t c) { text_colour_ = c & 0xFFFFFF; }
  uint32_t text_colour() const { return text_colour_; }
  void set_bk_colour(uint32_t c) { bk_colour_ = c & 0xFFFFFF; }
  uint32_t bk_colour() const { return bk_colour_; }
  void set_bk_mode(BkMode m) { bk_mode_ = m; }
  BkMode bk_mode() const { return bk_mode_; }
  void set_fill_rule(FillRule r) { fill_rule_ = r; }
  FillRule fill_rule() const { return fill_rule_; }

  // Clip region in device coordinates; drawing stays inside it and inside the area.
  void set_clip(const Region& r);
  void clear_clip();
  // The clip becomes its intersection with r (device coordinates; with no clip, r).
  void intersect_clip(const Rect& r);
  const std::optional<Region>& clip() const { return clip_; }

  void set_viewport_origin(Point p) { viewport_ = p; }
  void set_window_origin(Point p) { window_ = p; }
  Point viewport_origin() const { return viewport_; }
  Point window_origin() const { return window_; }
  Point to_device(Point p) const { return {p.x - window_.x + viewport_.x, p.y - window_.y + viewport_.y}; }
  Point to_logical(Point p) const { return {p.x + window_.x - viewport_.x, p.y + window_.y - viewport_.y}; }

  // Pixels (logical coordinates). set_pixel copies, whatever the mix; get_pixel of a point
  // outside the area or the surface is 0.
  void set_pixel(int x, int y, uint32_t c);
  uint32_t get_pixel(int x, int y) const;

  // Lines with the pen. line_to draws from the current position to (x, y), not drawing
  // the end pixel, and makes (x, y) current. A polyline is the same through n points.
  void move_to(int x, int y);
  Point position() const { return pos_; }
  void line_to(int x, int y);
  void polyline(const Point* pts, size_t n);

  // Closed shapes: filled with the brush by the fill rule, outlined with the pen (the
  // outline of a polygon runs through every vertex).
  void polygon(const Point* pts, size_t n);
  // Columns left to right - 1, rows top to bottom - 1; with the null pen one pixel less to
  // the right and below.
  void rectangle(const Rect& r);
  // The ellipse inscribed in r (right and bottom edges excluded).
  void ellipse(const Rect& r);
  // Part of the outline of the ellipse in box, counter-clockwise from the ray towards start
  // to the ray towards end (the whole outline when they point the same way).
  void arc(const Rect& box, Point start, Point end);
  // Fills r with b (whatever the mix and the pen).
  void fill_rect(const Rect& r, const Brush& b);
  // r combined with the current brush by rop (pat_copy, pat_invert, dst_invert,
  // blackness, whiteness).
  void pattern_fill(const Rect& r, Rop rop);

  // Text (Shift-JIS) in the selected font with the top-left of its cell at (x, y): the glyphs
  // in the text colour, and with the opaque background mode the cells in the background
  // colour first. Text is drawn whatever the mix.
  void text_out(int x, int y, std::string_view sjis);
  Size text_extent(std::string_view sjis) const;
  TextMetrics text_metrics() const { return font_.metrics(); }

  // Block copies: the w x h block at (sx, sy) of src onto (x, y) (logical points of each
  // context), combined by rop. Source pixels outside src's area read as 0.
  void copy_from(int x, int y, int w, int h, const Dc& src, int sx, int sy, Rop rop = Rop::src_copy);
  // The sw x sh block of src stretched to w x h (each pixel takes its nearest source pixel);
  // a negative width or height on one side only mirrors.
  void stretch_from(int x, int y, int w, int h, const Dc& src, int sx, int sy, int sw, int sh,
                    Rop rop = Rop::src_copy);

  // Pictures, copied as they are (whatever the mix), inside the clip: unscaled with the
  // top-left at (x, y), or the whole picture stretched to w x h. False for an invalid one.
  bool draw_dib(int x, int y, const Dib& dib);
  bool stretch_dib(int x, int y, int w, int h, const Dib& dib);

 private:
  friend struct DcRaster;
  void update_clip();

  Surface* surf_;
  std::shared_ptr<Surface> keep_;  // the selected bitmap of a memory context
  Rect area_;
  std::vector<Rect> clip_rects_;  // effective clip in surface coordinates
  std::optional<Region> clip_;

  Pen pen_;
  Brush brush_;
  Font font_;
  Mix mix_ = Mix::copy;
  uint32_t text_colour_ = 0;
  uint32_t bk_colour_ = 0xFFFFFF;
  BkMode bk_mode_ = BkMode::opaque;
  FillRule fill_rule_ = FillRule::alternate;
  Point viewport_;
  Point window_;
  Point pos_;
  int style_phase_ = 0;  // where a styled pen's pattern stands along the current path
};

// A counter that every primitive that may change pixels advances: the display shows the
// screen again when it moves.
uint64_t draw_serial();
void draw_serial_bump();
// A function called after each primitive (the display's repaint); nullptr for none.
void set_draw_listener(void (*listener)());

}  // namespace plat
