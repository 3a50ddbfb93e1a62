// Plan drawings common to the kinds: the dotted grid lines, the wall and beam members of a grid
// segment and any member given by its axis, and the split of an offset along a skew grid line.
#pragma once

#include <cstdint>
#include <vector>

#include "common/platform/dc.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/wl_elm.h"
#include "output/drawings/drw_context.h"
#include "output/shell/outp_grid.h"

// The node of grid position (x, y, level) of the plan model as a model point; false when the
// position has no node record.
bool drw_node(int32_t x, int32_t y, int32_t level, DrwPoint* out);

// The dotted grid lines of a floor (categories 1, 2: index the floor) or of a frame line
// (category 3: index its odd grid position); category 4 none. On screen they are painted.
void drw_grid_lines(DrwContext& c, int printer, plat::Dc* dc, int category, int32_t index);

// Splits an offset given along the grid line at (x, y, level) into x and y along the line's
// real direction (ox along x when not 0, else oy along y). The line's angle / 90 when it runs
// along an axis (offsets unchanged) or after the split; 0 when there is nothing to split or no
// neighbour node in the offset's sense.
int32_t drw_skew_offset(int32_t x, int32_t y, int32_t level, int16_t& ox, int16_t& oy);

// Draws the wall (beam 0) or beam (beam 1) of the span cell at position (x in the low 16 bits,
// y in the high 16 bits) and level, with its thickness, eccentricity and name. Returns 0.
int32_t drw_wall_member(DrwContext& c, int32_t position, int32_t level, int printer, int mode, plat::Dc* dc, int beam,
                        const int32_t clip[4]);

// Draws a member band around axis (faces at ±thickness/2 + eccentricity; filled grey or as an
// outline) or, for thickness 0, its axis line, with its name at the middle (turned 90° when
// upright). Returns 0.
int32_t drw_member_outline(DrwContext& c, int printer, int mode, plat::Dc* dc, const DrwPoint axis[2],
                           const char* name, plat::PenStyle style, int width, int32_t thickness, int beam,
                           int upright, const int32_t clip[4], int filled, int grey, int32_t eccentricity);

// The name of a list record (WLIST, GLIST: the text at 0, at most 10 bytes) into out (11
// bytes); empty when number is 0 or past the table's end or the read fails.
void drw_list_name(int16_t table, int32_t number, char out[11]);

// The name record (grid-line or level name and its stored coordinate) of the margin cell (x, y,
// level), or null when the cell or its record is missing.
const ASeg* drw_name_record(int32_t x, int32_t y, int32_t level);
// A name record's coordinate (0 when missing) and its name, at most 5 bytes, into out.
int32_t drw_name_coordinate(int32_t x, int32_t y, int32_t level);
void drw_name_text(int32_t x, int32_t y, int32_t level, char out[8]);
// The model's shift: what the loaded coordinates had subtracted from the stored ones (0 when
// the plan model has none).
ShiftEntry drw_model_shift();
// The largest beam depth of the beam list (GLIST), mm; 0 when the list is empty.
int32_t drw_largest_beam_depth();
// The two plan items that grow by the cantilever reach: 片持梁・片持床伏図 and 略伏図.
bool drw_cantilever_item(int32_t code);

// ---- members, names and slabs of the plans ----

// The two end nodes of the span cell (x, y) at level (running in x when x is even); false when
// either is missing.
bool drw_span_nodes(int32_t x, int32_t y, int32_t level, DrwPoint seg[2]);
// A member as a plain line: on screen a solid pen of width pixels (mode as given), on paper the
// line type.
void drw_plain_line(DrwContext& c, int printer, int mode, plat::Dc* dc, const DrwPoint seg[2], int width,
                    int line_type);
// A name centred over the middle of a and b: screen_up pixels higher on screen (paint mode
// only), paper_up mm higher on paper in the size class (6 points by default).
void drw_mid_name(DrwContext& c, int printer, int mode, plat::Dc* dc, const DrwPoint& a, const DrwPoint& b,
                  const char* name, int screen_up, double paper_up, int size_class = 0);

// On paper, the box of a block of flat labels width x height mm that belongs to the line q of
// the line type: centred along the line and beside it, off its drawn width by a small gap,
// above a flat line or right of an upright one for side 1, the other way for -1. The other
// side is taken when the block would overlap a label written before it in the figure; when
// both would, the block slides along the line on the given side.
DrwLabelBox drw_beside_line(const DrwContext& c, const PrnPoint q[2], int line_type, double width, double height,
                            int side);
// A value of a member line: on screen as drw_mid_name puts it, on paper beside the line (as
// drw_beside_line puts a block of one label) so the line is not broken under it.
void drw_line_value(DrwContext& c, int printer, int mode, plat::Dc* dc, const DrwPoint seg[2], const char* value,
                    int line_type, int size_class = 0);

// The small beams of a panel record, taken within the 0 to 5 the record has room for.
int drw_small_beams(const SSeg& s);
// The start (end false) or end of line entry 0..6 of a panel record, from its base point.
DrwPoint drw_panel_point(const SSeg& s, int entry, bool end);
// The border nodes of the slab region whose first panel (x, y) has record s at level: from the
// lower-left node up the left edge, along the top, down the right edge and back along the
// bottom. 1; 0 (out empty) when the region's last panel lies before its first or outside the
// grid; -1 (out empty) when the memory cannot be had.
int drw_region_border(int32_t x, int32_t y, int32_t level, const SSeg& s, std::vector<DrwPoint>& out);

// The corners A (root at the start), B (outer at the start), D (outer at the end), C (root at
// the end) of cantilever slab entry e of side k on the span cell (x, y) at level: at an end node
// whose cantilever entry k is given, from that entry; else s and s + l along the span and the
// projection across it (+y from a span along x, -x from one along y, for direction 0; the
// other way otherwise), the four turned about the start node with a skew span when both ends
// are plain. False when an end node is missing.
bool drw_cantilever_corners(int32_t x, int32_t y, int32_t level, const CantileverSlabBlock& e, int k,
                            DrwPoint out[4]);
// Draws a cantilever slab: on screen an outline filled in the window colour, clipped to the
// client area, its name 5 pixels above the middle of A and D; on paper the brush with a thin
// outline and the name 1.3 mm above.
void drw_cantilever_slab(DrwContext& c, int printer, int mode, plat::Dc* dc, const DrwPoint q[4], const char* name,
                         int brush);

// A member line with its name: on screen width pixels and the name 6 pixels above its middle
// (painting); on paper the line type and the name 1.0 mm above its middle in the size class.
void drw_named_member(DrwContext& c, int printer, int mode, plat::Dc* dc, const DrwPoint seg[2], const char* name,
                      int width, int line_type, int size_class = 0);
// The panel record of the panel cell (x, y) at level when its flags have flag, else null.
const SSeg* drw_panel(int32_t x, int32_t y, int32_t level, uint32_t flag);
// The flags word of a cell, 0 outside the grid.
uint32_t drw_cell_flags(int32_t x, int32_t y, int32_t level);

// Record of a table into out; false when the index lies outside the table or the read fails
// (out then keeps what it held).
template <typename T>
bool drw_read_record(int16_t table, int32_t record, T& out) {
  return record >= 0 && record < wfc_rcnt(table) && wfc_read(table, record, 1, &out) != -1;
}

// The element record of the span cell (x, y) at level into e and its usable piece count (at
// most the 22 the record has room for); 0 when the cell has no readable record, so that
// nothing of another cell is taken for this one's.
int drw_read_element(int32_t x, int32_t y, int32_t level, WlElm& e);
// The line of a piece from m to e mm along the span from its first node, in the span's real
// direction, each offset truncated to whole mm.
void drw_piece_line(const DrwPoint span[2], int32_t m, int32_t e, DrwPoint out[2]);

// Calls f(x, y) for the span cells of the context's floor along x (y odd outer, x even inner),
// then along y (x odd outer, y even inner), with the grid-walk counters.
template <class F>
void drw_each_span(DrwContext& c, F f) {
  const GridState& g = outp_grid();
  for (c.gy = 1; c.gy < g.ny - 1; c.gy += 2)
    for (c.gx = 2; c.gx < g.nx - 2; c.gx += 2) f(c.gx, c.gy);
  for (c.gx = 1; c.gx < g.nx - 1; c.gx += 2)
    for (c.gy = 2; c.gy < g.ny - 2; c.gy += 2) f(c.gx, c.gy);
}

// The walls, the small beams and the beams of the context's floor as plain lines, in that
// order (screen width pixels, paper line type 1); only painting and on paper. True when any
// was drawn.
bool drw_plain_frame(DrwContext& c, int printer, int mode, plat::Dc* dc, int width);

// The cantilever slab of entry e, side k, on the span cell (x, y) of the context's floor with
// its slab-list name, drawn as drw_cantilever_slab draws it; false when an end node is missing.
bool drw_cantilever_slab_at(DrwContext& c, int printer, int mode, plat::Dc* dc, int32_t x, int32_t y,
                            const CantileverSlabBlock& e, int k, int brush);

// The direction of the frame line being drawn: on paper the print driver's, on screen the
// row's (0 X frame lines, 1 Y frame lines).
int drw_frame_direction(const DrwContext& c, int printer);

// The full-height panel of a column-type piece between x0 and x1 of an element with corners
// ll, lr, ur, ul: the verticals at x0 and x1 cut by the lower and the upper edge, in the order
// lower(x0), upper(x0), upper(x1), lower(x1).
void drw_full_height_panel(const DrwPoint& ll, const DrwPoint& lr, const DrwPoint& ur, const DrwPoint& ul, int32_t x0,
                           int32_t x1, DrwPoint q[4]);
