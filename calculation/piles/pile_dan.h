// Pile section design: the step that checks, for every foundation point with piles, the pile
// sections of its pile list against the forces of the horizontal-resistance step and keeps
// one K_PSAN record per designed point. Works on the foundation work set in t, t m and
// kgf/cm2; the foundation driver converts the results to SI afterwards.
#pragma once

#include "calculation/piles/pile_material.h"
#include "calculation/piles/pile_sui.h"
#include "common/tables/pile_master.h"

constexpr int kPileDanDesign = 1;      // 算定
constexpr int kPileDanCheck = 2;       // 検定
constexpr int kPileDanMultiLayer = 3;  // 多層
constexpr int kPileDanBending = 11;    // NG code: bending capacity short
constexpr int kPileDanShear = 12;      // NG code: shear capacity short
constexpr int kPileDanNoHorizontal = 13;  // note code: no horizontal force reached the piles, no horizontal check
constexpr int kPileDanNoPullOut = 14;     // note code: the pile is pulled, its pull-out is not checked
constexpr int kPileDanNoCapacity = 15;    // NG code: the pile has no bearing capacity or no stiffness to check with
constexpr int kPileDanOverloaded = 16;    // NG code: the given pile count is too small for the point's load
constexpr int kPileDanLostForceX = 17;    // NG code: the group's force in X is on no pile of the group
constexpr int kPileDanLostForceY = 18;    // NG code: the group's force in Y is on no pile of the group
constexpr double kPileNoCapacity = 0.00001;  // a design capacity below this carries nothing, t
constexpr int kPileDanCheckSlot = 3;   // FTS_SUI slot of the check set

// The values of the design of one kind in one direction; cleared before every design.
// Lengths in cm, forces in kgf, moments in kgf cm, stresses in kgf/cm2 unless named.
struct PileDanValues {
  int slot = 0;            // FTS_SUI slot (kind, or 3 for the check set)
  int kind = 0;            // kind of the pile list and of the result record, 0..2
  int list = 0;            // 1-based FTPIL record
  int guideline = 0, block = 0, entry = 0, row = 0;  // 0-based master and diameter indexes
  const PileMasterEntry* master = nullptr;
  double d = 0, r = 0, t = 0, ts = 0;                // diameter, radius, wall and steel thickness
  double c_o = 0, c_i = 0;                           // corrosion allowances, cm
  double sigma_e = 0, fc = 0, f = 0;                 // prestress and design strengths
  double ae = 0, ie = 0, ec = 0, es = 0;
  double m1 = 0, m2 = 0;                             // |head| and |in-ground| moment
  double m_h = 0;                                    // |head moment|, t m
  double q = 0;                                      // head shear, t
  double n_max = 0, n_min = 0;                       // per pile
  double nl = 0, wf = 0;                             // long-term force and footing weight, t
  double alpha = 0, qd = 0, qd_k = 0;                // shear factor, QD in t and in kgf
  double so = 0, sigma_g = 0, tau_a = 0;
  double sigma_c = 0, sigma_c2 = 0, sigma_t = 0, sigma_t2 = 0;
  double tau_max = 0, as = 0;                        // shear stress, steel area
  double ma_c = 0, ma_t = 0;                         // allowable moments, t m (SC, PRC)
};

struct PileDanState {
  int mode = kPileDanDesign;
  PileDanValues v;
};

PileDanState& pile_dan_state();
void pile_dan_reset();

// Runs the step: mode 1 design, 2 check (3 when FTKYOPI byte 37 is 1), 3 multi-layer check.
// Mode 1 rewrites K_PSAN with one record per designed point; every mode that finds records
// writes FTOUTP back with the K_PSAN (252) or check (254) numbers. No records, or no memory
// for the work records, ends the step with nothing written. Returns 0.
int pile_dan_main(int mode);

// Fills the work records from FTS_SUI and FTOUTP for the current mode, dropping the records
// the horizontal step marked as data errors and foundation points without an FTOUTP record
// within the work set, and numbers the result records of the foundation points. count is
// the number of FTS_SUI records (and of work records). Returns the number of records kept.
int pile_dan_collect(PileSuiWork* work, int count);

// The design of pile type 1..8 (not 6) of kind g in direction d of work record i.
// Returns 0.
int pile_dan_grid(int type, int direction, int kind, PileSuiWork* work, int index);

// Clears rec, fills its inputs from master entry (guideline, block, entry; 0-based), size row
// f of the entry and the pile list's diameter row of the kind, and runs pile_material with
// the type and the 1-based list. Returns pile_material's result, or -1 when an index lies
// outside the work set.
int pile_dan_section_values(PileMaterialRecord& rec, int type, int kind, int list, int guideline, int block,
                            int entry, int f);

// Writes the values of the current design (kind g, direction d) into the result record of
// work record w, runs the cast-in-place design for type 5 and sets the verdict to 1 when it
// is still 0.
void pile_dan_store(int type, int direction, int kind, PileSuiWork& w);

// The kind of the check set of w: the first byte of its zcmft.dan record, or -1 when the
// check-set number or the byte lies outside the data.
int pile_dan_check_kind(const PileSuiWork& w);

// True when the horizontal group of work record i has a force in direction d that no pile of
// the group resists (no point of the group counts a pile in d): the force is resisted by
// nothing. work holds count records.
bool pile_dan_force_lost(const PileSuiWork* work, int count, int i, int d);

// Records NG code 11 or 12 (or the note code 13) for the point of w: the index of the first
// free NG byte of the mode's result record (8 when none is free) after printing the point's
// line, or -1 when the code was found before (nothing printed).
int pile_dan_ng(int code, PileSuiWork& w);
// Records the code on the point's result record (once) with its run-log line; an NG code
// fails the point, a note code leaves the verdict as the checks made give it.
void pile_dan_record(int code, PileSuiWork& w);
