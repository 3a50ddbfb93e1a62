// Output selection: the settings that the output-selection dialog leaves for the rest of the
// program.
#pragma once

#include <cstdint>

struct OutSelState {
  int32_t edition = 0;  // 1 (その１) or 3 (その３) while the dialog runs; 0 after OK and at start
};
OutSelState& outp_select_state();
