// Fuzz target of the clipboard store: any bytes in the store file read as an empty clipboard
// or as a text and a bitmap whose sizes fit the file; adding a text keeps the bitmap it read.
#include <cstdlib>
#include <string>

#include "common/fuzz/fuzz_target.h"
#include "common/platform/clipboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool placed = setenv("XDG_RUNTIME_DIR", verta_fuzz::scratch_dir().c_str(), 1) == 0;
  VERTA_FUZZ_CHECK(placed);
  const std::string path = plat::clipboard_path();
  verta_fuzz::write_file(path, data, size);

  const auto text = plat::clipboard_get_text();
  const auto bitmap = plat::clipboard_get_bitmap();
  size_t held = 0;
  if (text) held += text->size();
  if (bitmap) {
    VERTA_FUZZ_CHECK(bitmap->width > 0 && bitmap->height > 0);
    VERTA_FUZZ_CHECK(bitmap->pixels.size() == static_cast<size_t>(bitmap->width) * static_cast<size_t>(bitmap->height));
    held += bitmap->pixels.size() * 4;
  }
  VERTA_FUZZ_CHECK(held <= size);

  VERTA_FUZZ_CHECK(plat::clipboard_add_text("START"));
  const auto again = plat::clipboard_get_text();
  VERTA_FUZZ_CHECK(again && *again == "START");
  const auto kept = plat::clipboard_get_bitmap();
  VERTA_FUZZ_CHECK(kept.has_value() == bitmap.has_value());
  if (kept) VERTA_FUZZ_CHECK(kept->width == bitmap->width && kept->pixels == bitmap->pixels);
  return 0;
}
