// Neutral-axis search of a composite (SC) pile section: a steel pipe lined with concrete in
// the allowable-stress state. The neutral axis is an angle bisected on [0, pi]; the search
// finds the moment at which the section carries a target axial force (type 1) or the axial
// force at zero moment (type 2). Units cm, kgf/cm2, kgf, kgf cm; the corrosion allowance in
// mm. One search runs at a time on the one section state below.
#pragma once

#include <cstdint>

constexpr double kSecPi = 3.141592653589793;

// States of one evaluation.
enum ScStateCode : int {
  kScNone = 0,
  kScSteelAlone = 1,     // whole section in tension, the steel alone carries it
  kScInsideSteel = 2,    // neutral axis inside, steel in tension governs
  kScInsideConcrete = 3, // neutral axis inside, concrete in compression governs
  kScWholeConcrete = 4,  // whole section in compression, concrete governs
  kScInsideSteelC = 5,   // neutral axis inside, steel in compression governs
  kScWholeSteelC = 6,    // whole section in compression, steel in compression governs
};

struct ScSection {
  // Inputs.
  int type = 0;
  double d = 0, ts = 0, t = 0;   // outer diameter, steel thickness, total wall thickness
  double nt = 0;                 // target axial force
  double ec = 0, es = 0;         // moduli of concrete and steel
  double fc = 0, fst = 0, fsc = 0;  // allowable stresses: concrete, steel tension, steel compression
  double c = 0;                  // corrosion allowance, cm
  // Derived.
  double dp = 0, tsp = 0, tp = 0;   // D', Ts', T' after corrosion
  double rc = 0, ri = 0, rs = 0;    // concrete outer and inner radius, mean radius of the steel
  double n = 0, as = 0;             // modulus ratio, steel area
  double eps_c = 0, eps_st = 0, eps_sc = 0;
  double xb = 0, theta_b = 0, theta_1 = 0, theta_2 = 0;
  // The last evaluation.
  double target_m = 0;              // the moment a type-2 search matches
  int state = 0;                    // ScStateCode
  double n_c = 0, n_s = 0, m_c = 0, m_s = 0;
  double nn = 0, mm = 0;            // N and M of the evaluation
  double sigma = 0;
};

ScSection& pilesec_sc_section();
void pilesec_sc_reset();

// Stores a section and applies its corrosion allowance (c_mm) to the diameter and the two
// thicknesses. The search itself derives the rest.
void pilesec_sc_load(double d, double ts, double t, double nt, double ec, double es, double fc, double fst, double fsc,
                     double c_mm);

// The value at which the section carries nt (type 1: the moment M; type 2: the axial force
// at zero moment), written to out. When the direct search fails the target is moved by
// -20000 i and +20000 i kgf (i = 1, 2) and the mean of the two moments taken. Returns 0 when
// found, -1 when not (the target then restored).
int pilesec_sc_moment(int type, double d, double ts, double t, double nt, double ec, double es, double fc, double fst,
                      double fsc, double c_mm, double& out);

// Allowable moment (t m) at axial force nt by type 1; always returns 1.
int pilesec_sc_allow(double d, double ts, double t, double nt, double ec, double es, double fc, double fst, double fsc,
                     double c_mm, double& m);

// The angle bisection on the loaded section. Returns 0 or -1: -1 at once for a zero modulus
// or allowable stress, or for a section whose radii are not positive or whose angles have no
// cosine (bad section data).
int pilesec_na_bisect(int type);

// One evaluation at angle theta: 0, -1 (angle too small) or -2 (angle too large).
int pilesec_sc_state(int type, double theta);

// The steel-alone and the whole-compression halvings: 1 when the target is matched within
// 0.1, else 0.
int pilesec_root1(int type);
int pilesec_root2(int type);

// The allowable N-M curve of a composite section: axial force N (t) and moment M (t m).
constexpr int kNmCurvePoints = 128;
struct PileNmCurve {
  double d;      // diameter as given, cm
  double t;      // steel thickness as given, cm
  int32_t count;
  int32_t pad;
  double points[kNmCurvePoints][2];  // N, M
};
static_assert(sizeof(PileNmCurve) == 24 + kNmCurvePoints * 16);

// Sweeps the axial force of the section (steel ts, wall t, 1 mm of corrosion) from below the
// force n0 at zero moment (n when that is not found) up to twice the diameter's upper bound,
// keeping every force whose moment is found (at most 128 points, at most 10 misses in a row),
// then refines the first interior peak and the two ends by five halvings each. The curve is
// cleared first. Returns the result of the last search (0 or -1).
int pilesec_nm_curve(double d, double ts, double t, double n, double ec, double es, double fc, double fst,
                     double fsc, PileNmCurve& curve);
