// Output selection: the settings that the output-selection dialog leaves for the rest of the
// program.
#pragma once

#include <cstdint>

#include "common/platform/window.h"

struct OutSelState {
  int32_t edition = 0;  // 1 (その１) or 3 (その３) while the dialog runs; 0 after OK and at start
};
OutSelState& outp_select_state();

// Runs OUTDLG modally over the frame; sets the current item row and the print request.
int outp_select_dialog(plat::Hwnd frame);
