// WT_CTL (table 138): the control record of one frame line of the wall and beam frame model.
#pragma once

#include <cstddef>
#include <cstdint>

struct WtCtl {
  uint8_t direction;     // 0 X-direction line, 1 Y-direction line
  uint8_t line;          // grid index of the line / 2
  uint8_t floors;        // floors of the model
  uint8_t reserved0;
  int16_t walls;         // records of the line whose member is a wall piece
  int16_t beams;         // records of the line for the other members
  int32_t first_record;  // WT_ELM record of the line's first member
  uint8_t reserved[36];
};
static_assert(sizeof(WtCtl) == 48);
static_assert(offsetof(WtCtl, line) == 1);
static_assert(offsetof(WtCtl, floors) == 2);
static_assert(offsetof(WtCtl, walls) == 4);
static_assert(offsetof(WtCtl, beams) == 6);
static_assert(offsetof(WtCtl, first_record) == 8);
static_assert(offsetof(WtCtl, reserved) == 12);
