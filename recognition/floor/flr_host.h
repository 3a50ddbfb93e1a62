// What the floor division needs of the program that runs it: the tables it writes, the
// element of a grid position and the log. The recognition fills it from its element grid;
// the calculation's mat floor division from its own model.
#pragma once

#include <cstdint>
#include <vector>

#include "calculation/driver/flr_work.h"
#include "common/tables/kw_kjgw.h"
#include "common/tables/wl_elm.h"

struct FlrHost {
  int16_t slc_table = 0;
  int16_t kjgw_table = 0;
  int16_t kjcw_table = 0;
  WlElm* (*element)(int16_t x, int16_t y, int16_t z) = nullptr;  // never nullptr once set
  int (*log)(const char* text) = nullptr;
};

FlrHost& flr_host();
// The host's log, with printf-style arguments.
void flr_logf(const char* format, ...) __attribute__((format(printf, 1, 2)));
