// Required bar ratio of circular pile sections: the ring kernels, the regime choice and the
// four solvers.
#include "calculation/piles/sections/pilesec_ring.h"

#include <cmath>

#include "calculation/sections/bars/bar_tables.h"

namespace {

constexpr double kPi = kRingPi;
constexpr double kElevenTwelfths = 1.0833333333333333;
constexpr int kRcMomentSteps = 100;  // halvings of the allowable-moment angle search

// Axial sum of concrete and bars for a linear stress that is zero at r cos(th); the bars are
// smeared into a ring of ratio pg. At th = pi it becomes pi (1 + n pg), the fully compressed
// section.
double bracket_b(const RcRingSection& g, double th, double pg) {
  const double c = std::cos(th);
  return std::sin(th) / 3 * (c * c + 2) - th * c - g.n * kPi * pg * c;
}
// The matching moment sum, taken about the neutral axis; mu_c and mu_s add cos(th) * nu to move it
// to the centre of the section.
double bracket_c(const RcRingSection& g, double th, double pg) {
  const double c = std::cos(th), s = std::sin(th);
  return (c * c + 0.25) * th - c * s * (c * c / 6 + kElevenTwelfths) + g.n * kPi * pg * (g.rho * g.rho / 2 + c * c);
}
// Scales the sum so that the concrete edge, 1 - cos(th) from the neutral axis, is at fc. nu_s
// instead puts the outermost bar, rho + cos(th) away, at ft. Both read g.pg, so the ratio must be
// stored before an angle is sought.
double nu_c(const RcRingSection& g, double th) { return g.fc / (1 - std::cos(th)) * bracket_b(g, th, g.pg); }
double nu_s(const RcRingSection& g, double th) {
  return g.ft / ((g.rho + std::cos(th)) * g.n) * bracket_b(g, th, g.pg);
}
double mu_c(const RcRingSection& g, double th) {
  return g.fc / (1 - std::cos(th)) * bracket_c(g, th, g.pg) + std::cos(th) * g.nu;
}
double mu_s(const RcRingSection& g, double th) {
  return g.ft / ((g.rho + std::cos(th)) * g.n) * bracket_c(g, th, g.pg) + std::cos(th) * g.nu;
}

// Bisection of the angle to the axial force: ends at the tolerance, or when the bracket no
// longer narrows or after max_steps, keeping the last angle.
template <typename F>
double angle_for(const RcRingSection& g, double lo, double hi, F nu_at, int max_steps = kRingMaxSteps) {
  // nu is N / r2, so this stops within 10 units of axial force; a radius of 50 gives 0.004.
  const double tol = 10 / g.r2;
  double th = lo + (hi - lo) / 2;
  for (int i = 0; i < max_steps; ++i) {
    th = lo + (hi - lo) / 2;
    const double v = nu_at(g, th);
    if (std::fabs(g.nu - v) <= tol || th == lo || th == hi) break;
    // Relies on nu rising with the angle, as more of the section is compressed.
    if (g.nu < v)
      hi = th;
    else
      lo = th;
  }
  return th;
}

double comp_moment(const RcRingSection& g, double pg) {
  const double a = g.n * pg + 1;
  // k is the neutral-axis depth from the compressed edge in radii, for a section compressed
  // throughout. With pg 0 and nu = pi fc / 2, k is 2, the far edge, and the moment is pi fc / 8,
  // the same as mu_half. nu must stay below pi fc a, where k has no finite value.
  const double k = a / (a - g.nu / (kPi * g.fc));
  return g.fc / k * ((2 * g.n * pg * g.rho * g.rho + 1) * kPi / 4 + a * kPi * (k - 1) * (k - 1)) - (k - 1) * g.nu;
}
double conc_moment(RcRingSection& g, double pg) {
  // The trial ratio is left in g, because the kernels read it there; the solvers store the final
  // one through keep.
  g.pg = pg;
  double th;
  pilesec_ring_nm1(g, g.theta_b, kPi, th);
  return mu_c(g, th);
}
double steel_moment(RcRingSection& g, double pg) {
  g.pg = pg;
  double th;
  pilesec_ring_nm2(g, 0, g.theta_b, th);
  return mu_s(g, th);
}

void keep(RcRingSection& g, double pg) { g.pg = pg < 0 ? 0 : pg; }

// False position between two ratios; the moment rises with the ratio.
template <typename F>
int false_position(RcRingSection& g, double lo, double hi, F moment) {
  const double tol = 1000 / g.r3;
  double m_lo = moment(g, lo), m_hi = moment(g, hi);
  // Even the largest ratio falls short; 2 tells the caller that no bar ratio will do.
  if (g.mu > m_hi) return 2;
  double pg = lo;
  for (int i = 0; i < kRingMaxSteps; ++i) {
    // Equal end moments would divide by zero in the interpolation, so the last ratio is kept.
    if (m_hi == m_lo) break;
    // With ratios 0 and 0.04 giving moments 10 and 50, a target of 20 yields 0.01.
    pg = lo + (g.mu - m_lo) * (hi - lo) / (m_hi - m_lo);
    const double m = moment(g, pg);
    if (std::fabs(m - g.mu) < tol || pg == lo || pg == hi) break;
    if (g.mu > m) {
      lo = pg;
      m_lo = m;
    } else {
      hi = pg;
      m_hi = m;
    }
  }
  keep(g, pg);
  return 0;
}

// The ratio at which the balanced angle carries nu.
double balanced_ratio(const RcRingSection& g) {
  // Solves nu_c at theta_b for pg: nu_b0 gives 0 and nu_b1 gives pg_max. cos_b must not be 0.
  return (g.b0 - g.nu * (1 - g.cos_b) / g.fc) / (g.n * kPi * g.cos_b);
}

}  // namespace

int pilesec_ring_nm1(const RcRingSection& ring, double lo, double hi, double& theta) {
  theta = angle_for(ring, lo, hi, nu_c);
  return 0;
}

int pilesec_ring_nm2(const RcRingSection& ring, double lo, double hi, double& theta) {
  theta = angle_for(ring, lo, hi, nu_s);
  return 0;
}

int pilesec_ratio_comp(RcRingSection& g) {
  const double tol = 1000 / g.r3;
  // Up to nu_full the upper end is the ratio at which the far edge is just free of stress; it runs
  // from 0 at nu_half to pg_max at nu_full. pilesec_ratio_conc starts from the same ratio, so the
  // two solvers meet there.
  double lo = 0, hi = g.nu <= g.nu_full ? (2 * g.nu / (kPi * g.fc) - 1) / g.n : g.pg_max;
  if (g.mu > comp_moment(g, hi)) return 2;
  double pg = lo;
  for (int i = 0; i < kRingMaxSteps; ++i) {
    pg = (lo + hi) / 2;
    const double m = comp_moment(g, pg);
    if (std::fabs(m - g.mu) < tol || pg == lo || pg == hi) break;
    if (g.mu > m)
      lo = pg;
    else
      hi = pg;
  }
  keep(g, pg);
  return 0;
}

int pilesec_ratio_conc(RcRingSection& g) {
  double lo = 0;
  if (g.nu <= g.nu_b0)
    lo = balanced_ratio(g);
  else if (g.nu >= g.nu_half)
    lo = (2 * g.nu / (kPi * g.fc) - 1) / g.n;
  return false_position(g, lo, g.pg_max, conc_moment);
}

int pilesec_ratio_steel(RcRingSection& g) {
  // Under tension, the least ratio whose bars carry nu with the neutral axis on the edge of the
  // section; nu_t gives pg_max.
  const double lo = g.nu < 0 ? -g.nu * (g.rho + 1) / (kPi * g.ft) : 0;
  const double hi = g.nu >= g.nu_b1 ? balanced_ratio(g) : g.pg_max;
  return false_position(g, lo, hi, steel_moment);
}

int pilesec_ratio_tension(RcRingSection& g) {
  if (g.nu > g.nu_t || g.mu <= (g.ft * kPi * g.pg_max + g.nu) * g.rho / 2) {
    // The bars act alone here, so mu = (pi ft pg + nu) rho / 2 is turned round for pg. With rho
    // 0.8, mu 8 and nu -20, the moment and the tension each add 20 / (pi ft).
    keep(g, (2 * g.mu / g.rho - g.nu) / (g.ft * kPi));
    return 0;
  }
  return 2;
}

// Needs r, rs, n, fc and ft. It derives the corner points in nu and mu that both pilesec_rc_moment
// and pilesec_ring_ratio use to choose a regime.
void pilesec_ring_setup(RcRingSection& g) {
  g.r2 = g.r * g.r;
  g.r3 = g.r2 * g.r;
  g.rho = g.rs / g.r;
  g.pg_max = kRingPgMax;
  const double fc = g.fc, ft = g.ft, n = g.n, rho = g.rho, pgm = g.pg_max;
  // Cosine of the balanced angle, where concrete reaches fc and the outermost bar ft together. For
  // fc 100, ft 3000, n 15 and rho 0.8 it is 1 - 100 * 1.8 / 300 = 0.4.
  const double e = 1 - fc * (rho + 1) / (fc + ft / n);
  const double s2 = 1 - e * e;
  const double s = s2 < 1e-7 ? 0 : std::sqrt(s2);
  g.cos_b = e;
  g.sin_b = s;
  g.theta_b = e == 0 ? 1.570796327 : e > 0 ? std::atan(s / e) : kPi - std::atan(s / std::fabs(e));
  g.b0 = s / 3 * (e * e + 2) - e * g.theta_b;
  g.c0 = g.theta_b * (e * e + 0.25) - e * s * (e * e / 6 + kElevenTwelfths);
  // The half and full points have the far edge just unstressed, b0 and b1 lie at the balanced
  // angle, each pair without bars and with pg_max; the t point has the neutral axis on the edge
  // with pg_max.
  g.nu_half = kPi * fc / 2;
  g.mu_half = kPi * fc / 8;
  g.nu_full = kPi * fc * (n * pgm + 1) / 2;
  g.mu_full = kPi * fc * (2 * n * pgm * rho * rho + 1) / 8;
  g.nu_b0 = fc / (1 - e) * g.b0;
  g.mu_b0 = fc / (1 - e) * g.c0 + e * g.nu_b0;
  g.nu_b1 = fc / (1 - e) * (g.b0 - e * n * pgm * kPi);
  g.mu_b1 = fc / (1 - e) * (g.c0 + pgm * n * kPi * (rho * rho / 2 + e * e)) + e * g.nu_b1;
  g.nu_t = -ft * pgm * kPi / (rho + 1);
  g.mu_t = ft * pgm * kPi * (rho * rho / 2 + 1) / (rho + 1) + g.nu_t;
}

namespace {

// A ring section of diameter d with its bars dt inside the surface under n_force.
RcRingSection ring_of(double d, double dt, double n, double fc, double ft, double n_force) {
  RcRingSection g{};
  g.n = n;
  g.fc = fc;
  g.ft = ft;
  g.r = d / 2;
  g.rs = g.r - dt;
  g.r2 = g.r * g.r;
  g.r3 = g.r2 * g.r;
  g.nu = n_force / g.r2;
  return g;
}

}  // namespace

int pilesec_rc_moment(double d, double dt, double n, double fc, double ft, double n_force, double as, double& m) {
  if (d < 0.0001) return -1;
  RcRingSection g = ring_of(d, dt, n, fc, ft, n_force);
  pilesec_ring_setup(g);
  g.pg = as / (kPi * g.r2);
  const double nu = g.nu, pg = g.pg;
  double mu = 0;
  // The same regimes as in pilesec_ring_ratio, but told apart by the given bar ratio instead of
  // the moment: full compression, concrete at fc, bars alone, then bars at ft with some concrete
  // compressed.
  if (nu >= g.nu_full || (nu >= g.nu_half && pg <= (2 * nu / (kPi * fc) - 1) / n)) {
    mu = comp_moment(g, pg);
  } else if (nu >= g.nu_half || nu > g.nu_b0 || (nu >= g.nu_b1 && pg >= balanced_ratio(g))) {
    mu = mu_c(g, angle_for(g, g.theta_b, kPi, nu_c, kRcMomentSteps));
  } else if (nu < 0 && pg <= -(g.rho + 1) * nu / (kPi * ft)) {
    mu = g.rho * (kPi * ft * pg + nu) / 2;
  } else if (nu > g.nu_t) {
    mu = mu_s(g, angle_for(g, 0, g.theta_b, nu_s, kRcMomentSteps));
  }
  // Beyond the steel-governed range the bars cannot hold the tension: no moment remains.
  m = (mu > 0 ? mu : 0) * g.r3;  // a section without strength gives no number: 0
  return 0;
}

int pilesec_ring_ratio(double d, double dt, double n, double fc, double ft, double n_force, double m, int bar_kind,
                       int bar_size, double pg_min, double& pg, double& as, int& count) {
  if (d < 0.0001) return -1;
  RcRingSection g = ring_of(d, dt, n, fc, ft, n_force);
  g.mu = m / g.r3;
  g.pg_max = kRingPgMax;
  const double nu_max = (n * kRingPgMax + 1) * kPi * fc;
  const double nu_min = -kRingPgMax * kPi * ft;
  // state is 0 while a ratio is still to be found, 1 when concrete alone suffices and 2 when no
  // ratio up to the maximum does.
  int state = g.nu > nu_max || g.nu < nu_min ? 2 : 0;

  if (state != 2) {
    pilesec_ring_setup(g);
    // Only compression is tested, as the concrete takes no tension.
    if (g.nu > 0) {  // can the concrete alone carry the forces?
      double mu0;
      g.pg = 0;
      if (g.nu >= g.nu_half) {
        // comp_moment without bars in short form: pi fc / 8 at nu_half, falling to 0 at nu = pi
        // fc.
        mu0 = (kPi * fc - g.nu) / 4;
      } else if (g.nu >= g.nu_b0) {
        double th;
        pilesec_ring_nm1(g, g.theta_b, kPi, th);
        mu0 = mu_c(g, th);
      } else {
        double th;
        pilesec_ring_nm2(g, 0, g.theta_b, th);
        mu0 = mu_s(g, th);
      }
      if (g.mu < mu0) state = 1;
    }
  }
  if (state == 0) {
    const double nu = g.nu, mu = g.mu;
    if (nu >= g.nu_full) {
      state = pilesec_ratio_comp(g);
    } else if (nu >= g.nu_half) {
      // At a given angle nu and mu are both linear in pg, so this straight line is the exact
      // border; above it part of the section leaves compression. The balanced and tension borders
      // below work alike.
      const double mu_lim = g.mu_half + (nu - g.nu_half) * (g.mu_full - g.mu_half) / (g.nu_full - g.nu_half);
      state = mu > mu_lim ? pilesec_ratio_conc(g) : pilesec_ratio_comp(g);
    } else if (nu > g.nu_b0) {
      state = pilesec_ratio_conc(g);
    } else if (nu >= g.nu_b1 && mu >= g.mu_b0 + (nu - g.nu_b0) * (g.mu_b1 - g.mu_b0) / (g.nu_b1 - g.nu_b0)) {
      state = pilesec_ratio_conc(g);
    } else if (nu >= 0 || mu > nu * g.mu_t / g.nu_t) {
      state = nu > g.nu_t ? pilesec_ratio_steel(g) : 2;
    } else {
      state = pilesec_ratio_tension(g);
    }
  }

  double p = state == 1 ? 0 : state == 2 ? kRingPgOver : g.pg;
  const double rounded = round_digits(p, 5, 5);
  // Rounding must not lower the ratio: if 0.012342 is rounded to 0.01234, 0.01235 is used.
  p = p > rounded ? rounded + 0.00001 : rounded;
  const double area = kPi * g.r2 * p;
  as = area;
  // as keeps the calculated area, while pg and the bar count are raised to the minimum ratio, so
  // as can be smaller than pg implies.
  double count_area = area;
  const double floor_pg = pg_min < kRingPgMinFloor ? kRingPgMinFloor : pg_min;
  if (p < floor_pg) {
    p = floor_pg;
    count_area = kPi * g.r2 * floor_pg;
  }
  int bars = bar_kind == kRingRoundBars ? rbar_count_round(count_area, bar_size) : rbar_count(count_area, bar_size);
  if (bars <= 5) bars = kRingMinBars;
  pg = p;
  count = bars;
  // The outputs are filled on this -1 too; only the early return for a tiny diameter leaves them
  // untouched.
  return state == 2 ? -1 : 0;
}
