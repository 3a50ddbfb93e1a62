// KW_2IAW (table 131): the wall quantity per storey of the main part, from the top.
#pragma once

#include <cstddef>
#include <cstdint>

struct Kw2iaw {
  char name[10];
  uint8_t mark[2];     // marks of X and Y (bits 0-3)
  uint8_t unused12[2];
  int16_t checks;      // 1 X satisfied, 2 Y satisfied, 4 and 8 the wall ratios
  float Si;            // floor area
  float Wi;
  float Ai;
  float Niaw;
  float Nlw[2];        // X, Y
  float L[2];          // wall length X, Y
  float KX;
  float KY;
  float quantity[2];   // wall quantity X, Y
};
static_assert(sizeof(Kw2iaw) == 64);
static_assert(offsetof(Kw2iaw, mark) == 10);
static_assert(offsetof(Kw2iaw, checks) == 14);
static_assert(offsetof(Kw2iaw, Si) == 16);
static_assert(offsetof(Kw2iaw, Nlw) == 32);
static_assert(offsetof(Kw2iaw, L) == 40);
static_assert(offsetof(Kw2iaw, KX) == 48);
