// The calculation program Vorn: start-up, plan grid, window title and the orderly end.
#include "calculation/driver/program/calc_main.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_progress.h"
#include "common/framework/fw_memory.h"
#include "common/framework/fw_slots.h"
#include "common/framework/fw_version.h"
#include "common/platform/profile.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"

namespace {

constexpr int16_t kWindowKind = 3;  // overlapped with a caption

int32_t grid_count(const Rcnt& r, int16_t id) {
  switch (id) {
    case F_IDSEG: return r.cell_count;
    case F_P_SEG: return r.node_count;
    case F_W_SEG:
    case F_W_SEG2: return r.segment_count;
    case F_S_SEG: return r.panel_count;
    default: return r.name_count;
  }
}

void*& array_of(CalcGrid& g, int16_t id) {
  static void* none = nullptr;
  switch (id) {
    case F_IDSEG: return reinterpret_cast<void*&>(g.idseg);
    case F_P_SEG: return reinterpret_cast<void*&>(g.pseg);
    case F_W_SEG: return reinterpret_cast<void*&>(g.wseg);
    case F_W_SEG2: return reinterpret_cast<void*&>(g.wseg2);
    case F_S_SEG: return reinterpret_cast<void*&>(g.sseg);
    case F_A_SEG: return reinterpret_cast<void*&>(g.aseg);
    default: return none;
  }
}

// One plan-grid table: its record size and its two reports.
struct GridTableText {
  int16_t id;
  size_t rsize;
  const char* malloc_error;
  const char* undefined;
};

constexpr GridTableText kGridTables[] = {
    {F_IDSEG, sizeof(IdSeg), "idseg malloc error", "IDSEG Undefined"},
    {F_P_SEG, sizeof(PSeg), "p_seg malloc error", "P_SEG Undefined"},
    {F_W_SEG, sizeof(WSeg), "w_seg malloc error", "W_SEG Undefined"},
    {F_W_SEG2, sizeof(WSeg2), "w_seg2 malloc error", "W_SEG2 Undefined"},
    {F_S_SEG, sizeof(SSeg), "s_seg malloc error", "S_SEG Undefined"},
    {F_A_SEG, sizeof(ASeg), "a_seg malloc error", "A_SEG Undefined"},
};

// A grid whose counts cannot describe its cells: the cell table must cover nx * ny * nz
// positions, and no count may be negative.
bool grid_counts_sound(const Rcnt& r) {
  if (r.cells_x < 0 || r.cells_y < 0 || r.cell_levels < 0) return false;
  const int64_t cells = int64_t{r.cells_x} * r.cells_y * r.cell_levels;
  return r.cell_count >= cells;
}

}  // namespace

void calc_main(const char*) {
  wfc_init();
  char windir[kWfcWindirSize];
  wfc_windir(windir);
  const std::string ini = std::string(windir) + "\\ODRIX4.ini";
  const int x = plat::profile_get_int("WINDOW", "w_zoom_x", 0, ini);
  const int y = plat::profile_get_int("WINDOW", "w_zoom_y", 0, ini);
  const int w = plat::profile_get_int("WINDOW", "w_zoom_w", kCalcWindowWidth, ini);
  const int h = plat::profile_get_int("WINDOW", "w_zoom_h", kCalcWindowHeight, ini);
  fw_open_window(kFwMainSlot, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(w),
                 static_cast<int16_t>(h), kWindowKind, "計算");
  CalcGrid& g = calc_grid();
  g.project = static_cast<int16_t>(wfc_curno(0));
  wfc_select(g.project);
  if (calc_load_scale() == 0) {
    calc_show_dialog();
    calc_end_hook();
    calc_free_scale();
    wfc_close_all();
  } else {
    // The tables are closed before the window, whose close releases the waiting caller.
    wfc_close_all();
  }
  fw_close_window(kFwMainSlot);
}

int calc_load_scale() {
  CalcGrid& g = calc_grid();
  if (wfc_rcnt(F_WKIBO) <= 0) {
    calc_report("規模データエラー");
    return -1;
  }
  Wkibo wkibo{};
  wfc_read(F_WKIBO, 0, 1, &wkibo);
  wfc_read(F_RCNT, 0, 1, &g.rcnt);
  wfc_read(F_CCPM, 0, 1, &g.ccpm);
  if ((g.ccpm.done_bits & 0x3u) != 0x3u) {
    calc_report("自動処理を実行してません");
    return -1;
  }
  for (const GridTableText& t : kGridTables) {
    const int32_t count = grid_count(g.rcnt, t.id);
    if (count < 0) continue;  // refused below as undefined
    void* block = count > 0 ? iimalloc(static_cast<size_t>(count) * t.rsize) : nullptr;
    if (!block) {
      calc_report(t.malloc_error);
      return -1;
    }
    array_of(g, t.id) = block;
  }
  for (const GridTableText& t : kGridTables) {
    const bool sound = grid_count(g.rcnt, t.id) >= 0 && (t.id != F_IDSEG || grid_counts_sound(g.rcnt));
    if (!sound || wfc_rcnt(t.id) <= 0) {
      calc_report(t.undefined);
      return -1;
    }
    wfc_read(t.id, 0, grid_count(g.rcnt, t.id), array_of(g, t.id));
  }
  calc_set_title(&wkibo);
  for (int i = 0; i < kCalcSteps; ++i) g.presets[i] = 0;
  for (int i = 0; i <= 8; ++i) g.presets[i] = (g.ccpm.done_bits >> (i + 3)) & 1u ? 0 : 1;
  return 0;
}

int calc_free_scale() {
  CalcGrid& g = calc_grid();
  for (const GridTableText& t : kGridTables) {
    void*& a = array_of(g, t.id);
    iifree(a);
    a = nullptr;
  }
  return 0;
}

int calc_set_title(const Wkibo* wkibo) {
  char name[sizeof wkibo->name + 1];
  std::memcpy(name, wkibo->name, sizeof wkibo->name);
  name[sizeof wkibo->name] = '\0';
  char title[128];
  std::snprintf(title, sizeof title, "ヴェルタ４ v%s 物件 %3d: %s", kFwVersion, calc_grid().project, name);
  fw_set_title(kFwMainSlot, title);
  return 0;
}

int calc_report(const char* text) {
  calc_progress(text);
  return 0;
}

int calc_show_dialog() {
  calc_dialog_show();
  wfc_close_all();
  fw_close_window(kFwMainSlot);
  return 0;
}

int calc_end_hook() { return 0; }
