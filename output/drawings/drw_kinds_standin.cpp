// The drawing kinds that are not built yet: each has nothing to draw.
#include "output/drawings/drw_generate.h"
#include "output/drawings/drw_stress.h"

// Stand-ins: these drawing kinds are not built yet and answer "not available" (-1).
int32_t drw_foundation_beam_moment_diagram(DrwContext&, int, int, plat::Dc*) { return -1; }
