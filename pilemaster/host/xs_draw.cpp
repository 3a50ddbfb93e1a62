// Form host drawing services: colour numbers, the screen font, text, rectangles, lines, one-bit
// patterns and their bitmap file, and the placing of windows.
#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "common/platform/dc.h"
#include "common/platform/files.h"
#include "common/platform/font.h"
#include "pilemaster/host/xs_colours.h"
#include "pilemaster/host/xs_internal.h"

namespace {

constexpr const char* kFonts[] = {"8x16",       "vrb-30", "vrb-35",   "10x20", "6x12", "7x13",
                                  "olglyph-19", "vg-20",  "vgb-31",   "vri-30", "serifi10", "6x9",
                                  "6x10",       "7x14",   "sub",      "vgi-25", "8x13"};
constexpr int kTextHeight = 16;
constexpr int kTextRise = 14;  // the text's top lies this far above the y it is given

const plat::Font& screen_font() {
  static const plat::Font f(plat::FontDesc{kTextHeight, 0, 0, 400, false, plat::Pitch::fixed, "ＭＳ ゴシック"});
  return f;
}

// The kept part of the surface a target argument names, grown to cover need; null when that
// slot is not in use.
plat::Bitmap* target_room(int target, const plat::Rect& need) {
  XsState& s = xs_state();
  return xs_slot_room(target == 0 ? s.current_window : s.current_pixmap, need);
}

// The rectangle that holds the points; empty for none.
plat::Rect bounds_of(const std::vector<plat::Point>& pts) {
  if (pts.empty()) return {};
  plat::Rect b{pts[0].x, pts[0].y, pts[0].x + 1, pts[0].y + 1};
  for (const plat::Point& p : pts)
    b = {std::min(b.left, p.x), std::min(b.top, p.y), std::max(b.right, p.x + 1), std::max(b.bottom, p.y + 1)};
  return b;
}

// One-pixel lines through the points in the foreground. A part of the surface that is not
// kept takes no drawing, but the drawing is still counted as one, as the display expects of
// every drawing call (it shows the screen again after one).
int draw_points(int target, const std::vector<plat::Point>& pts) {
  plat::Bitmap* img = target_room(target, bounds_of(pts));
  if (!img) return -1;
  if (img->empty()) {
    if (pts.size() >= 2) plat::draw_serial_bump();
  } else {
    plat::Dc dc(*img);
    dc.select_pen(plat::Pen::solid(xs_colour(xs_state().fg)));
    dc.polyline(pts.data(), pts.size());
  }
  xs_changed();
  return 0;
}

// Pixel value of pattern bit (px, py) in X bitmap order (leftmost pixel in bit 0).
bool pattern_bit(const uint8_t* bits, int row_bytes, int px, int py) {
  return (bits[py * row_bytes + px / 8] >> (px % 8)) & 1;
}

void put_le(std::vector<uint8_t>& out, size_t at, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

bool xs_tracing() {
  const char* v = std::getenv("VERTA_TRACE");
  return v != nullptr && std::strcmp(v, "1") == 0;
}

void xs_trace(const char* fmt, ...) {
  if (!xs_tracing()) return;
  va_list args;
  va_start(args, fmt);
  std::vfprintf(stdout, fmt, args);
  va_end(args);
  std::fflush(stdout);
}

uint32_t xs_colour(int n) {
  if (n < 0 || n >= kXsColourCount) return 0;
  const XsRgb& c = xs_colour_table(xs_state().table)[n];
  return plat::rgb(c.r, c.g, c.b);
}

int xs_font_number() { return xs_state().font; }

void xs_changed() {
  if (xs_state().form) plat::invalidate(xs_state().form, false);
}

void xs_compose() {
  XsState& s = xs_state();
  plat::Surface* surf = plat::window_surface(s.form);
  if (!surf) return;
  const plat::Point off = plat::client_offset(s.form);
  const plat::Rect client = plat::client_rect(s.form).offset(off.x, off.y).intersect({0, 0, surf->width, surf->height});
  for (int y = client.top; y < client.bottom; ++y)
    std::fill_n(&surf->pixels[static_cast<size_t>(y) * surf->width + client.left], client.width(), 0u);
  for (int n : s.z) {
    const XsSlot& slot = s.slots[n];
    if (!slot.drawn) continue;  // nothing drawn yet: the slot shows nothing
    const plat::Surface* img = slot.image.surface();
    const int kept_w = img ? img->width : 0, kept_h = img ? img->height : 0;
    // The window's part of its surface, clipped to the client area; black beyond the part kept.
    const plat::Rect dst = plat::Rect{slot.x, slot.y, slot.x + std::min(slot.w, slot.image_w), slot.y + std::min(slot.h, slot.image_h)}
                               .offset(off.x, off.y)
                               .intersect(client);
    const int left = dst.left - off.x - slot.x;  // the surface's column at dst.left
    const int kept = std::clamp(kept_w - left, 0, dst.width());
    for (int y = dst.top; y < dst.bottom; ++y) {
      const int row = y - off.y - slot.y;
      uint32_t* to = &surf->pixels[static_cast<size_t>(y) * surf->width + dst.left];
      const int copied = row < kept_h ? kept : 0;
      if (copied > 0) std::copy_n(&img->pixels[static_cast<size_t>(row) * kept_w + left], copied, to);
      std::fill(to + copied, to + dst.width(), 0u);
    }
  }
  plat::validate(s.form);
  plat::notify_windows_changed();
}

int xs_set_fg(int n) {
  xs_state().fg = n;
  return 0;
}

int xs_set_text_fg(int n) {
  xs_state().text_fg = n;
  return 0;
}

int xs_select_font(const char* name) {
  for (size_t i = 0; i < std::size(kFonts); ++i)
    if (name && std::strcmp(name, kFonts[i]) == 0) {
      xs_state().font = static_cast<int>(i);
      return 0;
    }
  xs_trace("Font Select Error !!\n");
  xs_state().font = 0;
  return 0;
}

// Text as the transparent text of a device context: each pixel of the face's rendering set in
// the text colour. The pixels are gathered first, so that the surface kept grows to just what
// they cover.
int xs_draw_text(int target, int x, int y, const char* text) {
  std::vector<plat::Point> pixels;
  if (text) screen_font().render(text, x, y - kTextRise, [&](int px, int py) { pixels.push_back({px, py}); });
  plat::Bitmap* img = target_room(target, bounds_of(pixels));
  if (!img || !text) return -1;
  const uint32_t colour = xs_colour(xs_state().text_fg);
  if (!img->empty())
    for (const plat::Point& p : pixels) img->surface()->set(p.x, p.y, colour);
  plat::draw_serial_bump();
  xs_changed();
  return 0;
}

int xs_fill_rect(int target, int x, int y, int w, int h) {
  const plat::Rect r{x, y, x + w, y + h};
  const uint32_t colour = xs_colour(xs_state().fg);
  // Black takes no room: the surface is black beyond the part kept.
  plat::Bitmap* img = target_room(target, colour == 0 ? plat::Rect{} : r);
  if (!img) return -1;
  if (img->empty())
    plat::draw_serial_bump();
  else
    plat::Dc(*img).fill_rect(r, plat::Brush::solid(colour));
  xs_changed();
  return 0;
}

int xs_draw_line(int target, int x1, int y1, int x2, int y2) { return draw_points(target, {{x1, y1}, {x2, y2}}); }

int xs_draw_polyline(int target, int n, const int* xs, const int* ys) {
  std::vector<plat::Point> pts(static_cast<size_t>(std::max(n, 0)));
  for (int i = 0; i < n; ++i) pts[i] = {xs[i], ys[i]};
  if (pts.empty()) return target_room(target, {}) ? 0 : -1;
  return draw_points(target, pts);
}

int xs_tile_pattern(int x, int y, int w, int h, int pw, int ph, const uint8_t* bits, int fg, int bg) {
  plat::Bitmap* img = target_room(0, {x, y, x + w, y + h});
  if (!img || !bits || pw <= 0 || ph <= 0) return -1;
  // Tiled in memory: the same pixels as copies of the pattern laid from (x, y).
  const int row_bytes = (pw + 7) / 8;
  const uint32_t on = xs_colour(fg), off = xs_colour(bg);
  plat::Surface& surf = *img->surface();
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      surf.set(x + i, y + j, pattern_bit(bits, row_bytes, i % pw, j % ph) ? on : off);
  xs_changed();
  return 0;
}

int xs_write_bmp(const char* file, int w, int h, const uint8_t* bits, const uint8_t* palette) {
  if (!file || !bits || !palette || w <= 0 || h <= 0) return -1;
  const int row_bytes = (w + 7) / 8;
  const int stored = (row_bytes + 3) / 4 * 4;
  if (static_cast<int64_t>(h) * stored > kXsBmpWork) return -1;
  const uint32_t image = static_cast<uint32_t>(h * stored);
  std::vector<uint8_t> out(kXsBmpHead + image, 0);
  out[0] = 'B';
  out[1] = 'M';
  put_le(out, 2, kXsBmpHead + image, 4);
  put_le(out, 10, kXsBmpHead, 4);
  put_le(out, 14, 40, 4);
  put_le(out, 18, static_cast<uint32_t>(8 * stored), 4);
  put_le(out, 22, static_cast<uint32_t>(h), 4);
  put_le(out, 26, 1, 2);
  put_le(out, 28, 1, 2);
  put_le(out, 34, image, 4);
  std::memcpy(&out[54], palette, 8);
  for (int r = 0; r < h; ++r) {
    const uint8_t* src = bits + static_cast<size_t>(h - 1 - r) * row_bytes;  // last row first
    uint8_t* dst = &out[kXsBmpHead + static_cast<size_t>(r) * stored];
    for (int b = 0; b < stored; ++b) {
      // Bit i (pixel i) goes to bit 7 - i, inverted: a set bit is drawn in colour 0.
      const uint8_t v = b < row_bytes ? src[b] : 0;
      uint8_t rev = 0;
      for (int i = 0; i < 8; ++i)
        if (v & (1u << i)) rev |= static_cast<uint8_t>(0x80u >> i);
      dst[b] = static_cast<uint8_t>(~rev);
    }
  }
  FILE* f = plat::file_open(file, "wb");
  if (!f) return -1;
  const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  std::fclose(f);
  return ok ? 0 : -1;
}

int xs_move_slot(int x, int y, int w, int h) {
  XsState& s = xs_state();
  const int n = s.current_window;
  if (n < 0 || n >= kXsSlotCount || !s.slots[n].used) return -1;
  XsSlot& slot = s.slots[n];
  slot.x = x;
  slot.y = y;
  slot.w = w;
  slot.h = h;
  // A surface drawn on is cleared black over the window, and made anew, all black, when the
  // window outgrows it; one not drawn on stays so.
  const bool outgrown = w > slot.image_w || h > slot.image_h;
  slot.image_w = std::max(w, slot.image_w);
  slot.image_h = std::max(h, slot.image_h);
  if (slot.drawn) {
    if (outgrown) slot.image = plat::Bitmap();
    if (slot.image.empty())
      plat::draw_serial_bump();
    else
      plat::Dc(slot.image).fill_rect(plat::Rect{0, 0, w, h}, plat::Brush::solid(0));
  }
  xs_changed();
  return 0;
}

int xs_raise_slot() {
  XsState& s = xs_state();
  const int n = s.current_window;
  auto it = std::find(s.z.begin(), s.z.end(), n);
  if (it == s.z.end()) return -1;
  s.z.erase(it);
  s.z.push_back(n);
  xs_changed();
  return 0;
}

int xs_flush() {
  if (xs_state().form) plat::update_window(xs_state().form);
  return 0;
}
