// KW_JIST (table 129, one record): the seismic coefficients shown with the storey shear.
#pragma once

#include <cstdint>

struct KwJist {
  float value[11];
  uint8_t unused44[8];
};
static_assert(sizeof(KwJist) == 52);
