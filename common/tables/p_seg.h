// P_SEG (table 2): the node record of the plan grid, one per node cell.
#pragma once

#include <cstddef>
#include <cstdint>

// One cantilever beam of a node.
struct CantileverBeamSlot {
  int16_t beam_list;  // list record + 1, 0 none
  int16_t length;     // mm
  int16_t angle;      // 1/100 degree
  int16_t quadrant;
  int16_t panel_a;
  int16_t panel_b;
  int16_t dx;         // rounded components of the length, mm
  int16_t dy;
  int16_t unused[8];
};
static_assert(sizeof(CantileverBeamSlot) == 32);

struct PSeg {
  int16_t special_list[2];  // lists of the two cantilever specials, list record + 1
  int32_t x;                // mm
  int32_t y;
  int32_t z;
  CantileverBeamSlot cantilever[2];
  uint8_t unused[16];
};
static_assert(sizeof(PSeg) == 96);
static_assert(offsetof(PSeg, x) == 4);
static_assert(offsetof(PSeg, y) == 8);
static_assert(offsetof(PSeg, z) == 12);
static_assert(offsetof(PSeg, cantilever) == 16);
