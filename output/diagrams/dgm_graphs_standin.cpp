// Until the graphs are built they draw and print nothing.
#include "output/diagrams/dgm_graphs.h"

int dgm_strength_graph(plat::Hwnd, plat::Dc*, int, int) { return 1; }
int dgm_shear_graph(plat::Hwnd, plat::Dc*, int, int) { return 1; }
