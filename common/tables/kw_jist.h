// KW_JIST (table 129, one record): the seismic coefficients shown with the storey shear.
#pragma once

#include <cstddef>
#include <cstdint>

// Indexes of value: building height h (m), zone factor Z, soil period Tc (s), period T for
// X and Y (s), Rt for X and Y, Co for X and Y, the factor i, the penthouse coefficient.
namespace jist {
constexpr int hb = 0, z = 1, Tc = 2, Tn = 3, Rt = 5, Co = 7, i = 9, cph = 10;
}  // namespace jist

struct KwJist {
  float value[11];
  float SW;   // sum of WI (X) over the levels of kind 1 and 2
  float SSI;  // sum of SI over all storeys
};
static_assert(sizeof(KwJist) == 52);
static_assert(offsetof(KwJist, SW) == 44);
