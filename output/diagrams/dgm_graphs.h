// The graph items: ultimate lateral strength against the required strength (item 500) and
// storey shear from the seismic force against the cumulative wind load (item 501).
#pragma once

#include "common/platform/dc.h"
#include "common/platform/window.h"

// Mode 0 paints the graph onto dc of the item's child window; mode 1 (no window, no dc)
// prints it through the print library. row is the item's row. Returns 1.
int dgm_strength_graph(plat::Hwnd window, plat::Dc* dc, int mode, int row);
int dgm_shear_graph(plat::Hwnd window, plat::Dc* dc, int mode, int row);
