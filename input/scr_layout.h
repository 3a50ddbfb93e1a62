// Window places of the input screen: section WINDOW of ODRIX4.INI, the four windows of the
// input screen opened at them, and the place of the list window.
#pragma once

#include <cstdint>

#include "common/platform/geometry.h"

// Reads the twelve window places and opens the plan window, the side panel, the view buttons
// and the menu window. Returns 0.
int16_t scr_read_layout();
// Writes the places of the four windows that are open and closes them. Returns 0.
int16_t scr_write_layout();
// The prompt line in screen pixels: the plan window's two lowest text rows, from its third
// column; empty while the plan window is not shown.
plat::Rect scr_prompt_line();
// Where a window of the client size width x height opens: centred on the screen, unless the
// Menu Window (which stays over the other windows) would then cover part of it; it then
// stands left of the Menu Window, or right of it, when it fits there, else at the screen's
// left edge. A window that would cover the prompt line (the plan's two lowest rows) stands
// above it where there is room. out is the outer top-left corner. True when the window, where
// it stands, still covers the prompt line (it is too tall to stand above it).
bool scr_place_clear_of_menu(int16_t width, int16_t height, int16_t out[2]);
// Writes and keeps the place of the list window (slot 4), as it is about to close.
void scr_save_list_window_pos();
