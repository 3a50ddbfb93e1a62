// Input screen: the menu button drawing; the side panel, view buttons, menus and routing are
// not there yet.
#include "input/scr_screen.h"

#include <cstring>

#include "common/framework/fw_draw.h"
#include "common/framework/fw_text.h"

namespace {
constexpr int16_t kButtonHeight = 24;
constexpr int16_t kButtonFace = 39;
constexpr int16_t kDark = 0;
constexpr int16_t kLight = 1;
}  // namespace

int16_t scr_reset_views() { return 0; }
int16_t scr_dispatch_event(FwEvent*) { return 0; }
int16_t scr_redraw_window(int16_t) { return 0; }
int16_t scr_apply_change_marks() { return 0; }

void scr_box_points(int16_t x, int16_t y, int16_t w, int16_t h, int16_t p[10]) {
  const int16_t r = static_cast<int16_t>(x + w - 1), t = static_cast<int16_t>(y + h - 1);
  const int16_t pts[10] = {x, y, r, y, r, t, x, t, x, y};
  std::memcpy(p, pts, sizeof pts);
}

int16_t scr_draw_menu_item(int16_t style, int16_t x, int16_t y, const char* text) {
  const int16_t w = static_cast<int16_t>(8 * std::strlen(text));
  int16_t p[10];
  scr_box_points(x, y, w, kButtonHeight, p);
  fw_set_colour(kButtonFace);
  fw_fill_polygon(5, p);
  fw_set_colour(kDark);
  fw_set_bkcolour(kButtonFace);
  fw_text_opaque(x, static_cast<int16_t>(y + 4), text);
  if (style == 0 || style == 1) {
    fw_set_colour(style == 0 ? kDark : kLight);
    fw_polyline(3, p);
    fw_set_colour(style == 0 ? kLight : kDark);
    fw_polyline(3, p + 4);
  }
  return 0;
}
