// Calculation result items of the members and storeys: stiffness, eccentricity, storey drift,
// shear stress, end forces and shear reinforcement.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "common/platform/text.h"
#include "common/tables/kw_fog.h"
#include "common/tables/kw_gost.h"
#include "common/tables/kw_gou.h"
#include "common/tables/kw_gsepa.h"
#include "common/tables/kw_yoko.h"
#include "output/itemdata/tests/idat_fixture.h"

namespace {

using idat_test::IdatTest;

constexpr int kRowDrift = 86, kRowEccentricity = 87, kRowShearStress = 88, kRowYoko = 90, kRowTate = 91,
              kRowBeamStiffness = 93, kRowWallStiffness = 94, kRowBeamForces = 95, kRowWallForces = 96;

// The page image text of row from line, column on, up to its NUL.
std::string page_at(int row, int line, int column) { return std::string(itw_row(row)->page_image[line] + column); }

// The three-storey building of the fixture.
class MemberResultsTest : public IdatTest {
 protected:
  void SetUp() override {
    IdatTest::SetUp();
    write_three_storey_building();
  }
};

KwGost gost(const char* name, int16_t direction, int16_t line, int16_t storey) {
  KwGost g{};
  std::snprintf(g.name, sizeof g.name, "%s", name);
  g.direction = direction;
  g.line = line;
  g.storey = storey;
  return g;
}

TEST_F(MemberResultsTest, StiffnessByDirectionAndLineInRecordOrder) {
  KwGost a = gost("W1", 0, 1, 1);
  a.I = 0.0225f;
  a.I0 = 0.045f;
  a.A = 0.5f;
  a.A2 = 0.29f;  // 2900.0 only with the 0.001 added to 0.29 x 10,000
  a.width = 185;
  std::vector<KwGost> records = {gost("W9", 1, 0, 1), a, gost("W2", 0, 0, 2), gost("W3", 0, 1, 2),
                                 gost("W4", 0, 2, 1),  // line 2 lies beyond the one Y span
                                 gost("", 0, 0, 1)};
  write(F_KW_GOSTC, records);
  write(F_KW_GOSTG, records);
  for (int row : {kRowWallStiffness, kRowBeamStiffness}) {
    ASSERT_EQ(build(row), 0);
    ASSERT_EQ(lines(row), 4) << row;
    const char* order[4] = {"W2", "W1", "W3", "W9"};
    for (int n = 0; n < 4; ++n) EXPECT_EQ(text(row, 5, n), order[n]) << row;
    EXPECT_EQ(text(row, 0, 3), "Y");
    EXPECT_EQ(text(row, 2, 1), "Y2");
    EXPECT_EQ(text(row, 2, 3), "X1");
    EXPECT_FLOAT_EQ(reals(row, 6, 1), 18.5f);
    EXPECT_EQ(text(row, 10, 1), "2.250e+06");
    EXPECT_EQ(text(row, 11, 1), "4.500e+06");
    EXPECT_EQ(longs(row, 8, 1), 5000);
    EXPECT_EQ(longs(row, 9, 1), 2900);
  }
  // Storey 1 of N = 3: the wall's storey name of WKAI record 3, the beam's level name of record 2.
  EXPECT_EQ(text(kRowWallStiffness, 4, 1), "S3");
  EXPECT_EQ(text(kRowBeamStiffness, 4, 1), "L2");
  EXPECT_TRUE(idat_state().dropped.empty());
}

TEST_F(MemberResultsTest, EccentricityLeavesTheBasementOutInBothDirections) {
  std::vector<KwHen> records(4);
  const char* names[4] = {"B1", "1F", "2F", "X"};
  const int16_t storey[4] = {0, 1, 2, 9};  // storey 9 lies outside the building
  for (int i = 0; i < 4; ++i) {
    KwHen& r = records[static_cast<size_t>(i)];
    std::snprintf(r.NAME, sizeof r.NAME, "%s", names[i]);
    r.ZID = storey[i];
    r.G[1] = 1.5f;
    r.K[0] = r.K[1] = 1.0f;
    r.KR[0] = 123456.0f;
  }
  records[2].re_ng[1] = 1;
  write(F_KW_HEN, records);
  ASSERT_EQ(build(kRowEccentricity), 0);
  ASSERT_EQ(lines(kRowEccentricity), 4);
  const char* order[4] = {"2F", "1F", "2F", "1F"};
  for (int n = 0; n < 4; ++n) {
    EXPECT_EQ(text(kRowEccentricity, 2, n), order[n]);
    EXPECT_EQ(text(kRowEccentricity, 0, n), n < 2 ? "X" : "Y");
  }
  EXPECT_EQ(text(kRowEccentricity, 7, 0), "1.234560e+05");
  EXPECT_FLOAT_EQ(reals(kRowEccentricity, 3, 0), 1.5f);  // the centre in Y, of the ratio of X
  EXPECT_FLOAT_EQ(reals(kRowEccentricity, 3, 2), 0.0f);
  EXPECT_EQ(text(kRowEccentricity, 10, 0), "ＯＫ");
  EXPECT_EQ(text(kRowEccentricity, 10, 2), "ＮＧ");
  EXPECT_TRUE(idat_state().dropped.empty());
}

// A force in X turns the storey about the centre of rigidity by the eccentricity in Y, which
// the ratio of X is taken of: each row shows the centres and the eccentricity of that ratio.
TEST_F(MemberResultsTest, EachDirectionShowsTheEccentricityOfItsRatio) {
  KwHen r{};
  std::snprintf(r.NAME, sizeof r.NAME, "%s", "1F");
  r.ZID = 1;
  r.G[0] = 10.0f, r.G[1] = 4.0f;
  r.R[0] = 9.5f, r.R[1] = 3.8f;
  r.e[0] = 50.0f, r.e[1] = 20.0f;   // (G - R) x 100
  r.K[0] = 7.0f, r.K[1] = 8.0f;
  r.rad[0] = 400.0f, r.rad[1] = 500.0f;
  r.Re[0] = 0.05f, r.Re[1] = 0.1f;  // ey / rad X, ex / rad Y
  r.Fe[0] = 1.0f, r.Fe[1] = 1.1f;
  write(F_KW_HEN, r);
  ASSERT_EQ(build(kRowEccentricity), 0);
  ASSERT_EQ(lines(kRowEccentricity), 2);
  struct Row {
    const char* direction;
    float g, r, e, k, rad, re, fe;
  };
  const Row rows[2] = {{"X", 4.0f, 3.8f, 20.0f, 7.0f, 400.0f, 0.05f, 1.0f}, {"Y", 10.0f, 9.5f, 50.0f, 8.0f, 500.0f, 0.1f, 1.1f}};
  for (int n = 0; n < 2; ++n) {
    const Row& w = rows[n];
    EXPECT_EQ(text(kRowEccentricity, 0, n), w.direction);
    EXPECT_FLOAT_EQ(reals(kRowEccentricity, 3, n), w.g) << n;
    EXPECT_EQ(text(kRowEccentricity, 4, n), plat::sformat("%8.3f", static_cast<double>(w.r))) << n;
    EXPECT_EQ(text(kRowEccentricity, 5, n), plat::sformat("%9.2f", static_cast<double>(w.e))) << n;
    EXPECT_FLOAT_EQ(reals(kRowEccentricity, 6, n), w.k) << n;
    EXPECT_EQ(text(kRowEccentricity, 8, n), plat::sformat("%9.2f", static_cast<double>(w.rad))) << n;
    EXPECT_EQ(text(kRowEccentricity, 9, n), plat::sformat("%6.3f", static_cast<double>(w.re))) << n;
    EXPECT_FLOAT_EQ(std::stof(text(kRowEccentricity, 9, n)), std::round(w.e / w.rad * 1000) / 1000) << n;
    EXPECT_FLOAT_EQ(reals(kRowEccentricity, 11, n), w.fe) << n;
    EXPECT_EQ(text(kRowEccentricity, 10, n), "ＯＫ") << n;
  }
}

// A storey with walls in Y only: its X row has no centre across it, no radius and no ratio,
// and fails, whatever its record's ratio holds; its Y row is that of its walls.
TEST_F(MemberResultsTest, ADirectionWithoutStiffnessSaysSoAndFails) {
  KwHen r{};
  std::snprintf(r.NAME, sizeof r.NAME, "%s", "2F");
  r.ZID = 1;
  r.G[0] = 4.431f, r.G[1] = 3.0f;
  r.R[0] = 4.333f, r.R[1] = 3.0f;
  r.e[0] = 9.8f;
  r.K[1] = 5000.0f;
  r.rad[1] = 368.0f;
  r.Re[1] = 0.027f;
  r.re_ng[0] = 1;
  r.Fe[0] = r.Fe[1] = 1.0f;
  write(F_KW_HEN, r);
  ASSERT_EQ(build(kRowEccentricity), 0);
  ASSERT_EQ(lines(kRowEccentricity), 2);
  for (int field : {4, 5, 9}) EXPECT_EQ(text(kRowEccentricity, field, 0), "－－") << field;
  EXPECT_EQ(text(kRowEccentricity, 8, 0), "剛性なし");
  EXPECT_EQ(text(kRowEccentricity, 10, 0), "ＮＧ");
  EXPECT_EQ(text(kRowEccentricity, 4, 1), "   4.333");
  EXPECT_EQ(text(kRowEccentricity, 9, 1), " 0.027");
  EXPECT_EQ(text(kRowEccentricity, 10, 1), "ＯＫ");
}

TEST_F(MemberResultsTest, DriftShowsTheMeanOnTheLastRowOfEachDirection) {
  std::vector<KwGou> records(3);
  for (int i = 0; i < 3; ++i) {
    KwGou& r = records[static_cast<size_t>(i)];
    std::snprintf(r.NAME, sizeof r.NAME, "Z%d", i);
    r.ZID = static_cast<int16_t>(i == 2 ? 7 : i);  // storey 7: not collected, record 0 not repeated
    r.r[0] = 200;
    r.r[1] = 350;
    r.r_i[0] = r.r_i[1] = 12.7f;
    r.HW[0] = 2.9f;
  }
  records[1].rs_ng[0] = 1;
  write(F_KW_GOU, records);
  ASSERT_EQ(build(kRowDrift), 0);
  ASSERT_EQ(lines(kRowDrift), 4);
  const char* order[4] = {"Z1", "Z0", "Z1", "Z0"};
  for (int n = 0; n < 4; ++n) EXPECT_EQ(text(kRowDrift, 2, n), order[n]);
  EXPECT_EQ(text(kRowDrift, 7, 0), "1/200");
  EXPECT_EQ(text(kRowDrift, 7, 2), "1/350");
  EXPECT_EQ(text(kRowDrift, 8, 0), "");
  EXPECT_EQ(text(kRowDrift, 8, 1), "    12");  // the template's width of 6
  EXPECT_EQ(text(kRowDrift, 8, 2), "");
  EXPECT_EQ(text(kRowDrift, 8, 3), "    12");
  EXPECT_FLOAT_EQ(reals(kRowDrift, 5, 1), 290.0f);
  EXPECT_EQ(text(kRowDrift, 10, 0), "ＮＧ");
  EXPECT_EQ(text(kRowDrift, 10, 2), "ＯＫ");
  EXPECT_EQ(text(kRowDrift, 12, 0), "ＮＧ");  // 1/200 is over 1/2000
  EXPECT_TRUE(idat_state().dropped.empty());
}

// Each storey's drift is judged against 1/2000 as the calculation counts it: 1/2000 passes,
// 1/1999 fails, and a storey direction without any wall has no drift angle and fails.
TEST_F(MemberResultsTest, DriftIsJudgedAgainstItsLimit) {
  std::vector<KwGou> records(2);
  records[0].ZID = 1;
  records[0].r[0] = 2000;
  records[0].r[1] = 1999;
  records[0].k[0] = records[0].k[1] = 100.0f;
  records[1].ZID = 0;
  records[1].r[0] = 0;  // no wall in X: no stiffness
  records[1].r[1] = 5000;
  records[1].k[1] = 100.0f;
  write(F_KW_GOU, records);
  ASSERT_EQ(build(kRowDrift), 0);
  ASSERT_EQ(lines(kRowDrift), 4);
  const char* angle[4] = {"1/2000", "剛性なし", "1/1999", "1/5000"};
  const char* verdict[4] = {"ＯＫ", "ＮＧ", "ＮＧ", "ＯＫ"};
  for (int n = 0; n < 4; ++n) {
    EXPECT_EQ(text(kRowDrift, 7, n), angle[n]) << n;
    EXPECT_EQ(text(kRowDrift, 12, n), verdict[n]) << n;
  }
}

TEST_F(MemberResultsTest, ShearStressAndVerticalBarsInRecordOrder) {
  KwNezi n{};
  std::snprintf(n.NAME, sizeof n.NAME, "%s", "1F");
  std::snprintf(n.LINE, sizeof n.LINE, "%s", "Y1");
  n.Q = 10;
  n.TAU = 0.5f;
  n.AW = 2000;
  write(F_KW_NEZI, std::vector<KwNezi>{n, n});
  ASSERT_EQ(build(kRowShearStress), 0);
  ASSERT_EQ(lines(kRowShearStress), 2);
  EXPECT_EQ(text(kRowShearStress, 0), "   1F");
  EXPECT_EQ(text(kRowShearStress, 1), "   Y1");
  EXPECT_FLOAT_EQ(reals(kRowShearStress, 2), 10.0f);
  EXPECT_FLOAT_EQ(reals(kRowShearStress, 3), 2000.0f);
  EXPECT_FLOAT_EQ(reals(kRowShearStress, 4), 0.5f);
  EXPECT_EQ(text(kRowShearStress, 5, 0), "あり");
  // One X line and one Y line a storey (no spans): the second storey has no Y wall, which
  // leaves its Y shear to nothing.
  outp_state().wkibo.spans_x = outp_state().wkibo.spans_y = 0;
  KwNezi bare = n;
  bare.AW = 0;
  bare.Q = 0;
  bare.TAU = 0;
  write(F_KW_NEZI, std::vector<KwNezi>{n, n, n, bare});
  ASSERT_EQ(build(kRowShearStress), 0);
  ASSERT_EQ(lines(kRowShearStress), 4);
  const char* walls[4] = {"あり", "あり", "あり", "なし ＮＧ"};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(text(kRowShearStress, 5, k), walls[k]) << k;

  KwTate one{}, two{};
  one.hoko = 1;
  std::snprintf(one.tname, sizeof one.tname, "%s", "X2");
  one.n = 4;
  one.d[0] = 13;
  two = one;
  two.d[1] = 10;
  write(F_KW_TATE, std::vector<KwTate>{one, two});
  ASSERT_EQ(build(kRowTate), 0);
  ASSERT_EQ(lines(kRowTate), 2);
  EXPECT_EQ(text(kRowTate, 0), "Y");
  EXPECT_EQ(text(kRowTate, 2), "   X2");
  EXPECT_EQ(text(kRowTate, 8, 0), "  4-D13");
  EXPECT_EQ(text(kRowTate, 8, 1), "  4-D13,D10");
  EXPECT_TRUE(idat_state().dropped.empty());
}

TEST_F(MemberResultsTest, HorizontalShearBarsPerDirectionAndEntry) {
  KwYoko a{};
  std::snprintf(a.name, sizeof a.name, "%s", "1F");
  a.Lwo[0] = 25;
  a.max[0] = 2;  // no entry in Y
  a.type[0] = 2;
  a.kei1[0] = 13;
  a.kei2[0] = 10;
  a.pich[0] = 200;
  a.t[0] = 18;
  a.ps[0] = 0.25f;
  a.ps_floor[0] = 1;
  a.han[0] = 1;
  a.type[2] = 1;
  a.kei1[2] = 10;
  a.pich[2] = 250;
  a.t[2] = 15;
  KwYoko b{};
  b.max[0] = 9;  // read as the five entries a record holds
  b.max[1] = -3;
  // A wall without thickness and an entry without pitch: no ratio to show.
  b.type[2] = 1;
  b.kei1[2] = 13;
  b.pich[2] = 200;
  b.type[4] = 1;
  b.kei1[4] = 10;
  b.t[4] = 15;
  write(F_KW_YOKO, std::vector<KwYoko>{a, b});
  ASSERT_EQ(build(kRowYoko, 7), 0);
  ASSERT_EQ(lines(kRowYoko), 7);
  EXPECT_EQ(text(kRowYoko, 9, 0), "D13,D10-@200 W");
  EXPECT_EQ(text(kRowYoko, 10, 0), "[0.550]");  // (2.54 + 1.42) / 2 / 200 / 18 x 1000
  EXPECT_EQ(text(kRowYoko, 6, 0), "*  0.250");
  EXPECT_EQ(text(kRowYoko, 11, 0), "ＯＫ");
  EXPECT_EQ(longs(kRowYoko, 3, 0), 25);
  EXPECT_EQ(text(kRowYoko, 9, 1), "D10-@250 S");
  EXPECT_EQ(text(kRowYoko, 6, 1), "   0.000");
  EXPECT_EQ(text(kRowYoko, 11, 1), "ＮＧ");
  EXPECT_EQ(text(kRowYoko, 9, 2), "D 0-@  0  ");  // an entry without a type keeps its blank
  for (int line : {2, 3, 4, 5, 6}) EXPECT_EQ(text(kRowYoko, 10, line), "[0.000]") << line;
  EXPECT_EQ(text(kRowYoko, 9, 3), "D13-@200 S");
  EXPECT_EQ(text(kRowYoko, 9, 4), "D10-@  0 S");
  EXPECT_TRUE(idat_state().dropped.empty());
}

// One wall group with a wall and a beam of storey 1 and a second group with a beam whose end
// forces cannot be read, followed by a beam of the same group that is never reached.
class MemberForcesTest : public MemberResultsTest {
 protected:
  void SetUp() override {
    MemberResultsTest::SetUp();
    write(F_WTJT, std::vector<Wtjt>{{3, 1, 0, 0, {}}, {3, 1, 0, 0, {}}});
    write(F_WT_CTL, std::vector<WtCtl>{{0, 0, 1, 0, 1, 1, 0, {}}, {0, 0, 1, 0, 0, 0, 2, {}}, {0, 0, 1, 0, 0, 2, 2, {}}});
    WtElm wall{}, beam{}, lost{}, unreached{};
    wall.floor = beam.floor = 1;
    wall.position = 3;
    wall.ordinal = 4;
    beam.kind = lost.kind = unreached.kind = kWtElmGirder;
    beam.ordinal = 5;
    beam.joint_count = 2;
    lost.member_number = 9;
    unreached.member_number = 0;
    write(F_WT_ELM, std::vector<WtElm>{wall, beam, lost, unreached});
    KwFog g{};
    KwFow w{};
    for (int c = 0; c < kFoCases; ++c) {
      g.ML[c] = 1.0f + c;
      g.QR[c] = 10.0f + c;
      w.ML[c] = 100.0f + c;
    }
    write(F_KW_FOG, g);
    write(F_KW_FOW, w);
  }
};

TEST_F(MemberForcesTest, RowsPerLoadCaseByTheSnowMode) {
  struct Case {
    int snow, rows;
    const char* note;
    const char* cases;  // the load case of each row, as the first digit of the moment
  };
  const Case cases[] = {{0, 2, "[長期・地震の順]", "13"}, {2, 3, "[長期・積雪・地震の順]", "123"}};
  for (const Case& c : cases) {
    outp_state().snow_mode = c.snow;
    ASSERT_EQ(build(kRowBeamForces, 4), 0);
    ASSERT_EQ(lines(kRowBeamForces), c.rows) << c.snow;
    EXPECT_EQ(page_at(kRowBeamForces, 1, 60), c.note);
    for (int n = 0; n < c.rows; ++n) {
      EXPECT_EQ(text(kRowBeamForces, 8, n), plat::sformat("   %c.000", c.cases[n])) << n;
      EXPECT_EQ(shorts(kRowBeamForces, 7, n), 5);
      EXPECT_EQ(text(kRowBeamForces, 0, n), n == 0 ? "X" : "");
      EXPECT_EQ(text(kRowBeamForces, 6, n), n == 0 ? "X1 - X2" : "");
    }
    EXPECT_EQ(text(kRowBeamForces, 4), "L2");  // the level name of WKAI record N - 1

    ASSERT_EQ(build(kRowWallForces, 4), 0);
    ASSERT_EQ(lines(kRowWallForces), c.rows);
    EXPECT_EQ(text(kRowWallForces, 4), "S3");  // the storey name of WKAI record N - 1 + 1
    EXPECT_EQ(text(kRowWallForces, 8, 0), " 100.000");
    for (int n = 0; n < c.rows; ++n) EXPECT_EQ(shorts(kRowWallForces, 7, n), n == 0 ? 3 : 4);
  }
  EXPECT_TRUE(idat_state().dropped.empty());
}

// A foundation girder, a beam carrying two walls (three parts), a slender wall and a wall in
// one group; in a second, a beam whose chain of parts cannot be read, then a beam after it.
TEST_F(MemberResultsTest, BeamsCarryingWallsShowTheirPartsAndFoundationGirdersHaveNoForces) {
  write(F_WTJT, std::vector<Wtjt>{{3, 1, 0, 0, {}}, {3, 1, 0, 0, {}}});
  write(F_WT_CTL, std::vector<WtCtl>{{0, 0, 1, 0, 2, 2, 0, {}}, {0, 0, 1, 0, 0, 2, 4, {}}});
  WtElm foundation{}, carrying{}, slender{}, wall{}, broken{}, after{};
  foundation.kind = carrying.kind = broken.kind = after.kind = kWtElmGirder;
  foundation.member_number = -1;
  foundation.joint_count = carrying.joint_count = 2;
  carrying.wall_group = 1;
  carrying.floor = slender.floor = wall.floor = 1;
  slender.kind = kWtElmNarrow;
  wall.member_number = 1;
  wall.position = 1;
  broken.wall_group = 3;  // no KW_GSEPA record 2
  write(F_WT_ELM, std::vector<WtElm>{foundation, carrying, slender, wall, broken, after});
  // The beam's own record keeps seismic forces from before the split (9), its parts their own.
  std::vector<KwFog> fog(4);
  fog[0].ML[0] = 1;
  fog[0].ML[2] = 9;
  for (size_t p = 1; p < 4; ++p) fog[p].ML[2] = 20.0f + static_cast<float>(p);
  write(F_KW_FOG, fog);
  KwGsepa first{}, second{};
  first.SEG = 2, first.RIGHT = 4, first.FOG_L = 2, first.FOG_R = 2, first.NEXT = 1;
  second.SEG = 1.5f, second.RIGHT = 2.5f, second.FOG_L = 3, second.FOG_R = 4;
  write(F_KW_GSEPA, std::vector<KwGsepa>{first, second});
  std::vector<KwFow> fow(2);
  fow[0].ML[0] = 50;
  fow[1].ML[0] = 100;
  write(F_KW_FOW, fow);
  outp_state().snow_mode = 0;

  ASSERT_EQ(build(kRowBeamForces, 8), 0);
  ASSERT_EQ(lines(kRowBeamForces), 5);
  EXPECT_EQ(page_at(kRowBeamForces, 0, 60), "－－：地中梁（架構の応力はありません）");
  struct Row {
    const char* direction;
    const char* span;
    const char* ml;
  };
  const Row rows[] = {{"X", "X1 - X2", "    －－"},
                      {"X", "X1 - X2", "   1.000"},  // long term: the beam's own record
                      {"", "部分1 L=2.000m", "  21.000"},
                      {"", "部分2 L=1.500m", "  22.000"},
                      {"", "部分3 L=2.500m", "  23.000"}};
  for (size_t n = 0; n < std::size(rows); ++n) {
    const int line = static_cast<int>(n);
    EXPECT_EQ(text(kRowBeamForces, 0, line), rows[n].direction) << n;
    EXPECT_EQ(text(kRowBeamForces, 6, line), rows[n].span) << n;
    EXPECT_EQ(text(kRowBeamForces, 8, line), rows[n].ml) << n;
  }
  for (int k = 9; k <= 12; ++k) EXPECT_EQ(text(kRowBeamForces, k, 0), "    －－") << k;

  // The slender wall has rows of its own record, as the wall beside it.
  ASSERT_EQ(build(kRowWallForces, 4), 0);
  ASSERT_EQ(lines(kRowWallForces), 4);
  EXPECT_EQ(text(kRowWallForces, 8, 0), "  50.000");
  EXPECT_EQ(shorts(kRowWallForces, 7, 2), 1);
  EXPECT_EQ(text(kRowWallForces, 8, 2), " 100.000");
}

}  // namespace
