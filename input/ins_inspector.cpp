// Element record inspector: not there yet; it shows nothing.
#include "input/ins_inspector.h"

int16_t ins_select_formatter(int16_t) { return 0; }
int16_t ins_click_tool(int16_t, const int16_t*) { return 0; }
int16_t ins_draw_wall_elements() { return 0; }
