// Load constants of a run.
#include "calculation/driver/load_constants.h"

#include <cstddef>

namespace {

LoadConstants g_constants;

}  // namespace

LoadConstants& load_constants_state() { return g_constants; }

void load_reset_constants() { g_constants = LoadConstants{}; }

float load_wall_unit_weight(int z) {
  const std::vector<float>& t = g_constants.wall_unit_weight;
  return z >= 0 && static_cast<size_t>(z) < t.size() ? t[static_cast<size_t>(z)] : 0.0f;
}
