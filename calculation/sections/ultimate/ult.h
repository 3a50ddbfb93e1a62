// Ultimate lateral strength (mode 0) and total bending resistance (mode 1): the work memory
// of the step, the overturning moments of the building, the line and storey result records
// (CKW_TR, CKW_KAI) and the storey judgement.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/tables/cdk.h"
#include "common/tables/ghan.h"
#include "common/tables/hosf.h"
#include "common/tables/wt_ctl.h"

constexpr int16_t kUltErrMemory = 23000;

// One storey above ground, entry 0 the lowest. Pairs per direction.
struct UltStorey {
  double P[2];    // horizontal force used for the mechanism, kN
  double H;       // storey height, m
  double tWi[2];  // total weight, kN
  double Ai[2];
  double Qud[2];  // design shear, kN
};

// The forces of the storeys that one line takes, per loading.
struct UltShare {
  double Pi1[2];
  double Pi2[2];
};

// The resisting moments of one line, per loading, and the divisor of its mechanism form.
struct UltLineSums {
  double MW1[2] = {};
  double MW2[2] = {};
  double alph1[2] = {};
  double alph2[2] = {};
  double T = 0;
};

struct UltState {
  int mode = 0;             // 0 ultimate lateral strength, 1 total bending resistance
  int n = 0;                // storeys above ground
  int rb = 0;               // basement storeys
  int lines = 0;            // L: frame lines of WT_CTL
  int lines_y = 0;          // lines of constant y (direction 0), the first ones of WT_CTL
  WtCtl* ctl = nullptr;     // lines records
  UltStorey* storeys = nullptr;  // n entries
  UltShare* shares = nullptr;    // n entries, cleared for each line
  double* aaw = nullptr;         // n * lines: wall area of line r in storey i at i * lines + r, m2
  int32_t* offsets = nullptr;    // level offsets, mm: entry e at 2e (X) and 2e + 1 (Y)
  int32_t offset_count = 0;
  double S1[2] = {}, S2[2] = {};  // overturning moments per direction, kN·m
  int storey_fail[2] = {};        // storeys that fail, per direction
  int wall_shear_fail[2] = {};
  int girder_shear_fail[2] = {};
  int bond_fail[2] = {};
  Hosf hosf{};
  Cdk cdk{};
  Ghan ghan{};
};

UltState& ult_state();
// Frees the work memory and returns to the start values (tests).
void ult_reset();

// Reads the inputs into the work memory (the mode of the run set before): clears the four
// result tables, builds the storey entries, the line wall areas and the level offsets, works
// out the overturning moments and writes the zero CKW_TR records. 0, or -1 with a run-log
// line when work memory cannot be had (everything allocated freed).
int ult_read();
// Frees the work memory. 0.
int ult_free();

// The level offset of entry i for direction d, mm; 0 past the end of the list (the top).
int32_t ult_offset(const UltState& st, int i, int d);
// The two overturning moments of direction d from the storey entries and level offsets.
void ult_overturning(const UltState& st, int d, double& S1, double& S2);

// The Ds in force for the setting as the record holds it: outside (0.449, 0.551) it is 0.5.
double ult_ds(float setting);
// The factor at 164 of CKW_KAI: Fe' · fs, Fe' = 1 below an eccentricity ratio of 0.15, then
// rising with the ratio to at most 1.5.
float ult_fe_factor(float eccentricity_ratio, float fs);

int ult_tr_init();
int32_t ult_tr_index(int i, int line);
// Fills the CKW_TR record of storey i and line from the line's sums and share entries.
int ult_tr_line(int i, int line, const UltLineSums& sums);
// Writes CKW_KAI and counts the storeys that fail (warning 49 for an unusual Ds). 0.
int ult_storey_summary();

struct CkwPcg;
struct KwGdaw;
struct WtElm;

// Fills the mechanism record of girder a of the line elements from its beam-check record:
// labels, section, bars, flexural strengths at both ends for both loadings (the ends standing
// at narrow walls left out of the mechanism shear), the shear, the moments moved to the
// joints and the ultimate shear strengths. 0.
int ult_girder(CkwPcg& rec, const KwGdaw& g, const WtElm* e, int16_t a, int16_t count);
// The ultimate shear strength of loading d at end k (0 left, 1 right), kN.
double ult_girder_shear(int d, int k, const KwGdaw& g, const CkwPcg& rec);
// The bond check of the main bars of girder a (the girder's beam-check record g): fills the
// bond fields of the record and counts one bond failure for its direction when any bar fails.
int ult_girder_bond(CkwPcg& rec, const KwGdaw& g, const WtElm* e, int16_t a, int16_t count);

struct CkwPcw;
struct KwCdaw;

// The wall-check record of a wall when its number lies within KW_CDAW; false (r zero) else,
// with a run-log line naming the wall when log is set.
bool ult_wall_check(const WtElm& wall, KwCdaw& r, bool log = true);
// Flexural strengths at both ends of a wall section for both loadings, kN·m: the end bars,
// half the web bars and half the axial force n[d] (kN) over 0.9 L, plus x[d] / 100 (kN·cm)
// of the walls attached at the ends; a result that is not positive is 0.
void ult_wall_moments(const KwCdaw& c, const Cdk& cdk, const double n[2], const double x[2], float muf[4]);
// muf, nlk and mek_l of every wall of the storeys handled, from the last element back.
int ult_wall_flexure(WtElm* e, int16_t count);
// gmu of first-storey wall a: the moments moved to the joints of the girders beside it and
// beside the walls above it.
int ult_girder_sums(const WtElm* e, int16_t count, int16_t a, CkwPcw& rec);
// q and mus of a first-storey wall from the first form of the line.
int ult_wall_base(CkwPcw& rec, const KwCdaw& c, const WtElm& wall, double aaw);
// The section fields, qmu, qsu, q and mus of a wall of storey i.
int ult_wall_fill(CkwPcw& rec, const KwCdaw& c, const WtElm& wall, int i, double aaw);
// One shear strength of a wall, loading d and end k, kN.
double ult_wall_shear(int d, int k, const KwCdaw& c, const CkwPcw& rec);

// The label fields of a mechanism record from the member's check record and its element.
template <typename Record, typename Check, typename Element>
void ult_label(Record& r, const Check& c, const Element& el) {
  static_assert(sizeof r.name == sizeof c.name);
  for (size_t i = 0; i < sizeof r.name; ++i) r.name[i] = c.name[i];
  r.kai = c.storey;
  r.tri = el.line;
  r.iti = c.ordinal;
  r.hoko = el.direction;
}

// Joints at the foot of the first-storey walls: the wall against the foundation girders.
int ult_foot_joints(const WtElm* e, int16_t count);
// Joints at the top of every wall of the storeys handled, then the foot joints again.
int ult_top_joints(const WtElm* e, int16_t count);
// Moments along stacks of walls standing on each other without a girder between them.
int ult_wall_stacks(const WtElm* e, int16_t count);

// Every frame line in turn: the mechanism records, the line's resisting moments and its
// share of the storey forces; then the storey summary. 0.
int ult_line();
