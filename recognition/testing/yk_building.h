// Test support of the recognition: a small building's input tables as the input program
// leaves them, written into the current project: the plan grid of the given spans and
// storeys numbered as a new grid, node coordinates from the span lengths and storey heights,
// members per cell (walls, beams, openings, slabs, node beams, special loads), the storey
// table, and the lists and masters the members name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/tables/a_seg.h"
#include "common/tables/ccpm.h"
#include "common/tables/glist.h"
#include "common/tables/idseg.h"
#include "common/tables/jis_k.h"
#include "common/tables/klist.h"
#include "common/tables/mconc.h"
#include "common/tables/mtetsu.h"
#include "common/tables/p_seg.h"
#include "common/tables/rcnt.h"
#include "common/tables/s_seg.h"
#include "common/tables/slist.h"
#include "common/tables/w_seg.h"
#include "common/tables/w_seg2.h"
#include "common/tables/wkai.h"
#include "common/tables/wkibo.h"
#include "common/tables/wlist.h"

namespace yk_test {

struct Plan {
  std::vector<int32_t> spans_x{6000};  // span lengths along x, mm, first grid line at 0
  std::vector<int32_t> spans_y{4000};  // along y
  // Storey heights from the lowest up, mm; levels = storeys + 1. The storey table gives each
  // a distance between vertical supports 500 less.
  std::vector<int32_t> storeys{3000};
  std::string title = "テスト物件";
  uint32_t status = 0;                 // CCPM status word
};

class Building {
 public:
  explicit Building(const Plan& plan = {});

  // Grid positions along x and y (2 spans + 3 each) and levels.
  int32_t nx = 0, ny = 0, nz = 0;

  Rcnt rcnt{};
  Wkibo wkibo{};
  Ccpm ccpm{};
  JisK jis_k{};
  std::vector<IdSeg> cells;
  std::vector<PSeg> nodes;
  std::vector<WSeg> segs;
  std::vector<WSeg2> segs2;
  std::vector<SSeg> panels;
  std::vector<ASeg> names;
  std::vector<Wkai> storeys;  // top row first: roof, one row per storey, foundation
  std::vector<WlistRecord> wall_lists;
  std::vector<GlistRecord> beam_lists;
  std::vector<Klist> opening_lists;
  std::vector<Slist> slab_lists;
  std::vector<Mconc> concretes{1};
  std::vector<Mtetsu> bars{1};

  // The cell of grid position (x, y, z) and the record it points to.
  IdSeg& cell(int x, int y, int z);
  PSeg& node(int x, int y, int z);
  WSeg& seg(int x, int y, int z);
  SSeg& panel(int x, int y, int z);

  // New list entries; each returns the number by which members name it (record + 1).
  int32_t add_wall_list(int16_t kind, int16_t thickness);
  int32_t add_beam_list(int16_t kind, int16_t width, int16_t depth);
  int32_t add_opening_list(const std::vector<KlistOpening>& openings);
  int32_t add_slab_list(int16_t thickness);

  // Members on a span cell, with the cell flags the input program's edit modes set.
  void wall(int x, int y, int z, int32_t list);
  void beam(int x, int y, int z, int32_t list);
  void opening(int x, int y, int z, int32_t list);
  // A special load of kind 0 to 3 (TLIST number) continuing over further spans.
  void special_load(int x, int y, int z, int kind, int16_t list, int16_t further);
  // A slab on the panel cell, covering only that panel.
  void slab(int x, int y, int z, int32_t list);
  // Node beam entry 0 or 1 of a node: GLIST number, length (mm), direction 0 +x, 1 +y, 2 -x,
  // 3 -y.
  void node_beam(int x, int y, int z, int entry, int16_t list, int16_t length, int16_t direction);

  // Writes every table into the current project (each cleared first) and closes the tables.
  void write() const;
};

// The box building of calc_test::write_box_building as the input program leaves it for the
// recognition: its storey tables, masters and settings, no elements yet, and the plan of
// spans_x by spans_y spans of 6000 by 4000 and `storeys` storeys of 3000 with a wall of
// `wall` mm on every span (holding `windows` windows: none, one of 1200 x 1200 from 1000 mm, or
// two of 800 x 1200 from 1000 and 2600 mm) and a 150 slab (the box's slab list) in every panel
// of the levels above the lowest. The tables are closed.
void write_box_input(int spans_x, int spans_y, int storeys, int wall = 180, int windows = 0);

}  // namespace yk_test
