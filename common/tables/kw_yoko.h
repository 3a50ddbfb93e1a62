// KW_YOKO (table 141): horizontal shear reinforcement of the walls, one record per storey from
// the top; KW_TATE (table 142): vertical shear reinforcement, one record per wall element.
// The KW_YOKO arrays hold five wall kinds by two directions, kind k of direction d at 2k + d.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kYokoKinds = 5;

struct KwYoko {
  char name[10];            // storey name
  int16_t to;               // minimum wall thickness, mm
  int16_t Lwo[2];           // required wall quantity X, Y
  int16_t max[2];           // wall kinds found X, Y (0 to 5)
  float Lw[2 * kYokoKinds];
  float pso[2 * kYokoKinds];
  float ps[2 * kYokoKinds];
  float t[2 * kYokoKinds];  // wall thickness, cm
  float X[2 * kYokoKinds];  // largest bar pitch, cm
  int16_t type[2 * kYokoKinds];
  int16_t kei1[2 * kYokoKinds];
  int16_t kei2[2 * kYokoKinds];
  int16_t pich[2 * kYokoKinds];
  int16_t han[2 * kYokoKinds];       // 1 satisfied
  int16_t ps_floor[2 * kYokoKinds];  // 1 when ps was raised to its lower limit
};
static_assert(sizeof(KwYoko) == 340);
static_assert(offsetof(KwYoko, to) == 10);
static_assert(offsetof(KwYoko, Lwo) == 12);
static_assert(offsetof(KwYoko, max) == 16);
static_assert(offsetof(KwYoko, Lw) == 20);
static_assert(offsetof(KwYoko, pso) == 60);
static_assert(offsetof(KwYoko, ps) == 100);
static_assert(offsetof(KwYoko, t) == 140);
static_assert(offsetof(KwYoko, X) == 180);
static_assert(offsetof(KwYoko, type) == 220);
static_assert(offsetof(KwYoko, kei1) == 240);
static_assert(offsetof(KwYoko, kei2) == 260);
static_assert(offsetof(KwYoko, pich) == 280);
static_assert(offsetof(KwYoko, han) == 300);
static_assert(offsetof(KwYoko, ps_floor) == 320);

struct KwTate {
  int8_t hoko;         // 0 X-direction wall, 1 Y
  char tname[8];       // grid line name
  uint8_t reserved9[3];
  int16_t iti;         // position along the line, 1 for the first
  char name[10];       // storey name
  float t;             // wall thickness, cm
  float l;             // wall length, cm
  float aw;            // required vertical bar area, cm2
  int16_t n;           // vertical bars
  int16_t d[2];        // bar sizes; 0 when absent
  uint8_t reserved42[2];
};
static_assert(sizeof(KwTate) == 44);
static_assert(offsetof(KwTate, tname) == 1);
static_assert(offsetof(KwTate, iti) == 12);
static_assert(offsetof(KwTate, name) == 14);
static_assert(offsetof(KwTate, t) == 24);
static_assert(offsetof(KwTate, l) == 28);
static_assert(offsetof(KwTate, aw) == 32);
static_assert(offsetof(KwTate, n) == 36);
static_assert(offsetof(KwTate, d) == 38);
