// KW_JIS (table 128): the seismic storey data, two records per storey (even X, odd Y).
#pragma once

#include <cstddef>
#include <cstdint>

struct KwJis {
  char name[10];      // storey name, not always NUL-terminated
  uint8_t unused10[6];
  int16_t kind;       // 0 or less: basement storey
  uint8_t unused18[2];
  float WI;
  float Win;
  float TWi;
  float TWin;
  float ai;
  float Ai;
  float Ci;
  float Qi;
  float pi;
  float value56;
  uint8_t unused60[16];
  float ki;
  float kw;
};
static_assert(sizeof(KwJis) == 84);
static_assert(offsetof(KwJis, kind) == 16);
static_assert(offsetof(KwJis, WI) == 20);
static_assert(offsetof(KwJis, value56) == 56);
static_assert(offsetof(KwJis, ki) == 76);
static_assert(offsetof(KwJis, kw) == 80);
