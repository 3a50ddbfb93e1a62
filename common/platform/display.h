// Display: device contexts of windows, window frames and captions, the virtual screen as
// composed from the windows, screenshots as PNG, and the choice of back end (headless, or
// SDL2 when a display is present).
#pragma once

#include <string>

#include "common/platform/dc.h"
#include "common/platform/surface.h"
#include "common/platform/window.h"

namespace plat {

// Colours of the screen and the window frames.
inline constexpr uint32_t desktop_colour = 0x3A6EA5;
inline constexpr uint32_t caption_active_colour = 0x0A246A;
inline constexpr uint32_t caption_inactive_colour = 0x808080;
inline constexpr uint32_t caption_text_colour = 0xFFFFFF;
inline constexpr uint32_t frame_face_colour = 0xD4D0C8;
inline constexpr uint32_t frame_line_colour = 0x404040;

// A context over the client area of a window: device (0, 0) is the client's top-left and
// nothing is drawn outside the client. A context over no window draws nowhere. The context
// must not outlive the window.
Dc window_client_dc(Hwnd hwnd);
// A context over the whole window (frame and caption included), for non-client painting.
Dc window_dc(Hwnd hwnd);

// Draws the frame and caption of a window into its surface: the caption band with the title
// (and a close box with the system menu style), the border line; only pixels outside the
// client area. The default non-client paint handling calls it.
void draw_window_frame(Hwnd hwnd);
// The close box that draw_window_frame draws, in screen pixels; empty for a window without
// a caption or the system-menu style.
Rect close_box_rect(Hwnd hwnd);

// The virtual screen as shown: the desktop, then every shown top-level window bottom to top,
// each with its shown children over its client area.
Surface compose_screen();
// One window as shown on its own (its children drawn over it), the size of its outer
// rectangle; an empty surface for no window.
Surface capture_window(Hwnd hwnd);

// Screenshots as PNG at a native path; false when there is nothing to take or the file
// cannot be written.
bool screenshot_screen(const std::string& native_path);
bool screenshot_window(Hwnd hwnd, const std::string& native_path);

enum class DisplayKind { none, headless, sdl };

// Starts the display once (later calls return what the first chose): SDL2 when a display is
// present (DISPLAY or WAYLAND_DISPLAY set) and VERTA_HEADLESS is not 1, headless otherwise or
// when SDL2 cannot open its window. Sets the window hooks (frames, repaint), the script's
// screenshot command, and the screenshot at the end of the program when VERTA_SCREENSHOT
// names a file (written when the last top-level window goes, or at exit).
DisplayKind display_start();
DisplayKind display_kind();

// Shows at once what was drawn (SDL2); nothing headless.
void display_present();
// Shows at once what was drawn and is not shown yet (SDL2): drawing soon after the last showing
// waits for the next one, which a program computing without taking messages may not reach for
// a long time. Nothing when all is shown, or headless.
void display_present_changed();
// Takes the device input that waits and shows what was drawn, without waiting (SDL2), for
// loops that peek at messages during long work.
void display_pump();

// The program's window takes the keyboard back (SDL2; nothing headless), where it has lost it:
// another program's window that took it has gone (without a window manager the X server then
// gives it to no window), or the user answers a box with the keys. A window that has the
// keyboard keeps it as it is.
void display_take_focus();

// Closes the SDL2 window and forgets the display (tests); the next display_start chooses
// again.
void display_stop();

}  // namespace plat
