// Beam list GLIST (table 53): the section of a beam kind the plan's segments name (girders,
// foundation girders, cantilever and small beams), entered on the input program's list screen.
#pragma once

#include <cstddef>
#include <cstdint>

struct GlistRecord {
  char name[10];          // not 0 in its first byte when the entry is defined; not always terminated
  int16_t kind;           // 1 girder, 2 foundation girder, 3 beam
  int16_t width;          // B, mm
  int16_t depth;          // D, mm
  int16_t shape;          // finish shape 1..6: the finished perimeter 2(D-t)+B, (D-t)+B/2, D-t, B+D, D+B/2, D
  uint8_t reserved18[2];
  int32_t finish_load;    // N/m2
  int16_t slab_thickness; // mm
  uint8_t reserved26[2];
  uint8_t concretes[11];  // concrete numbers of the levels that use the list (1-based MCONC)
  uint8_t reserved39[21];
};

static_assert(sizeof(GlistRecord) == 60);
static_assert(offsetof(GlistRecord, kind) == 10);
static_assert(offsetof(GlistRecord, width) == 12);
static_assert(offsetof(GlistRecord, depth) == 14);
static_assert(offsetof(GlistRecord, shape) == 16);
static_assert(offsetof(GlistRecord, finish_load) == 20);
static_assert(offsetof(GlistRecord, slab_thickness) == 24);
static_assert(offsetof(GlistRecord, concretes) == 28);
