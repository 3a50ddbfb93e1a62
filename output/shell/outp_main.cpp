// Output program start-up and frame window.
#include "output/shell/outp_main.h"

int WinMain(const char*, int) { return 0; }
