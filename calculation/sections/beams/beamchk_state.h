// Beam section check: the settings of the step that the checks of one beam read.
#pragma once

#include <cstdint>

#include "calculation/sections/beams/beamchk.h"
#include "common/tables/wt_ctl.h"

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
  // Switches of the foundation-beam check, which runs this sequence on the beams resting on
  // footings. The start values are those of the beam check.
  bool list_at_first_joint = false;  // a section list is judged at the beam's first joint
  bool box_per_problem = false;      // each placement problem is shown at once, none at the end
  bool long_term_stirrups = true;    // the required stirrup ratio counts the long-term case
};

// The settings in force (set by beamchk_load from GHAN, GDXY and SNOWS; tests set them).
BeamOptions& beamchk_options();

// Reads the step's settings, the per-storey table, the masters, O_WARI and the wall groups.
// 0; -1 with the progress or run-log line of the step when SO_GS or SO_GP has no records or
// memory is short (everything is then freed).
int beamchk_load();
// The wall groups read by beamchk_load; count receives their number.
const WtCtl* beamchk_groups(int32_t& count);

// The start of one beam's check: its joints (n of them) and end forces, and its storey entry
// in w. 0; -1 when the beam cannot be checked.
int beamchk_begin(const WtElm& e, Wtjt (&joints)[kWtjtMax], int& n, KwFog& f, BeamWork& w);
// Bending, shear and bond of every position and case once the design forces are in w.
void beamchk_checks(BeamWork& w);
// Completes the step's record (beamchk_record) from the checked beam.
void beamchk_finish(const BeamWork& w);
// The seismic increment of the shear at position i in case c: Q(i,c) - Q(i,0), freed of the
// snow parts that a heavy-snow region puts into the two cases unequally.
double beamchk_increment(const BeamWork& w, int i, int c);

// The ultimate moment of the slab bars of the beam's first joint (N·cm), 0 without.
double beamchk_slab_moment(const BeamWork& w);

// Back to the start values (tests).
void beamchk_reset();
