// The pile master program Torbeln: started by the input program as "TORBELN.exe :0 <project>".
#include "pilemaster/host/xs_host.h"
#include "pilemaster/shell/ks_main.h"

int main(int argc, char** argv) { return xs_win_main(argc, argv, ks_main); }
