// Surfaces: 32-bit frame buffers (0x00RRGGBB, rows top to bottom) behind every window and
// bitmap; device contexts draw on them and the display shows them.
#pragma once

#include <cstdint>
#include <vector>

namespace plat {

struct Surface {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // width * height, row y at y * width

  Surface() = default;
  Surface(int w, int h, uint32_t fill = 0) { resize(w, h, fill); }

  // Resizes to w x h; the content is filled with fill.
  void resize(int w, int h, uint32_t fill = 0) {
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
  }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint32_t get(int x, int y) const { return contains(x, y) ? pixels[static_cast<size_t>(y) * width + x] : 0; }
  void set(int x, int y, uint32_t c) {
    if (contains(x, y)) pixels[static_cast<size_t>(y) * width + x] = c;
  }
};

inline uint32_t rgb(int r, int g, int b) {
  return (static_cast<uint32_t>(r & 255) << 16) | (static_cast<uint32_t>(g & 255) << 8) | static_cast<uint32_t>(b & 255);
}

}  // namespace plat
