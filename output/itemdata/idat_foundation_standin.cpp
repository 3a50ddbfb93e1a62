// Stand-in until these items are built: they fail to load and stay greyed.
#include "output/itemdata/idat_foundation.h"

int idat_foundation(int, int) { return -1; }
