// CKW_PCW (table 152): the wall mechanisms of the ultimate lateral strength, one record per
// wall column of the storeys handled. Arrays per loading and end hold loading d, end k at
// 2d + k.
#pragma once

#include <cstddef>
#include <cstdint>

struct CkwPcw {
  char name[10];             // member label; first byte 0 for an empty record
  uint8_t reserved10[2];
  int16_t kai;               // storey index
  int16_t tri;               // line index
  int16_t iti;               // position
  int16_t hoko;              // direction
  int32_t bar_strength;      // yield strength of the end bars, N/cm2
  int32_t Fc;                // concrete strength, N/cm2
  uint8_t bar_sizes[2][3];   // per end: the three bar sizes
  uint8_t bar_counts[2][3];  // per end: the three bar counts
  uint8_t vertical_bar;      // vertical wall bar size
  uint8_t horizontal_bar;    // horizontal wall bar size
  uint8_t bars_per_pitch[2];
  int16_t pitch;             // horizontal bar pitch, mm
  int16_t t[2];              // thickness per end, mm
  int16_t L[2];              // length per end, mm
  int16_t depth[2];          // effective depth per end, mm
  uint8_t meka[4];
  int16_t mek_l[2];
  uint8_t reserved66[2];
  float muf[4];
  float mus[4];
  float mcs[4];
  float qsu[4];
  float qmu[2];
  float q[2];
  float nlk[3];              // long-term axial force, increments under loadings 0 and 1
  float inmu[4];
  float gmu[2];
  float qmc[2];              // mechanism shear per loading: the limit of qsu at end 0
  uint8_t reserved192[20];
};
static_assert(sizeof(CkwPcw) == 212);
static_assert(offsetof(CkwPcw, kai) == 12);
static_assert(offsetof(CkwPcw, tri) == 14);
static_assert(offsetof(CkwPcw, hoko) == 18);
static_assert(offsetof(CkwPcw, bar_sizes) == 28);
static_assert(offsetof(CkwPcw, bar_counts) == 34);
static_assert(offsetof(CkwPcw, vertical_bar) == 40);
static_assert(offsetof(CkwPcw, bars_per_pitch) == 42);
static_assert(offsetof(CkwPcw, t) == 46);
static_assert(offsetof(CkwPcw, L) == 50);
static_assert(offsetof(CkwPcw, meka) == 58);
static_assert(offsetof(CkwPcw, mek_l) == 62);
static_assert(offsetof(CkwPcw, muf) == 68);
static_assert(offsetof(CkwPcw, mus) == 84);
static_assert(offsetof(CkwPcw, mcs) == 100);
static_assert(offsetof(CkwPcw, qsu) == 116);
static_assert(offsetof(CkwPcw, nlk) == 148);
static_assert(offsetof(CkwPcw, inmu) == 160);
static_assert(offsetof(CkwPcw, gmu) == 176);
static_assert(offsetof(CkwPcw, qmc) == 184);
