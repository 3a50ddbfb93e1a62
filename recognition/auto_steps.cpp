// The recognition steps that are still to come: each does nothing yet.
#include "recognition/auto_steps.h"

int YK_MAIN() { return 0; }
