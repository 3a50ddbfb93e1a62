// The floor step's host and the small bodies of the services still to come.
#include "recognition/floor/flr_host.h"

#include <cstdarg>
#include <cstdio>

#include "calculation/driver/cmq_masters.h"

namespace {
FlrHost g_host;
std::vector<FloorLoadRequest> g_requests;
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

int CALINIT() { return cmq_begin(); }

int cmq_element_loads(const FloorLoadRequest& rq, KwKjgw*, KwKjcw*) {
  g_requests.push_back(rq);
  return 0;
}

std::vector<FloorLoadRequest>& flr_recorded_requests() { return g_requests; }

int flr_line_refine(int, int, int, int32_t[6]) { return 0; }
int WL_FSSB(const int16_t[3]) { return 0; }
int flr_tok(const int16_t[3], int) { return 0; }
int flr_point_load(int, const int16_t[3]) { return 0; }
int flr_cs_side(const int16_t[3], int) { return 0; }
