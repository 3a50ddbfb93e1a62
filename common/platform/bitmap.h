// Bitmaps and device-independent pictures: compatible bitmaps (32-bit surfaces that memory
// device contexts draw on and block copies read), and the packed pictures of .bmp files
// (an information header, a colour table and bottom-up pixel rows in one block).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/platform/clipboard.h"
#include "common/platform/surface.h"

namespace plat {

// A compatible bitmap: a shared surface; copies of a Bitmap are the same bitmap.
class Bitmap {
 public:
  Bitmap() = default;
  // A w x h bitmap, black; an empty one when a side is not positive.
  Bitmap(int w, int h);
  explicit Bitmap(std::shared_ptr<Surface> s) : s_(std::move(s)) {}

  bool empty() const { return !s_ || s_->width == 0 || s_->height == 0; }
  int width() const { return s_ ? s_->width : 0; }
  int height() const { return s_ ? s_->height : 0; }
  Surface* surface() const { return s_.get(); }
  const std::shared_ptr<Surface>& share() const { return s_; }

 private:
  std::shared_ptr<Surface> s_;
};

// The clipboard's form of a bitmap, and back.
ClipBitmap bitmap_to_clip(const Bitmap& b);
Bitmap bitmap_from_clip(const ClipBitmap& c);

// The largest picture sides that are read.
inline constexpr int kDibMaxWidth = 32767;
inline constexpr int kDibMaxHeight = 32767;

// A picture in memory: views into a block the caller keeps alive.
struct Dib {
  int width = 0;
  int height = 0;        // > 0 rows bottom-up, < 0 top-down
  int bits = 0;          // 1, 4, 8 or 24 bits per pixel
  const uint8_t* table = nullptr;  // colour table: blue, green, red (and a reserved byte)
  int table_count = 0;   // entries
  int table_entry = 4;   // bytes an entry: 4, or 3 after a 12-byte header
  const uint8_t* rows = nullptr;
  size_t rows_size = 0;  // bytes available from rows

  // Bytes of one pixel row (whole 32-bit words).
  size_t stride() const { return ((static_cast<size_t>(width) * bits + 31) / 32) * 4; }
  // True when the fields describe a picture whose rows all lie in rows_size bytes.
  bool valid() const;
  // The colour 0x00RRGGBB of pixel (x, y), y counted from the top; an index beyond the
  // colour table gives black. The picture must be valid and (x, y) inside it.
  uint32_t pixel(int x, int y) const;
};

// Reads a packed picture (information header of 12 bytes or 16 to 124, colour table, rows).
// Only uncompressed pictures of 1, 4, 8 and 24 bits are read. False when the block is too
// short for what its header says or the header is of another kind.
bool dib_parse(const void* block, size_t size, Dib* out);

// Reads a .bmp file's bytes (the 14-byte file header, then a packed picture).
bool dib_parse_file(const std::vector<uint8_t>& bytes, Dib* out);

// The picture as a bitmap.
Bitmap bitmap_from_dib(const Dib& dib);

}  // namespace plat
