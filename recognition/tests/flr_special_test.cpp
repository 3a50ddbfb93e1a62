// Special loads on spans and node-beam loads: a uniform special load over a girder line of
// three spans placed once on its line, the wall column it passes, the range clamped to the
// grid, and the load of a node beam on the cantilever element or the sub-girder it became.
#include "recognition/floor/flr_special.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/tables/ctlst.h"
#include "common/tables/ircg.h"
#include "common/tables/tlist.h"
#include "recognition/tests/flr_fixture.h"

namespace {

using flr_test::records;

constexpr double kSpecialTol = 1e-4;

class SpecialLoads : public flr_test::FloorTest {
 protected:
  void TearDown() override {
    flr_discard_loads();
    flr_free_ircg();
    cmq_end();
    FloorTest::TearDown();
  }

  // Three spans of 3000 along y line 1 at level 1, one girder line (load 0) whose middle
  // piece may be a wall column (column load 0); special load list 1 on the first span,
  // continued over further spans: uniform, 2 kN/m for frame design and 1 for the seismic
  // weight, with reactions and rows.
  void line(int16_t further, bool middle_column = false) {
    yk_test::Plan plan;
    plan.spans_x = {3000, 3000, 3000};
    yk_test::Building b(plan);
    b.special_load(2, 1, 1, 0, 1, further);
    for (int x : {2, 4, 6}) b.cell(x, 1, 1).flags |= 0x4;
    load(b);
    masters(b.nz);
    Tlist t{};
    t.name[0] = 'T';
    t.type = 14;
    t.w = 2;
    t.wE = 1;
    t.flags = special_flag::reactions | special_flag::rows;
    calc_test::write_table(F_TLIST, std::vector<Tlist>{t});
    const uint32_t flags[3] = {0x4 | 0x100, middle_column ? 0x1u : 0x4 | 0x400, 0x4 | 0x200};
    for (int i = 0; i < 3; ++i) {
      WlElm& e = elm(2 + 2 * i, 1, 1);
      e.N = 1;
      e.ELM[0] = ElmPiece{};
      e.ELM[0].P = flags[i];
      e.ELM[0].OT[0] = 3000;
      e.ELM[0].GL_MP = 3000 * i;
      e.ELM[0].GL_REC = 0;
      e.ELM[0].FRD = 0;
    }
    GlElm gl{};
    gl.L[0] = 9000;
    wfc_writ(F_GL_ELM, 0, 1, &gl);
    auto_elements().kicnt.GIR_LOADS = 1;
    auto_elements().kicnt.COL_LOADS = middle_column ? 1 : 0;
    yk_floor_host();
  }
};

TEST_F(SpecialLoads, GirderLineTakesTheLoadOnceOverItsRange) {
  // Three spans, or a range running past the grid (clamped to the spans left).
  for (int16_t further : {2, 7}) {
    restart();
    fresh_state();
    restart();
    line(further);
    ASSERT_EQ(YK_MAIN(), 0);
    const std::vector<KwKjgw> g = records<KwKjgw>(F_KW_KJGW);
    ASSERT_EQ(g.size(), 1u);
    const KwKjgw& r = g[0];
    EXPECT_NEAR(r.T_K[0], 9.0, kSpecialTol) << further;
    EXPECT_NEAR(r.T_K[1], 9.0, kSpecialTol);
    EXPECT_NEAR(r.T_KE[0], 4.5, kSpecialTol);
    EXPECT_NEAR(r.T_KE[1], 4.5, kSpecialTol);
    EXPECT_NEAR(r.C[4][0], -13.5, kSpecialTol);
    EXPECT_NEAR(r.C[4][1], 13.5, kSpecialTol);
    EXPECT_NEAR(r.Q[4][0], -9.0, kSpecialTol);
    EXPECT_NEAR(r.Q[4][1], 9.0, kSpecialTol);
    EXPECT_NEAR(r.M[4], 20.25, kSpecialTol);
    EXPECT_NEAR(r.M[5], 10.125, kSpecialTol);
    EXPECT_TRUE(elm(2, 1, 1).ELM[0].P & 0x40000);
    EXPECT_FALSE(elm(4, 1, 1).ELM[0].P & 0x40000);
    const std::string t = text().substr(text().rfind("TOKUSYU"));  // this run
    EXPECT_EQ(t.find("TOKUSYU-----(2,1,1___3)\n"), 0u);
    EXPECT_NE(t.find("GGGLST(1)LP(0,0)--(9000,0)SP(0,0)--(9000,0)\n"), std::string::npos) << t;
    EXPECT_EQ(t.find("GGGLST", t.find("GGGLST") + 1), std::string::npos) << t;  // once
  }
}

TEST_F(SpecialLoads, RangeOverAWallColumnLoadsTheColumn) {
  line(2, true);
  ASSERT_EQ(YK_MAIN(), 0);
  const std::vector<KwKjcw> c = records<KwKjcw>(F_KW_KJCW);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_NEAR(c[0].T_K, 6.0, kSpecialTol);
  EXPECT_NEAR(c[0].T_KE, 3.0, kSpecialTol);
  EXPECT_TRUE(elm(4, 1, 1).ELM[0].P & 0x40000);
  EXPECT_NE(text().find("CCCLST(1)LP(3000,0)--(6000,0)SP(0,0)--(9000,0)\n"), std::string::npos);
}

TEST_F(SpecialLoads, NegativeRangeIsTheSegmentAlone) {
  line(-1);
  ASSERT_EQ(YK_MAIN(), 0);
  const KwKjgw r = records<KwKjgw>(F_KW_KJGW)[0];
  EXPECT_NEAR(r.T_K[0] + r.T_K[1], 6.0, kSpecialTol);  // 2 kN/m over the first 3000 only
}

class NodeBeamLoads : public SpecialLoads {
 protected:
  // A node beam of 1500 mm at node (1, 1, 1) carried by the element of span (2, 1, 1) as
  // its piece (sub = false) or as sub-girder entry 0 of its piece (load 1), with the
  // cantilever special load 1: uniform, 2 and 1 kN/m, reactions and rows.
  void node_beam(int16_t direction, bool sub, bool with_record = true) {
    yk_test::Building b;
    b.node_beam(1, 1, 1, 0, 1, 1500, direction);
    b.node(1, 1, 1).special_list[0] = 1;
    load(b);
    masters(b.nz);
    Ctlst t{};
    t.name[0] = 'C';
    t.type = 2;
    t.w = 2;
    t.wE = 1;
    t.flags = special_flag::reactions | special_flag::rows;
    calc_test::write_table(F_CTLST, std::vector<Ctlst>{t});
    calc_test::write_table(F_TLIST, std::vector<Tlist>{});  // no span special load at all
    WlElm& e = elm(2, 1, 1);
    e.N = 1;
    e.ELM[0] = ElmPiece{};
    e.ELM[0].P = 0x4;
    e.ELM[0].FRD = 0;
    e.ELM[0].CGA_N = sub ? 1 : 0;
    e.ELM[0].CGA[0].FRD = 1;
    Ircg r{};
    r.P[0] = 1, r.P[1] = 1, r.P[2] = 1;
    r.EP[0] = 2, r.EP[1] = 1, r.EP[2] = 1;
    r.F = sub ? 1 : 0;
    if (with_record) calc_test::write_table(F_IRCG, std::vector<Ircg>{r});
    auto_elements().kicnt.GIR_LOADS = 2;
    yk_floor_host();
    ASSERT_EQ(flr_alloc_loads(), 1);
  }
};

TEST_F(NodeBeamLoads, LoadGoesToTheCarryingMemberAtTheBeamsEnd) {
  struct Case {
    int16_t direction;
    bool sub;
    int slot;
  };
  for (const Case& c : {Case{0, false, 0}, Case{3, false, 1}, Case{1, true, 0}}) {
    restart();
    fresh_state();
    restart();
    node_beam(c.direction, c.sub);
    const int16_t node[3] = {1, 1, 1};
    ASSERT_EQ(flr_point_load(0, node), 0);
    const KwKjgw& r = flr_loads().kjgw[c.sub ? 1 : 0];
    const int s = c.slot;
    EXPECT_NEAR(r.T_K[s], 3.0, kSpecialTol) << c.direction;
    EXPECT_NEAR(r.T_KE[s], 1.5, kSpecialTol) << c.direction;
    EXPECT_NEAR(r.Q[4][s], 3.0, kSpecialTol) << c.direction;
    EXPECT_NEAR(r.M[4], 2.25, kSpecialTol) << c.direction;
    EXPECT_EQ(r.T_K[1 - s], 0.0f);
    const ElmPiece& p = elm(2, 1, 1).ELM[0];
    EXPECT_EQ((p.P & 0x40000) != 0, !c.sub);
    EXPECT_EQ(p.CGA[0].P & 0x1, c.sub ? 1 : 0);
    EXPECT_EQ(flr_search_keys().key[0][0], 1);
    EXPECT_EQ(log().find("iimalloc error"), std::string::npos) << log();
    flr_discard_loads();
    flr_free_ircg();
    cmq_end();
  }
}

TEST_F(NodeBeamLoads, WithoutATransferRecordNothingCarriesIt) {
  node_beam(0, false, false);
  const int16_t node[3] = {1, 1, 1};
  EXPECT_EQ(flr_point_load(0, node), -1);
  EXPECT_NE(text().find("梁が無い\n"), std::string::npos);
  EXPECT_EQ(flr_loads().kjgw[0].T_K[0], 0.0f);
}

}  // namespace
