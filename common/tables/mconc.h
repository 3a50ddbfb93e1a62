// MCONC (table 101): the concrete master, one record per concrete grade.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

struct Mconc {
  uint8_t name[10];      // first byte non-zero when the grade is defined
  int16_t kind;          // 1 normal, 2 lightweight type 1, 3 lightweight type 2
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

// The concrete rule in the units the form shows (N/mm², kN/m³): from the kind and Fc, the
// unit weight and the values at 20 to 56 in record order (E and G in kN/mm², the allowable
// stresses in N/mm²). A lightweight concrete caps Fc (36 for kind 2, 27 for kind 3); another
// kind keeps the unit weight given. Each value is rounded to the record's float before a value
// derived from it is computed, as the record holds it.
struct MconcRule {
  float fc;
  float unit_weight;
  float values[10];  // bytes 20, 24, ..., 56
};
inline MconcRule mconc_rule(int16_t kind, double fc, double unit_weight) {
  switch (kind) {
    case 1:
      unit_weight = fc <= 36 ? 24 : (fc <= 48 ? 24.5 : 25);
      break;
    case 2:
      fc = std::min(fc, 36.0);
      unit_weight = fc > 27 ? 22 : 20;
      break;
    case 3:
      fc = std::min(fc, 27.0);
      unit_weight = 18;
      break;
    default:
      break;
  }
  const float e = static_cast<float>(33500 * std::pow((unit_weight - 1) / 24, 2) * std::cbrt(fc / 60) / 1000);
  // Above Fc 21 the notice on allowable stresses (2000) gives 0.49 + Fc/100, which meets
  // Fc/30 at Fc 21: the smaller of the two is Fc/30 up to 21 and the notice's value above.
  float shear = static_cast<float>(std::min(fc / 30, 0.49 + fc / 100));
  if (kind != 1) shear = static_cast<float>(shear * 0.9);
  const float bond_top = static_cast<float>(std::min(fc / 15, 0.9 + 2 * fc / 75));
  const float bond = static_cast<float>(std::min(fc / 10, 1.35 + fc / 25));
  MconcRule r{static_cast<float>(fc), static_cast<float>(unit_weight), {}};
  const double v[10] = {e, e / 2.4, fc / 3, 2 * fc / 3, shear, shear * 1.5, bond_top, bond, bond_top * 1.5, bond * 1.5};
  for (int i = 0; i < 10; ++i) r.values[i] = static_cast<float>(v[i]);
  return r;
}
