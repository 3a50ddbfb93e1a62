// Pile master transfer: not there yet; the project's tables stay as they are.
#include "input/pmt_transfer.h"

int16_t pmt_transfer_pile_master() { return 0; }
int16_t pmt_distribute_pile_values(int16_t) { return 0; }
