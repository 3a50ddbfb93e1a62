// Per-element settings: the values the engineer set per member in the plan editor (WL_SQAR,
// one record per element, one item per piece) copied into the pieces of the run's element
// table, and copied back after the bending return changed them.
#pragma once

// Clears the settings of every piece of every taking-part cell (a segment cell not merged
// away), then copies each non-zero item value of WL_SQAR into its piece when the piece is of
// the kind the setting belongs to. 0, or -1 when the copy of WL_SQAR cannot be allocated.
int sq_apply();

// Copies every non-zero settings value of the pieces of taking-part cells into the matching
// item of WL_SQAR and writes the table back. 0 (also without WL_SQAR records), or -1 when the
// copy cannot be allocated.
int sq_store();
