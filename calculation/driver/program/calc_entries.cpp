// Entry routines of the steps whose work is not part of the program yet.
#include "calculation/driver/program/calc_entries.h"

namespace {
constexpr int kNotBuilt = -1;  // stops the chain: no result exists
}  // namespace

int ult_main(int) { return kNotBuilt; }
