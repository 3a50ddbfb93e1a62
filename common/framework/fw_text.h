// Framework text: the drawing font and its size, text at framework points, and the fixed
// character grid of 8 x 16-pixel cells counted from the top-left of the current slot.
#pragma once

#include <cstdint>

// Shift-JIS text in the drawing font and the current colour with the top of its cell at
// device row fw_y(y) - font height (its bottom row is framework row y + 1). fw_text leaves
// the background; fw_text_opaque fills the cells with the background colour. Return 0.
int16_t fw_text(int16_t x, int16_t y, const char* text);
int16_t fw_text_opaque(int16_t x, int16_t y, const char* text);

// Makes the drawing font anew when w or h differs from its cell size. Returns 0.
int16_t fw_set_font_size(int16_t w, int16_t h);
// Writes the drawing font's cell width and height into out[0] and out[1]. Returns 0.
int16_t fw_font_size(int16_t out[2]);
// Makes the drawing font anew at its size; the face stays "ＭＳ ゴシック" whatever the name.
// Returns 0.
int16_t fw_set_font_face(const char* name);
// Makes the drawing font width x height; fw_make_cell_font makes the grid's font from the
// grid's cell size. Return 0.
int16_t fw_make_font(int16_t width, int16_t height);
int16_t fw_make_cell_font();

// Text in the cell font with its top-left at cell (column, row): current colour on the
// background colour (fw_cell_text) or on what is there (fw_cell_text_transparent). Return 0.
int16_t fw_cell_text(int16_t column, int16_t row, const char* text);
int16_t fw_cell_text_transparent(int16_t column, int16_t row, const char* text);
// Filled box in the current colour over columns column .. column + columns and rows
// row .. row + rows of the grid. Returns 0.
int16_t fw_cell_box(int16_t column, int16_t row, int16_t columns, int16_t rows);

// The cell (column, row) of framework point (x, y) of slot's window: x / 8 and
// (height - y) / 16. Returns 0.
int16_t fw_pixel_to_cell(int16_t slot, const int16_t point[2], int16_t out[2]);
// The framework point of cell (column, row) of slot's window: column x 8 and
// (height / 16 - row - 1) x 16, the cell's bottom row when the height is a multiple of 16.
// Returns 0.
int16_t fw_cell_to_pixel(int16_t slot, const int16_t cell[2], int16_t out[2]);
