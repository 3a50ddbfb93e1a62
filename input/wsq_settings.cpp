// Per-member settings: not there yet; the settings never load.
#include "input/wsq_settings.h"

int16_t wsq_load(int16_t) { return 0; }
int16_t wsq_save(int16_t) { return 0; }
int16_t wsq_click_tool(int16_t, const int16_t*) { return 0; }
int16_t wsq_wall_column_tool(int16_t, const int16_t*, int16_t, int16_t, const int16_t*) { return 0; }
int16_t wsq_on_span_delete(int16_t, int16_t, int16_t) { return 0; }
int16_t wsq_draw_values() { return 0; }
int16_t wsq_draw_column_fixity() { return 0; }
