// Pile master transfer: the pile masters of the pile master program taken into the project.
#pragma once

#include <cstdint>

// Copies the project's FTPMAS2.DAT set into SISIN_MAST. Returns 0.
int16_t pmt_transfer_pile_master();
// Fills the master values of every pile list record (choice 0 all three sections, 1 to 3
// one section). Returns 0.
int16_t pmt_distribute_pile_values(int16_t choice);
