// MTETSU (table 102): the reinforcing steel master, one record per steel grade.
#pragma once

#include <cstddef>
#include <cstdint>

// The allowable stresses are stored as 100 times the values the input form shows.
struct Mtetsu {
  uint8_t head[16];
  int32_t ft_long;       // allowable tensile stress, long-term
  int32_t ft_short;      // allowable tensile stress, short-term (also the yield strength)
  uint8_t reserved24[8];
  uint8_t in_use;        // 0 or 1, written by the recognition program
  uint8_t reserved33[19];
};
static_assert(sizeof(Mtetsu) == 52);
static_assert(offsetof(Mtetsu, ft_long) == 16);
static_assert(offsetof(Mtetsu, ft_short) == 20);
static_assert(offsetof(Mtetsu, in_use) == 32);
