// The footing design, the mat-slab panel check and the foundation-beam steps are not part of
// the program yet: they record nothing.
#include "calculation/foundations/step/foundation_design.h"

int ftg_load_conc() { return 0; }
int ftg_design_set() { return 0; }
int beta_slab(int) { return 0; }
int ftg_sig() { return 0; }
int fbeamchk_main() { return 0; }
