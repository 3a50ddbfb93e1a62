// MCONC (table 101): the concrete master, one record per concrete grade.
#pragma once

#include <cstddef>
#include <cstdint>

struct Mconc {
  uint8_t name[12];      // first byte non-zero when the grade is defined
  float strength;        // concrete strength (÷ 100 gives N/mm²)
  float unit_weight;     // reinforced concrete, kN/m³
  float young;           // Young's modulus E of the frame analysis, kN/cm²
  float shear;           // shear modulus G, kN/cm²
  uint8_t reserved28[64];
};
static_assert(sizeof(Mconc) == 92);
static_assert(offsetof(Mconc, strength) == 12);
static_assert(offsetof(Mconc, unit_weight) == 16);
static_assert(offsetof(Mconc, young) == 20);
static_assert(offsetof(Mconc, shear) == 24);
