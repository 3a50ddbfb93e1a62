// Number formatting: fixed-width fields and significant-digit rounding.
#include "calculation/driver/numfmt.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "calculation/sections/bars/bar_tables.h"

// Turns numbers into report text: numfmt_sig rounds to significant digits by printing a scaled
// mantissa and reading it back, and numfmt_field lays a value out in a fixed-width field. The
// format helper here prints n / 10 with one decimal, so n = 3 gives 0.3 and the format %0.3lf; n =
// 10 would give 1.0, a width of 1 and no decimals.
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
  // Infinity must leave here, since dividing it by 10 would never bring it below 1.
  if (!std::isfinite(m)) return x;
  int q = 0;
  if (m >= 1) {
    // For n = 3, 1234.5 becomes 0.12345 with q = 4, is printed as 0.123 and scaled back to 1230.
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
    // Here one digit stands before the point, so n - 1 decimals give n digits: 0.0456 becomes 4.56
    // with q = 2.
    m = printed(round_digits(m, n - 1, 5), n - 1);
    for (; q > 0; --q) m /= 10;
  }
  return x < 0 ? -m : m;
}

int numfmt_field(const char* code, double value, char* field) {
  if (!code || (code[0] != 'F' && code[0] != 'I')) return -1;
  bool fixed = code[0] == 'F';
  const char* p = code + 1;
  bool commas = *p == 'k';
  if (commas) p++;
  long w = 0, d = 0;
  for (; *p >= '0' && *p <= '9'; p++)
    if (w <= kNumfmtWidest) w = w * 10 + (*p - '0');
  if (fixed && *p == '.')
    for (p++; *p >= '0' && *p <= '9'; p++)
      if (d <= kNumfmtWidest) d = d * 10 + (*p - '0');
  if (w > kNumfmtWidest || (fixed && w <= d + 1)) return -1;

  bool negative = value < 0;
  // The small addition keeps a value stored just below its decimal form from losing a unit when
  // cut: 1.15 held as 1.1499... still gives 1.15 for d = 2.
  double m = std::fabs(value) + std::pow(10.0, -static_cast<double>(d + 2));
  // Written as a negated test so that NaN also becomes 0.
  if (!(m <= 1e20)) m = 0;  // too large (or not a number) to print
  char printed[64];
  std::snprintf(printed, sizeof printed, "%f", m);
  const char* point = std::strchr(printed, '.');
  std::string whole(printed, point ? static_cast<size_t>(point - printed) : std::strlen(printed));
  std::string text = negative ? "-" : "";
  for (size_t i = 0; i < whole.size(); i++) {
    if (commas && i > 0 && (whole.size() - i) % 3 == 0) text += ',';
    text += whole[i];
  }
  if (d >= 1) {
    text += '.';
    const char* frac = point ? point + 1 : "";
    // The print has six decimals; further places are filled with zeros.
    for (long i = 0; i < d; i++) text += *frac ? *frac++ : '0';
  }
  if (static_cast<long>(text.size()) > w) {
    std::memset(field, kNumfmtOverflow, static_cast<size_t>(w));
  } else {
    std::memset(field, ' ', static_cast<size_t>(w) - text.size());
    std::memcpy(field + (w - text.size()), text.data(), text.size());
  }
  return 1;
}
