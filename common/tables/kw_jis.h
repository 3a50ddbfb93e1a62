// KW_JIS (table 128): the seismic storey data, two records per storey (even X, odd Y).
#pragma once

#include <cstddef>
#include <cstdint>

struct KwJis {
  char name[10];      // KNAME: the level name, NUL-terminated when written by the seismic step
  int16_t ZID;        // level number
  float H;            // storey height, m
  int16_t kind;       // B: -1 basement, 0 base, 1 above ground, 2 penthouse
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
  float value56;      // Wsi: WI / Si
  float Si;           // floor area of the level, m2
  float K;            // basement seismic coefficient stored for this level
  float WD;           // own weight of a basement level
  float Hd;           // depth of a basement level below ground, m
  float ki;
  float kw;
};
static_assert(sizeof(KwJis) == 84);
static_assert(offsetof(KwJis, ZID) == 10);
static_assert(offsetof(KwJis, H) == 12);
static_assert(offsetof(KwJis, kind) == 16);
static_assert(offsetof(KwJis, Si) == 60);
static_assert(offsetof(KwJis, K) == 64);
static_assert(offsetof(KwJis, WD) == 68);
static_assert(offsetof(KwJis, Hd) == 72);
static_assert(offsetof(KwJis, WI) == 20);
static_assert(offsetof(KwJis, value56) == 56);
static_assert(offsetof(KwJis, ki) == 76);
static_assert(offsetof(KwJis, kw) == 80);
