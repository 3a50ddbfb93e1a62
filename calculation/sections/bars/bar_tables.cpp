// Bar tables and numeric helpers (see bar_tables.h).
#include "calculation/sections/bars/bar_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

struct DeformedBar {
  int32_t size;
  double area;    // cm²
  double perim;   // cm
  double outdia;  // mm
};

// D41 has an area and a perimeter but takes the common outer diameter of 18 mm.
constexpr DeformedBar kDeformed[] = {
    {10, 0.71, 3, 11}, {13, 1.27, 4, 14},  {16, 1.99, 5, 18},  {19, 2.87, 6, 21},
    {22, 3.87, 7, 25}, {25, 5.07, 8, 28},  {29, 6.42, 9, 33},  {32, 7.94, 10, 36},
    {35, 9.57, 11, 40}, {38, 11.4, 12, 43}, {41, 13.4, 13, 18},
};
constexpr double kAreaDefault = 0.71;   // an unlisted size in the area totals: as D10
constexpr double kCountDefault = 1.27;  // an unlisted size in the bar count: as D13
constexpr double kOutdiaDefault = 18;

struct RoundBar {
  int32_t size;
  double area;  // cm²
};

constexpr RoundBar kRound[] = {
    {6, 0.28}, {7, 0.38},  {8, 0.5},   {9, 0.64},   {12, 1.13}, {13, 1.33},
    {16, 2.01}, {19, 2.84}, {22, 3.8}, {25, 4.91}, {28, 6.16}, {32, 8.04},
};
constexpr int32_t kRoundCountMin = 9;  // round sizes the bar count knows
constexpr int32_t kRoundCountMax = 32;

const DeformedBar* deformed(int32_t size) {
  for (const DeformedBar& b : kDeformed)
    if (b.size == size) return &b;
  return nullptr;
}

double round_area(int32_t size) {
  for (const RoundBar& b : kRound)
    if (b.size == size) return b.area;
  return 0;
}

// A whole double as int32, held to the int32 range (not a number counts as 0).
int32_t to_int(double w) {
  if (!(w == w)) return 0;
  if (w >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  if (w <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(w);
}

// The counting rule: the whole part of a ÷ bar, plus one, and never a single bar.
int32_t count_bars(double a, double bar) {
  int32_t n = to_int(round_digits(a / bar, 0, 10));
  if (n == std::numeric_limits<int32_t>::max()) return n;
  n += 1;
  return n == 1 ? 2 : n;
}

}  // namespace

double rbar_area(int32_t n, int32_t size) {
  const DeformedBar* b = deformed(size);
  return n * (b ? b->area : kAreaDefault);
}

double rbar_area_s(int16_t n, int16_t size) { return rbar_area(n, size); }

double rbar_area_real(double x, int16_t size) {
  const DeformedBar* b = deformed(size);
  return x * (b ? b->area : kAreaDefault);
}

double rbar_perim(int32_t n, int32_t size) {
  const DeformedBar* b = deformed(size);
  return b ? n * b->perim : 0;
}

int16_t rbar_perim_s(int16_t n, int16_t size) {
  // Through 32 bits: |n × 13| stays far inside them, and the record field keeps the low half.
  return static_cast<int16_t>(static_cast<int32_t>(rbar_perim(n, size) + 0.5));
}

bool rbar_is_deformed(int32_t size) { return deformed(size) != nullptr; }

double rbar_outdia(int16_t size) {
  const DeformedBar* b = deformed(size);
  return b ? b->outdia : kOutdiaDefault;
}

int32_t rbar_min_pitch(int32_t size1, int32_t size2) {
  const int32_t size = std::max(size1, size2);
  // The table gives some sizes a default outer diameter below the nominal one.
  const double outer = std::max<double>(rbar_outdia(static_cast<int16_t>(size)), size);
  return static_cast<int32_t>(std::ceil(outer + std::max(25.0, 1.5 * size)));
}

int32_t rbar_bars_per_metre(double spacing_cm) {
  if (spacing_cm == 0.0) return 1;
  const double n = std::trunc(100 / spacing_cm);
  // A spacing too small for the count to be a number of bars gives the largest count.
  if (!(n < 2147483646.0)) return 2147483647;
  return static_cast<int32_t>(n) + 1;
}

int32_t rbar_count(double a, int32_t size) {
  const DeformedBar* b = deformed(size);
  return count_bars(a, b ? b->area : kCountDefault);
}

double rbar_area_round(int32_t n, int32_t size) { return n * round_area(size); }

int32_t rbar_count_round(double a, int32_t size) {
  double bar = size >= kRoundCountMin && size <= kRoundCountMax ? round_area(size) : 0;
  if (bar == 0) return 0;  // no area to count with; the pile caller raises the count anyway
  return count_bars(a, bar);
}

double round_digits(double x, int32_t n, int32_t c) {
  if (x == 0) return x;
  double scale = std::pow(10.0, static_cast<double>(n));
  double offset = 1.0 - 0.1 * c;  // in double: 2.345 at two digits depends on it
  double r = std::floor(std::fabs(x) * scale + offset) / scale;
  return x > 0 ? r : -r;
}

int32_t num_is_zero(double x) { return std::fabs(x) > 0.00001 ? 0 : 1; }
