// Allowable values of prestressed-concrete and steel-pipe pile sections.
#include "calculation/piles/sections/pile_allow.h"

namespace {
constexpr double kKgfCmPerTm = 100000;
}

// Takes the peak of the diagram whatever the pile's real axial force is; the force belonging to
// that peak is computed too, but dropped.
int pile_pc_allow(double d_mm, double sigma_c, double sigma_t, double a, double i, double sigma_e, double& m) {
  const double r = d_mm / 10 / 2;
  double m_peak = 0, n_peak = 0;
  pile_pc_allow_n(r, sigma_t, sigma_c, a, i, sigma_e, m_peak, n_peak);
  m = m_peak / kKgfCmPerTm;
  return 0;
}

double pile_pc_allow_at(double d_mm, double sigma_c, double sigma_t, double a, double i, double sigma_e, double n_max,
                        double n_min) {
  const double r = d_mm / 10 / 2;
  if (!(r > 0) || a == 0) return 0;
  const double compressed = (sigma_c - sigma_e - n_max / a) * i / r;
  const double tensioned = (sigma_t + sigma_e + n_min / a) * i / r;
  const double m = compressed < tensioned ? compressed : tensioned;
  return m > 0 ? m / kKgfCmPerTm : 0;
}

void pile_pc_allow_m(double r, double sigma_t, double sigma_c, double a, double i, double sigma_e, double m,
                     double pair[2]) {
  if (i == 0) {
    pair[0] = pair[1] = 0;
    return;
  }
  // The two bounds close in as m r / i grows and meet at the peak given by pile_pc_allow_n; past
  // it pair[0] exceeds pair[1] and no axial force fits.
  pair[0] = (m * r / i - (sigma_e + sigma_t)) * a;
  pair[1] = (sigma_c - sigma_e - m * r / i) * a;
}

void pile_pc_allow_n(double r, double sigma_t, double sigma_c, double a, double i, double sigma_e, double& m_peak,
                     double& n_peak) {
  if (!(r > 0)) {  // a section without radius has no diagram
    m_peak = n_peak = 0;
    return;
  }
  m_peak = i / (2 * r) * (sigma_c + sigma_t);
  n_peak = a / 2 * (sigma_c - sigma_t - 2 * sigma_e);
}

int pile_pipe_allow(double d_mm, double t_mm, const double corrosion_mm[2], double f_c, double f_b, double f,
                    double& m1, double& m2) {
  const double d = d_mm / 10, t = t_mm / 10;
  const double corrosion[2] = {corrosion_mm[0] / 10, corrosion_mm[1] / 10};
  // The extreme fibre lies on the corroded surface, so y loses the same outer allowance as ic.
  const double y = d / 2 - corrosion[0];
  double a, ac, i, ic, m_a, pair[2];
  pile_pipe_section(d, t, corrosion, a, ac, i, ic);
  pile_pipe_allow_m(f_c, f_b, ac, ic, y, m_a, pair);
  // m1 is stored before the second kernel call, which overwrites m_a and pair.
  m1 = m_a / kKgfCmPerTm;
  pile_pipe_allow_m2(f, ac, ic, y, m_a, pair);
  m2 = m_a / kKgfCmPerTm;
  return 0;
}

void pile_pipe_section(double d, double t, const double corrosion[2], double& a, double& a_corroded, double& i,
                       double& i_corroded) {
  const double pi = kPipePi;
  const double in = d - 2 * t;
  // An allowance counts twice on a diameter: d 50, t 0.9 and allowances 0.1 and 0 give 49.8
  // outside and 48.2 inside. Together they must stay below t, or the remaining area is zero or
  // negative.
  const double out_c = d - 2 * corrosion[0], in_c = d - 2 * t + 2 * corrosion[1];
  a = pi / 4 * (d * d - in * in);
  i = pi / 64 * (d * d * d * d - in * in * in * in);
  a_corroded = pi / 4 * (out_c * out_c - in_c * in_c);
  i_corroded = pi / 64 * (out_c * out_c * out_c * out_c - in_c * in_c * in_c * in_c);
}

void pile_pipe_allow_m(double f_c, double f_b, double a, double i, double y, double& m_a, double pair[2]) {
  const bool none = i == 0 || f_b == 0;
  pair[0] = none ? 0 : -f_b * a;
  pair[1] = none ? 0 : f_c * a;
  m_a = y == 0 ? 0 : f_b * i / y;
}

void pile_pipe_allow_m2(double f, double a, double i, double y, double& m_a, double pair[2]) {
  pair[0] = i == 0 || f == 0 ? 0 : -f * a;
  pair[1] = i == 0 ? 0 : f * a;
  m_a = y == 0 ? 0 : f * i / y;
}
