// KW_SUI (table 127): the horizontal loads per direction, frame line and storey.
#pragma once

#include <cstddef>
#include <cstdint>

struct KwSui {
  int16_t TN;   // line index
  int16_t HK;   // direction
  int16_t KN;   // storey index
  uint8_t unused6[2];
  float S;
  float G;
  float T;
  float W;
  uint8_t unused24[12];
  float TL;
  float NTL;
};
static_assert(sizeof(KwSui) == 44);
static_assert(offsetof(KwSui, S) == 8);
static_assert(offsetof(KwSui, W) == 20);
static_assert(offsetof(KwSui, TL) == 36);
static_assert(offsetof(KwSui, NTL) == 40);
