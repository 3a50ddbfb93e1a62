// Parameter panels: not there yet; no panel opens.
#include "input/wvp_panel.h"

int16_t wvp_open_panel(const char*) { return 0; }
void wvp_free_panel() {}
