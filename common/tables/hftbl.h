// HFTBL (table 82): one enclosing-opening group of one wall span's opening list: the parts
// of its openings, each an OLST slot of an element, which the calculation puts together
// again as one opening.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kHftblMembers = 31;

struct Hftbl {
  uint8_t count;                  // members, 0 to 31
  uint8_t slot[kHftblMembers];    // member j's OLST slot (0 to 4) in its element
  int16_t cell[kHftblMembers][3]; // member j's element cell: x, y, z
  uint8_t reserved[34];
};
static_assert(sizeof(Hftbl) == 252);
static_assert(offsetof(Hftbl, slot) == 1);
static_assert(offsetof(Hftbl, cell) == 32);
static_assert(offsetof(Hftbl, reserved) == 218);
