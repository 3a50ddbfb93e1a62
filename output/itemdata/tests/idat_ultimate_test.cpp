// Calculation result items of the ultimate lateral strength: the wall and girder mechanisms
// with their owners, the bond check of the girders, the storeys and the frame lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/tables/ckw_kai.h"
#include "common/tables/ckw_pcg.h"
#include "common/tables/ckw_pcw.h"
#include "common/tables/hosf.h"
#include "common/tables/kw_gdaw.h"
#include "output/itemdata/idat_summary.h"
#include "output/itemdata/tests/idat_fixture.h"
#include "output/report/itm_engine.h"

namespace {

using idat_test::IdatTest;

constexpr int kRowWalls = 110, kRowGirders = 111, kRowStoreys = 114, kRowLines = 115, kRowWork = 118, kRowBond = 123,
              kRowOverturning = 204, kRowResisting = 205, kRowBeamMoments = 206, kRowFeet = 207;

// The three-storey building of the fixture; one wall group whose elements name the mechanism
// records.
class UltimateTest : public IdatTest {
 protected:
  void SetUp() override {
    IdatTest::SetUp();
    write_three_storey_building();
    write(F_WTJT, std::vector<Wtjt>{{3, 1, 0, 0, {}}, {5, 1, 0, 0, {}}});
  }
  void TearDown() override {
    outp_grid_reset();
    IdatTest::TearDown();
  }
  // Elements of one group: kind and mechanism record of each; every element spans X1 - X2
  // (joint 0) but the ones marked wide span X1 - X3 (joints 0 and 1).
  void group(const std::vector<std::pair<uint8_t, int32_t>>& elements, int wide = -1) {
    std::vector<WtElm> e(elements.size());
    for (size_t i = 0; i < e.size(); ++i) {
      e[i].kind = elements[i].first;
      e[i].ultimate_record = elements[i].second;
      e[i].joint_count = static_cast<int16_t>(static_cast<int>(i) == wide ? 2 : 1);
    }
    write(F_WT_ELM, e);
    write(F_WT_CTL, std::vector<WtCtl>{{0, 0, 1, 0, 0, 0, 0, {}},
                                       {0, 0, 1, 0, 1, static_cast<int16_t>(e.size() - 1), 0, {}}});
  }
  static CkwPcw wall(const char* name, int16_t kai) {
    CkwPcw r{};
    std::snprintf(r.name, sizeof r.name, "%s", name);
    r.kai = kai;
    return r;
  }
  static CkwPcg girder(const char* name, int16_t kai) {
    CkwPcg r{};
    std::snprintf(r.name, sizeof r.name, "%s", name);
    r.kai = kai;
    return r;
  }
};

TEST_F(UltimateTest, WallsListTheRecordsTheirFirstWallElementOwns) {
  CkwPcw a = wall("W1", 2), beam_only = wall("W2", 2), empty = wall("", 2), b = wall("W3", 1);
  a.bar_counts[0][0] = 4;
  a.bar_sizes[0][0] = 13;
  a.qsu[0] = a.qmc[0] = 150;
  a.qsu[2] = 99;
  a.qmc[1] = 100;
  a.nlk[0] = 10;
  a.nlk[1] = 2.5f;
  a.t[0] = 180;
  write(F_CKW_PCW, std::vector<CkwPcw>{a, beam_only, empty, b});
  // Record 0 named twice, first by the wide element; record 1 only by a beam element.
  group({{kWtElmWall, 0}, {kWtElmWall, 0}, {kWtElmGirder, 1}, {kWtElmWall, 3}, {kWtElmWall, 2}}, 0);
  ASSERT_EQ(build(kRowWalls), 0);
  ASSERT_EQ(lines(kRowWalls), 2);
  EXPECT_EQ(text(kRowWalls, 2, 0), "X1 - X3");
  EXPECT_EQ(text(kRowWalls, 1, 0), "S2");  // WKAI record N - kai + 1
  EXPECT_EQ(text(kRowWalls, 6, 0), " 4-D13");
  EXPECT_EQ(text(kRowWalls, 16, 0), "Ｏ Ｋ");
  EXPECT_EQ(text(kRowWalls, 30, 0), "Ｎ Ｇ");
  EXPECT_EQ(shorts(kRowWalls, 3, 0), 180);
  EXPECT_FLOAT_EQ(reals(kRowWalls, 5, 0), 12.5f);
  EXPECT_EQ(text(kRowWalls, 0, 1), "Y1");
  EXPECT_EQ(text(kRowWalls, 1, 1), "S3");

  // 306 and 314: the first storey above the basements of WEBASE; 316 that of RCNT.
  Webase settings{};
  write(F_WEBASE, settings);
  outp_grid().rcnt.basement = 0;
  for (int row : {kRowWork, kRowResisting, kRowFeet}) {
    ASSERT_EQ(build(row, 4), 0) << row;
    ASSERT_EQ(lines(row), 1) << row;
    EXPECT_EQ(text(row, 2), "X1 - X2") << row;  // record 3
  }
  settings.basement = 1;
  write(F_WEBASE, settings);
  outp_grid().rcnt.basement = 1;
  for (int row : {kRowWork, kRowResisting, kRowFeet}) {
    ASSERT_EQ(build(row, 4), 0) << row;
    EXPECT_EQ(lines(row), 1) << row;
    EXPECT_EQ(text(row, 2), "X1 - X3") << row;  // record 0
  }
  EXPECT_TRUE(idat_state().dropped.empty());

  // A failed read ends 306 with -1; 152 goes on.
  ASSERT_EQ(build(kRowWork, 6), -1);
  ASSERT_EQ(build(kRowWalls, 6), 0);
}

// The strength table says how Ds was set and names each wall whose shear strength falls below
// the shear of its mechanism, as the ultimate-strength step counts it (the summary's NG).
TEST_F(UltimateTest, StrengthTableNamesTheWallsFailingInShearAndHowDsWasSet) {
  CkwPcw a = wall("W1", 2), b = wall("W3", 1);
  a.qsu[0] = a.qmc[0] = 150;  // loading 0 holds
  a.qsu[2] = 99;              // loading 1 fails
  a.qmc[1] = 100;
  b.qsu[0] = b.qsu[2] = 300;
  b.qmc[0] = b.qmc[1] = 200;
  write(F_CKW_PCW, std::vector<CkwPcw>{a, b});
  group({{kWtElmWall, 0}, {kWtElmWall, 1}}, 0);
  for (float ds : {0.0f, 0.55f}) {
    Hosf h{};
    h.ds = ds;
    write(F_HOSF, h);
    std::memset(itw_row(kRowStoreys)->page_image, ' ', sizeof itw_row(kRowStoreys)->page_image);
    ASSERT_EQ(idat_summary_into_page(kRowStoreys), 0);
    const std::string how(itw_row(kRowStoreys)->page_image[3]);
    const std::string walls(itw_row(kRowStoreys)->page_image[4]);
    EXPECT_NE(how.find(ds == 0.0f ? "Ds : 各階 0.50 （計算条件に値がなく既定値" : "Ds : 各階 0.55 （保有水平耐力の計算条件で与えた値"),
              std::string::npos)
        << how;
    EXPECT_EQ(walls, " せん断破壊する耐力壁 : X Y1 S2 X1 - X3 (Qsu 99.0 < Qmc 100.0)");
  }
  write(F_CKW_PCW, std::vector<CkwPcw>{b});
  group({{kWtElmWall, 0}});
  ASSERT_EQ(idat_summary_into_page(kRowStoreys), 0);
  EXPECT_EQ(std::string(itw_row(kRowStoreys)->page_image[4]), " せん断破壊する耐力壁 : なし");
}

TEST_F(UltimateTest, GirdersShowTheirBarsStirrupsAndJudgements) {
  CkwPcg g = girder("G1", 2);
  g.clear_span = 1234;
  g.bar_size[0] = 16;
  g.bar_size[1] = 13;
  g.bar_counts[0][0][0] = 3;
  g.bar_counts[2][0][0] = 3;
  g.bar_counts[2][0][1] = 2;
  g.han[1] = 2;
  g.stirrup_legs[1] = 2;
  g.stirrup_size = 10;
  g.pitch[1] = 20;
  g.effective_depth[1] = 545;
  write(F_CKW_PCG, std::vector<CkwPcg>{g, girder("G2", 2)});
  group({{kWtElmWall, 0}, {kWtElmGirder, 0}, {kWtElmWall, 1}});  // G2 is owned by a wall only
  for (int row : {kRowGirders, kRowBeamMoments}) {
    ASSERT_EQ(build(row, 2), 0);
    ASSERT_EQ(lines(row), 1) << row;
    EXPECT_FLOAT_EQ(reals(row, 4), 1.23f);
    EXPECT_FLOAT_EQ(reals(row, 3), 54.5f);
    EXPECT_EQ(text(row, 1), "L1");  // WKAI record N - kai
    EXPECT_EQ(text(row, 6), "3D16");
    EXPECT_EQ(text(row, 11), "2D10@20");
  }
  EXPECT_EQ(text(kRowGirders, 21), "ＯＫ");
  EXPECT_EQ(text(kRowGirders, 22), "ＮＧ");
  EXPECT_EQ(text(kRowGirders, 26), "3D16,2D13");
  EXPECT_EQ(text(kRowGirders, 23), "X1 - X2");
  EXPECT_EQ(text(kRowBeamMoments, 19), "ＮＧ");
  EXPECT_EQ(text(kRowBeamMoments, 23), "3D16,2D13");
  EXPECT_TRUE(idat_state().dropped.empty());
}

TEST_F(UltimateTest, BondRowsFollowTheSecondLayers) {
  CkwPcg g = girder("G1", 2);
  g.clear_span = 1234;
  g.width[1] = 180;
  g.depth[1] = 600;
  for (int i = 0; i < kPcgBondEntries; ++i) {
    g.bond_sigma[i] = 29599.9f;
    g.bond_K[i] = 2;
    g.bond_fb[i] = 1.5f;
  }
  g.bond_ng[7] = 1;
  write(F_CKW_PCG, g);
  KwGdaw check{};
  check.second_layer[1][1] = 1;  // only the centre bottom has a second layer
  write(F_KW_GDAW, std::vector<KwGdaw>{KwGdaw{}, check});
  group({{kWtElmWall, 5}, {kWtElmGirder, 0}});
  WtElm beam;
  ASSERT_NE(wfc_read(F_WT_ELM, 1, 1, &beam), -1);
  beam.check_record = 1;
  write(F_WT_ELM, beam, 1);
  ASSERT_EQ(build(kRowBond, 12), 0);
  ASSERT_EQ(lines(kRowBond), 7);
  EXPECT_EQ(text(kRowBond, 4, 4), "中央部");
  EXPECT_EQ(text(kRowBond, 5, 4), "下端２段目");
  EXPECT_EQ(text(kRowBond, 16, 4), "ＮＧ");
  EXPECT_EQ(text(kRowBond, 16, 3), "ＯＫ");
  EXPECT_EQ(text(kRowBond, 0, 0), "Y1");
  EXPECT_EQ(text(kRowBond, 1, 0), "L1");
  EXPECT_EQ(text(kRowBond, 2, 0), "180");
  EXPECT_EQ(text(kRowBond, 3, 0), "1.23");
  EXPECT_EQ(text(kRowBond, 1, 1), "X1 - X2");
  EXPECT_EQ(text(kRowBond, 2, 1), "600");
  for (int n = 2; n < 7; ++n)
    for (int f = 0; f < 4; ++f) EXPECT_EQ(text(kRowBond, f, n), "") << n << " " << f;
  EXPECT_EQ(shorts(kRowBond, 7), 295);
  EXPECT_FLOAT_EQ(reals(kRowBond, 14), 3.0f);
  EXPECT_TRUE(idat_state().dropped.empty());
}

TEST_F(UltimateTest, StoreysFromTheTopPerDirection) {
  std::vector<CkwKai> records(4);
  const int16_t storey[4] = {0, 2, 1, 2};
  for (int i = 0; i < 4; ++i) {
    CkwKai& r = records[static_cast<size_t>(i)];
    r.kai = storey[i];
    r.Qun[0][0] = r.Qun[1][0] = 100;
    r.Qu[0][0] = 100;  // exactly 1.0
    r.Qu[0][1] = 99.99;
    r.Ds[0] = 0.3 + 0.1 * i;
    r.Qud[0] = r.Qud[1] = 10;
    r.value160 = 3;
    r.factor[0] = r.factor[1] = 1;
    r.resisting[0][0] = 60;  // the X sum over four storeys: 15 x 4
    r.resisting[0][1] = 61;
    r.resisting[1][0] = 1;
  }
  write(F_CKW_KAI, records);
  ASSERT_EQ(build(kRowStoreys, 8), 0);
  ASSERT_EQ(lines(kRowStoreys), 8);
  const char* order[4] = {"0.40", "0.60", "0.50", "0.30"};  // storeys 2, 2, 1, 0: table order within one
  for (int n = 0; n < 8; ++n) {
    EXPECT_EQ(text(kRowStoreys, 0, n), n < 4 ? "X" : "Y");
    if (n < 4) {
      EXPECT_EQ(text(kRowStoreys, 6, n), order[n]);
    }
  }
  EXPECT_EQ(text(kRowStoreys, 2, 0), "S1");  // WKAI record N - kai
  EXPECT_EQ(text(kRowStoreys, 14), "ＯＫ");
  EXPECT_EQ(text(kRowStoreys, 15), "ＮＧ");
  EXPECT_FLOAT_EQ(reals(kRowStoreys, 12), 1.0f);

  ASSERT_EQ(build(kRowOverturning, 8), 0);
  ASSERT_EQ(lines(kRowOverturning), 8);
  for (int n = 0; n < 8; ++n) {
    const bool last = n == 3 || n == 7;
    EXPECT_FLOAT_EQ(reals(kRowOverturning, 10, n), 15.0f * (n % 4 + 1)) << n;
    if (!last) {
      EXPECT_EQ(text(kRowOverturning, 11, n), "        ");
      EXPECT_EQ(text(kRowOverturning, 14, n), "    ");
    }
  }
  EXPECT_EQ(text(kRowOverturning, 11, 3), "    60.0");
  EXPECT_EQ(text(kRowOverturning, 13, 3), "ＮＧ");  // a sum equal to the resisting value
  EXPECT_EQ(text(kRowOverturning, 14, 3), "ＯＫ");
  EXPECT_EQ(text(kRowOverturning, 12, 7), "     0.0");
  EXPECT_TRUE(idat_state().dropped.empty());

  // One record: the resisting values on both rows; a storey outside the building: no row.
  records[3].kai = 5;
  write(F_CKW_KAI, std::vector<CkwKai>{records[0], records[3]});
  ASSERT_EQ(build(kRowOverturning, 4), 0);
  ASSERT_EQ(lines(kRowOverturning), 2);
  EXPECT_EQ(text(kRowOverturning, 11, 0), "    60.0");
  EXPECT_EQ(text(kRowOverturning, 11, 1), "     1.0");
  EXPECT_EQ(text(kRowOverturning, 13, 0), "ＯＫ");
}

// A storey without a required strength is not judged: it shows no ratio and no verdict.
TEST_F(UltimateTest, StoreyWithoutRequiredStrengthShowsNoRatio) {
  CkwKai r{};
  r.kai = 0;
  r.Qu[0][0] = 50;  // over Qun 0: no ratio, not infinite
  r.Qu[0][1] = 0;   // 0 over 0: none either
  r.Qun[1][0] = 200;
  r.Qu[1][0] = 100;
  r.Qu[1][1] = 300;
  write(F_CKW_KAI, r);
  ASSERT_EQ(build(kRowStoreys, 2), 0);
  ASSERT_EQ(lines(kRowStoreys), 2);
  EXPECT_FLOAT_EQ(reals(kRowStoreys, 9, 0), 0.0f);
  EXPECT_FLOAT_EQ(reals(kRowStoreys, 10, 0), 50.0f);
  for (int f : {12, 13}) EXPECT_EQ(reals(kRowStoreys, f, 0), 0.0f) << f;
  for (int f : {14, 15}) EXPECT_EQ(text(kRowStoreys, f, 0), "    ") << f;
  EXPECT_FLOAT_EQ(reals(kRowStoreys, 12, 1), 0.5f);
  EXPECT_FLOAT_EQ(reals(kRowStoreys, 13, 1), 1.5f);
  EXPECT_EQ(text(kRowStoreys, 14, 1), "ＮＧ");
  EXPECT_EQ(text(kRowStoreys, 15, 1), "ＯＫ");
}

TEST_F(UltimateTest, FrameLinesByDirectionLineAndStoreyForBothLoadings) {
  auto line = [](int16_t hou, int16_t tri, int16_t kai) {
    CkwTr t{};
    t.hou = hou;
    t.tri = tri;
    t.kai = kai;
    t.Qu[0] = 100 * hou + 10 * tri + kai;
    t.Qu[1] = -t.Qu[0];
    return t;
  };
  write(F_CKW_TR, std::vector<CkwTr>{line(1, 0, 1), line(0, 1, 1), line(0, 0, 1), line(0, 1, 2), line(0, 2, 1),
                                     line(0, 0, 2)});
  ASSERT_EQ(build(kRowLines, 12), 0);
  ASSERT_EQ(lines(kRowLines), 10);  // the line beyond the one Y span is left out
  const float order[5] = {2, 1, 12, 11, 101};
  for (int n = 0; n < 10; ++n) {
    EXPECT_FLOAT_EQ(reals(kRowLines, 13, n), n < 5 ? order[n] : -order[n - 5]) << n;
    EXPECT_EQ(text(kRowLines, 0, n), n < 5 ? "L TO R" : "R TO L");
  }
  EXPECT_EQ(text(kRowLines, 2, 2), "Y2");
  EXPECT_EQ(text(kRowLines, 2, 4), "X1");
  EXPECT_EQ(text(kRowLines, 4, 0), "S1");  // WKAI record N - kai
  EXPECT_TRUE(idat_state().dropped.empty());
}

TEST_F(IdatTest, EveryTemplateOfTheUltimateStrengthTakesEveryWrite) {
  write_sample_project();
  write_sample_lists_and_results();
  write_sample_member_results();
  Webase settings{};
  write(F_WEBASE, settings);
  outp_grid().rcnt.basement = 0;
  const int rows[] = {110, 111, 114, 115, 118, 123, 204, 205, 206, 207};
  for (int row : rows) expect_every_write(row);
  outp_grid_reset();
}

}  // namespace
