// The SDL2 back end: one SDL window the size of the virtual screen that shows it, and the
// device input of that window turned into the platform's input (keys with their virtual-key
// codes, text from the input method as Shift-JIS characters, mouse, wheel, close requests).
// The program's cursor shape (wait, cross-hair, arrow) is shown over the window.
// display.cpp starts and stops it; nothing else calls these.
#pragma once

#include <cstdint>

namespace plat {

// Opens the SDL window; false (nothing left open) when SDL2 cannot.
bool sdl_open();
void sdl_close();
bool sdl_is_open();
// The SDL_Window of the display (tests), nullptr when it is not open.
void* sdl_window();
// The cursor shape (messages.h cursor::) the window shows, -1 before any (tests).
int sdl_shown_cursor();

// Shows the composed screen now.
void sdl_present();
// Shows the composed screen now when something changed since it was last shown.
void sdl_present_changed();
// Notes that something changed: shown at the next wait, or at once when the last showing is
// long enough ago (drawing in a long loop stays visible).
void sdl_mark_dirty(bool from_drawing);
// Raises the window and gives it the keyboard when another window has it or none has.
void sdl_take_focus();
// Takes the device events that wait, without waiting.
void sdl_poll();

// The virtual key of an SDL scan code (SDL_Scancode); 0 for keys the platform has none for.
int sdl_vkey(int scancode);

}  // namespace plat
