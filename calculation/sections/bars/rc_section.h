// Allowable moment of a rectangular reinforced-concrete section of width t and depth L with
// equal bars at both edges, under an axial force N: the allowable moment for a bar ratio, and
// the smallest bar ratio whose allowable moment reaches a design moment (allowable-stress
// design, Young's modulus ratio n = 15, bar ratio at most 0.04).
//
// Units: cm, N, N·cm, N/cm². Everything per unit of the section: σ = N/(t·L) (compression
// positive), m = M/(t·L²), pt = tension-bar area/(t·L), d1 = bar edge distance/L; fc and ft
// are the allowable stresses of the concrete in compression and of the bars in tension. xn1
// is the neutral-axis depth over L.
#pragma once

#include <cstdint>

constexpr double kRcsecN = 15;             // Young's modulus ratio
constexpr double kRcsecPmax = 0.04;        // largest bar ratio
constexpr double kRcsecCoarse = 0.001;     // first walk of the bar-ratio search
constexpr double kRcsecFine = 0.00005;     // second walk

constexpr int32_t kRcsecModeCoarse = 0;
constexpr int32_t kRcsecModeFine = 1;

// R = Ma/(t·L²) (N/cm²) for the bar ratio pt, never negative; 0 when pt > 0.04, when fc or
// ft is 0, when t·L is not positive, or when the governing kernel has no solution.
double rcsec_allowable_moment(double fc, double ft, double d1, double pt, double t, double l,
                              double n_force);

// The smallest bar ratio whose allowable moment reaches |M|, by a walk of 0.001 steps, one
// step back and a walk of 0.00005 steps; just above 0.04 when no ratio up to 0.04 suffices;
// 0 when none is needed or fc, ft, t or L is not positive. A section in tension starts the
// walk at −σ/(2·ft).
double rcsec_required_pt(double fc, double ft, double m_design, double d1, double t, double l,
                         double n_force);

// Kernels of the two operations: each takes (n, pt, σ, f, d1), f being fc or ft as named,
// writes xn1 and the moment ratio R, and returns 1, or 0 when the section has no solution
// (then both outputs are 0).
//
// rcsec_m_*: the allowable moment. Whole section in compression (f = fc); neutral axis inside
// with the concrete governing (f = fc); the tension bars governing (f = ft).
int32_t rcsec_m_full(double n, double pt, double sigma, double fc, double d1, double* xn1,
                     double* r);
int32_t rcsec_m_partial(double n, double pt, double sigma, double fc, double d1, double* xn1,
                        double* r);
int32_t rcsec_m_steel(double n, double pt, double sigma, double ft, double d1, double* xn1,
                      double* r);
// rcsec_r_*: the capacity that the bar-ratio search compares with the demand, in the same
// three states.
int32_t rcsec_r_full(double n, double pt, double sigma, double fc, double d1, double* xn1,
                     double* r);
int32_t rcsec_r_partial(double n, double pt, double sigma, double fc, double d1, double* xn1,
                        double* r);
int32_t rcsec_r_steel(double n, double pt, double sigma, double ft, double d1, double* xn1,
                      double* r);
// The bars alone, when the whole section is in tension.
double rcsec_r_tension(double pt, double sigma, double ft, double d1);

// One step of the bar-ratio search with demand m and capacity r: walks pt up while m > r (in
// coarse mode done above pmax + 0.001, in fine mode above pmax); at m = r done; at m < r in
// coarse mode one step back (done at 0 when that falls below 0) and on in fine mode, in fine
// mode done. A demand or capacity that is not a number ends the search where it stands.
void rcsec_pt_step(double m, double r, double pmax, double* pt, int32_t* done, int32_t* mode);
