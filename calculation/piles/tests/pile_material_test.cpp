// Pile materials: the allowable stresses of every pile kind against worked values.
#include "calculation/piles/pile_material.h"

#include <gtest/gtest.h>

#include "calculation/foundations/kiso_workset.h"

namespace {

// Every test starts from a cleared global work set, because pile_material reads the design flags
// and pile lists there and not from its arguments. Two pile-list records make list numbers 1 and 2
// valid and 3 the first one outside.
class PileMaterial : public ::testing::Test {
 protected:
  void SetUp() override {
    zcmft_reset();
    zcmft.kyopi.resize(1);
    zcmft.plst.resize(2);
  }
  void TearDown() override { zcmft_reset(); }
  // Needs the kyopi record made by SetUp. A master_set of 1 selects the 2001 rules, 0 the 1991
  // rules.
  void master_2001(bool on) { zcmft.kyopi[0].master_set = on ? 1 : 0; }
};

// All arguments are doubles, so a swapped pair still compiles: keep the order Fc, F, effective
// prestress, wall, diameter, c1, c2. The results start at zero.
PileMaterialRecord inputs(double fc, double f, double se, double t, double d, double c1, double c2) {
  PileMaterialRecord r{};
  r.fc = fc;
  r.f = f;
  r.sigma_e = se;
  r.t = t;
  r.d = d;
  r.c1 = c1;
  r.c2 = c2;
  return r;
}

TEST_F(PileMaterial, PrestressedConcrete) {
  struct Case {
    double fc, se;
    int master, raised;
    double fc_l, ft_l, fd_l;
  } cases[] = {
      {800, 40, 0, 0, 200, 10, 12},         // 0.07 * 800 / 4 = 14 capped at 12
      {1000, 40, 0, 0, 225, 10, 12},        // Fc/4 capped at 225
      {400, 120, 0, 0, 100, 25, 7},         // 1991 cap of the tension
      {400, 120, 1, 0, 100, 25.4929053, 7}, // 2001 set
      {400, 120, 0, 1, 100, 25.4929053, 7}, // raised tension flag
  };
  for (const Case& c : cases) {
    master_2001(c.master);
    zcmft.kyopi[0].raised_tension = static_cast<uint8_t>(c.raised);
    // These three kinds must give identical values. A prestress of 40 gives a tension of 40 / 4 =
    // 10; 120 would give 30 and meets the cap, 25 or 25.49 depending on the set or the flag.
    for (int kind : {1, 2, 8}) {
      PileMaterialRecord r = inputs(c.fc, 0, c.se, 0, 0, 0, 0);
      ASSERT_EQ(pile_material(kind, 1, r), 0);
      EXPECT_DOUBLE_EQ(r.fc_l, c.fc_l) << c.fc;
      EXPECT_DOUBLE_EQ(r.ft_l, c.ft_l) << c.se;
      EXPECT_NEAR(r.fd_l, c.fd_l, 1e-12);
      // Short-term compression and tension are twice the long-term values, shear only 1.5 times.
      EXPECT_DOUBLE_EQ(r.fc_s, 2 * c.fc_l);
      EXPECT_DOUBLE_EQ(r.ft_s, 2 * c.ft_l);
      EXPECT_NEAR(r.fd_s, 1.5 * c.fd_l, 1e-12);
      EXPECT_EQ(r.sc_l, 0);
    }
  }
}

TEST_F(PileMaterial, SteelPipeAndScReduceByThicknessRatio) {
  PileMaterialRecord s = inputs(0, 2400, 0, 9, 500, 1, 0);  // r = 8 / 250 = 0.032, F* = 2112
  ASSERT_EQ(pile_material(3, 1, s), 0);
  // F* = 2400 x (0.8 + 2.5 x 0.032) = 2112, and 2112 / 1.5 = 1408. Tension keeps the full F: 2400
  // / 1.5 = 1600.
  EXPECT_NEAR(s.sc_l, 1408, 1e-9);
  EXPECT_NEAR(s.sb_l, 1408, 1e-9);
  EXPECT_NEAR(s.st_l, 1600, 1e-9);
  EXPECT_NEAR(s.ss_l, 812.91, 0.005);
  EXPECT_NEAR(s.sc_s, 2112, 1e-9);
  EXPECT_NEAR(s.sb_s, 2112, 1e-9);
  EXPECT_NEAR(s.st_s, 2400, 1e-9);
  EXPECT_NEAR(s.ss_s, 1219.36, 0.005);
  EXPECT_EQ(s.fc_l, 0);

  PileMaterialRecord sc = inputs(800, 2400, 0, 9, 600, 1, 5);  // c2 is not read: r = 8 / 300
  ASSERT_EQ(pile_material(4, 1, sc), 0);
  EXPECT_NEAR(sc.sc_l, 1600, 1e-9);  // compression not reduced
  // F* = 2400 x (0.8 + 2.5 x 8 / 300) = 2080, divided by 1.5 x sqrt 3. Subtracting c2 as well
  // would leave a ratio of 0.01 and a smaller result.
  EXPECT_NEAR(sc.ss_l, 2080 / 2.5980762113535, 1e-9);
  EXPECT_NEAR(sc.ss_l, 800.59, 0.005);
  EXPECT_EQ(sc.sb_l, 0);
  EXPECT_EQ(sc.sb_s, 0);
  EXPECT_DOUBLE_EQ(sc.fc_l, 200);
  EXPECT_DOUBLE_EQ(sc.fc_s, 400);

  struct Ratio {
    double t, f_star;
  } ratios[] = {{20 + 1, 2400},         // r = 0.08: F * 1.0
                {2.5 + 1, 0.825 * 2400}, // r = 0.01
                {0.5 + 1, 0},           // r = 0.002: outside the rule, the pipe is unusable
                {40 + 1, 2400}};        // r = 0.16
  // With c1 = 1 and a radius of 250, a wall of 21 gives 20 / 250 = 0.08. At 0.16 the formula would
  // give 1.2 F, but the factor stays at 1. Tension is independent of the ratio, even where
  // compression drops to 0.
  for (const Ratio& c : ratios) {
    PileMaterialRecord r = inputs(0, 2400, 0, c.t, 500, 1, 0);
    pile_material(3, 1, r);
    EXPECT_NEAR(r.sc_l, c.f_star / 1.5, 1e-9) << c.t;
    EXPECT_NEAR(r.st_l, 1600, 1e-9);
  }

  // Without a diameter there is no thickness ratio. Kind 3 reports failure; kind 4 returns 0 but
  // leaves even the concrete stress at 0 despite Fc 800.
  PileMaterialRecord no_d = inputs(800, 2400, 0, 9, 0, 0, 0);
  EXPECT_EQ(pile_material(3, 1, no_d), -1);
  EXPECT_EQ(pile_material(4, 1, no_d), 0);
  EXPECT_EQ(no_d.sc_l, 0);
  EXPECT_EQ(no_d.fc_l, 0);
}

TEST_F(PileMaterial, PrcGetsSteelAndConcrete) {
  PileMaterialRecord r = inputs(800, 2400, 40, 9, 600, 1, 0);
  ASSERT_EQ(pile_material(7, 1, r), 0);
  // Like kind 4, compression is unreduced while shear uses F* = 2080; the concrete values follow
  // the prestressed rules.
  EXPECT_NEAR(r.sc_l, 1600, 1e-9);
  EXPECT_NEAR(r.ss_l, 800.59, 0.005);
  EXPECT_DOUBLE_EQ(r.fc_l, 200);
  EXPECT_DOUBLE_EQ(r.ft_l, 10);
  EXPECT_DOUBLE_EQ(r.fd_l, 12);
}

TEST_F(PileMaterial, CastInPlaceByMasterSetAndFlags) {
  struct Case {
    int master, method, wet;
    double fc, fc_l, fs_l, fa_l;
  } cases[] = {
      {1, 0, 0, 240, 60.000, 5.5475, 17.525},
      {1, 0, 1, 240, 53.333, 5.3333, 16.000},
      {1, 1, 1, 240, 60.000, 5.55, 17.325},     // method flag: the kgf/cm2 rules
      {0, 0, 0, 320, 70.000, 6.15, 19.725},    // 1991 set: cap 70
      {0, 0, 1, 240, 53.333, 4.9333, 15.4},
      {0, 1, 0, 400, 80.000, 6.75, 22.125},
  };
  for (const Case& c : cases) {
    master_2001(c.master);
    // List numbers count from 1, so the flags set in plst[1] are read by passing 2 below.
    zcmft.plst[1].method = static_cast<uint8_t>(c.method);
    zcmft.plst[1].wet_casting = static_cast<uint8_t>(c.wet);
    for (int kind : {5, 6}) {
      PileMaterialRecord r = inputs(c.fc, 0, 0, 0, 0, 0, 0);
      ASSERT_EQ(pile_material(kind, 2, r), 0);
      SCOPED_TRACE(testing::Message() << c.master << c.method << c.wet << " Fc " << c.fc);
      // Wet casting lowers 240 / 4 = 60 to 240 / 4.5 = 53.333, except in the row with the method
      // flag, which stays at 60.
      EXPECT_NEAR(r.fc_l, c.fc_l, 0.0005);
      EXPECT_NEAR(r.fs_l, c.fs_l, 0.00005);
      EXPECT_NEAR(r.fa_l, c.fa_l, 0.0005);
      EXPECT_DOUBLE_EQ(r.fc_s, 2 * r.fc_l);
      EXPECT_DOUBLE_EQ(r.fs_s, 1.5 * r.fs_l);
      EXPECT_DOUBLE_EQ(r.fa_s, 1.5 * r.fa_l);
    }
  }
}

TEST_F(PileMaterial, ResultCodesAndClearing) {
  PileMaterialRecord r = inputs(800, 2400, 40, 9, 500, 1, 0);
  // Leftovers from an earlier use of the record show which fields a call clears.
  r.fc_l = r.ss_s = 99;
  r.fd_l = 5;
  r.fd_s = 6;
  // An unknown kind above the range is no error: it returns 0 with the stresses checked here
  // cleared, but fd_l and fd_s survive, so a reused record can carry old shear values.
  EXPECT_EQ(pile_material(9, 1, r), 0);
  EXPECT_EQ(r.fc_l, 0);
  EXPECT_EQ(r.ss_s, 0);
  EXPECT_EQ(r.fd_l, 5);  // left as the caller had them
  EXPECT_EQ(r.fd_s, 6);
  EXPECT_EQ(pile_material(0, 1, r), -1);
  // List number 0 is rejected even for a kind that reads no list, whereas 3 is accepted below.
  EXPECT_EQ(pile_material(1, 0, r), -1);
  EXPECT_EQ(r.fc_l, 0);
  EXPECT_EQ(pile_material(5, 3, r), -1) << "a list the work set does not hold is not read";
  EXPECT_EQ(pile_material(1, 3, r), 0) << "kinds that read no list do not look at its number";
}

}  // namespace
