// Framework clipboard: the three modes of clipboard text over the platform's shared store.
#include "common/framework/fw_clipboard.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "common/platform/clipboard.h"

int16_t fw_clipboard_text(int16_t mode, int n, char* buffer) {
  size_t count = n > 0 ? static_cast<size_t>(n) : 0;
  switch (mode) {
    case fw_clip_mode::read: {
      auto text = plat::clipboard_get_text();
      if (!text) return 0;
      // The text as a C string: up to its first NUL, the NUL itself copied when it fits.
      size_t len = std::strlen(text->c_str()) + 1;
      if (count > 0) std::memcpy(buffer, text->c_str(), std::min(count, len));
      return 1;
    }
    case fw_clip_mode::replace:
    case fw_clip_mode::add: {
      // A NUL inside the n bytes ends the text, as a reader of the text would see it.
      std::string_view text(buffer, count ? strnlen(buffer, count) : 0);
      bool ok = mode == fw_clip_mode::replace ? plat::clipboard_set_text(text) : plat::clipboard_add_text(text);
      return ok ? 1 : 0;
    }
    default:
      return 1;
  }
}
