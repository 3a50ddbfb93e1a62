// Beam load formulas: closed forms that turn one load on one member into the values the
// member load records keep (fixed-end moments, end shears, simple-beam moment and deflection
// at mid-span, root moment and shear of a cantilever). Both the calculation and the member
// recognition compute their loads with these functions, so both give the same numbers.
// The functions are pure: no state, no allocation, no errors; each returns 0.
#pragma once

// One load. Each formula reads only some fields; callers clear the rest. Lengths in m,
// intensities in kN/m (or kN/m2 times a height factor), point loads in kN. The field order
// is the value order the recognition program numbers (w is value 0, k3 value 13).
struct BeamLoad {
  double w;      // distributed intensity
  double p;      // point load on a span, or line intensity of a cantilever or end-load formula
  double pc;     // point load on a cantilever
  double lc;     // cantilever length, or lever arm of bmf_end_d
  double e;      // lever of a cantilever point load, or distance to an end-load formula's load
  double span;   // span L
  double start;  // distance from end i to the start of the load (a point load's position)
  double len;    // loaded length a
  double len2;   // second loaded length a2, after the first (bmf_two_trapezoids)
  double h;      // multiplier of p for bmf_cant_line and the end-load formulas
  double h2;     // second multiplier, at the far end, for bmf_end_b
  double k1;     // multiplier of w at the start of the load
  double k2;     // multiplier of w at the end of the load (trapezoid)
  double k3;     // multiplier of w at the end of the second length (bmf_two_trapezoids)
};
static_assert(sizeof(BeamLoad) == 14 * sizeof(double));

// Result of a span formula. Callers store C as (C_i, C_j) = (ci, cj), Q as (qi, qj) and the
// end reactions as (R_i, R_j) = (-qi, qj).
struct CmqResult {
  double cj;   // fixed-end moment at end j, clockwise positive (>= 0 under a downward load)
  double ci;   // fixed-end moment at end i (<= 0 under a downward load)
  double qj;   // simple-beam reaction R_j
  double qi;   // minus the simple-beam reaction R_i
  double m0;   // simple-beam moment at mid-span, sagging positive
  double ei_d; // simple-beam deflection at mid-span times EI
};
static_assert(sizeof(CmqResult) == 6 * sizeof(double));

// Result of a cantilever or end-load formula.
struct CantResult {
  double m;  // root moment (positive), or the moment of the end load
  double q;  // root shear, the total load
};
static_assert(sizeof(CantResult) == 2 * sizeof(double));

// Span formulas. A span L <= 0, or a loaded length a <= 0 where the formula reads one, gives
// an all-zero result instead of a division by zero.

// Point load p at a = start.
int bmf_point(const BeamLoad& ld, CmqResult& out);
// Uniform w * k1 over [start, start + len].
int bmf_part_uniform(const BeamLoad& ld, CmqResult& out);
// Triangle rising from 0 at start to w * k1 at start + len.
int bmf_tri_rising(const BeamLoad& ld, CmqResult& out);
// Triangle falling from w * k1 at start to 0 at start + len.
int bmf_tri_falling(const BeamLoad& ld, CmqResult& out);
// Linear from w * k1 at start to w * k2 at start + len; mixed signs allowed. With k1 and k2
// both 0 the result is left unchanged: callers clear it beforehand.
int bmf_trapezoid(const BeamLoad& ld, CmqResult& out);
// Two adjacent trapezoids: w * k1 to w * k2 over [start, start + len], then w * k2 to w * k3
// over the next len2; the sum of the two trapezoid results.
int bmf_two_trapezoids(const BeamLoad& ld, CmqResult& out);

// Cantilever formulas.
// Point load pc at lever e.
int bmf_cant_point(const BeamLoad& ld, CantResult& out);
// Uniform w over the length lc.
int bmf_cant_uniform(const BeamLoad& ld, CantResult& out);
// Floor load p per m2 over the 45-degree triangular tributary area of a cantilever lc long.
int bmf_cant_tri(const BeamLoad& ld, CantResult& out);
// Line load p * h over the length lc.
int bmf_cant_line(const BeamLoad& ld, CantResult& out);

// End-load formulas: a load over the length span that starts e beyond the reference point,
// its moment about that point and its total.
// Triangle of height |p * h| with its peak at the near end.
int bmf_end_a(const BeamLoad& ld, CantResult& out);
// Trapezoid between the end factors h and h2 of p.
int bmf_end_b(const BeamLoad& ld, CantResult& out);
// Triangle of height |p * h| with its peak at the far end.
int bmf_end_c(const BeamLoad& ld, CantResult& out);
// Point load pc at lever lc.
int bmf_end_d(const BeamLoad& ld, CantResult& out);
