// Test program for the clipboard tests, another process on the same store:
//   clip_tool set TEXT | add TEXT      puts text on the clipboard (emptying it or not)
//   clip_tool get                      writes the text to $VERTA_ECHO_OUT (exit 3 when none)
//   clip_tool bitmaps N                sets N 1x1 bitmaps in turn, pixel 1 to N
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/platform/clipboard.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string cmd = argv[1];
  if ((cmd == "set" || cmd == "add") && argc == 3)
    return (cmd == "set" ? plat::clipboard_set_text(argv[2]) : plat::clipboard_add_text(argv[2])) ? 0 : 1;
  if (cmd == "get") {
    auto text = plat::clipboard_get_text();
    if (!text) return 3;
    const char* out = getenv("VERTA_ECHO_OUT");
    FILE* f = out ? fopen(out, "wb") : nullptr;
    if (!f) return 1;
    fwrite(text->data(), 1, text->size(), f);
    fclose(f);
    return 0;
  }
  if (cmd == "bitmaps" && argc == 3) {
    int n = atoi(argv[2]);
    for (int i = 1; i <= n; i++) {
      plat::ClipBitmap b;
      b.width = b.height = 1;
      b.pixels = {static_cast<uint32_t>(i)};
      if (!plat::clipboard_set_bitmap(b)) return 1;
    }
    return 0;
  }
  return 2;
}
