// Stand-in until these items are built: they fail to load and stay greyed.
#include "output/itemdata/idat_basement.h"

int idat_basement(int, int) { return -1; }
