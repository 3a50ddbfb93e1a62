// Calculation result items
#pragma once

// Fills the item of code in row and sets its value-line count. -1 for a code it does not
// build or a failed read, anything else on success.
int idat_calc_results(int code, int row);
