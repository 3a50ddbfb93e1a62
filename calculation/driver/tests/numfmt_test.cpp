// Fixed-width fields, significant-digit rounding and the print format behind it.
#include "calculation/driver/numfmt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// The tolerance is a millionth of the expected value, so the zero case has a tolerance of 0 and
// must match exactly. 999.7 to three digits carries into a fourth place and gives 1000.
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

// A value too wide for its field fills the whole width with 0xA5: 1234.5 under F6.2 needs seven
// characters. Digits are cut, not rounded, apart from a small allowance: 2.345 gives 2.34, while
// 2.3499999 gives 2.35. Above the numeric range the digits become zero but the sign stays.
TEST(Numfmt, Fields) {
  const std::string full(6, static_cast<char>(0xA5));
  struct Case {
    const char* code;
    double value;
    std::string want;
  } cases[] = {
      {"F6.2", 12.3, " 12.30"},          {"F6.2", -12.3, "-12.30"},
      {"F6.2", 1234.5, full},            {"Fk11.1", 1234567.89, "1,234,567.8"},
      {"Fk10.1", 1234567.89, std::string(10, static_cast<char>(0xA5))},
      {"I5", 2.98, "    2"},           {"I5", 2.99, "    3"},
      {"I3", -123, std::string(3, static_cast<char>(0xA5))},
      {"F6.2", 1e21, "  0.00"},          {"F6.2", -1e21, " -0.00"},
      {"F6.2", 2.345, "  2.34"},         {"F6.2", 2.3499999, "  2.35"},
      {"F6", 0.4, "     0"},            {"Ik10", -1234567, "-1,234,567"},
      {"F9.3", 0.5, "    0.500"},
  };
  for (const Case& c : cases) {
    char field[16];
    // No terminator is expected after the field, so the filler shows any write past its width.
    std::memset(field, '#', sizeof field);
    ASSERT_EQ(numfmt_field(c.code, c.value, field), 1) << c.code;
    EXPECT_EQ(std::string(field, c.want.size()), c.want) << c.code << " " << c.value;
    EXPECT_EQ(field[c.want.size()], '#') << c.code;  // the bytes after the field stay
  }
  // A rejected code must leave the buffer exactly as it was, terminator included.
  char field[8] = "abcdefg";
  for (const char* bad : {"F3.2", "G5", "F1", "I512", "F512.2"}) {
    EXPECT_EQ(numfmt_field(bad, 1.0, field), -1) << bad;
    EXPECT_EQ(std::string(field), "abcdefg") << bad;
  }
}

}  // namespace
