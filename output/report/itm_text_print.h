// Text item printing: the page head of an item (its page image) on the printed page or on
// the screen, and the records of the item under it, page by page, as a table of rows, as
// columns across the page, once per page or as one filled-in page, with page breaks, page
// headers, group separators, suppressed repeated values and two-up tables.
#pragma once

// A two-up table's right half is its left half drawn this many columns further right.
inline constexpr int kItmTwoUpOffset = 82;
// A rule "--" counts only when it starts before this column.
inline constexpr int kItmRuleColumnLimit = 189;
// The fit test breaks the page only when the head would start on this row or below.
inline constexpr int kItmBreakRow = 20;

// Puts the row's page image at the next place: mode 1 on the printed page, mode 2 on the
// screen (the engine's target). Sets the head start row and the lines used; returns 0.
int itm_put_head(int mode, int row);

// Prints the row's item page by page (mode 1). Returns 1.
int dat_outp(int mode, int row);
