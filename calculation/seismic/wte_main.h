// Wall-group element table of the stress step: the beams split under the walls standing on
// them, the overhanging walls and the end forces of stacked-wall chains.
#pragma once

// Builds the table over every line of the wall-group tables (argument 0 in the stress step).
// 0.
int wte_main(int mode);
