// Form host of the pile master program: the services its other layers take from the host
// window system (message box, Windows directory).
#pragma once

constexpr int kXsWindowsDirBuffer = 50;  // bytes of the buffer xs_windows_dir fills

// Shows a modal box with the text, the title "確認" and an OK button; returns 1 when the
// user has closed it.
int xs_message_box(const char* text);

// Puts the Windows directory's path into buf (kXsWindowsDirBuffer bytes): at most 49 bytes,
// never splitting a double-byte character, NUL-terminated. 0.
int xs_windows_dir(char* buf);
