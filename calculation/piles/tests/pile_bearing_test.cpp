// Pile bearing: the formulas of every kind and the certified method against worked values,
// the design capacity with its reductions, and the checks of the numbers a pile list gives.
#include "calculation/piles/pile_bearing.h"

#include <gtest/gtest.h>

#include "calculation/foundations/kiso_workset.h"
#include "calculation/piles/pile_entry.h"

namespace {

// Fixture for the pile bearing tests. The calculation reads its master data and pile list from the
// global zcmft, so each test starts from a reset state holding one pile list whose slot 0 points
// at guideline 1, type 1, entry 1. The helpers edit that one master entry and list in place, and a
// later pile_row_setup sees the change.
class PileBearing : public ::testing::Test {
 protected:
  void SetUp() override {
    zcmft_reset();
    zcmft.kyopi.resize(1);
    zcmft.kyopi[0].master_set = 1;
    // One list and a full set of guideline masters: a list number of 2 is then out of range, while
    // the guideline numbers used by the tests still find a record.
    zcmft.plst.resize(1);
    zcmft.pmas.resize(kPileGuidelines);
    FtpilRecord& l = list();
    // These numbers count from 1, while the arrays count from 0: guideline 1, type 1 and entry 1
    // lead to pmas[0].pile_types[0].entries[0], the entry that entry() returns.
    l.guideline = 1;
    l.type_no[0] = 1;
    l.entry_no[0] = 1;
    zcmft.pmas[0].guideline_no = 1;
    kind(1);
  }
  // zcmft outlives the test, so it is emptied again to keep these masters out of other tests in
  // the same program.
  void TearDown() override { zcmft_reset(); }
  FtpilRecord& list() { return zcmft.plst[0]; }
  PileMasterEntry& entry() { return zcmft.pmas[0].pile_types[0].entries[0]; }
  // r counts from 0 like the rows of the pile list, but pile_size_item counts from 1, hence the +
  // 1. The result is a reference, so tests can assign through it.
  float& row_item(int r, int item) { return entry().num[pile_size_item(r + 1, item)]; }
  void kind(int k) { zcmft.pmas[0].pile_types[0].pile_type_no = static_cast<int8_t>(k); }
  // Work record as a caller would hand it to pile_row_setup. pile_list counts from 1, and
  // tip_n_given marks ground values as present; without it the set-up refuses a row that has no
  // other source of capacity.
  PilePointWork point(int n = 1) {
    PilePointWork w;
    w.pile_list = 1;
    w.unit_flag = 1;
    w.n = n;
    w.tip_n_given = 1;
    return w;
  }
};

// The worked precast example: c0..c5 = 300, 1, 2, 1, 1, 2; D 0.4 m.
PilePointWork precast(int n) {
  // Filled by hand without the master, so the formula is tested apart from pile_row_setup. Tip:
  // 300 x 1 x 50 x 0.125664 = 1,884.96. Friction: (2 x 10 x 10 / 1 + 1 x 50 x 5 / 2) x 1.256637 =
  // 408.41. A third of the sum, divided by 9.80665, is 77.953 t long-term; short-term is twice
  // that.
  PilePointWork w;
  w.unit_flag = 1;
  w.guideline = 1;
  w.formula_kind = 1;
  const double c[6] = {300, 1, 2, 1, 1, 2};
  std::copy(c, c + 6, w.c);
  w.d_mm = 400;
  w.d_m = 0.4;
  w.tip_n = 50;
  w.ns = 10;
  w.ls = 10;
  w.qu = 50;
  w.lc = 5;
  w.n = n;
  return w;
}

TEST_F(PileBearing, PrecastFormulaAndTipCap) {
  PilePointWork w = precast(1);
  ASSERT_EQ(pile_ground_capacity(w), 0);
  EXPECT_NEAR(w.ap, 0.125664, 5e-7);
  EXPECT_NEAR(w.psi, 1.256637, 5e-7);
  EXPECT_NEAR(w.ra[0], 77.953, 0.0005);
  EXPECT_NEAR(w.ra[1], 155.905, 0.0005);
  // A fresh record is needed because the call writes its results, and a capped tip N, back into w.
  // The capacities are for the whole group: 3 x 77.953 = 233.86.
  w = precast(3);
  pile_ground_capacity(w);
  EXPECT_NEAR(w.ra[0], 233.858, 0.0005);
  EXPECT_NEAR(w.ra[1], 467.716, 0.0005);

  // Setting 2 raises the tip N cap to 60, settings 0 and 1 cap at 50. The last case stays below
  // its cap and must come through unchanged. The capped value is read back from the record itself.
  struct Cap {
    uint8_t setting;
    double n_in, n_used;
  } caps[] = {{0, 70, 50}, {2, 70, 60}, {1, 70, 50}, {2, 55, 55}};
  for (const Cap& c : caps) {
    zcmft.kyopi[0].tip_n_limit = c.setting;
    w = precast(1);
    w.tip_n = c.n_in;
    pile_ground_capacity(w);
    EXPECT_EQ(w.tip_n, c.n_used) << int(c.setting);
  }
  // A divisor below 0.0001 drops its friction term.
  w = precast(1);
  // Both divisors are tiny here, so both friction terms go and only the tip is left: 1,884.96 / 3
  // / 9.80665 = 64.07 t. Dividing by 0.00009 instead would make the friction enormous.
  w.c[3] = w.c[5] = 0.00009;
  pile_ground_capacity(w);
  EXPECT_NEAR(w.ra[0], 300 * 50 * w.ap / 3 / 9.80665, 1e-9);
  // Without the unit flag the formula's result is not divided back.
  w = precast(1);
  w.unit_flag = 0;
  pile_ground_capacity(w);
  EXPECT_NEAR(w.ra[0], 77.953 * 9.80665, 0.005);
}

TEST_F(PileBearing, CastInPlaceVariantAndTipCoefficient) {
  PilePointWork w;
  w.unit_flag = 1;
  w.guideline = 1;
  w.formula_kind = 5;
  // Variant 1 works from alpha_c and leaves c unset. The expected value follows from (150 x 50 x
  // 1.13097 + (3.3 x 20 x 15 + 100 x 5 / 2) x 3.76991) / 3 / 9.80665 = 447.21.
  w.formula_variant = 1;
  w.alpha_c = 150;
  w.d_m = w.dt_m = 1.2;
  w.tip_n = 50;
  w.ns = 20;
  w.ls = 15;
  w.qu = 100;
  w.lc = 5;
  w.n = 1;
  ASSERT_EQ(pile_ground_capacity(w), 0);
  EXPECT_EQ(w.beta, 1);
  EXPECT_NEAR(w.ra[0], 447.21, 0.005);

  // The tip coefficient depends on the guideline as well as on the tip diameter: at 2.0 m
  // guideline 1 gives 0.94 where guideline 4 still gives 1. The shaft diameter stays 1.2 m, so the
  // area check shows that dt_m is used for the tip.
  struct Beta {
    int guideline;
    double dt, beta;
  } betas[] = {{1, 2.0, 0.94}, {4, 2.0, 1.0}, {2, 1.5, 1.0}, {3, 4.0, 0.7}};
  for (const Beta& b : betas) {
    PilePointWork e = w;
    e.guideline = b.guideline;
    e.dt_m = b.dt;
    e.enlarged = 1;
    pile_ground_capacity(e);
    EXPECT_NEAR(e.beta, b.beta, 1e-12) << b.guideline << " " << b.dt;
    EXPECT_NEAR(e.ap, kPileBearingPi * b.dt * b.dt / 4, 1e-12) << "the tip area of an enlarged base";
  }
  // Variant 0: the coefficient formula with beta, N_s and q_u not capped.
  PilePointWork v = w;
  // c0 x c1 = 100 x 1.5 = 150 gives the same tip term as alpha_c did, so the result differs from
  // variant 1 only through the friction, where c2 = 3 now multiplies N_s.
  v.formula_variant = 0;
  const double c[6] = {100, 1.5, 3, 1, 1, 2};
  std::copy(c, c + 6, v.c);
  pile_ground_capacity(v);
  EXPECT_NEAR(v.ra[0], (150 * 50 * v.ap + (3 * 20 * 15 + 100 * 5 / 2.0) * v.psi) / 3 / 9.80665, 1e-9);
}

TEST_F(PileBearing, NodularPile) {
  PilePointWork w;
  w.unit_flag = 1;
  w.guideline = 1;
  // Kind 8 reads the six coefficients differently from the precast formula: c0 is the tip factor,
  // and the clay term is 1 x 50 + 3 = 53. Friction acts on the perimeter of the 0.5 m nodes, not
  // of the 0.4 m shaft.
  w.formula_kind = 8;
  const double c[6] = {200, 10, 2, 3, 1, 4};
  std::copy(c, c + 6, w.c);
  w.d_m = 0.4;
  w.dt_m = 0.5;
  w.ns = 150;  // 2 * 150 + 10 capped at 200
  w.ls = 3;
  w.qu = 50;
  w.lc = 2;
  w.nh = 15;  // 4 * 15 capped at 40
  w.lh = 1;
  w.n = 1;
  w.tip_n = 4;
  pile_ground_capacity(w);
  const double psi = kPileBearingPi * 0.5;
  const double friction = (200 * 3 + 53 * 2 + 40 * 1) * psi;
  EXPECT_NEAR(w.psi, psi, 1e-12);
  EXPECT_NEAR(w.ra[0], friction / 3 / 9.80665, 1e-9) << "N below 5: no tip term";
  // This kind has its own tip N cap of 30, below the 50 that the general setting would allow here.
  w.tip_n = 45;
  pile_ground_capacity(w);
  EXPECT_EQ(w.tip_n, 30);
  EXPECT_NEAR(w.ra[0], (200 * 30 * w.ap + friction) / 3 / 9.80665, 1e-9);
}

TEST_F(PileBearing, CertifiedMethod) {
  PilePointWork w;
  w.unit_flag = 1;
  w.guideline = 5;
  w.formula_kind = 1;
  // At L/D 20 / 0.4 = 50, below k7, alpha is k4 unreduced: (25 x 40 x 0.125664 + 20 x 0.5 x
  // 1.256637) / 3 = 46.077. The result is already in tonnes, so nothing is divided by 9.80665
  // although unit_flag is set.
  w.k[4] = 25;
  w.k[0] = 0.5;
  w.k[7] = 60;
  w.k[8] = 80;
  w.tip_n = 40;
  w.d_m = 0.4;
  w.length = 20;
  w.n = 1;
  ASSERT_EQ(pile_ground_capacity(w), 0);
  EXPECT_NEAR(w.ra[0], 46.077, 0.0005);
  // Beyond k8 the method gives no capacity. Both results must be cleared, since w still holds
  // those of the call before.
  w.length = 36;  // L/D 90 beyond k8
  EXPECT_EQ(pile_ground_capacity(w), -1);
  EXPECT_EQ(w.ra[0], 0);
  EXPECT_EQ(w.ra[1], 0);

  w.length = 28;  // L/D 70 between k7 and k8
  // Between k7 and k8 alpha is reduced, here from 25 to 20, with k6 as a divisor.
  w.k[5] = 10;
  w.k[6] = 20;
  pile_ground_capacity(w);
  EXPECT_NEAR(w.ra[0], (20 * 40 * w.ap + 28 * 0.5 * w.psi) / 3, 1e-9);
  w.k[6] = 0.00009;  // too small to divide by: alpha stays k4
  pile_ground_capacity(w);
  EXPECT_NEAR(w.ra[0], (25 * 40 * w.ap + 28 * 0.5 * w.psi) / 3, 1e-9);

  // The friction now comes from the two soil layers instead of length x k0. The length returns to
  // 20 so that L/D 50 leaves alpha at 25 again, and k3 = 0 removes the q_u term, leaving 0.5 x 10
  // x 6 / 2 = 15 for the sand.
  w.selector = 1;  // friction by soil, the terms with tiny divisors dropped
  w.length = 20;
  w.ns = 10;
  w.ls = 6;
  w.qu = 40;
  w.lc = 3;
  w.k[1] = 2;
  w.k[2] = 0.5;
  w.k[3] = 0;
  pile_ground_capacity(w);
  EXPECT_NEAR(w.ra[0], (25 * 40 * w.ap + w.psi * (0.5 * 10 * 6 / 2)) / 3, 1e-9);

  // q_u of 98.0665 kN/m2 is 10 t/m2 to the certified coefficients: Ap = 0.125664 m2,
  // psi = 1.256637 m; (25 x 40 x 0.125664 + 1.256637 x (0.5 x 10 x 6 / 2 + 0.5 x 10 x 3 / 1)) / 3
  // = (125.664 + 37.699) / 3 = 54.454 t (with q_u taken as 98.07 t/m2 it would be 109.8 t).
  w.k[3] = 1;
  w.qu = 98.0665;
  pile_ground_capacity(w);
  EXPECT_NEAR(w.ra[0], 54.454, 0.0005);
  EXPECT_NEAR(w.ra[1], 108.909, 0.0005);
}

TEST_F(PileBearing, RowSetUpReadsTheMasterAndTheListRow) {
  kind(2);
  PileMasterEntry& e = entry();
  e.sel_d = 0;
  for (int i = 0; i < 6; ++i) e.num[kPmCoefficients + i] = static_cast<float>(i + 1);
  e.num[kPmFc] = 800;
  e.num[kPmSteelF] = 2400;
  e.num[kPmLdLimit] = 100;
  e.num[kPmLdBase] = 60;
  e.num[kPmJoint] = 5;
  // Row capacities are per pile. With n = 3 the set-up multiplies them: 100 becomes 300 and 200
  // becomes 600. Only the long-term ground value is given, and the short-term one is taken as
  // twice that, 420.
  row_item(3, kRowMaterialLong) = 100;
  row_item(3, kRowMaterialShort) = 200;
  row_item(3, kRowGroundLong) = 70;
  FtpilSizeRow& r = list().rows[0][3];
  r.diameter = 400;
  r.tip_diameter = 500;
  r.spacing = 0;
  r.edge = -0.8;
  // Not zero, yet too small to count as a given capacity, so given_flag must stay 0.
  r.given_long = 0.00001f;
  list().spacing = 2.5;
  PilePointWork w = point(3);
  ASSERT_EQ(pile_row_setup(0, 3, w), 0);
  EXPECT_EQ(w.guideline, 1);
  EXPECT_EQ(w.formula_kind, 2);
  EXPECT_EQ(w.c[5], 6);
  EXPECT_EQ(w.fc, 800);
  EXPECT_EQ(w.ld_base, 60);
  EXPECT_EQ(w.d_m, 0.4);
  EXPECT_EQ(w.dt_m, 0.5);
  EXPECT_EQ(w.enlarged, 1);
  EXPECT_EQ(w.spacing, 2.5) << "an empty row spacing takes the list's";
  EXPECT_FLOAT_EQ(w.edge, -0.8f);
  EXPECT_EQ(w.given_flag[0], 0);
  EXPECT_EQ(w.material[0], 300);
  EXPECT_EQ(w.material[1], 600);
  EXPECT_EQ(w.ground[0], 210);
  EXPECT_EQ(w.ground[1], 420);

  kind(5);  // cast-in-place rows are in metres
  // r still refers to the row in the list, so these edits reach the next set-up. Equal shaft and
  // tip diameters mean no enlarged base.
  r.diameter = 1.2f;
  r.tip_diameter = 1.2f;
  w = point();
  ASSERT_EQ(pile_row_setup(0, 3, w), 0);
  EXPECT_FLOAT_EQ(static_cast<float>(w.d_mm), 1200);
  EXPECT_EQ(w.enlarged, 0);
  kind(1);
  w = point();
  pile_row_setup(0, 3, w);
  EXPECT_EQ(w.dt_m, 0) << "no tip diameter for this kind";

  // Design needs ground values, a ground group or a given long-term capacity.
  w = point();
  w.tip_n_given = 0;
  EXPECT_EQ(pile_row_setup(0, 3, w), -1);
  // A given capacity stands in for the absent ground values, but not for a diameter: the row is
  // refused again below once that is 0.
  r.given_long = 50;
  EXPECT_EQ(pile_row_setup(0, 3, w), 0);
  EXPECT_EQ(w.given[0], 50);
  r.diameter = 0;
  EXPECT_EQ(pile_row_setup(0, 3, w), -1);
}

TEST_F(PileBearing, NumbersFromThePileListAreChecked) {
  // The valid row is accepted first, so each refusal below can only come from the single number
  // changed in its case.
  list().rows[0][0].diameter = 400;
  PilePointWork ok = point();
  ASSERT_EQ(pile_row_setup(0, 0, ok), 0);
  struct Bad {
    const char* what;
    int list_no, guideline, type, entry, slot, row;
  } bads[] = {
      {"list 0", 0, 1, 1, 1, 0, 0},      {"list beyond", 2, 1, 1, 1, 0, 0},  {"guideline 0", 1, 0, 1, 1, 0, 0},
      {"guideline 7", 1, 7, 1, 1, 0, 0}, {"block 0", 1, 1, 0, 1, 0, 0},      {"block 9", 1, 1, 9, 1, 0, 0},
      {"entry 0", 1, 1, 1, 0, 0, 0},     {"entry 21", 1, 1, 1, 21, 0, 0},    {"slot 3", 1, 1, 1, 1, 3, 0},
      {"row -1", 1, 1, 1, 1, 0, -1},     {"row 10", 1, 1, 1, 1, 0, 10},      {"guideline -1", 1, -1, 1, 1, 0, 0},
  };
  for (const Bad& b : bads) {
    // All three numbers are rewritten on every pass; otherwise a bad value from the previous case
    // would hide whether the next one is caught.
    list().guideline = static_cast<int8_t>(b.guideline);
    list().type_no[0] = static_cast<int8_t>(b.type);
    list().entry_no[0] = static_cast<int16_t>(b.entry);
    PilePointWork w = point();
    w.pile_list = b.list_no;
    EXPECT_EQ(pile_row_setup(b.slot, b.row, w), -1) << b.what;
  }
}

TEST_F(PileBearing, PrecastDesignCapacity) {
  row_item(0, kRowMaterialLong) = 100;
  row_item(0, kRowMaterialShort) = 200;
  entry().num[kPmLdLimit] = 100;
  entry().num[kPmLdBase] = 60;
  list().rows[0][0].diameter = 400;
  auto design = [&](int k, double length, int result = 0) {
    kind(k);
    PilePointWork w = point();
    w.length = length;
    w.single_pct = 20;
    w.adjacent_pct = 30;
    // The set-up must come before the capacities are put in, and the formula is skipped: ra takes
    // the worked values of the precast example, so only the reductions and caps are tested.
    EXPECT_EQ(pile_row_setup(0, 0, w), 0);
    w.ra[0] = 77.953;
    w.ra[1] = 155.905;
    EXPECT_EQ(pile_design_capacity(0, 0, w, 0), result);
    return w;
  };
  // L/D 32 / 0.4 = 80 is 20 over the base of 60, so 20 % comes off, then another 20 % for
  // single_pct: 77.953 x 0.8 x 0.8 = 49.890.
  PilePointWork w = design(1, 32);
  EXPECT_NEAR(w.design[0], 49.890, 0.0005);
  EXPECT_NEAR(w.design[1], 99.779, 0.0005);
  EXPECT_NEAR(w.ld_reduction, 20, 1e-9);
  EXPECT_EQ(w.adjacent_pct, 0) << "precast piles take no adjacent-site reduction";
  // Kind 2 clears single_pct, which leaves the L/D reduction alone: 77.953 x 0.8 = 62.362.
  w = design(2, 32);
  EXPECT_EQ(w.single_pct, 0);
  EXPECT_NEAR(w.design[0], 62.362, 0.0005);
  w = design(1, 40);  // L/D 100, at the limit: the full reduction of 100 - 60 = 40 %
  EXPECT_NEAR(w.design[0], 77.953 * 0.6 * 0.8, 1e-9);
  EXPECT_NEAR(w.ld_reduction, 40, 1e-9);
  w = design(1, 40.4, kPileBeyondLdLimit);  // L/D 101: outside the guideline, no capacity
  EXPECT_EQ(w.design[0], 0);
  EXPECT_EQ(w.design[1], 0);

  row_item(0, kRowMaterialLong) = 60;  // the material caps the formula, the ground caps both
  row_item(0, kRowGroundLong) = 25;
  w = design(3, 40);
  EXPECT_NEAR(w.design[0], 25 * 0.8, 1e-9);
  EXPECT_NEAR(w.design[1], 50 * 0.8, 1e-9);

  list().rows[0][0].given_long = 50;  // given capacities replace the formula, the material does not cap them
  list().rows[0][0].given_short = 100;
  row_item(0, kRowMaterialLong) = 10;
  // The given 50 also passes the ground value of 25 still set from above, and loses only one
  // reduction of 20 %, not both. ra is overwritten with the given values.
  w = design(1, 32);
  EXPECT_NEAR(w.design[0], 40, 1e-9);
  EXPECT_NEAR(w.design[1], 80, 1e-9);
  EXPECT_EQ(w.ra[0], 50);
  EXPECT_EQ(w.ra[1], 100);
}

TEST_F(PileBearing, CastInPlaceDesignCapacity) {
  kind(5);
  list().formula_variant = 1;
  list().adjacent_pct = 10;
  list().rows[0][0].diameter = 1.0f;
  entry().num[kPmFc] = 240;
  row_item(0, kRowDiameter) = 1.0f;
  row_item(0, kRowLdReduction + 3) = 3;  // L/D 6 (row +20)
  // A wrong neighbour made obvious: L/D 6.5 must take the entry for 6, and picking 7 would
  // subtract 99 per pile.
  row_item(0, kRowLdReduction + 2) = 99;  // L/D 7
  auto design = [&](double length, int* result = nullptr) {
    PilePointWork w = point(2);
    w.formula_variant = 1;
    w.length = length;
    w.adjacent_site = 1;
    EXPECT_EQ(pile_row_setup(0, 0, w), 0);
    w.ra[0] = 500;
    w.ra[1] = 1000;
    const int r = pile_design_capacity(0, 0, w, 0);
    if (result) *result = r;
    return w;
  };
  int result = 0;
  PilePointWork w = design(6.5, &result);
  EXPECT_EQ(result, 0);
  // The concrete carries F_c / 4 = 60 kgf/cm2 on the full section: 471.24 t for two piles. It does
  // not cap the 494 t left after the L/D reduction, as 494 x 0.9 = 444.6 is expected and not
  // 424.1. The table value is in tonnes per pile and counts double short-term.
  EXPECT_NEAR(w.material[0], kPileBearingPi * 50 * 50 * 60 / 1000 * 2, 1e-6);
  EXPECT_NEAR(w.design[0], (500 - 2 * 3) * 0.9, 1e-9);
  EXPECT_NEAR(w.design[1], (1000 - 2 * 2 * 3) * 0.9, 1e-9);
  EXPECT_EQ(w.single_pct, 0);

  row_item(0, kRowDiameter) = 1.0002f;  // another size: its reductions do not apply
  w = design(6.5);
  EXPECT_NEAR(w.design[0], 450, 1e-9);
  row_item(0, kRowDiameter) = 1.0f;

  w = design(4.9, &result);
  EXPECT_EQ(result, -1);
  EXPECT_NEAR(w.design[0], 450, 1e-9) << "left unreduced";

  entry().num[kPmLdLimit] = 10;  // the L/D limit reduces the material capacity
  entry().num[kPmLdBase] = 5;
  w = design(6.5);
  const double mat = kPileBearingPi * 50 * 50 * 60 / 1000 * 2;
  EXPECT_NEAR(w.material[0], mat * (1 - 0.015), 1e-6);
  // For cast-in-place piles ld_reduction holds the loss in tonnes per pile, 3.53 here, whereas for
  // precast piles it is a percentage.
  EXPECT_NEAR(w.ld_reduction, 1.5 * mat / 100 / 2, 1e-9);
  w = design(10, &result);  // at the limit: the full 5 % off the material capacity
  EXPECT_EQ(result, 0);
  EXPECT_NEAR(w.material[0], mat * 0.95, 1e-6);
  w = design(10.5, &result);  // beyond it: no capacity
  EXPECT_EQ(result, kPileBeyondLdLimit);
  EXPECT_EQ(w.design[0], 0);
  EXPECT_EQ(w.design[1], 0);

  entry().num[kPmLdLimit] = 0;  // variant 0: the ground capacity caps the formula
  list().formula_variant = 0;
  // Formula capacities 500 and 300 of 2 piles under the given ground capacity per pile.
  auto variant0 = [&](float ground) {
    row_item(0, kRowGroundLong) = ground;
    PilePointWork v = point(2);
    v.length = 20;
    EXPECT_EQ(pile_row_setup(0, 0, v), 0);
    v.ra[0] = 500;
    v.ra[1] = 300;
    pile_design_capacity(0, 0, v, 0);
    return v;
  };
  w = variant0(100);
  EXPECT_NEAR(w.design[0], 200, 1e-9);
  EXPECT_NEAR(w.design[1], 300, 1e-9);
  // No ground capacity given: the formula capacity stands, not 0.
  w = variant0(0);
  EXPECT_NEAR(w.design[0], 500, 1e-9);
  EXPECT_NEAR(w.design[1], 300, 1e-9);
}

TEST_F(PileBearing, AdjacentSiteAfterPrecastSlot) {
  // A precast slot clears the point's reduction for itself; a cast-in-place slot tried after
  // it on the same work record takes the list's 20 % again.
  list().adjacent_pct = 20;
  list().formula_variant = 1;
  list().rows[0][0].diameter = 400;
  PilePointWork w = point(2);
  w.length = 40;
  w.formula_variant = 1;
  w.adjacent_flag = w.adjacent_site = 1;
  w.adjacent_pct = 20;
  kind(1);
  ASSERT_EQ(pile_row_setup(0, 0, w), 0);
  w.ra[0] = 80;
  w.ra[1] = 160;
  pile_design_capacity(0, 0, w, 0);
  EXPECT_EQ(w.adjacent_pct, 0);
  EXPECT_EQ(w.adjacent_flag, 0);

  kind(5);
  list().rows[0][0].diameter = 1.0f;
  entry().num[kPmFc] = 240;
  row_item(0, kRowDiameter) = 1.0f;
  // Takes the record by value, so w keeps the state the precast slot left, with flag and
  // percentage cleared, and both calls below start from it. Only adjacent_site differs between
  // them, which makes 0.8 the expected ratio.
  auto cast_design = [&](PilePointWork v) {
    EXPECT_EQ(pile_row_setup(0, 0, v), 0);
    v.ra[0] = 500;
    v.ra[1] = 1000;
    pile_design_capacity(0, 0, v, 0);
    return v;
  };
  const PilePointWork reduced = cast_design(w);
  EXPECT_EQ(reduced.adjacent_flag, 1);
  EXPECT_EQ(reduced.adjacent_pct, 20);
  w.adjacent_site = 0;
  const PilePointWork plain = cast_design(w);
  EXPECT_EQ(plain.adjacent_pct, 0);
  EXPECT_GT(plain.design[0], 0);
  EXPECT_NEAR(reduced.design[0], 0.8 * plain.design[0], 1e-9);
  EXPECT_NEAR(reduced.design[1], 0.8 * plain.design[1], 1e-9);
}

}  // namespace
