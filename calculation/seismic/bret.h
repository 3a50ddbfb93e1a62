// Bending return: after the stress step and the beam check, every bearing wall whose beams at
// its top corners were checked gets a new inflection-point height ratio from its seismic end
// forces and the share of the beams' seismic moments the beams can carry; the ratio goes into
// the HIRG of every element piece the wall was made of, for the stress step to run again.
#pragma once

#include <cstdint>

#include "common/tables/wt_elm.h"

// The bending return over every frame line. 0; -1 with error 24000 when the line records
// cannot be had.
int bret_main();

// Every frame line. 0.
int bret_group();

// The ratio of wall w among the count members of its line. 0 with value; -1 when no ratio
// can be formed (no checked beam taking part at its top corners, no shear or no height).
int bret_value(const WtElm* members, int count, int w, float& value);
