// Stand-in until the mat, strip and direct foundation items are built: they fail to load and
// stay greyed.
#include "output/itemdata/idat_fd_frame.h"

int idat_fd_slabs(int, int) { return -1; }
