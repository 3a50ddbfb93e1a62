// Bitmaps and device-independent pictures: reading packed pictures with their bounds
// checked, and turning pictures and clipboard bitmaps into compatible bitmaps.
#include "common/platform/bitmap.h"

#include <cstring>

namespace plat {

namespace {

constexpr uint32_t kCoreHeader = 12;      // the older header: 16-bit sides, 3-byte colours
constexpr uint32_t kMinInfoHeader = 16;   // the shortest header with 32-bit sides
constexpr uint32_t kMaxInfoHeader = 124;  // the longest header there is
constexpr uint32_t kInfoHeaderWithUsed = 36;  // long enough to hold the used-colour count
constexpr size_t kFileHeader = 14;
constexpr uint32_t kMaxTableEntries = 256;    // longer colour tables are not read

uint16_t rd16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// The bytes are joined low byte first, so p needs no alignment. Each byte is widened to uint32_t
// before its shift, because p[3] << 24 done as an int could run into the sign bit.
uint32_t rd32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

Bitmap::Bitmap(int w, int h) {
  // A side of zero or less leaves s_ null, a state that empty(), width() and height() all answer
  // for.
  if (w > 0 && h > 0) s_ = std::make_shared<Surface>(w, h, 0);
}

ClipBitmap bitmap_to_clip(const Bitmap& b) {
  ClipBitmap c;
  if (b.empty()) return c;
  c.width = b.width();
  c.height = b.height();
  c.pixels = b.surface()->pixels;
  return c;
}

Bitmap bitmap_from_clip(const ClipBitmap& c) {
  // The pixel count must match the sides exactly, because the clipboard's vector replaces the
  // surface's own pixels whole; a mismatch gives an empty Bitmap.
  if (c.width <= 0 || c.height <= 0 ||
      c.pixels.size() != static_cast<size_t>(c.width) * static_cast<size_t>(c.height))
    return Bitmap();
  Bitmap b(c.width, c.height);
  b.surface()->pixels = c.pixels;
  return b;
}

bool Dib::valid() const {
  if (width <= 0 || height == 0 || width > kDibMaxWidth || height > kDibMaxHeight || height < -kDibMaxHeight)
    return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return false;
  if (bits != 24 && (table == nullptr || table_count <= 0)) return false;
  if (table_entry != 3 && table_entry != 4) return false;
  if (rows == nullptr) return false;
  size_t h = static_cast<size_t>(height < 0 ? -height : height);
  // Dividing avoids the product h * stride(), and stride() is at least 4 here because width is
  // positive. A 24-bit row of 10 pixels takes (240 + 31) / 32 * 4 = 32 bytes, so 100 bytes hold 3
  // rows.
  return rows_size / stride() >= h;
}

uint32_t Dib::pixel(int x, int y) const {
  int h = height < 0 ? -height : height;
  int row = height < 0 ? y : h - 1 - y;  // bottom-up rows store the last row first
  const uint8_t* r = rows + static_cast<size_t>(row) * stride();
  int index = 0;
  switch (bits) {
    // The leftmost pixel is the highest bit: x = 10 reads byte 1 and shifts it by 7 - 2 = 5.
    case 1: index = (r[x >> 3] >> (7 - (x & 7))) & 1; break;
    case 4: index = (r[x >> 1] >> ((x & 1) ? 0 : 4)) & 15; break;
    case 8: index = r[x]; break;
    case 24: {
      const uint8_t* p = r + static_cast<size_t>(x) * 3;
      return rgb(p[2], p[1], p[0]);
    }
    default: return 0;
  }
  if (index >= table_count) return 0;
  const uint8_t* e = table + static_cast<size_t>(index) * table_entry;
  return rgb(e[2], e[1], e[0]);
}

bool dib_parse(const void* block, size_t size, Dib* out) {
  const uint8_t* p = static_cast<const uint8_t*>(block);
  if (p == nullptr || size < 4) return false;
  uint32_t hsize = rd32(p);
  // Once this has passed, size - hsize cannot wrap below, and the fields that both branches read
  // lie inside the block; those beyond offset 15 are read only after a further look at hsize.
  if (hsize > size) return false;
  Dib d;
  if (hsize == kCoreHeader) {
    d.width = rd16(p + 4);
    d.height = rd16(p + 6);
    d.bits = rd16(p + 10);
    d.table_entry = 3;
    // The shift runs before the depth is checked against the allowed ones, so it is held to 8
    // bits: 4 bits give 16 entries, 8 give 256.
    d.table_count = d.bits <= 8 ? (1 << d.bits) : 0;
  } else if (hsize >= kMinInfoHeader && hsize <= kMaxInfoHeader) {
    d.width = static_cast<int32_t>(rd32(p + 4));
    d.height = static_cast<int32_t>(rd32(p + 8));
    d.bits = rd16(p + 14);
    if (hsize >= 20 && rd32(p + 16) != 0) return false;  // compressed or bit-field pictures are not read
    d.table_entry = 4;
    uint32_t used = hsize >= kInfoHeaderWithUsed ? rd32(p + 32) : 0;
    if (used != 0) {
      // A true-colour picture may carry a table too: its rows start after it.
      if (used > kMaxTableEntries) return false;
      d.table_count = static_cast<int>(used);
    } else {
      d.table_count = d.bits <= 8 ? 1 << d.bits : 0;
    }
  } else {
    return false;
  }
  if (d.bits != 1 && d.bits != 4 && d.bits != 8 && d.bits != 24) return false;
  size_t table_bytes = static_cast<size_t>(d.table_count) * static_cast<size_t>(d.table_entry);
  if (size - hsize < table_bytes) return false;
  d.table = d.table_count ? p + hsize : nullptr;
  // Rows start right after the table and all that is left counts as theirs; valid() then decides
  // whether that is enough. A false return leaves *out unchanged.
  d.rows = p + hsize + table_bytes;
  d.rows_size = size - hsize - table_bytes;
  if (!d.valid()) return false;
  *out = d;
  return true;
}

bool dib_parse_file(const std::vector<uint8_t>& bytes, Dib* out) {
  if (bytes.size() < kFileHeader || bytes[0] != 'B' || bytes[1] != 'M') return false;
  return dib_parse(bytes.data() + kFileHeader, bytes.size() - kFileHeader, out);
}

Bitmap bitmap_from_dib(const Dib& dib) {
  if (!dib.valid()) return Bitmap();
  int h = dib.height < 0 ? -dib.height : dib.height;
  Bitmap b(dib.width, h);
  // Dib::pixel counts y from the top for both row orders, so the surface is filled top-down
  // without a case for the sign of height.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < dib.width; ++x) b.surface()->set(x, y, dib.pixel(x, y));
  return b;
}

}  // namespace plat
