// What the floor division needs of the program that runs it: the tables it writes, the
// element of a grid position, the log and, for the calculation's mat floor division, its
// own member loads. The recognition fills it from its element grid; the calculation's mat
// floor division from its own model.
#pragma once

#include <cstdint>
#include <vector>

#include "calculation/driver/cmq_slab_loads.h"
#include "calculation/driver/flr_work.h"
#include "common/tables/kw_kjgw.h"
#include "common/tables/wl_elm.h"

struct FlrHost {
  int16_t slc_table = 0;
  int16_t kjgw_table = 0;
  int16_t kjcw_table = 0;
  // The contact-pressure companions of the two load tables (0: none; the recognition's floor
  // slabs have no ground under them).
  int16_t kjgw_sat_table = 0;
  int16_t kjcw_sat_table = 0;
  WlElm* (*element)(int16_t x, int16_t y, int16_t z) = nullptr;  // nullptr: the cell is passed over
  int (*log)(const char* text) = nullptr;
  // The mat floor division: outline points keep their nodes' heights, side directions are
  // used as computed, a girder line's end lengths are laid off as they stand, division
  // records are written only for the mat slab, and every load goes through member_loads.
  bool mat_build = false;
  // Division records are held and reach slc_table in batches (flr_flush_slc), rather than
  // one record a call through the storage layer's block cache.
  bool slc_batches = false;
  // The member loads of the mat floor division: a panel side (cantilever false) or a
  // cantilever-slab part with its tip edge, tip load and end mode, into the records of t.
  int (*member_loads)(const FloorLoadRequest& rq, const CmqSideTargets& t, bool cantilever, int tip_edge,
                      int32_t tip_load, int16_t end_mode) = nullptr;
};

FlrHost& flr_host();
// The host's log, with printf-style arguments.
void flr_logf(const char* format, ...) __attribute__((format(printf, 1, 2)));
