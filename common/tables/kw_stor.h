// KW_STOR (table 124): the storey table of the calculation, one record per plan level,
// record 0 the lowest. The calculation program writes it at the end of every run; the
// input, recognition and output programs read it.
#pragma once

#include <cstddef>
#include <cstdint>

struct KwStor {
  char NAME[12];    // the level's name, NUL-terminated
  char FLNAME[10];  // the second name of the next lower level line, NUL-terminated
  uint16_t SIF;     // 1: the floor areas are computed by the program; 0: entered
  float H;          // storey height, m
  int16_t Z;        // storey number; levels that form one storey share it
  int16_t B;        // kind: -1 basement, 1 above ground, 2 penthouse, 0 ground or merged level
  float SI;         // floor area of the slab panels, m2
  float CSI;        // floor area along the grid lines (cantilever slabs), m2
  float HSX;        // H plus the change of the X drop distance over the storey, m
  float HSY;        // the same for the Y drop distance, m
};
static_assert(sizeof(KwStor) == 48);
static_assert(offsetof(KwStor, FLNAME) == 12);
static_assert(offsetof(KwStor, SIF) == 22);
static_assert(offsetof(KwStor, H) == 24);
static_assert(offsetof(KwStor, Z) == 28);
static_assert(offsetof(KwStor, B) == 30);
static_assert(offsetof(KwStor, SI) == 32);
static_assert(offsetof(KwStor, CSI) == 36);
static_assert(offsetof(KwStor, HSX) == 40);
static_assert(offsetof(KwStor, HSY) == 44);
