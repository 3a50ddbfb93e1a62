// Slab runs between small beams and the member lookups: a panel with one small beam split
// into its two floors and loaded onto the girders, wall columns and the small beam's ends,
// the orientation rule, a small beam ending on a node of the outline, the point-on-piece and
// pick rules, and the refined load line.
#include "recognition/floor/flr_runs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/floor/flr_panel.h"
#include "recognition/tests/flr_fixture.h"

namespace {

using flr_test::records;

constexpr double kTol = 1e-3;

class SlabRuns : public flr_test::FloorTest {
 protected:
  void TearDown() override {
    flr_discard_loads();
    cmq_end();
    FloorTest::TearDown();
  }

  // A wall column of one piece with its column load.
  void column(int x, int y, int z, int32_t length, int32_t load) {
    WlElm& e = elm(x, y, z);
    e.N = 1;
    e.ELM[0] = ElmPiece{};
    e.ELM[0].P = 0x1;
    e.ELM[0].OT[0] = static_cast<int16_t>(length);
    e.ELM[0].FRD = load;
  }

  // The 6000 x 4000 panel at level 1 with girders along the bottom and the top (loads 0 and
  // 1) and wall columns left and right (column loads 0 and 1), the test slab in every floor,
  // and small beams of 300 x 600 given as start and end relative to the panel's corner.
  void panel(const std::vector<std::vector<int16_t>>& beams, uint16_t flags = 0) {
    yk_test::Building b;
    add_test_slab(b);
    const int32_t list = add_small_beam_list(b);
    b.slab(2, 2, 1, 1);
    b.cell(2, 2, 1).flags |= 0x2;
    SSeg& p = b.panel(2, 2, 1);
    p.beam_flags = flags;
    p.beam_count = static_cast<int16_t>(beams.size());
    for (size_t d = 0; d < beams.size(); ++d) {
      p.beam_list[d] = static_cast<int16_t>(list);
      for (int k = 0; k < 6; ++k) p.beam_table[d + 1][k] = beams[d][static_cast<size_t>(k)];
    }
    for (int16_t& s : p.strip_slab) s = 1;
    b.cell(2, 1, 1).flags |= 0x4;
    b.cell(2, 3, 1).flags |= 0x4;
    b.cell(1, 2, 1).flags |= 0x1;
    b.cell(3, 2, 1).flags |= 0x1;
    load(b);
    masters(b.nz);
    girder(2, 1, 1, 6000, 0);
    girder(2, 3, 1, 6000, 1);
    column(1, 2, 1, 4000, 0);
    column(3, 2, 1, 4000, 1);
    auto_elements().kicnt.GIR_LOADS = 2;
    auto_elements().kicnt.COL_LOADS = 2;
    yk_floor_host();
  }

  static FlrPoint at(int i) { return flr_work().ZP[i]; }
};

TEST_F(SlabRuns, OneSmallBeamMakesTwoFloorsLoadedOntoTheMembersAround) {
  panel({{3000, 0, 0, 3000, 4000, 0}});
  ASSERT_EQ(YK_MAIN(), 0);
  EXPECT_NE(text().find("WL_FSSB(2,2,1) START\n"), std::string::npos);
  EXPECT_NE(text().find("WL_FSSB(2,2,1) END\n"), std::string::npos);
  const FlrWork& w = flr_work();
  ASSERT_EQ(w.level_count, 3);
  EXPECT_EQ(w.SKN[0].mpn, 0);
  EXPECT_EQ(w.SKN[1].mpn, 4);
  EXPECT_EQ(w.SKN[2].mpn, 4);
  EXPECT_EQ(w.rs_cnt, 2);
  // Each floor starts with its small-beam side: up the beam on the left floor, down on the right.
  EXPECT_EQ(w.SKN[1].ELSM[0].EL_A[0].p, flr_type::small_beam);
  EXPECT_EQ(at(w.SKN[1].ELSM[0].lp[0]).y, 0);
  EXPECT_EQ(at(w.SKN[2].ELSM[0].lp[0]).y, 4000);
  EXPECT_EQ(w.SKN[2].ELSM[0].p, 1);
  // The bottom girder: its two 2.25 m2 triangles, 13.275 per end, and the small beam's two
  // 3.75 m2 faces as a point load at mid-span, 11.0625 per end, with its own weight.
  const std::vector<KwKjgw> g = records<KwKjgw>(F_KW_KJGW);
  ASSERT_EQ(g.size(), 2u);
  for (const KwKjgw& r : g) {
    EXPECT_NEAR(r.S_K[0], 24.3375, kTol);
    EXPECT_NEAR(r.S_K[1], 24.3375, kTol);
    EXPECT_NEAR(r.B_D[0], 3.24, kTol);
    EXPECT_NEAR(r.B_D[1], 3.24, kTol);
    EXPECT_NEAR(r.C[0][0], -4.86, kTol);
    EXPECT_NEAR(r.C[0][1], 4.86, kTol);
    EXPECT_NEAR(r.M[0], 9.72, kTol);
  }
  const std::vector<KwKjcw> c = records<KwKjcw>(F_KW_KJCW);
  ASSERT_EQ(c.size(), 2u);
  double total = 0;
  for (const KwKjcw& r : c) {
    EXPECT_NEAR(r.S_K, 22.125, kTol);
    total += r.S_K;
  }
  for (const KwKjgw& r : g) total += r.S_K[0] + r.S_K[1];
  EXPECT_NEAR(total, 141.6, 0.01);  // 24 m2 x 5.9
}

TEST_F(SlabRuns, OrientationRuleSwapsTheEndsOfEverySmallBeam) {
  struct Case {
    const char* name;
    uint16_t flags;
    std::vector<int16_t> beam;  // start, end
    bool swaps;
  };
  const Case cases[] = {
      {"bit set, 90 degrees", 1, {3000, 0, 0, 3000, 4000, 0}, true},
      {"bit set, -90 degrees", 1, {3000, 4000, 0, 3000, 0, 0}, false},
      {"bit clear, -150 degrees", 0, {6000, 2000, 0, 2536, 0, 0}, true},
      {"bit clear, 180 degrees", 0, {6000, 2000, 0, 0, 2000, 0}, false},
  };
  for (const Case& c : cases) {
    restart();
    fresh_state();
    restart();
    panel({c.beam, c.beam}, c.flags);  // two small beams on one line: both follow beam 0
    const int16_t cell[3] = {2, 2, 1};
    ASSERT_EQ(flr_outline(cell), 0) << c.name;
    const int before = flr_work().zp_count;
    WL_FSSB(cell);
    const FlrWork& w = flr_work();
    ASSERT_GE(w.level_count, 2) << c.name;
    const FlrPoint a = at(w.SKN[1].ELSM[0].lp[0]);  // floor 0 runs its small beam from A_0
    EXPECT_EQ(a.x, c.swaps ? c.beam[3] : c.beam[0]) << c.name;
    EXPECT_EQ(a.y, c.swaps ? c.beam[4] : c.beam[1]) << c.name;
    EXPECT_EQ(at(before).x, c.beam[0]) << c.name;  // the points themselves stay as drawn
  }
}

TEST_F(SlabRuns, CountOutsideOneToFiveLoadsThePanelWhole) {
  for (int16_t count : {0, 6}) {
    restart();
    fresh_state();
    restart();
    panel({{3000, 0, 0, 3000, 4000, 0}});
    calc_cell_sseg(calc_cell(2, 2, 1))->beam_count = count;
    ASSERT_EQ(YK_MAIN(), 0);
    EXPECT_EQ(flr_work().level_count, 1) << count;
    EXPECT_NE(text().find("WL_FSSB(2,2,1) small beams(" + std::to_string(count) + "): loaded whole\n"),
              std::string::npos);
    double total = 0;
    for (const KwKjgw& r : records<KwKjgw>(F_KW_KJGW)) total += r.S_K[0] + r.S_K[1];
    for (const KwKjcw& r : records<KwKjcw>(F_KW_KJCW)) total += r.S_K;
    EXPECT_NEAR(total, 141.6, 0.01) << count;
  }
}

TEST_F(SlabRuns, EndOfASmallBeamOnANodeStartsTheOutlineThere) {
  // Two spans of 3000: the small beam at x 3000 ends on the nodes between the bottom sides
  // and between the top sides.
  yk_test::Plan plan;
  plan.spans_x = {3000, 3000};
  yk_test::Building b(plan);
  add_test_slab(b);
  const int32_t list = add_small_beam_list(b);
  b.slab(2, 2, 1, 1);
  b.cell(2, 2, 1).flags |= 0x2;
  SSeg& p = b.panel(2, 2, 1);
  p.ref_x_index = 4;
  p.beam_count = 1;
  p.beam_list[0] = static_cast<int16_t>(list);
  const int16_t line[6] = {3000, 0, 0, 3000, 4000, 0};
  std::copy(line, line + 6, p.beam_table[1]);
  for (auto [x, y] : {std::pair{2, 1}, {4, 1}, {2, 3}, {4, 3}, {1, 2}, {5, 2}}) b.cell(x, y, 1).flags |= 0x4;
  load(b);
  masters(b.nz);
  two_span_girders();
  const int16_t cell[3] = {2, 2, 1};
  ASSERT_EQ(flr_outline(cell), 0);
  const FlrSkn outline = flr_work().SKN[0];
  WL_FSSB(cell);
  const FlrWork& w = flr_work();
  ASSERT_EQ(w.level_count, 3);
  // The left floor: the small beam, then the top-left, left and bottom-left sides whole.
  const FlrSkn& left = w.SKN[1];
  ASSERT_EQ(left.mpn, 4);
  EXPECT_EQ(left.ELSM[1].elp[0], 2);
  EXPECT_EQ(left.ELSM[1].elp[1], 3);
  EXPECT_EQ(left.ELSM[1].lp[0], outline.ELSM[4].lp[0]);
  EXPECT_EQ(left.ELSM[3].lp[1], outline.ELSM[0].lp[1]);
  EXPECT_EQ(left.ELSM[3].el_an, 1);
  // Both ends meet a joint: two outline entries each.
  const FlrResid& r = w.RESID[0];
  EXPECT_EQ(r.n[0], 2);
  EXPECT_EQ(r.n[1], 2);
  EXPECT_EQ(r.ps0[1], 1);  // the later side's first entry, then the side before it
  EXPECT_EQ(r.ps0[4], 0);
}

TEST(PointOnPiece, EndsHalvesAndDirection) {
  const double s[2] = {0, 0}, e[2] = {6000, 0};
  struct Case {
    double x, y;
    int want;
  };
  const Case cases[] = {{4, 0, 0},    {5996, 4, 1},   {6, 0, 0},        {5994, 0, 1},
                        {2999, 0, 0}, {3000, 0, 1},   {6010, 0, -1},    {3000, 3000 * 0.0385, -1},
                        {3000, 3000 * 0.0383, 1}};
  for (const Case& c : cases) {
    const double p[2] = {c.x, c.y};
    EXPECT_EQ(flr_point_on_piece(s, e, p), c.want) << c.x << "," << c.y;
  }
}

TEST(PickPiece, ClassThenGridLineThenWallColumn) {
  const int16_t ref[3] = {2, 1, 1};  // a segment along x: its grid line is y 1
  const FlrCandidate on_line_girder{2, 1, 0, 0, 0, 0}, on_line_column{4, 1, 0, 0, 1, 0};
  const FlrCandidate off_a{3, 2, 0, 0, 0, 0}, off_b{3, 2, 1, 0, 1, 0}, other_class{4, 1, 1, 1, 0, 0};
  struct Case {
    const char* name;
    std::vector<FlrCandidate> c;
    int result;
    int16_t x, piece;
  };
  const Case cases[] = {
      {"one candidate", {other_class}, 1, 4, 1},
      {"one of the wanted class", {on_line_girder, other_class}, 1, 2, 0},
      {"one on the grid line", {on_line_girder, off_a}, 1, 2, 0},
      {"the wall column", {on_line_girder, on_line_column}, 1, 4, 0},
      {"two off the line", {off_a, off_b}, 0, 0, 0},
      {"none", {}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    FlrHit hit;
    EXPECT_EQ(flr_pick_piece(0, ref, static_cast<int>(c.c.size()), c.c.data(), hit), c.result) << c.name;
    if (c.result == 1) {
      EXPECT_EQ(hit.x, c.x) << c.name;
      EXPECT_EQ(hit.piece, c.piece) << c.name;
      EXPECT_EQ(hit.z, 1);
    }
  }
}

TEST_F(SlabRuns, RefinedLineStretchesThePieceByItsEndLengths) {
  panel({{3000, 0, 0, 3000, 4000, 0}});
  GlElm gl{};
  gl.L[0] = 6000;
  gl.MD_L[0] = 150;
  gl.MD_L[1] = 100;
  wfc_writ(F_GL_ELM, 0, 1, &gl);
  wfc_writ(F_GL_ELM, 1, 1, &gl);
  const int16_t cell[3] = {2, 2, 1};
  ASSERT_EQ(flr_outline(cell), 0);
  int32_t out[6];
  ASSERT_EQ(flr_line_refine(0, 0, 0, out), 1);  // the bottom, forward
  EXPECT_EQ(out[0], -150);
  EXPECT_EQ(out[3], 6100);
  ASSERT_EQ(flr_line_refine(0, 2, 0, out), 1);  // the top, back: its end lengths swap ends
  EXPECT_EQ(out[0], 6100);
  EXPECT_EQ(out[3], -150);
  EXPECT_EQ(out[1], 4000);
  flr_work().SKN[0].ELSM[0].EL_A[0].p = flr_type::small_beam;
  EXPECT_EQ(flr_line_refine(0, 0, 0, out), 0);
}

}  // namespace
