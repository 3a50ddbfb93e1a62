// Foundation and pile items: the input lists of the foundation, the pile results, the mat,
// strip and direct foundations and the foundation beams, each filled into its template's
// value arrays from the project's foundation tables.
#pragma once

// Fills the item of code in row and stores its row count: 0, or -1 (row count untouched) for
// a code that is no foundation item or an item that cannot be built.
int idat_foundation(int code, int row);
