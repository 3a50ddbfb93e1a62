// The rules the notice on wall-type reinforced-concrete buildings sets on the members
// themselves, shared by the recognition (which walls bear), the wall quantity (which storey
// breaks them) and the report (what it prints for each storey).
#pragma once

#include <cstdint>

#include "common/tables/jis_k.h"

// The minimum thickness of a storey's bearing walls: at least `t` mm and, where the ratio
// applies, the height between the wall's supports divided by `d`.
struct WallThicknessRule {
  int32_t t;
  int32_t d;
};

// The rule of a storey by the number of storeys above ground: a basement storey 180 mm and
// h/18; a one-storey building 120 mm and h/25; each storey of two 150 mm and h/22; of three
// or more, the top storey 150 mm and the others 180 mm, with h/22.
WallThicknessRule wall_thickness_rule(int above, bool basement, bool top);

// The height ratio is the rule where the design checks the walls by the storey height (route
// 1 with 階高による壁厚の検討); otherwise the storey drift within 1/2000 takes its place.
bool wall_ratio_applies(const JisK& settings);
// The same for a storey: a basement storey's drift is not worked out (the analysis takes the
// storeys above ground), so nothing stands for its ratio and the ratio itself is its rule.
bool wall_ratio_applies(const JisK& settings, bool basement);

// The storey drift of a wall-type storey is held within 1/kWallDriftLimit (where it stands for
// the thickness-to-height ratio, and on every route that calculates it).
constexpr int32_t kWallDriftLimit = 2000;

// The larger of the thickness and the height ratio (h / d, whole mm) where the ratio applies.
int32_t wall_thickness_minimum(const WallThicknessRule& rule, int32_t h, bool ratio);

// The storey height above which a wall-type storey needs the ultimate lateral strength
// (route 3) to stand: mm.
constexpr int32_t kWallStoreyHeightLimit = 3500;

// A storey height over the limit breaks the rule unless the building takes route 3.
bool wall_storey_too_high(int32_t height_mm, const JisK& settings);
