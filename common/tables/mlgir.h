// MLGIR (table 105): the beam reinforcement master.
#pragma once

#include <cstddef>
#include <cstdint>

struct Mlgir {
  char name[10];        // first byte non-zero when defined
  int16_t value10;
  uint8_t unused12[12];
  int16_t main_steel;   // MTETSU number (1-based) of the main bars
  int16_t value26[3];
  int16_t stirrup_steel;  // MTETSU number of the stirrups
  uint8_t unused34[2];
  int16_t bars[12];     // +36 .. +58
  float value60;
  int16_t value64;
  uint8_t unused66[6];
};
static_assert(sizeof(Mlgir) == 72);
static_assert(offsetof(Mlgir, main_steel) == 24);
static_assert(offsetof(Mlgir, value26) == 26);
static_assert(offsetof(Mlgir, stirrup_steel) == 32);
static_assert(offsetof(Mlgir, bars) == 36);
static_assert(offsetof(Mlgir, value60) == 60);
static_assert(offsetof(Mlgir, value64) == 64);
