// Until the item data builders exist no item has values, so every text item fails its load.
#include "output/itemdata/idat_dispatch.h"

int idat_dispatch(int, int) { return -1; }
