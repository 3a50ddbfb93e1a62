// The floor step: the driver's scan, the load records, the outline and division of a slab
// panel, the load line of a girder piece and the floor-shape check results.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/cmq_masters.h"
#include "calculation/driver/cmq_polygon.h"
#include "calculation/driver/flr_work.h"
#include "calculation/driver/poly_split.h"
#include "common/platform/memory.h"
#include "common/storage/wfc_paths.h"
#include "common/tables/chkrsl.h"
#include "common/tables/gl_elm.h"
#include "common/tables/slc.h"
#include "recognition/auto_steps.h"
#include "recognition/floor/cmq_elements.h"
#include "recognition/floor/flr_host.h"
#include "recognition/floor/flr_loads.h"
#include "recognition/floor/flr_panel.h"
#include "recognition/testing/yk_test_fixture.h"
#include "recognition/tests/flr_fixture.h"

namespace {

using flr_test::FloorTest;
using flr_test::records;

// Runs the whole step on one panel and follows the result through its stages: outline nodes,
// division records, load requests, direction bits and load tables. The requests are compared with
// the records point by point, so a face changed between dividing and loading would show.
TEST_F(FloorTest, OneCellPanelGivesEachGirderItsFace) {
  one_cell_panel();
  ASSERT_EQ(YK_MAIN(), 0);
  const FlrWork& w = flr_work();
  EXPECT_EQ(w.SKN[0].mpn, 4);
  ASSERT_EQ(w.zp_count, 5);  // the closing node stays, referred to by no side
  // The last side ends on node 0 again, not on the fifth node, so the outline closes by index and
  // not just by equal coordinates.
  EXPECT_EQ(w.SKN[0].ELSM[3].lp[1], 0);
  const int z = w.ZP[0].z;
  const std::vector<SlcRecord> slc = records<SlcRecord>(F_SLC);
  ASSERT_EQ(slc.size(), 4u);
  EXPECT_EQ(slc[0].kind, 1);
  EXPECT_EQ(slc[0].count, 4);
  // The bottom face is a trapezoid: lines at 45 degrees from the two lower corners reach half the
  // 4000 depth at x 2000 and at 6000 - 2000 = 4000.
  std::vector<int> want{0, 0, z, 6000, 0, z, 4000, 2000, z, 2000, 2000, z};
  // Points past the record's count have to be zero, since the whole point array is compared.
  want.resize(3 * kSlcPoints, 0);
  EXPECT_EQ(pts(slc[0].points, kSlcPoints), want);
  EXPECT_EQ(slc[1].count, 3);
  EXPECT_EQ(slc[3].count, 3);
  double sum = 0;
  for (const SlcRecord& r : slc) {
    std::vector<CmqPt> p;
    for (int i = 0; i < r.count; ++i) p.push_back(CmqPt{double(r.points[i][0]), double(r.points[i][1]), 0});
    sum += cmq_poly_area(r.count, p.data());
  }
  // The faces must fill the panel of 6000 x 4000 = 24,000,000 mm2: two trapezoids of (6000 + 2000)
  // / 2 x 2000 = 8,000,000 and two triangles of 4000 x 2000 / 2 = 4,000,000.
  EXPECT_NEAR(sum, 24000000.0, 1.0);
  EXPECT_EQ(text().find("mes 53 err"), std::string::npos);
  EXPECT_TRUE(records<ChkrslRecord>(F_CHKRSL).empty());
  const std::vector<FloorLoadRequest>& rq = flr_recorded_requests();
  ASSERT_EQ(rq.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(rq[i].n, slc[i].count) << i;
    EXPECT_EQ(pts(rq[i].points, rq[i].n), pts(slc[i].points, slc[i].count)) << i;
    EXPECT_EQ(rq[i].lst, 1);
  }
  // A one-piece line has no load line of its own: the member's two ends.
  EXPECT_EQ(pts(rq[0].line, 2), (std::vector<int>{0, 0, z, 6000, 0, z}));
  // The bottom and right sides run forward, the top and left back.
  EXPECT_EQ(elm(2, 1, 1).ELM[0].P & 0x6000, 0x2000u);
  EXPECT_EQ(elm(3, 2, 1).ELM[0].P & 0x6000, 0x2000u);
  EXPECT_EQ(elm(2, 3, 1).ELM[0].P & 0x6000, 0x4000u);
  EXPECT_EQ(elm(1, 2, 1).ELM[0].P & 0x6000, 0x4000u);
  EXPECT_EQ(wfc_rcnt(F_KW_KJGW), 4);
  EXPECT_EQ(wfc_rcnt(F_KW_KJCW), 0);  // COL_LOADS 0: only the girder loads
  EXPECT_NE(text().find(".......S(2,2,1)\n"), std::string::npos);
  EXPECT_NE(text().find("YK_KJNEW START(3)\n(1) YK_KJNEW END\n"), std::string::npos);
}

// The recognition's division records reach SLC in batches, the last at the end of the step:
// the same records in the same order as one by one, across the batches' bounds.
TEST_F(FloorTest, DivisionRecordsHeldInBatchesReachTheTableInOrder) {
  one_cell_panel();
  // Two full batches of 4096 and a rest of three, 8195 records, so that both bounds and an
  // unfilled batch are met.
  const int n = 2 * 4096 + 3;
  auto append_all = [n] {
    // Emptying the table first lets both passes start at record 0, which the comparison by
    // position needs.
    wfc_del(F_SLC);
    for (int i = 0; i < n; ++i) {
      // The index is part of the points, so a lost, doubled or swapped record differs from its
      // neighbours.
      const int32_t points[3][3] = {{i, 0, 1}, {0, i, 2}, {i, i, 3}};
      flr_append_slc(i % 2, 3, points, 0);
    }
  };
  flr_host().slc_batches = false;
  append_all();
  const std::vector<SlcRecord> one_by_one = records<SlcRecord>(F_SLC);
  ASSERT_EQ(static_cast<int>(one_by_one.size()), n);
  // Record 4096 is the first one past the first batch; its third point carries the index in x.
  EXPECT_EQ(one_by_one[4096].points[2][0], 4096);
  flr_host().slc_batches = true;
  append_all();
  EXPECT_EQ(wfc_rcnt(F_SLC), 2 * 4096);  // the last three are still held
  // Without this flush the table would stay three records short of the reference.
  flr_flush_slc();
  const std::vector<SlcRecord> batched = records<SlcRecord>(F_SLC);
  ASSERT_EQ(batched.size(), one_by_one.size());
  // Compares raw bytes, so the unused points of a three-point record must also be filled alike on
  // both paths.
  EXPECT_EQ(std::memcmp(batched.data(), one_by_one.data(), batched.size() * sizeof(SlcRecord)), 0);
}

// Replaces the bottom girder by column, girder and column (600 + 4800 + 600 = 6000) after loading,
// then calls the outline directly. The side stays one side of the panel but gets one entry per
// piece, with neighbouring entries sharing a node.
TEST_F(FloorTest, ElementOfThreePiecesGivesThreeEntriesAndTwoInnerPoints) {
  one_cell_panel();
  WlElm& e = elm(2, 1, 1);
  e.N = 3;
  const uint32_t kinds[3] = {0x1, 0x4 | 0x100 | 0x200, 0x1};
  const int32_t at[3] = {0, 600, 5400};
  // The end lengths pick out the cases: 300 on a girder, 10 on a column and 2, which is below the
  // 4 mm limit.
  const int16_t len[3] = {600, 4800, 600}, start_len[3] = {0, 300, 10}, end_len[3] = {0, 2, 0};
  for (int i = 0; i < 3; ++i) {
    e.ELM[i] = ElmPiece{};
    e.ELM[i].P = kinds[i];
    e.ELM[i].MP = at[i];
    e.ELM[i].OT[0] = len[i];
    e.ELM[i].MD_L[0] = start_len[i];
    e.ELM[i].MD_L[1] = end_len[i];
  }
  const int16_t cell[3] = {2, 2, 1};
  ASSERT_EQ(flr_outline(cell), 0);
  const FlrWork& w = flr_work();
  const FlrElsm& bottom = w.SKN[0].ELSM[0];
  ASSERT_EQ(bottom.el_an, 3);
  EXPECT_EQ(w.ZP[1].x, 600);
  EXPECT_EQ(w.ZP[2].x, 5400);
  EXPECT_EQ(w.ZP[3].x, 6000);
  // The girder runs from node 1 to node 2, the two inner points at 600 and 5400.
  EXPECT_EQ(bottom.EL_A[1].lp[0], 1);
  EXPECT_EQ(bottom.EL_A[1].lp[1], 2);
  EXPECT_EQ(bottom.EL_A[0].p, 1);
  EXPECT_EQ(bottom.EL_A[1].p, 4);
  // A girder's start vector points back, a column's forward; below 4 mm none.
  EXPECT_DOUBLE_EQ(bottom.EL_A[1].md_l_L[0], -300.0);
  EXPECT_DOUBLE_EQ(bottom.EL_A[1].md_l_R[0], 0.0);
  EXPECT_DOUBLE_EQ(bottom.EL_A[2].md_l_L[0], 10.0);
  EXPECT_EQ(w.SKN[0].mpn, 4);
  // Four corners, the closing node and the two inner points.
  EXPECT_EQ(w.zp_count, 7);
  double ends[4];
  ASSERT_EQ(flr_member_ends(0, 0, 1, ends), 1);
  // The girder starts at 600 and its start vector is -300, which gives 300; the end length of 2
  // was dropped, so the far end stays at 5400.
  EXPECT_DOUBLE_EQ(ends[0], 300.0);
  EXPECT_DOUBLE_EQ(ends[2], 5400.0);
}

// With slab list 0 there is no division: no SLC record is written, and a request holds the two
// ends of its side in place of a face polygon.
TEST_F(FloorTest, PanelWithoutSlabListLoadsEachMemberByItsLine) {
  one_cell_panel(0);
  ASSERT_EQ(YK_MAIN(), 0);
  EXPECT_TRUE(records<SlcRecord>(F_SLC).empty());
  const std::vector<FloorLoadRequest>& rq = flr_recorded_requests();
  ASSERT_EQ(rq.size(), 4u);
  EXPECT_EQ(rq[2].n, 2);
  const int z = flr_work().ZP[0].z;
  // Side 2 is the top, passed from right to left, so its line starts at x 6000.
  EXPECT_EQ(pts(rq[2].points, 2), (std::vector<int>{6000, 4000, z, 0, 4000, z}));
  EXPECT_EQ(text().find("CNT("), std::string::npos);
}

// Takes the pieces away from the left side. The step still returns 0 and reports the panel as a
// check result, and the three sides that do have girders get no load either.
TEST_F(FloorTest, SideWithoutMemberGivesUpThePanel) {
  one_cell_panel();
  elm(1, 2, 1).N = 0;
  ASSERT_EQ(YK_MAIN(), 0);
  const std::vector<ChkrslRecord> chk = records<ChkrslRecord>(F_CHKRSL);
  ASSERT_EQ(chk.size(), 1u);
  EXPECT_EQ(chk[0].code, 61);
  EXPECT_EQ(chk[0].severity, 2);
  EXPECT_EQ(chk[0].number, 1);
  EXPECT_STREQ(chk[0].group, "床形状");
  // Span cells have even indices, so cell (2,2) is named as span 2 / 2 = 1 in both directions.
  EXPECT_STREQ(chk[0].location, "L1階,X方向1,Y方向1");
  EXPECT_EQ(chk[0].x_no, 1);
  EXPECT_EQ(chk[0].y_no, 1);
  EXPECT_EQ(chk[0].level, 1);
  EXPECT_NE(text().find("床分割エラー！部材の無い辺がある\n"), std::string::npos);
  EXPECT_TRUE(records<SlcRecord>(F_SLC).empty());
  EXPECT_TRUE(flr_recorded_requests().empty());
}

// Gives the panel a far corner that cannot be right and expects one check result, no division
// record and a normal return. The building has one span each way, so 4 lies past its last span, 3
// is a grid line instead of a span, and 0 comes before the panel's own cell 2.
TEST_F(FloorTest, UnsoundPanelsAreGivenUpWithinTheWorkTables) {
  struct Case {
    const char* name;
    int far_x, far_y;
    int16_t message;
  };
  const Case cases[] = {{"beyond the grid", 4, 2, 61}, {"odd corner", 3, 2, 61}, {"before the panel", 0, 2, 61}};
  for (const Case& c : cases) {
    restart();
    fresh_state();
    restart();
    one_cell_panel();
    // Clears the results so that the single record counted below comes from this run.
    wfc_del(F_CHKRSL);
    SSeg* p = calc_cell_sseg(calc_cell(2, 2, 1));
    // The corner is changed in the loaded tables, after the building has been written and read.
    p->ref_x_index = static_cast<int16_t>(c.far_x);
    p->ref_y_index = static_cast<int16_t>(c.far_y);
    ASSERT_EQ(YK_MAIN(), 0) << c.name;
    const std::vector<ChkrslRecord> chk = records<ChkrslRecord>(F_CHKRSL);
    ASSERT_EQ(chk.size(), 1u) << c.name;
    EXPECT_EQ(chk[0].code, c.message) << c.name;
    EXPECT_TRUE(records<SlcRecord>(F_SLC).empty()) << c.name;
  }
}

// Spreads pieces over the boundary of a panel of three by three spans until the outline has too
// many points; it must then return -1, leave one check result of code 53 and request no load.
TEST_F(FloorTest, OutlineOfTooManyPointsIsRefused) {
  yk_test::Plan plan;
  plan.spans_x = {3000, 3000, 3000};
  plan.spans_y = {3000, 3000, 3000};
  yk_test::Building b(plan);
  b.slab(2, 2, 1, 1);
  b.panel(2, 2, 1).ref_x_index = 6;
  b.panel(2, 2, 1).ref_y_index = 6;
  load(b);
  // Twelve boundary segments with 229 pieces: 230 outline points.
  std::vector<std::pair<int, int>> cells;
  // Odd indices are grid lines and even ones spans: the bottom and top lie on y 1 and 7, the left
  // and right on x 1 and 7.
  for (int x = 2; x <= 6; x += 2) cells.push_back({x, 1}), cells.push_back({x, 7});
  for (int y = 2; y <= 6; y += 2) cells.push_back({1, y}), cells.push_back({7, y});
  int left = 229;
  for (size_t i = 0; i < cells.size(); ++i) {
    // Takes up to 22 pieces but leaves at least one for each segment still to come, as a segment
    // without pieces would end in the other error. This gives ten segments of 22, then 8 and 1:
    // 220 + 8 + 1 = 229.
    const int n = i + 1 == cells.size() ? left : std::min(22, left - static_cast<int>(cells.size() - 1 - i));
    left -= n;
    WlElm& e = elm(cells[i].first, cells[i].second, 1);
    e.N = static_cast<uint8_t>(n);
    for (int k = 0; k < n; ++k) {
      e.ELM[k] = ElmPiece{};
      e.ELM[k].P = 0x4;
      e.ELM[k].MP = k * 100;
      e.ELM[k].OT[0] = 100;
    }
  }
  // Makes sure the spread came out exact, since the log line below names the point count 230.
  ASSERT_EQ(left, 0);
  const int16_t cell[3] = {2, 2, 1};
  EXPECT_EQ(wl_nsa(cell), -1);
  const std::vector<ChkrslRecord> chk = records<ChkrslRecord>(F_CHKRSL);
  ASSERT_EQ(chk.size(), 1u);
  EXPECT_EQ(chk[0].code, 53);
  EXPECT_NE(text().find("zp..xcnt(230) over...\n"), std::string::npos);
  EXPECT_TRUE(flr_recorded_requests().empty());
}

// Needs no building, as the functions work on their arguments alone. The corners rise by 600 over
// 4000 in y, so the height is 0.15 y whatever x is: y 1000 gives 150 and y 2000 gives 300.
TEST(FloorHeight, PointsTakeTheirHeightFromThePlaneOfTheCorners) {
  const double v[4][3] = {{0, 0, 0}, {6000, 0, 0}, {6000, 4000, 600}, {0, 4000, 600}};
  struct Case {
    double x, y, z;
  };
  const Case cases[] = {{3000, 2000, 300}, {3000, 1000, 150}, {6000, 4000, 600}, {0, 2000, 300}};
  for (const Case& c : cases) {
    const double p[2] = {c.x, c.y};
    EXPECT_DOUBLE_EQ(flr_point_height(p, 4, v), c.z) << c.x << "," << c.y;
  }
  // Near the first vertex its own height, not rounded.
  const double w[4][3] = {{0, 0, 0.4}, {6000, 0, 0}, {6000, 4000, 600}, {0, 4000, 600}};
  const double near[2] = {2, 2};
  EXPECT_DOUBLE_EQ(flr_point_height(near, 4, w), 0.4);
  // Halves round away from zero. The casts below would cut -1.5 to -1, so a result of -2 proves
  // that the rounding was done before them.
  double r[3] = {1.5, -1.5, 0.2};
  flr_round3(r);
  EXPECT_EQ(static_cast<int>(r[0]), 2);
  EXPECT_EQ(static_cast<int>(r[1]), -2);
  EXPECT_EQ(static_cast<int>(r[2]), 0);
}

// Fills the work tables by hand with a single side of one entry, so the load line functions can be
// tested without the outline or the scan.
class LoadLineTest : public FloorTest {
 protected:
  // Girder line 3000 + 3600 + 3000 along y line 1 at level 1, end lengths 150 and 100; the
  // middle piece as entry 0 of side 0, travelling in direction d.
  void line(int d, uint32_t middle_flags = 0x4 | 0x400) {
    yk_test::Plan plan;
    plan.spans_x = {3000, 3600, 3000};
    yk_test::Building b(plan);
    load(b);
    // Bit 0x100 marks the first piece of a girder line and 0x200 the last; the middle piece
    // carries 0x400 unless a test passes other flags.
    const uint32_t flags[3] = {0x4 | 0x100, middle_flags, 0x4 | 0x200};
    const int32_t len[3] = {3000, 3600, 3000}, at[3] = {0, 3000, 6600};
    for (int i = 0; i < 3; ++i) {
      WlElm& e = elm(2 + 2 * i, 1, 1);
      e.N = 1;
      e.ELM[0] = ElmPiece{};
      e.ELM[0].P = flags[i];
      e.ELM[0].OT[0] = static_cast<int16_t>(len[i]);
      // The offset within the girder line is what leads from a piece back to the line's start: 0,
      // 3000 and 3000 + 3600 = 6600.
      e.ELM[0].GL_MP = at[i];
      e.ELM[0].GL_REC = 0;
      e.ELM[0].MD_L[0] = i == 0 ? 150 : 0;
      e.ELM[0].MD_L[1] = i == 2 ? 100 : 0;
    }
    GlElm gl{};
    gl.L[0] = 9600;
    gl.MD_L[0] = 150;
    gl.MD_L[1] = 100;
    wfc_writ(F_GL_ELM, 0, 1, &gl);
    FlrWork& w = flr_work();
    const int32_t z = calc_cell_pseg(calc_cell(3, 1, 1))->z;
    // The nodes are the middle piece's ends in the order of travel, so d 1 swaps 3000 and 6600.
    w.ZP[0] = FlrPoint{d == 0 ? 3000 : 6600, 0, z};
    w.ZP[1] = FlrPoint{d == 0 ? 6600 : 3000, 0, z};
    w.zp_count = 2;
    w.level_count = 1;
    w.SKN[0].mpn = 1;
    w.SKN[0].ELSM[0].p = static_cast<int16_t>(d);
    w.SKN[0].ELSM[0].el_an = 1;
    FlrElA& a = w.SKN[0].ELSM[0].EL_A[0];
    a = FlrElA{};
    // Refers to piece 0 of the element at cell (4,1,1), the middle span.
    a.elp[0] = 4, a.elp[1] = 1, a.elp[2] = 1, a.elp[3] = 0;
    a.p = 0x4;
    a.lp[0] = 0, a.lp[1] = 1;
  }
};

// The line runs from 0 - 150 = -150 to 9600 + 100 = 9700, although the entry covers just 3000 to
// 6600. Travelling back swaps the two ends, and each end length stays with its own end.
TEST_F(LoadLineTest, InnerPieceGetsTheWholeLineWithItsEndLengths) {
  struct Case {
    int d;
    int32_t x0, x1;
  };
  for (const Case& c : {Case{0, -150, 9700}, Case{1, 9700, -150}}) {
    restart();
    fresh_state();
    restart();
    line(c.d);
    int32_t out[6] = {};
    ASSERT_EQ(flr_load_line(0, 0, 0, out), 1) << c.d;
    EXPECT_EQ(out[0], c.x0) << c.d;
    EXPECT_EQ(out[3], c.x1) << c.d;
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[4], 0);
  }
}

TEST_F(LoadLineTest, PieceEndsOnlyOfPiecesInUse) {
  line(0);
  // The sevens are markers: an end the function leaves alone still reads 7.
  int32_t out[6] = {7, 7, 7, 7, 7, 7};
  flr_piece_ends(0, 0, 0, 0, out);
  EXPECT_NE(out[0], 7) << "piece 0 of the element is in use";
  // The element has one piece: piece 1 is room, not a member, and gives no ends.
  flr_work().SKN[0].ELSM[0].EL_A[0].elp[3] = 1;
  // A length in the unused piece makes sure that the piece count, not a zero length, is what rules
  // it out.
  elm(4, 1, 1).ELM[1].OT[0] = 500;
  const int32_t before[6] = {7, 7, 7, 7, 7, 7};
  std::copy(std::begin(before), std::end(before), out);
  flr_piece_ends(0, 0, 0, 0, out);
  EXPECT_TRUE(std::equal(std::begin(out), std::end(out), std::begin(before)));
}

// Goes through the return values other than 1: 0 for a piece that is a whole line by itself, 2 for
// an entry of kind 0x1000, and -1 for a piece whose place in its line cannot be told.
TEST_F(LoadLineTest, LinesThatCannotBeMade) {
  line(0, 0x4 | 0x100 | 0x200);
  int32_t out[6] = {7, 7, 7, 7, 7, 7};
  EXPECT_EQ(flr_load_line(0, 0, 0, out), 0);
  EXPECT_EQ(out[0], 7);
  flr_work().SKN[0].ELSM[0].EL_A[0].p = 0x1000;
  EXPECT_EQ(flr_load_line(0, 0, 0, out), 2);

  restart();
  fresh_state();
  restart();
  // The girder bit alone: neither first, last nor inner piece.
  line(0, 0x4);
  EXPECT_EQ(flr_load_line(0, 0, 0, out), -1);
  wfc_close_all();
  EXPECT_NE(table("JERR").find("3004 梁の形状が認識できません"), std::string::npos);
  EXPECT_NE(text().find("EROROR(0100)\n"), std::string::npos);

  restart();
  fresh_state();
  restart();
  line(0);
  // Puts both nodes on one point, so the piece has no length and the load call has to fail,
  // leaving two check results.
  flr_work().ZP[1] = flr_work().ZP[0];
  const int32_t pts[2][3] = {{3000, 0, 0}, {3000, 0, 0}};
  EXPECT_EQ(YK_KJNEW(0, 0, 0, 2, pts), -1);
  EXPECT_NE(text().find("ERROR(11111)\n(1) bunnkatu (-1) dame\n"), std::string::npos);
  const std::vector<ChkrslRecord> chk = records<ChkrslRecord>(F_CHKRSL);
  ASSERT_EQ(chk.size(), 2u);
  EXPECT_EQ(chk[0].code, 61);
  EXPECT_EQ(chk[1].code, 61);
  EXPECT_STREQ(chk[0].location, "L1階,X方向Y1通り,2番目");

  // A girder line record outside GL_ELM takes the same way out without reading.
  restart();
  fresh_state();
  restart();
  line(0);
  // Only record 0 of the girder lines was written, so 5 lies past the end of the table.
  elm(4, 1, 1).ELM[0].GL_REC = 5;
  EXPECT_EQ(flr_load_line(0, 0, 0, out), -1);
}

// Two storeys give the levels 2, 1 and 0. One cell gets both a cantilever slab and a special load,
// so their order can be read from the log.
TEST_F(FloorTest, ScanRunsFromTheTopWithCantileverSlabsBeforeSpecialLoads) {
  yk_test::Plan plan;
  plan.storeys = {3000, 3000};
  yk_test::Building b(plan);
  b.cell(2, 1, 1).flags |= 0x8;
  b.seg(2, 1, 1).cantilever[1].slab_list = 1;
  b.special_load(2, 1, 1, 2, 1, 0);
  load(b);
  ASSERT_EQ(YK_MAIN(), 0);
  const std::string text = this->text();
  const size_t z2 = text.find("Z-->[2]\n"), z1 = text.find("Z-->[1]\n"), z0 = text.find("Z-->[0]\n");
  // Checking the last position is enough: a text not found gives the largest size_t value, so a
  // missing level 2 or 1 fails the comparisons below.
  ASSERT_NE(z0, std::string::npos);
  EXPECT_LT(z2, z1);
  EXPECT_LT(z1, z0);
  const size_t cs = text.find(".......CS(2,1,1)..[1]\n"), tok = text.find(".......TOK(2,1,1)..[2]\n");
  ASSERT_NE(cs, std::string::npos);
  ASSERT_NE(tok, std::string::npos);
  EXPECT_LT(cs, tok);
  // The slab was set on side 1 alone; side 0 must not be reported.
  EXPECT_EQ(text.find("CS(2,1,1)..[0]"), std::string::npos);
  EXPECT_EQ(flr_work().edge_tolerance, 0.337);
  // The closing line is 12 characters long with its line feed, so it has to be the very last thing
  // logged.
  EXPECT_EQ(text.substr(text.size() - 12), "YK_MAIN END\n");
}

// The load counts are set but the plan has nothing to load. The step must still leave the three
// tables empty, including an SLC file already filled with other content.
TEST_F(FloorTest, PlanWithoutCasesLeavesTheLoadTablesEmpty) {
  yk_test::Building b;
  load(b);
  put(std::string(kProject) + "SLC.DAT", std::string(404, 'x'));
  auto_elements().kicnt.GIR_LOADS = 4;
  auto_elements().kicnt.COL_LOADS = 2;
  ASSERT_EQ(YK_MAIN(), 0);
  EXPECT_EQ(wfc_rcnt(F_SLC), 0);
  EXPECT_EQ(wfc_rcnt(F_KW_KJCW), 0);
  EXPECT_EQ(wfc_rcnt(F_KW_KJGW), 0);
  EXPECT_EQ(cmq_state().kj.con, nullptr);
}

// Lets one allocation fail per round until the one for the column loads is hit. The call must then
// return 0 with the array null, and a second call must succeed, so the failure leaves nothing
// behind that blocks a retry.
TEST_F(FloorTest, FailedLoadArrayIsReportedAndTriedAgain) {
  yk_test::Building b;
  load(b);
  flr_loads().col_loads = 3;
  flr_loads().gir_loads = 2;
  // The allocations of the load masters come first: find the one of the column array.
  bool seen = false;
  for (int n = 1; n < 200 && !seen; ++n) {
    // The reset also concerns the load counts, so they are set again before each attempt.
    flr_reset_loads();
    flr_loads().col_loads = 3;
    flr_loads().gir_loads = 2;
    cmq_reset();
    plat::mem_fail_nth(n);
    const int r = flr_alloc_loads();
    // Ends the forced failure before the results are read and the allocation is repeated.
    plat::reset_memory();
    // Another allocation failed in this round, or none did; go on to the next one.
    if (text().find("kjcw malloc error\n") == std::string::npos) continue;
    seen = true;
    EXPECT_EQ(r, 0);
    EXPECT_EQ(flr_loads().kjcw, nullptr);
    EXPECT_EQ(flr_alloc_loads(), 1);
    EXPECT_NE(flr_loads().kjcw, nullptr);
    EXPECT_NE(flr_loads().kjgw, nullptr);
  }
  // Guards against a loop that ran out without ever hitting the column array, in which case the
  // checks inside were skipped.
  EXPECT_TRUE(seen);
  cmq_end();
  wfc_close_all();
  EXPECT_NE(table("JERR").find("3000 メモリーアロケートエラー"), std::string::npos);
}

// The parity of the cell indices selects the wording: a grid point or a span gives a number in
// each direction, while a segment gives its grid line and its place along it. Index 3 is line (3 +
// 1) / 2 = 2 and index 4 is span 4 / 2 = 2.
TEST_F(FloorTest, CheckResultLocationsByCellKind) {
  yk_test::Plan plan;
  plan.spans_x = {3000, 3000};
  yk_test::Building b(plan);
  // The level's five name bytes end inside a double-byte character: ＡＢ and the lead byte of Ｃ.
  char* level_name = b.names[static_cast<size_t>(b.cell(0, 0, 1).record)].name;
  // The half character has to be dropped from the location, which therefore reads ＡＢ before the
  // level suffix.
  std::memcpy(level_name, "ＡＢＣ", 5);
  level_name[5] = '\0';
  load(b);
  struct Case {
    int16_t cell[3];
    int level;
    int result;
    const char* location;
    int x_no, y_no;
  };
  const Case cases[] = {
      {{3, 1, 1}, 2, 1, "ＡＢ階,X方向2,Y方向1", 2, 1},
      {{4, 2, 1}, 1, 0, "ＡＢ階,X方向2,Y方向1", 2, 1},
      {{4, 1, 1}, 2, 1, "ＡＢ階,X方向Y1通り,2番目", 2, 1},
      {{3, 2, 1}, 2, 1, "ＡＢ階,Y方向X2通り,1番目", 2, 1},
  };
  for (const Case& c : cases) {
    // The return value follows the severity: 1 for level 2 and 0 for level 1, with a record
    // written in both cases.
    EXPECT_EQ(flr_put_chkrsl(61, c.cell, c.level, 0, 0.0, 0), c.result) << c.location;
    const std::vector<ChkrslRecord> chk = records<ChkrslRecord>(F_CHKRSL);
    ASSERT_FALSE(chk.empty());
    // The table is not cleared between the cases, so the newest record is the last one.
    EXPECT_STREQ(chk.back().location, c.location);
    EXPECT_EQ(chk.back().x_no, c.x_no) << c.location;
    EXPECT_EQ(chk.back().y_no, c.y_no) << c.location;
    EXPECT_EQ(chk.back().severity, c.level);
  }
  const int16_t margin[3] = {0, 1, 1};
  // A cell of kind 0 has no place to name: the call returns -1, logs a line and adds no record.
  calc_cell(0, 1, 1)->kind = 0;
  const int32_t before = wfc_rcnt(F_CHKRSL);
  EXPECT_EQ(flr_put_chkrsl(61, margin, 2, 0, 0.0, 0), -1);
  EXPECT_EQ(wfc_rcnt(F_CHKRSL), before);
  EXPECT_NE(text().find("位置不正\n"), std::string::npos);
  // No cell at all is allowed, unlike a cell without a place: the record is written with an empty
  // location.
  EXPECT_EQ(flr_put_chkrsl(53, nullptr, 2, 0, 0.0, 0), 1);
  EXPECT_STREQ(records<ChkrslRecord>(F_CHKRSL).back().location, "");
}

}  // namespace
