// Plan view: the mapping of the plan window (plan of a storey, X frame, Y frame) from the
// building's extents and everything that changes it (arrow scrolling, wheel zoom, zoom to a
// band), the range of grid cells a view shows, and the redraw of the window: background,
// grid lines with their names, the settings-value hook, then the members that the drawing
// flags switch on, in a fixed order.
#pragma once

#include <cstdint>

#include "common/framework/fw_events.h"
#include "common/framework/v3d_view.h"
#include "common/tables/idseg.h"
#include "common/tables/p_seg.h"
#include "common/tables/s_seg.h"
#include "common/tables/w_seg.h"
#include "common/tables/w_seg2.h"

constexpr uint8_t kPldNoView = 0xFF;     // view state before a project view is set up
constexpr int16_t kPldClickPixels = 32;  // a band this small each way counts as a click
constexpr int16_t kPldTextColour = 21;   // grid lines, names and labels

using PldHook = void (*)();

// The state of the plan view, one per program.
struct PldState {
  int32_t box[3] = {};         // BX, BY, BZ: the world size last fitted into the window, mm
  double eye_factor = 0.003;   // f: eye distance per mm of the reference size
  ViewCamera camera{};
  uint32_t draw_flags = 0xFFFFFFFFu;  // DrawFlags: member kinds drawn (draw_bit)
  int16_t background = 0;      // palette number of the window's background
  int16_t wide = 0;            // wide-range switch: one more level or line shown
  PldHook settings_hook = nullptr;  // draws the per-member settings values, when set
};

PldState& pld_state();
// Back to the start values (tests).
void pld_reset_state();

// The records of grid position (x, y, level) of the open model, each checked against the
// grid and its table: nullptr when the position lies outside or its record is not there.
IdSeg* pld_cell(int x, int y, int level);
const PSeg* pld_node(int x, int y, int level);
WSeg* pld_segment(int x, int y, int level);
WSeg2* pld_segment2(int x, int y, int level);
SSeg* pld_panel(int x, int y, int level);

// Hands the projection the view, the current level and lines and the grid of the open model.
void pld_fill_scene();

// Fits the whole building into the plan window for the current view state, applies the
// camera and reloads the drawing settings; draws nothing. Returns 0.
int16_t pld_setup_projection();
// Full redraw of the plan window; a left press during it stops it. Nothing without a view.
// Returns 0.
int16_t pld_redraw_plan();
// Draws the members of every level over the present picture. Returns 0.
int16_t pld_redraw_members();
// Arrow keys 240 left, 241 right, 242 up, 243 down move the view; then (for any key) the
// camera is applied again and the plan redrawn. Returns 0.
int16_t pld_scroll_view(int16_t key);
// Zooms in (direction 0) or out by a sixth about the framework point, redraws and moves the
// mouse cursor to the window's centre. Returns 0.
int16_t pld_wheel_zoom(const int16_t point[2], int16_t direction);
// Fits the band between two framework points into the window, or recentres on the first
// point when the band counts as a click; the caller redraws. Returns 0.
int16_t pld_zoom_to_rect(const int16_t press[2], const int16_t release[2]);
// The inclusive range of grid positions (x, y, level) that the current view shows.
// Returns 0.
int16_t pld_view_cell_range(int16_t low[3], int16_t high[3]);
// Flips the wide-range switch; returns the new value (0 or 1).
int16_t pld_toggle_wide_range();
// The drawing mask, for the colour dialog.
uint32_t pld_get_draw_flags();
// Command 508: the drawing-settings dialog on the drawing mask (the dialog stores it). The
// caller redraws. Returns 0.
int16_t pld_drawing_settings();
// Whether the event lies in the plan window (also under a capture, which reports positions
// outside it).
bool pld_event_in_plan(const FwEvent& ev);
// The settings-value hook slot; nullptr empties it.
void pld_set_settings_hook(PldHook hook);

// Drawing font from the current scale: n = (scale x 500) / 2; grid names n raised to 8 and
// capped at 20, labels n of at least 1; the font is n x 2n. Return 0.
int16_t mdr_grid_font();
int16_t mdr_label_font();
