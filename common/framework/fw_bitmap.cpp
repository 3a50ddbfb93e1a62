// Framework bitmaps: the saved-bitmap slots, the bitmap-to-clipboard copy, and reading,
// checking and drawing .bmp pictures.
#include "common/framework/fw_bitmap.h"

#include <cstdio>
#include <new>

#include "common/framework/fw_draw.h"
#include "common/framework/fw_slots.h"
#include "common/platform/clipboard.h"
#include "common/platform/files.h"

namespace {

constexpr uint32_t kUsedCountHeader = 36;    // headers this long carry the used-colour count
constexpr uint32_t kCompressionHeader = 20;  // headers this long carry the compression word
constexpr int16_t kPictureSlot = 10;         // fw_bmp_window's slot
constexpr int16_t kPictureKind = 4;

SavedBitmap* saved_slot(int slot) {
  if (slot < 0 || slot >= kFwSavedBitmaps) return nullptr;
  return &fw_draw_state().saved[slot];
}

// ---- reading rules of a picture ----

uint32_t rd16(const FwPicture& p, size_t at) { return at + 2 <= p.size() ? p[at] | (p[at + 1] << 8) : 0; }
uint32_t rd32(const FwPicture& p, size_t at) { return at + 4 <= p.size() ? rd16(p, at) | (rd16(p, at + 2) << 16) : 0; }

struct Layout {
  uint32_t header = 0;
  int width = 0;
  int height = 0;
  int bits = 0;
  uint64_t entries = 0;  // colour table entries
  int entry_size = 4;    // bytes an entry
  bool compressed = false;
};

// The fields as the header's kind places them; false when the header is of neither kind or
// does not fit in the bytes.
bool read_layout(const FwPicture& p, Layout* out) {
  Layout l;
  l.header = rd32(p, 0);
  if (p.size() < 4 || l.header > p.size()) return false;
  if (l.header == kFwCoreHeader) {
    l.height = static_cast<int16_t>(rd16(p, 6));
    l.bits = static_cast<int>(rd16(p, 10));
    l.entry_size = 3;
  } else if (l.header >= kFwMinInfoHeader) {
    l.height = static_cast<int16_t>(rd16(p, 8));
    l.bits = static_cast<int>(rd16(p, 14));
    l.compressed = l.header >= kCompressionHeader && rd32(p, 16) != 0;
    if (l.header >= kUsedCountHeader) l.entries = rd32(p, 32);
  } else {
    return false;
  }
  l.width = static_cast<int16_t>(rd16(p, 4));
  if (l.entries == 0 && l.bits >= 1 && l.bits <= 8) l.entries = uint64_t{1} << l.bits;
  *out = l;
  return true;
}

// The picture as the platform draws it; false unless every part of it lies inside its bytes
// and it is of a kind that is drawn (1, 4, 8 or 24 bits, not compressed).
bool picture_dib(const FwPicture& p, plat::Dib* out) {
  Layout l;
  if (!read_layout(p, &l) || l.compressed) return false;
  if (l.bits != 1 && l.bits != 4 && l.bits != 8 && l.bits != 24) return false;
  uint64_t table_bytes = l.entries * static_cast<uint64_t>(l.entry_size);
  if (table_bytes > p.size() - l.header) return false;
  plat::Dib d;
  d.width = l.width;
  d.height = l.height;
  d.bits = l.bits;
  d.table = l.entries ? p.data() + l.header : nullptr;
  d.table_count = static_cast<int>(l.entries);
  d.table_entry = l.entry_size;
  d.rows = p.data() + l.header + table_bytes;
  d.rows_size = p.size() - l.header - static_cast<size_t>(table_bytes);
  if (!d.valid()) return false;
  *out = d;
  return true;
}

int picture_height(const plat::Dib& d) { return d.height < 0 ? -d.height : d.height; }

// Draws a checked picture with its top-left at device point (x, y) of the current slot.
void draw_picture(int x, int y, const plat::Dib& dib) {
  plat::Dc dc = fw_primitive_dc();  // pictures copy whatever the mix, inside the clip
  dc.draw_dib(x, y, dib);
  fw_release_dc(dc);
}

}  // namespace

// ---- saved bitmaps ----

int16_t fw_save_rect(int16_t x, int16_t y, int16_t w, int16_t h) {
  int slot = 0;
  while (slot < kFwSavedBitmaps && fw_draw_state().saved[slot].in_use != -1) ++slot;
  if (slot == kFwSavedBitmaps || w <= 0 || h <= 0) return -1;
  plat::Bitmap bmp;
  try {
    bmp = plat::Bitmap(w, h);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  if (bmp.empty()) return -1;
  plat::Dc screen = fw_get_dc();
  plat::Dc mem(bmp);
  mem.copy_from(0, 0, w, h, screen, fw_x(x), fw_y(y) - h);
  fw_release_dc(screen);
  SavedBitmap& s = fw_draw_state().saved[slot];
  s.in_use = static_cast<int8_t>(slot);
  s.width = w;
  s.height = h;
  s.bitmap = bmp;
  return static_cast<int16_t>(slot);
}

int16_t fw_restore(int16_t x, int16_t y, int16_t slot) {
  SavedBitmap* s = saved_slot(slot);
  if (!s) return -1;
  if (s->in_use == -1) return 0;
  plat::Dc screen = fw_get_dc();
  plat::Dc mem(s->bitmap);
  screen.copy_from(fw_x(x), fw_y(y) - s->height, s->width, s->height, mem, 0, 0);
  fw_release_dc(screen);
  return 0;
}

int16_t fw_free_bitmap(int16_t slot) {
  SavedBitmap* s = saved_slot(slot);
  if (!s) return -1;
  *s = SavedBitmap{};
  return 0;
}

int16_t fw_restore_free(int16_t x, int16_t y, int16_t slot) {
  fw_restore(x, y, slot);  // both refuse a number outside the table and change nothing
  fw_free_bitmap(slot);
  return 0;
}

int16_t fw_bitmap_to_clipboard(int16_t slot) {
  SavedBitmap* s = saved_slot(slot);
  if (!s || s->in_use == -1) return 0;
  if (!plat::clipboard_set_bitmap(plat::bitmap_to_clip(s->bitmap))) return 0;
  *s = SavedBitmap{};  // the bitmap now belongs to the clipboard
  return 0;
}

// ---- pictures ----

std::optional<FwPicture> fw_bmp_load(const char* path) {
  if (!path) return std::nullopt;
  FILE* f = plat::file_open(path, "rb");
  if (!f) return std::nullopt;
  auto fail = [f]() -> std::optional<FwPicture> {
    std::fclose(f);
    return std::nullopt;
  };
  uint8_t head[kFwBmpFileHeader];
  if (std::fread(head, 1, sizeof head, f) != sizeof head || head[0] != 'B' || head[1] != 'M') return fail();
  uint32_t file_size = head[2] | (head[3] << 8) | (head[4] << 16) | (static_cast<uint32_t>(head[5]) << 24);
  if (file_size < static_cast<uint32_t>(kFwBmpFileHeader)) return fail();  // would be a negative size
  size_t bytes = file_size - kFwBmpFileHeader;
  // A size field beyond the file's end fails on a short piece anyway; refuse it before
  // asking for that much memory.
  long here = std::ftell(f);
  if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) return fail();
  long end = std::ftell(f);
  if (end < here || static_cast<uint64_t>(end - here) < bytes || std::fseek(f, here, SEEK_SET) != 0) return fail();
  FwPicture pic;
  try {
    pic.resize(bytes);
  } catch (const std::bad_alloc&) {
    return fail();
  }
  for (size_t done = 0; done < bytes;) {
    size_t piece = bytes - done < static_cast<size_t>(kFwBmpReadPiece) ? bytes - done : kFwBmpReadPiece;
    if (std::fread(pic.data() + done, 1, piece, f) != piece) return fail();
    done += piece;
  }
  std::fclose(f);
  plat::Dib dib;
  if (!picture_dib(pic, &dib)) return std::nullopt;
  return pic;
}

uint32_t fw_dib_header_size(const FwPicture& picture) { return rd32(picture, 0); }

int16_t fw_dib_width(const FwPicture& picture) {
  Layout l;
  return read_layout(picture, &l) ? static_cast<int16_t>(l.width) : 0;
}

int16_t fw_dib_height(const FwPicture& picture) {
  Layout l;
  return read_layout(picture, &l) ? static_cast<int16_t>(l.height) : 0;
}

const uint8_t* fw_dib_bits(const FwPicture& picture) {
  Layout l;
  if (!read_layout(picture, &l)) return nullptr;
  uint64_t offset = l.header + l.entries * static_cast<uint64_t>(l.entry_size);
  return offset < picture.size() ? picture.data() + offset : nullptr;
}

int16_t fw_bmp_draw(int16_t x, int16_t y, const char* path) {
  std::optional<FwPicture> pic = fw_bmp_load(path);
  plat::Dib dib;
  if (!pic || !picture_dib(*pic, &dib)) return -1;
  draw_picture(fw_x(x), fw_y(y) - picture_height(dib), dib);
  return 0;
}

int16_t fw_bmp_stretch(int16_t x, int16_t y, int16_t w, int16_t h, const char* path) {
  std::optional<FwPicture> pic = fw_bmp_load(path);
  plat::Dib dib;
  if (!pic || !picture_dib(*pic, &dib)) return -1;
  plat::Dc dc = fw_primitive_dc();
  dc.stretch_dib(x, fw_y(y) - h, w, h, dib);
  fw_release_dc(dc);
  return 0;
}

int16_t fw_bmp_draw_saving(int16_t x, int16_t y, const char* path) {
  std::optional<FwPicture> pic = fw_bmp_load(path);
  if (!pic) return -1;
  int16_t w = fw_dib_width(*pic), h = fw_dib_height(*pic);
  int16_t slot = fw_save_rect(x, y, w, static_cast<int16_t>(h < 0 ? -h : h));
  pic.reset();
  fw_bmp_draw(x, y, path);
  return slot;
}

int16_t fw_bmp_draw_framed(int16_t column, int16_t row, const char* path, int16_t* size, int16_t frame) {
  std::optional<FwPicture> pic = fw_bmp_load(path);
  plat::Dib dib;
  if (!pic || !picture_dib(*pic, &dib)) return -1;
  const FwDrawState& st = fw_draw_state();
  int w = dib.width, h = picture_height(dib);
  int left = column * st.cell_width, top = row * st.cell_height;
  draw_picture(left, top, dib);
  if (size) {
    size[0] = static_cast<int16_t>(w);
    size[1] = static_cast<int16_t>(h);
  }
  if (frame != 0) {
    // The framework point of the picture's bottom-left pixel.
    int16_t fx = static_cast<int16_t>(left);
    int16_t fy = fw_y(static_cast<int16_t>(top + h - 1));
    fw_box(fx, fy, static_cast<int16_t>(w - 1), static_cast<int16_t>(h - 1));
    fw_box(static_cast<int16_t>(fx + 1), static_cast<int16_t>(fy + 1), static_cast<int16_t>(w - 3),
           static_cast<int16_t>(h - 3));
  }
  return 0;
}

int16_t fw_bmp_window(int16_t x, int16_t y, const char* path) {
  std::optional<FwPicture> pic = fw_bmp_load(path);
  if (!pic) return -1;
  int16_t w = fw_dib_width(*pic), h = fw_dib_height(*pic);
  fw_open_window(kPictureSlot, x, y, w, static_cast<int16_t>(h < 0 ? -h : h), kPictureKind, path);
  fw_select_slot(kPictureSlot);
  pic.reset();
  fw_bmp_draw(0, 0, path);  // top row one pixel above the client: the bottom row stays black
  return kPictureSlot;
}
