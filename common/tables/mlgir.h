// MLGIR (table 105): the beam reinforcement master.
#pragma once

#include <cstddef>
#include <cstdint>

struct Mlgir {
  char name[10];        // first byte non-zero when defined
  int16_t value10;      // first main-bar size D1
  uint8_t unused12[12];
  int16_t main_steel;   // MTETSU number (1-based) of the main bars
  int16_t value26[3];   // stirrup size, legs, pitch (mm)
  int16_t stirrup_steel;  // MTETSU number of the stirrups
  uint8_t unused34[2];
  int16_t bars[12];     // main-bar counts at the left end, centre and right end, four each:
                        // top D1, top D2, bottom D1, bottom D2
  float value60;        // clear distance between bar layers, mm (0: the default)
  int16_t value64;      // second main-bar size D2 (0: D1)
  uint8_t unused66[6];
};
static_assert(sizeof(Mlgir) == 72);
static_assert(offsetof(Mlgir, main_steel) == 24);
static_assert(offsetof(Mlgir, value26) == 26);
static_assert(offsetof(Mlgir, stirrup_steel) == 32);
static_assert(offsetof(Mlgir, bars) == 36);
static_assert(offsetof(Mlgir, value60) == 60);
static_assert(offsetof(Mlgir, value64) == 64);
