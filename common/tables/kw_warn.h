// KW_WARN (table 158): the warning record of a project, one record: a flag and a value per
// warning slot, grouped by calculation stage. The calculation and recognition programs set
// it; the input program's result summary and the output program show it.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kWarnSlots = 64;
constexpr int kWarnValues = 68;  // values 60 to 67 are second values of slots with X and Y counts

struct KwWarn {
  uint8_t flag[kWarnSlots];   // 0 not set, 1 set; slots 52 and 53 hold a small integer
  float value[kWarnValues];
};
static_assert(sizeof(KwWarn) == 336);
static_assert(offsetof(KwWarn, value) == 64);
