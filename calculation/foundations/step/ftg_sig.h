// Foundation-beam forces from footings and piles: for every girder of the frame model that
// rests on footings, the ground contact pressure under it, the reactions and head moments of
// its piles and the floor-division parts of the mat, turned into end and centre forces of
// the foundation beam and written as one KW_FOGKM record per element. All values in SI.
#pragma once

#include <cstdint>

#include "common/tables/ftftin.h"
#include "common/tables/k_psan.h"
#include "common/tables/kmm.h"
#include "common/tables/kw_fogkm.h"
#include "common/tables/kw_kjg.h"
#include "common/tables/kw_kjgw.h"
#include "common/tables/snows.h"
#include "common/tables/wt_elm.h"
#include "common/tables/wtjt.h"

// Values of the six beam formulas, by index.
inline constexpr int kFtgBeamValues = 6;

// What ftg_sig holds for the element and the joint being worked on.
struct FtgSigState {
  int32_t counter = 1;      // number the next KW_FOGKM record gets (a large building passes 16 bits)
  int32_t written = 0;      // number of the record the last successful ftg_sig_member wrote
  WtElm element{};          // the girder element: end extensions and end markers
  KwKjgSat sat{};           // floor-division end forces of the joint's piece
  // The load record of the girder line the beam carries where it spans free (its weight and
  // the floor's load on it, as the frame's loads give every girder): the whole beam's, or the
  // part's between the walls standing on it; loaded: whether the beam has one.
  KwKjg load{};
  bool loaded = false;
  FtftinRecord footing{};   // footing list of the first end list
  Snows snows{};            // snow settings, record 0
  // Widths (m) over which the contact pressure σ0 and the increments Δσ1, Δσ2 of the record
  // act, where a footing end's design gave them; 0: the first end's footing list across the beam.
  float contact_width[3] = {};
  uint8_t skip = 0;         // why the element's joints tried so far gave no record (kFbeamSkip...)
};

FtgSigState& ftg_sig_state();
// The run-log line of a foundation beam left without a section check, named by its first
// joint, with the words of the reason (kFbeamSkip...).
void ftg_log_skip(const Wtjt& joint, uint8_t reason);
// Back to the start values (tests).
void ftg_sig_reset();

// Fixed-end values of a point load P at distance a from the left end of a beam of length L
// (b = L - a): out0 right-end moment P a2 b / L2, out1 left-end moment -P a b2 / L2, out2 P a / L,
// out3 -P b / L, out4 the simple-span moment at the load P a / 2 (a < L/2, else P b / 2),
// out5 (3L2 - 4a2) a P / 48 (a < L/2, else with b). Leaves out unchanged for L below 0.000001.
void ftg_point_load_fem(double P, double L, double a, double out[kFtgBeamValues]);
// The same six values for a uniform load w over a width b along the whole length L:
// W = w b L; W L / 12, -W L / 12, W / 2, -W / 2, W L / 8, 5 W L3 / 384.
void ftg_uniform_load_fem(double w, double b, double L, double out[kFtgBeamValues]);
// Point loads loads[0..n-2] at the interior points i L / n of n equal spans: sums holds the
// added six values of every load, except sums[4], which becomes the largest (by size, the
// first on a tie) of the moments at the interior points and at mid-span.
void ftg_beam_point_loads(int n, double L, const double* loads, double sums[kFtgBeamValues]);

// Fills the force fields of record for direction d (0 X, 1 Y) and span length L from the
// foundation-girder list, the pile results of its two ends (piles[1] the first end again when
// the list names no second end), the contact pressures in the record, the floor-division
// forces and the element's end markers in the state.
void ftg_sig_forces(int d, float L, KmmRecord list, const KPsanRecord piles[2], KwFogkm& record);

// The forces of one joint's piece: reads the snow settings, the foundation-girder list, its
// end lists with their footing list, points and pile results, fills record and writes it as
// the next KW_FOGKM record; the piece takes its number unless it has one. 0 after the write;
// -1 when the piece is no girder, has no foundation-girder list, or a record cannot be read
// or written.
int ftg_sig_member(const Wtjt& joint, KwFogkm& record);

// The whole pass over the frame model: clears KW_FOGKM and every link to it, then gives every
// girder element resting on footings its record. The result of the last element's joint (0
// when none was tried); -1 when the frame lines cannot be had in memory or a
// foundation-girder list or its first end list cannot be read (records written stay).
int ftg_sig();
