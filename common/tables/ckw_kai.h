// CKW_TR (table 154): the ultimate lateral strength of every frame line and storey; CKW_KAI
// (table 155): that of every storey. Pairs per loading p are left to right (0) and right to
// left (1); pairs per direction d are X (0) and Y (1).
#pragma once

#include <cstddef>
#include <cstdint>

struct CkwTr {
  int16_t tri;       // line number within its direction
  int16_t kai;       // storey index, 0 the lowest
  int16_t hou;       // direction: 0 X frames, else Y
  uint8_t reserved6[2];
  double Qu[2];
  double Pi1[2];
  double Pi2[2];
  double MW1[2];
  double MW2[2];
  double alph1[2];
  double alph2[2];
  double Qihi[2];
  uint8_t reserved136[32];
};
static_assert(sizeof(CkwTr) == 168);
static_assert(offsetof(CkwTr, kai) == 2);
static_assert(offsetof(CkwTr, hou) == 4);
static_assert(offsetof(CkwTr, Qu) == 8);
static_assert(offsetof(CkwTr, Pi1) == 24);
static_assert(offsetof(CkwTr, Pi2) == 40);
static_assert(offsetof(CkwTr, MW1) == 56);
static_assert(offsetof(CkwTr, MW2) == 72);
static_assert(offsetof(CkwTr, alph1) == 88);
static_assert(offsetof(CkwTr, alph2) == 104);
static_assert(offsetof(CkwTr, Qihi) == 120);

struct CkwKai {
  int16_t kai;          // storey index, 0 the lowest
  uint8_t reserved2[6];
  double Ds[2];
  double Qu[2][2];      // per direction and loading
  double Qun[2][2];     // per direction, twice
  double tWi[2];
  double Ai[2];
  double Qi[2];
  float Qud[2];
  float fs[2];
  float fe[2];
  float value160;       // a storey value of the overturning check
  float factor[2];      // per direction
  float resisting[2][2];  // per direction: the two resisting values
};
static_assert(sizeof(CkwKai) == 192);
static_assert(offsetof(CkwKai, Ds) == 8);
static_assert(offsetof(CkwKai, Qu) == 24);
static_assert(offsetof(CkwKai, Qun) == 56);
static_assert(offsetof(CkwKai, tWi) == 88);
static_assert(offsetof(CkwKai, Ai) == 104);
static_assert(offsetof(CkwKai, Qi) == 120);
static_assert(offsetof(CkwKai, Qud) == 136);
static_assert(offsetof(CkwKai, fs) == 144);
static_assert(offsetof(CkwKai, fe) == 152);
static_assert(offsetof(CkwKai, value160) == 160);
static_assert(offsetof(CkwKai, factor) == 164);
static_assert(offsetof(CkwKai, resisting) == 172);
