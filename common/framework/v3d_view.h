// 3-D view projection of the plan and frame views.
#pragma once

#include <cstdint>

// 3-D mode on when on is not 0; returns the new flag.
int16_t v3d_set_mode(int16_t on);
