// The drawing kinds that are not built yet: each has nothing to draw.
#include "output/drawings/drw_generate.h"

int32_t drw_wall_axial_plan(DrwContext&, int, int, plat::Dc*) { return -1; }
int32_t drw_stress_elevation(DrwContext&, int, int, plat::Dc*) { return -1; }
int32_t drw_moment_diagram(DrwContext&, int, int, plat::Dc*) { return -1; }
int32_t drw_node_moment_diagram(DrwContext&, int, int, plat::Dc*) { return -1; }
int32_t drw_collapse_moment_diagram(DrwContext&, int, int, plat::Dc*) { return -1; }
int32_t drw_foundation_reaction_plan(DrwContext&, int, int, plat::Dc*) { return -1; }
int32_t drw_footing_plan(DrwContext&, int, int, plat::Dc*) { return -1; }
int32_t drw_foundation_load_plan(DrwContext&, int, int, plat::Dc*) { return -1; }
int32_t drw_seismic_axial_plan(DrwContext&, int, int, plat::Dc*) { return -1; }
int32_t drw_section_ratio_diagram(DrwContext&, int, int, plat::Dc*) { return -1; }
int32_t drw_bending_resistance_diagram(DrwContext&, int, int, plat::Dc*) { return -1; }
