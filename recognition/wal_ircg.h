// Node beams and transfer records: each node beam becomes a sub-girder entry (CGA) of the
// piece it lands on, or a one-piece cantilever element in the next empty span, and one IRCG
// record names what carries it.
#pragma once

#include <cstdint>

constexpr int kWalNodeBeams = 2;  // node-beam entries of a node

struct WalIrcgState {
  int32_t next = 0;  // record number of the next IRCG record of the run
};

WalIrcgState& wal_ircg_state();
// Record counter back to 0, as at the start of the pass.
void wal_ircg_reset();

// The node beams of one node cell (flag 0x1) and their IRCG records. A beam that finds no
// carrying piece, a fifth entry on one piece, a direction outside 0 to 3 or a target
// outside the grid is refused with a run-log line naming the node. Returns 0.
int wal_write_ircg(int16_t x, int16_t y, int16_t z);
