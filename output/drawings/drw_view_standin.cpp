// Stand-in until the drawings are built: no drawing item has anything to draw or print.
#include "output/drawings/drw_view.h"

int32_t drw_view(int mode, plat::Hwnd, plat::Dc*, int, int, int) { return mode == drw_mode::check ? -1 : 0; }

int32_t drw_print(plat::PrinterDc*, int, int) { return 0; }
