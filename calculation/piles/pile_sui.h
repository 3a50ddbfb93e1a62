// The work record of one pile point shared by the horizontal-resistance step and the pile
// section design: the point's numbers, section values, its FTS_SUI record, depth buffers,
// material records and PRC sections, one slot per pile kind (slots 0..2 design, 3 check).
#pragma once

#include <cstdint>

#include <vector>

#include "calculation/foundations/kiso_workset.h"
#include "calculation/piles/pile_material.h"
#include "calculation/piles/sections/pilesec_prc.h"
#include "common/storage/wfc_paths.h"
#include "common/tables/fts_sui.h"
#include "common/tables/ftsigx.h"
#include "common/tables/k_psan.h"

constexpr int kSuiSlots = 4;
constexpr int kSuiDesign = 1;  // the step's modes: design
constexpr int kSuiCheck = 2;   // and check
// Error-list code of a pile list row without a horizontal subgrade reaction coefficient: an
// input error the pile design finds, named with its list, kind and row.
constexpr int16_t kSuiErrNoKh = kPileErrNoKh;

struct PileSuiWork {
  int32_t skihon_rec = 0;          // S_KIHON record number of the point (FTOUTP 248)
  int32_t check_rec = 0;           // check-set record number (FTOUTP 250)
  int32_t kinds = 0;               // pile kinds of the list (design) or 1 (check)
  int32_t list_group = 0;          // pile-list group number (FTOUTP 238)
  int32_t ground_group = 0;        // always 0
  int32_t pile_list = 0;           // 1-based FTPIL record
  int32_t ground_list = 0;         // always 0
  int32_t length_list = 0;         // pile-length list number (FTOUTP 244)
  int32_t count_list = 0;          // pile-count list number (FTOUTP 242)
  double ts[kSuiSlots] = {};       // steel thickness of an SC pile
  double t[kSuiSlots] = {};        // wall thickness
  double area[2][kSuiSlots] = {};  // per direction and slot
  double inertia[2][kSuiSlots] = {};
  double corrosion_out[kSuiSlots] = {};
  double corrosion_in[kSuiSlots] = {};
  double head_depth = 0;           // depth of the pile head, cm
  double n_long[kSuiSlots] = {};   // long-term design axial force
  double n_seismic[kSuiSlots] = {};  // seismic design axial force
  // Axial force of one pile per direction and slot, t: the largest and the smallest of the
  // direction's seismic cases, N + W + increment over the pile count (as the section check).
  double n_pile_bounds[2][kSuiSlots][2] = {};
  // The slot's pile force was shared out of its group's force in the direction; a slot never
  // shared keeps no force (the set-up's reference load only finds the stiffness).
  bool shared[2][kSuiSlots] = {};
  FtsSuiRecord fts_sui{};          // the point's FTS_SUI record
  double layer_d[kSuiSlots] = {};  // the multi-layer check set: diameters, mm
  double layer_t[kSuiSlots] = {};  // and thicknesses, mm
  FtsigRecord depth[kSuiSlots]{};  // one depth table per slot
  PileMaterialRecord mat[kSuiSlots]{};
  double ec[kSuiSlots] = {};       // concrete modulus of the diameter row, t/cm2
  double e2[kSuiSlots] = {};       // second modulus of the diameter row, t/cm2
  double k_head[kSuiSlots] = {};   // head stiffness K n
  double k_one[kSuiSlots] = {};    // head stiffness K of one pile, kgf/cm
  KPsanRecord design{};            // section design result of the point (K_PSAN layout)
  KPsanRecord check{};             // section check result (check and multi-layer runs)
  int32_t psan_no = 0;             // K_PSAN record number of the point, 1-based; 0 none
  int32_t check_no = 0;            // check record number, 1-based; 0 none
  int32_t check_set = 0;           // check-set number (FTOUTP 240)
  int32_t end_condition = 0;
  PrcSectionRecord prc[kSuiSlots]{};
};

// Fills prc[slot] of the work record for a PRC pile (the list's pile type of the kind is 7):
// the section from the slot's diameter and thickness (mode 3: the multi-layer set), the
// pile list's diameter row and the pile master entry of the master set the foundation
// settings choose; the steel from the PRC steel table. A diameter the table does not hold
// gets no steel and a progress line. Indexes are 0-based (list_no 1-based); any of them
// outside the data leaves the record alone and returns -1; else 0.
int pilesec_prc_prepare(PileSuiWork& w, int mode, int slot, int direction, int mat_slot, int guideline, int list_no,
                        int type, int kind, int dia_row, int entry);

// State of the horizontal-resistance step during one call: the mode, the pile point and pile
// list counts, the last depth-table record number given out, the slot being computed, the
// stiffness sums of the groups, and C1..C4 of Chang's solution for the last pile set up.
struct PileSuiState {
  int mode = 0;
  int points = 0;
  int lists = 0;
  int sig_no = 0;
  int slot = 0;
  double sum_k[kKisoGroups][kSuiSlots] = {};  // sum of K n per group and slot
  double c[4] = {};
};
PileSuiState& pile_sui_state();
void pile_sui_reset();

// --- the step -------------------------------------------------------------------------------

// True when foundation point j (0-based) is a pile point of the current run.
bool pile_sui_is_point(int j);
// The number of pile points.
int pile_sui_count();
// Fills the work records, one per pile point, for both directions (a check run first reads
// the stored results); a design run numbers the points and their depth tables and writes the
// zeroed tables. Returns the number of records filled.
int pile_sui_read(std::vector<PileSuiWork>& works);

// --- set-up, ground constants and group sums -------------------------------------------------

// The work record and FTS_SUI record of one point for direction d: counts, length, head
// fixity, and per kind the section, moduli, kh, axial forces, material and PRC section.
// -1 when the point has no pile list or a kind has no diameter number; data errors set the
// exclusion byte of the run. point is the FTOUTP index.
int pile_sui_setup(int d, PileSuiWork& w, int point);
// beta and beta l of slot g from kh, the diameter, E and I; -1 for missing section data or kh 0.
int pile_sui_ground(int d, int g, PileSuiWork& w);
// The group of every point, its head stiffnesses K n and the sums per group and slot.
void pile_sui_group_sums(int d, std::vector<PileSuiWork>& works);

// --- Chang's solution -----------------------------------------------------------------------

// End conditions at the pile tip.
constexpr int kTipFree = 0;
constexpr int kTipPinned = 1;
constexpr int kTipFixed = 2;

// Coefficients C1..C4 of slot k in direction d for end condition ct (a long pile takes 1), the
// head displacement y0 (cm), rotation and moment (kgf cm), and the head stiffness H/y0
// (kgf/cm, 0 for H 0). -1 for an end condition that is none of the three or no solution.
int pile_sui_coef(int d, int k, PileSuiWork& w, int ct, double& y0, double& theta0, double& m0, double& stiffness);
// The same with the slot's end condition: -1 when beta is 0.
int pile_sui_stiff(int d, int k, PileSuiWork& w, double& stiffness);
// Displacement (cm), rotation (rad), moment (kgf cm) and shear (kgf) at depth x (cm) of the
// pile last set up.
int pile_sui_at(int d, int k, const PileSuiWork& w, double x, double& y, double& theta, double& m, double& q);
// Depth (cm) of zero shear of a pile of length l (cm) under head force h, by bisection of
// the upper half and then the lower half of the pile.
double pile_sui_mmax_depth(int unused, double l, double h, double beta);
// The slot's whole computation into FTS_SUI; -1 when beta is 0.
int pile_sui_calc(int d, int k, PileSuiWork& w);
// The 130 depth points of the slot's depth buffer.
void pile_sui_table(int d, int k, PileSuiWork& w);
// 1 when the moment exceeds the allowable moment of the section somewhere in [lower, upper]
// (cm): depth is then the deepest failing point found; 0 otherwise (and for cast-in-place).
int pile_sui_allow(int d, int k, double lower, double upper, PileSuiWork& w, double& depth);
