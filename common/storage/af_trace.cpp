// Trace lines of the record-file library.
#include "common/storage/af_trace.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "common/platform/text.h"
#include "common/storage/storage_hooks.h"

void af_trace(const char* fmt, ...) {
  // Most lines fit a small buffer; only a longer one is formatted again on the heap.
  char small[512];
  va_list ap, again;
  va_start(ap, fmt);
  va_copy(again, ap);
  const int n = vsnprintf(small, sizeof small, fmt, ap);
  va_end(ap);
  if (n < 0) {
    storage_hooks().trace("");
  } else if (static_cast<size_t>(n) < sizeof small) {
    storage_hooks().trace(small);
  } else {
    const std::string line = plat::vsformat(fmt, again);
    storage_hooks().trace(line.c_str());
  }
  va_end(again);
}
