// Slab runs between small beams and the member lookups of the floor step: the load line of an
// entry's piece stretched by its girder line's end lengths.
#pragma once

#include <cstdint>

// The ends of the entry's piece moved out by its girder line's end lengths, along its slope,
// into out (start x, y, z, end x, y, z, mm). 1 with out set; 0 when the entry is a small beam,
// has no girder line record, or its piece is plumb in plan (out then holds the piece's ends
// when they could be had).
int flr_line_refine(int level, int side, int entry, int32_t out[6]);
