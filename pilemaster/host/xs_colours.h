// Form host: the colour tables of the colour numbers 0 to 737.
#pragma once

#include <cstdint>

constexpr int kXsColourCount = 738;

struct XsRgb {
  uint8_t r, g, b;
};

// Table 1 (the X Window System colour list) or, for which == 2, table 2 (the same positions
// on the sixteen VGA colours).
const XsRgb* xs_colour_table(int which);
