// ALOD (table 61): the arbitrary point loads, one list record per load.
#pragma once

#include <cstddef>
#include <cstdint>

struct Alod {
  char name[9];         // record name; first byte non-zero when the record is in use
  uint8_t unused9;
  uint8_t in_calc;      // non-zero: the load takes part in the calculation
  uint8_t unused11[3];
  int16_t storey;       // storey counted from the highest level (1 = highest)
  float load_mass;      // load for the centre of mass, kN
  float load_weight;    // load for the seismic weights, kN
  int32_t x;            // plan position, mm
  int32_t y;
  uint8_t unused32[32];
};
static_assert(sizeof(Alod) == 64);
static_assert(offsetof(Alod, in_calc) == 10);
static_assert(offsetof(Alod, storey) == 14);
static_assert(offsetof(Alod, load_mass) == 16);
static_assert(offsetof(Alod, load_weight) == 20);
static_assert(offsetof(Alod, x) == 24);
static_assert(offsetof(Alod, y) == 28);
