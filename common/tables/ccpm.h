// CCPM (table 7): the project status record: the completion bits of the recognition and
// calculation steps and the change marks of the input program's edit modes.
#pragma once

#include <cstddef>
#include <cstdint>

struct Ccpm {
  uint32_t done_bits;      // bits 0-1 recognition, 2-13 the flagged calculation steps
  int32_t word4;           // cleared when the change marks are applied
  uint8_t change_mark[100];  // +8 + mode code (1 to 99)
  uint8_t unused[188];
};
static_assert(sizeof(Ccpm) == 296);
static_assert(offsetof(Ccpm, word4) == 4);
static_assert(offsetof(Ccpm, change_mark) == 8);
