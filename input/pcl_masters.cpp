// Reinforcement master selection: not there yet; the segments keep their masters.
#include "input/pcl_masters.h"

int16_t pcl_select_bar_masters() { return 0; }
