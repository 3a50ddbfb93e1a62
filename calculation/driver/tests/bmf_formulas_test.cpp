// Beam load formulas: the closed forms against hand values and against the influence-line
// integrals of the same load, the mid-span cases and their boundaries, the mirrored and
// composed loads, the refusal of a zero span, and the cantilever and end-load formulas.
#include "calculation/driver/bmf_formulas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr double kHand = 5e-5;   // hand values are given to four decimals
constexpr double kExact = 1e-7;  // Simpson on quartic integrands

void expect_cmq(const CmqResult& r, const std::vector<double>& want, double tol) {
  const double got[6] = {r.cj, r.ci, r.qj, r.qi, r.m0, r.ei_d};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[static_cast<size_t>(i)], tol) << "value " << i;
}

BeamLoad span_load(double L, double s, double a, double w, double k1, double k2 = 0.0) {
  BeamLoad ld{};
  ld.span = L;
  ld.start = s;
  ld.len = a;
  ld.w = w;
  ld.k1 = k1;
  ld.k2 = k2;
  return ld;
}

// Simpson's rule over [x0, x1]; the integrands here are polynomials of low degree.
double simpson(const std::function<double(double)>& f, double x0, double x1) {
  if (x1 <= x0) return 0.0;
  constexpr int n = 200;
  const double h = (x1 - x0) / n;
  double sum = f(x0) + f(x1);
  for (int i = 1; i < n; ++i) sum += f(x0 + i * h) * (i % 2 ? 4.0 : 2.0);
  return sum * h / 3.0;
}

// The six values of the load q(x) on [s, s + a] of a span L, from the fixed-fixed and simply
// supported influence lines of a unit point load, integrated apart on each side of mid-span.
CmqResult integrated(double L, double s, double a, const std::function<double(double)>& q) {
  auto over = [&](const std::function<double(double)>& f) {
    const double m = std::clamp(L / 2.0, s, s + a);
    return simpson([&](double x) { return q(x) * f(x); }, s, m) +
           simpson([&](double x) { return q(x) * f(x); }, m, s + a);
  };
  CmqResult r{};
  r.ci = -over([&](double x) { return x * (L - x) * (L - x) / (L * L); });
  r.cj = over([&](double x) { return x * x * (L - x) / (L * L); });
  const double ri = over([&](double x) { return (L - x) / L; });
  r.qj = over([&](double x) { return x / L; });
  r.qi = -ri;
  r.m0 = ri * L / 2.0 - over([&](double x) { return std::max(0.0, L / 2.0 - x); });
  r.ei_d = over([&](double x) {
    const double d = std::min(x, L - x);
    return d * (3 * L * L - 4 * d * d) / 48.0;
  });
  return r;
}

TEST(BeamFormulas, HandValues) {
  struct Case {
    const char* name;
    int (*formula)(const BeamLoad&, CmqResult&);
    BeamLoad load;
    std::vector<double> want;  // C_j, C_i, Q_j, Q_i, M0, EI delta
  };
  BeamLoad point{};
  point.p = 10;
  point.span = 6;
  point.start = 2;
  const std::vector<Case> cases = {
      {"uniform full span", bmf_part_uniform, span_load(6, 0, 6, 2, 1), {6, -6, 6, -6, 9, 33.75}},
      {"point load", bmf_point, point, {4.4444, -8.8889, 3.3333, -6.6667, 10.0, 38.3333}},
      {"uniform on [1, 3]", bmf_part_uniform, span_load(6, 1, 2, 2, 1),
       {1.7778, -3.3333, 1.3333, -2.6667, 4.0, 14.6667}},
      {"rising triangle full span", bmf_tri_rising, span_load(6, 0, 6, 2, 1), {3.6, -2.4, 4, -2, 4.5, 16.875}},
      {"falling triangle full span", bmf_tri_falling, span_load(6, 0, 6, 2, 1),
       {2.4, -3.6, 2, -4, 4.5, 16.875}},
      {"trapezoid -1 to 1", bmf_trapezoid, span_load(6, 0, 6, 1, -1, 1), {0.6, 0.6, 1, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CmqResult r{};
    EXPECT_EQ(c.formula(c.load, r), 0);
    expect_cmq(r, c.want, kHand);
  }
}

// Loads wholly right of mid-span, wholly left, across it, and on the two boundaries
// (s = L/2 takes the first case, s + a = L/2 the second), against the integrals.
TEST(BeamFormulas, PartialLoadsMatchTheIntegrals) {
  struct Where {
    double s, a;
  };
  const double L = 6.0, q = 2.5;
  const std::vector<Where> places = {{3.5, 1.5}, {0.5, 2.0}, {1.0, 3.5}, {3.0, 2.0}, {1.0, 2.0}, {0.0, 3.0},
                                     {2.0, 4.0}, {0.0, 6.0}, {2.9, 0.2}};
  for (const Where& p : places) {
    SCOPED_TRACE(testing::Message() << "s=" << p.s << " a=" << p.a);
    const BeamLoad ld = span_load(L, p.s, p.a, q, 1.0);
    const double s = p.s, a = p.a;
    CmqResult r{};
    bmf_part_uniform(ld, r);
    CmqResult want = integrated(L, s, a, [&](double) { return q; });
    expect_cmq(r, {want.cj, want.ci, want.qj, want.qi, want.m0, want.ei_d}, kExact);
    bmf_tri_rising(ld, r);
    want = integrated(L, s, a, [&](double x) { return q * (x - s) / a; });
    expect_cmq(r, {want.cj, want.ci, want.qj, want.qi, want.m0, want.ei_d}, kExact);
    bmf_tri_falling(ld, r);
    want = integrated(L, s, a, [&](double x) { return q * (s + a - x) / a; });
    expect_cmq(r, {want.cj, want.ci, want.qj, want.qi, want.m0, want.ei_d}, kExact);
  }
}

TEST(BeamFormulas, PointLoadCases) {
  // Left of mid-span M0 = R_j L/2 with d = a; at and beyond mid-span R_i L/2 with d = L - a.
  for (double a : {1.0, 4.5}) {
    SCOPED_TRACE(a);
    BeamLoad ld{};
    ld.p = 4;
    ld.span = 6;
    ld.start = a;
    CmqResult r{};
    bmf_point(ld, r);
    const CmqResult want = integrated(6, a - 1e-4, 2e-4, [&](double) { return 4 / 2e-4; });
    expect_cmq(r, {want.cj, want.ci, want.qj, want.qi, want.m0, want.ei_d}, 1e-5);
  }
  BeamLoad mid{};
  mid.p = 10;
  mid.span = 6;
  mid.start = 3;
  CmqResult r{};
  bmf_point(mid, r);
  EXPECT_NEAR(r.m0, 15.0, kExact);  // R_i L/2 = 5 * 3
  EXPECT_NEAR(r.ei_d, 10 * 3 * (108 - 36) / 48.0, kExact);
}

TEST(BeamFormulas, TrapezoidComposition) {
  const double L = 6, s = 1, a = 4;
  struct Case {
    double k1, k2;
  };
  for (const Case& c : std::vector<Case>{{0, 2}, {2, 0}, {1, 3}, {3, 1}, {-1, 2}, {2, -1}, {0, -2}, {1.5, 1.5}}) {
    SCOPED_TRACE(testing::Message() << "k1=" << c.k1 << " k2=" << c.k2);
    CmqResult r{};
    bmf_trapezoid(span_load(L, s, a, 2, c.k1, c.k2), r);
    const CmqResult want =
        integrated(L, s, a, [&](double x) { return 2 * (c.k1 + (c.k2 - c.k1) * (x - s) / a); });
    expect_cmq(r, {want.cj, want.ci, want.qj, want.qi, want.m0, want.ei_d}, kExact);
  }
  // Equal factors give the partial uniform load itself.
  CmqResult trap{}, uni{};
  bmf_trapezoid(span_load(L, s, a, 2, 1.5, 1.5), trap);
  bmf_part_uniform(span_load(L, s, a, 2, 1.5), uni);
  expect_cmq(trap, {uni.cj, uni.ci, uni.qj, uni.qi, uni.m0, uni.ei_d}, 0.0);
  // Both factors 0: the buffer keeps what it held.
  CmqResult kept{1, 2, 3, 4, 5, 6};
  bmf_trapezoid(span_load(L, s, a, 2, 0, 0), kept);
  expect_cmq(kept, {1, 2, 3, 4, 5, 6}, 0.0);
}

// Two adjacent trapezoids: the piecewise-linear load integrated whole.
TEST(BeamFormulas, TwoTrapezoids) {
  const double L = 6, s = 1, a1 = 2, a2 = 2.5;
  BeamLoad ld = span_load(L, s, a1, 2, 1.2, 1.2);
  ld.len2 = a2;
  ld.k3 = 0.4;
  CmqResult r{};
  bmf_two_trapezoids(ld, r);
  const CmqResult want = integrated(L, s, a1 + a2, [&](double x) {
    return x <= s + a1 ? 2 * 1.2 : 2 * (1.2 + (0.4 - 1.2) * (x - s - a1) / a2);
  });
  expect_cmq(r, {want.cj, want.ci, want.qj, want.qi, want.m0, want.ei_d}, 1e-5);
}

TEST(BeamFormulas, ZeroSpanOrLengthGivesZeros) {
  struct Case {
    const char* name;
    int (*formula)(const BeamLoad&, CmqResult&);
    BeamLoad load;
  };
  BeamLoad point{};
  point.p = 10;
  point.start = 2;
  const std::vector<Case> cases = {
      {"point, L = 0", bmf_point, point},
      {"uniform, L = 0", bmf_part_uniform, span_load(0, 0, 2, 1, 1)},
      {"uniform, a = 0", bmf_part_uniform, span_load(6, 1, 0, 1, 1)},
      {"uniform, L < 0", bmf_part_uniform, span_load(-6, 0, 2, 1, 1)},
      {"rising, a = 0", bmf_tri_rising, span_load(6, 1, 0, 1, 1)},
      {"falling, L = 0", bmf_tri_falling, span_load(0, 0, 2, 1, 1)},
      {"trapezoid, a = 0", bmf_trapezoid, span_load(6, 1, 0, 1, 1, 2)},
      {"trapezoid, L = 0", bmf_trapezoid, span_load(0, 0, 1, 1, 0, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CmqResult r{9, 9, 9, 9, 9, 9};
    EXPECT_EQ(c.formula(c.load, r), 0);
    expect_cmq(r, {0, 0, 0, 0, 0, 0}, 0.0);
  }
}

TEST(BeamFormulas, CantileverAndEndLoads) {
  struct Case {
    const char* name;
    int (*formula)(const BeamLoad&, CantResult&);
    BeamLoad load;
    double m, q;
  };
  auto make = [](double w, double p, double pc, double lc, double e, double span, double h, double h2) {
    BeamLoad ld{};
    ld.w = w;
    ld.p = p;
    ld.pc = pc;
    ld.lc = lc;
    ld.e = e;
    ld.span = span;
    ld.h = h;
    ld.h2 = h2;
    return ld;
  };
  const std::vector<Case> cases = {
      {"point", bmf_cant_point, make(0, 0, 5, 0, 1.5, 0, 0, 0), 7.5, 5},
      {"uniform", bmf_cant_uniform, make(3, 0, 0, 2, 0, 0, 0, 0), 6, 6},
      {"tributary triangle", bmf_cant_tri, make(0, 1, 0, 2, 0, 0, 0, 0), 1, 1},
      {"line", bmf_cant_line, make(0, 2, 0, 3, 0, 0, 0.5, 0), 4.5, 3},
      // Peak at the near end: area 3, centroid 1 beyond the start, 0.5 before it.
      {"end a", bmf_end_a, make(0, 2, 0, 0, 0.5, 3, 1, 0), 4.5, 3},
      {"end a, negative product", bmf_end_a, make(0, -2, 0, 0, 0.5, 3, 1, 0), 4.5, 3},
      {"end c", bmf_end_c, make(0, 2, 0, 0, 0.5, 3, 1, 0), 7.5, 3},
      {"end c, negative product", bmf_end_c, make(0, 2, 0, 0, 0.5, 3, -1, 0), 7.5, 3},
      // Falling 3 to 1 over 3 m: uniform 1 (moment about e: 3 * 2) and triangle 2 at L/3.
      {"end b falling", bmf_end_b, make(0, 1, 0, 0, 0.5, 3, 3, 1), 3 * 2.0 + 3 * 1.5, 6},
      // Rising 1 to 3: the triangle acts at 2L/3.
      {"end b rising", bmf_end_b, make(0, 1, 0, 0, 0.5, 3, 1, 3), 3 * 2.0 + 3 * 2.5, 6},
      {"end d", bmf_end_d, make(0, 0, 4, 2.5, 0, 0, 0, 0), 10, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CantResult r{};
    EXPECT_EQ(c.formula(c.load, r), 0);
    EXPECT_NEAR(r.m, c.m, kExact);
    EXPECT_NEAR(r.q, c.q, kExact);
  }
}

}  // namespace
