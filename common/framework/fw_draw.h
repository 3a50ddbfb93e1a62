// Framework drawing: the drawing state of a program (colours, XOR mode, clip, pen and brush
// caches, fonts, saved bitmaps), the fixed 48-colour palette, and lines, boxes, polygons,
// arcs and ellipses drawn in framework coordinates into the current slot's window.
#pragma once

#include <cstdint>
#include <optional>

#include "common/platform/bitmap.h"
#include "common/platform/dc.h"
#include "common/platform/font.h"

constexpr int kFwPaletteSize = 48;
constexpr int kFwLineStyles = 5;        // line styles 0 to 4 (kept, never drawn)
constexpr int kFwMaxPolygonPoints = 200;  // fw_fill_polygon draws nothing from this many points
constexpr int kFwSavedBitmaps = 16;     // saved-bitmap slots 0 to 15
constexpr int kFwCellWidth = 8;         // the character grid's cell
constexpr int kFwCellHeight = 16;
constexpr int16_t kFwStartColour = 7;
constexpr int16_t kFwStartBkColour = 0;

// One saved screen rectangle; in_use is the slot's own number while in use, -1 while free.
struct SavedBitmap {
  int8_t in_use = -1;
  int16_t width = 0;
  int16_t height = 0;
  plat::Bitmap bitmap;
};

// The drawing state, one per program, from fw_init to fw_end.
struct FwDrawState {
  int16_t colour = kFwStartColour;      // palette number of pens, brushes and text
  int16_t bkcolour = kFwStartBkColour;  // palette number behind opaque text
  int16_t line_style = 0;
  int16_t xor_mode = 0;
  int16_t clip_on = 0;
  plat::Region clip;                    // device rectangle of the clip while it is on
  int16_t pen_colour = -1;              // palette number of the cached pen, -1 none
  plat::Pen pen;
  int16_t brush_colour = -1;            // palette number of the cached brush, -1 none
  plat::Brush brush;
  std::optional<plat::Font> font;       // the drawing font
  int16_t font_width = kFwCellWidth;
  int16_t font_height = kFwCellHeight;
  std::optional<plat::Font> cell_font;  // the character grid's font
  int16_t cell_width = kFwCellWidth;
  int16_t cell_height = kFwCellHeight;
  SavedBitmap saved[kFwSavedBitmaps];
};

FwDrawState& fw_draw_state();
// Back to the start values: colour 7 on 0, no XOR, no clip, no pen, brush or fonts, every
// saved-bitmap slot free (tests).
void fw_reset_draw_state();

// 0x00RRGGBB of palette entry n mod 48 (a negative n counts back from the end).
uint32_t fw_palette_rgb(int n);

// Sets up the drawing state: grid and drawing font 8 x 16, both fonts, the pen of the
// current colour, the brush of the background colour, the saved-bitmap slots free. Returns 0.
int16_t fw_init();
// Ends the drawing state: pen, brush, fonts and clip go, every saved bitmap is freed, and
// every open slot 0 to 10 is closed (each puts "ENDSIM" on the clipboard). Returns 0.
int16_t fw_end();

// Colour numbers stand for palette entry n mod 48; each setter returns the entry taken.
int16_t fw_set_colour(int16_t n);
int16_t fw_set_bkcolour(int16_t n);
// Kept only (every line is solid, 1 pixel): returns n mod 5.
int16_t fw_set_line_style(int16_t n);
// flag non-zero: shapes and lines XOR their colour in (drawn twice they restore the
// screen); 0: they copy. Returns 0.
int16_t fw_set_xor(int16_t flag);
int16_t fw_colour();
int16_t fw_bkcolour();
int16_t fw_xor_mode();
int16_t fw_current_slot();

// The solid 1-pixel pen and the solid brush of palette entry n, made anew only when n
// differs from the cached number.
plat::Pen fw_pen(int16_t n);
plat::Brush fw_brush(int16_t n);

// A context over the current slot's client area (draws nowhere while the slot is free);
// fw_release_dc gives it back and returns 0.
plat::Dc fw_get_dc();
int16_t fw_release_dc(plat::Dc& dc);
// The current slot's context set up as every primitive draws: transparent background, XOR
// or copy mix by the XOR mode, the clip when it is on, the winding fill rule; the pen and
// brush are left to the caller (the framework's drawing modules).
plat::Dc fw_primitive_dc();

// on exactly 1: the clip becomes the framework rectangle whose lower-left corner is one pixel
// above (x, y), w x h (device left x, top fw_y(y + h)); any other on turns clipping off.
// Returns 0.
int16_t fw_clip(int16_t on, int16_t x, int16_t y, int16_t w, int16_t h);

// Lines in the current colour between framework points; the end pixel of each line is not
// drawn. points holds x, y pairs. All return 0.
int16_t fw_line(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// n separate lines: point 2i to point 2i + 1 of 2n points.
int16_t fw_segments(int16_t n, const int16_t* points);
// One connected line through n points.
int16_t fw_polyline(int16_t n, const int16_t* points);
// Outline of the framework rectangle (x, y) to (x + w, y + h), both edges included.
int16_t fw_box(int16_t x, int16_t y, int16_t w, int16_t h);
// The same rectangle filled with the current colour.
int16_t fw_fill_box(int16_t x, int16_t y, int16_t w, int16_t h);
// Filled polygon of n points; nothing is drawn for n of 200 or more.
int16_t fw_fill_polygon(int16_t n, const int16_t* points);
// Outline (fw_arc) or filled (fw_ellipse) ellipse centred on (x, y), w wide and h high.
int16_t fw_arc(int16_t x, int16_t y, int16_t w, int16_t h);
int16_t fw_ellipse(int16_t x, int16_t y, int16_t w, int16_t h);
// A w x h box centred on device point (x, y) (no conversion), filled and outlined in the
// current colour.
int16_t fw_framed_box(int16_t x, int16_t y, int16_t w, int16_t h);
// Device rectangle from the device point of (x, y) to w, h further right and down, filled
// with palette entry 0 regardless of XOR mode and clip.
int16_t fw_fill_rect0(int16_t x, int16_t y, int16_t w, int16_t h);
