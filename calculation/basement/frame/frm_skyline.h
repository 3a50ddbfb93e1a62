// Skyline equations of the frame solver: the numbering of the joints' degrees of freedom,
// the column heights and diagonal addresses of the profile, the addition of member matrices
// into it and colsol, the in-place LDLᵀ factorisation with its reduction and
// back-substitution. Everything is indexed from 1. Column heights and diagonal addresses
// are doubles because the solver keeps them in its work array of doubles; they are read
// truncated toward zero.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr double kSkyTiny = 1.0e-30;     // a divisor below this is taken as zero
constexpr int32_t kSkyFirstMin = 10000;  // where the search for a member's lowest equation starts

// Numbers the equations. codes and eqn hold three entries per joint, joint j's X, Y and
// rotation at 3·j, 3·j + 1 and 3·j + 2 (j = 1..nc); codes are 0 free, < 0 fixed, k > 0 the
// same displacement as joint k. eqn gets the equation of a free entry (1, 2, ... in joint
// and direction order), 0 for a fixed one and −n for a linked one whose final master in the
// same direction owns equation n (0 when that master is fixed). A link to a joint outside
// 1..nc or a cycle of links fails: -1 with the joint and its link target, eqn then not to
// be used. Else 0 with the number of equations in *neq.
int sky_number(int nc, const int32_t* codes, int32_t* eqn, int32_t* neq, int32_t* bad_joint,
               int32_t* bad_target);

// Raises the column heights colh(1..neq) for a location vector eqm[0..n-1] of equation
// numbers (their magnitudes count; 0 is a fixed degree of freedom). A number outside 1..neq
// is left out: -1, else 0.
int sky_column_heights(const int32_t* eqm, int n, int neq, double* colh);

// The diagonal addresses diag(1..neq + 1) from the column heights, the number of stored
// terms and the largest column height plus one.
void sky_diagonals(const double* colh, int neq, double* diag, size_t* nterm, int32_t* maxh);

// Adds the n × n matrix s (row-major, positions 0..n-1) into the skyline sss through the
// location vector eqm. A number outside 1..neq, or a term outside the profile, is left out:
// -1, else 0.
int sky_assemble(const double* s, const int32_t* eqm, int n, double* sss, const double* diag,
                 int neq);

// Sets every diagonal term that is zero or negative to 1.0, so that a degree of freedom
// that nothing stiffens takes its load with unit stiffness.
void sky_guard(double* sss, const double* diag, int neq);

// mode 1: factorises sss in place as LDLᵀ; -1 at the first pivot that is not positive
// (with two progress lines; the later columns stay as they were), else 0.
// mode 2: reduces and back-substitutes disp(1..neq) with the factors; 0.
// A divisor below kSkyTiny gives a progress line and a quotient of 0.
int colsol(double* sss, double* disp, const double* diag, int neq, int mode);
