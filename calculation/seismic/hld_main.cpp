// Horizontal load summation.
#include "calculation/seismic/hld_main.h"

#include "calculation/seismic/axl_cells.h"
#include "common/framework/fw_hooks.h"
#include "common/framework/fw_memory.h"
#include "common/platform/text.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/kw_kjc.h"

namespace {

constexpr int16_t kHldMainErrMemory = 10000;

KwSui* record(KwSui* sui, int32_t count, int direction, int x, int y, int z) {
  const int32_t n = hld_line_index(static_cast<int16_t>(direction), static_cast<int16_t>(x), static_cast<int16_t>(y),
                                    static_cast<int16_t>(z));
  return n >= 0 && n < count && z >= 0 && z < calc_nz() ? &sui[n] : nullptr;
}

int16_t storey_number(int z) {
  const CalcModel& m = calc_model();
  return m.stor && z < m.stor_count ? m.stor[z].Z : 0;
}

// The lines of one direction: identification of every storey's record, then the pieces of
// every cell along the line.
void sum_direction(KwSui* sui, int32_t count, int direction) {
  const int lines = direction == 0 ? calc_ny() : calc_nx();
  const int along = direction == 0 ? calc_nx() : calc_ny();
  // Lines lie on the odd grid positions, so positions 1, 3 and 5 become line numbers 0, 1 and 2 in
  // TN.
  for (int line = 1; line < lines - 1; line += 2)
    for (int z = 0; z < calc_nz(); ++z) {
      const int lx = direction == 0 ? 0 : line, ly = direction == 0 ? line : 0;
      KwSui* r = record(sui, count, direction, lx, ly, z);
      if (!r) continue;
      // The identification is written before the cells are visited, so a storey without any wall
      // column still gets its numbers.
      r->TN = static_cast<int16_t>((line - 1) / 2);
      r->HK = static_cast<int16_t>(direction);
      r->KN = static_cast<int16_t>(z);
      r->ZID = storey_number(z);
      for (int k = 0; k < along; ++k) {
        const int x = direction == 0 ? k : line, y = direction == 0 ? line : k;
        if (axl::excluded(x, y, z)) continue;
        const WlElm& el = axl::element(x, y, z);
        for (int p = 0; p < elm_pieces(&el); ++p)
          hld_cell_loads(sui, count, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z), p);
      }
    }
}

}  // namespace

int hld_line_index(int16_t direction, int16_t x, int16_t y, int16_t storey) {
  return kw_sui_record(calc_nz(), calc_grid().rcnt.ny, direction, x, y, storey);
}

int hld_cell_loads(KwSui* sui, int32_t count, int16_t x, int16_t y, int16_t z, int k) {
  const ElmPiece& p = axl::element(x, y, z).ELM[k];
  if ((p.P & piece_flag::kind_mask) != piece_flag::wall_column) return 0;
  KwKjc c{};
  // A piece whose record number is out of range, or whose record cannot be read, adds nothing and
  // is not reported.
  if (p.FRD < 0 || p.FRD >= wfc_rcnt(F_KW_KJC) || wfc_read(F_KW_KJC, p.FRD, 1, &c) == -1) return 0;
  // The direction follows from the cell's own row, not from the pass that called: even y belongs
  // to direction 1, odd y to direction 0.
  const int direction = y % 2 == 0 ? 1 : 0;
  KwSui* r = record(sui, count, direction, x, y, z);
  KwSui* below = record(sui, count, direction, x, y, z - 1);
  if (!r) return 0;
  r->S += c.S_J;
  r->W += c.M_D;
  r->G += c.G_D;
  r->G += c.B_D;
  // WPR splits W in two parts: whatever is added to W here also goes into WPR[0] or WPR[1] of the
  // same record, so a change to one needs the other.
  r->WPR[0] += c.M_D;
  r->T += c.E_K;
  if (p.P & piece_flag::foundation_girder) {
    // The whole wall belongs to its own storey.
    r->W += c.W_D;
    r->WPR[1] += c.W_D;
  } else if (z != 0 && below) {
    // The wall weight is shared between the storeys at its two ends: W_D = 80 puts 40 here in
    // WPR[0] and 40 in WPR[1] of the storey below.
    const float half = 0.5f * c.W_D;
    r->W += half;
    below->W += half;
    r->WPR[0] += half;
    below->WPR[1] += half;
  }
  return 0;
}

// Needs the finished sums of both directions, since a storey's W also receives halves from the
// walls of the storey above.
int hld_line_totals(KwSui* sui, int32_t count) {
  const int nz = calc_nz();
  for (int direction = 0; direction < 2; ++direction) {
    const int lines = direction == 0 ? calc_grid().rcnt.ny : calc_grid().rcnt.nx;
    for (int line = 0; line < lines; ++line) {
      float run = 0.0f;
      // Going from the top down makes NTL the total of the storey and everything above it: TL of
      // 30, 50 and 40 from the top give 30, 80 and 120.
      for (int z = nz - 1; z >= 0; --z) {
        const int32_t n = nz * (line + calc_grid().rcnt.ny * direction) + z;
        if (n < 0 || n >= count) continue;
        KwSui& r = sui[n];
        r.WS = r.W + r.S;
        r.TL = r.S + r.G + r.T + r.W;
        run += r.TL;
        r.NTL = run;
        fw_trace(plat::sformat("TN(%d)HK(%d)KN(%d)ZID(%d)\n", r.TN, r.HK, r.KN, r.ZID).c_str());
        fw_trace(plat::sformat("---S(%f)G(%f)T(%f)W(%f)WPR(%f,%f)WS(%f)TL(%f)NTL(%f)\n", r.S, r.G, r.T, r.W, r.WPR[0],
                               r.WPR[1], r.WS, r.TL, r.NTL)
                     .c_str());
      }
    }
  }
  return 0;
}

int hld_main() {
  wfc_del(F_KW_SUI);
  const Rcnt& g = calc_grid().rcnt;
  // The product is formed in 64 bits; an empty grid gives 0 and ends in the same error as a failed
  // allocation.
  const int64_t count = (static_cast<int64_t>(g.nx) + g.ny) * calc_nz();
  auto* sui = count > 0 ? static_cast<KwSui*>(iimalloc(static_cast<size_t>(count) * sizeof(KwSui))) : nullptr;
  if (!sui) {
    wfc_error(kHldMainErrMemory, -1, -1, -1);
    wfc_log("sui malloc error\n");
    return -1;
  }
  const auto n = static_cast<int32_t>(count);
  sum_direction(sui, n, 0);
  sum_direction(sui, n, 1);
  hld_line_totals(sui, n);
  wfc_writ(F_KW_SUI, 0, n, sui);
  iifree(sui);
  return 0;
}
