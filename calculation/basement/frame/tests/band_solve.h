// The two solutions of a band system that the tests and the benchmark compare: the frame
// solver's skyline routines, element by element as the solver assembles a frame, and
// LAPACK's banded Cholesky solver.
#pragma once

#include <lapacke.h>

#include <cstdint>
#include <vector>

#include "calculation/basement/frame/frm_skyline.h"
#include "calculation/basement/frame/tests/band_system.h"

namespace frame_test {

// Work arrays of the skyline solution, kept between runs.
struct SkylineWork {
  std::vector<double> colh, diag, sss;
  size_t nterm = 0;
  int32_t maxh = 0;
};

// Solves by column heights, assembly of 1 × 1 diagonal and 2 × 2 coupling elements, the
// guard and colsol; x[1..n] gets the solution. The colsol result.
inline int skyline_solve(const BandSystem& a, SkylineWork& w, std::vector<double>& x) {
  int n = a.n;
  w.colh.assign(n + 1, 0.0);
  w.diag.assign(n + 2, 0.0);
  for (int j = 1; j <= n; j++)
    for (int k = 1; k <= a.kd && j + k <= n; k++) {
      int32_t pair[2] = {j, j + k};
      sky_column_heights(pair, 2, n, w.colh.data());
    }
  sky_diagonals(w.colh.data(), n, w.diag.data(), &w.nterm, &w.maxh);
  w.sss.assign(w.nterm + 1, 0.0);
  for (int j = 1; j <= n; j++) {
    int32_t one[1] = {j};
    sky_assemble(&a.diagonal[j], one, 1, w.sss.data(), w.diag.data(), n);
    for (int k = 1; k <= a.kd && j + k <= n; k++) {
      double v = a.entry(j, k);
      double m[4] = {0.0, v, v, 0.0};
      int32_t pair[2] = {j, j + k};
      sky_assemble(m, pair, 2, w.sss.data(), w.diag.data(), n);
    }
  }
  sky_guard(w.sss.data(), w.diag.data(), n);
  int rc = colsol(w.sss.data(), nullptr, w.diag.data(), n, 1);
  x = a.rhs;
  if (rc == 0) colsol(w.sss.data(), x.data(), w.diag.data(), n, 2);
  return rc;
}

// Solves with LAPACKE_dpbsv; x[1..n] gets the solution. LAPACK's info.
inline int lapack_solve(const BandSystem& a, std::vector<double>& ab, std::vector<double>& x) {
  a.to_lapack(ab);
  x = a.rhs;
  return LAPACKE_dpbsv(LAPACK_COL_MAJOR, 'U', a.n, a.kd, 1, ab.data(), a.kd + 1, x.data() + 1, a.n);
}

}  // namespace frame_test
