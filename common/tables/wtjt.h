// WTJT (table 143): the joints of the wall-group elements, one record per joint: the element
// piece a member of the frame model was made of.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kWtjtMax = 100;  // joint entries of one member

struct Wtjt {
  int16_t x;      // grid x index
  int16_t y;      // grid y index
  int16_t level;  // level (storey-table entry) of the cell
  int16_t piece;  // the piece's index in the cell's element record
  uint8_t reserved[16];
};
static_assert(sizeof(Wtjt) == 24);
static_assert(offsetof(Wtjt, level) == 4);
static_assert(offsetof(Wtjt, piece) == 6);
static_assert(offsetof(Wtjt, reserved) == 8);
