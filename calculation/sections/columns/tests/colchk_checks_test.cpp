// Wall-column section check, the checks of one element: the bar depth, the wall bars of the
// end zones, the allowable moment (the section kernel and the simplified form), the shear
// capacities (long-term, short-term, ultimate strength), the mechanism and magnified design
// shears with their codes, the verdict with the bar pitch, and both bond checks; and through
// the step, which failures make an element a failing one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "calculation/sections/bars/bar_tables.h"
#include "calculation/sections/columns/tests/colchk_fixture.h"

namespace colchk_test {
namespace {

// One element's state in memory: Fc 21 concrete, SD345 column bars 2-D19 at each end, wall
// bars D10@200 double (SD295), a wall 18 cm thick and 300 cm long, 3,000 mm high.
class Checks : public ColumnCheck {
 protected:
  void SetUp() override {
    ColumnCheck::SetUp();
    ColchkState& st = colchk_state();
    st.levels.assign(1, ColLevel{0, {1, 1}});
    st.concrete = copy(std::vector<Mconc>{concrete_master()});
    st.concrete_count = 1;
    st.steel = copy(steel_masters());
    st.steel_count = 2;
    st.cdk.variant[0] = st.cdk.variant[1] = 1;
    st.cdk.dt_one = 5;
    st.cdk.wall_bar_cover = 40;
    st.cdk.pitch_factor = 1.0f;
    KwCdaw& r = st.rec;
    for (int e = 0; e < 2; ++e) {
      r.bar_counts[e][0] = 2;
      r.bar_sizes[e][0] = 19;
    }
    r.bar_steel[0] = 1;
    r.bar_steel[2] = r.shear_bar_steel = 2;
    r.shear_bar_sizes[0] = r.shear_bar_sizes[4] = 10;
    r.shear_bar_pitch[0] = r.shear_bar_pitch[2] = 200;
    r.shear_bar_type[0] = 2;
    for (ColPosition& p : w.pos) {
      p.L = 300;
      p.t = 18;
    }
    w.L0 = 300;
    w.t = 18;
    w.h = 3000;
    w.h0 = 2000;
  }
  template <typename T>
  static T* copy(const std::vector<T>& v) {
    T* out = static_cast<T*>(iimalloc(v.size() * sizeof(T)));
    std::memcpy(static_cast<void*>(out), v.data(), v.size() * sizeof(T));
    return out;
  }
  ColCase& at(int p, int c) {
    w.p = static_cast<int16_t>(p);
    w.c = static_cast<int16_t>(c);
    return w.cs[p][c];
  }
  // The first short-term case at the head, its design shear by the mechanism: N 430.5 and
  // 190.5 kN in the two senses, end tension capacities 198,030 N.
  ColCase& mechanism_case() {
    F().N[1] = 430.5f;
    F().N[2] = 190.5f;
    st().cski.shear_method[0][0] = 1;
    w.S[0] = w.S[1] = 198030;
    return at(0, 1);
  }
  ColForces& F() { return colchk_state().f; }
  ColchkState& st() { return colchk_state(); }
  KwCdaw& rec() { return colchk_state().rec; }

  ColWork w{};
};

TEST_F(Checks, BarDepth) {
  struct Case {
    const char* what;
    uint8_t second_group;
    float one, two;
    bool override;
    double expect;
  } cases[] = {
      {"one group", 0, 5, 7, false, 5},
      {"two groups", 3, 5, 7, false, 7},
      {"a fraction of L", 0, 0.05f, 7, false, 15},
      {"one is a length", 0, 1, 7, false, 1},
      {"the member's own", 3, 5, 7, true, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rec().bar_counts[1][1] = c.second_group;
    st().cdk.dt_one = c.one;
    st().cdk.dt_two = c.two;
    st().dt_override = c.override;
    st().dt_value = 4;
    colchk_bar_depth(w);
    EXPECT_NEAR(w.dt, c.expect, 1e-6);
    EXPECT_NEAR(rec().dt, c.expect, 1e-6);
  }
  rec().bar_counts[0][0] = rec().bar_counts[1][0] = 0;  // no column bars at all: one group's
  rec().bar_counts[1][1] = 0;
  st().dt_override = false;
  colchk_bar_depth(w);
  EXPECT_NEAR(w.dt, 5, 1e-6);
}

TEST_F(Checks, EndWallBars) {
  struct Case {
    const char* what;
    uint8_t on;
    int16_t cover, arrangement;
    uint8_t count;
  } cases[] = {
      {"off", 0, 40, 2, 0},
      {"one pitch, double", 1, 40, 2, 2},     // 30 - 4 - 20 = 6 cm: one bar a layer
      {"staggered", 1, 40, 3, 2},            // 30 - 4 - 10 = 16 cm at 10 cm
      {"zone too narrow", 1, 150, 2, 0},     // 30 - 15 - 20 < 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rec().bar_counts[0][2] = rec().bar_counts[1][2] = 0;
    st().cdk.end_wall_bars = c.on;
    st().cdk.wall_bar_cover = c.cover;
    rec().shear_bar_type[0] = static_cast<uint8_t>(c.arrangement);
    colchk_end_wall_bars(w);
    for (int e = 0; e < 2; ++e) {
      EXPECT_EQ(rec().bar_counts[e][2], c.count);
      if (c.on) {
        EXPECT_EQ(rec().bar_sizes[e][2], 10);
      }
    }
  }
}

TEST_F(Checks, AllowableMoment) {
  F().N[1] = 430.5f;
  colchk_bending(w);
  const ColCase& c1 = w.cs[0][1];
  EXPECT_NEAR(c1.Ma / (18.0 * 300 * 300), 66.798, 0.001);
  EXPECT_NEAR(c1.Ma / 100000, 1082.12, 0.01);
  for (int p = 0; p < 3; ++p)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(w.cs[p][c].tension_end, 1);  // the same bars at both ends
  EXPECT_NEAR(w.j, 240, 1e-9);
  EXPECT_EQ(c1.bend, 0);  // no design moment

  st().cdk.simple_moment = 1;
  st().cdk.lever_arm = 1;
  F().M[0][1] = 1000;  // kN·m, above the simplified capacity
  colchk_bending(w);
  EXPECT_NEAR(w.cs[0][1].Ma / 100000, 953.13, 0.01);
  EXPECT_EQ(w.cs[0][1].bend, 1);
  // The required bars come from the section kernel, whose capacity is above 1,000 kN·m.
  const ColCase& need = w.cs[0][1];
  EXPECT_GT(need.area_required, 0);
  EXPECT_EQ(need.count, static_cast<int32_t>(need.area_required / 2.87) + 1);
  EXPECT_NEAR(need.area_count, need.count * 2.87, 1e-9);
  EXPECT_NEAR(w.j, 0.875 * 295, 1e-9);
  colchk_store(w, KwFow{});
  EXPECT_NEAR(rec().allow_moment[0][2], 953.13, 0.01);
  EXPECT_EQ(rec().marks[1], 1);
  EXPECT_EQ(rec().flags[0], 1);
}

TEST_F(Checks, NoBarsNoAllowableMoment) {
  for (int e = 0; e < 2; ++e) rec().bar_counts[e][0] = 0;
  F().M[1][0] = 0.5f;
  colchk_bending(w);
  EXPECT_EQ(w.cs[1][0].ft, 0);
  EXPECT_EQ(w.cs[1][0].Ma, 0);
  EXPECT_EQ(w.cs[1][0].bend, 1);
  EXPECT_EQ(w.cs[0][0].bend, 0);  // a design moment of 0 never fails
}

TEST_F(Checks, LongTermAllowableShear) {
  F().M[0][0] = -120;
  F().Q[0][0] = 20;
  for (uint8_t rule : {0, 1}) {
    SCOPED_TRACE(int(rule));
    st().cdk.lever_arm = rule;
    colchk_bending(w);
    ColCase& cs = at(0, 0);
    colchk_allowable_shear(w, cs);
    EXPECT_NEAR(cs.alpha, 4.0 / 3, 1e-9);
    EXPECT_NEAR(cs.Qa, 4.0 / 3 * 70 * 18 * (rule == 0 ? 240 : 258.125), 1e-6);
    EXPECT_EQ(cs.pw_required, 0);
  }
}

TEST_F(Checks, ShortTermAllowableShearAndVerdict) {
  w.j = 240;
  ColCase& cs = at(0, 1);
  cs.QD[0] = 700000;
  colchk_allowable_shear(w, cs);
  EXPECT_NEAR(colchk_shear_bar_ratio(0, w), 0.0039444, 1e-7);
  EXPECT_NEAR(cs.Qa, 577500, 1);
  EXPECT_NEAR(cs.pw_required, 0.0058669, 1e-7);
  colchk_shear_verdict(w);
  EXPECT_EQ(cs.shear, 1);
  EXPECT_NEAR(rec().required_ratio[0], 0.0058669, 1e-7);
  EXPECT_NEAR(rec().required_ratio[2], 0.0058669, 1e-7);
  EXPECT_NEAR(rec().horizontal_pitch, 134, 1e-9);
  EXPECT_NEAR(rec().horizontal_pitch_again, 134, 1e-9);
  colchk_store(w, KwFow{});
  EXPECT_NEAR(rec().required_ratio_case1[0], 0.58669, 1e-5);
  EXPECT_EQ(rec().marks[4 + 1], 1);

  ColCase& snow = at(0, 3);  // no allowable shear: never fails
  snow.QD[0] = 700000;
  colchk_allowable_shear(w, snow);
  colchk_shear_verdict(w);
  EXPECT_EQ(snow.Qa, 0);
  EXPECT_EQ(snow.shear, 0);
}

TEST_F(Checks, UltimateShearStrength) {
  st().cski.strength[0][0] = 1;
  w.j = 240;
  F().N[1] = 430.5f;
  F().M[0][1] = 120;
  F().Q[0][1] = 100;
  ColCase& cs = at(0, 1);
  cs.QD[0] = 400000;
  colchk_allowable_shear(w, cs);
  EXPECT_NEAR(cs.mqd, 1, 1e-12);
  EXPECT_NEAR(cs.pw, 1.42 / 5400, 1e-9);
  EXPECT_NEAR(cs.be, 18, 1e-12);
  EXPECT_NEAR(cs.Qc, 90.429, 0.001);
  EXPECT_NEAR(cs.Qs, 23.674, 0.001);
  EXPECT_NEAR(cs.Qa / 1000, 527.37, 0.01);
  EXPECT_EQ(cs.pw_required, 0.002);
  // A demand below what the concrete and the axial force carry needs no bars, however small.
  cs.QD[0] = 0;
  colchk_allowable_shear(w, cs);
  EXPECT_EQ(cs.pw_required, 0.002);
  cs.QD[0] = 900000;
  colchk_allowable_shear(w, cs);
  const double left = 900000 / 4320.0 - cs.Qc - 0.1 * 430500 / 5400;
  EXPECT_NEAR(cs.pw_required, std::pow(left / 8.5, 2) / 29500, 1e-9);

  ColCase& two = at(0, 2);  // the second sense keeps the allowable-stress form
  colchk_allowable_shear(w, two);
  EXPECT_NEAR(two.Qa, 577500, 1);
}

TEST_F(Checks, MechanismShear) {
  ColCase& cs = mechanism_case();
  colchk_ult_moments(w, cs);
  EXPECT_NEAR(rec().web_area, 18.46, 1e-9);
  EXPECT_NEAR(rec().ultimate[0], 197801055, 20);
  EXPECT_NEAR(rec().ultimate[1], -165401055, 20);
  EXPECT_NEAR(rec().ultimate[2], -165401055, 20);
  EXPECT_NEAR(rec().ultimate[3], 197801055 - 240000 * 135, 20);
  for (double h0 : {2000.0, 0.0}) {
    SCOPED_TRACE(h0);
    w.h0 = h0;
    colchk_design_shear(w, cs, 0);
    EXPECT_NEAR(cs.QD[0] / 1000, h0 > 0 ? 1816.0 : 1210.7, 0.05);  // the wall's height when no clear height
    EXPECT_TRUE(std::isfinite(cs.QD[0]));
  }
}

// The attached walls' moment comes in kN·cm and enters the ultimate moments in N·cm; without
// the option the same values leave every figure as it is.
TEST_F(Checks, AttachedWallMomentInNewtonCentimetres) {
  ColCase& cs = mechanism_case();
  auto run = [&](uint8_t option, double X1) {
    st().cdk.attached_walls = option;
    w.W = 0;
    w.X[0] = X1;
    w.X[1] = -X1;
    colchk_ult_moments(w, cs);
    colchk_design_shear(w, cs, 0);
    return std::vector<double>{rec().ultimate[0], rec().ultimate[1], rec().ultimate[3], cs.QD[0]};
  };
  const std::vector<double> plain = run(1, 0), attached = run(1, 3750);
  EXPECT_NEAR(attached[0] - plain[0], 3750000, 32);   // Mu1 + X1
  EXPECT_NEAR(attached[1] - plain[1], -3750000, 32);  // -|Mu3|, Mu3 + X1
  EXPECT_NEAR(attached[2] - plain[2], -3750000, 32);  // Mu2 + X2
  // QD = (U1 - U2) / (h0 / 10) with h0 2,000 mm: 7,500,000 / 200 more.
  EXPECT_NEAR(attached[3] - plain[3], 37500, 0.5);
  EXPECT_EQ(run(0, 3750), run(0, 0));
}

// Each vertical bar size counts from one bar on: with c1 = c2 = 1 both areas are in U.
TEST_F(Checks, WebBarsOfTwoSizes) {
  rec().shear_bar_type[0] = 1;
  rec().shear_bar_pitch[0] = 800;  // 80 cm: two bars over 300 - 8 - 2 x 80 cm
  struct Case {
    int16_t size1, size2;
    double area;
  } cases[] = {{10, 13, rbar_area_s(1, 10) + rbar_area_s(1, 13)},
               {13, 10, rbar_area_s(1, 13) + rbar_area_s(1, 10)},
               {10, 0, rbar_area_s(2, 10)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size1 << "/" << c.size2);
    rec().shear_bar_sizes[0] = static_cast<uint8_t>(c.size1);
    rec().shear_bar_sizes[1] = static_cast<uint8_t>(c.size2);
    const double U = colchk_web_bars(w);
    EXPECT_NEAR(rec().web_area, c.area, 1e-9);
    EXPECT_NEAR(U, 1.1 * 29500 * c.area, 1e-6);
  }
}

TEST_F(Checks, DesignShearMethods) {
  st().cski.shear_factor[0][0] = 2;
  rec().seismic_shear = 100;
  F().Q[0][0] = 10;
  rec().ultimate[0] = 3000000, rec().ultimate[1] = -3000000;  // 6e6 / 200 cm: 30 kN
  struct Case {
    uint8_t method;
    int slot;
    double QD;
    uint8_t codes[2];
  } cases[] = {
      {1, 0, 30000, {2, 2}},
      {2, 0, 210000, {1, 3}},
      {2, 1, 210000, {1, 4}},
      {0, 0, 30000, {2, 2}},  // the smaller: the mechanism's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.method) << " slot " << c.slot);
    st().cski.shear_method[0][0] = c.method;
    ColCase& cs = at(0, 1);
    uint8_t codes[2] = {};
    colchk_design_shear(w, cs, c.slot, codes);
    EXPECT_NEAR(cs.QD[c.slot], c.QD, 1e-6);
    EXPECT_EQ(codes[0], c.codes[0]);
    EXPECT_EQ(codes[1], c.codes[1]);
  }
  // The magnified one on a tie, stored without its sign; case 2 turns the seismic shear.
  st().cski.shear_method[0][0] = 3;
  rec().ultimate[2] = 0, rec().ultimate[3] = 38000000;  // -190 kN
  ColCase& two = at(0, 2);
  colchk_design_shear(w, two, 0);
  EXPECT_NEAR(two.QD[0], 190000, 1e-6);
  EXPECT_EQ(two.code[0], 1);
  EXPECT_EQ(two.code[1], 3);
  EXPECT_NEAR(st().rec.shear_factor, 2, 1e-9);
}

TEST_F(Checks, TensionSide) {
  rec().ultimate[0] = 5, rec().ultimate[1] = -5;
  F().M[0][1] = F().M[2][1] = -3;
  F().M[1][1] = 4;
  const int by_mechanism[3] = {2, 2, 1}, by_moment[3] = {1, 2, 1};
  for (int p = 0; p < 3; ++p) {
    ColCase& cs = at(p, 1);
    cs.code[1] = 2;
    EXPECT_EQ(colchk_tension_side(w, cs), by_mechanism[p]) << p;
    cs.code[1] = 3;
    EXPECT_EQ(colchk_tension_side(w, cs), by_moment[p]) << p;
  }
}

TEST_F(Checks, RequiredPerimeter) {
  w.j = 240;
  struct Case {
    double Q;
    double psi;
    uint8_t flag;
    int16_t anchorage, count;
  } cases[] = {{700000, 13.889, 1, 135, 3}, {200000, 3.968, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Q);
    for (auto& row : w.cs)
      for (ColCase& k : row) k = ColCase{};
    w.cs[1][1].QD[0] = w.cs[1][1].QD[1] = c.Q;
    F().M[1][1] = 10;
    colchk_bond(w);
    const ColCase& k = w.cs[1][1];
    EXPECT_NEAR(k.psi_required, c.psi, 0.001);
    EXPECT_EQ(k.bond, c.flag);
    EXPECT_EQ(rec().anchorage[1][1], c.anchorage);
    EXPECT_EQ(rec().bar_count[1][1], c.count);
    EXPECT_NEAR(w.cs[1][0].psi_required, c.psi, 0.001);  // case 0 holds the position's largest
    EXPECT_EQ(rec().anchorage[1][0], c.anchorage);
    EXPECT_EQ(rec().bar_count[1][0], c.count);
    for (uint8_t method : {0, 1}) {
      st().ghan.bond_method = method;
      rec().flags[1] = 0;
      rec().failed_checks = 0;
      colchk_store(w, KwFow{});
      EXPECT_EQ(rec().flags[1], method == 0 ? c.flag : 0);
      EXPECT_EQ(rec().failed_checks, c.flag);
      EXPECT_EQ(rec().bond_fails[1][1], c.flag);
      EXPECT_NEAR(rec().perimeter[1][0], c.psi, 0.001);
    }
  }
}

TEST_F(Checks, BondStress) {
  w.j = 240;
  struct Case {
    float fa;
    double Q;
    uint8_t counts;
    uint8_t shear, anchorage;
  } cases[] = {
      {210, 300000, 2, 0, 0},
      {120, 300000, 2, 0, 1},
      {210, 300000, 0, 1, 0},  // no bars to anchor a shear
      {210, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fa << " " << c.Q << " " << int(c.counts));
    st().concrete[0].bond_short = c.fa;
    for (int e = 0; e < 2; ++e) rec().bar_counts[e][0] = c.counts;
    for (int p = 0; p < 3; ++p) w.cs[p][1].QD[0] = w.cs[p][2].QD[0] = c.Q;
    st().ghan.bond_method = 1;
    rec().flags[1] = 0;
    colchk_bond_anchorage(w);
    if (c.counts != 0) {
      EXPECT_NEAR(rec().bond[0][4], 1.0417, 0.0001);
      EXPECT_NEAR(rec().bond[0][5], 1.0925, 0.0001);
    }
    EXPECT_NEAR(rec().allowable_bond[2], c.fa / 100, 1e-6);
    EXPECT_NEAR(rec().anchorage_length[1], 150, 1e-6);
    EXPECT_EQ(rec().bond_marks[0][4], c.shear);
    EXPECT_EQ(rec().bond_marks[2][6], c.shear);
    EXPECT_EQ(rec().bond_marks[0][5], c.anchorage);
    EXPECT_EQ(rec().bond_marks[0][0], 0);  // long-term slots stay 0
    EXPECT_EQ(rec().flags[1], c.shear | c.anchorage);
  }
}

// Through the step: which failures make a failing element.
TEST_F(ColumnCheck, FailingElementsAndWarnings) {
  struct Case {
    const char* what;
    uint8_t direction;
    bool bending;     // a moment no bars can carry
    bool anchorage;   // fails only in anchorage bond
    size_t failing;
    int slot;
  } cases[] = {
      {"bending, X", 0, true, false, 1, 42},
      {"bending, Y", 1, true, false, 1, 43},
      {"anchorage only", 0, false, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    colchk_reset();
    Member m = wall();
    if (c.bending) m.forces.MR[0] = 400;
    if (c.anchorage) m.forces.QL[2] = m.forces.QR[2] = 300;
    line({m}, c.direction);
    if (c.anchorage) {
      Mconc weak = concrete_master();
      weak.bond_short = 120;
      write_table(F_MCONC, std::vector<Mconc>{weak});
      Ghan g{};
      g.bond_method = 1;
      write_table(F_GHAN, std::vector<Ghan>{g});
      Cski s{};
      s.shear_method[0][0] = 2;
      s.shear_factor[0][0] = 0.001f;  // a small design shear: no shear failure
      write_table(F_CSKI, std::vector<Cski>{s});
    }
    ASSERT_EQ(colchk_main(), 0);
    const auto r = records();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(records(F_KW_CDAWN).size(), c.failing);
    if (c.anchorage) {
      EXPECT_EQ(r[0].flags[0], 0);
      EXPECT_EQ(r[0].flags[1], 1);
    }
    for (int slot : {42, 43}) {
      EXPECT_EQ(warn_state().record.flag[slot], slot == c.slot ? 1 : 0) << slot;
      EXPECT_EQ(warn_get(slot), slot == c.slot ? 1.0f : 0.0f) << slot;
    }
  }
}

}  // namespace
}  // namespace colchk_test
