// KW_GOU (table 134): storey drift and stiffness ratio, one record per stiffness-ratio zone;
// KW_HEN (table 133): eccentricity, one record per storey block; KW_NEZI (table 135): the
// frame lines of every storey block with their share of the storey shear. Pairs are X, Y.
#pragma once

#include <cstddef>
#include <cstdint>

struct KwGou {
  char NAME[12];
  uint8_t rs_ng[2];  // 1 when rs < 0.6
  int16_t ZID;       // storey number
  float qw[2];       // storey shear
  float HW[2];       // zone height, m
  float k[2];        // lateral stiffness
  float di[2];       // storey drift, cm
  int32_t r[2];      // inverse drift angle
  float r_i[2];      // mean of r over the zones
  float rs[2];       // stiffness ratio
  float Fs[2];       // shape factor from rs
};
static_assert(sizeof(KwGou) == 80);
static_assert(offsetof(KwGou, rs_ng) == 12);
static_assert(offsetof(KwGou, ZID) == 14);
static_assert(offsetof(KwGou, qw) == 16);
static_assert(offsetof(KwGou, HW) == 24);
static_assert(offsetof(KwGou, k) == 32);
static_assert(offsetof(KwGou, di) == 40);
static_assert(offsetof(KwGou, r) == 48);
static_assert(offsetof(KwGou, r_i) == 56);
static_assert(offsetof(KwGou, rs) == 64);
static_assert(offsetof(KwGou, Fs) == 72);

struct KwHen {
  char NAME[12];     // first byte 0 for the top penthouse blocks
  uint8_t re_ng[2];  // 1 when Re > 0.15
  int16_t ZID;
  float G[2];        // centre of mass, m
  float R[2];        // centre of rigidity, m
  float K[2];        // KX, KY
  float KR[2];       // torsional stiffness x 10,000, stored twice
  float e[2];        // eccentricity, cm
  float rad[2];      // elastic radius, cm
  float Re[2];       // eccentricity ratio
  float Fe[2];       // shape factor from Re
  float Fes[2];      // Fs x Fe
};
static_assert(sizeof(KwHen) == 88);
static_assert(offsetof(KwHen, re_ng) == 12);
static_assert(offsetof(KwHen, ZID) == 14);
static_assert(offsetof(KwHen, G) == 16);
static_assert(offsetof(KwHen, R) == 24);
static_assert(offsetof(KwHen, K) == 32);
static_assert(offsetof(KwHen, KR) == 40);
static_assert(offsetof(KwHen, e) == 48);
static_assert(offsetof(KwHen, rad) == 56);
static_assert(offsetof(KwHen, Re) == 64);
static_assert(offsetof(KwHen, Fe) == 72);
static_assert(offsetof(KwHen, Fes) == 80);

struct KwNezi {
  char NAME[10];  // level name
  char LINE[10];  // grid line name
  float alpha;    // torsion correction factor
  float Q;        // the line's share of the storey shear
  float TAU;      // average shear stress of the line's walls
  float AW;       // wall section of the line, cm2
  float LA, LB, LC;
  float P1[2];
  float P2[2];
  float K;
  float EI;
  float TH0;
  float D0;
  float DG;
  float THG;
  uint8_t reserved88[4];
};
static_assert(sizeof(KwNezi) == 92);
static_assert(offsetof(KwNezi, LINE) == 10);
static_assert(offsetof(KwNezi, alpha) == 20);
static_assert(offsetof(KwNezi, Q) == 24);
static_assert(offsetof(KwNezi, TAU) == 28);
static_assert(offsetof(KwNezi, AW) == 32);
static_assert(offsetof(KwNezi, LA) == 36);
static_assert(offsetof(KwNezi, P1) == 48);
static_assert(offsetof(KwNezi, K) == 64);
static_assert(offsetof(KwNezi, THG) == 84);
