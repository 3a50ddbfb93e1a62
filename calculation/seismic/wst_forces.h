// Member connections and end forces of one frame line of the stress model: the links of every
// member to its neighbours with the check whether a wall's stress can be passed on, and in the
// stress step the end forces of walls and girders.
#pragma once

#include "calculation/seismic/wst_model.h"

// Links every member of the line to its neighbours (own link first) and sets the walls'
// no-transfer byte. 0.
int wst_transfer_check(WstLine& line);

// Stress step: the end forces and section properties of every member of the line, written
// at the members' numbers. 0, or -1 when the line's forces could not be completed.
int wst_end_forces(WstLine& line);

// The vertical-load end forces of the girder member i of floor f for case c (0 long term,
// 1 the part kept apart, 3 none) from its load records, with the end restraints of the walls
// at its ends, and the smallest section of its pieces. 0; -1 with the case left at 0 when a
// load record cannot be read.
int wst_girder_end_forces(WstLine& line, int f, int i, int c);
