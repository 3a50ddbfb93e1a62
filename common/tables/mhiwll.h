// MHIWLL (table 106): the wall reinforcement master.
#pragma once

#include <cstddef>
#include <cstdint>

struct Mhiwll {
  char name[12];         // first byte non-zero when defined
  int16_t value12;       // bar size of group 1
  int16_t value14;       // bar size of group 2
  uint8_t unused16[4];
  int16_t value20;       // bar count of group 1 (low byte)
  int16_t value22;       // bar count of group 2 (low byte)
  uint8_t unused24[2];
  int16_t steel[2];      // MTETSU numbers (1-based) of the two bar kinds
  uint8_t unused30[50];
};
static_assert(sizeof(Mhiwll) == 80);
static_assert(offsetof(Mhiwll, value12) == 12);
static_assert(offsetof(Mhiwll, value20) == 20);
static_assert(offsetof(Mhiwll, steel) == 26);
