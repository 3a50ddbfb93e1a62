// Stand-in until the item engine is built: no text item loads, so every text row stays
// unavailable, and there is nothing to free.
#include "output/report/itm_engine.h"

int32_t itm_engine(int mode, int, plat::Hwnd, plat::Dc*, void*, int, int) { return mode == itm_mode::load ? -1 : 0; }

void itm_free_all() {}
