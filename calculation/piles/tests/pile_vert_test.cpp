// Vertical bearing design: the footing of a pile arrangement, the worked point through the
// whole step with its two result tables, the order of the row and count search, and the
// points the step cannot design.
#include "calculation/piles/pile_vert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "calculation/driver/testing/calc_test_fixture.h"
#include "calculation/foundations/kiso_workset.h"
#include "calculation/piles/pile_steps.h"
#include "common/tables/ftftin.h"

namespace {

using calc_test::read_table;

TEST(PileFooting, SizeByArrangement) {
  struct Case {
    int n;
    double x, y;
  } cases[] = {{1, 0.8, 0.8},       {2, 1.8, 0.8},       {3, 2.8, 0.8}, {4, 1.8, 1.8},
               {5, 2.2142, 2.2142}, {6, 2.8, 1.8},       {7, 3.6284, 2.2142}, {8, 3.6284, 2.2142},
               {9, 2.8, 2.8},       {0, 0, 0},           {10, 0, 0}};
  for (const Case& c : cases) {
    double x = -1, y = -1;
    pile_footing_size(c.n, 2.5, 1.0, 0.4, x, y);
    EXPECT_NEAR(x, c.x, 5e-5) << c.n;
    EXPECT_NEAR(y, c.y, 5e-5) << c.n;
  }
  // Absolute lengths: spacing 1.2 m, edge distance 0.5 m, so e = 1.0 + D.
  double x = 0, y = 0;
  pile_footing_size(1, -1.2, -0.5, 0.4, x, y);
  EXPECT_NEAR(x, 1.4, 1e-12);
  pile_footing_size(2, -1.2, -0.5, 0.4, x, y);
  EXPECT_NEAR(x, 2.6, 1e-12);
  EXPECT_NEAR(y, 1.4, 1e-12);
}

class PileVert : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    zcmft_reset();
    pile_vert_reset();
    zcmft.points = 1;
    zcmft.outp.resize(1);
    zcmft.skihon.resize(1);
    zcmft.verp.resize(1);
    zcmft.dan.resize(1);
    zcmft.kyopi.resize(1);
    zcmft.plst.resize(1);
    zcmft.pmas2.resize(kPileGuidelines);
    zcmft.pmas2[0].guideline_no = 1;
    zcmft.pmas2[0].pile_types[0].pile_type_no = 1;  // PHC driven

    FtoutpRecord& p = point();
    p.n_long = 120;
    p.seismic1[0] = 40;
    p.seismic1[1] = 30;
    p.area_load = 1;
    p.depth_df = 1.5;
    p.unit_weight = 2;
    p.pile_list = 1;
    p.pile_point = 1;

    FtpilRecord& l = list();
    l.guideline = 1;
    l.type_no[0] = 1;
    l.entry_no[0] = 1;
    l.length = 10;
    row(0, 50, 100);
  }
  void TearDown() override {
    zcmft_reset();
    CalcTest::TearDown();
  }
  FtoutpRecord& point() { return zcmft.outp[0]; }
  FtpilRecord& list() { return zcmft.plst[0]; }
  // Size row r of slot 0 with D 400 mm and the given capacities per pile.
  void row(int r, float long_term, float short_term) {
    FtpilSizeRow& s = list().rows[0][r];
    s.diameter = 400;
    s.given_long = long_term;
    s.given_short = short_term;
    s.spacing = 2.5;
    s.edge = 1.0;
  }
  void fix_count(int16_t n) {
    zcmft.pind.resize(1);
    zcmft.pind[0].pile_count = n;
    point().pile_count_list = 1;
  }
  const std::vector<std::pair<int, int>>& trials() { return pile_vert_state().trials; }
};

TEST_F(PileVert, WorkedPointThroughTheStep) {
  ASSERT_EQ(pile_vert_main(0), 0);
  const std::vector<std::pair<int, int>> expected = {{1, 0}, {2, 0}, {3, 0}};
  EXPECT_EQ(trials(), expected);
  EXPECT_EQ(point().skihon_rec, 1);

  const auto sk = read_table<SKihonRecord>(F_S_KIHON);
  ASSERT_EQ(sk.size(), 1u);
  const SKihonRecord& r = sk[0];
  EXPECT_EQ(r.pile_count[0], 3);
  EXPECT_EQ(r.row[0], 1);
  EXPECT_EQ(r.pile_list, 1);
  EXPECT_EQ(r.done, 1);
  EXPECT_EQ(r.formula_kind[0], 1);
  EXPECT_NEAR(r.n_long, 120, 1e-4);
  EXPECT_NEAR(r.dx[1], -40, 1e-4);
  EXPECT_NEAR(r.dy[1], -30, 1e-4);
  // The chosen cap of 3 piles: e = 2 x 0.4, b = 2.5 x 0.4; (0.8 + 2 x 1.0) x 0.8 = 2.24 m2 at
  // 1.5 x 2 + 1 = 4 t/m2: W = 8.96 t (the 1-pile cap tried first weighs 2.56 t; the 2-pile cap
  // 5.76 t, with which 2 piles of 50 t do not carry 125.76 t).
  EXPECT_NEAR(r.design_long[0], 128.96, 1e-4);
  EXPECT_NEAR(r.seismic[0][0], 168.96, 1e-4);
  EXPECT_NEAR(r.seismic[0][1], 88.96, 1e-4);
  EXPECT_NEAR(r.capacity[0][0], 150, 1e-4);
  EXPECT_NEAR(r.capacity[0][1], 300, 1e-4);
  EXPECT_NEAR(r.ratio[0][0], 0.85973, 5e-6);
  EXPECT_NEAR(r.ratio[0][1], 0.56320, 5e-6);
  EXPECT_NEAR(r.weight[0], 8.96, 1e-5);
  EXPECT_NEAR(r.diameter[0], 400, 1e-4);
  // Slots the list does not have stay empty.
  EXPECT_EQ(r.pile_count[1], 0);
  EXPECT_EQ(r.capacity[2][0], 0);

  const auto verp = read_table<FtverpRecord>(F_FTVERP);
  ASSERT_EQ(verp.size(), 1u);
  EXPECT_NEAR(verp[0].design[0], 490.3325, 1e-3);
  EXPECT_NEAR(verp[0].design[1], 980.665, 1e-3);
  EXPECT_EQ(verp[0].pile_count, 3);
  EXPECT_EQ(verp[0].row, 1);
  EXPECT_EQ(verp[0].slot_count, 1);
  EXPECT_EQ(verp[0].tip_depth_cm, 1150);
  EXPECT_NEAR(verp[0].weight, 8.96 * 9.80665, 1e-3);
  EXPECT_EQ(zcmft.dan[0].bytes[1], 1);

  EXPECT_NE(log().find("af_writ( F_S_KIHON,   0,   1, zcmft.skihon )"), std::string::npos);
  EXPECT_NE(log().find("af_writ( F_FTVERP,    0,   1, zcmft.verp )"), std::string::npos);
}

TEST_F(PileVert, NegativeIncrementsAndFootingList) {
  point().seismic2[0] = -25;      // used: above 0.0001
  point().seismic2[1] = 0.00005;  // not used: the negated positive increment
  ASSERT_EQ(pile_vert_main(0), 0);
  SKihonRecord& r = zcmft.skihon[0];
  EXPECT_NEAR(r.dx[1], -25, 1e-5);
  EXPECT_NEAR(r.dy[1], -30, 1e-5);

  // With a footing list the plan is the footing's: 2 m x 1.5 m, W = 3 * (1 + 1.5 * 2) = 12 t.
  KslistRecord ks{};
  ks.footing_list = 1;
  calc_test::write_table(F_KSLIST, std::vector<KslistRecord>{ks});
  FtftinRecord ft{};
  ft.length_x = 2;
  ft.length_y = 1.5;
  calc_test::write_table(F_FTFTIN, std::vector<FtftinRecord>{ft});
  point().kslist_rec = 1;
  ASSERT_EQ(pile_vert_main(0), 0);
  EXPECT_NEAR(zcmft.skihon[0].weight[0], 12, 1e-5);
  EXPECT_NEAR(zcmft.skihon[0].design_long[0], 132, 1e-4);

  // A footing list naming no footing record: the point is not recorded, and the run log and
  // the error list name the list and the number it names.
  ks.footing_list = 2;
  calc_test::write_table(F_KSLIST, std::vector<KslistRecord>{ks});
  EXPECT_EQ(pile_vert_main(0), -1);
  EXPECT_EQ(point().skihon_rec, 0);
  EXPECT_EQ(wfc_rcnt(F_S_KIHON), 0);
  EXPECT_EQ(wfc_rcnt(F_FTVERP), 0);
  EXPECT_NE(log().find("基礎荷重集中リスト[  1]：フーチングリスト[  2]がありません（この基礎点は計算していません）"),
            std::string::npos)
      << log();
  EXPECT_EQ(errors(),
            "4105 フーチングリストがありません（この基礎点のフーチング・杭は計算していません）\t"
            "基礎荷重集中リスト[1] フーチングリスト[2]\r\n");
}

// A load-concentration list naming pile list 7 of one: no piles to design. The point keeps
// its load on its row of the pile count, with no capacity (NG), never a load of 0.0 that would
// leave the load carried by nothing on the page; the run log and the error list name both lists.
TEST_F(PileVert, AMissingPileListKeepsItsLoadAndIsNamed) {
  KslistRecord ks{};
  ks.footing_list = 1;
  calc_test::write_table(F_KSLIST, std::vector<KslistRecord>{ks, ks});
  FtftinRecord ft{};
  ft.length_x = ft.length_y = 1;
  calc_test::write_table(F_FTFTIN, std::vector<FtftinRecord>{ft});
  point().pile_list = 7;
  point().kslist_rec = 2;
  ASSERT_EQ(pile_vert_main(0), 0);
  const auto sk = read_table<SKihonRecord>(F_S_KIHON);
  ASSERT_EQ(sk.size(), 1u);
  EXPECT_NEAR(sk[0].n_long, 120, 1e-4);
  EXPECT_NEAR(sk[0].dx[0], 40, 1e-4);
  EXPECT_NEAR(sk[0].dy[1], -30, 1e-4);
  EXPECT_EQ(sk[0].pile_count[0], 0);
  EXPECT_EQ(sk[0].capacity[0][0], 0.0f);
  EXPECT_NE(log().find("基礎荷重集中リスト[  2]：杭リスト[  7]がありません（この基礎点は計算していません）"), std::string::npos)
      << log();
  EXPECT_EQ(errors(), "4104 杭リストがありません（この基礎点の杭は計算していません）\t基礎荷重集中リスト[2] 杭リスト[7]\r\n");
}

TEST_F(PileVert, SearchOrder) {
  for (int r = 1; r < kFtpilRows; ++r) row(r, 50, 100);

  // A fixed count and a fixed row: one computation, pass or fail.
  fix_count(4);
  list().fixed_row[0] = 3;
  point().n_long = 1000;
  pile_vert_main(0);
  EXPECT_EQ(trials(), (std::vector<std::pair<int, int>>{{4, 2}}));
  EXPECT_EQ(zcmft.skihon[0].pile_count[0], 4);
  EXPECT_EQ(zcmft.skihon[0].row[0], 3);

  // A designed count without a fixed row: every row at 1 pile, then row 1 at 2 piles.
  pile_vert_reset();
  zcmft.pind.clear();
  list().fixed_row[0] = 0;
  point().n_long = 80;
  pile_vert_main(0);
  std::vector<std::pair<int, int>> expected;
  for (int q = 0; q < 10; ++q) expected.emplace_back(1, q);
  expected.emplace_back(2, 0);
  EXPECT_EQ(trials(), expected);
  EXPECT_EQ(zcmft.skihon[0].pile_count[0], 2);
  EXPECT_EQ(zcmft.skihon[0].row[0], 1);

  // A fixed row that nothing satisfies: recorded with 9 piles and that row.
  pile_vert_reset();
  list().fixed_row[0] = 2;
  point().n_long = 1000;
  pile_vert_main(0);
  ASSERT_EQ(trials().size(), 10u);
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(trials()[static_cast<size_t>(n - 1)], std::make_pair(n, 1));
  EXPECT_EQ(trials().back(), std::make_pair(9, 1));
  EXPECT_EQ(zcmft.skihon[0].pile_count[0], 9);
  EXPECT_EQ(zcmft.skihon[0].row[0], 2);
  EXPECT_NEAR(zcmft.skihon[0].capacity[0][0], 450, 1e-4);

  // Every row searched at 9 piles without success: the last candidate is row 10 with 9 piles.
  pile_vert_reset();
  list().fixed_row[0] = 0;
  pile_vert_main(0);
  EXPECT_EQ(trials().size(), 90u);
  EXPECT_EQ(zcmft.skihon[0].pile_count[0], 9);
  EXPECT_EQ(zcmft.skihon[0].row[0], 10);
}

TEST_F(PileVert, SlotsWithoutUsableRow) {
  // The first row empty: no piles, no capacity, row 0, for a designed and a fixed count.
  list().rows[0][0] = FtpilSizeRow{};
  for (int16_t fixed : {int16_t{0}, int16_t{3}}) {
    pile_vert_reset();
    if (fixed) fix_count(fixed);
    ASSERT_EQ(pile_vert_main(0), 0);
    const SKihonRecord& r = zcmft.skihon[0];
    EXPECT_EQ(r.pile_count[0], 0) << fixed;
    EXPECT_EQ(r.row[0], 0) << fixed;
    EXPECT_EQ(r.capacity[0][0], 0) << fixed;
    EXPECT_EQ(r.ratio[0][0], 0) << fixed;
    EXPECT_TRUE(trials().empty());
  }

  // One row that never carries the load: the count passes 9 before another row is found.
  pile_vert_reset();
  zcmft.pind.clear();
  point().pile_count_list = 0;
  row(0, 1, 2);
  pile_vert_main(0);
  EXPECT_EQ(trials().size(), 9u);
  EXPECT_EQ(zcmft.skihon[0].pile_count[0], 0);
  EXPECT_EQ(zcmft.verp[0].design[0], 0);

  // A fixed row without a size shows that row with no piles, for a fixed and a designed
  // count; the row before it is never tried in its place.
  row(1, 50, 100);
  list().fixed_row[0] = 3;
  for (int16_t fixed : {int16_t{4}, int16_t{0}}) {
    pile_vert_reset();
    zcmft.pind.clear();
    point().pile_count_list = 0;
    if (fixed) fix_count(fixed);
    pile_vert_main(0);
    EXPECT_TRUE(trials().empty()) << fixed;
    EXPECT_EQ(zcmft.skihon[0].row[0], 3) << fixed;
    EXPECT_EQ(zcmft.skihon[0].pile_count[0], 0) << fixed;
    EXPECT_EQ(zcmft.skihon[0].capacity[0][0], 0) << fixed;
  }
  zcmft.pind.clear();
  point().pile_count_list = 0;
  list().rows[0][1] = FtpilSizeRow{};
  list().fixed_row[0] = 0;

  // A fixed row beyond the ten rows is searched instead, with a run-log line.
  pile_vert_reset();
  row(0, 50, 100);
  list().fixed_row[0] = 11;
  pile_vert_main(0);
  EXPECT_EQ(zcmft.skihon[0].pile_count[0], 3);
  EXPECT_NE(log().find("pile list 1: fixed row 11 of kind 1 is not a row"), std::string::npos);
}

TEST_F(PileVert, PointsWithoutPileList) {
  // Pile list 0 or beyond the lists: no slots, but a result number and zero records.
  zcmft.outp.resize(3);
  zcmft.skihon.resize(3);
  zcmft.verp.resize(3);
  zcmft.dan.resize(3);
  zcmft.points = 3;
  zcmft.outp[1] = point();
  zcmft.outp[1].pile_list = 0;
  zcmft.outp[2] = point();
  zcmft.outp[2].pile_list = 2;
  ASSERT_EQ(pile_vert_main(0), 0);
  EXPECT_EQ(zcmft.outp[1].skihon_rec, 2);
  EXPECT_EQ(zcmft.outp[2].skihon_rec, 3);
  const auto sk = read_table<SKihonRecord>(F_S_KIHON);
  ASSERT_EQ(sk.size(), 3u);
  EXPECT_EQ(sk[0].pile_count[0], 3);
  for (int i : {1, 2}) {
    EXPECT_EQ(sk[static_cast<size_t>(i)].pile_count[0], 0);
    EXPECT_EQ(sk[static_cast<size_t>(i)].done, 0);
  }

  // A point that is not a pile point is passed over.
  zcmft.outp[0].pile_point = 0;
  zcmft.outp[0].skihon_rec = 7;
  pile_vert_main(0);
  EXPECT_EQ(zcmft.outp[0].skihon_rec, 7);
  EXPECT_EQ(zcmft.outp[1].skihon_rec, 1);
  EXPECT_EQ(wfc_rcnt(F_S_KIHON), 2);
}

TEST_F(PileVert, SlotWithoutCapacityIsNamed) {
  // The new user's pile: the master entry chosen holds no pile kind, the list's row D 300 mm
  // with 300 / 600 kN typed in, two piles fixed. Without a kind the design computes no
  // capacity (the typed ones stand only with the reductions of a kind): 0 t long and short,
  // whose ratio of 0 is no check. The run log and the error list say which slot and why.
  zcmft.pmas2[0].pile_types[0].pile_type_no = 0;
  list().rows[0][0].diameter = 300;
  list().rows[0][0].given_long = 300 / 9.80665f;
  list().rows[0][0].given_short = 600 / 9.80665f;
  fix_count(2);
  point().line = 1;
  point().position = 2;
  ASSERT_EQ(pile_vert_main(0), 0);
  const auto sk = read_table<SKihonRecord>(F_S_KIHON);
  ASSERT_EQ(sk.size(), 1u);
  EXPECT_EQ(sk[0].formula_kind[0], 0);
  EXPECT_EQ(sk[0].capacity[0][0], 0);
  EXPECT_EQ(sk[0].capacity[0][1], 0);
  EXPECT_NE(log().find("Y[  1] X[  2] 杭リスト[  1] 杭種[1] ( NG ) 支持力なし：杭マスターの指定に杭種がない"), std::string::npos)
      << log();
  EXPECT_EQ(errors(), "4102 杭の支持力が求まりません（杭マスターの杭種・杭径の値がありません）\t杭リスト[1] 杭種[1] 杭マスター番号[1]\r\n");

  // With the kind the typed capacities stand (2 x 300 kN less the 0 % single-pile reduction):
  // no slot without capacity is named; the two piles given are too few for the load, which
  // the error list names instead.
  zcmft.pmas2[0].pile_types[0].pile_type_no = 1;
  wfc_clear_errors();
  const size_t named = log().find("支持力なし");
  ASSERT_EQ(pile_vert_main(0), 0);
  EXPECT_NEAR(read_table<SKihonRecord>(F_S_KIHON)[0].capacity[0][0], 600 / 9.80665, 1e-3);
  EXPECT_EQ(log().find("支持力なし", named + 1), std::string::npos);
  EXPECT_EQ(errors().find("4102"), std::string::npos) << errors();
}

TEST_F(PileVert, GivenCountTooSmallForItsLoadIsNamed) {
  // Two piles of 50 t given for 120 t on a cap of 5.76 t: the long term takes 125.76 / 100 =
  // 1.26 of the capacity (the short term 165.76 / 200 = 0.83). The count stands as given; the
  // run log and the error list name the point. Three piles carry it, and nothing is named.
  struct Case {
    int16_t count;
    const char* line;  // nullptr: no line
    const char* error;
  } cases[] = {{2, "Y[  1] X[  2] 杭リスト[  1] 杭種[1] ( NG ) 支持力不足：杭2本 長期 1.26 短期 0.83",
                "4103 杭の支持力が不足します（指定の杭本数が荷重に足りません）\t杭リスト[1] 杭種[1] 杭2本\r\n"},
               {3, nullptr, ""}};
  point().line = 1;
  point().position = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    fix_count(c.count);
    const size_t from = log().size();
    ASSERT_EQ(pile_vert_main(0), 0);
    EXPECT_EQ(zcmft.skihon[0].pile_count[0], c.count);
    const std::string lines = log().substr(from);
    if (c.line)
      EXPECT_NE(lines.find(c.line), std::string::npos) << lines;
    else
      EXPECT_EQ(lines.find("支持力不足"), std::string::npos) << lines;
    EXPECT_EQ(errors(), c.error);
    wfc_clear_errors();
  }
}

TEST_F(PileVert, MasterCopy) {
  zcmft.pmas2[3].guideline_no = 4;
  zcmft.pmas.clear();
  pile_master_copy();
  ASSERT_EQ(zcmft.pmas.size(), static_cast<size_t>(kPileGuidelines));
  EXPECT_EQ(zcmft.pmas[3].guideline_no, 4);
  EXPECT_EQ(std::memcmp(zcmft.pmas.data(), zcmft.pmas2.data(), sizeof(PileMasterRecord) * kPileGuidelines), 0);
}

}  // namespace
