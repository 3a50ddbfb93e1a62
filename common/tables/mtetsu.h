// MTETSU (table 102): the reinforcing steel master, one record per steel grade.
#pragma once

#include <cstddef>
#include <cstdint>

// The allowable stresses are stored as 100 times the values the input form shows.
struct Mtetsu {
  char name[12];         // first byte non-zero when the grade is defined
  int32_t stress12;      // allowable compressive stress, long-term
  int32_t ft_long;       // allowable tensile stress, long-term
  int32_t ft_short;      // allowable tensile stress, short-term (also the yield strength)
  int32_t stress24;      // allowable tensile stress of shear reinforcement, long-term
  int32_t stress28;      // and short-term
  uint8_t in_use;        // 0 or 1, written by the recognition program
  uint8_t reserved33[19];
};
static_assert(sizeof(Mtetsu) == 52);
static_assert(offsetof(Mtetsu, stress12) == 12);
static_assert(offsetof(Mtetsu, ft_long) == 16);
static_assert(offsetof(Mtetsu, ft_short) == 20);
static_assert(offsetof(Mtetsu, stress24) == 24);
static_assert(offsetof(Mtetsu, stress28) == 28);
static_assert(offsetof(Mtetsu, in_use) == 32);
