// Beam section check: the settings of the step that the checks of one beam read.
#pragma once

#include <cstdint>

#include "calculation/sections/beams/beamchk.h"

struct BeamOptions {
  float stirrup_lower[2] = {}, stirrup_upper[2] = {};  // percent, X and Y
  uint8_t short_term_shear = 0;  // 1: short-term shear by the allowable-stress formula
  uint8_t bond_method = 0;       // 0 required perimeter, else anchorage stress
  uint8_t crack_test = 0;        // 0 allowable shear, 1 crack formula, other both
  uint8_t shear_method[2] = {};  // design-shear method, X and Y
  float shear_factor[2] = {};    // magnification n of the seismic shear, X and Y
  uint8_t slab_bars = 0;         // not 0: slab bars count in the ultimate moments
  bool snow = false;             // the snow case is considered
  int16_t snow_mode = 0;         // 0 none, 2 heavy-snow region
  float snow_long = 0, snow_case = 0, snow_short = 0;  // s1, s2, s3
  float end_factor = 0, centre_factor = 0;             // cm, cc of the long-term moments
};

// The settings in force (set by beamchk_main from GHAN, GDXY and SNOWS; tests set them).
BeamOptions& beamchk_options();

// The ultimate moment of the slab bars of the beam's first joint (N·cm), 0 without.
double beamchk_slab_moment(const BeamWork& w);

// Back to the start values (tests).
void beamchk_reset();
