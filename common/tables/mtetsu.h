// MTETSU (table 102): the reinforcing steel master, one record per steel grade.
#pragma once

#include <cstddef>
#include <cstdint>

struct Mtetsu {
  uint8_t head[32];
  uint8_t in_use;        // 0 or 1, written by the recognition program
  uint8_t reserved33[19];
};
static_assert(sizeof(Mtetsu) == 52);
static_assert(offsetof(Mtetsu, in_use) == 32);
