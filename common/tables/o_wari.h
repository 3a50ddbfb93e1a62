// O_WARI (table 35): the force factors of each storey, one record per plan level, top level
// first. Index 0 of each pair is the X direction, 1 the Y direction.
#pragma once

#include <cstddef>
#include <cstdint>

struct OWari {
  float beam_long_moment[2];       // beams: long-term moment factor
  float beam_long_shear[2];        // long-term shear factor
  float beam_seismic_moment[2];    // seismic moment factor
  float beam_seismic_shear[2];     // seismic shear factor
  float column_long_moment[2];     // wall columns: long-term moment factor
  float column_long_shear[2];      // long-term shear factor
  float column_seismic_moment[2];  // seismic moment factor
  float column_seismic_shear[2];   // seismic shear factor
  uint8_t reserved[32];
};
static_assert(sizeof(OWari) == 96);
static_assert(offsetof(OWari, beam_long_shear) == 8);
static_assert(offsetof(OWari, beam_seismic_moment) == 16);
static_assert(offsetof(OWari, beam_seismic_shear) == 24);
static_assert(offsetof(OWari, column_long_moment) == 32);
static_assert(offsetof(OWari, column_long_shear) == 40);
static_assert(offsetof(OWari, column_seismic_moment) == 48);
static_assert(offsetof(OWari, column_seismic_shear) == 56);
static_assert(offsetof(OWari, reserved) == 64);
