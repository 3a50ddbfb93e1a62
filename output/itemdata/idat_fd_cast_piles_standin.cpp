// Stand-in until the cast-in-place pile sections are built: the item loads without rows when
// the project has such piles.
#include "output/itemdata/idat_fd_frame.h"

int idat_fd_cast_piles(int) { return 0; }
