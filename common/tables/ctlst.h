// CTLST (table 55): the cantilever special-load list, one record per load; a cantilever
// refers to a record by its number + 1.
#pragma once

#include <cstddef>
#include <cstdint>

struct Ctlst {
  char name[10];     // first byte non-zero when the entry is defined
  uint8_t type;      // 1 point load, 2 uniform load, 3 triangular load
  uint8_t flags;     // special_flag bits of tlist.h: root reaction, load rows
  float w;           // frame-design value of a uniform or triangular load
  float P;           // frame-design value of a point load, kN
  int32_t a;         // distance of the point load from the root, mm
  float wE;          // seismic-weight value of a uniform or triangular load
  float PE;          // seismic-weight value of a point load
  uint8_t unused32[32];
};
static_assert(sizeof(Ctlst) == 64);
static_assert(offsetof(Ctlst, type) == 10);
static_assert(offsetof(Ctlst, flags) == 11);
static_assert(offsetof(Ctlst, w) == 12);
static_assert(offsetof(Ctlst, P) == 16);
static_assert(offsetof(Ctlst, a) == 20);
static_assert(offsetof(Ctlst, wE) == 24);
static_assert(offsetof(Ctlst, PE) == 28);
