// KW_WIND (table 163): the wind load of each storey above ground and penthouse storey, top
// storey first, written at the end of the seismic step. Index 0 of a pair is X, 1 is Y.
#pragma once

#include <cstddef>
#include <cstdint>

struct KwWind {
  char NAME[12];        // the storey's second name from WKAI, NUL-terminated
  float Q[2];           // velocity pressure q, N/m2
  float CF[2];          // wind force coefficient Cf
  float P[2];           // wind force of the storey, kN
  uint8_t reserved36[32];
};
static_assert(sizeof(KwWind) == 68);
static_assert(offsetof(KwWind, Q) == 12);
static_assert(offsetof(KwWind, CF) == 20);
static_assert(offsetof(KwWind, P) == 28);
static_assert(offsetof(KwWind, reserved36) == 36);
