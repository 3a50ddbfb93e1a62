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
