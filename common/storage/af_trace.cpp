// Trace lines of the record-file library.
#include "common/storage/af_trace.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "common/storage/storage_hooks.h"

void af_trace(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  va_list ap2;
  va_copy(ap2, ap);
  int n = vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  std::string line(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) vsnprintf(line.data(), line.size() + 1, fmt, ap2);
  va_end(ap2);
  storage_hooks().trace(line.c_str());
}
