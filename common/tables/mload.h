// MLOAD (table 103): the load master, one record per load kind.
#pragma once

#include <cstddef>
#include <cstdint>

struct Mload {
  char name[10];       // first byte non-zero when in use
  char load_name[26];  // the load's name, NUL-terminated
  int32_t load[5];     // N/m2: snow, then four live loads
  uint8_t unused56[20];
};
static_assert(sizeof(Mload) == 76);
static_assert(offsetof(Mload, load_name) == 10);
static_assert(offsetof(Mload, load) == 36);
