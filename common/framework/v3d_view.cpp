// 3-D view projection: not there yet; only the mode flag is kept.
#include "common/framework/v3d_view.h"

int16_t v3d_set_mode(int16_t on) { return on != 0; }
