// MOKUP (table 146, one record): the page index of the latest print job with a contents page:
// the first page of item row r at entry r, 0 when the row was not printed.
#pragma once

#include <cstdint>

inline constexpr int kMokupEntries = 512;

struct Mokup {
  int32_t first_page[kMokupEntries];
};
static_assert(sizeof(Mokup) == 2048);
