// Until the basement diagrams and the pile pages are built they print nothing.
#include "output/diagrams/dgm_pages.h"

int dgm_basement_pages(plat::PrinterDc*, int) { return 0; }
int pnm_print(plat::PrinterDc*, int, int) { return -1; }
int pbc_print(int) { return -1; }
