// Plan view: not there yet; the plan window stays as it is.
#include "input/pld_view.h"

int16_t pld_setup_projection() { return 0; }
int16_t pld_redraw_plan() { return 0; }
int16_t pld_redraw_members() { return 0; }
int16_t pld_toggle_wide_range() {
  static int16_t wide = 0;
  return wide = !wide;
}
int16_t pld_drawing_settings() { return 0; }
int16_t pld_scroll_view(uint8_t) { return 0; }
int16_t pld_wheel_zoom(const int16_t*, int) { return 0; }
int16_t pld_zoom_to_rect(const int16_t*, const int16_t*) { return 0; }
