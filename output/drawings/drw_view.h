// Drawing view and print driver: a drawing item laid out and painted in its child window, the
// check at start-up whether an item has anything to draw, the grid-line names and dimension
// bands around a drawing, and the item printed one to four figures a sheet.
#pragma once

#include <cstdint>

#include "common/platform/dc.h"
#include "common/platform/printer.h"
#include "common/platform/window.h"
#include "output/drawings/drw_context.h"

// ---- screen ----

// mode 0, check (window and dc none): 1 when any floor or frame line of the row has something
// to draw, else -1; an elevation or diagram whose content lies only on Y frame lines is left
// with direction 1. mode 1, create: lays the drawing out and leaves its scroll extent (pixels)
// in the row's content width and height; the generator's result. mode 2, paint: draws it and
// its bands into dc at the scroll positions (line heights, character widths); 1 unless the
// generator answered 0. Any other mode: -1.
int32_t drw_view(int mode, plat::Hwnd window, plat::Dc* dc, int row, int scroll_row, int scroll_column);

// Around the start-up check of every row: between the two, the checks of the piece plans, the
// wall axial plan, the footing plan, the foundation load plan and the beam bar and
// inflection-point elevations answer from facts of the element records, gathered in one pass
// over them at the first of those rows (the answers drawing them gives; without the facts,
// when a table cannot be read whole, they draw as before).
void drw_check_begin();
void drw_check_end();

// The view values of a create (mode 1) or paint (mode 2) of the context's row: the current
// floor or frame line, the client rectangle, the scroll offsets, the character metrics (10 x 20
// creating, the dc's font painting), the frame margin, the view scale (computed when creating),
// the model extent, the content height (not painting), the bands and the drawing origin.
void drw_view_setup(DrwContext& c, int mode, plat::Hwnd window, plat::Dc* dc, int scroll_row, int scroll_column);

// The row's base view scale (5000, smaller so that every span of 1500 mm or more shows 60
// pixels upright or 80 across) and view scale (the base by the size setting 0..20).
void drw_view_scale(DrwContext& c);

// Widens the row's content extent over the grid-line and level names after a create.
void drw_view_extent(DrwContext& c);

// The largest projection of a cantilever beyond the last X grid line (out[0]) and the last Y
// grid line (out[1]) over all levels, model mm, 0 when none.
void drw_cantilever_reach(int32_t out[2]);

// The bands after a paint: grid-line names, ticks and spans below the drawing, level (or Y
// grid line) names, ticks and heights in the left margin; the dc's clip is put back after.
void drw_screen_grid_dims(DrwContext& c, plat::Dc* dc, plat::Hwnd window);

// ---- paper ----

// The bands of the current figure: below it the grid-line names, ticks and spans ending with
// "(mm)", to its left the level (or Y grid line) names, ticks and heights.
void drw_paper_grid_dims(DrwContext& c);

// Prints the drawing item of row for the floors or frame lines chosen in the floor and
// frame-line lists, one to four figures a sheet; begins with a page break when printed_before
// is above 0, else with a page header; records its first page in the page index and sets the
// flag that a drawing was printed. 0 when a storey plan has no storey chosen, -1 without a
// printer context, else the last answer of the generator.
int32_t drw_print(plat::PrinterDc* dc, int row, int printed_before);

// Measures the page (whole mm, landscape), fixes the figure centres, clears the layout and the
// figure, and hands the page-header title of the context's row to the print library. 0, or -1
// without a printer context.
int drw_page_setup(DrwContext& c, plat::PrinterDc* dc);

// The frame margin, extents, smallest spans, print scale and layouts of the context's item.
void drw_print_scale(DrwContext& c);

// The origins of the figures of the context's layout, each figure's extent box centred on its
// centre.
void drw_place_figure(DrwContext& c);
