// Wall-group element table. Not built yet: the stress step goes on without it.
#include "calculation/seismic/wte_main.h"

int wte_main(int) { return 0; }
