// Stiffness ratio and eccentricity: drift, inverse drift angle and stiffness ratio of the
// zones with their warnings, the concrete of a zone under a penthouse, the centre of
// rigidity, torsional stiffness, radii, eccentricity ratios and the torsion-corrected line
// shears of a block, the plan angle of a segment, and a symmetric building run from its
// loads to its eccentricity.
#include "calculation/seismic/rig_main.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calculation/driver/calc_init.h"
#include "calculation/driver/flr_areas.h"
#include "calculation/driver/load_constants.h"
#include "calculation/driver/testing/calc_building.h"
#include "calculation/driver/testing/calc_plan.h"
#include "calculation/driver/testing/calc_test_fixture.h"
#include "calculation/driver/warn.h"
#include "calculation/seismic/axl_main.h"
#include "calculation/seismic/hld_main.h"
#include "calculation/seismic/lawp_angle.h"
#include "calculation/seismic/seis_main.h"
#include "calculation/seismic/wkw_main.h"
#include "calculation/seismic/wst_model.h"
#include "common/platform/memory.h"
#include "common/tables/alod.h"
#include "common/tables/han_i.h"
#include "common/tables/ki_qi.h"
#include "common/tables/ki_wl.h"
#include "common/tables/kw_2iaw.h"
#include "common/tables/kw_jis.h"
#include "common/tables/mconc.h"
#include "common/tables/our_k.h"
#include "common/tables/webase.h"
#include "common/tables/wsp.h"

using calc_test::read_table;
using calc_test::write_table;

namespace {

class Rigidity : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    wfc_log(nullptr);
    rig_reset();
    wkw_reset();
    wst_reset();
  }
  void TearDown() override {
    plat::reset_memory();
    rig_reset();
    wkw_reset();
    CalcTest::TearDown();
  }

  // Levels of the given kinds (level l = storey l), 3 m high.
  void levels(const std::vector<int16_t>& kinds) {
    const int n = static_cast<int>(kinds.size());
    calc_test::install_storeys(n, 1);
    for (int s = 0; s < n; ++s) {
      KwStor& st = calc_model().stor[s];
      st.Z = static_cast<int16_t>(s);
      st.B = kinds[static_cast<size_t>(s)];
      st.H = 3.0f;
      std::snprintf(st.FLNAME, sizeof st.FLNAME, "%dF", s % 10);
    }
  }
  // Concretes with the given shear moduli; KI_WL of the levels from the top naming them.
  void concretes(const std::vector<float>& G, const std::vector<int16_t>& by_level_from_top) {
    std::vector<Mconc> m(G.size());
    for (size_t i = 0; i < G.size(); ++i) {
      m[i].name[0] = 'C';
      m[i].shear = G[i];
    }
    write_table(F_MCONC, m);
    std::vector<KiWl> wl(by_level_from_top.size());
    for (size_t i = 0; i < wl.size(); ++i) wl[i].concrete = by_level_from_top[i];
    write_table(F_KI_WL, wl);
  }
  // KW_2IAW X, Y areas and KW_JIS X, Y shears of the levels 1, 2, ... (given from the top).
  void storeys(const std::vector<float>& ax, const std::vector<float>& qx) {
    const int n = static_cast<int>(ax.size());
    std::vector<Kw2iaw> iaw(static_cast<size_t>(n));
    std::vector<KwJis> jis(static_cast<size_t>(2 * (n + 1)));
    for (int i = 0; i < n; ++i) {
      const int16_t l = static_cast<int16_t>(n - i);
      iaw[static_cast<size_t>(i)].zid = l;
      iaw[static_cast<size_t>(i)].quantity[0] = ax[static_cast<size_t>(i)];
      jis[static_cast<size_t>(2 * l)].Qi = qx[static_cast<size_t>(i)];
    }
    for (int l = 0; l <= n; ++l) jis[static_cast<size_t>(2 * l)].ZID = jis[static_cast<size_t>(2 * l + 1)].ZID = static_cast<int16_t>(l);
    write_table(F_KW_2IAW, iaw);
    write_table(F_KW_JIS, jis);
  }
  std::vector<KwGou> zones() {
    wfc_close_all();
    return read_table<KwGou>(F_KW_GOU);
  }
};

TEST_F(Rigidity, DriftAndStiffnessRatioOfTwoZones) {
  struct Case {
    const char* what;
    float ax[2], qx[2];
    double di[2];
    int32_t r[2];
    double r_i, rs[2], Fs[2];
    uint8_t ng[2];
    bool drift_warning;
  } cases[] = {
      {"stiff top", {20000, 8000}, {300, 500}, {0.00675, 0.028125}, {44444, 10666}, 27555.56, {1.6129, 0.38707},
       {1.0, 1.35488}, {0, 1}, false},
      {"r 3000 and 1000", {450, 150}, {100, 100}, {0.1, 0.3}, {3000, 1000}, 2000, {1.5, 0.5}, {1.0, 2 - 0.5 / 0.6},
       {0, 1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    wfc_log(nullptr);
    levels({0, 1, 1});
    concretes({1000}, {1, 1, 1});
    storeys({c.ax[0], c.ax[1]}, {c.qx[0], c.qx[1]});
    ASSERT_EQ(rig_rigidity(), 0);
    const std::vector<KwGou> g = zones();
    ASSERT_EQ(g.size(), 2u);
    for (int j = 0; j < 2; ++j) {
      SCOPED_TRACE(j);
      EXPECT_EQ(g[j].ZID, 2 - j);
      EXPECT_EQ(g[j].HW[0], 3.0f);
      EXPECT_NEAR(g[j].di[0], c.di[j], 1e-6);
      EXPECT_EQ(g[j].r[0], c.r[j]);
      EXPECT_NEAR(g[j].r_i[0], c.r_i, 0.01);
      EXPECT_NEAR(g[j].rs[0], c.rs[j], 1e-4);
      EXPECT_NEAR(g[j].Fs[0], c.Fs[j], 1e-4);
      EXPECT_EQ(g[j].rs_ng[0], c.ng[j]);
    }
    EXPECT_STREQ(g[0].NAME, "2F");
    EXPECT_EQ(warn_get(35), 1.0f);
    EXPECT_EQ(warn_state().record.flag[24], c.drift_warning ? 1 : 0);
    EXPECT_NE(log().find("NAME[2F]ZID(2)HW(3.000000)"), std::string::npos);
  }
}

// A zone whose direction has no bearing-wall section carries its storey shear on nothing: it
// fails the drift and the stiffness ratio (no drift angle at all), and the zones without a
// wall are counted of their own, X and Y apart, for the summary to find them.
TEST_F(Rigidity, ZoneWithoutBearingWallsIsCountedInItsDirection) {
  levels({0, 1, 1});
  concretes({1000}, {1, 1, 1});
  storeys({20000, 0}, {300, 500});  // the lower zone has no X wall; no zone has a Y wall
  ASSERT_EQ(rig_rigidity(), 0);
  const std::vector<KwGou> g = zones();
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[1].r[0], 0);
  EXPECT_EQ(g[1].k[0], 0.0f);
  EXPECT_EQ(g[1].rs_ng[0], 1);
  EXPECT_EQ(warn_state().record.flag[27], 1);
  EXPECT_EQ(warn_get(27), 1.0f);
  EXPECT_EQ(warn_state().record.flag[28], 1);
  EXPECT_EQ(warn_get(28), 2.0f);
  EXPECT_EQ(warn_get(24), 1.0f);  // the drift check counts the lower zone, as before
}

TEST_F(Rigidity, ZoneUnderAPenthouseTakesItsOwnConcrete) {
  levels({0, 1, 2});
  concretes({500, 1000}, {1, 2, 2});  // the penthouse has concrete 1, the storey below 2
  storeys({0, 20000}, {0, 300});
  ASSERT_EQ(rig_rigidity(), 0);
  const std::vector<KwGou> g = zones();
  ASSERT_EQ(g.size(), 1u);
  EXPECT_EQ(g[0].ZID, 1);
  EXPECT_NEAR(g[0].di[0], 300 * 300 / (20000 * 1000 / 1.5), 1e-7);
  EXPECT_NE(log().find("wg(20000000.000000,"), std::string::npos);
}

TEST_F(Rigidity, MissingInputsEndTheStep) {
  levels({0, 1});
  concretes({1000}, {1, 1});
  EXPECT_EQ(rig_rigidity(), -1);  // no KW_2IAW
  storeys({100}, {10});
  write_table(F_KI_WL, std::vector<KiWl>{});
  EXPECT_EQ(rig_rigidity(), -1);
  levels({0, 0});
  EXPECT_EQ(rig_rigidity(), -1);  // no zone
}

// One block of two X lines (y = 0 and 4 m, K 100 each) and three Y lines (x = 0, 6 and 12 m,
// K 100, 0 and 60), AW = K, centre of mass (6, 2), Y shear 500 kN.
class Eccentricity : public Rigidity {
 protected:
  void block(int16_t torsion, float minimum) {
    RigState& st = rig_state();
    st.nb = 1;
    st.nly = 2;
    st.nlx = 3;
    st.nezi = static_cast<KwNezi*>(iimalloc(5 * sizeof(KwNezi)));
    st.hen = static_cast<KwHen*>(iimalloc(sizeof(KwHen)));
    const float K[5] = {100, 100, 100, 0, 60};
    for (int j = 0; j < 5; ++j) {
      KwNezi& r = st.nezi[j];
      const bool x_line = j < 2;
      const float at = x_line ? 4.0f * j : 6.0f * (j - 2);
      r.LA = x_line ? 0.0f : -1.0f;
      r.LB = x_line ? 1.0f : 0.0f;
      r.LC = x_line ? -at : at;
      r.TH0 = x_line ? 0.0f : 90.0f;
      r.D0 = x_line ? at : -at;
      r.K = r.AW = K[j];
    }
    st.hen[0].G[0] = 6.0f;
    st.hen[0].G[1] = 2.0f;
    std::vector<KwJis> jis(4);
    jis[3].Qi = 500.0f;
    write_table(F_KW_JIS, jis);
    Webase base{};
    base.above = 1;
    write_table(F_WEBASE, std::vector<Webase>{base});
    KwGou g{};
    g.ZID = 1;
    g.Fs[0] = g.Fs[1] = 1.0f;
    write_table(F_KW_GOU, std::vector<KwGou>{g});
    OurK k{};
    k.torsion = torsion;
    k.min_factor = minimum;
    write_table(F_OUR_K, std::vector<OurK>{k});
    write_table(F_KI_QI, std::vector<KiQi>(1));
  }
};

TEST_F(Eccentricity, CentreOfRigidityRadiiAndRatios) {
  block(1, 0.5f);
  ASSERT_EQ(rig_ratios(), 0);
  const KwHen& h = rig_state().hen[0];
  EXPECT_NEAR(h.R[0], 4.5, 1e-5);
  EXPECT_NEAR(h.R[1], 2.0, 1e-5);
  EXPECT_NEAR(h.e[0], 150, 1e-3);
  EXPECT_NEAR(h.e[1], 0, 1e-3);
  EXPECT_EQ(h.K[0], 200.0f);
  EXPECT_EQ(h.K[1], 160.0f);
  EXPECT_NEAR(h.KR[0], 62000000, 10);
  EXPECT_EQ(h.KR[1], h.KR[0]);
  EXPECT_NEAR(h.rad[0], 556.78, 0.01);
  EXPECT_NEAR(h.rad[1], 622.49, 0.01);
  EXPECT_NEAR(h.Re[0], 0.0, 1e-6);
  EXPECT_NEAR(h.Re[1], 0.24097, 1e-5);
  EXPECT_EQ(h.Fe[0], 1.0f);
  EXPECT_NEAR(h.Fe[1], 1.30322, 1e-5);
  EXPECT_NEAR(h.Fes[1], 1.30322, 1e-5);
  EXPECT_EQ(h.re_ng[0], 0);
  EXPECT_EQ(h.re_ng[1], 1);
  EXPECT_EQ(rig_state().counts[1], 1);
  wfc_close_all();
  const KwGou g = read_table<KwGou>(F_KW_GOU).at(0);
  EXPECT_EQ(g.k[0], 200.0f);
  EXPECT_EQ(g.k[1], 160.0f);
}

TEST_F(Eccentricity, TorsionFactorsAndLineShears) {
  struct Case {
    const char* what;
    int16_t torsion;
    float minimum;
    double alpha[3];
    bool raised, off;
  } cases[] = {
      {"minimum 0.5", 1, 0.5f, {0.82581, 1.0, 1.29032}, false, false},
      {"minimum 1.0", 1, 1.0f, {1.0, 1.0, 1.29032}, true, false},
      {"correction off", 0, 0.5f, {1.0, 1.0, 1.0}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    rig_reset();
    block(c.torsion, c.minimum);
    ASSERT_EQ(rig_ratios(), 0);
    const KwNezi* n = rig_state().nezi;
    EXPECT_EQ(n[0].alpha, 1.0f);  // the X lines lie on the line of the eccentricity
    EXPECT_EQ(n[1].alpha, 1.0f);
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
      const KwNezi& r = n[2 + i];
      EXPECT_NEAR(r.alpha, c.alpha[i], 1e-5) << i;
      EXPECT_NEAR(r.Q, r.AW / 160.0 * 500 * r.alpha, 1e-3) << i;
      EXPECT_NEAR(r.TAU, r.AW != 0 ? r.Q * 1000 / r.AW : 0.0, 1e-3) << i;
      sum += r.Q;
    }
    if (c.torsion && !c.raised) {
      EXPECT_NEAR(n[2].Q, 258.06, 0.01);
      EXPECT_NEAR(n[4].Q, 241.94, 0.01);
      EXPECT_NEAR(sum, 500, 1e-3);
    }
    EXPECT_EQ(n[3].Q, 0.0f);
    EXPECT_EQ(n[3].TAU, 0.0f);
    EXPECT_EQ(warn_state().record.flag[31], c.raised ? 1 : 0);
    if (c.raised) {
      EXPECT_EQ(warn_get(31), 1.0f);
    }
    EXPECT_EQ(warn_state().record.flag[30], c.off ? 1 : 0);
  }
}

TEST_F(Eccentricity, GivenShearStressAndMissingRecords) {
  block(1, 0.5f);
  KiQi q{};
  q.direct = 1;
  q.shear_stress[1] = 42.0f;
  write_table(F_KI_QI, std::vector<KiQi>{q});
  write_table(F_KW_JIS, std::vector<KwJis>(2));  // no record of the block's storey
  ASSERT_EQ(rig_ratios(), 0);
  const KwNezi* n = rig_state().nezi;
  EXPECT_EQ(n[2].TAU, 42.0f);
  EXPECT_EQ(n[2].Q, 0.0f);
  EXPECT_EQ(n[0].TAU, 0.0f);
  EXPECT_EQ(warn_state().record.flag[55], 1);
  EXPECT_NE(log().find("<<< Error >>> WFC_READ( F_KW_JIS, REC[  2] )"), std::string::npos);
}

// A storey with walls one way only: the X walls taken out, three equal Y walls at x = 0, 4
// and 9 m, the centre of mass at x = 4.431 m. By hand: x_r = (0 + 4 + 9) / 3 = 4.3333 m,
// e = 9.77 cm, KR = K (4.3333² + 0.3333² + 4.6667²) = 40.667 K, r_e = √(40.667 / 3) = 368.2 cm,
// Re = 0.0265; the factors 1 + 3K e (x − x_r) / KR: 0.9687, 0.9976, 1.0336. X has no
// stiffness: no radius, no ratio, and its check fails (counted), its lines uncorrected.
// With no wall at all both directions fail.
TEST_F(Eccentricity, DirectionWithoutStiffnessFailsAndTheOtherKeepsItsOwnCentre) {
  block(1, 0.5f);
  const float at[3] = {0.0f, 4.0f, 9.0f};
  for (int j = 0; j < 5; ++j) {
    KwNezi& r = rig_state().nezi[j];
    if (j < 2) {
      r.K = r.AW = 0.0f;
      continue;
    }
    r.K = r.AW = 100.0f;
    r.LC = at[j - 2];
    r.D0 = -at[j - 2];
  }
  rig_state().hen[0].G[0] = 4.431f;
  ASSERT_EQ(rig_ratios(), 0);
  const KwHen& h = rig_state().hen[0];
  EXPECT_NEAR(h.R[0], 4.33333, 1e-5);
  EXPECT_NEAR(h.e[0], 9.7667, 1e-3);
  EXPECT_NEAR(h.KR[0], 100 * 40.66667 * 10000, 5);
  EXPECT_NEAR(h.rad[1], 368.18, 0.01);
  EXPECT_NEAR(h.Re[1], 0.026527, 1e-5);
  EXPECT_EQ(h.re_ng[1], 0);
  EXPECT_EQ(h.Fe[1], 1.0f);
  EXPECT_EQ(h.K[0], 0.0f);
  EXPECT_EQ(h.rad[0], 0.0f);
  EXPECT_EQ(h.Re[0], 0.0f);
  EXPECT_EQ(h.re_ng[0], 1);
  EXPECT_EQ(h.Fe[0], 1.0f);
  EXPECT_EQ(rig_state().counts[0], 1);
  EXPECT_EQ(rig_state().counts[1], 0);
  const double alpha[3] = {0.96873, 0.99760, 1.03367};
  for (int j = 0; j < 5; ++j) {
    const KwNezi& r = rig_state().nezi[j];
    EXPECT_NEAR(r.alpha, j < 2 ? 1.0 : alpha[j - 2], 1e-4) << j;
    if (j < 2) {
      EXPECT_EQ(r.Q, 0.0f) << j;
    }
  }

  restart();
  rig_reset();
  block(1, 0.5f);
  for (int j = 0; j < 5; ++j) rig_state().nezi[j].K = rig_state().nezi[j].AW = 0.0f;
  ASSERT_EQ(rig_ratios(), 0);
  const KwHen& none = rig_state().hen[0];
  for (int d = 0; d < 2; ++d) {
    EXPECT_EQ(none.re_ng[d], 1) << d;
    EXPECT_EQ(none.rad[d], 0.0f) << d;
    EXPECT_EQ(none.Re[d], 0.0f) << d;
    EXPECT_EQ(rig_state().counts[d], 1) << d;
  }
  for (int j = 0; j < 5; ++j) {
    EXPECT_EQ(rig_state().nezi[j].alpha, 1.0f) << j;
    EXPECT_EQ(rig_state().nezi[j].Q, 0.0f) << j;
  }
}

TEST(PlanAngle, SegmentDirections) {
  struct Case {
    int32_t x, y;
    double angle;
  } cases[] = {{6000, 0, 0}, {0, 4000, 90}, {3000, 3000, 45}, {0, 0, 0}};
  for (const Case& c : cases) {
    calc_test::PlanGrid g(5, 5, 1);
    g.node(1, 1, 0, 0, 0);
    g.node(3, 1, 0, c.x, c.y);  // the end of segment (2, 1)
    g.node(1, 3, 0, c.x, c.y);  // the end of segment (1, 2)
    g.install();
    EXPECT_NEAR(lawp_plan_angle(2, 1, 0), c.angle, 1e-9);
    EXPECT_NEAR(lawp_plan_angle(1, 2, 0), c.angle, 1e-9);
    calc_reset_grid();
  }
}

// Two storeys of the test building, the upper one counted as a penthouse, its walls without
// axial force: a point load of storey number 1 alone makes the centre of mass of the block
// below the highest level.
TEST_F(Rigidity, FrameLinesAndCentresOfMass) {
  calc_test::BuildingPlan plan;
  plan.above = 2;
  calc_test::write_building(plan);
  Webase base{};
  base.above = 1;
  base.penthouse = 1;
  base.spans_x = 2;
  base.spans_y = 1;
  write_table(F_WEBASE, std::vector<Webase>{base});
  std::vector<Alod> loads(2);
  for (Alod& a : loads) {
    a.name[0] = 'A';
    a.in_calc = 1;
    a.load_mass = 100;
  }
  loads[0].storey = 1;  // the highest level
  loads[0].x = 12000;
  loads[0].y = 4000;
  loads[1].storey = 9;  // no such level
  write_table(F_ALOD, loads);
  load_model();
  for (int s = 0; s < 3; ++s) std::snprintf(calc_model().stor[s].NAME, 12, "L%d", s);
  ASSERT_EQ(rig_centres(), 0);
  wfc_close_all();
  const std::vector<KwHen> hen = read_table<KwHen>(F_KW_HEN);
  const std::vector<KwNezi> nezi = read_table<KwNezi>(F_KW_NEZI);
  ASSERT_EQ(hen.size(), 2u);
  ASSERT_EQ(nezi.size(), 10u);
  EXPECT_STREQ(hen[0].NAME, "L0");
  EXPECT_EQ(hen[1].NAME[0], 0);  // the penthouse block
  EXPECT_STREQ(hen[1].NAME + 1, "1");
  EXPECT_EQ(hen[1].ZID, 1);
  EXPECT_EQ(hen[0].G[0], 0.0f);
  EXPECT_NEAR(hen[1].G[0], 12.0, 1e-6);
  EXPECT_NEAR(hen[1].G[1], 4.0, 1e-6);
  EXPECT_EQ(warn_state().record.flag[59], 1);
  struct Line {
    int j;
    float a, b, c, D0, TH0, DG;
  } lines[] = {
      {1, 0, 1, -4, 4, 0, 0},           // y = 4 m
      {2, -1, 0, 0, 0, 90, 12},         // x = 0
      {4, -1, 0, 12, -12, 90, 0},       // x = 12 m
  };
  for (const Line& l : lines) {
    SCOPED_TRACE(l.j);
    const KwNezi& r = nezi[static_cast<size_t>(5 + l.j)];  // block 1
    EXPECT_STREQ(r.NAME, "L1");
    EXPECT_NEAR(r.LA, l.a, 1e-6);
    EXPECT_NEAR(r.LB, l.b, 1e-6);
    EXPECT_NEAR(r.LC, l.c, 1e-6);
    EXPECT_NEAR(r.D0, l.D0, 1e-5);
    EXPECT_NEAR(r.TH0, l.TH0, 1e-5);
    EXPECT_EQ(r.THG, r.TH0);
    EXPECT_NEAR(r.DG, l.DG, 1e-5);
  }
  EXPECT_NEAR(nezi[6].P1[1], 4.0, 1e-6);
  EXPECT_NEAR(nezi[6].P2[0], 12.0, 1e-6);
}

TEST_F(Rigidity, LoadFailureEndsTheEccentricity) {
  Webase base{};
  base.above = 1;
  write_table(F_WEBASE, std::vector<Webase>{base});
  struct Case {
    int nth;
    const char* line;
  } cases[] = {{1, "===== (NEZI) Malloc Error! ====="}, {2, "===== (HEN) Malloc Error! ====="}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    plat::mem_fail_nth(c.nth);
    EXPECT_EQ(wk_gohen(), -1);
    plat::reset_memory();
    EXPECT_NE(log().find(c.line), std::string::npos);
    EXPECT_EQ(rig_state().nezi, nullptr);
  }
}

// The test building (2 x 1 spans, walls on every line, one storey) through the steps from the
// loads to the eccentricity.
TEST_F(Rigidity, SymmetricBuildingHasNoEccentricity) {
  calc_test::write_building();
  write_table(F_HAN_I, std::vector<HanI>(2));
  std::vector<Wsp> x_lines(3), y_lines(2);
  for (int i = 0; i < 3; ++i) std::snprintf(x_lines[static_cast<size_t>(i)].line_name, 8, "X%d", i + 1);
  for (int i = 0; i < 2; ++i) std::snprintf(y_lines[static_cast<size_t>(i)].line_name, 8, "Y%d", i + 1);
  write_table(F_WSPX, x_lines);
  write_table(F_WSPY, y_lines);
  load_model();
  JisK& k = calc_model().jis_k;
  k.height = 3000;
  k.zone_z = 1.0f;
  k.soil_tc = 0.6f;
  k.co[0] = k.co[1] = 0.2f;
  k.ci_factor = 1.0f;
  k.transfer_angle = 45.0f;
  ASSERT_EQ(calc_file_init(), 0);
  ASSERT_EQ(flr_areas(), 0);
  ASSERT_EQ(load_main(0), 0);
  ASSERT_EQ(axl_main(0), 0);
  ASSERT_EQ(hld_main(), 0);
  ASSERT_EQ(seis_main(), 0);
  ASSERT_EQ(wst_main(0), 0);
  ASSERT_EQ(WKWALK(), 0);
  ASSERT_EQ(rig_rigidity(), 0);
  ASSERT_EQ(rig_centres(), 0);
  warn_set(36, 3);  // as if three zones had failed the stiffness ratio in Y
  ASSERT_EQ(wk_gohen(), 0);
  EXPECT_EQ(warn_get(36), 3.0f);
  wfc_close_all();
  const std::vector<KwHen> hen = read_table<KwHen>(F_KW_HEN);
  const std::vector<KwNezi> nezi = read_table<KwNezi>(F_KW_NEZI);
  const std::vector<KwJis> jis = read_table<KwJis>(F_KW_JIS);
  ASSERT_EQ(hen.size(), 1u);
  ASSERT_EQ(nezi.size(), 5u);  // two lines along X, three along Y
  ASSERT_GE(jis.size(), 4u);
  EXPECT_NEAR(hen[0].G[0], 6.0, 1e-4);
  EXPECT_NEAR(hen[0].G[1], 2.0, 1e-4);
  EXPECT_NEAR(hen[0].R[0], 6.0, 1e-4);
  EXPECT_NEAR(hen[0].R[1], 2.0, 1e-4);
  EXPECT_NEAR(hen[0].e[0], 0.0, 1e-3);
  EXPECT_NEAR(hen[0].e[1], 0.0, 1e-3);
  double area[2] = {};
  for (int j = 0; j < 5; ++j) area[j < 2 ? 0 : 1] += nezi[static_cast<size_t>(j)].AW;
  for (int j = 0; j < 5; ++j) {
    SCOPED_TRACE(j);
    const KwNezi& r = nezi[static_cast<size_t>(j)];
    const int d = j < 2 ? 0 : 1;
    const double Q = jis[static_cast<size_t>(2 + d)].Qi;
    ASSERT_GT(r.AW, 0.0f);
    EXPECT_EQ(r.alpha, 1.0f);
    EXPECT_NEAR(r.Q, r.AW / area[d] * Q, 1e-3);
    EXPECT_NEAR(r.TAU, r.Q * 1000 / r.AW, 1e-3);
  }
  EXPECT_GT(jis[2].Qi, 0.0f);
  EXPECT_STREQ(nezi[0].LINE, "Y1");
  EXPECT_STREQ(nezi[4].LINE, "X3");
  EXPECT_STREQ(nezi[0].NAME, hen[0].NAME);
}

}  // namespace
