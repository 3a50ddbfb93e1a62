// WEKST (table 21): the output storey table, one record per row of the storey table WKAI,
// top row first. It groups plan levels into the storeys of the report and of the calculation.
#pragma once

#include <cstddef>
#include <cstdint>

struct Wekst {
  char level_name[8];      // copied from WKAI
  char storey_name[8];     // copied from WKAI
  int32_t storey_height;   // mm, copied from WKAI
  int16_t group;           // rows with the same non-zero group as the row above form one storey
  int16_t level_position;  // -1 below ground, 0 ground level, 1 above ground, 2 penthouse
  int16_t output_storey;   // output storey index from 0 at the lowest row; grouped rows share it
  uint8_t reserved[34];
};
static_assert(sizeof(Wekst) == 60);
static_assert(offsetof(Wekst, storey_name) == 8);
static_assert(offsetof(Wekst, storey_height) == 16);
static_assert(offsetof(Wekst, group) == 20);
static_assert(offsetof(Wekst, level_position) == 22);
static_assert(offsetof(Wekst, output_storey) == 24);
