// The floor step's host.
#include "recognition/floor/flr_host.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
FlrHost g_host;
}  // namespace

FlrHost& flr_host() { return g_host; }

void flr_logf(const char* format, ...) {
  char text[512];
  // A line without conversions is logged as it stands: what formatting it would give.
  if (!std::strchr(format, '%') && std::strlen(format) < sizeof text) {
    if (g_host.log) g_host.log(format);
    return;
  }
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (g_host.log) g_host.log(text);
}
