// Drawing primitives: the conversion of model points to the screen and to paper, the insets that
// keep marks clear of member ends, the dotted grid lines, and the two families of primitives
// the drawing kinds draw with: screen primitives (device context, pixels; mode 1 only widens the
// item's content extent, mode 2 paints) and paper primitives over the print library
// (millimetres from the page's lower left corner).
#pragma once

#include <cstdint>
#include <string>

#include "common/platform/dc.h"
#include "output/drawings/drw_context.h"

// Paper label size classes: 6, 4 and 5 points.
inline constexpr int kDrwLabelPoints[3] = {6, 4, 5};

// ---- coordinates ----

// Model to screen: x = origin x + 25 + x × 2 × character width / view scale, y = origin y +
// (model extent − (y + frame margin)) × line height / view scale; integers, left to right.
void drw_to_screen(const DrwContext& c, int n, const DrwPoint* model, plat::Point* screen);
// Model to paper: x = figure x + 20 + x / print scale, y = figure y + 20 + (y + frame margin) /
// print scale.
void drw_to_paper(const DrwContext& c, int n, const DrwPoint* model, PrnPoint* paper);
// The model length of two line heights when the length shows longer than that on screen, else 0.
int32_t drw_screen_inset(const DrwContext& c, int32_t length);
// 10 mm of paper in model length when the length is 10 mm or more on paper, else 0.
int32_t drw_paper_inset(const DrwContext& c, double length);

// Removes the trailing blanks (0x20) of text in place; the bytes up to the last non-blank.
int drw_text_len(char* text);
inline int drw_label_len(char* text) { return drw_text_len(text); }

// ---- screen ----

// Widens the content extent of the context's item to at least width by height pixels (each kept
// within 32,767; a value below the extent changes nothing).
void drw_widen_extent(const DrwContext& c, int64_t width, int64_t height);

void drw_screen_line(DrwContext& c, plat::Dc* dc, const DrwPoint p[2], int mode, plat::PenStyle style, int width,
                     uint32_t colour);
void drw_screen_outline(DrwContext& c, plat::Dc* dc, const DrwPoint* p, int mode, plat::PenStyle style, int width,
                        uint32_t colour, int n);
// A smooth curve through three points of ascending x (61 points of a natural spline).
void drw_screen_curve(DrwContext& c, plat::Dc* dc, const DrwPoint p[3], int mode, plat::PenStyle style, int width,
                      uint32_t colour);
// A filled polygon of screen points with a 1-pixel outline in the text colour. With clip set,
// -1 (nothing drawn, no extent) when every edge lies outside clip_rect; else 0.
int drw_screen_polygon(DrwContext& c, int mode, plat::Dc* dc, int n, const plat::Point* p, uint32_t fill, bool clip,
                       const int32_t clip_rect[4]);
// A member's line in the text colour and, painting, its name centred 6 pixels above its middle.
void drw_screen_member_line(DrwContext& c, int mode, plat::Dc* dc, const DrwPoint p[2], const char* name,
                            plat::PenStyle style, int width);
// Text of that height: alignment 0 starts at x, 1 is centred, 2 ends at x.
void drw_screen_text(DrwContext& c, plat::Dc* dc, int align, int x, int y, const char* text, int height);
void drw_screen_text_angle(DrwContext& c, plat::Dc* dc, int align, int x, int y, const char* text, int height,
                           int angle, int weight);
// A filled circle of radius r about (x, y) pixels.
void drw_circle(DrwContext& c, plat::Dc* dc, int x, int y, int r, uint32_t pen, uint32_t brush);

// ---- paper ----

void drw_paper_line(DrwContext& c, int line_type, const DrwPoint p[2]);
void drw_paper_outline(DrwContext& c, int line_type, const DrwPoint* p, int n);
void drw_paper_curve(DrwContext& c, int line_type, const DrwPoint p[3]);
void drw_hatch_polygon(DrwContext& c, int brush, int line_type, int n, const PrnPoint* p);
// Text with its top-left at (x, y) mm in the size class; alignment 1 moves it left by half a
// millimetre a character, 2 by 1.3 mm a character. Inside an open figure (drw_place.h) the
// label is held and printed, placed clear, when the figure is done.
void drw_label(DrwContext& c, int align, int size_class, double x, double y, char* text);
void drw_label_angle(DrwContext& c, double angle, int align, int size_class, double x, double y, char* text);
// The box of a label of so many bytes written at (x, y) mm (after its alignment), flat or at
// 90 degrees, measured from the cell of the font the document draws it in; every label on
// paper adds its box to the context's paper labels.
DrwLabelBox drw_label_box(double angle, int size_class, double x, double y, int bytes);
// Half the drawn width of a paper line type, in mm (the pens are in tenths of a millimetre).
double drw_half_line_width(int line_type);
// The depth of a row and the advance of a byte of a label of the size class, mm, as the
// document's font draws it.
double drw_label_row(int size_class);
double drw_label_byte(int size_class);
// Prints a label at its point and tells the recorder (a held label when its figure is done).
void drw_print_label(DrwContext& c, const DrwHeldLabel& l);
// Tells the open figure of a piece of line drawn on paper other than through the primitives
// above, of that line type.
void drw_note_stroke(DrwContext& c, const PrnPoint& a, const PrnPoint& b, int line_type);
