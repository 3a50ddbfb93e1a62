// Stand-in until the foundation beam section item is built: it fails to load and stays
// greyed.
#include "output/itemdata/idat_fd_sections.h"

int idat_fd_beam_sections(int, int) { return -1; }
