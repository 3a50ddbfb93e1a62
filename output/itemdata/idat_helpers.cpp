// Item data helpers: bar areas, wall-group span labels and the per-line totals.
#include "output/itemdata/idat_helpers.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "common/platform/memory.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/kw_kjc.h"
#include "common/tables/kw_sui.h"
#include "common/tables/wl_elm.h"
#include "common/tables/wsp.h"
#include "common/tables/wtjt.h"
#include "output/itemdata/idat_slots.h"
#include "output/shell/outp_grid.h"

// Looks up bar areas, writes the span label of a wall group and keeps one program-wide table of
// totals per frame line and storey. For the totals, idat_line_totals_alloc must run before
// idat_line_totals_fill, which walks the plan grid and has add_cell sum the loads of each cell.
// Both the sizing and idat_line_slot use the counts kept in IdatTotals, so a slot fits the array
// it was made for. bret_free_groups ends the table's life.
double idat_bar_area(int arrangement, int size) {
  struct Bar {
    int size;
    double area;
  };
  static constexpr Bar kBars[] = {{10, 0.71}, {13, 1.27}, {16, 1.99}, {19, 2.87}, {22, 3.87}, {25, 5.07},
                                  {29, 6.42}, {32, 7.94}, {35, 9.57}, {38, 11.4}, {41, 13.4}};
  double area = 0.71;
  for (const Bar& b : kBars)
    if (b.size == size) area = b.area;
  const int factor = arrangement == 1 ? 1 : (arrangement == 2 || arrangement == 3) ? 2 : 0;
  return area * factor;
}

int idat_wall_group_label(char* text, size_t size, const WtElm& element) {
  if (text == nullptr || size == 0) return 0;
  Wtjt first, last;
  idat_read(F_WTJT, wt_first_joint(element), first);
  idat_read(F_WTJT, wt_first_joint(element) + element.joint_count - 1, last);
  const bool along_x = element.direction == 0;
  const int16_t table = along_x ? F_WSPX : F_WSPY;
  // Two grid positions make one span, and the integer division finds the lines around it:
  // positions 3 to 7 give a = 0 and b = 3.
  const int a = (along_x ? first.x : first.y) / 2 - 1, b = (along_x ? last.x : last.y) / 2;
  Wsp from, to;
  idat_read(table, a, from);
  idat_read(table, b, to);
  std::snprintf(text, size, "%s - %s", idat_text(from.line_name).c_str(), idat_text(to.line_name).c_str());
  return 0;
}

IdatTotals& idat_totals() {
  static IdatTotals totals;
  return totals;
}

int64_t idat_line_slot(int direction, int x, int y, int storey) {
  const IdatTotals& t = idat_totals();
  const int64_t slot = kw_sui_record(t.storeys, t.lines_y, direction, x, y, storey);
  return slot >= 0 && static_cast<size_t>(slot) < t.count && storey >= 0 && storey < t.storeys ? slot : -1;
}

int idat_line_totals_alloc() {
  // Frees the earlier block before its pointer is overwritten, and leaves an empty table if the
  // allocation below fails.
  bret_free_groups();
  const Rcnt& r = outp_grid().rcnt;
  IdatTotals& t = idat_totals();
  // Negative counts are raised to 0 first, as the cast to size_t would turn them into huge sizes.
  const size_t lines = static_cast<size_t>(std::max<int16_t>(r.nx, 0)) + static_cast<size_t>(std::max<int16_t>(r.ny, 0));
  const size_t count = lines * static_cast<size_t>(std::max<int16_t>(r.levels, 0));
  t.values = static_cast<float*>(plat::mem_alloc(count * sizeof(float)));
  if (t.values == nullptr) {
    wfc_log("sui malloc error\n");
    return -1;
  }
  t.count = count;
  t.lines_y = std::max<int16_t>(r.ny, 0);
  t.storeys = std::max<int16_t>(r.levels, 0);
  return 0;
}

namespace {

// Adds S_S of the column-type pieces of the element of cell (x, y, s) into the slot.
void add_cell(int direction, int x, int y, int s) {
  const IdSeg* cell = outp_cell(x, y, s);
  if (cell == nullptr || (cell->flags & 0x8000000u) != 0) return;
  static WlElm element;  // 6,480 bytes: kept off the stack
  if (!idat_read(F_WL_ELM, cell->element, element)) return;
  const int64_t slot = idat_line_slot(direction, x, y, s);
  if (slot < 0) return;
  // The stored piece count is capped at the array's length, so the loop cannot read past ELM.
  const int pieces = std::min<int>(element.N, sizeof element.ELM / sizeof element.ELM[0]);
  for (int p = 0; p < pieces; ++p) {
    if ((element.ELM[p].P & 1u) == 0) continue;
    KwKjc load;
    if (idat_read(F_KW_KJC, element.ELM[p].FRD, load)) idat_totals().values[slot] += load.S_S;
  }
}

}  // namespace

// The loads are added to what the slots already hold, so a second run without a new allocation
// would count them twice.
int idat_line_totals_fill() {
  if (idat_totals().values == nullptr) return 0;
  const GridState& g = outp_grid();
  // Frame lines along x lie at the odd y positions short of the last one: with ny = 9 they are 1,
  // 3, 5 and 7.
  for (int y = 1; y < g.ny - 1; y += 2)
    for (int s = 0; s < g.nz; ++s)
      for (int x = 0; x < g.nx; ++x) add_cell(0, x, y, s);
  for (int x = 1; x < g.nx - 1; x += 2)
    for (int s = 0; s < g.nz; ++s)
      for (int y = 0; y < g.ny; ++y) add_cell(1, x, y, s);
  return 0;
}

int bret_free_groups() {
  plat::mem_free(idat_totals().values);
  // Resetting the count and pointer makes idat_line_slot answer -1 and the fill return at once
  // until the next allocation.
  idat_totals() = IdatTotals();
  return 0;
}
