// RCNT (table 0): the grid-count record of the plan grid, one record per project. The
// counts of the other grid tables follow from nx, ny and the levels by fixed formulas.
#pragma once

#include <cstddef>
#include <cstdint>

struct Rcnt {
  int16_t nx;             // X grid lines (X spans + 1)
  int16_t ny;             // Y grid lines
  int16_t levels;         // storeys above ground + basement + penthouse + 1
  int16_t above;          // storeys above ground
  int16_t basement;       // basement storeys
  int16_t penthouse;      // penthouse storeys
  int32_t cells_x;        // X = 2 nx + 1
  int32_t cells_y;        // Y = 2 ny + 1
  int32_t cell_levels;    // the levels again, as a 32-bit word
  int32_t cell_count;     // X * Y * levels
  int32_t node_count;     // nx * ny * levels
  int32_t segment_count;  // ((nx - 1) ny + nx (ny - 1)) * levels, also W_SEG2's
  int32_t panel_count;    // (nx - 1)(ny - 1) * levels
  int32_t name_count;     // nx + ny + levels
  int32_t length_x;       // sum of the X span lengths, mm
  int32_t length_y;       // sum of the Y span lengths, mm
  int32_t height;         // sum of the storey heights, mm
  float data_version;     // the version of the program that last opened the model
  uint8_t unused[28];
};
static_assert(sizeof(Rcnt) == 88);
static_assert(offsetof(Rcnt, levels) == 4);
static_assert(offsetof(Rcnt, above) == 6);
static_assert(offsetof(Rcnt, penthouse) == 10);
static_assert(offsetof(Rcnt, cells_x) == 12);
static_assert(offsetof(Rcnt, cells_y) == 16);
static_assert(offsetof(Rcnt, cell_levels) == 20);
static_assert(offsetof(Rcnt, cell_count) == 24);
static_assert(offsetof(Rcnt, node_count) == 28);
static_assert(offsetof(Rcnt, segment_count) == 32);
static_assert(offsetof(Rcnt, panel_count) == 36);
static_assert(offsetof(Rcnt, name_count) == 40);
static_assert(offsetof(Rcnt, length_x) == 44);
static_assert(offsetof(Rcnt, length_y) == 48);
static_assert(offsetof(Rcnt, height) == 52);
static_assert(offsetof(Rcnt, data_version) == 56);
