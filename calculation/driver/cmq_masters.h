// Load masters of the member-load routines: the special-load lists, the concrete and level
// material settings, the snow settings and the slab list with its load masters' values,
// held in memory for one floor division, and the unpacked slab records through a small
// cache that lives for the whole program.
#pragma once

#include <cstdint>

#include "common/tables/ctlst.h"
#include "common/tables/ki_wl.h"
#include "common/tables/mconc.h"
#include "common/tables/so_gs.h"
#include "common/tables/tlist.h"

constexpr int kCmqSlabCache = 16;

// kj: the arrays of one floor division, absent (nullptr, count 0) until read.
struct CmqMasters {
  Tlist* tkj = nullptr;    // TLIST records and one zeroed spare
  int32_t tkj_count = 0;   // TLIST records (the spare not counted)
  Ctlst* ctkj = nullptr;   // CTLST records and one zeroed spare
  int32_t ctkj_count = 0;
  Mconc* con = nullptr;
  int32_t con_count = 0;
  KiWl* kwl = nullptr;
  int32_t kwl_count = 0;
  SoGs* kgs = nullptr;
  int32_t kgs_count = 0;
};

// The snow settings of SNOWS record 0; the coefficients only for kind 2, else 0.
struct CmqSnow {
  int16_t kind = 0;
  float snow_long = 0;   // snow coefficient for long-term loads
  float coef16 = 0;      // two further coefficients, not used by the member loads
  float coef20 = 0;
  float snow_seis = 0;   // snow coefficient for the seismic weight
};

// The unpacked values of one slab record.
struct CmqSlab {
  int16_t thickness = 0;    // mm
  int32_t finish_load = 0;  // N/m2
  int32_t loads[5] = {};    // N/m2: snow, then four live loads
};

struct CmqSlabCacheEntry {
  int16_t uses = 0;     // 0: empty
  int32_t index = 0;    // SLIST record
  CmqSlab slab;
};

struct CmqState {
  CmqMasters kj;
  CmqSnow snow;
  int32_t tip_load = 0;        // line load at a cantilever slab's free edge, N/m (32-bit: no wrap)
  int16_t tip_edge = 0;        // 1-based polygon edge that carries it, 0 none
  int16_t end_mode = 0;        // 0 slab panel side; 1, 2 cantilever slab rooted at end i, j
  int16_t last_thickness = 0;  // thickness of the slab record last handed out, mm
  int32_t load_mode = 1;       // 1 slab panels, 2 cantilever slabs: which load fields take the loads
  CmqSlabCacheEntry cache[kCmqSlabCache];
};

CmqState& cmq_state();
// Frees the arrays and clears everything, the slab cache included (tests).
void cmq_reset();

// The mode values shared with the foundation-slab member loads.
int32_t& cmq_tip_load();
int16_t& cmq_tip_edge();
int16_t& cmq_end_mode();
int16_t& cmq_last_thickness();
int32_t& cmq_load_mode();

// Clears the tip load, tip edge and end mode, then reads the snow settings and the masters,
// refreshes the slab list from its load masters and reads the special loads. Returns 0, also
// when an array could not be had (the member loads then work with those that exist).
int cmq_begin();
// Frees the masters and the special loads. Returns 0.
int cmq_end();
int cmq_read_snow();
// con, kwl, kgs in this order; -1 with a run-log line at the first whose block cannot be
// had, the later ones then stay absent. An empty table leaves its array absent, without a
// line, and the reads go on.
int cmq_read_masters();
// tkj, then ctkj, each with a zeroed spare record; empty tables and -1 as cmq_read_masters.
int cmq_read_special();
int cmq_free_masters();
int cmq_free_special();
// Copies the name and the five load values of its load master into every slab record that
// takes them, and writes the record back. Returns 0.
int cmq_slab_names();
// Slab record index (a negative index is taken as 0) through the cache: fills the
// thickness, finish load and load values of out and sets cmq_last_thickness. 1 when the
// record came from the cache, 0 when it was read.
int cmq_slab_record(int32_t index, CmqSlab& out);

// The special load of 1-based list number n, nullptr outside the list or without the array.
const Tlist* cmq_special(int n);
const Ctlst* cmq_cant_special(int n);
// Unit weight of 1-based concrete number n; 0 outside the concrete masters.
float cmq_unit_weight(int n);
// Which concrete of a level's material settings: its beams' (first word) or its slabs'.
enum class CmqConcrete { beams, slabs };
// Unit weight of that concrete of level record level (SO_GS, top level first); 0 for a level
// or a concrete number outside the masters.
float cmq_level_unit_weight(int level, CmqConcrete which);
