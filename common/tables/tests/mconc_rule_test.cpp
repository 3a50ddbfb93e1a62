// The concrete's allowable shear stress against the notice on allowable stresses (2000): Fc/30
// up to Fc 21 and 0.49 + Fc/100 above it, long-term, and 1.5 times that short-term; 0.9 times
// both for a lightweight concrete. Figures worked by hand.
#include "common/tables/mconc.h"

#include <gtest/gtest.h>

namespace {

TEST(MconcRule, ShearStressFollowsTheNoticeAboveFc21) {
  struct Case {
    int16_t kind;
    double fc;
    double long_term, short_term;
  } cases[] = {
      {1, 18, 0.600, 0.900},   // 18 / 30
      {1, 21, 0.700, 1.050},   // 21 / 30 = 0.49 + 0.21: the two meet
      {1, 24, 0.730, 1.095},   // 0.49 + 0.24 (Fc/30 would give 0.800)
      {1, 27, 0.760, 1.140},   //
      {1, 36, 0.850, 1.275},   //
      {2, 24, 0.657, 0.9855},  // 0.9 x 0.730
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fc);
    const MconcRule r = mconc_rule(c.kind, c.fc, 0.0);
    EXPECT_NEAR(r.values[4], c.long_term, 1e-6);
    EXPECT_NEAR(r.values[5], c.short_term, 1e-6);
  }
}

}  // namespace
