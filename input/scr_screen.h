// Input screen: the storey/axis side panel, the view buttons and the menu window, the routing
// of the input screen's events to their windows and the redraw of the screen.
#pragma once

#include <cstdint>

#include "common/framework/fw_events.h"

// No highlighted menu items, the side panel rebuilt, the view set up, windows 0 to 3 redrawn.
// Returns 0.
int16_t scr_reset_views();
// Routes one event of the input screen to its window: 1 when a press tool took a button
// down in the plan window, else 0.
int16_t scr_dispatch_event(FwEvent* event);
// Redraws window n (0 plan, 1 side panel, 2 view buttons, 3 menu; 4, 5, 7 their draw hooks).
// 1 when it drew.
int16_t scr_redraw_window(int16_t n);
// Clears the completion bits that the change marks of the edit modes invalidate. Returns 0.
int16_t scr_apply_change_marks();
// One button of the menus: a box of 8 pixels a byte of text by 24 filled with colour 39 from
// framework point (x, y), the text in colour 0 on 39 at (x, y + 4); style 0 raised (bottom and
// right edges colour 0, top and left colour 1), 1 pressed (swapped), other styles no edges.
// Returns 0.
int16_t scr_draw_menu_item(int16_t style, int16_t x, int16_t y, const char* text);
// The five corners of the outline of a w x h box at (x, y): the first three points make the
// bottom and right edges, the last three the top and left edges. points holds 10 values.
void scr_box_points(int16_t x, int16_t y, int16_t w, int16_t h, int16_t points[10]);
