// The floor step's host.
#include "recognition/floor/flr_host.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {
FlrHost g_host;
}  // namespace

FlrHost& flr_host() { return g_host; }

namespace {

// Formats the conversions of the floor step's frequent lines itself: %d, %.1f, %f and %%,
// with what printf gives for them (a finite double in fixed notation is the same digits,
// rounded the same way). False for any other conversion, a value printf might spell
// otherwise, or a line past the buffer: vsnprintf then formats it.
bool format_line(char (&out)[512], const char* format, va_list args) {
  char* at = out;
  char* const end = out + sizeof out - 1;  // room for the NUL
  for (const char* f = format; *f; ++f) {
    if (*f != '%') {
      if (at == end) return false;
      *at++ = *f;
      continue;
    }
    std::to_chars_result r{};
    if (f[1] == '%') {
      if (at == end) return false;
      *at++ = '%';
      f += 1;
      continue;
    } else if (f[1] == 'd') {
      r = std::to_chars(at, end, va_arg(args, int));
      f += 1;
    } else if (f[1] == 'f' || (f[1] == '.' && f[2] == '1' && f[3] == 'f')) {
      const double v = va_arg(args, double);
      if (!std::isfinite(v)) return false;
      r = std::to_chars(at, end, v, std::chars_format::fixed, f[1] == 'f' ? 6 : 1);
      f += f[1] == 'f' ? 1 : 3;
    } else {
      return false;
    }
    if (r.ec != std::errc()) return false;
    at = r.ptr;
  }
  *at = '\0';
  return true;
}

}  // namespace

void flr_logf(const char* format, ...) {
  // Without a log (the calculation divides its mat floors without one) nothing is formatted.
  if (!g_host.log) return;
  char text[512];
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  if (!format_line(text, format, args)) std::vsnprintf(text, sizeof text, format, again);
  va_end(again);
  va_end(args);
  g_host.log(text);
}
