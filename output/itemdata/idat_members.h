// Member list, bar master set, data check and cantilever placement items: the second half of
// the input listing.
#pragma once

#include "output/itemdata/idat_builders.h"

// The record-loop builder of the member lists (50-56, 61, 62) and the data check (83); null
// for another code.
IdatLineBuilder idat_member_builder(int code);

// Builds a bar master set (57, 60) or a cantilever placement walk (400, 401, 600) with its
// own line count. 1, or -1 on failure.
int idat_member_walk(int code, int row);
