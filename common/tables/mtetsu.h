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

// The steel rule in the units the form shows (N/mm²), from the short-term allowable stress F
// (the strength the grade is named by): long-term F / 1.5 taken down to a multiple of 5, at most
// 155 for a round bar and 215 for a deformed one (bars of 28 mm and less), and for shear
// reinforcement at most 195; short-term F, for shear reinforcement at most 295 for a round bar
// and 390 for a deformed one. A round bar is a grade whose name begins with "SR".
struct MtetsuRule {
  int32_t compression_long, tension_long, shear_long, shear_short;
};
inline MtetsuRule mtetsu_rule(int32_t f, bool round_bar) {
  const int32_t third = f > 0 ? f * 2 / 3 / 5 * 5 : 0;
  const int32_t cap = round_bar ? 155 : 215;
  const int32_t long_term = third < cap ? third : cap;
  const int32_t shear_long = third < 195 ? third : 195;
  const int32_t shear_cap = round_bar ? 295 : 390;
  return {long_term, long_term, shear_long, f < shear_cap ? f : shear_cap};
}
inline bool mtetsu_round_bar(const char* name) { return name[0] == 'S' && name[1] == 'R'; }
