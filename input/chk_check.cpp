// Input data check: not there yet; it finds nothing and writes no list.
#include "input/chk_check.h"

int16_t chk_run_data_check(int16_t) { return 0; }
int16_t chk_write_report() { return 0; }
