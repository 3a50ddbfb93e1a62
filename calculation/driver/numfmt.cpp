// Number formatting: significant-digit rounding.
#include "calculation/driver/numfmt.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "calculation/sections/bars/bar_tables.h"

void numfmt_make_format(int n, char* out) { std::snprintf(out, 8, "%s%0.1f%s", "%", n / 10.0, "lf"); }

namespace {
// The mantissa as the reports print it: single precision, n decimals, read back.
double printed(double m, int n) {
  char format[8], text[64];
  numfmt_make_format(n, format);
  std::snprintf(text, sizeof text, format, static_cast<double>(static_cast<float>(m)));
  return std::strtod(text, nullptr);
}
}  // namespace

double numfmt_sig(int n, double x) {
  if (x == 0) return 0;
  double m = std::fabs(x);
  if (!std::isfinite(m)) return x;
  int q = 0;
  if (m >= 1) {
    while (m >= 1) {
      m /= 10;
      ++q;
    }
    m = printed(round_digits(m, n, 5), n);
    for (; q > 0; --q) m *= 10;
  } else {
    while (m <= 1) {
      m *= 10;
      ++q;
    }
    m = printed(round_digits(m, n - 1, 5), n - 1);
    for (; q > 0; --q) m /= 10;
  }
  return x < 0 ? -m : m;
}
