// Floor load elements onto members: a slab panel's faces loaded into its girders and wall
// columns through the member frame, the reflection of a side that runs in reverse, the
// side-offset strip, a small beam's ends shared among the members they rest on, the
// cantilever-slab call with its edge line load, and the adding of records.
#include "recognition/floor/cmq_elements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculation/driver/warn.h"
#include "common/tables/chkrsl.h"
#include "recognition/floor/flr_panel.h"
#include "recognition/tests/flr_fixture.h"

namespace {

using flr_test::records;

constexpr double kTol = 1e-3;
constexpr double K = 5.9, J = 5.11, S = 0.6;

class ElementLoads : public flr_test::FloorTest {
 protected:
  void TearDown() override {
    flr_discard_loads();
    cmq_end();
    FloorTest::TearDown();
  }

  // The one-cell panel's girders turned into wall columns with column loads 0 to 3.
  void wall_columns() {
    for (auto [x, y] : {std::pair{2, 1}, {3, 2}, {2, 3}, {1, 2}}) {
      ElmPiece& p = elm(x, y, 1).ELM[0];
      p.P = 0x1;
      p.FRD = elm(x, y, 1).ELM[0].GL_REC;
    }
    auto_elements().kicnt.COL_LOADS = 4;
    auto_elements().kicnt.GIR_LOADS = 0;
    yk_floor_host();
  }

  // The outline of the one-cell panel as level 0 and the load arrays, as the panel case
  // makes them before it loads its members.
  void outline() {
    const int16_t cell[3] = {2, 2, 1};
    ASSERT_EQ(flr_outline(cell), 0);
    flr_work().SKN[0].lst = 1;
    for (int k = 0; k < 3; ++k) flr_work().SKN[0].c[k] = cell[k];
    ASSERT_EQ(flr_alloc_loads(), 1);
  }

  static int32_t z() { return calc_cell_pseg(calc_cell(1, 1, 1))->z; }
};

TEST_F(ElementLoads, PanelLoadsItsFourGirders) {
  one_cell_panel();
  ASSERT_EQ(YK_MAIN(), 0);
  const std::vector<KwKjgw> g = records<KwKjgw>(F_KW_KJGW);
  ASSERT_EQ(g.size(), 4u);
  // The 6 m sides take the trapezoids and the 4 m sides the triangles, peak 11.8 kN/m.
  struct Case {
    int record;
    double R, C, M;
  };
  for (const Case& c : {Case{0, 23.6, 28.844, 45.233}, Case{2, 23.6, 28.844, 45.233}, Case{1, 11.8, 9.8333, 15.7333},
                        Case{3, 11.8, 9.8333, 15.7333}}) {
    const KwKjgw& r = g[static_cast<size_t>(c.record)];
    for (int e = 0; e < 2; ++e) {
      EXPECT_NEAR(r.S_K[e], c.R, kTol) << c.record;
      EXPECT_NEAR(r.S_J[e], c.R / K * J, kTol) << c.record;
      EXPECT_NEAR(r.S_S[e], c.R / K * S, kTol) << c.record;
    }
    EXPECT_NEAR(r.C[1][0], -c.C, kTol) << c.record;
    EXPECT_NEAR(r.C[1][1], c.C, kTol) << c.record;
    EXPECT_NEAR(r.Q[1][0], -c.R, kTol) << c.record;
    EXPECT_NEAR(r.Q[1][1], c.R, kTol) << c.record;
    EXPECT_NEAR(r.M[1], c.M, kTol) << c.record;
    EXPECT_EQ(r.CSK[0], 0.0f);
  }
  // The thickness goes to the side of the piece the slab lies on: the bottom and right
  // sides run forward, the top and left back.
  EXPECT_EQ(elm(2, 1, 1).ELM[0].SLB_REC[0], 150);
  EXPECT_EQ(elm(2, 1, 1).ELM[0].SLB_REC[1], 0);
  EXPECT_EQ(elm(2, 3, 1).ELM[0].SLB_REC[1], 150);
  EXPECT_EQ(elm(1, 2, 1).ELM[0].SLB_REC[0], 0);
}

TEST_F(ElementLoads, PanelOnWallColumnsLoadsTheirAreas) {
  one_cell_panel();
  wall_columns();
  ASSERT_EQ(YK_MAIN(), 0);
  const std::vector<KwKjcw> c = records<KwKjcw>(F_KW_KJCW);
  ASSERT_EQ(c.size(), 4u);
  const double area[4] = {8, 4, 8, 4};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(c[static_cast<size_t>(i)].S_K, area[i] * K, kTol) << i;
    EXPECT_NEAR(c[static_cast<size_t>(i)].S_J, area[i] * J, kTol) << i;
  }
  EXPECT_EQ(wfc_rcnt(F_KW_KJGW), 0);
}

TEST_F(ElementLoads, SideInReverseReflectsItsPolygon) {
  // A triangle peaking 1 m from its load line's start: on the bottom side (forward) near the
  // element's start, on the top side (back) 5 m from it. Area 3 m2.
  one_cell_panel();
  outline();
  const int32_t h = z();
  const int32_t bottom[3][3] = {{0, 0, h}, {6000, 0, h}, {1000, 1000, h}};
  const int32_t top[3][3] = {{6000, 4000, h}, {0, 4000, h}, {5000, 3000, h}};
  ASSERT_EQ(YK_KJNEW(0, 0, 0, 3, bottom), 0);
  ASSERT_EQ(YK_KJNEW(0, 2, 0, 3, top), 0);
  const KwKjgw* g = flr_loads().kjgw;
  const double near = 3.0 * (1 - 7.0 / 18), far = 3.0 * 7.0 / 18;  // resultant 7/3 m from the peak's end
  EXPECT_NEAR(g[0].S_K[0], near * K, kTol);
  EXPECT_NEAR(g[0].S_K[1], far * K, kTol);
  EXPECT_NEAR(g[2].S_K[0], far * K, kTol);
  EXPECT_NEAR(g[2].S_K[1], near * K, kTol);
  EXPECT_NEAR(g[2].M[1], g[0].M[1], kTol);
  EXPECT_NEAR(g[2].C[1][0], -g[0].C[1][1], kTol);
}

TEST_F(ElementLoads, SideOffsetStripTakesOffOrAdds) {
  struct Case {
    int16_t offset;
    bool column;
    double end;  // each end's S_K, or the column's
  };
  // 0.1 m x 6 m x 5.9 = 3.54: half at each end of a girder, all on a column.
  const Case cases[] = {{0, false, 23.6},  {100, false, 21.83}, {-100, false, 25.37},
                        {100, true, 43.66}, {-100, true, 50.74}};
  for (const Case& c : cases) {
    restart();
    fresh_state();
    restart();
    one_cell_panel();
    if (c.column) wall_columns();
    outline();
    flr_work().SKN[0].ELSM[0].offset = c.offset;
    const int32_t h = z();
    const int32_t face[4][3] = {{0, 0, h}, {6000, 0, h}, {4000, 2000, h}, {2000, 2000, h}};
    ASSERT_EQ(YK_KJNEW(0, 0, 0, 4, face), 0);
    if (c.column) {
      EXPECT_NEAR(flr_loads().kjcw[0].S_K, c.end, kTol) << c.offset;
    } else {
      EXPECT_NEAR(flr_loads().kjgw[0].S_K[0], c.end, kTol) << c.offset;
      EXPECT_NEAR(flr_loads().kjgw[0].S_K[1], c.end, kTol) << c.offset;
    }
    flr_discard_loads();
    cmq_end();
  }
}

TEST_F(ElementLoads, RequestBeyondThePolygonLimitAddsNothing) {
  one_cell_panel();
  outline();
  std::vector<int32_t> pts(3 * 65, 0);
  for (int i = 0; i < 65; ++i) pts[3 * static_cast<size_t>(i)] = 100 * i, pts[3 * static_cast<size_t>(i) + 1] = i % 2;
  ASSERT_EQ(YK_KJNEW(0, 0, 0, 65, reinterpret_cast<const int32_t(*)[3]>(pts.data())), 0);
  EXPECT_EQ(flr_loads().kjgw[0].S_K[0], 0.0f);
  const std::vector<ChkrslRecord> chk = records<ChkrslRecord>(F_CHKRSL);
  ASSERT_EQ(chk.size(), 1u);
  EXPECT_EQ(chk[0].code, 53);
  EXPECT_STREQ(chk[0].location, "L1階,X方向Y1通り,1番目");
  EXPECT_NE(text().find("cmq_element_loads: 65 vertices over 64\n"), std::string::npos);
}

// A panel of two 3000 spans by 4000 whose bottom side is two segments, with a small beam
// from the joint (3000, 0) up to (3000, 4000) as the one side of level 1.
class SmallBeamEnds : public ElementLoads {
 protected:
  enum Bottom { two_lines, one_line, girder_column, two_columns };

  void panel(Bottom bottom) {
    yk_test::Plan plan;
    plan.spans_x = {3000, 3000};
    yk_test::Building b(plan);
    add_test_slab(b);
    add_small_beam_list(b);
    b.slab(2, 2, 1, 1);
    b.panel(2, 2, 1).ref_x_index = 4;
    load(b);
    masters(b.nz);
    two_span_girders();
    int columns = 0;
    if (bottom == one_line) {
      // One girder line over both spans: the pieces share its record.
      elm(2, 1, 1).ELM[0].P = 0x4 | 0x100;
      elm(4, 1, 1).ELM[0].P = 0x4 | 0x200;
      elm(4, 1, 1).ELM[0].FRD = 0;
      elm(4, 1, 1).ELM[0].GL_REC = 0;
      elm(4, 1, 1).ELM[0].GL_MP = 3000;
      GlElm gl{};
      gl.L[0] = 6000;
      wfc_writ(F_GL_ELM, 0, 1, &gl);
    }
    if (bottom == girder_column || bottom == two_columns) {
      elm(4, 1, 1).ELM[0].P = 0x1;
      elm(4, 1, 1).ELM[0].FRD = columns++;
    }
    if (bottom == two_columns) {
      elm(2, 1, 1).ELM[0].P = 0x1;
      elm(2, 1, 1).ELM[0].FRD = columns++;
    }
    auto_elements().kicnt.GIR_LOADS = 6;
    auto_elements().kicnt.COL_LOADS = columns;
    yk_floor_host();
    const int16_t cell[3] = {2, 2, 1};
    ASSERT_EQ(flr_outline(cell), 0);
    ASSERT_EQ(flr_alloc_loads(), 1);
    FlrWork& w = flr_work();
    FlrSkn& lv = w.SKN[1];
    for (int k = 0; k < 3; ++k) lv.c[k] = cell[k];
    lv.lst = 1;
    lv.mpn = 1;
    FlrElsm& side = lv.ELSM[0];
    side.p = 0;
    side.el_an = 1;
    side.EL_A[0].p = flr_type::small_beam;
    side.EL_A[0].elp[0] = 0;  // its run record
    side.EL_A[0].elp[3] = 1;  // its beam list
    w.level_count = 2;
    w.rs_cnt = 1;
  }

  // The start rests on the entries given (side, entry of level 0); the end on nothing.
  static void rests_on(std::initializer_list<std::pair<int, int>> at) {
    FlrResid& r = flr_work().RESID[0];
    r = FlrResid{};
    int j = 0;
    for (const auto& [side, entry] : at) {
      r.ps0[3 * j + 1] = static_cast<int16_t>(side);
      r.ps0[3 * j + 2] = static_cast<int16_t>(entry);
      ++j;
    }
    r.n[0] = static_cast<uint8_t>(j);
  }

  // The small beam's face on its right: 3.75 m2, R = 1.875 per unit load at its start.
  int carry() {
    const int32_t h = z();
    static FloorLoadRequest rq;
    rq = FloorLoadRequest{};
    rq.lst = 1;
    rq.level = 1;
    const int32_t pts[4][3] = {{3000, 0, h}, {3000, 4000, h}, {4500, 2500, h}, {4500, 1500, h}};
    for (int i = 0; i < 4; ++i)
      for (int k = 0; k < 3; ++k) rq.points[i][k] = pts[i][k];
    for (int k = 0; k < 3; ++k) rq.line[0][k] = pts[0][k], rq.line[1][k] = pts[1][k];
    rq.n = 4;
    KwKjgw scratch{};
    return cmq_element_loads(rq, &scratch, nullptr);
  }

  static constexpr double RK = 1.875 * K, P = 3.24;
};

TEST_F(SmallBeamEnds, AtTheEndOfOneGirderItTakesTheWholeEnd) {
  panel(two_lines);
  rests_on({{0, 0}});
  EXPECT_EQ(carry(), 1);
  const KwKjgw& g = flr_loads().kjgw[0];
  EXPECT_NEAR(g.S_K[1], RK, kTol);
  EXPECT_NEAR(g.S_J[1], 1.875 * J, kTol);
  EXPECT_NEAR(g.B_D[1], P, 1e-5);
  EXPECT_EQ(g.S_K[0], 0.0f);
  EXPECT_EQ(g.M[1], 0.0f);
  EXPECT_EQ(flr_loads().kjgw[1].S_K[0], 0.0f);
}

TEST_F(SmallBeamEnds, InsideAGirderLineItIsAPointLoad) {
  // Resting on one piece of the line, or on the joint of its two pieces (one record: N = 1).
  for (bool joint : {false, true}) {
    restart();
    fresh_state();
    restart();
    panel(one_line);
    if (joint)
      rests_on({{0, 0}, {1, 0}});
    else
      rests_on({{0, 0}});
    EXPECT_EQ(carry(), 1);
    const KwKjgw& g = flr_loads().kjgw[0];
    EXPECT_NEAR(g.S_K[0], RK / 2, kTol) << joint;
    EXPECT_NEAR(g.S_K[1], RK / 2, kTol) << joint;
    EXPECT_NEAR(g.M[1], RK * 6 / 4, kTol) << joint;
    EXPECT_NEAR(g.B_D[0], 1.62, 1e-5) << joint;
    EXPECT_NEAR(g.C[0][0], -P * 6 / 8, 1e-5) << joint;
    EXPECT_NEAR(g.M[0], P * 1.5, 1e-5) << joint;
    flr_discard_loads();
    cmq_end();
  }
}

TEST_F(SmallBeamEnds, SharedBetweenTheMembersOfTheJoint) {
  struct Case {
    const char* name;
    Bottom bottom;
    double girders, columns[2];  // S_K over both girder records; each column's S_K
  };
  const Case cases[] = {
      {"two girders: half the reactions each", two_lines, RK, {0, 0}},
      {"a girder and a column: all to the column", girder_column, 0, {RK, 0}},
      {"two columns: half each", two_columns, 0, {RK / 2, RK / 2}},
  };
  for (const Case& c : cases) {
    restart();
    fresh_state();
    restart();
    panel(c.bottom);
    rests_on({{0, 0}, {1, 0}});
    EXPECT_EQ(carry(), 1) << c.name;
    const KwKjgw* g = flr_loads().kjgw;
    EXPECT_NEAR(g[0].S_K[0] + g[0].S_K[1] + g[1].S_K[0] + g[1].S_K[1], c.girders, kTol) << c.name;
    const double weight = c.girders > 0 ? P : 0;
    EXPECT_NEAR(g[0].B_D[0] + g[0].B_D[1] + g[1].B_D[0] + g[1].B_D[1], weight, 1e-5) << c.name;
    for (const KwKjgw* r : {&g[0], &g[1]}) {
      EXPECT_EQ(r->M[0], 0.0f) << c.name;
      EXPECT_EQ(r->M[1], 0.0f) << c.name;
      EXPECT_EQ(r->C[1][0], 0.0f) << c.name;
      EXPECT_EQ(r->Q[1][1], 0.0f) << c.name;
    }
    for (int i = 0; i < auto_elements().kicnt.COL_LOADS; ++i) {
      const KwKjcw& col = flr_loads().kjcw[i];
      EXPECT_NEAR(col.S_K, c.columns[i], kTol) << c.name << " " << i;
      EXPECT_NEAR(col.B_D, c.columns[i] > 0 ? P * c.columns[i] / RK : 0, 1e-5) << c.name << " " << i;
    }
    flr_discard_loads();
    cmq_end();
  }
}

// The start of the small beam rests on the node between girder L (0 to 3000) and girder R
// (3000 to 6000): each takes its half at its end at the node, L's j-end and R's i-end,
// whichever way the small beam and the girders' rows run (a reversed row's load line runs
// back, and the position is measured from its end).
TEST_F(SmallBeamEnds, TwoGirdersTakeTheirHalvesAtTheNode) {
  for (int16_t beam_reverse : {0, 1})
    for (int16_t girders_reverse : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "small beam reverse " << beam_reverse << ", girders reverse "
                                      << girders_reverse);
      restart();
      fresh_state();
      restart();
      panel(two_lines);
      rests_on({{0, 0}, {1, 0}});
      flr_work().SKN[1].ELSM[0].p = beam_reverse;
      for (int side : {0, 1}) flr_work().SKN[0].ELSM[side].p = girders_reverse;
      EXPECT_EQ(carry(), 1);
      const KwKjgw* g = flr_loads().kjgw;
      const int at_node[2] = {1, 0};
      for (int n = 0; n < 2; ++n) {
        EXPECT_NEAR(g[n].S_K[at_node[n]], RK / 2, kTol) << n;
        EXPECT_EQ(g[n].S_K[1 - at_node[n]], 0.0f) << n;
        EXPECT_NEAR(g[n].B_D[at_node[n]], P / 2, 1e-5) << n;
      }
      flr_discard_loads();
      cmq_end();
    }
}

TEST_F(ElementLoads, CantileverSlabPartWithItsEdgeLineLoad) {
  one_cell_panel();
  outline();
  const int32_t h = z();
  FloorLoadRequest rq{};
  rq.lst = 1;
  rq.level = 1;  // the storey
  rq.entry = 1;  // forward
  const int32_t pts[4][3] = {{0, 0, h}, {1500, 0, h}, {1500, -1000, h}, {0, -1000, h}};
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 3; ++k) rq.points[i][k] = pts[i][k];
  for (int k = 0; k < 3; ++k) rq.line[0][k] = pts[0][k], rq.line[1][k] = pts[1][k];
  rq.n = 4;
  for (int16_t edge_load : {0, 1000}) {
    warn_reset();
    KwKjgw r{};
    EXPECT_EQ(cmq_cs_element_loads(rq, &r, nullptr, 1, edge_load, 1), 0);
    EXPECT_NEAR(r.CSK[0], 1.5 * K, kTol);
    EXPECT_NEAR(r.Q[2][0], 1.5 * K, kTol);
    EXPECT_NEAR(r.M[2], 1.125 * K, kTol);
    EXPECT_EQ(r.C[2][0], 0.0f);
    EXPECT_EQ(r.S_K[0], 0.0f);
    EXPECT_NEAR(r.T_K[0], edge_load * 0.001, 1e-6);  // the 1 m tip edge
    EXPECT_NEAR(r.T_KE[0], edge_load * 0.001, 1e-6);
    EXPECT_EQ(warn_state().record.flag[20], edge_load != 0 ? 1 : 0);
    EXPECT_EQ(cmq_load_mode(), 1);
    EXPECT_EQ(cmq_tip_load(), 0);
    EXPECT_EQ(cmq_tip_edge(), 0);
    EXPECT_EQ(cmq_end_mode(), 0);
  }
  EXPECT_EQ(elm(2, 1, 1).ELM[0].SLB_REC[0], 0);
}

TEST(AddRecords, FactorsAndFields) {
  KwKjgw src{};
  float* f = &src.B_D[0];
  for (int i = 0; i < 48; ++i) f[i] = static_cast<float>(i + 1);
  src.reserved192[0] = 7;
  KwKjgw all{}, pairs{};
  cmq_add_girder_loads(all, src, 0.5);
  cmq_add_girder_reactions(pairs, src, 0.5);
  const float* a = &all.B_D[0];
  const float* p = &pairs.B_D[0];
  for (int i = 0; i < 48; ++i) {
    EXPECT_EQ(a[i], 0.5f * static_cast<float>(i + 1)) << i;
    EXPECT_EQ(p[i], i < 18 ? 0.5f * static_cast<float>(i + 1) : 0.0f) << i;
  }
  EXPECT_EQ(all.reserved192[0], 0);
  KwKjcw c{}, cs{};
  float* v = &cs.B_D;
  for (int i = 0; i < 9; ++i) v[i] = static_cast<float>(i + 1);
  cmq_add_column_loads(c, cs, 2.0);
  cmq_add_column_loads(c, cs, 1.0);
  const float* r = &c.B_D;
  for (int i = 0; i < 9; ++i) EXPECT_EQ(r[i], 3.0f * static_cast<float>(i + 1)) << i;
}

}  // namespace
