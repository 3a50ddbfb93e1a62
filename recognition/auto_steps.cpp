// The recognition steps that are still to come: each does nothing yet.
#include "recognition/auto_steps.h"

int YK_KSET() { return 0; }
int wal_main() { return 0; }
int arr_main() { return 0; }
int YK_MAIN() { return 0; }
