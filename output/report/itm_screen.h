// Item layout on screen: the body of a plain item laid out into the page-image metafile, and
// the two painters that draw a scrolled item straight into its window, the head fixed and
// the records scrolled by whole records.
//
// The screen is a text grid of the engine's character width and line height: cell (c, l)
// has its top-left corner at ((c - first column) x width, (l - first line) x height), its
// centre half a width and half a height further. Everything goes to the engine's drawing
// context when it has one (the painters), else into its target metafile (the lay-out).
#pragma once

#include <string_view>

#include "output/report/item_work.h"

// Puts the head and the records of a plain item into the engine's target. Returns 1.
int itm_layout_body(int mode, int row);

// Paints a row-scrolled item (kind 1) onto the engine's device context.
int itm_paint_rows(int mode, int row);

// Paints a column-scrolled item (kind 2) onto the engine's device context.
int itm_paint_columns(int mode, int row);

// ---- the screen grid, shared with the head ----

// A horizontal rule on line l from the centre of cell c0 to the centre of cell c1.
void itm_screen_rule(int c0, int c1, int l);
// A bar through column c from the centre of line l - 1 to the centre of line l + 1.
void itm_screen_bar(int c, int l);
// Text with its top-left at the top-left of cell (c, l).
void itm_screen_text(int c, int l, std::string_view text);

// The bars of a body: the column-rule list up to its first -1.
int itm_bar_count(const ItemWork& w);

// The group keys of record k of a table (fields without placeholder whose format flag is
// above 0), for every record but the last: where the key changes towards record k + 1 a
// separator from bar (field - 1) / 2 becomes pending (unless one is), and while the keys
// before the change stay equal next_keep becomes the key's field index.
void itm_group_keys(int row, int k, int* pending, int* next_keep);
