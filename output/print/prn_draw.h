// Print drawing primitives: text at any angle, open and closed lines in eight line types,
// filled polygons and circles with ten brushes, smooth curves through points and segments
// clipped to a frame, placed in millimetres on the pages of prn_page.h.
//
// Positions are millimetres (64-bit reals) from the bottom-left corner of the printable area,
// x to the right and y upwards; on the device a position becomes (x × 10, y × 10) in 0.1 mm,
// each truncated toward zero. Every primitive that draws starts the page when needed (-1
// when the device refuses) and switches to the millimetre mapping; while counting none of
// them draws or records rows.
//
// Line types (pen slots, all black, widths in 0.1 mm): 0 none, 1 solid 1, 2 solid 3, 3 solid
// 6, 4 dotted, 5 dashed, 6 dash-dot, 7 dash-dot-dot. Brush kinds: 1 solid black, 2 grey 223,
// 3 grey 189, 4 hatch of lines rising to the right, 5 falling to the right, 6 diagonal
// cross-hatch, 7 vertical, 8 horizontal, 9 horizontal and vertical cross-hatch, 10 grey 246,
// any other solid white.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/platform/geometry.h"

struct PrnPoint {
  double x = 0;  // mm
  double y = 0;
};

constexpr int kPrnLineTypes = 8;
constexpr int kPrnSplineSamples = 20;  // samples of the curve per point given

// Drawing font: height −(MulDiv(size, dpi, 72) × 300 / dpi) truncated (0.1 mm, about 4.17 a
// point), the width (0 natural), escapement −10 × angle (in the millimetre mapping a positive
// angle turns the text counter-clockwise on the page: 90 reads bottom to top, as on the
// screen), "ＭＳ ゴシック". The next drawing text uses it.
void prn_set_draw_font(double angle, int width, int size);
// Text with its top-left corner at the point, in the drawing set; 0, -1 when refused or
// counting.
int prn_text_mm(PrnPoint at, std::string_view text);
// The cell of the drawing font of that size as the printed document draws it, in mm: the
// advance of one byte (the face is fixed-pitch, a double-byte character two bytes) and the
// depth of a row (ascent and descent), from the face's own metrics at the printer's
// resolution (300 dpi without a printer).
struct PrnTextCell {
  double byte = 0, row = 0;
};
PrnTextCell prn_draw_text_cell(int size);
// Pen slot 0, 1 or 2 gets the line type: the type, or -1 (slot unchanged) for a type outside
// 0..7 or a slot outside 0..2.
int prn_set_line_type(int slot, int line_type);
// The drawings' pen (slot 1) when it differs; returns 0.
int prn_line_type(int line_type);
// The fill brush and the outline's line type (slot 2); returns the kind.
int prn_set_brush(int kind, int line_type);
// Two points: one segment; more: the closed outline; fewer: nothing. Returns 0 (-1 when the
// page cannot start).
int prn_polyline_mm(int count, const PrnPoint* points);
// The same outline rule on points already in 0.1 mm; 0, or -1 for fewer than 2 points or
// while counting.
int prn_draw_lines(const plat::Point* points, int count);
// An open line through count + 1 points, drawn as count segments.
int prn_segments_mm(int count, const PrnPoint* points);
// Filled polygon in the fill set: 0 when drawn, -1 when refused or counting.
int prn_polygon_mm(int count, const PrnPoint* points);
// Filled circle: the ellipse in the box (cx − r, cy + r)-(cx + r, cy − r) of 0.1 mm.
int prn_circle_mm(PrnPoint centre, double radius);
// A smooth curve through points given in increasing x (a natural cubic spline, 20 samples a
// point); two points or fewer as prn_polyline_mm; points the spline cannot take (fewer than
// 3, x not strictly increasing) as an open line through them.
int prn_spline_curve(int count, const PrnPoint* points);
// One sixth of the natural cubic spline's second derivative at each of n points into z: 0,
// or -1 (z untouched) for fewer than 3 points or x not strictly increasing.
int prn_spline_setup(const double* x, const double* y, double* z, int n);
// The spline's value at x.
double prn_spline_eval(double x, const double* xs, const double* ys, const double* z, int n);
// Clips the segment to the frame (x min, y min, x max, y max): 0 when what is left lies in
// the frame (the points moved onto its edges), 1 when the segment misses it.
int prn_clip_segment(const int32_t frame[4], PrnPoint* first, PrnPoint* second);
