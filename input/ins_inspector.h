// Element record inspector and wall element overlay.
#pragma once

#include <cstdint>

// Chooses how the inspector formats the element records (1, 2 or 3). Returns 0.
int16_t ins_select_formatter(int16_t kind);
// Release tool of the inspector: shows the picked member's records.
int16_t ins_click_tool(int16_t button, const int16_t rect[4]);

// One filled quadrilateral of the wall element overlay: palette colour and world points
// (x, y, z), the first repeated as the fifth.
struct InsQuad {
  int16_t colour;
  int32_t point[5][3];
};
constexpr int kInsQuadsPerWall = 3 * 22;  // the main part and two extra parts of each piece

// The quadrilaterals of the wall element of segment cell (x, y, level), at most max: their
// number, 0 for a cell without an element, or -1 when the element record cannot be read.
int ins_wall_element_quads(const int16_t cell[3], InsQuad* out, int max);
// Command 64: fills the element pieces of every wall of the view over the present picture
// (the next redraw removes them). Returns 0.
int16_t ins_draw_wall_elements();
