// Foundation beam check KM_GDAW (table 179): one record per foundation beam, the section,
// forces, allowable values, bars, stirrups and shortage bits of its left face, centre and right
// face (position p = 0, 1, 2), with the footing forces (KW_FOGKM) the beam was checked with.
// Written by the foundation beam check of the foundation step; bytes not named are 0. The
// blocks said to be "as KW_GDAW" hold what the beam section check keeps at its own offsets.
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
  int16_t ordinal;                   // WT_ELM byte 137 of the beam
  uint8_t reserved22;
  uint8_t direction;                 // direction of the grid line
  uint8_t shear_formula;             // design shear formula QD, less 1
  uint8_t allow_formula;             // allowable shear formula QA, less 1
  uint8_t reserved26[4];
  int16_t concrete;                  // concrete master index, 0-based
  int16_t main_steel;                // steel master index of the main bars, 0-based
  int16_t stirrup_steel;             // steel master index of the stirrups, 0-based
  uint8_t bar_list;                  // bar list number of an individual arrangement (0: none)
  uint8_t gdlist;                    // 1-based GDLIST record (0: none)
  int16_t reserved38;                // the bar master number is not kept here
  float node_moments[4];             // ultimate moments carried to the nodes, as KW_GDAW 40
  uint8_t reserved56[16];
  float seismic_moment[kKmGdawPositions];           // positive sense, footing parts included
  float seismic_moment_negative[kKmGdawPositions];  // negative sense
  float seismic_shear;               // QE, kN
  float span;                        // l, cm
  float clear_span;                  // l', cm
  float left_face;                   // l1, cm
  float centre;                      // cm
  float right_face;                  // l2, cm
  float width[kKmGdawPositions];     // B
  float depth[kKmGdawPositions];     // D
  float eff_depth[kKmGdawPositions]; // d
  float arm[kKmGdawPositions];       // j
  float member_moment[kKmGdawPositions][4];  // ML, MK, SMS, MS: the beam check's KW_GDAW 348
  float design_moment[kKmGdawPositions][6];  // long-term, seismic +, snow, case 1, seismic -, case 2
  float member_shear[kKmGdawPositions][6];   // QL, QK, SQS, QS, Q1, Q2: the beam check's KW_GDAW 396
  float design_shear[kKmGdawPositions][8];   // long-term, QK1, snow, QS1, SQd1, SQd2, QK2, QS2
  float allow_moment[kKmGdawPositions][6];   // case 0 top, bottom; case 1 top, bottom; case 2 top, bottom
  float allow_shear[kKmGdawPositions][4];    // QAL, QA1, QA2, QAS
  float yield[4];                    // My-U, My-D at the left face, at the right face; slab bars in
  float yield_no_slab[4];            // the same without the slab bars
  float required_area[kKmGdawPositions][2];  // atn-U, atn-D, cm2
  float shear_span[kKmGdawPositions][4];     // alpha L, S, 1, 2
  int16_t bars[kKmGdawPositions][8];         // top: count, size, second count, size; then bottom
  int16_t stirrups[kKmGdawPositions][3];     // kind (1 single, 2 double), size, pitch mm
  uint8_t reserved746[2];
  float perimeter[kKmGdawPositions][2];      // psi n-U, psi n-D, cm
  int16_t anchorage[kKmGdawPositions][4];    // ld-U, ld-D (cm), bar counts psi n-D-U, psi n-D-D
  float pwn[kKmGdawPositions];       // required shear reinforcement ratio, percent
  uint8_t moment_short[4];           // bending shortage bits of the cases 0, 1, 2, 3
  uint8_t shear_short[4];            // shortage bits of QAL, QA1, QA2, QAS
  uint8_t four_thirds[kKmGdawPositions];  // not 0: the long-term moment ratio counts 4/3
  uint8_t reserved819[9];
  float alpha;                       // design shear increase factor
  uint8_t reserved832[12];
  // 844 to 1267: the beam's KW_FOGKM record, its moments K0, K4, K8, K16, K20, K80, K108 and
  // K128 with the sign reversed.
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
  float value944[2];                 // pile load, snow-case pile load
  float mp1[kKmGdawPositions];       // pile head moments
  float qp1;
  float value968;
  float mp2[kKmGdawPositions];
  float qp2;
  float value988;
  float sigma0;                      // ground contact pressure, kN/m2
  float delta_sigma[2];              // its increments in the two seismic cases
  float footing_span;                // L, m
  uint8_t reserved1008[128];
  int16_t span_count;                // n of the foundation-girder list
  uint8_t reserved1138[578];
  uint8_t crack[kKmGdawPositions];   // a shear crack is assumed for the anchorage
  uint8_t second_layer[kKmGdawPositions][2];  // top, bottom
  uint8_t reserved1725[3];
  float layer_gap;                   // clear distance between the bar layers, mm
  float layer_distance;              // distance between the layer centres, cm
  float bond_length[kKmGdawPositions];       // available anchorage length, cm
  float bond[kKmGdawPositions][8];           // as KW_GDAW 1216
  float bond_allow[4];               // Lfa-U, Lfa-D, Sfa-U, Sfa-D
  uint8_t bond_marks[kKmGdawPositions][8];   // not 0: the bond stress is marked
};

constexpr size_t kKmGdawFooting = 844;       // offset of the KW_FOGKM copy
constexpr size_t kKmGdawFootingSize = 424;

static_assert(sizeof(KmGdawRecord) == 1884);
static_assert(offsetof(KmGdawRecord, flags) == 10);
static_assert(offsetof(KmGdawRecord, storey) == 16);
static_assert(offsetof(KmGdawRecord, line) == 18);
static_assert(offsetof(KmGdawRecord, ordinal) == 20);
static_assert(offsetof(KmGdawRecord, direction) == 23);
static_assert(offsetof(KmGdawRecord, shear_formula) == 24);
static_assert(offsetof(KmGdawRecord, allow_formula) == 25);
static_assert(offsetof(KmGdawRecord, concrete) == 30);
static_assert(offsetof(KmGdawRecord, main_steel) == 32);
static_assert(offsetof(KmGdawRecord, stirrup_steel) == 34);
static_assert(offsetof(KmGdawRecord, bar_list) == 36);
static_assert(offsetof(KmGdawRecord, gdlist) == 37);
static_assert(offsetof(KmGdawRecord, node_moments) == 40);
static_assert(offsetof(KmGdawRecord, seismic_moment) == 72);
static_assert(offsetof(KmGdawRecord, seismic_moment_negative) == 84);
static_assert(offsetof(KmGdawRecord, seismic_shear) == 96);
static_assert(offsetof(KmGdawRecord, span) == 100);
static_assert(offsetof(KmGdawRecord, left_face) == 108);
static_assert(offsetof(KmGdawRecord, centre) == 112);
static_assert(offsetof(KmGdawRecord, right_face) == 116);
static_assert(offsetof(KmGdawRecord, width) == 120);
static_assert(offsetof(KmGdawRecord, depth) == 132);
static_assert(offsetof(KmGdawRecord, eff_depth) == 144);
static_assert(offsetof(KmGdawRecord, arm) == 156);
static_assert(offsetof(KmGdawRecord, member_moment) == 168);
static_assert(offsetof(KmGdawRecord, design_moment) == 216);
static_assert(offsetof(KmGdawRecord, member_shear) == 288);
static_assert(offsetof(KmGdawRecord, design_shear) == 360);
static_assert(offsetof(KmGdawRecord, allow_moment) == 456);
static_assert(offsetof(KmGdawRecord, allow_shear) == 528);
static_assert(offsetof(KmGdawRecord, yield) == 576);
static_assert(offsetof(KmGdawRecord, yield_no_slab) == 592);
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
static_assert(offsetof(KmGdawRecord, contact_moment) == kKmGdawFooting);
static_assert(offsetof(KmGdawRecord, qlg_left) == 892);
static_assert(offsetof(KmGdawRecord, qkg1_left) == 900);
static_assert(offsetof(KmGdawRecord, qlg_right) == 908);
static_assert(offsetof(KmGdawRecord, qkg1_right) == 916);
static_assert(offsetof(KmGdawRecord, mkg2) == 924);
static_assert(offsetof(KmGdawRecord, qkg2) == 936);
static_assert(offsetof(KmGdawRecord, value944) == 944);
static_assert(offsetof(KmGdawRecord, mp1) == 952);
static_assert(offsetof(KmGdawRecord, qp1) == 964);
static_assert(offsetof(KmGdawRecord, mp2) == 972);
static_assert(offsetof(KmGdawRecord, qp2) == 984);
static_assert(offsetof(KmGdawRecord, value988) == 988);
static_assert(offsetof(KmGdawRecord, sigma0) == 992);
static_assert(offsetof(KmGdawRecord, delta_sigma) == 996);
static_assert(offsetof(KmGdawRecord, footing_span) == 1004);
static_assert(offsetof(KmGdawRecord, span_count) == 1136);
static_assert(offsetof(KmGdawRecord, crack) == 1716);
static_assert(offsetof(KmGdawRecord, second_layer) == 1719);
static_assert(offsetof(KmGdawRecord, layer_gap) == 1728);
static_assert(offsetof(KmGdawRecord, layer_distance) == 1732);
static_assert(offsetof(KmGdawRecord, bond_length) == 1736);
static_assert(offsetof(KmGdawRecord, bond) == 1748);
static_assert(offsetof(KmGdawRecord, bond_allow) == 1844);
static_assert(offsetof(KmGdawRecord, bond_marks) == 1860);
