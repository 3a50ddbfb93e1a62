// KW_GSEPA (table 147): one segment of a beam carrying walls, the beam split at a wall's axis;
// the records of one beam form a chain in the order of its walls along the beam. KW_OVH
// (table 148): one wall standing off the centre of the wall under it. Both are rebuilt by
// every stress step and read by the reports.
#pragma once

#include <cstddef>
#include <cstdint>

struct KwGsepa {
  float SEG;         // m, from the beam's left support, or from the chain's previous wall, to this wall's axis
  float RIGHT;       // m, from this wall's axis to the beam's right support
  float SPAN;        // SEG + RIGHT
  int32_t FOG_L;     // 1 + the KW_FOG record of the part left of the wall
  int32_t FOG_R;     // 1 + the KW_FOG record of the part right of it, or with NEXT 1 + the next KW_GSEPA record
  uint8_t reserved20;
  uint8_t NEXT;      // 1 when FOG_R links to the next wall's KW_GSEPA record
  uint8_t reserved22[2];
  int32_t WALL;      // index of the wall within its frame line
};
static_assert(sizeof(KwGsepa) == 28);
static_assert(offsetof(KwGsepa, RIGHT) == 4);
static_assert(offsetof(KwGsepa, SPAN) == 8);
static_assert(offsetof(KwGsepa, FOG_L) == 12);
static_assert(offsetof(KwGsepa, FOG_R) == 16);
static_assert(offsetof(KwGsepa, NEXT) == 21);
static_assert(offsetof(KwGsepa, WALL) == 24);

struct KwOvh {
  uint8_t SIDE;      // 1 when the upper wall's axis is at or beyond the lower wall's top centre
  uint8_t reserved1[3];
  float E;           // m, upper axis u - lower top centre u, signed
  float M1;          // moment of the upper wall taken by this lower wall
  float M2;          // moment of the upper wall's axial force about the lower wall's centre
  float MDIF;        // M2 - M1
  uint8_t reserved20[20];
  float V;           // M2 / |E|
  uint8_t reserved44[4];
};
static_assert(sizeof(KwOvh) == 48);
static_assert(offsetof(KwOvh, E) == 4);
static_assert(offsetof(KwOvh, M1) == 8);
static_assert(offsetof(KwOvh, M2) == 12);
static_assert(offsetof(KwOvh, MDIF) == 16);
static_assert(offsetof(KwOvh, V) == 40);
