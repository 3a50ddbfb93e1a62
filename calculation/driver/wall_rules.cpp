/*
 * Picks a storey's minimum wall thickness and height divisor, combines them into whole mm, and
 * judges storey height, working from the arguments alone.
 */
#include "calculation/driver/wall_rules.h"

WallThicknessRule wall_thickness_rule(int above, bool basement, bool top) {
  if (basement) return {180, 18};
  if (above == 1) return {120, 25};
  if (above == 2 || top) return {150, 22};
  return {180, 22};
}

bool wall_ratio_applies(const JisK& settings) { return settings.byte86 == 1 && settings.byte71 == 1; }

bool wall_ratio_applies(const JisK& settings, bool basement) { return basement || wall_ratio_applies(settings); }

int32_t wall_thickness_minimum(const WallThicknessRule& rule, int32_t h, bool ratio) {
  if (!ratio || rule.d <= 0) return rule.t;
  // With t 180 and d 22, 4000 mm gives 181, while 3900 mm gives 177 and t stands.
  const int32_t q = h / rule.d;
  return q > rule.t ? q : rule.t;
}

bool wall_storey_too_high(int32_t height_mm, const JisK& settings) {
  return height_mm > kWallStoreyHeightLimit && settings.byte86 == 1;
}
