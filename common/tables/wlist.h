// WLIST (table 50): the wall list, one record per wall type, entered on the input program's
// list screen "wlist".
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kListNameBytes = 10;  // the name field of a member list record

struct WlistRecord {
  char name[kListNameBytes];  // not 0 in its first byte when the entry is defined; not always terminated
  int16_t kind;               // 1 bearing wall, 2 non-bearing load-carrying, other non-bearing
  int16_t thickness;          // mm
  int16_t finished_faces;     // 0 none, 1 one face, 2 both faces
  int32_t finish_load;        // per face, N/m2 (low 16 bits used)
  int16_t transfer;           // transfer direction of a non-structural wall, 1-4
  uint8_t reserved22[2];
  uint8_t concretes[10];      // concrete numbers of the levels that use the list (1-based MCONC)
  uint8_t reserved34[22];
};

static_assert(sizeof(WlistRecord) == 56);
static_assert(offsetof(WlistRecord, kind) == 10);
static_assert(offsetof(WlistRecord, thickness) == 12);
static_assert(offsetof(WlistRecord, finished_faces) == 14);
static_assert(offsetof(WlistRecord, finish_load) == 16);
static_assert(offsetof(WlistRecord, transfer) == 20);
static_assert(offsetof(WlistRecord, concretes) == 24);
