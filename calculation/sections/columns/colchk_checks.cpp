// Wall-column section check: the bending, shear and bond checks of an element. They come
// with their own work; until then they leave the case blocks as the section data left them.
#include "calculation/sections/columns/colchk.h"

int colchk_end_wall_bars(ColWork&) { return 0; }
int colchk_bending(ColWork&) { return 0; }
int colchk_shear_stress(ColWork&) { return 0; }
int colchk_shear(ColWork&) { return 0; }
int colchk_shear_verdict(ColWork&) { return 0; }
int colchk_bond(ColWork&) { return 0; }
int colchk_bond_anchorage(ColWork&) { return 0; }
