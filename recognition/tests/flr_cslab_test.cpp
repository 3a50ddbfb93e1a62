// Cantilever slabs and their split along the members: the corners with and without node
// beams, the walking order, the split at the joints of a run of wall columns with the edge
// line load, runs of one piece and with a piece too short to number, the failures, and a
// side edge carried by a node beam.
#include "recognition/floor/flr_cslab.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculation/driver/warn.h"
#include "common/tables/chkrsl.h"
#include "common/tables/ircg.h"
#include "common/tables/slc.h"
#include "recognition/floor/flr_cssplit.h"
#include "recognition/floor/flr_special.h"
#include "recognition/tests/flr_fixture.h"

namespace {

using flr_test::records;

constexpr double kCslabTol = 1e-3;

class CantileverSlabs : public flr_test::FloorTest {
 protected:
  void fresh_state() override {
    FloorTest::fresh_state();
    flr_cs_reset();
  }

  // Two spans of 3000 along y line 1 at level 1, each a wall column of one piece (column
  // loads 0 and 1), and the test slab; the building for the caller to finish.
  yk_test::Building plan() {
    yk_test::Plan p;
    p.spans_x = {3000, 3000};
    yk_test::Building b(p);
    add_test_slab(b);
    b.cell(2, 1, 1).flags |= 0x1 | 0x8;
    b.cell(4, 1, 1).flags |= 0x1;
    return b;
  }

  // The slab on side 0 of segment (x, 1, 1): the test slab, 1000 deep, of the length given,
  // starting at the segment's start node, to the left (side 0) or the right.
  static CantileverSlabBlock& slab(yk_test::Building& b, int16_t side = 0, int16_t length = 0, int x = 2) {
    CantileverSlabBlock& cs = b.seg(x, 1, 1).cantilever[0];
    cs.side = side;
    cs.slab_list = 1;
    cs.length = length;
    cs.projection = 1000;
    return cs;
  }

  void start(yk_test::Building& b, int16_t first_piece = 3000) {
    load(b);
    masters(b.nz);
    for (int x : {2, 4}) {
      WlElm& e = elm(x, 1, 1);
      e.N = 1;
      e.ELM[0] = ElmPiece{};
      e.ELM[0].P = 0x1;
      e.ELM[0].OT[0] = 3000;
      e.ELM[0].FRD = x / 2 - 1;
    }
    if (first_piece != 3000) {
      // The first span as two wall columns, the second of 3000 - first_piece mm.
      WlElm& e = elm(2, 1, 1);
      e.N = 2;
      e.ELM[0].OT[0] = first_piece;
      e.ELM[1] = e.ELM[0];
      e.ELM[1].OT[0] = static_cast<int16_t>(3000 - first_piece);
      e.ELM[1].MP = first_piece;
      e.ELM[1].FRD = 2;
    }
    auto_elements().kicnt.COL_LOADS = 3;
    yk_floor_host();
  }

  static int32_t z() { return calc_cell_pseg(calc_cell(1, 1, 1))->z; }
};

TEST_F(CantileverSlabs, CornersFromTheSegmentOrTheNodeBeams) {
  yk_test::Building b = plan();
  CantileverSlabBlock& cs = slab(b, 0, 2000);
  cs.start = 500;
  b.node(3, 1, 1).z += 600;  // the segment rises 600 over 6000... over its 3000
  start(b);
  const int16_t cell[3] = {2, 1, 1};
  CantileverBeamSlot beams[2] = {};
  int32_t c[4][3];
  // Flat: along +x, projecting to the left (+y).
  calc_cell_pseg(calc_cell(3, 1, 1))->z = z();
  flr_cs_corners(0, cell, cs, beams, c);
  const int32_t h = z();
  const std::vector<std::vector<int32_t>> flat = {{500, 0, h}, {2500, 0, h}, {2500, 1000, h}, {500, 1000, h}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(std::vector<int32_t>(c[i], c[i] + 3), flat[static_cast<size_t>(i)]) << i;
  // Rising 300 over the 3000 span: 500 along the slope is 497.5 in plan and 49.75 up.
  calc_cell_pseg(calc_cell(3, 1, 1))->z = h + 300;
  flr_cs_corners(0, cell, cs, beams, c);
  EXPECT_EQ(c[0][0], 498);
  EXPECT_EQ(c[0][2], h + 50);
  EXPECT_EQ(c[3][2], c[0][2]);
  calc_cell_pseg(calc_cell(3, 1, 1))->z = h;
  // A node beam at the start node: its root, 300 along x, and its tip; corner 1 lies 2000
  // from the start node.
  beams[0].beam_list = 1;
  beams[0].panel_a = 300;
  beams[0].dx = 0;
  beams[0].dy = 1200;
  flr_cs_corners(kCsStartBeam, cell, cs, beams, c);
  EXPECT_EQ(std::vector<int32_t>(c[0], c[0] + 3), (std::vector<int32_t>{300, 0, h}));
  EXPECT_EQ(std::vector<int32_t>(c[3], c[3] + 3), (std::vector<int32_t>{300, 1200, h}));
  EXPECT_EQ(c[1][0], 2000);
  // At the grid's edge the offset goes along its own axis.
  const int16_t corner[3] = {1, 1, 1};
  const int16_t back[2] = {-250, 0};
  int32_t p[3];
  flr_node_offset_point(corner, back, p);
  EXPECT_EQ(std::vector<int32_t>(p, p + 3), (std::vector<int32_t>{-250, 0, h}));
}

TEST_F(CantileverSlabs, OrderByTheNodeBeams) {
  const int16_t along_x[3] = {2, 1, 1}, along_y[3] = {1, 2, 1};
  CantileverSlabBlock cs{};
  struct Case {
    const int16_t* cell;
    int flags;
    int16_t d0, d1, side;
    int order;
  };
  const Case cases[] = {
      {along_x, 0, 0, 0, 1, 1},         {along_x, kCsStartBeam, 3, 0, 0, 1},  {along_x, kCsStartBeam, 1, 0, 1, 0},
      {along_x, kCsEndBeam, 0, 2, 1, 1}, {along_x, 3, 1, 1, 1, 0},            {along_x, 3, 3, 1, 0, 0},
      {along_x, 3, 1, 3, 1, 1},         {along_y, kCsEndBeam, 0, 2, 1, 0},    {along_y, kCsStartBeam, 0, 0, 0, 1},
      {along_x, 0, 0, 0, -1, -1},
  };
  for (const Case& c : cases) {
    CantileverBeamSlot beams[2] = {};
    beams[0].quadrant = c.d0;
    beams[1].quadrant = c.d1;
    cs.side = c.side;
    EXPECT_EQ(flr_cs_end_rule(c.flags, c.cell, cs, beams), c.order) << c.flags << " " << c.d0 << " " << c.d1;
  }
}

TEST_F(CantileverSlabs, SplitAtTheJointGivesEachWallColumnItsRectangle) {
  for (int16_t edge : {0, 1000}) {
    restart();
    fresh_state();
    restart();
    yk_test::Building b = plan();
    CantileverSlabBlock& cs = slab(b, 1, 6000);  // to the right of +x: towards -y
    cs.panel_value = edge;
    start(b);
    ASSERT_EQ(YK_MAIN(), 0);
    const std::vector<KwKjcw> c = records<KwKjcw>(F_KW_KJCW);
    ASSERT_EQ(c.size(), 3u);
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(c[static_cast<size_t>(i)].CSK, 17.7, kCslabTol) << edge;
      EXPECT_NEAR(c[static_cast<size_t>(i)].CSJ, 15.33, kCslabTol) << edge;
      EXPECT_NEAR(c[static_cast<size_t>(i)].CSS, 1.8, kCslabTol) << edge;
      EXPECT_EQ(c[static_cast<size_t>(i)].S_K, 0.0f);
      EXPECT_NEAR(c[static_cast<size_t>(i)].T_K, edge == 0 ? 0.0 : 3.0, kCslabTol) << edge;
      EXPECT_NEAR(c[static_cast<size_t>(i)].T_KE, edge == 0 ? 0.0 : 3.0, kCslabTol) << edge;
    }
    const std::vector<SlcRecord> slc = records<SlcRecord>(F_SLC);
    ASSERT_EQ(slc.size(), 2u);
    const int32_t h = z();
    const std::vector<std::vector<int32_t>> want = {{6000, 0, h, 3000, 0, h, 3000, -1000, h, 6000, -1000, h},
                                                     {3000, 0, h, 0, 0, h, 0, -1000, h, 3000, -1000, h}};
    for (size_t k = 0; k < 2; ++k) {
      EXPECT_EQ(slc[k].kind, 0);
      ASSERT_EQ(slc[k].count, 4);
      EXPECT_EQ(std::vector<int32_t>(&slc[k].points[0][0], &slc[k].points[0][0] + 12), want[k]) << k;
    }
    EXPECT_EQ(warn_state().record.flag[20], edge != 0 ? 1 : 0);
    EXPECT_TRUE(records<ChkrslRecord>(F_CHKRSL).empty());
  }
}

TEST_F(CantileverSlabs, RunOfOnePieceOrWithAPieceTooShort) {
  struct Case {
    const char* name;
    int16_t length, first_piece;
    size_t parts;
    float column2;  // CSK of the short piece's record
  };
  const Case cases[] = {{"one piece", 3000, 3000, 1, 0}, {"a 2 mm piece", 6000, 2998, 2, 0}};
  for (const Case& c : cases) {
    restart();
    fresh_state();
    restart();
    yk_test::Building b = plan();
    slab(b, 1, c.length);
    start(b, c.first_piece);
    ASSERT_EQ(YK_MAIN(), 0) << c.name;
    EXPECT_EQ(records<SlcRecord>(F_SLC).size(), c.parts) << c.name;
    const std::vector<KwKjcw> r = records<KwKjcw>(F_KW_KJCW);
    double total = 0;
    for (const KwKjcw& k : r) total += k.CSK;
    EXPECT_NEAR(total, c.length * 0.001 * 5.9, kCslabTol) << c.name;
    EXPECT_EQ(r[2].CSK, c.column2) << c.name;
  }
}

TEST_F(CantileverSlabs, SlabsThatCannotBeLoaded) {
  struct Case {
    const char* name;
    int16_t side;
    uint32_t clear_first, clear_second;  // wall flags taken off the spans
    const char* jerr;
    const char* log;
  };
  const Case cases[] = {
      {"no order", -1, 0, 0, "3101 床の向きが認識出来ません", "MS...NOOOOO\n"},
      {"nothing under corner 0", 1, 0x1, 0, "3102 床の左に部材がありません", "11111nono\n"},
      {"nothing under corner 1", 1, 0, 0x1, "3103 床の右に部材がありません", "22222nono\n"},
  };
  for (const Case& c : cases) {
    restart();
    fresh_state();
    restart();
    yk_test::Building b = plan();
    slab(b, c.side, 6000);
    b.cell(2, 1, 1).flags &= ~c.clear_first;
    b.cell(4, 1, 1).flags &= ~c.clear_second;
    start(b);
    wfc_del(F_CHKRSL);  // the check results of the case before
    ASSERT_EQ(YK_MAIN(), 0) << c.name;
    wfc_close_all();
    EXPECT_NE(table("JERR").find(c.jerr), std::string::npos) << c.name;
    EXPECT_NE(text().find(c.log), std::string::npos) << c.name;
    const std::vector<ChkrslRecord> chk = records<ChkrslRecord>(F_CHKRSL);
    ASSERT_EQ(chk.size(), 1u) << c.name;
    EXPECT_EQ(chk[0].code, 53);
    EXPECT_TRUE(records<SlcRecord>(F_SLC).empty()) << c.name;
  }
}

TEST_F(CantileverSlabs, HitsOnTwoGridLinesAreRefused) {
  // Only a wall across the start node's other line carries corner 0.
  yk_test::Building b = plan();
  slab(b, 1, 6000);
  b.cell(2, 1, 1).flags &= ~0x1u;
  b.cell(1, 2, 1).flags |= 0x1;
  start(b);
  WlElm& e = elm(1, 2, 1);
  e.N = 1;
  e.ELM[0] = ElmPiece{};
  e.ELM[0].P = 0x1;
  e.ELM[0].OT[0] = 4000;
  ASSERT_EQ(YK_MAIN(), 0);
  const std::vector<ChkrslRecord> chk = records<ChkrslRecord>(F_CHKRSL);
  ASSERT_EQ(chk.size(), 1u);
  EXPECT_EQ(chk[0].code, 53);
  EXPECT_TRUE(records<SlcRecord>(F_SLC).empty());
}

TEST_F(CantileverSlabs, NodeBeamWithoutItsRecordLeavesTheSideFree) {
  // The slab on the second span, 3000 x 1000 towards -y; a node beam at its end node (6000,
  // 0) pointing -y carries its end side, if the beam's transfer record is there.
  for (bool record : {false, true}) {
    restart();
    fresh_state();
    restart();
    yk_test::Building b = plan();
    b.cell(4, 1, 1).flags |= 0x8;
    slab(b, 1, 3000, 4);
    b.node_beam(5, 1, 1, 0, 1, 1000, 3);
    start(b);
    if (record) {
      // The beam is carried as the piece of an element of its own (load 0).
      WlElm& e = elm(5, 2, 1);
      e.N = 1;
      e.ELM[0] = ElmPiece{};
      e.ELM[0].P = 0x4 | 0x40;
      e.ELM[0].OT[0] = 1000;
      Ircg r{};
      r.P[0] = 5, r.P[1] = 1, r.P[2] = 1;
      r.EP[0] = 5, r.EP[1] = 2, r.EP[2] = 1;
      calc_test::write_table(F_IRCG, std::vector<Ircg>{r});
      auto_elements().kicnt.GIR_LOADS = 1;
      yk_floor_host();
    }
    wfc_log(nullptr);  // this run's log alone
    ASSERT_EQ(YK_MAIN(), 0);
    const std::string t = text();
    EXPECT_EQ(t.find("Left DAME\n") != std::string::npos, !record);
    double total = 0;
    for (const KwKjcw& k : records<KwKjcw>(F_KW_KJCW)) total += k.CSK;
    const std::vector<KwKjgw> g = records<KwKjgw>(F_KW_KJGW);
    const double beam = g.empty() ? 0 : g[0].CSK[0] + g[0].CSK[1];
    EXPECT_NEAR(total + beam, 3 * 5.9, 0.01) << record;
    if (record) {
      EXPECT_GT(beam, 0.0);
      EXPECT_EQ(g[0].CSK[1], 0.0f);  // the beam's root, its start, takes it
      EXPECT_EQ(elm(5, 2, 1).ELM[0].P & 0x6000, 0x6000u);
    } else {
      EXPECT_EQ(beam, 0.0);
    }
    EXPECT_TRUE(records<ChkrslRecord>(F_CHKRSL).empty()) << record;
  }
}

TEST_F(CantileverSlabs, PolygonsAndPartsBeyondTheLimits) {
  yk_test::Building b = plan();
  slab(b, 1, 6000);
  start(b);
  ASSERT_EQ(YK_MAIN(), 0);  // leaves the run of the slab as level 0
  wfc_del(F_CHKRSL);
  ASSERT_TRUE(flr_alloc_loads());
  // A polygon of more points than the point table holds is not split.
  std::vector<int32_t> many(3 * 259, 0);
  EXPECT_EQ(flr_cs_split(259, reinterpret_cast<const int32_t(*)[3]>(many.data())), -1);
  EXPECT_NE(text().find("sln(259)>ZP_LIM(258)\n"), std::string::npos);
  const std::vector<ChkrslRecord> chk = records<ChkrslRecord>(F_CHKRSL);
  ASSERT_EQ(chk.size(), 1u);
  EXPECT_EQ(chk[0].code, 53);
  // A part of 40 points: the slab piece keeps its first 32 and says so.
  std::vector<double> part;
  for (int i = 0; i < 40; ++i) part.insert(part.end(), {6000.0 - 75 * i, i % 2 == 0 ? 0.0 : -10.0, 0.0});
  const int32_t before = wfc_rcnt(F_SLC);
  EXPECT_EQ(flr_cs_part_load(0, 0, 40, reinterpret_cast<const double(*)[3]>(part.data())), 0);
  flr_flush_slc();  // the recognition holds its division records until the step ends
  const std::vector<SlcRecord> slc = records<SlcRecord>(F_SLC);
  ASSERT_EQ(static_cast<int32_t>(slc.size()), before + 1);
  EXPECT_EQ(slc.back().count, 32);
  EXPECT_EQ(slc.back().points[31][0], 6000 - 75 * 31);
  EXPECT_EQ(slc.back().points[32][0], 0);
  flr_discard_loads();
  cmq_end();
}

TEST(OnSegment, EndsSlopeAndBox) {
  const double seg[4] = {0, -1000, 6000, -1000};
  struct Case {
    double x, y;
    int want;
  };
  const Case cases[] = {{0.4, -1000.4, 1}, {3000, -1000, 1}, {3000, -1000.0005, 1}, {3000, -999.9, 0}, {6000.4, -1000, 1},
                        {6100, -1000, 0},  {3000, 0, 0},     {-10, -1000, 0}};
  for (const Case& c : cases) {
    const double p[2] = {c.x, c.y};
    EXPECT_EQ(flr_on_segment(p, seg, 0.337), c.want) << c.x << "," << c.y;
  }
}

}  // namespace
