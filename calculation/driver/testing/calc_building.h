// Test support: a small building written into the current project of the storage layer, as
// the input and recognition programs leave it for the calculation: the plan grid, the
// project and storey tables, the settings, one concrete for every level, a wall list and a
// beam list, and the element model (a foundation girder on every inner span of level 0, a
// wall on every inner span of the levels above unless the plan names a girder or nothing
// there), with the elements' link words, one girder line per girder, and the snow settings
// and footing lists.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/storage/wfc_tables.h"

namespace calc_test {

struct BuildingPlan {
  int spans_x = 2;
  int spans_y = 1;
  int above = 1;              // storeys above ground; the plan has above + 1 levels
  int span_x_mm = 6000;
  int span_y_mm = 4000;
  int storey_mm = 3000;
  uint32_t done_bits = 0x3;   // CCPM completion bits: both recognition steps
  std::string title = "テスト物件";
  // Span cells (x, y) whose member on the levels above the lowest is a girder (600 x 300,
  // beam list 1) instead of a wall, or none at all.
  std::vector<std::pair<int, int>> girders;
  std::vector<std::pair<int, int>> empty;
  float snow_long = 0.0f;   // SNOWS long-term share of the snow
  bool footings = false;    // a footing list on every foundation column (supported_base): its own load
  bool base_members = true;  // the foundation girders of the lowest level; false leaves it bare
  // The lowest level as the recognition leaves it under walls: a foundation column piece
  // (0x1001) under every wall standing on the level above, foundation girders (0x1004)
  // elsewhere, so that the walls stand on supports. Without it the walls stand on plain
  // girders that meet without columns: the stress step finds no support under them and the
  // takedown's girder joints have no fixed node.
  bool supported_base = false;
  int16_t slab_list = 0;     // slab list + 1 of every panel above the lowest level, 0 none
};

// What the builder wrote.
struct Building {
  int nx = 0, ny = 0, nz = 0;  // grid cells along x, y and levels
  int elements = 0;            // WL_ELM records
  int girder_lines = 0;        // GL_ELM records
  int column_loads = 0;        // KW_KJC load numbers
};

// Writes every table of the building into the current project (each cleared first) and
// closes all tables.
Building write_building(const BuildingPlan& plan = {});

// The box building of the whole runs: spans of 6 m in x and 4 m in y, `above` storeys of 3 m,
// a 180 mm wall on every span of the levels above standing on a foundation column (600 x
// 300) of the base level, and a slab panel in every bay. It brings the masters, lists and
// settings the input program would: concrete of γ 24, Fc 24 and G 944.5; slab list 1 of
// 150 mm with a finish of 600 N/m2 on a load master with live loads of 1800 (frames) and
// 800 N/m2 (seismic weight), so that a panel carries 6.0 and 5.0 kN/m2; JIS_K with period
// height 3 m a storey, Z 1.0, Tc 0.6, Co 0.2, i 1.0, θ 45°, terrain 2 and V0 34; the torsion
// check on with minimum 0; and the floor loads the recognition leaves on the walls by 45°
// tributary areas (8 m2 of a bay on a 6 m wall, 4 m2 on a 4 m wall). Without supports the
// base level is bare, and nothing carries the walls of the lowest storey.
Building write_box_building(int spans_x = 2, int spans_y = 1, int above = 2, bool supported = true);

// Clears table id and writes the records.
template <typename T>
void write_table(int16_t id, const std::vector<T>& records) {
  wfc_del(id);
  if (!records.empty()) wfc_writ(id, 0, static_cast<int32_t>(records.size()), records.data());
  wfc_close_all();
}

// Reads every record of table id.
template <typename T>
std::vector<T> read_table(int16_t id) {
  std::vector<T> out(static_cast<size_t>(std::max<int32_t>(wfc_rcnt(id), 0)));
  if (!out.empty()) wfc_read(id, 0, static_cast<int32_t>(out.size()), out.data());
  return out;
}

// Element number of a span-position cell in the recognition program's numbering, -1 for
// another position.
int element_number(const Building& b, int x, int y, int z);

}  // namespace calc_test
