// Load masters of the member-load routines.
#include "calculation/driver/cmq_masters.h"

#include <cstring>
#include <string_view>

#include "calculation/driver/list_cache.h"
#include "common/framework/fw_memory.h"
#include "common/platform/text.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/mload.h"
#include "common/tables/slist.h"
#include "common/tables/snows.h"

namespace {

// The one state behind every function here. cmq_end releases the arrays but leaves the slab cache
// filled, so cached slabs outlive a floor division; cmq_reset is what empties the cache.
CmqState g_cmq;

constexpr int16_t kSnowEnters = 2;        // snow enters the long-term and seismic loads

// Leaves nullptr and 0 behind, the pair the lookups below test for, so none of them reaches into a
// released block.
template <typename T>
void free_array(T*& a, int32_t& count) {
  iifree(a);
  a = nullptr;
  count = 0;
}

// Reads the whole table id into a fresh array of its records plus spare zeroed ones. An
// empty table leaves the array absent and is no failure; only a block that cannot be had
// logs the line and gives -1.
template <typename T>
int read_array(int16_t id, int32_t spare, T*& a, int32_t& count, const char* log_line) {
  // Releasing first keeps a repeated read from leaking the former block, and an empty table or a
  // failed request then ends with an absent array instead of old records.
  free_array(a, count);
  const int32_t n = wfc_rcnt(id);
  if (n <= 0) return 0;
  a = static_cast<T*>(iimalloc(static_cast<size_t>(n + spare) * sizeof(T)));
  if (!a) {
    wfc_log(log_line);
    return -1;
  }
  // The spare is left out: with 3 records and 1 spare the block holds 4, but count is 3 and number
  // 4 is outside the list.
  count = n;
  wfc_read(id, 0, n, a);
  return 0;
}

}  // namespace

CmqState& cmq_state() { return g_cmq; }

void cmq_reset() {
  // Must come before the assignment, which would overwrite the array pointers and lose their
  // blocks.
  cmq_end();
  g_cmq = CmqState{};
}

int32_t& cmq_tip_load() { return g_cmq.tip_load; }
int16_t& cmq_tip_edge() { return g_cmq.tip_edge; }
int16_t& cmq_end_mode() { return g_cmq.end_mode; }
int16_t& cmq_last_thickness() { return g_cmq.last_thickness; }
int32_t& cmq_load_mode() { return g_cmq.load_mode; }

int cmq_begin() {
  // load_mode, last_thickness and the slab cache are not touched here and carry over from the
  // previous floor division.
  g_cmq.tip_load = g_cmq.tip_edge = g_cmq.end_mode = 0;
  cmq_read_snow();
  cmq_read_masters();
  cmq_slab_names();
  cmq_read_special();
  return 0;
}

int cmq_end() {
  cmq_free_masters();
  cmq_free_special();
  return 0;
}

int cmq_read_snow() {
  // Cleared first, so a project without a snow record, or with a kind other than 2, ends with all
  // coefficients at 0 instead of those read before.
  g_cmq.snow = CmqSnow{};
  if (wfc_rcnt(F_SNOWS) <= 0) return 0;
  Snows rec{};
  wfc_read(F_SNOWS, 0, 1, &rec);
  g_cmq.snow.kind = rec.mode;
  if (rec.mode == kSnowEnters) {
    g_cmq.snow.snow_long = rec.long_share;
    g_cmq.snow.coef16 = rec.coefficient16;
    g_cmq.snow.coef20 = rec.coefficient20;
    g_cmq.snow.snow_seis = rec.seismic_share;
  }
  return 0;
}

int cmq_read_masters() {
  CmqMasters& kj = g_cmq.kj;
  if (read_array(F_MCONC, 0, kj.con, kj.con_count, "kj.con iimalloc error\n") != 0) return -1;
  if (read_array(F_KI_WL, 0, kj.kwl, kj.kwl_count, "kj.kwl iimalloc error\n") != 0) return -1;
  if (read_array(F_SO_GS, 0, kj.kgs, kj.kgs_count, "kj.kgs iimalloc error\n") != 0) return -1;
  return 0;
}

int cmq_read_special() {
  CmqMasters& kj = g_cmq.kj;
  if (read_array(F_TLIST, 1, kj.tkj, kj.tkj_count, "kj.tkj iimalloc error\n") != 0) return -1;
  if (read_array(F_CTLST, 1, kj.ctkj, kj.ctkj_count, "kj.ctkj iimalloc error\n") != 0) return -1;
  return 0;
}

int cmq_free_masters() {
  CmqMasters& kj = g_cmq.kj;
  free_array(kj.con, kj.con_count);
  free_array(kj.kwl, kj.kwl_count);
  free_array(kj.kgs, kj.kgs_count);
  return 0;
}

int cmq_free_special() {
  CmqMasters& kj = g_cmq.kj;
  free_array(kj.tkj, kj.tkj_count);
  free_array(kj.ctkj, kj.ctkj_count);
  return 0;
}

int cmq_slab_names() {
  const int32_t n = wfc_rcnt(F_SLIST);
  for (int32_t i = 0; i < n; ++i) {
    Slist slab{};
    wfc_read(F_SLIST, i, 1, &slab);
    // Passes over unnamed slabs and those that have no load master or do not use it; their own
    // name and load values stay as stored.
    if (slab.name[0] == 0 || slab.load_master == 0 || slab.use_master == 0) continue;
    Mload master{};
    // load_master counts from 1, so master 1 is record 0. A negative number passes the test above
    // but reads nothing; the master stays zeroed and the next line skips the slab.
    if (slab.load_master > 0) wfc_read(F_MLOAD, slab.load_master - 1, 1, &master);
    if (master.name[0] == 0) continue;
    // The master's name may fill its field: the slab's field keeps at most 23 bytes and a
    // NUL, cut between characters, so the load values behind it stay whole.
    std::string_view name(master.load_name, strnlen(master.load_name, sizeof master.load_name));
    const size_t len = plat::sjis_cut_len(name, sizeof slab.master_name - 1);
    // Zeroing the whole field supplies the closing NUL and removes the tail of a longer earlier
    // name.
    std::memset(slab.master_name, 0, sizeof slab.master_name);
    std::memcpy(slab.master_name, name.data(), len);
    std::memcpy(slab.loads, master.load, sizeof slab.loads);
    wfc_writ(F_SLIST, i, 1, &slab);
  }
  return 0;
}

int cmq_slab_record(int32_t index, CmqSlab& out) {
  if (index < 0) index = 0;
  bool cached = false;
  // On a miss the returned entry is the one to fill, so its values are stored below before out is
  // served from it.
  CmqSlabCacheEntry* hit = list_cache_find(g_cmq.cache, index, cached);
  if (!cached) {
    Slist rec{};
    wfc_read(F_SLIST, index, 1, &rec);
    hit->slab.thickness = rec.thickness;
    hit->slab.finish_load = rec.finish_load;
    std::memcpy(hit->slab.loads, rec.loads, sizeof rec.loads);
  }
  out.thickness = hit->slab.thickness;
  out.finish_load = hit->slab.finish_load;
  std::memcpy(out.loads, hit->slab.loads, sizeof out.loads);
  // Set on a cache hit too: cmq_member_loads_core takes the thickness from here for the element
  // piece after the side is loaded.
  g_cmq.last_thickness = out.thickness;
  return cached ? 1 : 0;
}

// Number 1 is tkj[0] and number tkj_count the last record. The pointer leads into the array
// itself, so it must not be kept beyond cmq_free_special or the next cmq_read_special.
const Tlist* cmq_special(int n) {
  const CmqMasters& kj = g_cmq.kj;
  return kj.tkj && n >= 1 && n <= kj.tkj_count ? &kj.tkj[n - 1] : nullptr;
}

const Ctlst* cmq_cant_special(int n) {
  const CmqMasters& kj = g_cmq.kj;
  return kj.ctkj && n >= 1 && n <= kj.ctkj_count ? &kj.ctkj[n - 1] : nullptr;
}

float cmq_unit_weight(int n) {
  const CmqMasters& kj = g_cmq.kj;
  return kj.con && n >= 1 && n <= kj.con_count ? kj.con[n - 1].unit_weight : 0.0f;
}

// Two lookups with different bases: level counts from 0, the concrete number found there from 1.
// Level 0 with slab concrete 2 gives the unit weight of con[1].
float cmq_level_unit_weight(int level, CmqConcrete which) {
  const CmqMasters& kj = g_cmq.kj;
  if (!kj.kgs || level < 0 || level >= kj.kgs_count) return 0.0f;
  const SoGs& g = kj.kgs[level];
  return cmq_unit_weight(which == CmqConcrete::beams ? g.beam_concrete : g.slab_concrete);
}
