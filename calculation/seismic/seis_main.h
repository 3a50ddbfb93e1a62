// Seismic forces: from the per-line load sums, the seismic input, the direct inputs per
// level, the arbitrary point loads and the floor areas, the seismic weight of every level
// and direction, the vibration characteristic, the Ai distribution, the shear coefficient
// Ci, the storey shear Qi and, for basement levels, the basement coefficient and shear.
// Kept in KW_JIS (two records per level, X first) and KW_JIST; then the wind loads.
#pragma once

#include <cstdint>
#include <vector>

#include "common/tables/ki_qi.h"
#include "common/tables/kw_jis.h"
#include "common/tables/kw_jist.h"

// Work state of one run, sized by the level count nL.
struct SeisState {
  std::vector<KwJis> jis;   // 2 nL records: 2 l for X, 2 l + 1 for Y
  std::vector<KiQi> kiqi;   // the direct inputs of each level
  std::vector<float> P;     // arbitrary point loads of each level
  float T[2] = {};          // design period for X and Y, s
  float Rt[2] = {};
};

SeisState& seis_state();

// The step: seis_setup, seis_forces, seis_write and the wind loads. 0; -1 when there is
// no level.
int seis_main();
// Clears KW_JIST and KW_JIS, fills the building-wide values of jist, the periods (an
// entered T, else 0.02 x the period height of JIS_K, else 0.02 x the building height) and
// Rt, the names and kinds of the level records, the direct inputs and the point loads of each
// level. Returns nL.
int seis_setup(KwJist& jist);
// seis_level_weights, seis_storey_sums and seis_distribution. 0.
int seis_forces(int nL, KwJist& jist);
// WI and Win of every level and direction. 0.
int seis_level_weights(int nL);
// The share of the walls of the level that stand on walls of the storey below.
float seis_wall_support_ratio(int l, int nL);
// Floor areas Si of the levels and SSI. 0.
int seis_storey_sums(int nL, KwJist& jist);
// TWi, the basement depths and coefficients, ai, Ai, Ci, Qi, pi, the basement levels. 0, or
// -1 when a basement level has no storey above it or there are more than three.
int seis_distribution(int nL, KwJist& jist);
// The first, second and third basement level from the top. 0, or -1 when no storey lies
// above level l.
int16_t seis_basement1(int l, int nL);
int16_t seis_basement2(int l, int nL);
int16_t seis_basement3(int l, int nL);
// Run-log lines of every level, X then Y, and the tables. 0.
int seis_write(int nL, const KwJist& jist);
