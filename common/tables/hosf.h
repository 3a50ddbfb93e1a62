// HOSF (table 58, one record): the ultimate lateral strength settings, entered on the form
// "hosf".
#pragma once

#include <cstddef>
#include <cstdint>

struct Hosf {
  uint8_t direct_forces;  // not 0: the storey forces are taken from KI_HOXY
  uint8_t unused1[3];
  float ds;               // structural characteristic Ds, taken as 0.5 outside the bounds below
  uint8_t unused8[28];
};
static_assert(sizeof(Hosf) == 36);
static_assert(offsetof(Hosf, ds) == 4);

// Ds is taken as entered only strictly between these bounds, else as 0.5. They are compared
// in the field's own precision: 0.449 and 0.551 as entered lie on the bounds, while their
// floats lie just inside the doubles of the same figures.
inline constexpr float kHosfDsLow = 0.449f, kHosfDsHigh = 0.551f;
