// PNG files of surfaces through libpng, with errors turned into results.
#include "common/platform/png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace plat {

namespace {

// Writes a Surface to a PNG file and reads one back, going through libpng's C interface. Both
// directions share the same shape: open the file, create the libpng structures, then do the libpng
// work in a branch guarded by setjmp. A libpng error lands back at that setjmp with a nonzero
// value, so the branch is skipped, ok stays false and the common cleanup below runs. The success
// flag is therefore set as the last step of each branch.
constexpr int kMaxSide = 1 << 15;  // larger pictures are not read

// libpng requires that an error handler does not return, hence the jump instead of a plain return.
void on_error(png_structp png, png_const_charp) { longjmp(png_jmpbuf(png), 1); }
void on_warning(png_structp, png_const_charp) {}

}  // namespace

bool png_write(const std::string& path, const Surface& s) {
  // Checked before the file is opened, because "wb" would already have emptied an existing file at
  // that path.
  if (s.width <= 0 || s.height <= 0) return false;
  FILE* fp = std::fopen(path.c_str(), "wb");
  if (!fp) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> row(static_cast<size_t>(s.width) * 3);
  bool ok = false;
  if (png && info) {
    if (setjmp(png_jmpbuf(png)) == 0) {
      png_init_io(png, fp);
      png_set_IHDR(png, info, static_cast<png_uint_32>(s.width), static_cast<png_uint_32>(s.height), 8,
                   PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
      png_write_info(png, info);
      for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
          uint32_t c = s.pixels[static_cast<size_t>(y) * s.width + x];
          // Pixels hold red in bits 16-23, green in 8-15 and blue in 0-7; the casts drop higher
          // bits. 0xFF8040 becomes the bytes FF, 80, 40.
          row[static_cast<size_t>(x) * 3] = static_cast<png_byte>(c >> 16);
          row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(c >> 8);
          row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(c);
        }
        png_write_row(png, row.data());
      }
      png_write_end(png, nullptr);
      ok = true;
    }
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  // Buffered bytes may reach the disk only at the close, so a failure here also counts as a failed
  // write.
  if (std::fclose(fp) != 0) ok = false;
  if (!ok) std::remove(path.c_str());
  return ok;
}

bool png_read(const std::string& path, Surface* out) {
  FILE* fp = std::fopen(path.c_str(), "rb");
  if (!fp) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  Surface s;
  std::vector<png_byte> buf;  // made before setjmp so that a failure still frees them
  std::vector<png_bytep> ptrs;
  if (png && info) {
    if (setjmp(png_jmpbuf(png)) == 0) {
      png_init_io(png, fp);
      png_read_info(png, info);
      png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
      if (w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide) {
        // These settings bring palette, grey, 16-bit and transparent pictures to 8-bit RGB. They
        // must precede png_read_update_info, which makes the row size below reflect them.
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_strip_alpha(png);
        png_set_gray_to_rgb(png);
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        // The buffer and the copy loop assume three bytes a pixel; a different row size is
        // refused.
        if (png_get_rowbytes(png, info) == w * 3) {
          s.resize(static_cast<int>(w), static_cast<int>(h));
          buf.resize(static_cast<size_t>(w) * 3 * h);
          ptrs.resize(h);
          for (png_uint_32 y = 0; y < h; ++y) ptrs[y] = buf.data() + static_cast<size_t>(y) * w * 3;
          png_read_image(png, ptrs.data());
          for (png_uint_32 y = 0; y < h; ++y)
            for (png_uint_32 x = 0; x < w; ++x) {
              const png_byte* p = ptrs[y] + x * 3;
              s.pixels[static_cast<size_t>(y) * w + x] = rgb(p[0], p[1], p[2]);
            }
          ok = true;
        }
      }
    }
  }
  png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
  std::fclose(fp);
  // Assigned only on success, so a failed read leaves the caller's surface as it was.
  if (ok) *out = std::move(s);
  return ok;
}

}  // namespace plat
