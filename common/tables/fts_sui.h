// Horizontal resistance of a pile point FTS_SUI: one record per pile point, the group, the
// pile sizes and the Chang-method coefficients and results per direction d (0 X, 1 Y) and
// slot g (0..3).
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kFtsSuiSlots = 4;
constexpr int kFtsSuiKinds = 3;

struct FtsSuiRecord {
  char name[8];                           // the point's name, stamped by the foundation driver
  uint8_t outside;                        // 1: point outside the frame
  int8_t line;                            // grid line of the point (-1 outside the frame)
  uint8_t position;                       // grid position (-1 outside); later the list number's low byte
  uint8_t reserved11[3];
  int16_t sui_no;                         // horizontal-resistance group 1..20; 0 none
  int16_t sui_max;                        // number of groups
  int16_t lst_no;                         // pile-list group number
  int16_t hon[kFtsSuiSlots];              // total number of piles of each slot
  int16_t outp_design;                    // FTOUTP index + 1 of the point, design run
  int16_t outp_check;                     // the same, check run
  uint8_t reserved32[2];
  int16_t pile_class;                     // 1 long pile, 2 short pile
  int16_t kei_no[kFtsSuiSlots];           // diameter number of each slot
  int16_t all_hon[2][kFtsSuiSlots];       // piles resisting horizontally, per direction and slot
  float thickness[kFtsSuiSlots];          // wall thickness, mm
  float kei[kFtsSuiSlots];                // outer diameter, mm
  float shear[2];                         // design total shear of the group, t
  float alpha_r[2];                       // head fixity ratio
  float beta_l[kFtsSuiSlots];             // beta * l
  float beta[kFtsSuiSlots];               // beta, 1/cm
  float kh_design;                        // subgrade reaction coefficient, design run
  uint8_t reserved144[4];
  float c_y0[2][kFtsSuiSlots];            // coefficient of the head displacement
  float c_m0[2][kFtsSuiSlots];            // coefficient of the head moment
  float c_mmax[2][kFtsSuiSlots];          // coefficient of the largest moment
  float c_lm[2][kFtsSuiSlots];            // coefficient of the depth of the largest moment
  float kh_check;                         // subgrade reaction coefficient, check run
  float length;                           // pile length, m
  float ng_depth[2][kFtsSuiSlots];        // depth at which the pile becomes NG, m
  float q_pile[2][kFtsSuiSlots];          // horizontal force of one pile, t
  float modulus[kFtsSuiSlots];            // Young's modulus, t/cm2
  float inertia[kFtsSuiSlots];            // second moment, cm4
  float n_pile[2][kFtsSuiSlots];          // axial force of one pile, t
  float y0[2][kFtsSuiSlots];              // head displacement, cm
  float m_head[2][kFtsSuiSlots];          // head bending moment, t m
  float m_max[2][kFtsSuiSlots];           // largest bending moment in the ground, t m
  float m_tip[2][kFtsSuiSlots];           // bending moment at the tip, t m
  float lm[2][kFtsSuiSlots];              // depth of the largest moment, m
  float q_all[2][kFtsSuiSlots];           // shear of all piles of the slot, t
  int32_t sigl[2][kFtsSuiSlots];          // FTSIGX (d 0) / FTSIGY (d 1) record number + 1
  uint8_t pile_type[kFtsSuiKinds];        // pile type 1..8 of each kind
  uint8_t prc_class[kFtsSuiKinds];        // PRC class of each kind
  uint8_t error_design;                   // 1: data error, left out of the design run
  uint8_t error_check;                    // 1: data error, left out of the check run
  uint8_t reserved644[28];
};

static_assert(sizeof(FtsSuiRecord) == 672);
static_assert(offsetof(FtsSuiRecord, outside) == 8);
static_assert(offsetof(FtsSuiRecord, line) == 9);
static_assert(offsetof(FtsSuiRecord, position) == 10);
static_assert(offsetof(FtsSuiRecord, sui_no) == 14);
static_assert(offsetof(FtsSuiRecord, sui_max) == 16);
static_assert(offsetof(FtsSuiRecord, lst_no) == 18);
static_assert(offsetof(FtsSuiRecord, hon) == 20);
static_assert(offsetof(FtsSuiRecord, outp_design) == 28);
static_assert(offsetof(FtsSuiRecord, outp_check) == 30);
static_assert(offsetof(FtsSuiRecord, pile_class) == 34);
static_assert(offsetof(FtsSuiRecord, kei_no) == 36);
static_assert(offsetof(FtsSuiRecord, all_hon) == 44);
static_assert(offsetof(FtsSuiRecord, thickness) == 60);
static_assert(offsetof(FtsSuiRecord, kei) == 76);
static_assert(offsetof(FtsSuiRecord, shear) == 92);
static_assert(offsetof(FtsSuiRecord, alpha_r) == 100);
static_assert(offsetof(FtsSuiRecord, beta_l) == 108);
static_assert(offsetof(FtsSuiRecord, beta) == 124);
static_assert(offsetof(FtsSuiRecord, kh_design) == 140);
static_assert(offsetof(FtsSuiRecord, c_y0) == 148);
static_assert(offsetof(FtsSuiRecord, c_m0) == 180);
static_assert(offsetof(FtsSuiRecord, c_mmax) == 212);
static_assert(offsetof(FtsSuiRecord, c_lm) == 244);
static_assert(offsetof(FtsSuiRecord, kh_check) == 276);
static_assert(offsetof(FtsSuiRecord, length) == 280);
static_assert(offsetof(FtsSuiRecord, ng_depth) == 284);
static_assert(offsetof(FtsSuiRecord, q_pile) == 316);
static_assert(offsetof(FtsSuiRecord, modulus) == 348);
static_assert(offsetof(FtsSuiRecord, inertia) == 364);
static_assert(offsetof(FtsSuiRecord, n_pile) == 380);
static_assert(offsetof(FtsSuiRecord, y0) == 412);
static_assert(offsetof(FtsSuiRecord, m_head) == 444);
static_assert(offsetof(FtsSuiRecord, m_max) == 476);
static_assert(offsetof(FtsSuiRecord, m_tip) == 508);
static_assert(offsetof(FtsSuiRecord, lm) == 540);
static_assert(offsetof(FtsSuiRecord, q_all) == 572);
static_assert(offsetof(FtsSuiRecord, sigl) == 604);
static_assert(offsetof(FtsSuiRecord, pile_type) == 636);
static_assert(offsetof(FtsSuiRecord, prc_class) == 639);
static_assert(offsetof(FtsSuiRecord, error_design) == 642);
static_assert(offsetof(FtsSuiRecord, error_check) == 643);

// Whether the piles of the point took no horizontal force in direction d (0 X, 1 Y): the
// point is in no horizontal group, or its group's force is 0. Their head moments and shears
// are then no design forces, and whatever is computed from them is not a check.
inline bool fts_sui_no_horizontal_force(const FtsSuiRecord& s, int d) { return s.sui_no <= 0 || s.shear[d] == 0; }
