// Composite-section neutral-axis search.
#include "calculation/piles/sections/pilesec_sc.h"

#include <algorithm>
#include <cmath>

namespace {

// Computes what a steel pipe lined with concrete carries at its allowable stresses by bisecting
// the neutral-axis angle. pilesec_sc_load fills the single g_sc; pilesec_na_bisect derives ratios
// and angles from it and passes trial angles to pilesec_sc_state, which tries pilesec_root1 and
// pilesec_root2 before its own formulas. The resulting N and M stay in g_sc, so a caller must read
// them before the next search overwrites them. pilesec_nm_curve loads once and then changes only
// the target force.
ScSection g_sc;

constexpr int kAngleRounds = 30;
constexpr int kRootHalvings = 30;
// Absolute tolerance, in kgf when the axial force is matched and in kgf cm when the moment is.
constexpr double kPilesecScMatch = 0.1;
constexpr double kRetryStep = 20000;
constexpr double kPilesecScKgfCmPerTm = 100000;

double value_of(int type) { return type == 1 ? g_sc.nn : g_sc.mm; }
double target_of(int type) { return type == 1 ? g_sc.nt : g_sc.target_m; }

// NaN fails both comparisons, so it is refused too.
bool cosine(double x) { return x >= -1 && x <= 1; }

// Derives the section's ratios and angles. False for section data no evaluation can use.
bool derive() {
  ScSection& s = g_sc;
  if (!(s.rc > 0) || !(s.ri > 0) || !(s.rs > 0)) return false;
  s.n = s.es / s.ec;
  s.as = kSecPi * ((s.rc + s.tsp) * (s.rc + s.tsp) - s.rc * s.rc);
  s.eps_c = s.fc / s.ec;
  s.eps_st = s.fst / s.es;
  s.eps_sc = s.fsc / s.es;
  s.xb = s.rs - (s.rs + s.rc) * s.eps_st / (s.eps_c + s.eps_st);
  // theta_1 is the axis angle at which the concrete edge and the tension steel reach their limits
  // together, theta_2 the one at which the steel reaches both of its own. Equal steel strains give
  // c2 = 0 and theta_2 = pi/2.
  const double c1 = (s.eps_st - (s.rs / s.rc) * s.eps_c) / (s.eps_st + s.eps_c);
  const double c2 = (s.eps_st - s.eps_sc) / (s.eps_st + s.eps_sc);
  if (!cosine(s.xb / s.rc) || !cosine(c1) || !cosine(c2)) return false;
  s.theta_b = std::acos(s.xb / s.rc);
  s.theta_1 = std::acos(c1);
  s.theta_2 = std::acos(c2);
  return true;
}

void clear_evaluation() {
  g_sc.n_c = g_sc.n_s = g_sc.m_c = g_sc.m_s = g_sc.nn = g_sc.mm = g_sc.sigma = 0;
}

}  // namespace

ScSection& pilesec_sc_section() { return g_sc; }
void pilesec_sc_reset() { g_sc = ScSection{}; }

void pilesec_sc_load(double d, double ts, double t, double nt, double ec, double es, double fc, double fst, double fsc,
                     double c_mm) {
  ScSection& s = g_sc;
  s = ScSection{};
  s.d = d;
  s.ts = ts;
  s.t = t;
  s.nt = nt;
  s.ec = ec;
  s.es = es;
  s.fc = fc;
  s.fst = fst;
  s.fsc = fsc;
  s.c = c_mm / 10;
  // With d 50, t 6 and c 0.1, ri = 24.9 - 5.9 = 19, the same as 25 - 6: the allowance is taken
  // from the outside only and leaves rc and ri unchanged.
  s.dp = d - 2 * s.c;
  s.tsp = ts - s.c;
  s.tp = t - s.c;
  s.rc = s.dp / 2 - s.tsp;
  s.ri = s.dp / 2 - s.tp;
  s.rs = s.dp / 2 - s.tsp / 2;
}

int pilesec_root1(int type) {
  ScSection& s = g_sc;
  double lo = 0, hi = 1;
  const double sigma = s.fst;
  for (int i = 0; i < kRootHalvings; ++i) {
    // k is the stress at the concrete edge as a share of fst at the far steel: 1 is uniform
    // tension, 0 puts the axis on that edge. N and M both fall as k grows, so a value that is too
    // low moves hi.
    const double k = (lo + hi) / 2;
    s.sigma = sigma;
    s.n_s = (k * s.rs + s.rc) * s.as * sigma / (s.rs + s.rc);
    s.m_s = -(1 - k) * s.rs * s.rs * s.as * sigma / (2 * (s.rc + s.rs));
    s.n_c = s.m_c = 0;
    s.nn = -s.n_s;
    s.mm = -s.m_s;
    const double v = value_of(type), target = target_of(type);
    if (std::fabs(target - v) <= kPilesecScMatch) return 1;
    if (v <= target)
      hi = k;
    else
      lo = k;
  }
  return 0;
}

int pilesec_root2(int type) {
  ScSection& s = g_sc;
  double lo = 0, hi = 1;
  const double q = s.ri / s.rc;
  for (int i = 0; i < kRootHalvings; ++i) {
    const double k = (lo + hi) / 2;
    // If the steel's compression limit comes first, the concrete edge stress is chosen so that the
    // strain at rs equals eps_sc; at k = 1 this is ec * eps_sc.
    const double sigma =
        s.theta_1 <= s.theta_2 ? s.fc : 2 * s.rc * s.ec * s.eps_sc / ((1 - k) * s.rs + (1 + k) * s.rc);
    s.sigma = sigma;
    s.n_c = (s.rc * s.rc - s.ri * s.ri) * (k + 1) * kSecPi * sigma / 2;
    s.n_s = -(k + 1) * s.as * s.n * sigma / 2;
    s.m_c = (1 - q * q * q * q) * s.rc * s.rc * s.rc * (1 - k) * kSecPi * sigma / 8;
    s.m_s = -s.rs * s.rs * (1 - k) * s.as * s.n * sigma / (4 * s.rc);
    s.nn = s.n_c - s.n_s;
    s.mm = s.m_c - s.m_s;
    const double v = value_of(type), target = target_of(type);
    if (std::fabs(target - v) <= kPilesecScMatch) return k > 0 ? 1 : 0;
    // Here the axial force grows with k, so the branches are the reverse of those in
    // pilesec_root1.
    if (v <= target)
      lo = k;
    else
      hi = k;
  }
  return 0;
}

int pilesec_sc_state(int type, double theta) {
  ScSection& s = g_sc;
  s.theta_b = std::acos(s.xb / s.rc);
  clear_evaluation();
  s.state = kScNone;
  // Neither root search uses theta, so a match holds for any angle. Both need the fields set by
  // derive().
  if (pilesec_root1(type)) {
    s.state = kScSteelAlone;
    return 0;
  }
  // A failed root search leaves its last trial values behind.
  clear_evaluation();
  if (pilesec_root2(type)) {
    s.state = s.theta_1 <= s.theta_2 ? kScWholeConcrete : kScWholeSteelC;
    return 0;
  }
  clear_evaluation();

  const double c = s.rc * std::cos(theta);
  // The formulas below need the axis to cross the bore. With ri = 0.75 rc, angles under acos(0.75)
  // = 0.72 return -1 and the caller raises its lower bound.
  if (c > 0 && c > s.ri) return -1;
  if (c < 0 && -c > s.ri) return -2;
  const double ti = std::acos(std::clamp(c / s.ri, -1.0, 1.0));
  const double q = s.ri / s.rc;
  const double ct = std::cos(theta), st = std::sin(theta);
  const double cti = std::cos(ti), sti = std::sin(ti);
  // Each factor is the compressed segment of a full disc of radius rc minus that of the bore,
  // scaled by powers of q.
  const double f1 = (st * st * st / 3 - (theta - ct * st) * ct / 2) -
                    q * q * (q * sti * sti * sti / 3 - (ti - cti * sti) * ct / 2);
  const double f2 = (theta / 8 - std::sin(4 * theta) / 32 - st * st * st * ct / 3) -
                    q * q * q * ((ti / 8 - std::sin(4 * ti) / 32) * q - sti * sti * sti * ct / 3);
  const double rc2 = s.rc * s.rc, rc3 = rc2 * s.rc;
  const double theta_g = std::min(s.theta_1, s.theta_2);
  if (theta > 0 && theta <= theta_g) {
    s.state = kScInsideSteel;
    const double sigma = s.fst, k = ct + s.rs / s.rc;
    s.sigma = sigma;
    s.n_c = (sigma / s.n) * 2 * rc2 / k * f1;
    // The mean stress of the thin ring is the stress at its centre, so at theta = pi/2 the two
    // halves cancel and n_s is 0.
    s.n_s = ct * s.as * sigma / k;
    s.m_c = (sigma / s.n) * 2 * rc3 / k * f2;
    s.m_s = -s.rs * s.rs * s.as * sigma / (2 * (ct * s.rc + s.rs));
  } else if (theta > theta_g && theta <= kSecPi) {
    double sigma;
    if (s.theta_1 <= s.theta_2) {
      s.state = kScInsideConcrete;
      sigma = s.fc;
    } else {
      s.state = kScInsideSteelC;
      sigma = (s.rc - ct * s.rc) / (s.rs - ct * s.rc) * s.ec * s.eps_sc;
    }
    s.sigma = sigma;
    s.n_c = 2 * rc2 * sigma / (1 - ct) * f1;
    s.n_s = ct * s.as * s.n * sigma / (1 - ct);
    s.m_c = 2 * rc3 * sigma / (1 - ct) * f2;
    s.m_s = -s.rs * s.rs * s.as * s.n * sigma / ((1 - ct) * 2 * s.rc);
  }
  // Steel terms count tension as positive, hence the subtraction; m_s is negative and so adds to
  // the moment.
  s.nn = s.n_c - s.n_s;
  s.mm = s.m_c - s.m_s;
  return 0;
}

int pilesec_na_bisect(int type) {
  ScSection& s = g_sc;
  // Must precede derive(), which divides by these moduli and strains.
  if (s.fsc == 0 || s.fst == 0 || s.fc == 0 || s.es == 0 || s.ec == 0) return -1;
  if (type == 2) s.target_m = 0;
  if (!derive()) return -1;
  double lo = 0, hi = kSecPi;
  for (int i = 0; i < kAngleRounds; ++i) {
    const double theta = (lo + hi) / 2;
    const int r = pilesec_sc_state(type, theta);
    if (r == -1) {
      lo = theta;
      continue;
    }
    if (r == -2) {
      hi = theta;
      continue;
    }
    // A larger angle puts more of the section in compression and raises N, so a shortfall moves lo
    // up.
    const double diff = target_of(type) - value_of(type);
    if (std::fabs(diff) <= kPilesecScMatch || s.state == kScSteelAlone || s.state == kScWholeConcrete ||
        s.state == kScWholeSteelC)
      return s.state != kScNone ? 0 : -1;
    if (diff > kPilesecScMatch)
      lo = theta;
    else
      hi = theta;
  }
  return -1;
}

int pilesec_sc_moment(int type, double d, double ts, double t, double nt, double ec, double es, double fc, double fst,
                      double fsc, double c_mm, double& out) {
  pilesec_sc_load(d, ts, t, nt, ec, es, fc, fst, fsc, c_mm);
  auto result = [type] { return type == 1 ? g_sc.mm : g_sc.nn; };
  if (pilesec_na_bisect(type) == 0) {
    out = result();
    return 0;
  }
  // For nt = 100000 the first pass averages the moments at 80000 and 120000; if either fails, the
  // second uses 60000 and 140000.
  for (int i = 1; i <= 2; ++i) {
    g_sc.nt = nt - kRetryStep * i;
    if (pilesec_na_bisect(type) != 0) continue;
    const double below = result();
    // Written before the upper search, so out can hold this one-sided value even when -1 is
    // returned.
    out = below;
    g_sc.nt = nt + kRetryStep * i;
    if (pilesec_na_bisect(type) != 0) continue;
    out = (below + result()) / 2;
    return 0;
  }
  g_sc.nt = nt;
  return -1;
}

int pilesec_sc_allow(double d, double ts, double t, double nt, double ec, double es, double fc, double fst, double fsc,
                     double c_mm, double& m) {
  // Stays 0 if no search succeeds, since the return code is not looked at.
  double moment = 0;
  pilesec_sc_moment(1, d, ts, t, nt, ec, es, fc, fst, fsc, c_mm, moment);
  m = moment / kPilesecScKgfCmPerTm;
  return 1;
}

namespace {

constexpr int kCurveMisses = 10;   // misses in a row that end the sweep
constexpr int kCurveHalvings = 5;  // halvings of each refinement

struct CurveSteps {
  double d_max;  // cm
  int step, upper;  // t
};
constexpr CurveSteps kCurveSteps[] = {{37, 25, 400},   {45, 20, 600},   {55, 100, 900},
                                      {65, 100, 1100}, {75, 100, 1500}, {85, 100, 2000}};
constexpr CurveSteps kCurveStepsLarger = {0, 20, 500};

// Moment (t m) at the axial force n (t) on the loaded section; 0 when not found.
int moment_at(double n, double& m) {
  g_sc.nt = n * 1000;
  const int r = pilesec_na_bisect(1);
  m = r == 0 ? g_sc.mm / kPilesecScKgfCmPerTm : 0;
  return r;
}

}  // namespace

int pilesec_nm_curve(double d, double ts, double t, double n, double ec, double es, double fc, double fst,
                     double fsc, PileNmCurve& curve) {
  curve = PileNmCurve{};
  curve.d = d;
  curve.t = ts;
  CurveSteps steps = kCurveStepsLarger;
  // The first row whose d_max is not below d applies: d 40 takes the 45 row, step 20 up to 2 * 600
  // t.
  for (const CurveSteps& s : kCurveSteps)
    if (d <= s.d_max) {
      steps = s;
      break;
    }
  const int step = steps.step;
  pilesec_sc_load(d, ts, t, n, ec, es, fc, fst, fsc, 1);
  int result = pilesec_na_bisect(2);
  const double n0 = result == 0 ? g_sc.nn : n;
  const int tons = static_cast<int>(std::trunc(n0 / 1000));
  // With n0 = -250 t and step 20, the integer division gives -12, then -260, and the start is -390
  // t.
  const int start = static_cast<int>(std::trunc(1.5 * (step * (tons / step) - step)));

  auto& p = curve.points;
  int misses = 0;
  for (int tf = start; tf <= 2 * steps.upper && curve.count < kNmCurvePoints && misses < kCurveMisses; tf += step) {
    double m;
    result = moment_at(tf, m);
    if (result != 0) {
      // A missed force leaves no entry, so neighbouring points may lie more than one step apart.
      ++misses;
      continue;
    }
    misses = 0;
    p[curve.count][0] = tf;
    p[curve.count][1] = m;
    ++curve.count;
  }

  // The first interior peak: the best of the halvings between its neighbours replaces it.
  for (int j = 1; j < curve.count - 1; ++j) {
    if (!(p[j][1] > p[j + 1][1])) continue;
    double lo = p[j - 1][0], hi = p[j + 1][0];
    // The peak itself need not seed the best value: with evenly spaced neighbours the first
    // midpoint is the peak's own force.
    double best_n = p[j - 1][0], best_m = p[j - 1][1];
    for (int k = 0; k < kCurveHalvings; ++k) {
      const double mid = (lo + hi) / 2;
      double m;
      result = moment_at(mid, m);
      if (result == 0 && m > best_m) {
        best_n = mid;
        best_m = m;
      }
      const bool higher = m >= p[j][1];
      // A midpoint at least as high as the peak draws the bracket away from the peak's force on
      // that side; a lower one draws it back.
      if ((mid <= p[j][0]) == higher)
        hi = mid;
      else
        lo = mid;
    }
    p[j][0] = best_n;
    p[j][1] = best_m;
    break;
  }

  // The two ends move out to the last force at which a moment is still found.
  if (curve.count > 0) {
    // Five halvings of a 20 t step narrow the end to 20 / 32 = 0.625 t.
    double lo = p[0][0] - step, hi = p[0][0];
    for (int k = 0; k < kCurveHalvings; ++k) {
      const double mid = (lo + hi) / 2;
      double m;
      result = moment_at(mid, m);
      if (result == 0) {
        p[0][0] = mid;
        p[0][1] = m;
        hi = mid;
      } else {
        lo = mid;
      }
    }
    // If the curve has a single point, last is 0 and this pass continues from where the lower one
    // left it.
    const int last = curve.count - 1;
    lo = p[last][0];
    hi = p[last][0] + step;
    for (int k = 0; k < kCurveHalvings; ++k) {
      const double mid = (lo + hi) / 2;
      double m;
      result = moment_at(mid, m);
      if (result == 0) {
        p[last][0] = mid;
        p[last][1] = m;
        lo = mid;
      } else {
        hi = mid;
      }
    }
  }
  // Reflects only the final trial, so it can be -1 for a filled curve; curve.count tells what was
  // kept.
  return result;
}
