// Test support of the drawings: a small building written straight into the project's tables and
// loaded as the output program loads its plan model, a drawing context with a recorder, and
// the painting of a drawing into an off-screen surface.
//
// The building: two storeys, no basement or penthouse (levels z = 0, 3000, 6000); X grid lines
// X1, X2, X3 at x = 0, 6000, 10000; Y grid lines Y1, Y2 at y = 0, 5000 (nx = 7, ny = 5 grid
// positions); on both storeys (levels 1 and 2) walls "W18" (WLIST record 1, thickness 180) on
// Y1 X1-X2, Y1 X2-X3, Y2 X1-X2, X1 Y1-Y2 and X3 Y1-Y2, and a beam "G1" (GLIST record 1, width
// 300, depth 600) on Y2 X2-X3. Later drawing tests add their element, frame and result tables.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/platform/dc.h"
#include "common/platform/png.h"
#include "common/storage/tests/storage_fixture.h"
#include "common/tables/a_seg.h"
#include "common/tables/glist.h"
#include "common/tables/idseg.h"
#include "common/tables/p_seg.h"
#include "common/tables/rcnt.h"
#include "common/tables/ftoutp.h"
#include "common/tables/fts_sui.h"
#include "common/tables/klist.h"
#include "common/tables/kslist.h"
#include "common/tables/s_seg.h"
#include "common/tables/slist.h"
#include "common/tables/w_seg.h"
#include "common/tables/w_seg2.h"
#include "common/tables/wkai.h"
#include "common/tables/wkibo.h"
#include "common/tables/wsp.h"
#include "common/tables/wl_elm.h"
#include "common/tables/wlist.h"
#include "output/drawings/drw_context.h"
#include "output/drawings/drw_generate.h"
#include "output/report/item_work.h"
#include "output/shell/outp_grid.h"

namespace drw_test {

// Cell flag of a span cell that carries a wall (bit 0), and of an eccentric wall (bit 16).
inline constexpr uint32_t kWallFlag = 0x1;
inline constexpr uint32_t kWallEccentricFlag = 0x10000;

// One member piece of an element record.
struct ElementPiece {
  uint32_t flags;
  int32_t start, end;
  int16_t length, depth = 0;
  float inflection = 0;
  int16_t bars = 0, foundation = 0;
  int16_t section = 0, wall_bar = 0, shear_bar = 0;
  int32_t frd = 0;       // member load record
  int16_t beam = 0;      // foundation-beam number
};

// Writes element record `record` with the pieces, the length additions at its ends, and its
// corners (lower-left, lower-right, upper-right, upper-left) with the vertical and the
// horizontal origin.
inline void write_element(int32_t record, const std::vector<ElementPiece>& pieces, int16_t add_start = 0,
                          int16_t add_end = 0, const int32_t corners[4][2] = nullptr, int32_t vertical = 0,
                          int32_t horizontal = 0) {
  std::vector<unsigned char> raw(sizeof(WlElm), 0);
  WlElm* e = reinterpret_cast<WlElm*>(raw.data());
  e->P = 1;
  e->N = static_cast<uint8_t>(pieces.size());
  e->WSID[0] = add_start;
  e->WSID[1] = add_end;
  for (int p = 0; p < 4 && corners != nullptr; ++p) e->PT[p][0] = corners[p][0], e->PT[p][1] = corners[p][1];
  e->PT[4][0] = vertical;
  e->PT[4][1] = horizontal;
  for (size_t p = 0; p < pieces.size(); ++p) {
    ElmPiece& q = e->ELM[p];
    const ElementPiece& from = pieces[p];
    q.P = from.flags;
    q.MP = from.start;
    q.EP = from.end;
    q.OT[0] = from.length;
    q.OT[1] = from.depth;
    q.INFL_H = from.inflection;
    q.BEAM_BAR = from.bars;
    q.FOOT_GRP = from.foundation;
    q.BEAM_SEC = from.section;
    q.WALL_BAR = from.wall_bar;
    q.SHEAR_BAR = from.shear_bar;
    q.FRD = from.frd;
    q.GBEAM = from.beam;
  }
  ASSERT_GE(wfc_writ(F_WL_ELM, record, 1, e), 0);
}

struct SmallBuilding {
  std::vector<int32_t> xs = {0, 6000, 10000};
  std::vector<int32_t> ys = {0, 5000};
  std::vector<int32_t> zs = {0, 3000, 6000};
  // Walls as (x, y) span positions on every storey; the beam's span.
  std::vector<std::pair<int, int>> walls = {{2, 1}, {4, 1}, {2, 3}, {1, 2}, {5, 2}};
  std::pair<int, int> beam = {4, 3};
  int32_t wall_face = 0;   // eccentricity of every wall, mm
  bool eccentric = false;  // the walls' cells carry the eccentricity flag
  // The input members of the plans (needs the three X and two Y grid lines and two storeys):
  // slab-list records S1, S2, CS1 and LS1 (1 to 4) and the small beam B1 (GLIST record 2);
  // on storey 2 the slab region S1 over both panels, the cantilever slab CS1 of direction 0 on
  // Y2 X1-X2 (start 500, length 2000, projection 1000) and the cantilever beam G1 at the node
  // X3 Y2 (1500 mm towards +x); on storey 1 the panel X2-X3 with two small beams B1 along y
  // (sub-slabs S1, none and S2, lower sub-slabs LS1, none, LS1), the special load 7 of
  // attribute 1 and the slab bar 12 on Y1 X1-X2, both
  // node states at X2 Y2, that node entered 150 mm off its grid line in x, and the
  // wall-column setting 2 on every wall; on level 0 the lower slab region LS1 of the panel
  // X1-X2 and the lower cantilever slab LS1 of side 1 on Y1 X2-X3 (length 4000, projection 800).
  bool inputs = false;
  // The member elements of frame line Y1 (needs the three X grid lines): on storey 1 the wall
  // X1-X2 (one piece of 6000, opening list 2: two openings of group 1) and the element X2-X3
  // (wall piece 0-1500 with inflection ratio 0.4567, beam piece 1500-2500 of depth 500 with
  // bar arrangement 3, wall piece 2500-4000; opening list 1: one opening); on level 0 a
  // foundation beam X1-X2 (depth 600) on the 12.5 m PHC pile of diameter 600 (foundation list
  // 1, at the middle) and a column-type piece X2-X3 (depth 500) on a 10 m pile (list 2, 1000
  // from its start). Every other span cell has no element.
  bool elements = false;

  int nx() const { return 2 * static_cast<int>(xs.size()) + 1; }
  int ny() const { return 2 * static_cast<int>(ys.size()) + 1; }

  // W_SEG2 records of the input members, by segment record.
  mutable std::vector<WSeg2> lower_cantilevers;

  void add_inputs(std::vector<IdSeg>& cells, std::vector<PSeg>& nodes, std::vector<WSeg>& segs,
                  std::vector<SSeg>& panels) const {
    const int cx = nx(), cy = ny();
    auto cell = [&](int i, int j, int k) -> IdSeg& { return cells[static_cast<size_t>(i + cx * (j + cy * k))]; };
    auto seg = [&](int i, int j, int k) -> WSeg& { return segs[static_cast<size_t>(cell(i, j, k).record)]; };
    auto node = [&](int i, int j, int k) -> PSeg& { return nodes[static_cast<size_t>(cell(i, j, k).record)]; };
    auto panel = [&](int i, int j, int k) -> SSeg& { return panels[static_cast<size_t>(cell(i, j, k).record)]; };
    lower_cantilevers.assign(segs.size(), WSeg2{});
    // Storey 2: the region S1 from panel (2, 2) to (4, 2), the cantilever slab and beam.
    cell(2, 2, 2).flags |= panel_flag::slab;
    SSeg& region = panel(2, 2, 2);
    region.ref_x_index = 4;
    region.ref_y_index = 2;
    region.strip_slab[0] = 1;
    seg(2, 3, 2).cantilever[0] = CantileverSlabBlock{0, 3, 500, 2000, 1000, 0, 0, {}};
    node(5, 3, 2).cantilever[0].beam_list = 1;
    node(5, 3, 2).cantilever[0].dx = 1500;
    cell(5, 3, 2).flags |= node_flag::cantilever_beam;
    // Storey 1: two small beams along y in the panel X2-X3, the lower slabs.
    cell(4, 2, 1).flags |= panel_flag::small_beams;
    SSeg& p = panel(4, 2, 1);
    p.beam_count = 2;
    p.beam_list[0] = p.beam_list[1] = 2;
    p.ref_x = xs[1];
    p.ref_y = ys[0];
    const int16_t at[4] = {0, 1333, 2666, static_cast<int16_t>(xs[2] - xs[1])};
    for (int e = 0; e < 4; ++e) {
      int16_t* t = p.beam_table[e];
      t[0] = at[e];
      t[1] = 0;
      t[3] = at[e];
      t[4] = static_cast<int16_t>(ys[1] - ys[0]);
    }
    p.strip_slab[0] = 1;
    p.strip_slab[2] = 2;
    p.lower_slab[0] = 4;
    p.lower_slab[2] = 4;
    // The foundation level: the lower slab region and the lower cantilever slab.
    cell(2, 2, 0).flags |= panel_flag::lower_slab;
    SSeg& lower = panel(2, 2, 0);
    lower.ref_x_index = 2;
    lower.ref_y_index = 2;
    lower.lower_slab[0] = 4;
    lower_cantilevers[static_cast<size_t>(cell(4, 1, 0).record)].lower[0] =
        CantileverSlabBlock{1, 4, 0, static_cast<int16_t>(xs[2] - xs[1]), 800, 0, 0, {}};
    cell(4, 1, 0).flags |= segment_flag::lower_cantilever_slab;
    cell(2, 1, 1).flags |= 0x20;  // special load of attribute 1
    seg(2, 1, 1).special_load[1] = 7;
    seg(2, 1, 1).slab_bar = 12;
    cell(3, 3, 1).flags |= node_flag::state_x | node_flag::state_y;
    node(3, 3, 1).x += 150;
    for (int k = 1; k < static_cast<int>(zs.size()); ++k)
      for (auto [wx, wy] : walls) seg(wx, wy, k).wall_column = 2;
  }

  void add_elements(std::vector<IdSeg>& cells, std::vector<WSeg>& segs) const {
    const int cx = nx(), cy = ny();
    auto cell = [&](int i, int j, int k) -> IdSeg& { return cells[static_cast<size_t>(i + cx * (j + cy * k))]; };
    for (IdSeg& c : cells) c.element = -1;
    auto element = [&](int i, int k, int32_t record, std::vector<ElementPiece> pieces) {
      int32_t x0 = xs[static_cast<size_t>(i / 2 - 1)], x1 = xs[static_cast<size_t>(i / 2)];
      int32_t low = k > 0 ? zs[static_cast<size_t>(k - 1)] : zs[0], high = zs[static_cast<size_t>(k)];
      const int32_t corners[4][2] = {{0, 0}, {x1 - x0, 0}, {x1 - x0, high - low}, {0, high - low}};
      write_element(record, pieces, 0, 0, corners, low, x0);
      cell(i, 1, k).element = record;
    };
    element(2, 1, 0, {{0x8001, 0, 6000, 6000, 0}});
    element(4, 1, 1, {{0x8001, 0, 1500, 1500, 0, 0.4567f}, {0x2, 1500, 2500, 1000, 500, 0, 3},
                      {0x8001, 2500, 4000, 1500, 0}});
    element(2, 0, 2, {{0x4, 0, 6000, 6000, 600, 0, 0, 1}});
    element(4, 0, 3, {{0x1, 0, 4000, 4000, 500, 0, 0, 2}});
    // The openings.
    Klist one{}, two{};
    std::memcpy(one.name, "K1", 2);
    one.count = 1;
    one.openings[0] = KlistOpening{1000, 900, 1800, 1200, 0, 0, {}};
    std::memcpy(two.name, "K2", 2);
    two.count = 2;
    two.openings[0] = KlistOpening{500, 1000, 800, 1000, 1, 0, {}};
    two.openings[1] = KlistOpening{1800, 1200, 900, 800, 1, 0, {}};
    ASSERT_GE(wfc_writ(F_KLIST, 0, 1, &one), 0);
    ASSERT_GE(wfc_writ(F_KLIST, 1, 1, &two), 0);
    cell(2, 1, 1).flags |= segment_flag::opening;
    segs[static_cast<size_t>(cell(2, 1, 1).record)].opening_list = 2;
    cell(4, 1, 1).flags |= segment_flag::opening;
    segs[static_cast<size_t>(cell(4, 1, 1).record)].opening_list = 1;
    // The piles: foundation lists 1 and 2, their results and pile records.
    for (int i = 0; i < 2; ++i) {
      KslistRecord list{};
      list.centre_position = i == 0 ? 9999999 : 1000;
      list.point = static_cast<int16_t>(i + 1);
      ASSERT_GE(wfc_writ(F_KSLIST, i, 1, &list), 0);
      FtoutpRecord result{};
      result.ssui_rec = i + 1;
      ASSERT_GE(wfc_writ(F_FTOUTP, i, 1, &result), 0);
      FtsSuiRecord pile{};
      pile.kei[0] = 600;
      pile.length = i == 0 ? 12.5f : 10.0f;
      pile.pile_type[0] = static_cast<uint8_t>(i == 0 ? 1 : 5);
      ASSERT_GE(wfc_writ(F_FTS_SUI, i, 1, &pile), 0);
    }
  }

  void write() const {
    const int cx = nx(), cy = ny(), levels = static_cast<int>(zs.size());
    std::vector<IdSeg> cells(static_cast<size_t>(cx * cy * levels));
    std::vector<PSeg> nodes;
    std::vector<WSeg> segs;
    std::vector<SSeg> panels;
    for (int k = 0; k < levels; ++k)
      for (int j = 0; j < cy; ++j)
        for (int i = 0; i < cx; ++i) {
          IdSeg& c = cells[static_cast<size_t>(i + cx * (j + cy * k))];
          // Margin cells: those of the grid lines and levels name their A_SEG record.
          if (k == 0 && j == 0 && (i & 1) && i < cx - 1) c.record = i / 2;
          if (k == 0 && i == 0 && (j & 1) && j < cy - 1) c.record = static_cast<int32_t>(xs.size()) + j / 2;
          if (i == 0 && j == 0) c.record = static_cast<int32_t>(xs.size() + ys.size()) + k;
          if (i == 0 || j == 0 || i == cx - 1 || j == cy - 1) continue;
          bool on_x = i & 1, on_y = j & 1;
          if (on_x && on_y) {
            PSeg p{};
            p.x = xs[static_cast<size_t>(i / 2)];
            p.y = ys[static_cast<size_t>(j / 2)];
            p.z = zs[static_cast<size_t>(k)];
            c.kind = cell_kind::node;
            c.record = static_cast<int32_t>(nodes.size());
            nodes.push_back(p);
          } else if (on_x || on_y) {
            WSeg w{};
            c.kind = cell_kind::segment;
            if (k > 0) {
              for (auto [wx, wy] : walls)
                if (wx == i && wy == j) {
                  w.wall_list = 1;
                  w.wall_face = wall_face;
                  c.flags |= kWallFlag | (eccentric ? kWallEccentricFlag : 0);
                }
              if (beam.first == i && beam.second == j) {
                w.beam_list = 1;
                c.flags |= segment_flag::beam;
              }
            }
            c.record = static_cast<int32_t>(segs.size());
            segs.push_back(w);
          } else {
            c.kind = cell_kind::panel;
            c.record = static_cast<int32_t>(panels.size());
            panels.push_back(SSeg{});
          }
        }
    if (inputs) add_inputs(cells, nodes, segs, panels);
    if (elements) add_elements(cells, segs);
    Rcnt r{};
    r.nx = static_cast<int16_t>(xs.size());
    r.ny = static_cast<int16_t>(ys.size());
    r.levels = static_cast<int16_t>(levels);
    r.above = static_cast<int16_t>(levels - 1);
    r.cells_x = cx;
    r.cells_y = cy;
    r.cell_levels = levels;
    r.cell_count = static_cast<int32_t>(cells.size());
    r.node_count = static_cast<int32_t>(nodes.size());
    r.segment_count = static_cast<int32_t>(segs.size());
    r.panel_count = static_cast<int32_t>(panels.size());
    r.name_count = r.nx + r.ny + levels;
    std::vector<ASeg> areas(static_cast<size_t>(r.name_count));
    // Names and stored coordinates: X1.. at the xs, Y1.. at the ys, 1FL.. at the zs.
    for (size_t i = 0; i < areas.size(); ++i) {
      ASeg& a = areas[i];
      size_t nxl = xs.size(), nyl = ys.size();
      if (i < nxl) {
        std::snprintf(a.name, sizeof a.name, "X%d", static_cast<int>(i + 1) % 100);
        a.coordinate = xs[i];
      } else if (i < nxl + nyl) {
        std::snprintf(a.name, sizeof a.name, "Y%d", static_cast<int>(i - nxl + 1) % 100);
        a.coordinate = ys[i - nxl];
      } else {
        std::snprintf(a.name, sizeof a.name, "%dFL", static_cast<int>(i - nxl - nyl + 1) % 10);
        a.coordinate = zs[i - nxl - nyl];
      }
    }
    // The storey table, top row first: the roof, the storeys from the top, the foundation;
    // level i takes its names from row rows - 2 - i. The span tables name the grid lines.
    const int rows = levels + 1;
    for (int row = 0; row < rows; ++row) {
      Wkai f{};
      int i = rows - 2 - row;
      if (row == 0) std::snprintf(f.level_name, sizeof f.level_name, "RFL");
      else if (i >= 0) std::snprintf(f.level_name, sizeof f.level_name, "%dFL", (i + 1) % 100);
      else std::snprintf(f.level_name, sizeof f.level_name, "FDL");
      if (row > 0 && i >= 0) std::snprintf(f.storey_name, sizeof f.storey_name, "%dF", (i + 1) % 100);
      ASSERT_GE(wfc_writ(F_WKAI, row, 1, &f), 0);
    }
    for (size_t i = 0; i < xs.size(); ++i) {
      Wsp w{};
      std::snprintf(w.line_name, sizeof w.line_name, "X%d", static_cast<int>(i + 1) % 100);
      ASSERT_GE(wfc_writ(F_WSPX, static_cast<int32_t>(i), 1, &w), 0);
    }
    for (size_t i = 0; i < ys.size(); ++i) {
      Wsp w{};
      std::snprintf(w.line_name, sizeof w.line_name, "Y%d", static_cast<int>(i + 1) % 100);
      ASSERT_GE(wfc_writ(F_WSPY, static_cast<int32_t>(i), 1, &w), 0);
    }
    std::vector<WSeg2> segs2(segs.size());
    Wkibo kibo{};
    std::strcpy(kibo.name, "TEST");
    kibo.above = static_cast<int16_t>(levels - 1);
    kibo.spans_x = static_cast<int16_t>(xs.size() - 1);
    kibo.spans_y = static_cast<int16_t>(ys.size() - 1);
    WlistRecord wl{};
    std::memcpy(wl.name, "W18", 3);
    wl.kind = 1;
    wl.thickness = 180;
    GlistRecord gl{};
    std::memcpy(gl.name, "G1", 2);
    gl.kind = 1;
    gl.width = 300;
    gl.depth = 600;
    ASSERT_GE(wfc_writ(F_WKIBO, 0, 1, &kibo), 0);
    ASSERT_GE(wfc_writ(F_RCNT, 0, 1, &r), 0);
    ASSERT_GE(wfc_writ(F_IDSEG, 0, static_cast<int32_t>(cells.size()), cells.data()), 0);
    ASSERT_GE(wfc_writ(F_P_SEG, 0, static_cast<int32_t>(nodes.size()), nodes.data()), 0);
    ASSERT_GE(wfc_writ(F_W_SEG, 0, static_cast<int32_t>(segs.size()), segs.data()), 0);
    ASSERT_GE(wfc_writ(F_W_SEG2, 0, static_cast<int32_t>(segs2.size()), segs2.data()), 0);
    ASSERT_GE(wfc_writ(F_S_SEG, 0, static_cast<int32_t>(panels.size()), panels.data()), 0);
    ASSERT_GE(wfc_writ(F_A_SEG, 0, static_cast<int32_t>(areas.size()), areas.data()), 0);
    ASSERT_GE(wfc_writ(F_WLIST, 0, 1, &wl), 0);
    ASSERT_GE(wfc_writ(F_GLIST, 0, 1, &gl), 0);
    if (inputs) {
      for (size_t i = 0; i < segs2.size(); ++i) segs2[i] = lower_cantilevers[i];
      ASSERT_GE(wfc_writ(F_W_SEG2, 0, static_cast<int32_t>(segs2.size()), segs2.data()), 0);
      const char* slabs[4] = {"S1", "S2", "CS1", "LS1"};
      for (int i = 0; i < 4; ++i) {
        Slist sl{};
        std::snprintf(sl.name, sizeof sl.name, "%s", slabs[i]);
        ASSERT_GE(wfc_writ(F_SLIST, i, 1, &sl), 0);
      }
      GlistRecord b1{};
      std::memcpy(b1.name, "B1", 2);
      b1.kind = 1;
      b1.width = 200;
      b1.depth = 400;
      ASSERT_GE(wfc_writ(F_GLIST, 1, 1, &b1), 0);
    }
  }
};

// A project with the small building loaded as the plan model, the work block with the wall
// outline plan's row set up as start-up sets it, and a context with a recorder.
class DrwTest : public storage_test::StorageTest {
 protected:
  static constexpr int kRowWallPlan = 43;  // item -100, 壁略伏図

  void SetUp() override {
    StorageTest::SetUp();
    outp_grid_reset();
    ASSERT_TRUE(itw_alloc_block());
    c = DrwContext();
    c.recorder = &rec;
  }
  void TearDown() override {
    outp_grid_reset();
    itw_reset();
    StorageTest::TearDown();
  }

  // Writes the building and loads it.
  void load(const SmallBuilding& b = SmallBuilding()) {
    b.write();
    ASSERT_EQ(M_INIT(), 0);
    ASSERT_TRUE(outp_shift_coordinates());
  }
  // A drawing row with the defaults of start-up.
  ItemWork& drawing_row(int row, int16_t code) {
    ItemWork& w = *itw_row(row);
    itw_draw_code(w) = code;
    itw_draw_direction(w) = 0;
    itw_draw_xline(w) = 1;
    itw_draw_yline(w) = 1;
    itw_draw_floor(w) = code / -100 == 1 ? 1 : 0;
    itw_draw_size(w) = 10;
    return w;
  }
  // The screen view values of the tests: origin (80, 60), 10 x 20 cells, 1000 mm a cell, the
  // building's 5000 mm deep.
  void screen_values() {
    c.origin_x = 80;
    c.origin_y = 60;
    c.char_width = 10;
    c.line_height = 20;
    c.view_scale = 1000;
    c.model_extent = 5000;
    c.text_colour = 0x000000;
    c.window_colour = 0xFFFFFF;
  }
  // The print values: figure origin (10, 10) mm, 1:100, no margin.
  void paper_values() {
    c.figure_x = 10;
    c.figure_y = 10;
    c.print_scale = 100;
    c.frame_margin = 0;
  }
  // Draws item code on the wall plan's row for floor: on paper at the print values, or on
  // screen at the screen values in the mode. The drawing's result.
  int32_t paper_drawing(int16_t code, int32_t floor) {
    paper_values();
    drawing_row(kRowWallPlan, code);
    return drw_generate(c, 1, 1, nullptr, 0, kRowWallPlan, floor);
  }
  int32_t screen_drawing(int16_t code, int mode, int32_t floor) {
    screen_values();
    drawing_row(kRowWallPlan, code);
    return drw_generate(c, 0, mode, nullptr, 0, kRowWallPlan, floor);
  }
  // The records of one primitive.
  std::vector<DrwRecord> of(const std::string& what) const {
    std::vector<DrwRecord> out;
    for (const DrwRecord& r : rec)
      if (r.what == what) out.push_back(r);
    return out;
  }
  // Paints row's drawing for index into a w x h surface in the window colour and writes it as
  // PNG to the native path, and also into $VERTA_TEST_PNG_DIR when that is set (to look at it
  // after the test); returns the surface.
  plat::Surface paint_png(int row, int32_t index, int w, int h, const std::string& path) {
    plat::Surface s(w, h, c.window_colour);
    plat::Dc dc(s);
    drw_generate(c, 0, 2, &dc, 0, row, index);
    plat::png_write(path, s);
    if (const char* keep = std::getenv("VERTA_TEST_PNG_DIR"))
      plat::png_write(std::string(keep) + "/" + std::filesystem::path(path).filename().string(), s);
    return s;
  }

  DrwContext c;
  std::vector<DrwRecord> rec;
};

}  // namespace drw_test
