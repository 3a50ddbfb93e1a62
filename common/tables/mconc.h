// MCONC (table 101): the concrete master, one record per concrete grade.
#pragma once

#include <cstddef>
#include <cstdint>

struct Mconc {
  uint8_t name[10];      // first byte non-zero when the grade is defined
  int16_t kind;          // 1 normal, 2 lightweight type 1, other lightweight type 2
  float strength;        // concrete strength (÷ 100 gives N/mm²)
  float unit_weight;     // reinforced concrete, kN/m³
  float young;           // Young's modulus E of the frame analysis, kN/cm²
  float shear;           // shear modulus G, kN/cm²
  // Allowable stresses × 100, N/cm² (× 10 gives kN/m²): compression, shear and bond
  // (top bars, other bars), each long-term then short-term.
  float compression_long;
  float compression_short;
  float shear_long;
  float shear_short;
  float bond_top_long;
  float bond_long;
  float bond_top_short;
  float bond_short;
  uint8_t reserved60[32];
};
static_assert(sizeof(Mconc) == 92);
static_assert(offsetof(Mconc, kind) == 10);
static_assert(offsetof(Mconc, strength) == 12);
static_assert(offsetof(Mconc, unit_weight) == 16);
static_assert(offsetof(Mconc, young) == 20);
static_assert(offsetof(Mconc, shear) == 24);
static_assert(offsetof(Mconc, compression_long) == 28);
static_assert(offsetof(Mconc, shear_long) == 36);
static_assert(offsetof(Mconc, shear_short) == 40);
static_assert(offsetof(Mconc, bond_long) == 48);
static_assert(offsetof(Mconc, bond_short) == 56);
static_assert(offsetof(Mconc, reserved60) == 60);
