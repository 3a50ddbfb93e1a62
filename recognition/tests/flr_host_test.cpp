// The floor step's log lines: formatted as printf formats them, the frequent conversions
// included, whatever the values.
#include "recognition/floor/flr_host.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

std::string g_logged;

int keep(const char* text) {
  g_logged = text;
  return 0;
}

class FloorLog : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = flr_host();
    flr_host().log = keep;
  }
  void TearDown() override { flr_host() = saved_; }

  // What flr_logf logs and what snprintf gives, for the same format and values.
  template <typename... A>
  static void same(const char* format, A... values) {
    char want[512];
    std::snprintf(want, sizeof want, format, values...);
    g_logged.clear();
    flr_logf(format, values...);
    EXPECT_EQ(g_logged, want) << format;
  }

  FlrHost saved_;
};

TEST_F(FloorLog, LinesAsPrintfFormatsThem) {
  // Ties of the decimal rounding, both zeros, the extremes, and values printf spells itself.
  const double values[] = {0.0, -0.0, 0.05, 0.15, 0.25, 0.35, 2.5, -2.45, 6000.0, -3999.95, 1e-7, 5e-7,
                           1.5e-6, 0.0000005, 12345.6789, 123456789.95, 1e20, -1e300, DBL_MAX, -DBL_MIN,
                           4.9e-324, HUGE_VAL, -HUGE_VAL, NAN};
  for (double v : values) {
    same("^^^^^^^^(%.1f,%.1f)[%d]\n", v, -v, 0);
    same("========>>>>>>>>>>(%f)\n", v);
  }
  for (int i : {INT_MIN, -1, 0, 7, INT_MAX}) same("wl_nsa() p(%d,%d,%d)\n", i, 2, i / 2);
  same("100%% of (%d)\n", 3);
  same("stan(%.3f)..(%f)\n", 1.0005, 2.5);    // another precision: formatted by vsnprintf
  same("%s (%X)\n", "other", 255u);           // other conversions likewise
  same("%5d|%-4d|%+d\n", 42, 7, 1);           // and flags and widths
  // A line past the buffer is cut where vsnprintf cuts it.
  same((std::string(500, 'a') + "(%f)(%d)\n").c_str(), -DBL_MAX, 5);
  same((std::string(511, 'b') + "%d").c_str(), 1);
}

}  // namespace
