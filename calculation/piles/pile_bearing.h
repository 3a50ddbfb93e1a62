// Pile bearing: for one candidate of the vertical bearing design, the master and row
// values, the allowable bearing capacity from the ground by the formula of the pile's kind or
// of a certified method, and the design capacity with its reductions. Gravitational units.
#pragma once

#include "calculation/piles/pile_point.h"

constexpr double kPileBearingPi = 3.14159265359;

// Loads the master values of the candidate (slot 0..2 of the point's pile list, size row
// 0..9) into w. Returns -1 when the list, its guideline, pile-type block or entry, or the row
// lies outside the data, when the candidate has no diameter, or when neither ground values
// nor a given long-term capacity are there to design with; 0 otherwise.
int pile_row_setup(int slot, int row, PilePointWork& w);

// Tip area, perimeter and the formula capacity of all n piles (ra). The tip N is capped and
// kept capped in w. Returns -1 when a certified method rejects the candidate's L/D, else 0.
int pile_ground_capacity(PilePointWork& w);

constexpr int kPileBeyondLdLimit = -2;  // design capacity 0: L/D beyond the guideline's limit

// The design capacity of the candidate in mode 0 (the only mode the design uses): the
// material capacity, the L/D, single-pile and adjacent-site reductions. A pile whose L/D
// exceeds its entry's L/D limit gets no capacity (kPileBeyondLdLimit); one at the limit
// takes the full reduction. Otherwise returns -1 when a cast-in-place pile's L/D is below
// 4.999, else 0.
int pile_design_capacity(int slot, int row, PilePointWork& w, int mode);
