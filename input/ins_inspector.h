// Element record inspector and wall element overlay.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Frees the line buffer and forgets the chosen formatter (tests).
void ins_reset_state();
// Chooses how the inspector formats the element records (1, 2 or 3). Returns 0.
int16_t ins_select_formatter(int16_t kind);
// Release tool of the inspector (left button only): the records of the segment nearest the
// press point, formatted by the chosen formatter and shown in the text window. Returns 0.
int16_t ins_click_tool(int16_t button, const int16_t rect[4]);
// Runs formatter kind (1 load records, 2 points and numbers, 3 floor load records) on the
// span (x in the low 16 bits, y in the high 16 bits) of level, into the line buffer. Returns 0.
int16_t ins_format(int16_t kind, int32_t packed, int16_t level);
// The texts of the line buffer.
std::vector<std::string> ins_lines();
// Appends a line (at most 128 are kept, texts cut at 255 characters). The buffer is had with
// the first line and given back when the text window closes; when it cannot be had, the
// prompt "mmj iimalloc error" shows and the line is lost. Returns 0.
int16_t ins_add_line(int16_t column, int16_t sequence, const char* text);
// Window slot 8 "すしくい" with the lines: arrows move along the line's spans or scroll, Esc,
// a right press or a close ends it, a left press ends it and goes back to the event loop.
// Returns 0.
int16_t ins_text_window(int32_t packed, int16_t level);
// A small window with the end points and end shifts of a segment, closed by a left release.
// Returns 0.
int16_t ins_parameter_window(const int16_t cell[3]);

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
