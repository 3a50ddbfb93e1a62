// Item layout on screen: the body of a plain item laid out into the page-image metafile, and
// the two painters that draw a scrolled item straight into its window, the head fixed and
// the records scrolled by whole records.
#pragma once

// Puts the head and the records of a plain item into the engine's target. Returns 1.
int itm_layout_body(int mode, int row);

// Paints a row-scrolled item (kind 1) onto the engine's device context.
int itm_paint_rows(int mode, int row);

// Paints a column-scrolled item (kind 2) onto the engine's device context.
int itm_paint_columns(int mode, int row);
