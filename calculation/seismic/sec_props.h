// Section properties of the stress model's members: girders with the wall strips and slab
// beside them, and wall columns.
#pragma once

#include <cstdint>

#include "common/tables/kw_gost.h"

// Section properties of piece `piece` of the girder element at (x, y, z) into out. 0; -1 with
// out untouched when they cannot be had.
int sec_girder(int16_t x, int16_t y, int16_t z, int piece, KwGost& out);

// Section properties of a wall column named label, length and thickness in mm, into out. 0;
// -1 with out untouched when they cannot be had.
int sec_column(const char* label, int32_t length, int16_t thickness, KwGost& out);
