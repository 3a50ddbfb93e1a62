// Node groups of the axial-force step: the cantilever roots without a column and the girder
// ends that meet at nodes without a column, each group solved as a small spring model.
#pragma once

#include <cstdint>

// The cantilever pass of level z on the table set of the mode. 0.
int axl_second_pass(int16_t z, int mode);
// The node groups of level z. 0, or -1 when the working lists cannot be had.
int axl_node_groups(int16_t z, int mode);
