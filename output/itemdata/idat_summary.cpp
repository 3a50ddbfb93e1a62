// Summary values in the page image. Until the summary writer is built, no value is written.
#include "output/itemdata/idat_summary.h"

int idat_summary_into_page(int) { return 0; }
