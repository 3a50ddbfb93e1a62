// Framework clipboard: text on the clipboard shared by the suite's programs (the "START" /
// "ENDSIM" handshake between the input program and the programs it waits for runs on it).
#pragma once

#include <cstdint>

namespace fw_clip_mode {
constexpr int16_t read = 0;     // copy the clipboard's text into the buffer
constexpr int16_t replace = 1;  // empty the clipboard, then put the text on it
constexpr int16_t add = 2;      // put the text on without emptying the clipboard
}  // namespace fw_clip_mode

// mode 0: copies the clipboard's text into buffer, n bytes at most and not past its
// terminating NUL (no NUL is added when the text is longer). mode 1: empties the clipboard
// and puts the first n bytes of buffer on it (the text ends at a NUL within them). mode 2:
// the same without emptying. Any other mode does nothing. Returns 1, or 0 when the store
// cannot be used or, in mode 0, holds no text.
int16_t fw_clipboard_text(int16_t mode, int n, char* buffer);
