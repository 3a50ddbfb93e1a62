// Vertical bearing design of the pile points: for each pile-type slot of a point's pile list
// the pile count and size row that carry the long-term and seismic axial forces with the
// footing's weight, recorded as one S_KIHON and one FTVERP record per point. Works in t, m
// and kgf/cm2 on the converted work set; FTVERP is written in SI.
#pragma once

#include <utility>
#include <vector>

#include "calculation/piles/pile_point.h"

constexpr int kPileLoadCases = 9;
// The cases the design uses: long-term, X positive and negative, Y positive and negative.
constexpr int kPileUsedCases[] = {0, 1, 2, 5, 6};

// One load case: the increment, the forces with it and with the footing weight.
struct PileLoadCase {
  double dn;        // the increment; N itself for case 0
  double n_dn;      // N + increment (N for case 0)
  double unused2;
  double n_dn_w;    // N + increment + W
  double design;    // the design axial force, equal to n_dn_w
  double unused5;
};
static_assert(sizeof(PileLoadCase) == 6 * sizeof(double));

// State of the step, kept for the tests: the candidates evaluated, as (pile count, row index).
struct PileVertState {
  std::vector<std::pair<int, int>> trials;
};
PileVertState& pile_vert_state();
void pile_vert_reset();

// The footing plan from the pile arrangement of n piles (1..9): spacing and edge distance
// are multiples of D when not negative, lengths (negated) when negative; d_m the diameter in
// m. Any other n gives 0 x 0.
void pile_footing_size(int n, double spacing, double edge, double d_m, double& x, double& y);

// The load cases of the current candidate: the footing from its arrangement while the point
// has none yet (it then stays for the point), and N + increment + W for the used cases.
void pile_load_cases(PilePointWork& w, PileLoadCase* cases);

// The pile list values of the point (pile list number already in w): guideline, slots,
// variant, ground values, length and the single-pile reduction. Nothing for a list number
// outside the pile lists.
void pile_list_values(PilePointWork& w);

// zcmft.pmas becomes a copy of zcmft.pmas2.
void pile_master_copy();

// One point j (0-based) designed into result record i. -1 when its footing list cannot be
// read (the point gets result number 0), else 0 with FTOUTP 248 = i + 1.
int pile_vert_one(int j, int i, PilePointWork& w, PileLoadCase* cases);

// The slot search of the point into result element i; -1 when the list has three slots and
// the last row set-up of each failed, else 0.
int pile_vert_design(int i, PilePointWork& w, PileLoadCase* cases);

// The S_KIHON element i for slot s: loads, forces, capacities, ratios, sizes and counts.
void pile_result_summary(int i, int s, int row, const PilePointWork& w, const PileLoadCase* cases);
// The FTVERP element i from the candidate of the slot (each slot overwrites it).
void pile_result_detail(int i, int row, const PilePointWork& w);
