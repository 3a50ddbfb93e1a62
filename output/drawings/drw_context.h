// The drawing context: what the screen view or the print driver sets before each drawing (the
// item row, category, floor or frame line, the view values of the screen and the print values
// of the paper) and the grid-walk counters, passed to every drawing routine. A test can hang a
// recorder on it to learn what each primitive drew.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/platform/geometry.h"
#include "output/drawings/drw_geometry.h"
#include "output/drawings/drw_index.h"
#include "output/print/prn_draw.h"

// What one primitive drew (or, in create mode, measured).
struct DrwRecord {
  std::string what;                 // the primitive's name
  int mode = 0;                     // screen mode; 1 on paper
  std::vector<DrwPoint> model;      // model points given
  std::vector<plat::Point> screen;  // converted screen points
  std::vector<PrnPoint> paper;      // converted paper points
  int pen_style = 0;                // plat::PenStyle on screen
  int pen_width = 0;
  int line_type = 0;                // paper line type
  int brush = 0;                    // paper brush kind
  uint32_t colour = 0;              // screen pen or text colour
  uint32_t fill = 0;                // screen fill colour
  std::string text;
  int align = 0;
  int size = 0;                     // screen text height or paper size class
  double angle = 0;
};

// A line or curve piece drawn on paper in the current figure: its ends (mm) and how far its
// ink reaches off the line between them.
struct DrwStroke {
  PrnPoint a, b;
  double reach = 0;
};

// A label written on paper while a figure is open, held until the figure is done: its text,
// direction, size class and top-left point (after its alignment), its box there, and the block
// it moves with (-1: on its own). Frame labels (grid names, spans, captions) stay where they
// are written; the drawing's own labels move clear.
struct DrwHeldLabel {
  std::string what;  // the primitive's name, for the recorder
  std::string text;
  double angle = 0;
  int align = 0, size_class = 0;
  double x = 0, y = 0;
  DrwLabelBox box;
  bool fixed = false;
  int block = -1;
  bool left_out = false;  // no place within the figure's frame: not printed
  bool reserved = false;  // the place of a text the page prints by itself: kept clear, not printed
  bool note = false;      // reserved for the note of labels left out: kept clear with the gaps, leaders too
};

// A block of labels that move together (the values of one member end): the point they
// belong to, in paper mm, and the direction of the member there (0 along x, 1 along y).
struct DrwLabelBlock {
  PrnPoint at{};
  int along = 0;
  bool tied = false;  // a leader joins it to its point wherever it stands
};

struct DrwContext {
  // The drawing.
  int row = 0;                 // item row
  int16_t category = 0;        // item code / -100
  int32_t index = 0;           // floor index, or the frame line's odd grid position
  int16_t paper_direction = 0; // the print driver's frame direction: 0 X lines, 1 Y lines
  // View values of the screen.
  int32_t origin_x = 0, origin_y = 0;  // drawing origin, pixels
  int32_t char_width = 10;
  int32_t line_height = 20;
  int32_t view_scale = 1000;   // model mm per character cell
  int32_t model_extent = 0;    // mm
  int32_t frame_margin = 0;    // mm below the lowest level (elevations)
  plat::Rect client{};         // the child's client rectangle, read at entry
  uint32_t window_colour = 0xFFFFFF;
  uint32_t text_colour = 0;
  // The drawing child and the set-up of the view: the left margin (pixels) and the base line
  // (pixels above the content's foot) that the set-up gives, and the band line (the pixel row
  // where the lower annotation band begins at the current scroll position) that the child hands
  // it before painting.
  int32_t left_margin = 0;
  int32_t base_line = 0;
  int32_t band_line = 0;
  int32_t scroll_row = 0, scroll_column = 0;  // the negated scroll positions of the child
  int32_t right_edge = 0;                      // client right, pixels
  // Print values of the paper.
  double figure_x = 0, figure_y = 0;  // origin of the current figure, mm
  double print_scale = 100;           // model mm per paper mm
  // Extents of the item (model mm): EX for plans (the larger of EXx and EXy for frames), the
  // horizontal extents of the X and the Y frame lines, and the vertical extent.
  double extent_x = 0, extent_xx = 0, extent_xy = 0, extent_y = 0;
  double span_x = 9999.0, span_y = 9999.0;  // smallest horizontal and vertical spans
  // Figures a sheet: 0 one, 1 two side by side, 2 two one above the other, 3 four, 4 one at the
  // page centre without page breaks of its own; plans use layout_plan, frames one a direction.
  int layout = 0, layout_plan = 0, layout_x = 0, layout_y = 0;
  int figure = 0;              // the current figure, 0..3
  PrnPoint figure_origin[4];   // origins of the figures of the current layout, mm
  // Page geometry of the last page set-up (whole mm) and the figure centres.
  int32_t paper_width = 0, paper_height = 0, area_width = 0, area_height = 0;
  PrnPoint centre_one{};
  double centre_left = 0, centre_right = 0, centre_upper = 0, centre_lower = 0;
  // The boxes of the labels written on paper since the drawing of the current figure began:
  // a member's name keeps clear of those written before it.
  DrwLabelSet paper_labels;
  // The figure open on paper (drw_figure_begin .. drw_figure_end): the labels held back, the
  // blocks they form, what was drawn (lines and curves as strokes, hatched and black areas as
  // polygons) and the frame the labels keep within. Labels written while content is set are
  // the drawing's own; the others belong to the figure's frame.
  bool holding = false;
  bool content = false;
  int block = -1;  // the block the labels now written join
  std::vector<DrwHeldLabel> held_labels;
  std::vector<DrwLabelBlock> label_blocks;
  std::vector<DrwStroke> paper_strokes;
  std::vector<std::vector<PrnPoint>> paper_areas;
  DrwLabelBox paper_frame;
  int left_out = 0;  // the drawing's labels of the figure left out for want of a place
  // Grid-walk counters, reset by every loop that uses them.
  int32_t gx = 0, gy = 0, gl = 0;
  // Tests: every primitive appends what it drew.
  std::vector<DrwRecord>* recorder = nullptr;
};

// Modes of a drawing on screen.
namespace drw_mode {
constexpr int check = 0;   // nothing drawn: does the floor or frame line hold anything?
constexpr int create = 1;  // the content extent only
constexpr int paint = 2;
}  // namespace drw_mode

// The program's context, shared by the view, the print driver and the start-up check.
DrwContext& drw_shared();
// Back to a fresh context (tests).
void drw_shared_reset();
