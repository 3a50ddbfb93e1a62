// CKW_PCG (table 153): the girder mechanisms of the ultimate lateral strength, one record per
// girder of the storeys handled. Per position p (0 left end, 1 centre, 2 right end), side s
// (0 top, 1 bottom) and layer l (0 first, 1 second) the bond values stand at 4p + 2s + l.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kPcgBondEntries = 12;

struct CkwPcg {
  char name[10];              // member label; first byte 0 for an empty record
  uint8_t reserved10[2];
  int16_t kai;                // storey index
  int16_t tri;                // line index
  int16_t iti;                // position
  int16_t hoko;               // direction
  int32_t bar_strength;       // yield strength of the main bars, N/cm2
  int32_t Fc;                 // N/cm2
  uint8_t bar_size[2];        // main-bar size of the first and second layer
  uint8_t bar_counts[3][2][2];  // per position, side and layer
  uint8_t stirrup_size;
  uint8_t stirrup_legs[3];    // per position
  uint8_t reserved46[6];
  float slab_bars;            // area of the slab bars counted with the top bars, cm2
  int16_t width[3];           // b per position, mm
  int16_t depth[3];           // D per position, mm
  int16_t effective_depth[3]; // per position, mm
  uint8_t reserved74[2];
  uint8_t meka[4];
  int16_t mek_l[2];           // end extensions, mm
  float muf[4];
  float mus[4];
  float mcs[4];
  float qu[4];
  float q[2];
  float qm[2];
  int16_t clear_span;         // mm
  int16_t pitch[3];           // stirrup pitch per position, mm
  float pw;                   // stirrup ratio at the centre, percent
  float QL[2];                // long-term shear at the left and right end
  uint8_t han[4];             // 0 OK, else NG
  float alpha[2];
  uint8_t reserved196[48];
  float bond_C[kPcgBondEntries];
  float bond_W[kPcgBondEntries];
  float bond_K[kPcgBondEntries];
  float bond_fb[kPcgBondEntries];
  float bond_sigma[kPcgBondEntries];  // N/cm2
  float bond_ld[kPcgBondEntries];     // cm
  float bond_deduct[kPcgBondEntries]; // cm
  float bond_tau[kPcgBondEntries];    // N/mm2
  uint8_t bond_ng[kPcgBondEntries];   // 0 OK
  uint8_t crack[3];
  uint8_t reserved643;
};
static_assert(sizeof(CkwPcg) == 644);
static_assert(offsetof(CkwPcg, kai) == 12);
static_assert(offsetof(CkwPcg, tri) == 14);
static_assert(offsetof(CkwPcg, hoko) == 18);
static_assert(offsetof(CkwPcg, bar_size) == 28);
static_assert(offsetof(CkwPcg, bar_counts) == 30);
static_assert(offsetof(CkwPcg, stirrup_size) == 42);
static_assert(offsetof(CkwPcg, stirrup_legs) == 43);
static_assert(offsetof(CkwPcg, slab_bars) == 52);
static_assert(offsetof(CkwPcg, width) == 56);
static_assert(offsetof(CkwPcg, depth) == 62);
static_assert(offsetof(CkwPcg, effective_depth) == 68);
static_assert(offsetof(CkwPcg, meka) == 76);
static_assert(offsetof(CkwPcg, mek_l) == 80);
static_assert(offsetof(CkwPcg, muf) == 84);
static_assert(offsetof(CkwPcg, mus) == 100);
static_assert(offsetof(CkwPcg, mcs) == 116);
static_assert(offsetof(CkwPcg, qu) == 132);
static_assert(offsetof(CkwPcg, q) == 148);
static_assert(offsetof(CkwPcg, clear_span) == 164);
static_assert(offsetof(CkwPcg, pitch) == 166);
static_assert(offsetof(CkwPcg, pw) == 172);
static_assert(offsetof(CkwPcg, QL) == 176);
static_assert(offsetof(CkwPcg, han) == 184);
static_assert(offsetof(CkwPcg, alpha) == 188);
static_assert(offsetof(CkwPcg, bond_C) == 244);
static_assert(offsetof(CkwPcg, bond_W) == 292);
static_assert(offsetof(CkwPcg, bond_K) == 340);
static_assert(offsetof(CkwPcg, bond_fb) == 388);
static_assert(offsetof(CkwPcg, bond_sigma) == 436);
static_assert(offsetof(CkwPcg, bond_ld) == 484);
static_assert(offsetof(CkwPcg, bond_deduct) == 532);
static_assert(offsetof(CkwPcg, bond_tau) == 580);
static_assert(offsetof(CkwPcg, bond_ng) == 628);
static_assert(offsetof(CkwPcg, crack) == 640);
