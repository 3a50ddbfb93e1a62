// PRC-section neutral-axis search and its steel table.
#include "calculation/piles/sections/pilesec_prc.h"

#include <cmath>
#include <iterator>

#include "calculation/piles/sections/pilesec_sc.h"

namespace {

// Written by pilesec_prc_setup and read by angles and pilesec_prc_state, so a set-up must come
// before any evaluation, and setting up another section replaces the values of the first.
PrcState g_prc;

constexpr double kPhi = 2.0;
constexpr double kEpsCs = 0.00015;
constexpr double kGamma = 0.08;
constexpr double kFarSteps = 100;   // stepping outside the section
constexpr double kNearStep = 2;     // stepping across the section
constexpr double kRange = 100;      // the search runs over +-100 R
// Forty halvings shrink even a 100 cm bracket to about 1e-10 cm.
constexpr int kBisections = 40;
// Largest difference in kgf between N and the target that counts as a match.
constexpr double kMatch = 0.001;

struct Angles {
  double o, i;
};

// Half-angles of the parts of the outer and inner circle that lie beyond x, on the compressed
// side. The cases outside a circle keep acos within its domain: with r 30 and ri 24, x = 27 gives
// acos(0.9) = 0.451 outside and 0 inside, while x = -30 gives the full circle for both.
Angles angles(double x) {
  const PrcState& s = g_prc;
  if (x >= s.r) return {0, 0};
  if (x >= s.ri) return {std::acos(x / s.r), 0};
  if (x > -s.ri) return {std::acos(x / s.r), std::acos(x / s.ri)};
  if (x > -s.r) return {std::acos(x / s.r), kSecPi};
  return {kSecPi, kSecPi};
}

double cube(double v) { return v * v * v; }

}  // namespace

PrcState& pilesec_prc_vars() { return g_prc; }
void pilesec_prc_reset() { g_prc = PrcState{}; }

void pilesec_prc_setup(PrcSectionRecord& rec) {
  PrcState& s = g_prc;
  s.r = rec.d / 2;
  s.ri = s.r - rec.t;
  s.ac = kSecPi * (s.r * s.r - s.ri * s.ri);
  s.acn = s.ac - rec.ap;
  s.np_t = rec.ep / rec.eci;
  s.ns_t = rec.es / rec.eci;
  s.np = rec.ep / rec.ec;
  // Only a positive value is turned, so the set-up can run again on the same record;
  // pilesec_cap_search does so, once per limit.
  if (rec.fy > 0) rec.fy = -rec.fy;
  s.eps_y = rec.fy / rec.es;
  s.eps_cu = rec.fc_limit / rec.ec;
  rec.phi = kPhi;
  rec.eps_cs = kEpsCs;
  rec.gamma = kGamma;
  // The transfer stage takes the pile's own area A with (n's - 1), as the design rule states it.
  s.sigma_p0 = rec.sigma_pi / (s.np_t * rec.ap / ((s.ns_t - 1) * rec.a + s.acn) + 1);
  s.sigma_c0 = s.sigma_p0 * rec.ap / ((s.ns_t - 1) * rec.as + s.acn);
  // The ratio sigma_c0 / sigma_p0 needs a nonzero initial prestress, otherwise it is 0 / 0 and the
  // NaN spreads to every later value.
  s.d_sigma_phi = (rec.ep * rec.eps_cs + s.np * rec.phi * s.sigma_c0) /
                  ((rec.phi / 2 + 1) * (s.np * s.sigma_c0 / s.sigma_p0) + 1);
  // Relaxation acts on the prestress less twice the creep and shrinkage loss, so that loss must be
  // known first. For sigma_p0 10000 and d_sigma_phi 1000 it is 8000 * 0.08 = 640, which leaves
  // sigma_pe 8360.
  s.d_sigma_r = (s.sigma_p0 - 2 * s.d_sigma_phi) * rec.gamma;
  s.sigma_pe = s.sigma_p0 - s.d_sigma_phi - s.d_sigma_r;
  s.sigma_ce = s.sigma_pe * rec.ap / ((s.ns_t - 1) * rec.as + s.acn);
  s.eps_pe = s.sigma_pe / rec.ep;
  s.eps_ce = s.sigma_ce / rec.ec;
}

double pilesec_prc_state(int /*type*/, int limit, PrcSectionRecord& rec, double x) {
  const PrcState& s = g_prc;
  const double r = s.r, ri = s.ri;
  const Angles a = angles(x);
  const double co = std::cos(a.o), so = std::sin(a.o), ci = std::cos(a.i), si = std::sin(a.i);
  // Area, first moment and second moment about the centre of the concrete beyond x, each as the
  // outer circle segment minus the inner one. Concrete on the other side of the neutral axis takes
  // no part.
  const double acc = (a.o - co * so) * r * r - (a.i - ci * si) * ri * ri;
  const double scc = 2.0 / 3 * cube(r) * cube(so) - 2.0 / 3 * cube(ri) * cube(si);
  const double icc = (a.o - std::sin(4 * a.o) / 4) * r * r * r * r / 4 - (a.i - std::sin(4 * a.i) / 4) * ri * ri * ri * ri / 4;
  // A thin ring of steel has half its area times its radius squared as second moment about a
  // diameter.
  const double jp = rec.ap * rec.rp * rec.rp / 2, js = rec.as * rec.rs * rec.rs / 2;
  const double pre = rec.ep * (s.eps_pe + s.eps_ce) * rec.ap;
  const double rrs = r + rec.rs, rrp = r + rec.rp;
  double n, m;
  if (limit == 1) {
    // The bars at -rs are held at eps_y and the strain is zero at x, which fixes the strain e1 at
    // the edge r. The constant stands in where x lies on the bars and the division would fail.
    const double e1 = x + rec.rs == 0 ? 0.0025 : (x - r) * s.eps_y / (x + rec.rs);
    // The strain line split in two: ea / rrs is the strain at the centre and eb / rrs its slope,
    // so areas go with ea and first moments with eb in N, and first and second moments likewise in
    // M.
    const double ea = s.eps_y * r + e1 * rec.rs, eb = e1 - s.eps_y;
    n = rec.ep * ea / rrp * rec.ap + rec.es * ea / rrs * rec.as + rec.ec * ea / rrs * acc + rec.ec * eb / rrs * scc - pre;
    m = rec.ep * eb / rrp * jp + rec.es * eb / rrs * js + rec.ec * ea / rrs * scc + rec.ec * eb / rrs * icc;
    rec.n1 = n;
    rec.m1 = m;
  } else {
    // Mirror of limit 1: the edge r is held at eps_cu and e2 is the strain at -rs. At x == r a
    // tiny divisor replaces zero.
    const double e2 = (x + rec.rs) * s.eps_cu / (x == r ? 0.000001 : x - r);
    const double top = e2 * r + s.eps_cu * rec.rs, rot = s.eps_cu - e2;
    n = rec.ep * (e2 * r + s.eps_cu * rec.rp) / rrs * rec.ap + rec.es * top / rrs * rec.as + rec.ec * top / rrs * acc +
        rec.ec * rot / rrs * scc - pre;
    m = rec.ep * rot / rrp * jp + rec.es * rot / rrs * js + rec.ec * top / rrs * scc + rec.ec * rot / rrs * icc;
    rec.n2 = n;
    rec.m2 = m;
  }
  // Every evaluation overwrites rec.m, so it belongs to the last x tried and not to a chosen limit
  // until pilesec_cap_search sets it.
  rec.m = m;
  return n;
}

int pilesec_prc_search(int type, int limit, PrcSectionRecord& rec) {
  const double nt = rec.nt;
  pilesec_prc_setup(rec);
  const double r = g_prc.r;
  bool found = false, first = true;
  double prev = 0, step_in = 0;  // step_in: the step that reached x, which a bisection goes back by
  for (double x = -kRange * r; x <= kRange * r;) {
    const double n = pilesec_prc_state(type, limit, rec, x);
    double last = n;
    // Two neighbouring steps on either side of the target open a bracket; the first point has no
    // neighbour to compare with.
    if (!first && ((prev < nt && nt < n) || (n < nt && nt < prev))) {
      // The step length changes along the walk, so the lower end is rebuilt from the step that was
      // really taken.
      double lo = x - step_in, hi = x;
      for (int i = 0; i < kBisections; ++i) {
        const double mid = (lo + hi) / 2;
        last = pilesec_prc_state(type, limit, rec, mid);
        const double diff = nt - last;
        if (std::fabs(diff) < kMatch) {
          found = true;
          break;
        }
        // The halving relies on N falling as x grows: too small an N moves the upper end down. A
        // bracket without a match leaves found false and the walk goes on.
        if (diff > kMatch)
          hi = mid;
        else if (diff < -kMatch)
          lo = mid;
      }
      if (found) break;
    }
    first = false;
    prev = last;
    step_in = x < -r || x > r ? kFarSteps : kNearStep;
    x += step_in;
  }
  // m2 is from the last evaluation, so a match with a negative moment is rejected as well.
  if (limit == 2 && rec.m2 < 0) return -1;
  return found ? 0 : -1;
}

int pilesec_cap_search(PrcSectionRecord& rec) {
  const bool ok1 = pilesec_prc_search(1, 1, rec) == 0;
  // Tension needs the bar-yield limit, so its failure ends the search before limit 2 is tried;
  // compression needs the concrete limit in the same way below.
  if (rec.nt < 0 && !ok1) {
    rec.m = 0;
    return -1;
  }
  const bool ok2 = pilesec_prc_search(1, 2, rec) == 0;
  if (rec.nt > 0 && !ok2) {
    rec.m = rec.m2 < 0 ? 0 : rec.m2;
    return -1;
  }
  // The limit 2 search left rec.m at its own last value, but m1 survives because that search
  // writes only n2 and m2. With m1 3.0e6 and m2 2.4e6 the result is 2.4e6; if one limit was not
  // found, the other stands alone.
  if (ok1 && ok2)
    rec.m = rec.m1 < rec.m2 ? rec.m1 : rec.m2;
  else if (ok1)
    rec.m = rec.m1;
  else if (ok2)
    rec.m = rec.m2;
  return 0;
}

int pilesec_cap_search2(PrcSectionRecord& rec) { return pilesec_cap_search(rec); }

namespace {

// Steel of one diameter: the prestressing bars and the six classes of reinforcing bars.
struct PrcSteelSize {
  double d;
  PrcSteelRow rows[kPrcClasses];
};

constexpr PrcSteelRow row(double dp, double ap, double ds, double as) { return {dp, ap, ds, as}; }

constexpr PrcSteelSize kSeries1[] = {
    {30, {row(0.9, 3.84, 1.3, 7.6), row(0.9, 3.84, 1.6, 11.9), row(0.9, 3.84, 1.9, 17.2), row(0.9, 3.84, 2.2, 23.2)}},
    {35, {row(0.9, 4.48, 1.3, 8.9), row(0.9, 4.48, 1.6, 13.9), row(0.9, 4.48, 1.9, 20.1), row(0.9, 4.48, 2.2, 27.1)}},
    {40, {row(0.9, 6.4, 1.3, 12.7), row(0.9, 6.4, 1.6, 19.9), row(0.9, 6.4, 1.9, 28.7), row(0.9, 6.4, 2.2, 38.7)}},
    {45,
     {row(1.0, 5.5, 1.3, 8.9), row(1.0, 5.5, 1.6, 13.9), row(1.0, 5.5, 1.9, 20.1), row(1.0, 5.5, 2.2, 27.1),
      row(1.0, 5.5, 2.5, 35.5)}},
    {50,
     {row(1.0, 7.07, 1.3, 11.4), row(1.0, 7.07, 1.6, 17.9), row(1.0, 7.07, 1.9, 25.8), row(1.0, 7.07, 2.2, 34.8),
      row(1.0, 7.07, 2.5, 45.6), row(1.0, 7.07, 2.9, 57.8)}},
    {60,
     {row(1.0, 9.42, 1.3, 15.2), row(1.0, 9.42, 1.6, 23.8), row(1.0, 9.42, 1.9, 34.4), row(1.0, 9.42, 2.2, 46.5),
      row(1.0, 9.42, 2.5, 60.8), row(1.0, 9.42, 2.9, 77.1)}},
};

// A class index is a position in the row list, not a bar diameter: index 0 is the 1.3 bar for D 40
// but the 1.6 bar for D 45. Inserting a row shifts the classes after it.
constexpr PrcSteelSize kSeries2[] = {
    {30, {row(0.9, 3.84, 1.3, 7.6), row(0.9, 3.84, 1.6, 11.92), row(0.9, 3.84, 1.9, 17.19), row(0.9, 3.84, 2.2, 23.23)}},
    {35, {row(0.9, 4.48, 1.3, 8.87), row(0.9, 4.48, 1.6, 13.9), row(0.9, 4.48, 1.9, 20.06), row(0.9, 4.48, 2.2, 27.1)}},
    {40,
     {row(0.9, 5.12, 1.3, 10.14), row(0.9, 5.12, 1.6, 15.89), row(0.9, 5.12, 1.9, 22.92), row(0.9, 5.12, 2.2, 30.97)}},
    {45, {row(1.07, 6.3, 1.6, 13.9), row(1.07, 6.3, 1.9, 20.06), row(1.07, 6.3, 2.2, 27.1), row(1.07, 6.3, 2.5, 35.47)}},
    {50, {row(1.07, 8.1, 1.6, 17.87), row(1.07, 8.1, 1.9, 25.79), row(1.07, 8.1, 2.2, 34.84), row(1.07, 8.1, 2.5, 45.6)}},
    {60,
     {row(1.07, 10.8, 1.6, 23.83), row(1.07, 10.8, 1.9, 34.38), row(1.07, 10.8, 2.2, 46.45), row(1.07, 10.8, 2.5, 60.8)}},
    {70,
     {row(1.26, 13.75, 1.3, 13.94), row(1.26, 13.75, 1.6, 21.85), row(1.26, 13.75, 1.9, 31.52),
      row(1.26, 13.75, 2.2, 42.58), row(1.26, 13.75, 2.5, 55.74), row(1.26, 13.75, 2.9, 70.66)}},
    {80,
     {row(1.26, 17.5, 1.3, 17.74), row(1.26, 17.5, 1.6, 27.8), row(1.26, 17.5, 1.9, 40.11), row(1.26, 17.5, 2.2, 54.19),
      row(1.26, 17.5, 2.5, 70.94), row(1.26, 17.5, 2.9, 89.94)}},
    {90,
     {row(1.26, 21.25, 1.3, 21.54), row(1.26, 21.25, 1.6, 33.76), row(1.26, 21.25, 1.9, 48.71),
      row(1.26, 21.25, 2.2, 65.81), row(1.26, 21.25, 2.5, 86.14), row(1.26, 21.25, 2.9, 109.21)}},
    {100,
     {row(1.26, 25, 1.3, 25.34), row(1.26, 25, 1.6, 39.72), row(1.26, 25, 1.9, 57.3), row(1.26, 25, 2.2, 77.42),
      row(1.26, 25, 2.5, 101.34), row(1.26, 25, 2.9, 128.48)}},
};

}  // namespace

const PrcSteelRow* pilesec_prc_row(int series, double d, int class_index) {
  if (class_index < 0 || class_index >= kPrcClasses) return nullptr;
  const PrcSteelSize* first = series == 1 ? std::begin(kSeries1) : series == 2 ? std::begin(kSeries2) : nullptr;
  const PrcSteelSize* last = series == 1 ? std::end(kSeries1) : series == 2 ? std::end(kSeries2) : nullptr;
  // An unknown series leaves p null, which ends the loop at once. The pointer returned refers to
  // the constant table and stays valid for the whole run.
  for (const PrcSteelSize* p = first; p && p != last; ++p)
    if (p->d == d) return &p->rows[class_index];
  return nullptr;
}

void pilesec_prc_radii(double d, double t, const PrcSteelRow& row, double& rp, double& rs) {
  rp = (d - t) / 2;
  // Shifts the bar circle inward so that both kinds of steel reach the same outer radius. For d
  // 50, t 9, dp 1.0 and ds 2.2, rp is 20.5 and rs 19.9, and both end at 21.0.
  rs = rp - (row.ds - row.dp) / 2;
}
