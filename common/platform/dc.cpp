// Device contexts: the rasteriser behind the drawing primitives (lines, shapes, fills, text,
// block copies and pictures) over one 32-bit surface.
#include "common/platform/dc.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace plat {

namespace {

constexpr uint32_t kRgbMask = 0xFFFFFF;
constexpr double kPi = 3.14159265358979323846;
constexpr double kEps = 1e-9;

std::atomic<uint64_t> g_draw_serial{0};
void (*g_draw_listener)() = nullptr;

struct Dashes {
  int count;
  int len[6];
};

// The on and off lengths of a styled pen; count 0 for solid.
Dashes dashes(PenStyle s) {
  switch (s) {
    case PenStyle::dash: return {2, {18, 6}};
    case PenStyle::dot: return {2, {3, 3}};
    case PenStyle::dash_dot: return {4, {9, 6, 3, 6}};
    case PenStyle::dash_dot_dot: return {6, {9, 3, 3, 3, 3, 3}};
    default: return {0, {}};
  }
}

// True when the pixel at phase k of a styled pen is on.
bool dash_on(const Dashes& d, int k) {
  int period = 0;
  for (int i = 0; i < d.count; ++i) period += d.len[i];
  k %= period;
  for (int i = 0; i < d.count; ++i) {
    if (k < d.len[i]) return i % 2 == 0;
    k -= d.len[i];
  }
  return true;
}

bool hatch_bit(Hatch h, int x, int y) {
  x &= 7;
  y &= 7;
  switch (h) {
    case Hatch::horizontal: return y == 0;
    case Hatch::vertical: return x == 0;
    case Hatch::fdiagonal: return x == y;
    case Hatch::bdiagonal: return x + y == 7;
    case Hatch::cross: return x == 0 || y == 0;
    case Hatch::diagcross: return x == y || x + y == 7;
  }
  return false;
}

uint32_t mix_pixel(uint32_t d, uint32_t c, Mix m) {
  switch (m) {
    case Mix::copy: return c & kRgbMask;
    case Mix::xor_pen: return (d ^ c) & kRgbMask;
    case Mix::not_dst: return ~d & kRgbMask;
  }
  return d;
}

uint32_t rop_pixel(uint32_t d, uint32_t s, uint32_t p, Rop r) {
  switch (r) {
    case Rop::src_copy: return s & kRgbMask;
    case Rop::src_invert: return (d ^ s) & kRgbMask;
    case Rop::src_and: return d & s & kRgbMask;
    case Rop::src_paint: return (d | s) & kRgbMask;
    case Rop::not_src_copy: return ~s & kRgbMask;
    case Rop::dst_invert: return ~d & kRgbMask;
    case Rop::pat_copy: return p & kRgbMask;
    case Rop::pat_invert: return (d ^ p) & kRgbMask;
    case Rop::blackness: return 0;
    case Rop::whiteness: return kRgbMask;
  }
  return d;
}

// Rectangles of a minus b (at most four, none empty).
void subtract(const Rect& a, const Rect& b, std::vector<Rect>& out) {
  Rect c = a.intersect(b);
  if (c.empty()) {
    out.push_back(a);
    return;
  }
  if (a.top < c.top) out.push_back({a.left, a.top, a.right, c.top});
  if (c.bottom < a.bottom) out.push_back({a.left, c.bottom, a.right, a.bottom});
  if (a.left < c.left) out.push_back({a.left, c.top, c.left, c.bottom});
  if (c.right < a.right) out.push_back({c.right, c.top, a.right, c.bottom});
}

// A set of pixels gathered before drawing, so that a pixel that one primitive covers twice
// (the round ends of a wide polyline) is drawn once and XOR does not cancel itself.
class PixelSet {
 public:
  explicit PixelSet(const Rect& bounds) : b_(bounds) {
    if (b_.empty()) b_ = Rect{};
    bits_.assign(static_cast<size_t>(b_.width()) * static_cast<size_t>(b_.height()), 0);
  }
  void add(int x, int y) {
    if (b_.contains(x, y)) bits_[idx(x, y)] = 1;
  }
  bool has(int x, int y) const { return b_.contains(x, y) && bits_[idx(x, y)]; }
  // A round dot of diameter w centred on pixel (x, y) (for an even w, on its top-left corner).
  void dot(int x, int y, int w) {
    if (w <= 1) {
      add(x, y);
      return;
    }
    double r = w / 2.0;
    double shift = (w % 2 == 0) ? 0.5 : 0.0;
    int lo = -(w / 2), hi = (w - 1) / 2;
    for (int dy = lo; dy <= hi; ++dy)
      for (int dx = lo; dx <= hi; ++dx) {
        double fx = dx + shift, fy = dy + shift;
        if (fx * fx + fy * fy <= r * r + kEps) add(x + dx, y + dy);
      }
  }
  template <class F>
  void each(F f) const {
    for (int y = b_.top; y < b_.bottom; ++y)
      for (int x = b_.left; x < b_.right; ++x)
        if (bits_[idx(x, y)]) f(x, y);
  }

 private:
  size_t idx(int x, int y) const {
    return static_cast<size_t>(y - b_.top) * static_cast<size_t>(b_.width()) + static_cast<size_t>(x - b_.left);
  }
  Rect b_;
  std::vector<uint8_t> bits_;
};

// Calls f(x, y) for every pixel of the line from a to b except b (Bresenham: along the
// longer axis one pixel a step, the other coordinate rounded, halves away from a).
template <class F>
void line_pixels(Point a, Point b, F f) {
  int dx = b.x - a.x, dy = b.y - a.y;
  int adx = std::abs(dx), ady = std::abs(dy);
  int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  if (adx >= ady) {
    for (int i = 0; i < adx; ++i) {
      long long q = (2LL * i * ady + adx) / (2LL * adx);
      f(a.x + sx * i, a.y + sy * static_cast<int>(q));
    }
  } else {
    for (int i = 0; i < ady; ++i) {
      long long q = (2LL * i * adx + ady) / (2LL * ady);
      f(a.x + sx * static_cast<int>(q), a.y + sy * i);
    }
  }
}

struct FPoint {
  double x, y;
};

// Horizontal spans of a filled ellipse: for each row of box, the first and last column
// (last < first when the row is empty). A pixel is inside when its centre is.
struct EllipseSpans {
  int top = 0;
  std::vector<std::pair<int, int>> rows;

  EllipseSpans(double cx, double cy, double ra, double rb, int top_row, int bottom_row) : top(top_row) {
    for (int y = top_row; y < bottom_row; ++y) {
      std::pair<int, int> span{1, 0};
      if (ra > 0 && rb > 0) {
        double dy = (y + 0.5 - cy) / rb;
        if (std::fabs(dy) <= 1 + kEps) {
          double half = ra * std::sqrt(std::max(0.0, 1 - dy * dy));
          // Centres exactly on the outline stay out, so that no row pokes out of its neighbours.
          span.first = static_cast<int>(std::ceil(cx - half - 0.5 + kEps));
          span.second = static_cast<int>(std::floor(cx + half - 0.5 - kEps));
        }
      }
      rows.push_back(span);
    }
  }
  bool has(int x, int y) const {
    if (y < top || y >= top + static_cast<int>(rows.size())) return false;
    const auto& s = rows[static_cast<size_t>(y - top)];
    return x >= s.first && x <= s.second;
  }
};

}  // namespace

uint64_t draw_serial() { return g_draw_serial.load(std::memory_order_relaxed); }
void draw_serial_bump() {
  g_draw_serial.fetch_add(1, std::memory_order_relaxed);
  if (g_draw_listener) g_draw_listener();
}
void set_draw_listener(void (*listener)()) { g_draw_listener = listener; }

// ---- regions ----

Region::Region(const Rect& r) {
  if (!r.empty()) rects_.push_back(r);
}

Region Region::intersect(const Region& a, const Region& b) {
  Region out;
  for (const Rect& ra : a.rects_)
    for (const Rect& rb : b.rects_) {
      Rect c = ra.intersect(rb);
      if (!c.empty()) out.rects_.push_back(c);
    }
  return out;
}

Region Region::unite(const Region& a, const Region& b) {
  Region out = a;
  for (const Rect& rb : b.rects_) {
    std::vector<Rect> pieces{rb};
    for (const Rect& ra : a.rects_) {  // keep the rectangles apart so no pixel is in two
      std::vector<Rect> next;
      for (const Rect& p : pieces) subtract(p, ra, next);
      pieces.swap(next);
    }
    out.rects_.insert(out.rects_.end(), pieces.begin(), pieces.end());
  }
  return out;
}

Region Region::offset(int dx, int dy) const {
  Region out = *this;
  for (Rect& r : out.rects_) r = r.offset(dx, dy);
  return out;
}

bool Region::contains(int x, int y) const {
  for (const Rect& r : rects_)
    if (r.contains(x, y)) return true;
  return false;
}

Rect Region::bounds() const {
  if (rects_.empty()) return {};
  Rect b = rects_[0];
  for (const Rect& r : rects_) {
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

// ---- the rasteriser ----

// Raster operations of a context in device coordinates.
struct DcRaster {
  Dc& dc;
  int ox, oy;  // device to surface

  explicit DcRaster(Dc& d) : dc(d), ox(d.area_.left), oy(d.area_.top) {}

  bool visible(int x, int y) const {
    int sx = x + ox, sy = y + oy;
    for (const Rect& r : dc.clip_rects_)
      if (r.contains(sx, sy)) return true;
    return false;
  }
  // Bounds of the clip in device coordinates.
  Rect clip_bounds() const {
    if (dc.clip_rects_.empty()) return {};
    Rect b = dc.clip_rects_[0];
    for (const Rect& r : dc.clip_rects_) {
      b.left = std::min(b.left, r.left);
      b.top = std::min(b.top, r.top);
      b.right = std::max(b.right, r.right);
      b.bottom = std::max(b.bottom, r.bottom);
    }
    return b.offset(-ox, -oy);
  }
  uint32_t& at(int x, int y) const {
    return dc.surf_->pixels[static_cast<size_t>(y + oy) * static_cast<size_t>(dc.surf_->width) +
                            static_cast<size_t>(x + ox)];
  }
  void put(int x, int y, uint32_t c, Mix m) const {
    if (!visible(x, y)) return;
    uint32_t& p = at(x, y);
    p = mix_pixel(p, c, m);
  }

  // The brush's colour at a device pixel; false where a hatched brush leaves the pixel alone.
  bool brush_colour(const Brush& b, int x, int y, uint32_t* c) const {
    switch (b.style) {
      case BrushStyle::solid: *c = b.colour; return true;
      case BrushStyle::null: return false;
      case BrushStyle::hatched:
        if (hatch_bit(b.hatch, x, y)) {
          *c = b.colour;
          return true;
        }
        if (dc.bk_mode_ == BkMode::opaque) {
          *c = dc.bk_colour_;
          return true;
        }
        return false;
    }
    return false;
  }

  // Columns x0 to x1 - 1 of row y, with a brush or one colour, inside the clip.
  template <class F>
  void span(int y, int x0, int x1, F pixel) const {
    if (x1 <= x0) return;
    int sy = y + oy;
    for (const Rect& r : dc.clip_rects_) {
      if (sy < r.top || sy >= r.bottom) continue;
      int a = std::max(x0 + ox, r.left), b = std::min(x1 + ox, r.right);
      for (int sx = a; sx < b; ++sx) pixel(sx - ox, y);
    }
  }
  void brush_span(int y, int x0, int x1, const Brush& b, Mix m) const {
    if (b.style == BrushStyle::null) return;
    span(y, x0, x1, [&](int x, int yy) {
      uint32_t c;
      if (brush_colour(b, x, yy, &c)) {
        uint32_t& p = at(x, yy);
        p = mix_pixel(p, c, m);
      }
    });
  }
  void brush_rect(const Rect& r, const Brush& b, Mix m) const {
    Rect v = r.intersect(clip_bounds());
    for (int y = v.top; y < v.bottom; ++y) brush_span(y, v.left, v.right, b, m);
  }

  int pen_width() const { return std::max(1, dc.pen_.width); }
  bool wide() const { return pen_width() > 1; }

  // A thin line with the pen, the end pixel not drawn; styled pens go on from the phase.
  void thin_line(Point a, Point b) {
    const Pen& pen = dc.pen_;
    if (pen.style == PenStyle::null) return;
    Dashes d = (pen.style == PenStyle::solid) ? Dashes{0, {}} : dashes(pen.style);
    line_pixels(a, b, [&](int x, int y) {
      if (d.count == 0 || dash_on(d, dc.style_phase_)) {
        put(x, y, pen.colour, dc.mix_);
      } else if (dc.bk_mode_ == BkMode::opaque) {
        put(x, y, dc.bk_colour_, dc.mix_);
      }
      if (d.count) ++dc.style_phase_;
    });
  }

  // The bounds a wide stroke through pts can touch, cut to the clip.
  Rect stroke_bounds(const Point* pts, size_t n) const {
    int w = pen_width();
    Rect b{pts[0].x, pts[0].y, pts[0].x + 1, pts[0].y + 1};
    for (size_t i = 0; i < n; ++i) {
      b.left = std::min(b.left, pts[i].x);
      b.top = std::min(b.top, pts[i].y);
      b.right = std::max(b.right, pts[i].x + 1);
      b.bottom = std::max(b.bottom, pts[i].y + 1);
    }
    b = {b.left - w, b.top - w, b.right + w, b.bottom + w};
    return b.intersect(clip_bounds());
  }

  // A wide stroke through n points (closed when asked), round ends and joins, each pixel
  // drawn once.
  void wide_stroke(const Point* pts, size_t n, bool closed) {
    if (dc.pen_.style == PenStyle::null || n == 0) return;
    int w = pen_width();
    PixelSet set(stroke_bounds(pts, n));
    size_t segs = closed ? n : n - 1;
    for (size_t i = 0; i < segs; ++i) {
      Point a = pts[i], b = pts[(i + 1) % n];
      line_pixels(a, b, [&](int x, int y) { set.dot(x, y, w); });
      set.dot(b.x, b.y, w);
    }
    if (n == 1) set.dot(pts[0].x, pts[0].y, w);
    set.each([&](int x, int y) { put(x, y, dc.pen_.colour, dc.mix_); });
  }

  void stroke(const Point* pts, size_t n, bool closed) {
    if (n < 2) return;
    if (wide()) {
      wide_stroke(pts, n, closed);
      return;
    }
    size_t segs = closed ? n : n - 1;
    for (size_t i = 0; i < segs; ++i) thin_line(pts[i], pts[(i + 1) % n]);
  }

  // Fills a polygon (device coordinates, possibly fractional) with the brush: a pixel is
  // inside when its centre is, by the fill rule.
  void fill_polygon(const std::vector<FPoint>& pts, const Brush& br, Mix m, FillRule rule) const {
    if (pts.size() < 3 || br.style == BrushStyle::null) return;
    double miny = pts[0].y, maxy = pts[0].y;
    for (const FPoint& p : pts) {
      miny = std::min(miny, p.y);
      maxy = std::max(maxy, p.y);
    }
    Rect cb = clip_bounds();
    int y0 = std::max(cb.top, static_cast<int>(std::floor(miny)) - 1);
    int y1 = std::min(cb.bottom, static_cast<int>(std::ceil(maxy)) + 1);
    std::vector<std::pair<double, int>> xs;
    size_t n = pts.size();
    for (int y = y0; y < y1; ++y) {
      double yc = y + 0.5;
      xs.clear();
      for (size_t i = 0; i < n; ++i) {
        const FPoint& a = pts[i];
        const FPoint& b = pts[(i + 1) % n];
        if (a.y == b.y) continue;
        bool down = a.y < b.y;
        double lo = down ? a.y : b.y, hi = down ? b.y : a.y;
        if (yc < lo || yc >= hi) continue;
        double x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
        xs.push_back({x, down ? 1 : -1});
      }
      std::sort(xs.begin(), xs.end(), [](const auto& p, const auto& q) { return p.first < q.first; });
      int wind = 0;
      for (size_t i = 0; i + 1 < xs.size(); ++i) {
        wind = (rule == FillRule::winding) ? wind + xs[i].second : (wind ^ 1);
        if (wind == 0) continue;
        int a = static_cast<int>(std::ceil(xs[i].first - 0.5));
        int b = static_cast<int>(std::ceil(xs[i + 1].first - 0.5));
        brush_span(y, a, b, br, m);
      }
    }
  }

  // The outline of the ellipse in box for the pen: per row, the outer span and the inner
  // span (inside the outline); the outline is outer less inner. Spans are worked out as
  // intervals, so a huge ellipse costs its rows, not its area.
  struct Ring {
    int top = 0;
    std::vector<std::pair<int, int>> outer, inner;
    const std::pair<int, int>& o(int y) const { return outer[static_cast<size_t>(y - top)]; }
    const std::pair<int, int>& i(int y) const { return inner[static_cast<size_t>(y - top)]; }
  };
  Ring ellipse_ring(const Rect& box) const {
    int w = pen_width();
    double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    double ra = box.width() / 2.0, rb = box.height() / 2.0;
    Ring ring;
    ring.top = box.top - w;
    int bottom = box.bottom + w;
    if (w <= 1) {
      EllipseSpans e(cx, cy, ra, rb, ring.top - 1, bottom + 1);
      for (int y = ring.top; y < bottom; ++y) {
        const auto& r = e.rows[static_cast<size_t>(y - e.top)];
        const auto& p = e.rows[static_cast<size_t>(y - 1 - e.top)];
        const auto& q = e.rows[static_cast<size_t>(y + 1 - e.top)];
        ring.outer.push_back(r);
        // A pixel is inside the outline when the rows above and below have it too.
        ring.inner.push_back({std::max({p.first, q.first, r.first + 1}), std::min({p.second, q.second, r.second - 1})});
      }
    } else {
      double out = (w - 1) / 2.0, in = (w + 1) / 2.0;
      EllipseSpans outer(cx, cy, ra + out, rb + out, ring.top, bottom);
      EllipseSpans inner(cx, cy, ra - in, rb - in, ring.top, bottom);
      ring.outer = outer.rows;
      ring.inner = inner.rows;
    }
    return ring;
  }

  // The outline pixels of a ring inside the clip, as a set.
  PixelSet ring_pixels(const Ring& ring) const {
    int rows = static_cast<int>(ring.outer.size());
    Rect b = Rect{-(1 << 30), ring.top, 1 << 30, ring.top + rows}.intersect(clip_bounds());
    int l = b.right, r = b.left;  // the columns the outline reaches in those rows
    for (int y = b.top; y < b.bottom; ++y) {
      l = std::min(l, ring.o(y).first);
      r = std::max(r, ring.o(y).second + 1);
    }
    PixelSet set(Rect{l, b.top, r, b.bottom}.intersect(b));
    for (int y = b.top; y < b.bottom; ++y) {
      auto [a, z] = ring.o(y);
      auto [ia, iz] = ring.i(y);
      auto add = [&](int from, int to) {  // columns from .. to inclusive, inside the clip
        for (int x = std::max(from, b.left); x <= std::min(to, b.right - 1); ++x) set.add(x, y);
      };
      if (ia > iz || iz < a || ia > z) {
        add(a, z);
      } else {
        add(a, ia - 1);
        add(iz + 1, z);
      }
    }
    return set;
  }
};

// ---- the context ----

Dc::Dc(Surface& s) : Dc(s, Rect{0, 0, s.width, s.height}) {}

Dc::Dc(Surface& s, const Rect& area) : surf_(&s), area_(area) { update_clip(); }

Dc::Dc(const Bitmap& b) : surf_(nullptr) {
  if (b.share()) {
    keep_ = b.share();
  } else {
    keep_ = std::make_shared<Surface>();
  }
  surf_ = keep_.get();
  area_ = {0, 0, surf_->width, surf_->height};
  update_clip();
}

void Dc::update_clip() {
  clip_rects_.clear();
  Rect base = area_.intersect(Rect{0, 0, surf_->width, surf_->height});
  if (base.empty()) return;
  if (!clip_) {
    clip_rects_.push_back(base);
    return;
  }
  for (const Rect& r : clip_->rects()) {
    Rect c = r.offset(area_.left, area_.top).intersect(base);
    if (!c.empty()) clip_rects_.push_back(c);
  }
}

Pen Dc::select_pen(const Pen& p) { return std::exchange(pen_, p); }
Brush Dc::select_brush(const Brush& b) { return std::exchange(brush_, b); }
Font Dc::select_font(const Font& f) { return std::exchange(font_, f); }

Bitmap Dc::select_bitmap(const Bitmap& b) {
  Bitmap old(keep_);
  keep_ = b.share() ? b.share() : std::make_shared<Surface>();
  surf_ = keep_.get();
  area_ = {0, 0, surf_->width, surf_->height};
  update_clip();
  return old;
}

void Dc::set_clip(const Region& r) {
  clip_ = r;
  update_clip();
}

void Dc::clear_clip() {
  clip_.reset();
  update_clip();
}

void Dc::intersect_clip(const Rect& r) {
  clip_ = clip_ ? Region::intersect(*clip_, Region(r)) : Region(r);
  update_clip();
}

void Dc::set_pixel(int x, int y, uint32_t c) {
  Point d = to_device({x, y});
  DcRaster(*this).put(d.x, d.y, c, Mix::copy);
  draw_serial_bump();
}

uint32_t Dc::get_pixel(int x, int y) const {
  Point d = to_device({x, y});
  int sx = d.x + area_.left, sy = d.y + area_.top;
  if (!area_.contains(sx, sy)) return 0;
  return surf_->get(sx, sy);
}

void Dc::move_to(int x, int y) {
  pos_ = {x, y};
  style_phase_ = 0;
}

void Dc::line_to(int x, int y) {
  DcRaster r(*this);
  Point pts[2] = {to_device(pos_), to_device({x, y})};
  r.stroke(pts, 2, false);
  pos_ = {x, y};
  draw_serial_bump();
}

void Dc::polyline(const Point* pts, size_t n) {
  if (n < 2) return;
  std::vector<Point> dev(n);
  for (size_t i = 0; i < n; ++i) dev[i] = to_device(pts[i]);
  int saved = std::exchange(style_phase_, 0);
  DcRaster(*this).stroke(dev.data(), n, false);
  style_phase_ = saved;
  draw_serial_bump();
}

void Dc::polygon(const Point* pts, size_t n) {
  if (n < 2) return;
  std::vector<Point> dev(n);
  std::vector<FPoint> fp(n);
  for (size_t i = 0; i < n; ++i) {
    dev[i] = to_device(pts[i]);
    fp[i] = {static_cast<double>(dev[i].x), static_cast<double>(dev[i].y)};
  }
  DcRaster r(*this);
  r.fill_polygon(fp, brush_, mix_, fill_rule_);
  int saved = std::exchange(style_phase_, 0);
  r.stroke(dev.data(), n, true);
  style_phase_ = saved;
  draw_serial_bump();
}

namespace {
Rect normalized(Point a, Point b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}
}  // namespace

void Dc::rectangle(const Rect& lr) {
  Rect r = normalized(to_device({lr.left, lr.top}), to_device({lr.right, lr.bottom}));
  if (r.empty()) return;
  DcRaster ras(*this);
  if (pen_.style == PenStyle::null) {
    ras.brush_rect({r.left, r.top, r.right - 1, r.bottom - 1}, brush_, mix_);
  } else {
    ras.brush_rect({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, brush_, mix_);
    Point pts[4] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
    int saved = std::exchange(style_phase_, 0);
    if (r.width() == 1 || r.height() == 1) {  // a single row or column: one line, both ends
      Point a = pts[0], b = pts[2];
      if (r.width() == 1) ++b.y; else ++b.x;
      Point seg[2] = {a, b};
      ras.stroke(seg, 2, false);
    } else {
      ras.stroke(pts, 4, true);
    }
    style_phase_ = saved;
  }
  draw_serial_bump();
}

void Dc::ellipse(const Rect& lr) {
  Rect r = normalized(to_device({lr.left, lr.top}), to_device({lr.right, lr.bottom}));
  bool nopen = pen_.style == PenStyle::null;
  if (nopen) r = {r.left, r.top, r.right - 1, r.bottom - 1};
  if (r.empty()) return;
  DcRaster ras(*this);
  double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
  EllipseSpans fill(cx, cy, r.width() / 2.0, r.height() / 2.0, r.top, r.bottom);
  if (nopen) {
    for (int y = r.top; y < r.bottom; ++y) {
      const auto& s = fill.rows[static_cast<size_t>(y - r.top)];
      ras.brush_span(y, s.first, s.second + 1, brush_, mix_);
    }
  } else {
    DcRaster::Ring ring = ras.ellipse_ring(r);
    Rect cb = ras.clip_bounds();
    int y0 = std::max(cb.top, ring.top), y1 = std::min(cb.bottom, ring.top + static_cast<int>(ring.inner.size()));
    for (int y = y0; y < y1; ++y) {
      auto [a, z] = ring.i(y);
      if (y >= r.top && y < r.bottom) {  // the inside of the outline, within the filled shape
        const auto& f = fill.rows[static_cast<size_t>(y - r.top)];
        ras.brush_span(y, std::max(a, f.first), std::min(z, f.second) + 1, brush_, mix_);
      }
    }
    PixelSet outline = ras.ring_pixels(ring);
    outline.each([&](int x, int y) { ras.put(x, y, pen_.colour, mix_); });
  }
  draw_serial_bump();
}

void Dc::arc(const Rect& box, Point start, Point end) {
  if (pen_.style == PenStyle::null) return;
  Rect r = normalized(to_device({box.left, box.top}), to_device({box.right, box.bottom}));
  if (r.empty()) return;
  Point s = to_device(start), e = to_device(end);
  double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
  double as = std::atan2(-(s.y - cy), s.x - cx);
  double ae = std::atan2(-(e.y - cy), e.x - cx);
  double sweep = std::fmod(ae - as + 4 * kPi, 2 * kPi);
  if (sweep < 1e-12) sweep = 2 * kPi;
  DcRaster ras(*this);
  PixelSet outline = ras.ring_pixels(ras.ellipse_ring(r));
  outline.each([&](int x, int y) {
    double a = std::atan2(-(y + 0.5 - cy), x + 0.5 - cx);
    double off = std::fmod(a - as + 4 * kPi, 2 * kPi);
    if (off <= sweep + 1e-9) ras.put(x, y, pen_.colour, mix_);
  });
  draw_serial_bump();
}

void Dc::fill_rect(const Rect& lr, const Brush& b) {
  Point a = to_device({lr.left, lr.top}), c = to_device({lr.right, lr.bottom});
  DcRaster(*this).brush_rect({a.x, a.y, c.x, c.y}, b, Mix::copy);
  draw_serial_bump();
}

void Dc::pattern_fill(const Rect& lr, Rop rop) {
  Point a = to_device({lr.left, lr.top}), c = to_device({lr.right, lr.bottom});
  DcRaster ras(*this);
  Rect v = Rect{a.x, a.y, c.x, c.y}.intersect(ras.clip_bounds());
  bool needs_brush = rop == Rop::pat_copy || rop == Rop::pat_invert;
  if (needs_brush && brush_.style == BrushStyle::null) return;
  for (int y = v.top; y < v.bottom; ++y)
    ras.span(y, v.left, v.right, [&](int x, int yy) {
      uint32_t p = 0;
      if (needs_brush && !ras.brush_colour(brush_, x, yy, &p)) return;
      uint32_t& d = ras.at(x, yy);
      d = rop_pixel(d, 0, p, rop);
    });
  draw_serial_bump();
}

// ---- text ----

Size Dc::text_extent(std::string_view sjis) const { return {font_.text_width(sjis), font_.metrics().height}; }

void Dc::text_out(int x, int y, std::string_view sjis) {
  Point d = to_device({x, y});
  DcRaster ras(*this);
  if (bk_mode_ == BkMode::opaque) {
    Size ext = text_extent(sjis);
    double angle = font_.desc().escapement / 10.0 * kPi / 180.0;
    double ux = std::cos(angle), uy = -std::sin(angle);  // along the text
    double vx = -uy, vy = ux;                           // down the cell
    std::vector<FPoint> cell = {
        {static_cast<double>(d.x), static_cast<double>(d.y)},
        {d.x + ux * ext.cx, d.y + uy * ext.cx},
        {d.x + ux * ext.cx + vx * ext.cy, d.y + uy * ext.cx + vy * ext.cy},
        {d.x + vx * ext.cy, d.y + vy * ext.cy},
    };
    ras.fill_polygon(cell, Brush::solid(bk_colour_), Mix::copy, FillRule::winding);
  }
  font_.render(sjis, d.x, d.y, [&](int px, int py) { ras.put(px, py, text_colour_, Mix::copy); });
  draw_serial_bump();
}

// ---- blocks and pictures ----

namespace {

// Source pixel (device point of src) or 0 outside its area.
uint32_t source_pixel(const Dc& src, int x, int y) {
  int sx = x + src.area().left, sy = y + src.area().top;
  if (!src.area().contains(sx, sy)) return 0;
  return src.surface().get(sx, sy);
}

// Maps destination index i (0 .. n-1) of a stretch of n onto a source of m (both positive),
// mirrored when asked.
int stretch_index(int i, int n, int m, bool mirror) {
  int k = static_cast<int>(((2LL * i + 1) * m) / (2LL * n));
  return mirror ? m - 1 - k : k;
}

// Combines a block read from the source (v's size, rows top to bottom) into the pixels of v
// that the clip lets through, with the raster operation and, for the pattern ones, the brush.
void put_block(DcRaster& ras, const Brush& brush, Rect v, const std::vector<uint32_t>& block, Rop rop) {
  for (int yy = v.top; yy < v.bottom; ++yy)
    ras.span(yy, v.left, v.right, [&](int xx, int y2) {
      uint32_t p = 0;
      if ((rop == Rop::pat_copy || rop == Rop::pat_invert) && !ras.brush_colour(brush, xx, y2, &p)) return;
      uint32_t& px = ras.at(xx, y2);
      px = rop_pixel(px, block[static_cast<size_t>(y2 - v.top) * v.width() + (xx - v.left)], p, rop);
    });
  draw_serial_bump();
}

}  // namespace

void Dc::copy_from(int x, int y, int w, int h, const Dc& src, int sx, int sy, Rop rop) {
  if (w <= 0 || h <= 0) return;
  Point d = to_device({x, y});
  Point s = src.to_device({sx, sy});
  DcRaster ras(*this);
  Rect v = Rect{d.x, d.y, d.x + w, d.y + h}.intersect(ras.clip_bounds());
  if (v.empty()) return;
  // Read the whole source block first: source and destination may overlap.
  std::vector<uint32_t> block(static_cast<size_t>(v.width()) * static_cast<size_t>(v.height()));
  for (int yy = v.top; yy < v.bottom; ++yy)
    for (int xx = v.left; xx < v.right; ++xx)
      block[static_cast<size_t>(yy - v.top) * v.width() + (xx - v.left)] =
          source_pixel(src, s.x + (xx - d.x), s.y + (yy - d.y));
  put_block(ras, brush_, v, block, rop);
}

void Dc::stretch_from(int x, int y, int w, int h, const Dc& src, int sx, int sy, int sw, int sh, Rop rop) {
  if (w == 0 || h == 0 || sw == 0 || sh == 0) return;
  Point d = to_device({x, y});
  Point s = src.to_device({sx, sy});
  Rect dr = normalized(d, {d.x + w, d.y + h});
  Rect sr = normalized(s, {s.x + sw, s.y + sh});
  bool mirror_x = (w < 0) != (sw < 0), mirror_y = (h < 0) != (sh < 0);
  DcRaster ras(*this);
  Rect v = dr.intersect(ras.clip_bounds());
  if (v.empty()) return;
  std::vector<uint32_t> block(static_cast<size_t>(v.width()) * static_cast<size_t>(v.height()));
  for (int yy = v.top; yy < v.bottom; ++yy) {
    int ty = sr.top + stretch_index(yy - dr.top, dr.height(), sr.height(), mirror_y);
    for (int xx = v.left; xx < v.right; ++xx) {
      int tx = sr.left + stretch_index(xx - dr.left, dr.width(), sr.width(), mirror_x);
      block[static_cast<size_t>(yy - v.top) * v.width() + (xx - v.left)] = source_pixel(src, tx, ty);
    }
  }
  put_block(ras, brush_, v, block, rop);
}

bool Dc::draw_dib(int x, int y, const Dib& dib) {
  if (!dib.valid()) return false;
  int h = std::abs(dib.height);
  return stretch_dib(x, y, dib.width, h, dib);
}

bool Dc::stretch_dib(int x, int y, int w, int h, const Dib& dib) {
  if (!dib.valid()) return false;
  int pw = dib.width, ph = std::abs(dib.height);
  if (w == 0 || h == 0 || pw == 0 || ph == 0) return true;
  Point d = to_device({x, y});
  Rect dr = normalized(d, {d.x + w, d.y + h});
  bool mirror_x = w < 0, mirror_y = h < 0;
  DcRaster ras(*this);
  Rect v = dr.intersect(ras.clip_bounds());
  for (int yy = v.top; yy < v.bottom; ++yy) {
    int py = stretch_index(yy - dr.top, dr.height(), ph, mirror_y);
    ras.span(yy, v.left, v.right, [&](int xx, int y2) {
      int px = stretch_index(xx - dr.left, dr.width(), pw, mirror_x);
      ras.at(xx, y2) = dib.pixel(px, py);
    });
  }
  draw_serial_bump();
  return true;
}

}  // namespace plat
