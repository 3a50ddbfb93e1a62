// Allowable moment of a symmetrically reinforced rectangular section (see rc_section.h).
#include "calculation/sections/bars/rc_section.h"

#include <cmath>

namespace {

// The balance values of a section: xnb the neutral axis at which concrete and bars reach
// their allowable stresses together; ps, pf and pz the bar ratios at which the governing
// state changes (bars to concrete, whole section to partial, bars alone to bars with
// concrete).
struct Balance {
  double xnb, ps, pf, pz;
};

Balance balance(double fc, double ft, double d1, double sigma) {
  const double n = kRcsecN;
  Balance b;
  b.xnb = (1 - d1) * n * fc / (n * fc + ft);
  b.ps = (sigma * b.xnb / fc - b.xnb * b.xnb / 2) / ((2 * b.xnb - 1) * n);
  b.pf = (sigma / fc - 0.5) / n;
  b.pz = -(1 - d1) * sigma / ft;
  return b;
}

int32_t undefined(double* xn1, double* r) {
  *xn1 = 0;
  *r = 0;
  return 0;
}

// The bar term of the allowable-moment kernels.
double bar_term_m(double n, double pt, double d1) { return (2 * d1 * d1 - 2 * d1 + 0.5) * n * pt; }

// The bar term of the search kernels.
double bar_term_r(double n, double pt, double d1, double x) {
  return (2 * d1 * d1 + 2 * x * x - 2 * x - 2 * d1 + 1) * n * pt;
}

// The root of the neutral-axis equation, concrete governing: returns w, the discriminant.
double partial_root(double n, double pt, double sigma, double fc, double* x) {
  double u = 2 * n * pt - sigma / fc;
  double w = 2 * n * pt + u * u;
  *x = w >= 0 ? std::sqrt(w) - u : 0;
  return w;
}

// The same with the tension bars governing.
double steel_root(double n, double pt, double sigma, double ft, double d1, double* x) {
  double u = n * sigma / ft + 2 * n * pt;
  double w = 2 * ((1 - d1) * n * sigma / ft + n * pt) + u * u;
  *x = w >= 0 ? std::sqrt(w) - u : 0;
  return w;
}

// Walks that end on a kernel without solution give no moment.
double kernel_r(int32_t (*kernel)(double, double, double, double, double, double*, double*),
                double pt, double sigma, double f, double d1) {
  double xn1, r;
  return kernel(kRcsecN, pt, sigma, f, d1, &xn1, &r) ? r : 0;
}

}  // namespace

int32_t rcsec_m_full(double n, double pt, double sigma, double fc, double d1, double* xn1,
                     double* r) {
  double q = 2 * n * pt + 1 - sigma / fc;
  if (q == 0) return undefined(xn1, r);
  *xn1 = (n * pt + 0.5) / q;
  *r = (bar_term_m(n, pt, d1) + 1.0 / 12) * fc / *xn1;
  return 1;
}

int32_t rcsec_m_partial(double n, double pt, double sigma, double fc, double d1, double* xn1,
                        double* r) {
  if (fc == 0) return undefined(xn1, r);
  double x;
  if (partial_root(n, pt, sigma, fc, &x) < 0) return undefined(xn1, r);
  *xn1 = x;
  *r = (bar_term_m(n, pt, d1) + (3 - 2 * x) * x * x / 12) * fc / x;
  return 1;
}

int32_t rcsec_m_steel(double n, double pt, double sigma, double ft, double d1, double* xn1,
                      double* r) {
  if (ft == 0) return undefined(xn1, r);
  double x;
  if (steel_root(n, pt, sigma, ft, d1, &x) < 0) return undefined(xn1, r);
  *xn1 = x;
  if (1 - d1 == 0)
    *r = 0;
  else
    *r = (bar_term_m(n, pt, d1) + (3 - 2 * x) * x * x / 12) * ft / ((1 - d1 - x) * n);
  return 1;
}

int32_t rcsec_r_full(double n, double pt, double sigma, double fc, double d1, double* xn1,
                     double* r) {
  double q = 2 * n * pt + 1 - sigma / fc;
  if (q >= 0 && q <= 0.000001) q = 0.000001;
  double x = (n * pt + 0.5) / q;
  *xn1 = x;
  *r = (0.5 - x) * sigma + (bar_term_r(n, pt, d1, x) + x * x - x + 1.0 / 3) * fc / x;
  return 1;
}

int32_t rcsec_r_partial(double n, double pt, double sigma, double fc, double d1, double* xn1,
                        double* r) {
  double x;
  if (!(partial_root(n, pt, sigma, fc, &x) > 0)) return undefined(xn1, r);
  *xn1 = x;
  *r = (0.5 - x) * sigma + (bar_term_r(n, pt, d1, x) + x * x * x / 3) * fc / x;
  return 1;
}

int32_t rcsec_r_steel(double n, double pt, double sigma, double ft, double d1, double* xn1,
                      double* r) {
  double x;
  if (!(steel_root(n, pt, sigma, ft, d1, &x) >= 0)) return undefined(xn1, r);
  *xn1 = x;
  if (1 - d1 == 0)
    *r = 0;
  else
    *r = (0.5 - x) * sigma + (bar_term_r(n, pt, d1, x) + x * x * x / 3) * ft / (n * (1 - d1 - x));
  return 1;
}

double rcsec_r_tension(double pt, double sigma, double ft, double d1) {
  return (0.5 - d1) * sigma + (1 - 2 * d1) * ft * pt;
}

double rcsec_allowable_moment(double fc, double ft, double d1, double pt, double t, double l,
                              double n_force) {
  const double n = kRcsecN, pmax = kRcsecPmax;
  if (pt > pmax || fc == 0 || ft == 0) return 0;
  if (!(t * l > 0)) return 0;  // no section
  const double sigma = n_force / (t * l);
  const Balance b = balance(fc, ft, d1, sigma);
  const double sigma_b = ((2 * b.xnb - 1) * n * pmax + b.xnb * b.xnb / 2) * fc / b.xnb;
  const double sigma_t = -ft * pmax / (1 - d1);

  double xn1, r = 0;
  int32_t ok = 1;
  if (sigma >= fc / 2) {
    if (!rcsec_m_full(n, pt, sigma, fc, d1, &xn1, &r)) return 0;
    // Beyond 1.1·fc, or with too few bars for the axis to enter the section, the whole
    // section stays in compression.
    if (!(sigma >= (n * pmax + 0.5) * fc || pt <= b.pf))
      ok = rcsec_m_partial(n, pt, sigma, fc, d1, &xn1, &r);
  } else if (sigma >= b.xnb * fc / 2) {
    ok = rcsec_m_partial(n, pt, sigma, fc, d1, &xn1, &r);
  } else if (sigma < b.xnb * fc / 2) {
    bool tension_side = false;  // the bars alone, or the bars governing
    if (sigma >= 0 && sigma >= sigma_b) {
      if (pt <= b.ps)
        ok = rcsec_m_steel(n, pt, sigma, ft, d1, &xn1, &r);
      else
        ok = rcsec_m_partial(n, pt, sigma, fc, d1, &xn1, &r);
    } else if (sigma >= 0) {
      if (pt <= b.pz)
        r = rcsec_r_tension(pt, sigma, ft, d1);
      else
        ok = rcsec_m_steel(n, pt, sigma, ft, d1, &xn1, &r);
    } else if (sigma >= sigma_b && pt > b.ps) {
      ok = rcsec_m_partial(n, pt, sigma, fc, d1, &xn1, &r);
    } else {
      tension_side = true;
    }
    if (tension_side) {
      if (sigma < sigma_t || pt <= b.pz)
        r = rcsec_r_tension(pt, sigma, ft, d1);
      else
        ok = rcsec_m_steel(n, pt, sigma, ft, d1, &xn1, &r);
    }
  }
  if (!ok) return 0;
  return r < 0 ? 0 : r;
}

double rcsec_required_pt(double fc, double ft, double m_design, double d1, double t, double l,
                         double n_force) {
  if (!(fc > 0) || !(ft > 0) || !(t > 0) || !(l > 0)) return 0;
  const double m = std::fabs(m_design) / (t * l * l);
  const double sigma = n_force / (t * l);
  Balance b = balance(fc, ft, d1, sigma);
  if (2 * b.xnb - 1 >= 0 && 2 * b.xnb - 1 <= 0.000001) b.ps = 0;

  // The state of the section follows from σ alone; within it the bar ratio picks the kernel.
  const int regime = sigma >= fc / 2 ? 0 : sigma >= b.xnb * fc / 2 ? 1 : sigma >= 0 ? 2 : 3;
  double pt = regime == 3 ? -sigma / (2 * ft) : 0;  // a section in tension needs bars for N
  int32_t done = 0, mode = kRcsecModeCoarse;
  while (!done) {
    double r;
    if (regime == 0)
      r = pt < b.pf ? kernel_r(rcsec_r_full, pt, sigma, fc, d1)
                    : kernel_r(rcsec_r_partial, pt, sigma, fc, d1);
    else if (regime == 1)
      r = kernel_r(rcsec_r_partial, pt, sigma, fc, d1);
    else if (regime == 3 && pt < b.pz)
      r = rcsec_r_tension(pt, sigma, ft, d1);
    else
      r = pt < b.ps ? kernel_r(rcsec_r_steel, pt, sigma, ft, d1)
                    : kernel_r(rcsec_r_partial, pt, sigma, fc, d1);
    rcsec_pt_step(m, r, kRcsecPmax, &pt, &done, &mode);
  }
  return pt;
}

void rcsec_pt_step(double m, double r, double pmax, double* pt, int32_t* done, int32_t* mode) {
  if (m > r) {
    if (*mode == kRcsecModeCoarse) {
      *pt += kRcsecCoarse;
      if (*pt > pmax + kRcsecCoarse) *done = 1;
    } else {
      *pt += kRcsecFine;
      if (*pt > pmax) *done = 1;
    }
  } else if (m < r) {
    if (*mode == kRcsecModeCoarse) {
      *pt -= kRcsecCoarse;
      *mode = kRcsecModeFine;
      if (*pt < 0) {
        *pt = 0;
        *done = 1;
      }
    } else {
      *done = 1;
    }
  } else {
    *done = 1;  // m = r, or a value that is not a number, which no walk would change
  }
}
