// Stand-in until the pile resistance share, cast-in-place pile and foundation beam section
// items are built: they fail to load and stay greyed.
#include "output/itemdata/idat_fd_frame.h"

int idat_fd_sections(int, int) { return -1; }
