// The pile-point work record of the vertical bearing design: the values of one foundation
// point gathered from its pile list, and the values of the candidate being tried (one slot,
// one size row, one pile count). Capacities in t, lengths in m unless named otherwise.
#pragma once

#include <cstdint>

struct PilePointWork {
  // The point and its pile list, set by the vertical bearing step.
  int32_t pile_list = 0;       // 1-based FTPIL record
  int32_t ground_group = 0;    // 0: no ground-group data
  int32_t unit_flag = 0;       // 1: q_u in kN/m2 and the formulas' kN results divided back to t
  int32_t formula_variant = 0; // FTPIL byte 172
  int32_t tip_n_given = 0;     // tip N above 0.00001
  int32_t ground_given = 0;    // N_s above 0.00001
  int32_t adjacent_flag = 0;   // the point's adjacent-site flag (a precast candidate clears it)
  int32_t adjacent_site = 0;   // the point's adjacent-site flag as set on its list
  int32_t n = 0;               // pile count of the candidate
  double tip_n = 0;            // N at the tip (capped by pile_ground_capacity)
  double ns = 0;               // average N of sandy soil
  double ls = 0;               // length in sandy soil
  double qu = 0;               // average q_u of cohesive soil, kN/m2
  double lc = 0;               // length in cohesive soil
  double nh = 0;               // average N of humus soil
  double lh = 0;               // length in humus soil
  double length = 0;           // pile length L
  double adjacent_pct = 0;     // adjacent-site reduction, %
  double single_pct = 0;       // single-pile reduction, %
  int32_t pile_count_list = 0; // 1-based FTPIND record
  int32_t count_fixed = 0;     // 1: the pile-count list fixes the count to fixed_count
  int32_t fixed_count = 0;
  int32_t guideline_no = 0;    // FTPIL byte 144
  int32_t slot_count = 0;      // slots of the pile list with an entry number above 0
  int32_t wet_casting = 0;     // FTPIL byte 196

  // The footing: loads per m2 and the plan, set from the footing list or else from the pile
  // arrangement of each candidate tried (the last one tried is the one chosen).
  double surcharge = 0;        // t/m2
  double df = 0;               // embedment depth, m
  double unit_weight = 0;      // t/m3
  double footing_x = 0, footing_y = 0;  // m
  double footing_area = 0;     // m2; 0 until a size is known
  double footing_weight = 0;   // W, t
  int32_t footing_listed = 0;  // 1: the plan comes from the point's footing list

  // The candidate, set by pile_row_setup.
  int32_t guideline = 0;       // the guideline's own number (5: certified method)
  int32_t formula_kind = 0;    // kind byte of the pile-type block
  int32_t selector = 0;        // certified-method selector
  int32_t enlarged = 0;        // tip diameter differs from the shaft
  double d_mm = 0, d_m = 0;    // diameter D
  double dt_mm = 0, dt_m = 0;  // tip diameter Dt
  double spacing = 0;          // pile spacing
  double edge = 0;             // edge distance
  double c[6] = {};            // c0..c5 of the bearing formula
  double k[9] = {};            // k0..k8 of the certified method
  double alpha_c = 0;          // tip coefficient of the cast-in-place formula variant
  double fc = 0;               // concrete design strength
  double f = 0;                // steel design strength
  double ld_limit = 0;         // L/D reduction limit
  double ld_base = 0;          // the a of L/D - a
  double joint_pct = 0;        // joint reduction, % per joint
  double given[2] = {};        // given capacities, long-term and short-term, times n
  int32_t given_flag[2] = {};
  double material[2] = {};     // material capacities times n
  double ground[2] = {};       // ground capacities times n

  // Results of the formulas.
  double ap = 0;               // tip area, m2
  double psi = 0;              // perimeter, m
  double beta = 0;             // tip coefficient of cast-in-place piles
  double l_over_d = 0;
  double ld_reduction = 0;
  double joint_reduction = 0;
  double ra[2] = {};           // formula capacity of all n piles, long-term and short-term
  double design[2] = {};       // design capacity of all n piles
};
