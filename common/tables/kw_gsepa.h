// KW_GSEPA (table 147): one segment of a beam carrying walls, the beam split at a wall's axis;
// the records of one beam form a chain in the order of its walls along the beam. KW_OVH
// (table 148): one wall standing off the centre of the wall under it. Both are rebuilt by
// every stress step and read by the reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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

// One part of a beam carrying walls: its length and the KW_FOG record of its own forces.
struct KwGsepaPart {
  float length;  // m
  int32_t fog;   // the KW_FOG record
};

// The parts of a beam carrying walls, left to right, from the first record of its chain
// (1 + its index, as the beam's element keeps it; 0: none). read(index, record) reads a
// KW_GSEPA record; count is the table's record count, so that a link back into the chain ends
// the walk. False when a record cannot be read or the chain does not end within the table.
template <class Read>
bool kw_gsepa_parts(int32_t first, int32_t count, Read read, std::vector<KwGsepaPart>& parts) {
  for (int32_t n = 0, current = first; current != 0; ++n) {
    KwGsepa s{};
    if (n >= count || !read(current - 1, s)) return false;
    parts.push_back({s.SEG, s.FOG_L - 1});
    if (s.NEXT != 0) {
      current = s.FOG_R;
      continue;
    }
    parts.push_back({s.RIGHT, s.FOG_R - 1});
    return true;
  }
  return !parts.empty();
}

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
