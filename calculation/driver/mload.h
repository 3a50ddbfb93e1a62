// Floor-division loads added to member records: the last stage of the load step adds, once
// per member, the floor-load record that the floor division left for it (slab, cantilever
// slab, snow and special loads as end loads and load rows) into the member's load record,
// sorting each value into its place and into the axial-force fields.
#pragma once

#include <cstdint>

// The stage: every piece of every segment cell that takes part and that received floor
// loads (flags 0x2000, 0x4000, 0x40000) adds its record, and every sub-girder whose
// floor-load byte is set adds its own. Mode 1 (the mat-foundation run) reads KW_KJGW2 and
// KW_KJCW2 into KW_KJG2 and KW_KJC2, any other mode KW_KJGW and KW_KJCW into KW_KJG and
// KW_KJC. Returns 0.
int mload_add(int mode);

// Adds girder-type floor-load record n into member record n of the current set, snow times
// the long-term snow coefficient of SNOWS (0 without a record) into N_T and N_K, and sets
// state bit 0x100. A record whose bit is already set, or that cannot be read, is left as
// it is. Returns 0.
int mload_girder(int32_t n);
// The same for column-type record n.
int mload_column(int32_t n);
