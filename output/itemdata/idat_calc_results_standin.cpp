// Stand-in until these items are built: they fail to load and stay greyed.
#include "output/itemdata/idat_calc_results.h"

int idat_calc_results(int, int) { return -1; }
