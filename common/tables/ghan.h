// GHAN (table 37): the beam check settings record (form "ghan"), as far as the input program
// reads it beyond its form.
#pragma once

#include <cstddef>
#include <cstdint>

struct Ghan {
  uint8_t unused0[24];
  float factor24;  // a value near 0 is taken as 0.9 when the form opens
  uint8_t unused1[28];
};
static_assert(sizeof(Ghan) == 56);
static_assert(offsetof(Ghan, factor24) == 24);
