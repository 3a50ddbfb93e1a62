// TLIST (table 54): the special-load list, one record per special load; members and load
// lines refer to a record by its number + 1. Lengths in mm, loads in kN/m, kN/m2 or kN.
#pragma once

#include <cstddef>
#include <cstdint>

// Output flags of a special load (TLIST and CTLST).
namespace special_flag {
constexpr uint8_t reactions = 0x1;  // end reactions into T_K and T_KE
constexpr uint8_t rows = 0x2;       // fixed-end forces into load rows 4 and 5
}  // namespace special_flag

struct Tlist {
  char name[10];        // first byte non-zero when the entry is defined
  uint8_t type;         // load type 1 to 29
  uint8_t flags;        // special_flag bits
  float w;              // frame-design load value of the diagram
  float P[4];           // frame-design point-load values P1 to P4
  int32_t D[5];         // distances D0 to D4 along the load line
  int32_t H[3];         // diagram ordinates H0 to H2
  float wE;             // seismic-weight load value of the diagram
  float PE;             // seismic-weight point-load value
  uint8_t unused72[32];
};
static_assert(sizeof(Tlist) == 104);
static_assert(offsetof(Tlist, type) == 10);
static_assert(offsetof(Tlist, flags) == 11);
static_assert(offsetof(Tlist, w) == 12);
static_assert(offsetof(Tlist, P) == 16);
static_assert(offsetof(Tlist, D) == 32);
static_assert(offsetof(Tlist, H) == 52);
static_assert(offsetof(Tlist, wE) == 64);
static_assert(offsetof(Tlist, PE) == 68);
