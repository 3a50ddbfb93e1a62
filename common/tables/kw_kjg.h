// KW_KJG (table 122) and its mat-foundation twin KW_KJG2 (table 170): the load record of a
// girder-type member (girder, wall girder, foundation beam, cantilever sub-girder), one per
// girder load number. All pieces of one girder line share the record of the line. A pair
// holds end i (the member's start) at index 0 and end j at index 1.
// Units: kN, kN.m, m, kN/m3.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kKjRows = 6;  // load rows of C, Q and M
constexpr int kKjCqm = 5;   // C_i, C_j, Q_i, Q_j, M0 of a CQM total

// Load rows of C, Q and M.
namespace kj_row {
constexpr int self_weight = 0;   // girder, cantilever and sub-girder self-weights
constexpr int floor_dead = 1;    // floor-division row 0; point loads G_D and B_D of girders framing in
constexpr int floor_slab = 2;    // floor-division rows 1 and 2; point loads S_K of girders framing in
constexpr int floor_apart = 3;   // floor-division row 4, the part kept apart
constexpr int wall_weight = 4;   // wall weight carried by the girder
constexpr int walls_above = 5;   // point loads of the walls of the storey above
}  // namespace kj_row

// Indices into CQM_K, CQM_X and CQM_J.
namespace kj_cqm {
constexpr int c_i = 0;
constexpr int c_j = 1;
constexpr int q_i = 2;
constexpr int q_j = 3;
constexpr int m0 = 4;
}  // namespace kj_cqm

// State bits B of both load records (KW_KJG and KW_KJC).
namespace kj_state {
constexpr uint32_t self_weight = 0x1;      // self-weight added; later pieces of the line skip the record
constexpr uint32_t end_i_columns = 0x2;    // start end handed to column-type members
constexpr uint32_t end_j_columns = 0x4;    // end end handed to column-type members
constexpr uint32_t side_walls = 0x8;       // side transfer of the walls above done
constexpr uint32_t end_i_onward = 0x10;    // start end handed on to a girder or a node group
constexpr uint32_t end_j_onward = 0x20;    // end end handed on to a girder or a node group
constexpr uint32_t floor_loads = 0x100;    // floor-division loads added; a second addition is refused
constexpr uint32_t group_i = 0x1000;       // linked into a node group from the start end's joint
constexpr uint32_t group_j = 0x2000;       // linked into a node group from the end end's joint
}  // namespace kj_state

struct KwKjg {
  char NAME[10];          // member label; a sub-girder keeps its carrier's piece letter in byte 9
  int16_t NAME_DIR;       // 0 on a grid line of constant y (runs in X), 1 of constant x
  int16_t NAME_LINE;      // grid line number from 0
  int16_t NAME_Z;         // storey number Z; a sub-girder keeps its plan level index
  float G_D[2];           // end reactions of the self-weight; root shear of a cantilever
  float B_D[2];           // foundation-beam self-weight plus floor-division B_D
  float S_K[2];           // slab end loads for frame design
  float S_J[2];           // slab end loads for the seismic weight
  float S_S[2];           // snow end loads
  float T_K[2];           // special-load end loads
  float M_D[2];           // end reactions of the wall weight carried
  float N_T[2];           // end axial loads, long-term, accumulated
  float N_K[2];           // end axial loads, long-term, own share
  float N_JT[2];          // end axial loads for the seismic weight, accumulated
  float N_JK[2];          // end axial loads for the seismic weight, own share
  float N_S[2];           // end loads from snow
  float E_K[2];           // additional seismic-weight end loads
  float C[kKjRows][2];    // fixed-end moments (C_i, C_j) of each load row
  float Q[kKjRows][2];    // end shears (Q_i, Q_j) of each load row
  float M[kKjRows];       // simple-beam moment at mid-span of each load row
  float CQM_K[kKjCqm];    // total of the frame-design loads
  float CQM_X[kKjCqm];    // the part kept apart
  float CQM_J[kKjCqm];    // total of the seismic-weight loads
  float CON_W;            // unit weight of the member's concrete
  float CON_S;            // unit weight of the floor level's slab concrete
  float CON_F;            // unit weight of the floor level's first concrete
  float CON_A;            // the member concrete's MCONC value at 20
  float CON_B;            // the member concrete's MCONC value at 24
  float BZ[3];            // length, depth and width, m
  float WT[2];            // wall weight handed to the supports at the ends
  float MV[2];            // spread lengths at the start and the end of the line, m
  uint32_t B;             // kj_state bits
  int16_t MTD[2];         // 1-based node-group numbers at the two ends, 0 none
};
static_assert(sizeof(KwKjg) == 356);
static_assert(offsetof(KwKjg, NAME_DIR) == 10);
static_assert(offsetof(KwKjg, NAME_LINE) == 12);
static_assert(offsetof(KwKjg, NAME_Z) == 14);
static_assert(offsetof(KwKjg, G_D) == 16);
static_assert(offsetof(KwKjg, B_D) == 24);
static_assert(offsetof(KwKjg, S_K) == 32);
static_assert(offsetof(KwKjg, S_J) == 40);
static_assert(offsetof(KwKjg, S_S) == 48);
static_assert(offsetof(KwKjg, T_K) == 56);
static_assert(offsetof(KwKjg, M_D) == 64);
static_assert(offsetof(KwKjg, N_T) == 72);
static_assert(offsetof(KwKjg, N_K) == 80);
static_assert(offsetof(KwKjg, N_JT) == 88);
static_assert(offsetof(KwKjg, N_JK) == 96);
static_assert(offsetof(KwKjg, N_S) == 104);
static_assert(offsetof(KwKjg, E_K) == 112);
static_assert(offsetof(KwKjg, C) == 120);
static_assert(offsetof(KwKjg, Q) == 168);
static_assert(offsetof(KwKjg, M) == 216);
static_assert(offsetof(KwKjg, CQM_K) == 240);
static_assert(offsetof(KwKjg, CQM_X) == 260);
static_assert(offsetof(KwKjg, CQM_J) == 280);
static_assert(offsetof(KwKjg, CON_W) == 300);
static_assert(offsetof(KwKjg, CON_S) == 304);
static_assert(offsetof(KwKjg, CON_F) == 308);
static_assert(offsetof(KwKjg, CON_A) == 312);
static_assert(offsetof(KwKjg, CON_B) == 316);
static_assert(offsetof(KwKjg, BZ) == 320);
static_assert(offsetof(KwKjg, WT) == 332);
static_assert(offsetof(KwKjg, MV) == 340);
static_assert(offsetof(KwKjg, B) == 348);
static_assert(offsetof(KwKjg, MTD) == 352);
