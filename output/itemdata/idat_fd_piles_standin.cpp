// Stand-in until the pile master detail and the pile section items are built: they fail to
// load and stay greyed.
#include "output/itemdata/idat_fd_frame.h"

int idat_fd_piles(int, int) { return -1; }
