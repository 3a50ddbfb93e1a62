// A symmetric positive-definite band system for checking the skyline solver: n equations,
// half-bandwidth kd, off-diagonal entries from a fixed seed and a diagonal that dominates.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace frame_test {

struct BandSystem {
  int n, kd;
  std::vector<double> diagonal;  // diagonal[j], j = 1..n
  std::vector<double> upper;     // upper[(j - 1)·kd + (k - 1)]: entry (j, j + k), 0 past n
  std::vector<double> rhs;       // rhs[i], i = 1..n

  BandSystem(int n_, int kd_, unsigned seed)
      : n(n_), kd(kd_), diagonal(n_ + 1, 1.0), upper(static_cast<size_t>(n_) * kd_), rhs(n_ + 1) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int j = 1; j <= n; j++)
      for (int k = 1; k <= kd; k++) {
        double v = j + k <= n ? u(gen) : 0.0;
        upper[(j - 1) * kd + (k - 1)] = v;
        diagonal[j] += std::fabs(v);
        if (j + k <= n) diagonal[j + k] += std::fabs(v);
      }
    rhs[0] = 0.0;
    for (int i = 1; i <= n; i++) rhs[i] = u(gen);
  }
  double entry(int j, int k) const { return upper[(j - 1) * kd + (k - 1)]; }

  // LAPACK's upper band storage, column-major: (i, j) at row kd + i − j of column j.
  void to_lapack(std::vector<double>& ab) const {
    int ldab = kd + 1;
    ab.assign(static_cast<size_t>(ldab) * n, 0.0);
    for (int j = 1; j <= n; j++) {
      ab[(j - 1) * ldab + kd] = diagonal[j];
      for (int k = 1; k <= kd && j + k <= n; k++) ab[(j + k - 1) * ldab + kd - k] = entry(j, k);
    }
  }

  // ‖A·x − rhs‖∞ / ‖rhs‖∞ for x[1..n].
  double residual(const std::vector<double>& x) const {
    std::vector<double> ax(n + 1, 0.0);
    for (int j = 1; j <= n; j++) {
      ax[j] += diagonal[j] * x[j];
      for (int k = 1; k <= kd && j + k <= n; k++) {
        ax[j] += entry(j, k) * x[j + k];
        ax[j + k] += entry(j, k) * x[j];
      }
    }
    double r = 0.0, b = 0.0;
    for (int i = 1; i <= n; i++) {
      r = std::max(r, std::fabs(ax[i] - rhs[i]));
      b = std::max(b, std::fabs(rhs[i]));
    }
    return r / b;
  }
};

}  // namespace frame_test
