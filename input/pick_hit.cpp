// Hit tests: not there yet; nothing is ever found.
#include "input/pick_hit.h"

int16_t pick_cell(int16_t, const int16_t*, int16_t result[6]) {
  for (int i = 0; i < 6; ++i) result[i] = 1;
  return 0;
}
