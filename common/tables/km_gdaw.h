// Foundation beam check KM_GDAW: one record per foundation beam, the section, forces,
// allowable values, bars, stirrups and shortage bits of its left end, centre and right end
// (position p = 0, 1, 2). Written by the foundation beam check of the foundation step.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kKmGdawPositions = 3;

struct KmGdawRecord {
  char name[10];                     // beam name; first byte 0: no beam
  int8_t flags[5];                   // result flags, set from 1: 10, 14 NG; 11 *1; 12, 13 *2
  uint8_t reserved15;
  int16_t storey;
  int16_t line;                      // record of WSPX (direction not 0) or WSPY
  uint8_t reserved20[3];
  uint8_t direction;                 // direction of the grid line
  uint8_t shear_formula;             // design shear formula QD, less 1
  uint8_t allow_formula;             // allowable shear formula QA, less 1
  uint8_t reserved26[10];
  uint8_t bar_list;                  // bar list number of an individual arrangement (0: none)
  uint8_t gdlist;                    // 1-based GDLIST record (0: none)
  uint8_t reserved38[62];
  float span;                        // l, cm
  float clear_span;                  // l', cm
  float left_face;                   // l1, cm
  float value112;
  float right_face;                  // l2, cm
  float width[kKmGdawPositions];     // B
  float depth[kKmGdawPositions];     // D
  float eff_depth[kKmGdawPositions]; // d
  float arm[kKmGdawPositions];       // j
  float member_moment[kKmGdawPositions][4];  // ML, MK, SMS, MS
  float design_moment[kKmGdawPositions][6];  // long-term, seismic left, -, MS1, seismic right, MS2
  float member_shear[kKmGdawPositions][6];   // QL, QK, SQS, QS, -, -
  float design_shear[kKmGdawPositions][8];   // long-term, QK1, -, QS1, SQd1, SQd2, QK2, QS2
  float allow_moment[kKmGdawPositions][6];   // MAL-U, MAL-D, left top, left bottom, right top, right bottom
  float allow_shear[kKmGdawPositions][4];    // QAL, QA1, QA2, QAS
  float yield[4];                    // My-U, My-D at the left end, at the right end
  uint8_t reserved592[16];
  float required_area[kKmGdawPositions][2];  // atn-U, atn-D, cm2
  float shear_span[kKmGdawPositions][4];     // alpha L, S, 1, 2
  int16_t bars[kKmGdawPositions][8];         // top: count, size, second count, size; then bottom
  int16_t stirrups[kKmGdawPositions][3];     // kind (1 single, 2 double), size, pitch mm
  uint8_t reserved746[2];
  float perimeter[kKmGdawPositions][2];      // psi n-U, psi n-D, cm
  int16_t anchorage[kKmGdawPositions][4];    // ld-U, ld-D (cm), bar counts psi n-D-U, psi n-D-D
  float pwn[kKmGdawPositions];       // required shear reinforcement ratio
  uint8_t moment_short[3];           // shortage bits of the long-term, left and right allowable moments
  uint8_t reserved811;
  uint8_t shear_short[4];            // shortage bits of QAL, QA1, QA2, QAS
  uint8_t four_thirds[kKmGdawPositions];  // not 0: the long-term moment ratio counts 4/3
  uint8_t reserved819[9];
  float alpha;                       // design shear increase factor
  uint8_t reserved832[12];
  float contact_moment[kKmGdawPositions][4];  // MLg at [p][0], MKg1 at [p][2]
  float qlg_left;
  float value896;
  float qkg1_left;
  float value904;
  float qlg_right;
  float value912;
  float qkg1_right;
  float value920;
  float mkg2[kKmGdawPositions];
  float qkg2[2];                     // left end, right end
  float value944[2];
  float mp1[kKmGdawPositions];       // pile head moments
  float qp1;
  float value968;
  float mp2[kKmGdawPositions];
  float qp2;
  uint8_t reserved988[748];
  float bond_length[kKmGdawPositions];       // ld of the alternate layout
  float bond[kKmGdawPositions][8];           // ta1L-U, -D, ta2L-U, -D, ta1S-U, -D, ta2S-U, -D
  float bond_allow[4];               // Lfa-U, Lfa-D, Sfa-U, Sfa-D
  uint8_t bond_marks[kKmGdawPositions][8];   // not 0: the bond stress is marked
};

static_assert(sizeof(KmGdawRecord) == 1884);
static_assert(offsetof(KmGdawRecord, flags) == 10);
static_assert(offsetof(KmGdawRecord, storey) == 16);
static_assert(offsetof(KmGdawRecord, line) == 18);
static_assert(offsetof(KmGdawRecord, direction) == 23);
static_assert(offsetof(KmGdawRecord, shear_formula) == 24);
static_assert(offsetof(KmGdawRecord, bar_list) == 36);
static_assert(offsetof(KmGdawRecord, gdlist) == 37);
static_assert(offsetof(KmGdawRecord, span) == 100);
static_assert(offsetof(KmGdawRecord, left_face) == 108);
static_assert(offsetof(KmGdawRecord, right_face) == 116);
static_assert(offsetof(KmGdawRecord, width) == 120);
static_assert(offsetof(KmGdawRecord, arm) == 156);
static_assert(offsetof(KmGdawRecord, member_moment) == 168);
static_assert(offsetof(KmGdawRecord, design_moment) == 216);
static_assert(offsetof(KmGdawRecord, member_shear) == 288);
static_assert(offsetof(KmGdawRecord, design_shear) == 360);
static_assert(offsetof(KmGdawRecord, allow_moment) == 456);
static_assert(offsetof(KmGdawRecord, allow_shear) == 528);
static_assert(offsetof(KmGdawRecord, yield) == 576);
static_assert(offsetof(KmGdawRecord, required_area) == 608);
static_assert(offsetof(KmGdawRecord, shear_span) == 632);
static_assert(offsetof(KmGdawRecord, bars) == 680);
static_assert(offsetof(KmGdawRecord, stirrups) == 728);
static_assert(offsetof(KmGdawRecord, perimeter) == 748);
static_assert(offsetof(KmGdawRecord, anchorage) == 772);
static_assert(offsetof(KmGdawRecord, pwn) == 796);
static_assert(offsetof(KmGdawRecord, moment_short) == 808);
static_assert(offsetof(KmGdawRecord, shear_short) == 812);
static_assert(offsetof(KmGdawRecord, four_thirds) == 816);
static_assert(offsetof(KmGdawRecord, alpha) == 828);
static_assert(offsetof(KmGdawRecord, contact_moment) == 844);
static_assert(offsetof(KmGdawRecord, qlg_left) == 892);
static_assert(offsetof(KmGdawRecord, qkg1_left) == 900);
static_assert(offsetof(KmGdawRecord, qlg_right) == 908);
static_assert(offsetof(KmGdawRecord, qkg1_right) == 916);
static_assert(offsetof(KmGdawRecord, mkg2) == 924);
static_assert(offsetof(KmGdawRecord, qkg2) == 936);
static_assert(offsetof(KmGdawRecord, mp1) == 952);
static_assert(offsetof(KmGdawRecord, qp1) == 964);
static_assert(offsetof(KmGdawRecord, mp2) == 972);
static_assert(offsetof(KmGdawRecord, qp2) == 984);
static_assert(offsetof(KmGdawRecord, bond_length) == 1736);
static_assert(offsetof(KmGdawRecord, bond) == 1748);
static_assert(offsetof(KmGdawRecord, bond_allow) == 1844);
static_assert(offsetof(KmGdawRecord, bond_marks) == 1860);
