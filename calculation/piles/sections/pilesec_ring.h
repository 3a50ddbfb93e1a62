// Required main-bar ratio of a circular reinforced-concrete (cast-in-place) pile section
// under N and M, by the allowable-stress method with the concrete taking no tension: the
// bars are a thin steel ring of radius r - dt. Units cm, kgf/cm2, kgf, kgf cm.
#pragma once

constexpr double kRingPi = 3.141592654;
constexpr double kRingPgMax = 0.04;       // largest bar ratio
constexpr double kRingPgOver = 0.041;     // the ratio reported for a section over capacity
constexpr double kRingPgMinFloor = 0.004; // no smaller minimum ratio is accepted
constexpr int kRingMinBars = 6;
constexpr int kRingRoundBars = 3;         // bar kind of round bars
constexpr int kRingMaxSteps = 200;        // iterations of one search at most

// The ring record the kernels share.
struct RcRingSection {
  double pg;                  // ratio under trial
  double n, fc, ft;
  double r, rs, r2, r3;
  double nu, mu;              // N / r2 and M / r3
  double theta_b, cos_b;      // balanced angle and its cosine
  double pg_max;
  double rho, sin_b;
  double b0, c0;              // brackets at the balanced angle without bars
  double nu_half, mu_half;    // no bars, half the circle at fc
  double nu_full, mu_full;    // whole section at fc with pg_max
  double nu_b0, mu_b0;        // balanced, no bars
  double nu_b1, mu_b1;        // balanced, pg_max
  double nu_t, mu_t;          // bars alone at theta 0, pg_max
};

// The smallest ratio pg (rounded up at five decimals, at least the minimum) for which the
// section carries n_force and m, its bar area as (before the minimum) and the bar count
// (round bars for bar_kind 3, else deformed; at least 6). Returns -1 when the section cannot
// carry the forces even at the largest ratio (pg then 0.041), else 0; -1 with the outputs
// untouched for a diameter below 0.0001.
int pilesec_ring_ratio(double d, double dt, double n, double fc, double ft, double n_force, double m, int bar_kind,
                       int bar_size, double pg_min, double& pg, double& as, int& count);

// Neutral-axis angle in [lo, hi] at which the section with ratio ring.pg carries ring.nu with
// the concrete edge at fc (nm1) or the bars at ft (nm2). Returns 0.
int pilesec_ring_nm1(const RcRingSection& ring, double lo, double hi, double& theta);
int pilesec_ring_nm2(const RcRingSection& ring, double lo, double hi, double& theta);

// The ratio solvers of the four regimes: 0 solved (ring.pg), 2 no ratio up to pg_max suffices.
int pilesec_ratio_comp(RcRingSection& ring);
int pilesec_ratio_conc(RcRingSection& ring);
int pilesec_ratio_steel(RcRingSection& ring);
int pilesec_ratio_tension(RcRingSection& ring);

// Balanced angle, regime limits and the rest of the ring record from its inputs (pg, n, fc,
// ft, r, rs, nu, mu set).
void pilesec_ring_setup(RcRingSection& ring);

// Allowable bending moment m (kgf cm) of the section of diameter d with bars of total area as
// on the ring dt inside the surface, under the axial force n_force: the whole section in
// compression, the concrete or the bars governing, or the section cracked through. An axial
// tension beyond what the bars hold gives 0. The angle searches stop after 100 halvings.
// Returns -1 with m untouched for a diameter below 0.0001, else 0.
int pilesec_rc_moment(double d, double dt, double n, double fc, double ft, double n_force, double as, double& m);
