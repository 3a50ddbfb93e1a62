// WSPX and WSPY (tables 23 and 24): the span tables, one record per grid line of constant x
// (WSPX) or constant y (WSPY): the line's name and its distance from the line before.
#pragma once

#include <cstddef>
#include <cstdint>

struct Wsp {
  char line_name[8];    // at most 5 characters, NUL-terminated
  int32_t span_length;  // mm from the previous grid line (record 0: 0)
  uint8_t reserved[32];
};
static_assert(sizeof(Wsp) == 44);
static_assert(offsetof(Wsp, line_name) == 0);
static_assert(offsetof(Wsp, span_length) == 8);
static_assert(offsetof(Wsp, reserved) == 12);
