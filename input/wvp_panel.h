// Parameter panels: the panels of the plan tools, read from panel definitions (.wv) and shown
// in window slot 4.
#pragma once

#include <cstdint>

// Reads the panel definition (file name with its extension), opens slot 4 and draws the
// panel. 0, or -1 when the panel cannot be built.
int16_t wvp_open_panel(const char* name);
// Frees the open panel's items and their lists (nothing when no panel is open).
void wvp_free_panel();
