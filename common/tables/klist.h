// KLIST (table 52): the opening list, one record per opening group; a record whose first
// byte is 0 is an empty entry.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kKlistOpenings = 5;

struct KlistOpening {
  int16_t ref_x;       // reference point, mm
  int16_t ref_y;
  int16_t width;       // mm
  int16_t height;      // mm
  int16_t group;       // enclosing-group number
  uint8_t not_in_wall;  // 1: the opening is not included in the wall
  uint8_t unused[31];
};
static_assert(sizeof(KlistOpening) == 42);
static_assert(offsetof(KlistOpening, group) == 8);
static_assert(offsetof(KlistOpening, not_in_wall) == 10);

struct Klist {
  char name[10];     // 8 characters padded with blanks, NUL at byte 8
  int16_t count;     // openings 1 to 5
  int16_t weight;    // opening weight, N/m2
  KlistOpening openings[kKlistOpenings];
  uint8_t unused[32];
};
static_assert(sizeof(Klist) == 256);
static_assert(offsetof(Klist, count) == 10);
static_assert(offsetof(Klist, weight) == 12);
static_assert(offsetof(Klist, openings) == 14);
