// Significant-digit rounding and the print format behind it.
#include "calculation/driver/numfmt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(Numfmt, SignificantDigits) {
  struct Case {
    int n;
    double x, want;
  } cases[] = {{3, 12345, 12300}, {3, 0.012345, 0.0123}, {3, -1, -1}, {3, 0, 0},
               {7, 36970.42587, 36970.43}, {2, 0.5, 0.5}, {3, 999.7, 1000}};
  for (const Case& c : cases) EXPECT_NEAR(numfmt_sig(c.n, c.x), c.want, std::fabs(c.want) * 1e-6) << c.n << " " << c.x;
}

TEST(Numfmt, PrintFormat) {
  char f[8];
  numfmt_make_format(3, f);
  EXPECT_EQ(std::string(f), "%0.3lf");
  numfmt_make_format(0, f);
  EXPECT_EQ(std::string(f), "%0.0lf");
}

}  // namespace
