// Load step driver and load constants.
#include "calculation/driver/load_constants.h"

#include <cstddef>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_init.h"
#include "calculation/driver/calc_model.h"
#include "calculation/driver/cmq_masters.h"
#include "calculation/driver/load_members.h"
#include "calculation/driver/load_records.h"
#include "calculation/driver/load_walls.h"
#include "calculation/driver/mload.h"
#include "common/framework/fw_memory.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ki_wl.h"
#include "common/tables/kicnt.h"
#include "common/tables/mconc.h"
#include "common/tables/so_gs.h"

namespace {

constexpr int16_t kErrMasters = 8000;

LoadConstants g_constants;

// A whole master table in memory for the time of load_constants.
template <typename T>
struct MasterArray {
  T* rec = nullptr;
  int32_t count = 0;
  ~MasterArray() { iifree(rec); }
  // false when the block cannot be had; an empty table gives none either.
  bool read(int16_t id) {
    count = wfc_rcnt(id);
    if (count > 0) rec = static_cast<T*>(iimalloc(static_cast<size_t>(count) * sizeof(T)));
    if (!rec) return false;
    wfc_read(id, 0, count, rec);
    return true;
  }
};

// The concretes of one level: its storey's walls, its first (beam) concrete and its slabs.
struct LevelConcrete {
  Mconc wall{};
  Mconc first{};
  Mconc slab{};
};

// The concrete master numbered n; a number outside the masters gives a record of zeros and
// a run-log line, so that no member takes a unit weight from outside the table.
Mconc concrete(const MasterArray<Mconc>& con, int n) {
  if (n >= 1 && n <= con.count) return con.rec[n - 1];
  wfc_logf("MCONC rec(%d) error\n", n);
  return Mconc{};
}

void put_constants(float& w, float& s, float& f, const Mconc& wall, const LevelConcrete& lc) {
  w = wall.unit_weight;
  s = lc.slab.unit_weight;
  f = lc.first.unit_weight;
}

// Writes the concrete fields into the member records of the pieces of one element.
void member_constants(const WlElm& el, int z, const LevelConcrete& lc) {
  // The lowest storey's walls stand on the foundation: they take the level's first concrete.
  const Mconc& wall = z == 0 ? lc.first : lc.wall;
  for (int i = 0; i < elm_pieces(&el); ++i) {
    const ElmPiece& pc = el.ELM[i];
    if (piece_column_type(pc.P)) {
      KwKjc r{};
      if (kj_read_column(pc.FRD, r) == 0) {
        put_constants(r.CON_W, r.CON_S, r.CON_F, wall, lc);
        r.CON_A = wall.young;
        r.CON_B = wall.shear;
        kj_write_column(pc.FRD, r);
      }
    } else if (piece_girder_type(pc.P)) {
      KwKjg r{};
      if (kj_read_girder(pc.FRD, r) == 0) {
        put_constants(r.CON_W, r.CON_S, r.CON_F, wall, lc);
        const Mconc& own = (pc.P & piece_flag::wall_girder) ? lc.wall : lc.first;
        r.CON_A = own.young;
        r.CON_B = own.shear;
        kj_write_girder(pc.FRD, r);
      }
    }
    const int entries = pc.CGA_N < 0 ? 0 : (pc.CGA_N > kWlElmCga ? kWlElmCga : pc.CGA_N);
    for (int j = 0; j < entries; ++j) {
      KwKjg r{};
      if (kj_read_girder(pc.CGA[j].FRD, r) != 0) continue;
      r.CON_W = lc.first.unit_weight;
      kj_write_girder(pc.CGA[j].FRD, r);
    }
  }
}

}  // namespace

LoadConstants& load_constants_state() { return g_constants; }

void load_reset_constants() { g_constants = LoadConstants{}; }

float load_wall_unit_weight(int z) {
  const std::vector<float>& t = g_constants.wall_unit_weight;
  return z >= 0 && static_cast<size_t>(z) < t.size() ? t[static_cast<size_t>(z)] : 0.0f;
}

int load_locate(int16_t x, int16_t y, int16_t z, int piece) {
  wfc_logf("Locate (%d)(%d)(%d).(%d)\n", x, y, z, piece);
  return 0;
}

int load_init_mat() {
  wfc_del(F_KW_KJG2);
  wfc_del(F_KW_KJC2);
  Kicnt counts{};
  wfc_read(F_KICNT, 0, 1, &counts);
  return kj_write_zeroed(F_KW_KJG2, F_KW_KJC2, counts);
}

int load_constants() {
  MasterArray<Mconc> con;
  MasterArray<KiWl> kwl;
  MasterArray<SoGs> kgs;
  const struct {
    bool ok;
    const char* line;
  } reads[] = {{con.read(F_MCONC), "con iimalloc error\n"},
               {kwl.read(F_KI_WL), "kwl iimalloc error\n"},
               {kgs.read(F_SO_GS), "kgs iimalloc error\n"}};
  for (const auto& r : reads)
    if (!r.ok) {
      wfc_error(kErrMasters, -1, 0, 0);
      wfc_log(r.line);
      return -1;
    }
  const int nz = calc_nz();
  // The input program writes both tables one record a level, the top level first: level z
  // is record count - 1 - z in each, as the concrete lists and the wall quantity read them.
  // With fewer records than levels a storey would have no record of its own.
  if (kwl.count < nz) {
    wfc_log("KI_WL 無し\n");
    return -1;
  }
  if (kgs.count < nz) {
    wfc_log("SO_GS 無し\n");
    return -1;
  }
  std::vector<LevelConcrete> levels(static_cast<size_t>(nz > 0 ? nz : 0));
  g_constants.wall_unit_weight.assign(levels.size(), 0.0f);
  for (int z = 0; z < nz; ++z) {
    const KiWl& w = kwl.rec[kwl.count - 1 - z];
    const SoGs& g = kgs.rec[kgs.count - 1 - z];
    LevelConcrete& lc = levels[static_cast<size_t>(z)];
    lc.wall = concrete(con, w.concrete);
    lc.first = concrete(con, g.beam_concrete);
    lc.slab = concrete(con, g.slab_concrete);
    g_constants.wall_unit_weight[static_cast<size_t>(z)] = lc.wall.unit_weight;
  }
  calc_each_segment([&](int x, int y, int z, const IdSeg&) {
    const WlElm* el = ELMS(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
    member_constants(*el, z, levels[static_cast<size_t>(z)]);
  });
  cmq_slab_names();
  return 0;
}

int load_main(int mode) {
  kj_select(mode);
  if (mode == 1) load_init_mat();  // a failure leaves the twins short; the stages go on regardless
  wfc_log("CONS\n");
  if (load_constants() != 0) return -1;
  wfc_log("MIND\n");
  if (load_members() != 0) return -1;
  wfc_log("WH\n");
  if (load_wall_weights() != 0) return -1;
  wfc_log("HWH\n");
  wfc_log("KJSET\n");
  if (mload_add(mode) != 0) return -1;
  wfc_log("ENENEN\n");
  return 0;
}
