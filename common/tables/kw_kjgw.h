// KW_KJGW (table 79) and KW_KJCW (table 80): the floor-step loads of every member load
// number, written by the recognition program's floor step and added into the member load
// records by the load step; KW_KJGW2 and KW_KJCW2 (tables 86, 87) of the mat-foundation run
// have the same layouts. Pairs hold end i at index 0 and end j at index 1. Units: kN, kN.m.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kKjwRows = 6;  // 0 small-beam weight, 1 slab panels, 2 cantilever slabs, 3 snow,
                             // 4 frame-design special loads, 5 seismic-weight special loads

// The load of a girder-type member.
struct KwKjgw {
  float B_D[2];          // small-beam own weight
  float S_K[2];          // slab load for frame design
  float S_J[2];          // slab load for the seismic weight
  float S_S[2];          // snow load
  float CSK[2];          // cantilever-slab load for frame design
  float CSJ[2];          // cantilever-slab load for the seismic weight
  float CSS[2];          // cantilever-slab snow load
  float T_K[2];          // special-load end reactions for frame design
  float T_KE[2];         // the same for the seismic weight
  float C[kKjwRows][2];  // fixed-end moments (C_i, C_j) of each row
  float Q[kKjwRows][2];  // end shears (Q_i, Q_j) of each row
  float M[kKjwRows];     // mid-span moment of each row
  uint8_t reserved192[16];
};
static_assert(sizeof(KwKjgw) == 208);
static_assert(offsetof(KwKjgw, S_K) == 8);
static_assert(offsetof(KwKjgw, S_J) == 16);
static_assert(offsetof(KwKjgw, S_S) == 24);
static_assert(offsetof(KwKjgw, CSK) == 32);
static_assert(offsetof(KwKjgw, CSJ) == 40);
static_assert(offsetof(KwKjgw, CSS) == 48);
static_assert(offsetof(KwKjgw, T_K) == 56);
static_assert(offsetof(KwKjgw, T_KE) == 64);
static_assert(offsetof(KwKjgw, C) == 72);
static_assert(offsetof(KwKjgw, Q) == 120);
static_assert(offsetof(KwKjgw, M) == 168);
static_assert(offsetof(KwKjgw, reserved192) == 192);

// The load of a column-type member.
struct KwKjcw {
  float B_D;
  float S_K;
  float S_J;
  float S_S;
  float CSK;
  float CSJ;
  float CSS;
  float T_K;
  float T_KE;
  uint8_t reserved36[16];
};
static_assert(sizeof(KwKjcw) == 52);
static_assert(offsetof(KwKjcw, S_K) == 4);
static_assert(offsetof(KwKjcw, CSS) == 24);
static_assert(offsetof(KwKjcw, T_K) == 28);
static_assert(offsetof(KwKjcw, T_KE) == 32);

// KW_KJGW_SAT (table 88) and KW_KJCW_SAT (table 89): the ground-reaction companions of the
// KW_KJGW2 and KW_KJCW2 records of the mat foundation, one per member load number: what the
// contact pressure under the mat slab gives the member, row by row as in the load record.
struct KwKjgwSat {
  float END[2];          // end reactions
  float C[kKjwRows][2];  // fixed-end moments; the slab's ground reaction in row 0
  float Q[kKjwRows][2];
  float M[kKjwRows];
  uint8_t reserved128[16];
};
static_assert(sizeof(KwKjgwSat) == 144);
static_assert(offsetof(KwKjgwSat, C) == 8);
static_assert(offsetof(KwKjgwSat, Q) == 56);
static_assert(offsetof(KwKjgwSat, M) == 104);

struct KwKjcwSat {
  float VALUE;
  uint8_t reserved4[16];
};
static_assert(sizeof(KwKjcwSat) == 20);

// KW_KJG_SAT (table 144) and KW_KJC_SAT (table 145): the contact-pressure load of each member
// of the mat foundation, one record per member load number, gathered once from the
// KW_KJGW_SAT and KW_KJCW_SAT parts. FLAG 0x100 marks a record already gathered.
constexpr int32_t kKjSatMerged = 0x100;
struct KwKjgSat {
  float C[kKjwRows][2];
  float Q[kKjwRows][2];
  float M[kKjwRows];
  int32_t FLAG;
};
static_assert(sizeof(KwKjgSat) == 124);
static_assert(offsetof(KwKjgSat, Q) == 48);
static_assert(offsetof(KwKjgSat, M) == 96);
static_assert(offsetof(KwKjgSat, FLAG) == 120);

struct KwKjcSat {
  float VALUE;
  int32_t FLAG;
  uint8_t reserved8[60];
};
static_assert(sizeof(KwKjcSat) == 68);
static_assert(offsetof(KwKjcSat, FLAG) == 4);
