// Data line counts: the table of counts by item code, the records whose contents count, the
// no-data conditions and the walks over the plan grid.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "output/shell/outp_memory.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/idseg.h"
#include "common/tables/p_seg.h"
#include "common/tables/w_seg.h"
#include "common/tables/w_seg2.h"
#include "common/tables/wl_elm.h"
#include "common/tables/wt_elm.h"
#include "output/report/itm_engine.h"
#include "output/report/tests/itm_fixtures.h"
#include "output/shell/outp_grid.h"

namespace {

using itm_fixture::ItmTest;
using itm_fixture::row_of;

class Count : public ItmTest {
 protected:
  void TearDown() override {
    outp_grid_reset();
    ItmTest::TearDown();
  }
  // n zero records of a table, each changed by edit(record index, bytes).
  template <typename Edit>
  static void records(int16_t table, int n, Edit edit) {
    wfc_del(table);
    std::vector<uint8_t> rec(static_cast<size_t>(wfc_rsize(table)));
    for (int i = 0; i < n; ++i) {
      std::fill(rec.begin(), rec.end(), 0);
      edit(i, rec.data());
      ASSERT_GE(wfc_writ(table, i, 1, rec.data()), 0);
    }
  }
  static void records(int16_t table, int n) {
    records(table, n, [](int, uint8_t*) {});
  }
  static void put_word(uint8_t* rec, int at, int16_t v) { std::memcpy(rec + at, &v, sizeof v); }
  // The count of the item code: the line count's result and the data line count.
  static std::pair<int, int> lines(int code) {
    int row = row_of(code);
    EXPECT_GE(row, 0) << code;
    int r = itm_count_lines(row);
    return {r, itw_row(row)->value_slots};
  }
};

TEST_F(Count, CountsFromTheTablesByCode) {
  outp_state().wkibo.above = 2;
  outp_state().wkibo.basement = 1;
  outp_state().wkibo.penthouse = 1;  // four storeys
  outp_state().wkibo.spans_x = 5;
  outp_state().wkibo.spans_y = 3;
  records(F_FTPIL, 2);
  records(F_FTS_SUI, 3);
  records(F_KW_BETA, 1);
  records(F_KW_BTS, 2);
  records(F_KW_BTB, 5);
  records(F_KW_BTSN, 1);
  records(F_KW_BTBN, 3);
  records(F_MCONC, 4);
  records(F_KW_NEZI, 2);
  records(F_KW_FOG, 2);
  struct Case {
    int code;
    int want;
  } cases[] = {
      {23, 6},            // the greater span count plus one
      {64, 60},           // × 30
      {168, 3},           {172, 1 + 4},  // + storeys
      {174, 5 + 2 + 4},   {604, 2},      {611, 2},
      {605, 3 + 1 + 4},   // the strip-foundation beams, not the mat-foundation ones
      {300, 4},           {305, 4},      {309, 2},
      {557, 1},           {136, 2 * 3},  // snow not considered
  };
  for (const Case& c : cases) {
    int row = row_of(c.code);
    if (row < 0) continue;  // codes without a row of their own (611 is row 220's)
    EXPECT_EQ(lines(c.code), std::make_pair(1, c.want)) << c.code;
  }
  outp_state().snow_mode = 2;
  EXPECT_EQ(lines(136), std::make_pair(1, 2 * 4));
  EXPECT_EQ(itm_count_lines(kRowSecondSlab), 1);
  EXPECT_EQ(itw_row(kRowSecondSlab)->value_slots, 2);
}

// The beam forces give a foundation girder (a girder of the frame model without a force
// record) a line of its own; walls and girders with records add none. With foundation girders
// alone the item has data.
TEST_F(Count, FoundationGirdersAddALineEachToTheBeamForces) {
  outp_state().snow_mode = 0;
  const auto elements = [](int, uint8_t* rec) {
    WtElm e{};
    e.kind = kWtElmGirder;
    e.member_number = -1;
    std::memcpy(rec, &e, sizeof e);
  };
  records(F_WT_ELM, 3, elements);
  records(F_KW_FOG, 0);
  EXPECT_EQ(lines(136), std::make_pair(1, 3));
  records(F_WT_ELM, 4, [&](int i, uint8_t* rec) {
    elements(i, rec);
    if (i == 1) rec[offsetof(WtElm, kind)] = kWtElmWall;
    if (i == 2) std::memset(rec + offsetof(WtElm, member_number), 0, sizeof(int32_t));
  });
  records(F_KW_FOG, 2);
  EXPECT_EQ(lines(136), std::make_pair(1, 2 * 3 + 2));
}

TEST_F(Count, NoDataGivesMinusOneAndLeavesNoSlots) {
  // A table without records.
  EXPECT_EQ(lines(50), std::make_pair(-1, 0));
  // Item 59 needs HOSF's switch even when its own table has records.
  records(F_KI_HOXY, 2);
  EXPECT_EQ(lines(59).first, -1);
  records(F_HOSF, 1, [](int, uint8_t* r) { r[0] = 1; });
  EXPECT_EQ(lines(59), std::make_pair(1, 2));
  // Item 31 counts one record less.
  records(F_KI_WL, 1);
  EXPECT_EQ(lines(31).first, -1);
  // Work areas and counts before the count are cleared.
  itw_row(row_of(50))->lines_used = 9;
  itw_row(row_of(50))->row_count = 4;
  records(F_WLIST, 1);
  EXPECT_EQ(lines(50), std::make_pair(1, 1));
  EXPECT_EQ(itw_row(row_of(50))->lines_used, 0);
  EXPECT_EQ(itw_row(row_of(50))->row_count, 0);
}

TEST_F(Count, CountsFromRecordContents) {
  // Warnings: the non-zero bytes among the first 60.
  records(F_KW_WARN, 1, [](int, uint8_t* r) {
    r[0] = 3;
    r[2] = 1;
    r[60] = 1;  // beyond the flags
  });
  EXPECT_EQ(lines(158), std::make_pair(1, 2));
  // Shear bar entries, each count held to 0..5.
  records(F_KW_YOKO, 2, [](int i, uint8_t* r) {
    put_word(r, 16, i == 0 ? 3 : 9);
    put_word(r, 18, i == 0 ? 2 : -4);
  });
  EXPECT_EQ(lines(141), std::make_pair(1, 3 + 2 + 5 + 0));
  // Reinforcement masters in use.
  records(F_MTETSU, 3, [](int i, uint8_t* r) { r[32] = i != 1; });
  EXPECT_EQ(lines(301), std::make_pair(1, 2));
  // Concretes of the slab, girder and wall lists.
  records(F_SLIST, 2, [](int i, uint8_t* r) {
    r[68] = 1;
    r[78] = static_cast<uint8_t>(i);
    r[79] = 1;  // beyond the 11 bytes
  });
  EXPECT_EQ(lines(302), std::make_pair(1, 3));
  records(F_GLIST, 1, [](int, uint8_t* r) { std::memset(r + 28, 1, 11); });
  EXPECT_EQ(lines(303), std::make_pair(1, 11));
  records(F_WLIST, 1, [](int, uint8_t* r) { std::memset(r + 24, 1, 12); });
  EXPECT_EQ(lines(304), std::make_pair(1, 10));
}

TEST_F(Count, LargeCountsAreHeldToTheSixteenBitCount) {
  outp_state().wkibo.above = 30000;
  outp_state().wkibo.basement = 30000;
  EXPECT_EQ(lines(305), std::make_pair(1, 32767));
}

// A plan grid of 5 × 5 cells on one level made in memory: nodes at the odd positions,
// segments where one index is odd.
class GridCount : public Count {
 protected:
  void SetUp() override {
    Count::SetUp();
    GridState& g = outp_grid();
    g.nx = g.ny = 5;
    g.nz = 1;
    g.cell_count = 25;
    g.cells = static_cast<IdSeg*>(outp_galloc(sizeof(IdSeg) * 25));
    g.node_count = 4;
    g.nodes = static_cast<PSeg*>(outp_galloc(sizeof(PSeg) * 4));
    g.segment_count = 12;
    g.segments = static_cast<WSeg*>(outp_galloc(sizeof(WSeg) * 12));
    g.segments2 = static_cast<WSeg2*>(outp_galloc(sizeof(WSeg2) * 12));
    int nodes = 0, segs = 0;
    for (int y = 1; y < 4; ++y)
      for (int x = 1; x < 4; ++x) {
        IdSeg& c = cell(x, y);
        if (x % 2 == 1 && y % 2 == 1) {
          c.kind = cell_kind::node;
          c.record = nodes++;
        } else if (x % 2 == 1 || y % 2 == 1) {
          c.kind = cell_kind::segment;
          c.record = segs++;
          c.element = -1;
        }
      }
  }
  static IdSeg& cell(int x, int y) { return outp_grid().cells[y * 5 + x]; }
  static PSeg& node(int x, int y) { return outp_grid().nodes[cell(x, y).record]; }
};

TEST_F(GridCount, CantileverBeamsOfTheNodes) {
  // Only node (1, 1) lies inside the walk (x and y below nx - 1 = 4, odd).
  node(1, 1).cantilever[0].beam_list = 1;
  node(1, 1).cantilever[1].beam_list = 2;
  EXPECT_EQ(lines(401), std::make_pair(1, 2));
  node(1, 1).cantilever[1].beam_list = 0;
  node(3, 3).cantilever[0].beam_list = 1;
  EXPECT_EQ(lines(401), std::make_pair(1, 2));
  // A node cell whose record lies beyond the loaded nodes is passed over.
  cell(3, 3).record = 40;
  EXPECT_EQ(lines(401), std::make_pair(1, 1));
  node(1, 1).cantilever[0].beam_list = -3;
  EXPECT_EQ(lines(401).first, -1);
  // Positions beyond the cells IDSEG holds are passed over as well.
  cell(3, 3).record = 3;
  node(1, 3).cantilever[0].beam_list = 1;
  EXPECT_EQ(lines(401), std::make_pair(1, 2));
  outp_grid().cell_count = 16;
  EXPECT_EQ(lines(401), std::make_pair(-1, 0));  // the nodes of cells 16 and 18
}

TEST_F(GridCount, CantileverSlabsOfTheSegments) {
  GridState& g = outp_grid();
  // Segment (1, 2) lies on the walk along x; (2, 1) on the walk along y; (3, 2) too.
  g.segments[cell(1, 2).record].cantilever[1].slab_list = 1;
  g.segments[cell(2, 1).record].cantilever[0].slab_list = 2;
  g.segments2[cell(3, 2).record].lower[0].slab_list = 1;
  g.segments2[cell(3, 2).record].lower[1].slab_list = 1;
  EXPECT_EQ(lines(400), std::make_pair(1, 2));
  EXPECT_EQ(lines(600), std::make_pair(1, 2));
  cell(3, 2).record = 12;  // beyond the loaded segments
  EXPECT_EQ(lines(600).first, -1);
}

TEST_F(GridCount, CantileverRowsOfTheElementPieces) {
  std::vector<WlElm> elms(2);
  std::memset(elms.data(), 0, sizeof(WlElm) * elms.size());
  elms[0].N = 3;
  elms[0].ELM[0].P = piece_flag::girder | 0x40;  // a piece row
  elms[0].ELM[1].P = piece_flag::wall_girder;     // no cantilever end
  elms[0].ELM[1].CGA_N = 2;                       // two entry rows
  elms[0].ELM[2].P = piece_flag::wall_column | 0x80;
  elms[0].ELM[2].CGA_N = 99;                      // held to the room of a piece
  elms[1].N = 200;                                // held to 22 pieces
  elms[1].ELM[21].P = piece_flag::beam_kind3 | 0x80;
  ASSERT_GE(wfc_writ(F_WL_ELM, 0, 2, elms.data()), 0);
  cell(1, 2).element = 0;
  cell(2, 1).element = 1;
  EXPECT_EQ(lines(308), std::make_pair(1, 1 + 2 + 7 + 1));
  cell(2, 1).flags = 1u << 27;  // no element of its own
  cell(2, 3).element = 5;       // beyond the table
  EXPECT_EQ(lines(308), std::make_pair(1, 1 + 2 + 7));
}

}  // namespace
