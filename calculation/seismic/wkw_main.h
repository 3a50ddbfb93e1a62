// Wall quantity (step 3): for every level above ground and every basement level, the length
// and cross-section of the bearing walls in X and Y against the required wall quantity and
// cross-section ratio of the design standard for wall-type RC buildings; table KW_2IAW.
#pragma once

#include <cstdint>

#include "common/tables/kw_2iaw.h"
#include "common/tables/kw_stor.h"
#include "common/tables/webase.h"

// Work record of one entry (level), in memory for one run.
struct WkwWork {
  float HH;   // sum of the storey heights of the level, m
  float T0;   // minimum wall thickness, m
  float L0;   // base required wall quantity, cm/m2
  float Ai;   // from the X record of KW_JIS
  float TWi;
  float Fc;   // wall concrete strength of the entry (the weakest of its levels), N/mm2
};

// The sums of one level from wkw_lines, X then Y.
struct WkwSums {
  double L[2];  // wall length, cm
  double S[2];  // wall cross-section, cm2
  double E[2];  // equivalent length, cm
  double T[2];  // thickness-length sums
  double thin[2];  // the thinnest bearing wall the lists place on the lines measured, mm (0 none)
};

struct WkwState {
  Kw2iaw* iaw = nullptr;    // the entries, entry 0 the highest level
  WkwWork* kd = nullptr;    // one work record per entry
  KwStor* stor2 = nullptr;  // the storey copy, basement heights shifted
  int count = 0;            // entries
  float z = 1.0f;           // zone factor
  int skip = 0;             // set when the entries do not map one level to one storey
  int ngx = 0, ngy = 0;     // failing checks: wall quantity and wall thickness, per level
};

WkwState& wkw_state();
// Frees the arrays and returns to the start values (tests).
void wkw_reset();

// The step: wkw_init, WKWMAINLP, WKWTERM; warning slots 22 and 23 with the counts of
// failing levels. 0; 1 when wkw_init failed (then nothing is measured or written, the table
// stays cleared, and the failure is on the progress line and in the run log).
int WKWALK();
// Zone factor, cleared KW_2IAW, the entries, work records and storey copy, the skip flag,
// the names, floor areas, heights and concrete strengths of the levels, Ai and TWi of
// KW_JIS, then wkw_required. 0; -1, -2, -3 when the entries, the work records, or the storey
// copy or the KW_JIS buffer cannot be allocated.
int wkw_init();
// T0 and L0 of every work record by the storeys above ground of base. 0.
int wkw_required(const Webase& base);
// Lengths, cross-sections, ratios and judgements of every entry, each entry with the weakest
// wall concrete its levels name, and the thinnest bearing wall of each direction against the
// minimum thickness of the level (iaw_check::thin_x, thin_y; each failing direction counted). 0; -1 when a KI_WL or
// MCONC record cannot be read (the entries not reached keep only their measured lengths).
int WKWMAINLP();
// The wall sums of entry n measured on storey s of the storey copy (its highest storey). 0.
int wkw_lines(int s, int n, WkwSums& sums);
// The required quantity of direction d (0 X, 1 Y) of entry n, given the direction's
// thickness-length sum; returns the result code (iaw_code bits).
int wkw_ratio(int d, int n, double TL, float& required);
// Run-log lines of every entry, KW_2IAW written from record 0, arrays freed. 0.
int WKWTERM();
// The minimum bearing-wall thickness (mm) of entry n whose highest storey is s.
int32_t wkw_min_thickness(int n, int s);
