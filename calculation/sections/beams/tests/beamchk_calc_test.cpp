// Beam section check: the section coefficients, the required bars, the shear capacities,
// the ultimate moments and the anchorage bond, on beams set up in the test.
#include <gtest/gtest.h>

#include <cmath>

#include "calculation/driver/testing/calc_test_fixture.h"
#include "calculation/sections/bars/bar_tables.h"
#include "calculation/sections/beams/beamchk.h"
#include "calculation/sections/beams/beamchk_state.h"

namespace {

constexpr double kDc1 = 6.0 / 54;

// The coefficients of a doubly reinforced section, 3-D22 at both faces of b 30, d 54, dc 6,
// against the elastic cracked section worked out here: the neutral axis from the balance of
// the concrete triangle, the compression bars at n·σ and the tension bars; the moment about
// the tension bars when the concrete or the steel reaches its allowable stress.
struct Cracked {
  double xn1, concrete, steel;  // neutral axis / d, C at fc, C at ft
};
Cracked cracked(double pt, double gamma, double dc1, double fc, double ft) {
  const double n = 15;
  // x²/2 + n·pc·(x − dc1) − n·pt·(1 − x) = 0 (per b·d²), pc = γ·pt.
  const double a = 0.5, b = n * pt * (1 + gamma), c = -n * pt * (1 + gamma * dc1);
  const double x = (-b + std::sqrt(b * b - 4 * a * c)) / (2 * a);
  // Moment about the tension bars for a unit edge stress.
  auto moment = [&](double edge) {
    const double cc = edge * x / 2 * (1 - x / 3);
    const double sc = n * edge * (x - dc1) / x * gamma * pt * (1 - dc1);
    return cc + sc;
  };
  const double at_fc = moment(fc);
  const double edge_at_ft = ft / n * x / (1 - x);
  return {x, at_fc, moment(edge_at_ft)};
}

TEST(BeamSection, CoefficientsOfTheCrackedSection) {
  const double pt = 11.61 / (30 * 54);
  EXPECT_NEAR(pt, 0.0071667, 1e-7);
  const struct {
    double fc, ft, C1, C2, Ma;
  } cases[] = {{700, 19500, 143.355, 124.687, 109.08}, {1400, 34500, 286.71, 220.60, 192.98}};
  for (const auto& c : cases) {
    const Cracked e = cracked(pt, 1, kDc1, c.fc, c.ft);
    EXPECT_NEAR(beam_xn1(pt, 1, kDc1), e.xn1, 1e-9);
    EXPECT_NEAR(e.xn1, 0.31896, 1e-5);
    EXPECT_NEAR(beam_c1(pt, 1, kDc1, c.fc), e.concrete, 1e-6);
    EXPECT_NEAR(beam_c2(pt, 1, kDc1, c.ft), e.steel, 1e-6);
    EXPECT_NEAR(beam_c1(pt, 1, kDc1, c.fc), c.C1, 0.01);
    EXPECT_NEAR(beam_c2(pt, 1, kDc1, c.ft), c.C2, 0.01);
    const double Ma = std::min(beam_c1(pt, 1, kDc1, c.fc), beam_c2(pt, 1, kDc1, c.ft)) * 30 * 54 * 54 / 100000;
    EXPECT_NEAR(Ma, c.Ma, 0.01);
  }
  double ptb = 0;
  EXPECT_NEAR(beam_balanced(0, kDc1, 700, 19500, ptb), 108.21, 0.01);
  EXPECT_NEAR(ptb, 0.0062821, 1e-7);
  // At the balanced ratio both stresses are reached together.
  EXPECT_NEAR(beam_c1(ptb, 0, kDc1, 700), beam_c2(ptb, 0, kDc1, 19500), 1e-6);
}

// A beam b 30, D 60, dt 6 (d 54), 3-D22 at both faces at every position, clear span 540 with
// node offsets of 30, D10 stirrups of two legs at 100 mm; concrete Fc 2,100 of kind 1.
class Beam : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    beamchk_reset();
    conc_.kind = 1;
    conc_.strength = 2100;
    conc_.compression_long = 700, conc_.compression_short = 1400;
    conc_.shear_long = 70, conc_.shear_short = 105;
    conc_.bond_top_long = 140, conc_.bond_long = 210, conc_.bond_top_short = 210, conc_.bond_short = 315;
    main_.ft_long = 19500, main_.ft_short = 34500;
    stirrup_.ft_long = 19500, stirrup_.ft_short = 29500, stirrup_.stress24 = 19500, stirrup_.stress28 = 29500;
    w_.concrete = &conc_, w_.main_steel = &main_, w_.stirrup_steel = &stirrup_;
    w_.b = 30, w_.D = 60, w_.dt = 6, w_.d = 54, w_.j = 47.25, w_.d1 = 54, w_.b_shear = 30;
    w_.L = 540, w_.a_left = w_.a_right = 30;
    w_.g0 = 1;
    for (int i = 0; i < kBeamPositions; ++i) {
      for (int s = 0; s < 2; ++s) w_.depth[i][s] = 54, w_.arm[i][s] = 47.25, w_.cover[i][s] = 6;
      for (BeamCase& k : w_.c[i]) {
        k.D1 = k.D2 = 22;
        for (int s = 0; s < 2; ++s) {
          k.bars[s][0] = 3;
          k.area[s] = rbar_area_s(3, 22);
        }
        k.stirrup_size = 10, k.stirrup_legs = 2, k.stirrup_pitch = 100;
      }
    }
    BeamOptions& o = beamchk_options();
    o.stirrup_lower[0] = 0.2f, o.stirrup_upper[0] = 1.2f;
  }
  void TearDown() override {
    beamchk_reset();
    CalcTest::TearDown();
  }
  Mconc conc_{};
  Mtetsu main_{}, stirrup_{};
  BeamWork w_{};
};

// The required tension ratio in the steel range lies just above the root of C2(pt) = M/(b·d²),
// the compression bars γ0 = 0.2 of it.
TEST_F(Beam, RequiredBarsInTheSteelRange) {
  EXPECT_NEAR(rbar_area_s(3, 22), 11.61, 1e-9);
  w_.M[0][1] = 150;
  beamchk_bending(w_, 0, 1);
  const BeamCase& k = w_.c[0][1];
  const double demand = 150e5 / (30 * 54 * 54);
  EXPECT_NEAR(demand, 171.47, 0.01);
  double ptb = 0;
  EXPECT_NEAR(beam_balanced(0.2, kDc1, 1400, 34500, ptb), 253.61, 0.01);
  double lo = 0.001, hi = ptb;  // C2 rises with pt up to the balanced ratio
  for (int n = 0; n < 200; ++n) {
    const double mid = (lo + hi) / 2;
    (beam_c2(mid, 0.2, kDc1, 34500) < demand ? lo : hi) = mid;
  }
  EXPECT_NEAR(lo, 0.0055753, 1e-7);
  const double pt = k.required[kBeamTop] / (30 * 54);
  EXPECT_GE(pt, lo);
  EXPECT_LE(pt, lo + 0.000005 + 1e-12);
  EXPECT_NEAR(k.required[kBeamTop], 9.04, 0.01);
  EXPECT_NEAR(k.required[kBeamBottom], 0.2 * k.required[kBeamTop], 1e-9);
  EXPECT_FALSE(k.bend_ng);
}

// A long-term tension ratio below 0.004 is checked against 4/3 of the moment.
TEST_F(Beam, LowLongTermRatioTakesFourThirdsOfTheMoment) {
  for (const double pt : {0.003, 0.004}) {
    BeamWork w = w_;
    for (BeamCase& k : w.c[0]) k.area[kBeamTop] = pt * 30 * 54, k.area[kBeamBottom] = 0;
    const double Ma = std::min(beam_c1(pt, 0, kDc1, 700), beam_c2(pt, 0, kDc1, 19500)) * 30 * 54 * 54;
    w.M[0][0] = 0.9 * Ma / 100000;  // within Ma, not within 3/4 of it
    beamchk_bending(w, 0, 0);
    EXPECT_EQ(w.c[0][0].bend_ng, pt < 0.004) << pt;
    EXPECT_EQ(w.low_ratio[0], pt < 0.004 ? 1 : 0) << pt;
    EXPECT_EQ(w.bend_bits, pt < 0.004 ? 1 : 0) << pt;
  }
}

// A concrete without allowable compression: every balanced evaluation is logged, the
// required ratio is 0.04 and the check fails.
TEST_F(Beam, ConcreteWithoutAllowableCompression) {
  conc_.compression_short = 0;
  w_.M[2][1] = -100;
  beamchk_bending(w_, 2, 1);
  const BeamCase& k = w_.c[2][1];
  EXPECT_NEAR(k.required[kBeamBottom] / (30 * 54), 0.04, 1e-9);
  EXPECT_TRUE(k.bend_ng);
  EXPECT_EQ(w_.bend_bits, 0x20);
  EXPECT_NE(log().find("(c3)fc=Zero"), std::string::npos);
}

// Zero moments become 0.00001 and never fail.
TEST_F(Beam, ZeroMomentNeverFails) {
  for (int c = 0; c < kBeamCases; ++c) beamchk_bending(w_, 1, c);
  EXPECT_EQ(w_.bend_bits, 0);
  EXPECT_DOUBLE_EQ(w_.M[1][3], 0.00001);
}

// Allowable shear, case 0 by the allowable-stress form (α 1.5 from M/(Q·d) = 5/3, pw cut to
// the upper limit 0.3 %) and case 1 by the ultimate-strength form (M/(Q·d) 2.778).
TEST_F(Beam, AllowableShear) {
  beamchk_options().stirrup_upper[0] = 0.3f;
  w_.M[0][0] = 90, w_.Q[0][0] = 100;
  beamchk_bending(w_, 0, 0);
  beamchk_shear(w_, 0, 0);
  EXPECT_NEAR(w_.c[0][0].alpha, 1.5, 1e-9);
  EXPECT_NEAR(w_.c[0][0].pw, 0.003, 1e-9);
  EXPECT_NEAR(w_.c[0][0].Qa, 162658, 1);
  EXPECT_EQ(w_.pw_cut, 1);
  EXPECT_EQ(w_.pw_raised, 0);
  w_.M[0][1] = 150, w_.Q[0][1] = 100;
  beamchk_bending(w_, 0, 1);
  beamchk_shear(w_, 0, 1);
  EXPECT_NEAR(w_.c[0][1].alpha, 150e5 / (100e3 * 54), 1e-9);
  EXPECT_NEAR(w_.c[0][1].Qa / 1000, 145.82, 0.01);
  EXPECT_EQ(w_.ultimate_shear, 1);
}

// pw below the lower limit is raised to it and marked; a pitch of 0 never fails.
TEST_F(Beam, StirrupRatioLimitsAndNoPitch) {
  for (BeamCase& k : w_.c[1]) k.stirrup_pitch = 1000;
  w_.Q[1][0] = 1;
  beamchk_bending(w_, 1, 0);
  beamchk_shear(w_, 1, 0);
  EXPECT_NEAR(w_.c[1][0].pw, 0.002, 1e-9);
  EXPECT_EQ(w_.pw_raised, 1);
  for (BeamCase& k : w_.c[2]) k.stirrup_pitch = 0;
  w_.Q[2][0] = 5000;
  beamchk_bending(w_, 2, 0);
  beamchk_shear(w_, 2, 0);
  beam_shear_check(w_, 2, 0);
  EXPECT_FALSE(w_.c[2][0].shear_ng);
  w_.Q[0][0] = 5000;  // with stirrups the same shear fails, and asks for a stirrup ratio
  beamchk_bending(w_, 0, 0);
  beamchk_shear(w_, 0, 0);
  beam_shear_check(w_, 0, 0);
  EXPECT_TRUE(w_.c[0][0].shear_ng);
  EXPECT_EQ(w_.shear_bits, 1);
  EXPECT_EQ(w_.shear_case_bits[0], 1);
  EXPECT_GT(w_.c[0][0].pw_required, 0.002);
}

// Ultimate moments of 3-D22 with g0 1.1, and the mechanism design shear of case 1 from a
// vertical-load shear of 50 kN.
TEST_F(Beam, UltimateMomentsAndTheMechanismShear) {
  w_.g0 = 1.1;
  for (int i = 0; i < kBeamPositions; ++i)
    for (int s = 0; s < 2; ++s) w_.largest[i][s] = rbar_area_s(3, 22);
  w_.load.CQM_K[kj_cqm::q_i] = 50;
  beamchk_options().shear_method[0] = 1;
  w_.M[0][1] = 10, w_.Q[0][1] = 10;
  beamchk_bending(w_, 0, 1);
  beamchk_shear(w_, 0, 1);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(w_.Mu[k] / 100000, 214.131, 0.001) << k;
  EXPECT_NEAR(w_.sum_Mu[0], 2 * w_.Mu[0], 1e-6);
  EXPECT_NEAR(w_.c[0][1].QD / 1000, 129.31, 0.01);
  // Carried to the nodes over the offsets of 30 on a span of 540.
  EXPECT_NEAR(w_.Mu_nodes[0], w_.Mu[0] * (1 + 2 * 30.0 / 540), 1e-3);
}

// Design forces: the seismic face moments from the node moments over the node-to-node length.
TEST_F(Beam, SeismicFaceMoments) {
  KwFog f{};
  f.ML[2] = 100, f.MR[2] = 100, f.QL[2] = -20, f.QR[2] = 30;
  beamchk_forces(f, w_);
  EXPECT_NEAR(w_.EL, -90, 1e-9);
  EXPECT_NEAR(w_.EC, 0, 1e-9);
  EXPECT_NEAR(w_.ER, 90, 1e-9);
  EXPECT_NEAR(w_.QE, 30, 1e-9);
  EXPECT_NEAR(w_.M[0][1], -90, 1e-9);
  EXPECT_NEAR(w_.M[0][2], 90, 1e-9);
  EXPECT_NEAR(w_.Q[1][1], 5, 1e-9);
  for (int i = 0; i < kBeamPositions; ++i) EXPECT_EQ(w_.M[i][3], 0.0) << i;  // no snow
}

// In a heavy-snow region the long-term forces take s1 (0.7) of the snow parts, the snow case
// s2 (1.0) and the short-term cases s3 (0.35); without snow the snow case stays 0.
TEST_F(Beam, SnowParts) {
  KwFog f{};
  f.ML[0] = -10, f.ML[1] = -4, f.MC[0] = 5, f.MC[1] = 2, f.MR[0] = 10, f.MR[1] = 4;
  f.QL[0] = 20, f.QL[1] = 8, f.QR[0] = -20, f.QR[1] = -8;
  const struct {
    int16_t mode;
    double M[3][4], Q0[4];
  } cases[] = {
      {2, {{12.8, 11.4, 11.4, 14}, {-6.4, -5.7, -5.7, -7}, {12.8, 11.4, 11.4, 14}}, {25.6, 22.8, 22.8, 28}},
      {0, {{10, 10, 10, 0}, {-5, -5, -5, 0}, {10, 10, 10, 0}}, {20, 20, 20, 0}},
  };
  for (const auto& c : cases) {
    BeamOptions& o = beamchk_options();
    o.snow_mode = c.mode;
    o.snow_long = 0.7f, o.snow_case = 1.0f, o.snow_short = 0.35f;
    o.end_factor = o.centre_factor = 1;
    BeamWork w = w_;
    beamchk_forces(f, w);
    for (int i = 0; i < kBeamPositions; ++i)
      for (int k = 0; k < kBeamCases; ++k) EXPECT_NEAR(w.M[i][k], c.M[i][k], 1e-6) << c.mode << " " << i << " " << k;
    for (int k = 0; k < kBeamCases; ++k) EXPECT_NEAR(w.Q[0][k], c.Q0[k], 1e-6) << c.mode << " " << k;
  }
}

// With a crack and a clear span not longer than the depth no anchorage length is left, and a
// side without bars has no perimeter: the checks fail instead of dividing by zero.
TEST_F(Beam, AnchorageWithoutLengthFails) {
  const struct {
    double L, perimeter;
    uint8_t crack, flag, bond_flag;
  } cases[] = {{40, 21, 1, 1, 0}, {540, 21, 1, 0, 0}, {540, 0, 1, 0, 1}};
  for (const auto& c : cases) {
    BeamWork w = w_;
    w.L = c.L;
    for (int i = 0; i < kBeamPositions; ++i) {
      for (BeamCase& k : w.c[i]) k.perimeter[0] = k.perimeter[1] = c.perimeter, k.alpha = 1;
      w.c[i][1].Q = 200000, w.c[i][1].QD = 200000;
    }
    beam_bond_anchorage(w);
    for (int i = 0; i < kBeamPositions; ++i) {
      EXPECT_EQ(w.crack[i], c.crack) << c.L;
      EXPECT_TRUE(std::isfinite(w.tau[i][1][0][1])) << c.L;
      EXPECT_EQ(w.bond_marks[i][1][0][1], c.flag) << c.L;
      EXPECT_EQ(w.bond_marks[i][1][0][0], c.bond_flag) << c.perimeter;  // no bars under a shear
      EXPECT_TRUE(std::isfinite(w.tau[i][1][0][0])) << c.perimeter;
    }
  }
}

}  // namespace
