// WSPX and WSPY (tables 23 and 24): the span tables, one record per X or Y grid line: the
// line's name and the span from the previous line.
#pragma once

#include <cstddef>
#include <cstdint>

struct Wsp {
  char name[8];         // at most 5 characters, NUL-terminated
  int32_t span_length;  // mm from the previous grid line (record 0: 0)
  uint8_t unused[32];
};
static_assert(sizeof(Wsp) == 44);
static_assert(offsetof(Wsp, span_length) == 8);
