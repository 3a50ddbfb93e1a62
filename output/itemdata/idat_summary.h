// Summary values in the page image: single numbers that some calculation-result items carry
// inside the fixed text of their template rather than as value lines.
#pragma once

// Writes the summary values of item row 79, 82, 114 or 120 into that row's page image; does
// nothing for any other row. 0, or -1 when a table it needs cannot be read.
int idat_summary_into_page(int row);
