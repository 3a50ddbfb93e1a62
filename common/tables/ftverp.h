// Vertical bearing detail FTVERP: one record per pile point, the detail of the last slot the
// vertical bearing step designed for it (master values, ground values and capacities).
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kFtverpLayers = 128;       // ground-layer values of sandy soil
constexpr int kFtverpLayersShort = 64;   // ground-layer values of cohesive and humus soil
constexpr int kFtverpCoefficients = 6;   // formula coefficients of the master entry
constexpr int kFtverpCertified = 9;      // certified-method coefficients of one table

struct FtverpRecord {
  uint8_t reserved0[8];
  uint8_t formula_kind;         // formula kind of the pile-type block
  uint8_t reserved9[3];
  uint8_t cert_selector;        // certified-method selector + 1 (guideline 5 only)
  uint8_t adjacent_site;        // adjacent-site flag of the point
  uint8_t slot_count;           // slots of the pile list
  uint8_t variant;              // 1 + formula variant of the pile list
  int16_t ground_group;
  int16_t pile_list;
  int16_t pile_count;
  int16_t row;                  // size row number, 1-based
  uint8_t reserved24[8];
  int16_t tip_depth_cm;         // integer part of (L + Df + 0.00001) * 100
  uint8_t reserved34[2];
  float diameter;               // D, mm
  uint8_t reserved40[8];
  float tip_diameter;           // Dt, mm
  uint8_t reserved52[8];
  float ap;                     // tip area, m2
  float psi;                    // perimeter, m
  float tip_n;                  // tip N value
  float length;                 // L + 0.00001, m
  uint8_t reserved76[8];
  float l_over_d;
  float ld_reduction;           // L/D reduction
  float joint_reduction;        // % per joint times (slot count - 1)
  float single_pct;             // single-pile reduction, %
  float adjacent_pct;           // adjacent-site reduction, %
  float ra[2];                  // Ra by the bearing formula per pile, long-term and short-term
  float material[2];            // capacity by the pile material per pile
  float ground[2];              // capacity by the ground per pile
  float design[2];              // design capacity per pile
  float ns[kFtverpLayers];      // average N of sandy soil (element 0)
  float ls[kFtverpLayers];      // length in sandy soil, m
  float qu[kFtverpLayersShort];  // average q_u of cohesive soil as the formulas use it, kN/m2
  float nh[kFtverpLayersShort];  // average N of humus soil (formula kind 8)
  float lc[kFtverpLayersShort];  // length in cohesive soil, m
  float lh[kFtverpLayersShort];  // length in humus soil, m (formula kind 8)
  uint8_t reserved2184[8];
  float weight;                 // footing weight W
  float coefficients[kFtverpCoefficients];  // the six formula coefficients of the master entry
  float certified1[kFtverpCertified];      // certified-method coefficients
  float certified2[kFtverpCertified];
  float pile_weight;            // weight of a cast-in-place pile (0)
  float beta;                   // tip coefficient
  float fc;                     // Fc of the pile concrete
  float fc_long;                // long-term allowable compressive stress of the concrete
  float fs_long;                // long-term allowable shear stress of cast-in-place concrete
};

static_assert(sizeof(FtverpRecord) == 2312);
static_assert(offsetof(FtverpRecord, formula_kind) == 8);
static_assert(offsetof(FtverpRecord, cert_selector) == 12);
static_assert(offsetof(FtverpRecord, adjacent_site) == 13);
static_assert(offsetof(FtverpRecord, slot_count) == 14);
static_assert(offsetof(FtverpRecord, variant) == 15);
static_assert(offsetof(FtverpRecord, ground_group) == 16);
static_assert(offsetof(FtverpRecord, pile_list) == 18);
static_assert(offsetof(FtverpRecord, pile_count) == 20);
static_assert(offsetof(FtverpRecord, row) == 22);
static_assert(offsetof(FtverpRecord, tip_depth_cm) == 32);
static_assert(offsetof(FtverpRecord, diameter) == 36);
static_assert(offsetof(FtverpRecord, tip_diameter) == 48);
static_assert(offsetof(FtverpRecord, ap) == 60);
static_assert(offsetof(FtverpRecord, psi) == 64);
static_assert(offsetof(FtverpRecord, tip_n) == 68);
static_assert(offsetof(FtverpRecord, length) == 72);
static_assert(offsetof(FtverpRecord, l_over_d) == 84);
static_assert(offsetof(FtverpRecord, ld_reduction) == 88);
static_assert(offsetof(FtverpRecord, joint_reduction) == 92);
static_assert(offsetof(FtverpRecord, single_pct) == 96);
static_assert(offsetof(FtverpRecord, adjacent_pct) == 100);
static_assert(offsetof(FtverpRecord, ra) == 104);
static_assert(offsetof(FtverpRecord, material) == 112);
static_assert(offsetof(FtverpRecord, ground) == 120);
static_assert(offsetof(FtverpRecord, design) == 128);
static_assert(offsetof(FtverpRecord, ns) == 136);
static_assert(offsetof(FtverpRecord, ls) == 648);
static_assert(offsetof(FtverpRecord, qu) == 1160);
static_assert(offsetof(FtverpRecord, nh) == 1416);
static_assert(offsetof(FtverpRecord, lc) == 1672);
static_assert(offsetof(FtverpRecord, lh) == 1928);
static_assert(offsetof(FtverpRecord, weight) == 2192);
static_assert(offsetof(FtverpRecord, coefficients) == 2196);
static_assert(offsetof(FtverpRecord, certified1) == 2220);
static_assert(offsetof(FtverpRecord, certified2) == 2256);
static_assert(offsetof(FtverpRecord, pile_weight) == 2292);
static_assert(offsetof(FtverpRecord, beta) == 2296);
static_assert(offsetof(FtverpRecord, fc) == 2300);
static_assert(offsetof(FtverpRecord, fc_long) == 2304);
static_assert(offsetof(FtverpRecord, fs_long) == 2308);
