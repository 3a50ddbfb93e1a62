// The horizontal resistance step is not part of the program yet: it records nothing.
#include "calculation/piles/pile_steps.h"

int pile_sui_main(int) { return 0; }
