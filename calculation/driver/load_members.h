// Member self-weights of the load step: the finish weights of the wall and beam lists.
#pragma once

#include <cstdint>

// Finish weight per m2 of wall face of WLIST record index (0-based): finished faces times
// the finish weight per face, in kN/m2; 0 for a record that cannot be read.
double load_wlist_rec(int32_t index);
