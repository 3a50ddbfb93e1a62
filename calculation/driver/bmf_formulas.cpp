// Beam load formulas.
#include "calculation/driver/bmf_formulas.h"

#include <algorithm>
#include <cmath>

namespace {

// Evaluates closed-form expressions for a single load, on a simply supported or fixed-end span or
// on a cantilever, and writes the result to the caller's struct. Uniform and rising-triangle loads
// carry the span algebra; the falling triangle mirrors the rising one, a trapezoid is a uniform
// part plus a triangle, and two trapezoids are summed by superposition. Mid-span values change
// expression according to which side of mid-span the load lies on. The cantilever and end-load
// functions reduce to a total force times its lever.
int zero(CmqResult& out) {
  out = CmqResult{};
  return 0;
}

// Adds b into a value by value.
void add(CmqResult& a, const CmqResult& b) {
  a.cj += b.cj;
  a.ci += b.ci;
  a.qj += b.qj;
  a.qi += b.qi;
  a.m0 += b.m0;
  a.ei_d += b.ei_d;
}

}  // namespace

int bmf_point(const BeamLoad& ld, CmqResult& out) {
  const double L = ld.span, P = ld.p, a = ld.start, b = L - a;
  if (!(L > 0.0)) return zero(out);
  out.cj = P * a * a * b / (L * L);
  out.ci = -P * a * b * b / (L * L);
  out.qj = P * a / L;
  out.qi = -P * b / L;
  const double ri = P * b / L;
  // The moment is taken from the half without the load, where only that end's reaction acts. With
  // L = 6, a = 2, P = 9: qj = 3, so m0 = 3 * 3 = 9.
  const bool left = a < L / 2.0;
  out.m0 = left ? out.qj * L / 2.0 : ri * L / 2.0;
  // The deflection expression holds for the distance to the nearer support, so a load in the right
  // half is measured from end j.
  const double d = left ? a : L - a;
  out.ei_d = P * d * (3.0 * L * L - 4.0 * d * d) / 48.0;
  return 0;
}

int bmf_part_uniform(const BeamLoad& ld, CmqResult& out) {
  const double L = ld.span, s = ld.start, a = ld.len, q = ld.w * ld.k1;
  if (!(L > 0.0) || !(a > 0.0)) return zero(out);
  // Loaded length and the clear lengths before and after it, as fractions of the span; c + g + e =
  // 1.
  const double c = a / L, g = s / L, e = (L - s - a) / L;
  const double beta = c * L * L * q / 8.0;
  out.ci = -beta * ((c + 2 * e) * (c + 2 * e) * (c + 2 * g) + (2 - 6 * e - 3 * c) * c * c / 3.0);
  out.cj = beta * ((c + 2 * g) * (c + 2 * g) * (c + 2 * e) + (2 - 6 * g - 3 * c) * c * c / 3.0);
  const double rj = q * a * (c + 2 * g) / 2.0, ri = q * a * (c + 2 * e) / 2.0;
  out.qj = rj;
  out.qi = -ri;
  const double L3 = L * L * L;
  if (s >= L / 2.0) {
    out.m0 = ri * L / 2.0;
    out.ei_d = L3 * ri * (1.5 - c * c - 2 * e * (c + e)) / 24.0;
  } else if (s + a <= L / 2.0) {
    out.m0 = rj * L / 2.0;
    out.ei_d = L3 * rj * (1.5 - c * c - 2 * g * (c + g)) / 24.0;
  } else {
    // The load straddles mid-span, so its part left of mid-span, x long, is subtracted from the
    // moment of ri. A full-span load q = 2 on L = 6 gives ri = 6, x = 3 and m0 = 18 - 9 = 9, which
    // is qL²/8.
    const double x = L / 2.0 - s;
    out.m0 = ri * L / 2.0 - q * x * x / 2.0;
    out.ei_d = L3 * (ri * (1.5 - c * c - 2 * e * (c + e)) + q * L * std::pow(0.5 - g, 4)) / 24.0;
  }
  return 0;
}

int bmf_tri_rising(const BeamLoad& ld, CmqResult& out) {
  const double L = ld.span, s = ld.start, a = ld.len, q = ld.w * ld.k1;
  if (!(L > 0.0) || !(a > 0.0)) return zero(out);
  const double gp = L - s - a;  // clear distance beyond the load
  const double c = a / L, er = gp / L, l = c + 3 * er;
  const double r = c * L * L * q / 540.0;
  // A full-span triangle has c = l = 1 and er = 0, so cj = 27r = qL²/20 and ci = -18r = -qL²/30.
  out.cj = r * (c * c * (45 * er + 17 * c - 30) + 10 * l * (l - 3) * (l - 3));
  out.ci = -r * (10 * l * l * (3 - l) - c * c * (45 * er + 17 * c - 15));
  const double rj = q * a * (2 * a + 3 * s) / (6 * L), ri = q * a * (a + 3 * gp) / (6 * L);
  out.qj = rj;
  out.qi = -ri;
  const double A = a + 3 * gp, G3 = a * a * (45 * gp + 17 * a);
  const double L3 = L * L * L;
  const double far = q * a * (G3 + 10 * A * A * A) / 6480.0;
  if (s >= L / 2.0) {
    out.m0 = ri * L / 2.0;
    out.ei_d = ri * L3 / 16.0 - far;
  } else if (s + a <= L / 2.0) {
    out.m0 = rj * L / 2.0;
    out.ei_d = -rj * L3 / 48.0 + far - L * q * a * (a * a + 2 * A * (A - 2 * L)) / 144.0;
  } else {
    const double x = L / 2.0 - s;
    // At mid-span the intensity has reached q * x / a, so the part to the left weighs q * x² /
    // (2a) and acts x / 3 from mid-span.
    out.m0 = ri * L / 2.0 - q * x * x * x / (6 * a);
    out.ei_d = q * std::pow(x, 5) / (120 * a) + ri * L3 / 16.0 - far;
  }
  return 0;
}

int bmf_tri_falling(const BeamLoad& ld, CmqResult& out) {
  BeamLoad mirrored = ld;
  // Seen from end j a falling triangle is a rising one, starting at the clear length beyond the
  // load. Swapping the ends back also flips the sign of end moments and shears, while the mid-span
  // values carry over.
  mirrored.start = ld.span - ld.start - ld.len;
  CmqResult r{};
  bmf_tri_rising(mirrored, r);
  out.cj = -r.ci;
  out.ci = -r.cj;
  out.qj = -r.qi;
  out.qi = -r.qj;
  out.m0 = r.m0;
  out.ei_d = r.ei_d;
  return 0;
}

int bmf_trapezoid(const BeamLoad& ld, CmqResult& out) {
  const double k1 = ld.k1, k2 = ld.k2;
  if (k1 == 0.0 && k2 > 0.0) {
    BeamLoad rising = ld;
    // The rising formula reads its peak factor from k1.
    rising.k1 = k2;
    return bmf_tri_rising(rising, out);
  }
  if (k1 > 0.0 && k2 == 0.0) return bmf_tri_falling(ld, out);
  if (k1 == 0.0 && k2 == 0.0) return 0;
  // The uniform part of the smaller factor plus a triangle of the difference.
  BeamLoad part = ld;
  // Taking the signed minimum leaves a triangle that is never negative, even for mixed signs: k1 =
  // -1, k2 = 2 gives a uniform -1 plus a triangle rising to 3.
  part.k1 = std::min(k1, k2);
  CmqResult sum{};
  bmf_part_uniform(part, sum);
  if (k1 != k2) {
    part.k1 = std::fabs(k1 - k2);
    CmqResult tri{};
    if (k1 < k2)
      bmf_tri_rising(part, tri);
    else
      bmf_tri_falling(part, tri);
    add(sum, tri);
  }
  out = sum;
  return 0;
}

int bmf_two_trapezoids(const BeamLoad& ld, CmqResult& out) {
  // Both must start at zero, because bmf_trapezoid writes nothing when its two factors are 0.
  CmqResult first{}, second{};
  bmf_trapezoid(ld, first);
  BeamLoad next = ld;
  next.start = ld.start + ld.len;
  next.len = ld.len2;
  next.k1 = ld.k2;
  next.k2 = ld.k3;
  bmf_trapezoid(next, second);
  add(first, second);
  out = first;
  return 0;
}

int bmf_cant_point(const BeamLoad& ld, CantResult& out) {
  out.m = ld.pc * ld.e;
  out.q = ld.pc;
  return 0;
}

int bmf_cant_uniform(const BeamLoad& ld, CantResult& out) {
  out.m = ld.w * ld.lc * ld.lc / 2.0;
  out.q = ld.w * ld.lc;
  return 0;
}

int bmf_cant_tri(const BeamLoad& ld, CantResult& out) {
  // Peak intensity, reached at half the length where the 45-degree area is lc / 2 deep. The total
  // is W * lc / 2 and its centroid lies lc / 2 from the root.
  const double W = ld.p * ld.lc / 2.0;
  out.m = W * ld.lc * ld.lc / 4.0;
  out.q = W * ld.lc / 2.0;
  return 0;
}

int bmf_cant_line(const BeamLoad& ld, CantResult& out) {
  const double b = ld.h * ld.p;
  out.m = ld.lc * ld.lc * b / 2.0;
  out.q = ld.lc * b;
  return 0;
}

int bmf_end_a(const BeamLoad& ld, CantResult& out) {
  const double c = std::fabs(ld.p * ld.h), L = ld.span;
  out.m = L * (L + 3 * ld.e) * c / 6.0;  // centroid L/3 beyond the start
  out.q = c * L / 2.0;
  return 0;
}

int bmf_end_b(const BeamLoad& ld, CantResult& out) {
  const double L = ld.span, h = ld.h, h2 = ld.h2, p = ld.p;
  double d = 0.0, u = 0.0;
  // For factors of one sign, u is the uniform part of the smaller magnitude and t the triangle of
  // the difference; two negative factors give the same result as their positive counterparts. With
  // h = 3, h2 = 1, p = 2, L = 3, e = 1: u = 6, t = 6, m = 2 * 6 + 2.5 * 6 = 27.
  if (h >= h2) {
    d = h - h2;
    u = (h > 0.0 ? h2 : -h) * p * L;
  } else {
    d = h2 - h;
    u = (h > 0.0 ? h : -h2) * p * L;
  }
  const double t = p * L * d / 2.0;
  // True when the triangle peaks at the far end, which puts its centroid at 2L/3 instead of L/3.
  const bool far = (h >= h2 && h <= 0.0) || (h < h2 && h > 0.0);
  const double lever = far ? 2.0 * L / 3.0 : L / 3.0;
  out.m = (ld.e + lever) * t + (ld.e + L / 2.0) * u;
  out.q = u + t;
  return 0;
}

int bmf_end_c(const BeamLoad& ld, CantResult& out) {
  const double c = std::fabs(ld.p * ld.h), L = ld.span;
  out.m = L * (2 * L + 3 * ld.e) * c / 6.0;  // centroid 2L/3 beyond the start
  out.q = c * L / 2.0;
  return 0;
}

int bmf_end_d(const BeamLoad& ld, CantResult& out) {
  out.m = ld.lc * ld.pc;
  out.q = ld.pc;
  return 0;
}
