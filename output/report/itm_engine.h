// Report item engine: loads a text report item (line count, template, item data), lays it
// out for the screen, paints it and prints it; frees every item's memory at the end.
#pragma once

#include <cstdint>

#include "common/platform/dc.h"
#include "common/platform/window.h"

// Modes of itm_engine.
namespace itm_mode {
constexpr int paint = 0;
constexpr int print = 1;
constexpr int layout = 2;
constexpr int load = 3;
}  // namespace itm_mode

// Handles one text item row in a mode. Load: 1 or 0 on success, -1 to -7 on failure; paint:
// 0, or -1 when the page image cannot be played; print and lay out: 0. target is the page
// image of the lay-out and paint modes.
int32_t itm_engine(int mode, int row, plat::Hwnd window, plat::Dc* dc, void* target, int first_line,
                   int first_column);

// Frees the value and field arrays of every loaded item, then the work block.
void itm_free_all();
