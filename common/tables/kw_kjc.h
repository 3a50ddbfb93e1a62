// KW_KJC (table 123) and its mat-foundation twin KW_KJC2 (table 171): the load record of a
// column-type member (a wall piece that carries load down), one per column load number.
// Units: kN, m, kN/m3. The state bits B are those of KW_KJG (kj_state in kw_kjg.h).
#pragma once

#include <cstddef>
#include <cstdint>

struct KwKjc {
  char NAME[10];       // member label, NUL-padded (not terminated at 10 characters)
  int16_t NAME_DIR;    // 0 on a grid line of constant y (runs in X), 1 of constant x
  int16_t NAME_LINE;   // grid line number from 0
  int16_t NAME_Z;      // storey number Z of the member's level, 0 the lowest
  float W_D;           // self-weight of the wall piece
  float B_D;           // floor-division B_D plus B_D of girders resting on the member
  float G_D;           // girder self-weights received
  float S_K;           // slab load for frame design
  float S_J;           // slab load for the seismic weight
  float S_S;           // snow load
  float T_K;           // special loads
  float reserved44;
  float M_D;           // wall weight passed down from above, plus girders' M_D and WT
  float N_K;           // axial force, long-term, own share
  float N_T;           // axial force, long-term, accumulated from above
  float N_JK;          // axial force for the seismic weight, own share
  float N_JT;          // axial force for the seismic weight, accumulated
  float N_S;           // axial force from snow
  float E_K;           // additional seismic-weight load
  float CON_W;         // unit weight of the storey's wall concrete
  float CON_S;         // unit weight of the floor level's slab concrete
  float CON_F;         // unit weight of the floor level's first concrete
  float CON_A;         // the member concrete's MCONC value at 20
  float CON_B;         // the member concrete's MCONC value at 24
  float BZ[3];         // piece length, height and thickness, m
  float MV[2];         // spread lengths taken from a girder, m
  uint32_t B;          // state bits
};
static_assert(sizeof(KwKjc) == 120);
static_assert(offsetof(KwKjc, NAME_DIR) == 10);
static_assert(offsetof(KwKjc, NAME_LINE) == 12);
static_assert(offsetof(KwKjc, NAME_Z) == 14);
static_assert(offsetof(KwKjc, W_D) == 16);
static_assert(offsetof(KwKjc, B_D) == 20);
static_assert(offsetof(KwKjc, G_D) == 24);
static_assert(offsetof(KwKjc, S_K) == 28);
static_assert(offsetof(KwKjc, S_J) == 32);
static_assert(offsetof(KwKjc, S_S) == 36);
static_assert(offsetof(KwKjc, T_K) == 40);
static_assert(offsetof(KwKjc, reserved44) == 44);
static_assert(offsetof(KwKjc, M_D) == 48);
static_assert(offsetof(KwKjc, N_K) == 52);
static_assert(offsetof(KwKjc, N_T) == 56);
static_assert(offsetof(KwKjc, N_JT) == 64);
static_assert(offsetof(KwKjc, N_S) == 68);
static_assert(offsetof(KwKjc, E_K) == 72);
static_assert(offsetof(KwKjc, N_JK) == 60);
static_assert(offsetof(KwKjc, CON_W) == 76);
static_assert(offsetof(KwKjc, CON_S) == 80);
static_assert(offsetof(KwKjc, CON_F) == 84);
static_assert(offsetof(KwKjc, CON_A) == 88);
static_assert(offsetof(KwKjc, CON_B) == 92);
static_assert(offsetof(KwKjc, BZ) == 96);
static_assert(offsetof(KwKjc, MV) == 108);
static_assert(offsetof(KwKjc, B) == 116);
