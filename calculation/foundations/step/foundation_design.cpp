// The foundation-beam steps are not part of the program yet: they record nothing.
#include "calculation/foundations/step/foundation_design.h"

int ftg_sig() { return 0; }
