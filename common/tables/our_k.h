// OUR_K (table 29, one record): the torsion correction of the stress analysis, entered on
// the form "our_k".
#pragma once

#include <cstddef>
#include <cstdint>

struct OurK {
  uint8_t unused0[8];
  int16_t torsion;       // not 0: the torsion correction applies
  uint8_t unused10[2];
  float min_factor;      // a correction factor below it is raised to it
  float value16;         // listed by the report only
  uint8_t unused20[36];
};
static_assert(sizeof(OurK) == 56);
static_assert(offsetof(OurK, torsion) == 8);
static_assert(offsetof(OurK, min_factor) == 12);
static_assert(offsetof(OurK, value16) == 16);
