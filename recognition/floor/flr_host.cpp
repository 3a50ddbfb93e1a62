// The floor step's host.
#include "recognition/floor/flr_host.h"

#include <cstdarg>
#include <cstdio>

namespace {
FlrHost g_host;
}  // namespace

FlrHost& flr_host() { return g_host; }

void flr_logf(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (g_host.log) g_host.log(text);
}
