// Reinforcement master selection: the bar masters of every segment from the storey-wise
// master tables.
#pragma once

#include <cstdint>

// Fills the master words of every segment. 0, or -1 when the tables cannot be loaded.
int16_t pcl_select_bar_masters();
