// Clipboard: one store per user shared by the suite's processes (the "START"/"ENDSIM"
// handshake between programs runs through it). A file in $XDG_RUNTIME_DIR, else under
// $VERTA_ROOT, mode 0600, replaced atomically; it holds a text (Shift-JIS) and a bitmap.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The store's native path.
std::string clipboard_path();

// The text on the clipboard, or nothing when it holds none.
std::optional<std::string> clipboard_get_text();

// Empties the clipboard (text and bitmap) and puts text on it.
bool clipboard_set_text(std::string_view text);

// Puts text on the clipboard without emptying it (the bitmap stays).
bool clipboard_add_text(std::string_view text);

// A bitmap as 32-bit pixels 0x00RRGGBB, rows top to bottom.
struct ClipBitmap {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};
// Puts a bitmap on the clipboard without emptying it (the text stays).
bool clipboard_set_bitmap(const ClipBitmap& bmp);
std::optional<ClipBitmap> clipboard_get_bitmap();

// Empties the clipboard.
bool clipboard_empty();

// The desktop's clipboard: what the user copies from other programs and pastes into a field
// (the store above is the programs' own and never pasted: it holds their "START"/"ENDSIM").
// With a display it is the window system's clipboard; without one, a text of this process
// alone, which a script's `desktop-clipboard` command sets. Shift-JIS; nothing when it holds
// no text.
std::optional<std::string> desktop_clipboard_text();
bool desktop_clipboard_set_text(std::string_view text);
// Empties this process's own desktop clipboard (a display's is the window system's).
void desktop_clipboard_clear();

// The window system's clipboard, given by the display when it opens and taken back (both
// nullptr) when it closes.
struct DesktopClipboard {
  std::optional<std::string> (*get)() = nullptr;
  bool (*set)(std::string_view text) = nullptr;
};
void set_desktop_clipboard(DesktopClipboard calls);

}  // namespace plat
