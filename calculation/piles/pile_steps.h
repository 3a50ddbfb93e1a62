// The three pile steps of the foundation calculation, in the order the foundation step runs
// them on the work set: vertical bearing, horizontal resistance, section design. Each
// returns 0, or -1 when it recorded nothing; the foundation step does not look at the result.
#pragma once

// Vertical bearing capacity: pile count and size row of every pile point (mode 0 design).
int pile_vert_main(int mode);
// Horizontal resistance of the piles (mode 1 design, 2 check).
int pile_sui_main(int mode);
// Section design of the piles (mode 1 design).
int pile_dan_main(int mode);
