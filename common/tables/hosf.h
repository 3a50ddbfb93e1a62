// HOSF (table 58, one record): the ultimate lateral strength settings, entered on the form
// "hosf".
#pragma once

#include <cstddef>
#include <cstdint>

struct Hosf {
  uint8_t direct_forces;  // not 0: the storey forces are taken from KI_HOXY
  uint8_t unused1[3];
  float ds;               // structural characteristic Ds; outside 0.45 to 0.55 taken as 0.5
  uint8_t unused8[28];
};
static_assert(sizeof(Hosf) == 36);
static_assert(offsetof(Hosf, ds) == 4);
