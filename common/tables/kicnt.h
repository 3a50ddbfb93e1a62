// KICNT (table 121): the counts of the element model that the recognition program wrote,
// one record.
#pragma once

#include <cstddef>
#include <cstdint>

struct Kicnt {
  int32_t ELM_CNT;     // WL_ELM records
  int32_t GL_CNT;      // GL_ELM records
  int32_t COL_LOADS;   // column load records (KW_KJC, KW_KJCW)
  int32_t GIR_LOADS;   // girder load records (KW_KJG, KW_KJGW): girder lines, then sub-girders
  int32_t reserved[3];
};
static_assert(sizeof(Kicnt) == 28);
static_assert(offsetof(Kicnt, GL_CNT) == 4);
static_assert(offsetof(Kicnt, COL_LOADS) == 8);
static_assert(offsetof(Kicnt, GIR_LOADS) == 12);
static_assert(offsetof(Kicnt, reserved) == 16);
