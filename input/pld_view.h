// Plan view: the projection of the plan window and the drawing of the plan or frame view.
#pragma once

#include <cstdint>

// Sets up the view of the current view kind from the building extents and the plan window;
// draws nothing. Returns 0.
int16_t pld_setup_projection();
// Full redraw of the plan window. Returns 0.
int16_t pld_redraw_plan();
// Redraws the members without the grid. Returns 0.
int16_t pld_redraw_members();
// Toggles the wide range (one more grid line shown); returns the new flag (1 on).
int16_t pld_toggle_wide_range();
// Command 508: the drawing-settings dialog, its flags kept. Returns 0.
int16_t pld_drawing_settings();
// Moves the view for an arrow key (240 to 243) and redraws. Returns 0.
int16_t pld_scroll_view(uint8_t key);
// Zooms by one sixth about the framework point, in the wheel's direction (0 or 1). Returns 0.
int16_t pld_wheel_zoom(const int16_t point[2], int direction);
// Zooms the view to the rectangle of two framework points; the caller redraws. Returns 0.
int16_t pld_zoom_to_rect(const int16_t press[2], const int16_t release[2]);
