// DRAW (table 182): the plan drawing settings: the member colours and the drawing mask.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kMemberColours = 14;

struct Draw {
  int16_t colour[kMemberColours];  // palette numbers
  uint8_t unused0[36];
  uint32_t mask;                   // +64
  uint8_t unused1[252];
};
static_assert(sizeof(Draw) == 320);
static_assert(offsetof(Draw, colour) + 2 * 13 == 26);
static_assert(offsetof(Draw, mask) == 64);
