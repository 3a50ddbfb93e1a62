// SLIST (table 51): the slab list, one record per slab kind; a record whose first byte is 0
// is an empty entry. Members refer to a record by its number + 1.
#pragma once

#include <cstddef>
#include <cstdint>

struct Slist {
  char name[10];         // NUL-terminated; name[0] == 0: an empty entry
  int16_t thickness;     // mm
  int16_t load_master;   // MLOAD record + 1, 0 none
  uint8_t unused14[2];
  int32_t finish_load;   // N/m2
  char master_name[24];  // the load's name: the load master's, copied from MLOAD, or the slab's own
  int32_t loads[5];      // N/m2: snow, then the four live loads (floor of the timber part at
                         // [3], its seismic weight at [4] in a mixed structure)
  uint8_t unused64[2];
  int16_t use_master;    // non-zero: the load master's name and values are copied in
  char concrete[11];     // the concrete materials of the levels using the list
  uint8_t unused79;
  int32_t mat_values[2];  // N/m2, the mat's load and its uplift limit, copied into the mat foundation's records
};
static_assert(sizeof(Slist) == 88);
static_assert(offsetof(Slist, thickness) == 10);
static_assert(offsetof(Slist, load_master) == 12);
static_assert(offsetof(Slist, finish_load) == 16);
static_assert(offsetof(Slist, master_name) == 20);
static_assert(offsetof(Slist, loads) == 44);
static_assert(offsetof(Slist, use_master) == 66);
static_assert(offsetof(Slist, concrete) == 68);
static_assert(offsetof(Slist, mat_values) == 80);
