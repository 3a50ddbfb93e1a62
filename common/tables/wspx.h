// Span tables WSPX and WSPY (tables 23 and 24): one record per grid line of constant x (WSPX)
// or constant y (WSPY), the line's name and its distance from the line before.
#pragma once

#include <cstddef>
#include <cstdint>

struct WspRecord {
  char line_name[8];      // NUL-terminated
  int32_t span_length;    // mm from the previous line; 0 for the first
  uint8_t reserved12[32];
};

static_assert(sizeof(WspRecord) == 44);
static_assert(offsetof(WspRecord, line_name) == 0);
static_assert(offsetof(WspRecord, span_length) == 8);
