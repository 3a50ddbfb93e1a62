// Until the basement diagrams are built they print nothing.
#include "output/diagrams/dgm_pages.h"

int dgm_basement_pages(plat::PrinterDc*, int) { return 0; }
