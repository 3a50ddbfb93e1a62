// Gathering of the contact-pressure parts of the mat floor division into the members'
// contact-pressure load tables.
#include <cstring>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_model.h"
#include "calculation/foundations/mat/matfl.h"
#include "common/framework/fw_memory.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/kicnt.h"
#include "common/tables/kw_kjgw.h"
#include "common/tables/wl_elm.h"

namespace {

void* (*g_alloc)(size_t) = nullptr;

// Pieces that took floor-division loads, and the piece kinds that carry them.
constexpr uint32_t kLoaded = 0x2000 | 0x4000 | 0x40000;
constexpr uint32_t kGirderType = 0x806;
constexpr uint32_t kColumnType = 0x1;

Kicnt counts() {
  Kicnt k{};
  if (wfc_rcnt(F_KICNT) < 1 || wfc_read(F_KICNT, 0, 1, &k) < 0) return Kicnt{};
  return k;
}

// Writes count zero records of size bytes as table id; false when the block cannot be had.
bool zero_table(int16_t id, int32_t count, size_t size, const char* what) {
  if (count <= 0) return true;
  void* block = (g_alloc ? g_alloc : iimalloc)(static_cast<size_t>(count) * size);
  if (!block) {
    wfc_error(7000, -1, -1, -1);
    wfc_logf("%s malloc error\n", what);
    return false;
  }
  std::memset(block, 0, static_cast<size_t>(count) * size);
  wfc_writ(id, 0, count, block);
  iifree(block);
  return true;
}

}  // namespace

void matfl_set_alloc(void* (*alloc)(size_t)) { g_alloc = alloc; }

int matfl_sat_init() {
  wfc_del(F_KW_KJG_SAT);
  wfc_del(F_KW_KJC_SAT);
  const Kicnt k = counts();
  if (!zero_table(F_KW_KJG_SAT, k.GIR_LOADS, sizeof(KwKjgSat), "ge")) return -1;
  if (!zero_table(F_KW_KJC_SAT, k.COL_LOADS, sizeof(KwKjcSat), "ce")) return -1;
  return 0;
}

void matfl_merge_girder(int32_t n) {
  // The number comes from a piece of the element model: one outside the tables is passed
  // over rather than read or written beyond them.
  if (n < 0 || n >= wfc_rcnt(F_KW_KJG_SAT) || n >= wfc_rcnt(F_KW_KJGW_SAT)) return;
  KwKjgwSat src{};
  KwKjgSat dst{};
  if (wfc_read(F_KW_KJGW_SAT, n, 1, &src) < 0 || wfc_read(F_KW_KJG_SAT, n, 1, &dst) < 0) return;
  if (dst.FLAG & kKjSatMerged) return;  // already taken from another piece naming it
  // The ground reaction acts against the slab's load: it is taken off the member.
  dst.C[0][0] -= src.C[0][0];
  dst.C[0][1] -= src.C[0][1];
  dst.Q[0][0] -= src.Q[0][0];
  dst.Q[0][1] -= src.Q[0][1];
  dst.M[0] -= src.M[0];
  dst.FLAG |= kKjSatMerged | 0x1;
  wfc_writ(F_KW_KJG_SAT, n, 1, &dst);
}

void matfl_merge_column(int32_t n) {
  if (n < 0 || n >= wfc_rcnt(F_KW_KJC_SAT) || n >= wfc_rcnt(F_KW_KJCW_SAT)) return;
  KwKjcwSat src{};
  KwKjcSat dst{};
  if (wfc_read(F_KW_KJCW_SAT, n, 1, &src) < 0 || wfc_read(F_KW_KJC_SAT, n, 1, &dst) < 0) return;
  if (dst.FLAG & kKjSatMerged) return;
  dst.VALUE += src.VALUE;
  dst.FLAG |= kKjSatMerged | 0x1;
  wfc_writ(F_KW_KJC_SAT, n, 1, &dst);
}

int matfl_merge_sat() {
  if (matfl_sat_init() != 0) return 0;
  calc_each_segment([](int x, int y, int z, IdSeg&) {
    const WlElm* el = ELMS(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
    if (!el) return;
    const int pieces = elm_pieces(el);
    for (int e = 0; e < pieces; ++e) {
      const ElmPiece& p = el->ELM[e];
      if (p.P & kLoaded) {
        if (p.P & kGirderType)
          matfl_merge_girder(p.FRD);
        else if (p.P & kColumnType)
          matfl_merge_column(p.FRD);
      }
      // The count is a file value: a piece holds no more entries than its record has room for.
      const int cga = p.CGA_N < 0 ? 0 : (p.CGA_N > kWlElmCga ? kWlElmCga : p.CGA_N);
      for (int c = 0; c < cga; ++c)
        if (p.CGA[c].P != 0) matfl_merge_girder(p.CGA[c].FRD);
    }
  });
  return 0;
}
