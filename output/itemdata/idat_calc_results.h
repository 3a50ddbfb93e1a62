// Calculation result items
#pragma once

// Fills the item of code in row and sets its value-line count. -1 for a code it does not
// build or a failed read, anything else on success.
int idat_calc_results(int code, int row);

// The calculation-end summary's foundation and basement rows, once every item is built: the
// NG marks their chapters' text items print, added to the summary's ＮＧ計 (a step that did
// not run keeps its 未計算 and counts nothing). Nothing when the summary is not built. The
// summary's NG total.
int idat_summary_chapter_ngs();

// Whether the storey drift of storey number z in direction d (0 X, 1 Y) was worked out and is
// within the limit that stands for the walls' thickness-to-height ratio: false for a storey
// without a drift record (a basement storey, a step not run) or one whose drift exceeds it.
bool idat_drift_within(int z, int d);

// The directions (bit 0 X, bit 1 Y) of storey number z of kind (KW_STOR B, 0 or below a
// basement) whose thickness-to-height ratio the design lets the storey drift stand for but
// whose drift does not (not worked out, or over the limit): the ratio is then not checked, an NG.
int idat_ratio_unchecked(int z, int kind);
