// Plan drawings common to the kinds: the dotted grid lines, the wall and beam members of a grid
// segment and any member given by its axis, and the split of an offset along a skew grid line.
#pragma once

#include <cstdint>

#include "common/platform/dc.h"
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
