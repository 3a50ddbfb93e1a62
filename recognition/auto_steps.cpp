// The floor step of the recognition: every floor load of the building, level by level from
// the top, onto the members that carry it.
#include "recognition/auto_steps.h"

#include <cstdio>
#include <utility>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/cmq_masters.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "recognition/auto_elements.h"
#include "recognition/auto_run.h"
#include "recognition/floor/flr_cslab.h"
#include "recognition/floor/flr_host.h"
#include "recognition/floor/flr_special.h"
#include "recognition/floor/flr_loads.h"
#include "recognition/floor/flr_panel.h"

namespace {

// Any one of the top four bits (28 to 31) marks a node to skip, while a segment is skipped for the
// single bit 27 below them.
constexpr uint32_t kNodeMerged = 0xF0000000;
constexpr uint32_t kMergedAway = 0x8000000;
constexpr double kEdgeTolerance = 0.337;

// Formats with fewer than four places are fine: printf ignores surplus arguments, and snprintf
// cuts a long line to the buffer.
void step_log(const char* format, int a, int b = 0, int c = 0, int d = 0) {
  char text[128];
  std::snprintf(text, sizeof text, format, a, b, c, d);
  wfc_log(text);
}

// Loads are made ready on demand; a failed allocation is tried again at the next case.
struct Ready {
  bool ready = false;
  bool tried = false;
  void make() {
    if (ready) return;
    // Set before the attempt, so that the end of the run can tell a failed allocation from a
    // building that never needed one.
    tried = true;
    ready = flr_alloc_loads() == 1;
  }
};

}  // namespace

void yk_floor_host() {
  FlrHost& host = flr_host();
  // Back to defaults first, so that no setting of an earlier run lasts into this one.
  host = FlrHost{};
  host.slc_table = F_SLC;
  host.kjgw_table = F_KW_KJGW;
  host.kjcw_table = F_KW_KJCW;
  host.element = ELMI;
  host.log = wfc_log;
  host.slc_batches = true;
  FlrLoads& loads = flr_loads();
  loads.col_loads = auto_elements().kicnt.COL_LOADS;
  loads.gir_loads = auto_elements().kicnt.GIR_LOADS;
}

// Walks the grid once and hands each cell, by its kind, to the routine for its loads. The loads
// gather in memory during the walk and are written only after it.
int YK_MAIN() {
  yk_floor_host();
  wfc_del(F_SLC);
  wfc_del(F_KW_KJCW);
  wfc_del(F_KW_KJGW);
  Ready loads_ready;
  for (int z = auto_nz() - 1; z >= 0; --z) {
    char text[32];
    std::snprintf(text, sizeof text, "Z-->[%d]\n", z);
    auto_step_log(text);
    // The outermost row and column on each side are left out: with ten rows, y runs from 1 to 8.
    // The levels are walked in full.
    for (int y = 1; y <= auto_ny() - 2; ++y) {
      for (int x = 1; x <= auto_nx() - 2; ++x) {
        const IdSeg* c = calc_cell(x, y, z);
        if (!c) continue;
        const int16_t cell[3] = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
        const uint32_t f = c->flags;
        if (c->kind == cell_kind::node) {
          if (f & kNodeMerged) continue;
          const PSeg* p = calc_cell_pseg(c);
          if (!p) continue;
          if ((f & 0x10) && p->cantilever[0].beam_list != 0) {
            step_log(".......CT1(%d,%d,%d)..[0]\n", x, y, z);
            loads_ready.make();
            flr_point_load(0, cell);
          }
          // Not an else: a node with both flags and both beam lists gets two point loads.
          if ((f & 0x20) && p->cantilever[1].beam_list != 0) {
            step_log(".......CT2(%d,%d,%d)..[1]\n", x, y, z);
            loads_ready.make();
            flr_point_load(1, cell);
          }
        } else if (c->kind == cell_kind::segment) {
          if (f & kMergedAway) continue;
          const WSeg* s = calc_cell_wseg(c);
          // A segment without its record misses only the cantilever sides; the special loads below
          // need just the flags and the cell.
          if ((f & segment_flag::cantilever_slab) && s) {
            for (int side = 0; side < 2; ++side) {
              if (s->cantilever[side].slab_list == 0) continue;
              step_log(".......CS(%d,%d,%d)..[%d]\n", x, y, z, side);
              loads_ready.make();
              flr_reset_tables();
              // Set after the reset and again for each side; the special loads and panels do not
              // set it here.
              flr_work().edge_tolerance = kEdgeTolerance;
              flr_cs_side(cell, side);
            }
          }
          for (int k = 0; k < 4; ++k) {
            if (!(f & (segment_flag::special_load << k))) continue;
            step_log(".......TOK(%d,%d,%d)..[%d]\n", x, y, z, k);
            loads_ready.make();
            flr_reset_tables();
            // The routine's case number is three above the bit's index: k = 2 tests special_load
            // << 2 and passes 5, though the log shows 2.
            flr_tok(cell, 3 + k);
          }
        } else if (c->kind == cell_kind::panel) {
          if (!(f & (panel_flag::slab | panel_flag::small_beams))) continue;
          // The sides of the panel two ahead: its elements are asked for while this one is split.
          for (const auto& [dx, dy] : {std::pair{4, -1}, {4, 1}, {5, 0}})
            if (x + dx <= auto_nx() - 2) auto_fetch_element(x + dx, y + dy, z);
          step_log(".......S(%d,%d,%d)\n", x, y, z);
          loads_ready.make();
          flr_reset_tables();
          wl_nsa(cell);
        }
      }
    }
  }
  // Runs whether or not the loads were made ready, since the host was set to gather this table in
  // batches.
  flr_flush_slc();
  // With no case met in the whole building, neither flag is set and both branches are passed over.
  if (loads_ready.ready) {
    flr_write_loads();
    cmq_end();
  } else if (loads_ready.tried) {
    // Never ready: nothing is written, but what was had is given back.
    flr_discard_loads();
    cmq_end();
  }
  flr_free_ircg();
  wfc_log("YK_MAIN END\n");
  return 0;
}
