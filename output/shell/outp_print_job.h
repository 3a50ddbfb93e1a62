// Print job: the chosen report items printed in a counting pass and a printing pass.
#pragma once

#include "common/platform/window.h"

// Prints the items chosen by the last selection in the order given (1006 item order, 1198
// submission order). 0, or -1 when nothing was printed.
int outp_print_job(plat::Hwnd frame, int order);
