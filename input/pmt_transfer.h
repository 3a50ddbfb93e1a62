// Pile master transfer: the pile masters of the pile master program taken into the project
// (SISIN_MAST, in SI units) and their values copied into the pile lists.
#pragma once

#include <cstdint>

// Copies the FTPMAS2.DAT set of the current project's folder into SISIN_MAST records 0 to 5,
// converted from gravitational units to SI; a missing or empty set leaves SISIN_MAST as it
// was. FTPMAS.DAT is counted, which creates it empty when it is missing. Returns 0.
int16_t pmt_transfer_pile_master();
// Fills the master values of every pile list record from SISIN_MAST: choice 0 all three
// pile sections, 1 to 3 that section alone. Without six master records nothing is
// written. Returns the number of pile list records written (0 when nothing was).
int16_t pmt_distribute_pile_values(int16_t choice);
