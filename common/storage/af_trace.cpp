// Trace lines of the record-file library.
#include "common/storage/af_trace.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "common/platform/text.h"
#include "common/storage/storage_hooks.h"

void af_trace(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string line = plat::vsformat(fmt, ap);
  va_end(ap);
  storage_hooks().trace(line.c_str());
}
