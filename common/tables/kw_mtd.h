// KW_MTD (table 132): the nodes of the axial-force step's node-group sub-models, one record
// per node numbered from 1 (record REC - 1). A joint's record holds the loads gathered at it,
// a far end's record the reaction it received; the records of later runs in one program
// run follow the earlier ones. The reserved bytes are written as zeros.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kMtdLoads = 14;  // N_T, N_K, N_S, E_K, G_D, S_K, S_J, S_S, T_K, M_D, B_D, WT, N_JT, N_JK

struct KwMtd {
  float L[kMtdLoads];     // kN: gathered loads before the solve, a supported node's reaction after it
  uint8_t reserved56[8];
  int16_t REC;            // node number; in a cantilever model the girder end (0 or 1) it stands for
  uint8_t F1;             // 1: supported (tied to the ground); 0: joint or free end
  uint8_t end;            // a far end: 0 when the joint is at the girder's start, 1 at its end
  int16_t x;              // grid position of a joint
  int16_t y;
};
static_assert(sizeof(KwMtd) == 72);
static_assert(offsetof(KwMtd, REC) == 64);
static_assert(offsetof(KwMtd, F1) == 66);
static_assert(offsetof(KwMtd, end) == 67);
static_assert(offsetof(KwMtd, x) == 68);
static_assert(offsetof(KwMtd, y) == 70);
