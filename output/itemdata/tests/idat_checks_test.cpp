// Calculation result items of the section checks: the check sheets of the beams and the walls,
// their ratios and marks, the variant items that show only the members of their own table, and
// every template of the member results against its builder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/tables/kw_cdaw.h"
#include "common/tables/kw_gdaw.h"
#include "common/tables/kw_2iaw.h"
#include "common/tables/kw_gou.h"
#include "output/itemdata/tests/idat_fixture.h"
#include "output/report/itm_engine.h"

namespace {

using idat_test::IdatTest;

constexpr int kRowBeams = 103, kRowNamedBeams = 104, kRowFailedBeams = 105, kRowWalls = 107, kRowFailedWalls = 109;

std::string page_at(int row, int line, int column) { return std::string(itw_row(row)->page_image[line] + column); }

class CheckSheetTest : public IdatTest {
 protected:
  void SetUp() override {
    IdatTest::SetUp();
    write_sample_project();
    write_sample_lists_and_results();
    write_sample_member_results();
  }
  void TearDown() override {
    outp_grid_reset();
    IdatTest::TearDown();
  }
  static void bond(int method) {
    Ghan g{};
    g.bond_method = static_cast<uint8_t>(method);
    ASSERT_GE(wfc_writ(F_GHAN, 0, 1, &g), 0);
    outp_state().ghan = g;
  }
  static KwGdaw beam() {
    KwGdaw g;
    EXPECT_NE(wfc_read(F_KW_GDAW, 0, 1, &g), -1);
    return g;
  }
  static KwCdaw wall() {
    KwCdaw c;
    EXPECT_NE(wfc_read(F_KW_CDAW, 0, 1, &c), -1);
    return c;
  }
};

TEST_F(CheckSheetTest, BeamRatiosMarksAndBarTexts) {
  KwGdaw g = beam();
  // r1: 27 x 4/3 / 40, 27 / 40, 33 x 4/3 / 40.
  const float moment[3] = {27, 27, 33};
  const uint8_t raised[3] = {1, 0, 1};
  for (int i = 0; i < 3; ++i) {
    g.moment[i][0] = moment[i];
    g.allow_moment[i][0] = 40;
    g.ratio_raised[i] = raised[i];
  }
  // r2: the second moment larger (and over 1.0) at the left end, the first at the centre, no
  // capacity at the right end.
  g.design_moment[0][1] = 10;
  g.design_moment[0][2] = 30;
  g.allow_moment[0][2] = 20;
  g.design_moment[1][1] = 30;
  g.design_moment[1][2] = 10;
  g.allow_moment[1][2] = 20;
  g.design_moment[2][1] = 30;
  g.allow_moment[2][2] = 0;
  // s1 and s2: Q 50 over 100 and -40; the second shear over its capacity.
  g.shear[0][0] = 50;
  g.allow_shear[0][0] = 100;
  g.shear[1][0] = 50;
  g.allow_shear[1][0] = -40;
  g.shear[0][5] = -30;
  g.allow_shear[0][2] = 20;
  // Marks: 'S' at the left end, '$' at the centre, '*' over '$' at the right end.
  g.MES2[3] = 0x01 | 0x02;
  g.MES2[2] = 0x04 | 0x10;
  g.MES2[1] = 0x10;
  g.MES[0] = g.MES[1] = g.MES[3] = 1;
  g.section_list = 1;
  g.bars[0][0][2] = 2;
  g.bars[0][0][3] = 13;
  g.bars[2][0][2] = 1;
  g.bars[2][0][3] = 13;
  g.stirrups[1][0] = 1;
  g.stirrups[2][0] = 5;
  write(F_KW_GDAW, g);
  Mlgir m{};
  m.main_steel = 2;
  write(F_MLGIR, m);
  bond(0);
  ASSERT_EQ(build(kRowBeams), 0);
  ASSERT_EQ(lines(kRowBeams), 1);
  EXPECT_EQ(text(kRowBeams, 21), "   0.90  |    0.68  |    1.10*");
  EXPECT_EQ(text(kRowBeams, 22), "   1.50$ |    1.50* |    0.00 ");
  EXPECT_EQ(text(kRowBeams, 44), "   0.50  |    1.25* |    0.42 ");
  EXPECT_EQ(text(kRowBeams, 45), "   1.50$ |    0.00  |    0.00 ");
  EXPECT_EQ(text(kRowBeams, 19), "  20.00S |   20.00$ |    0.00*");
  EXPECT_EQ(text(kRowBeams, 20), "   0.00S |    0.00  |    0.00 ");
  EXPECT_EQ(text(kRowBeams, 0), "G1       GD1  NG *1 *2");
  EXPECT_EQ(text(kRowBeams, 1), "    2F    Y1通り X1 - X2");
  EXPECT_EQ(text(kRowBeams, 14), "2D16,2D13| 2D16     | 2D16,1D13");
  EXPECT_EQ(text(kRowBeams, 16), "             SD345     ");
  EXPECT_EQ(text(kRowBeams, 39), "                       ");
  EXPECT_EQ(text(kRowBeams, 37), " double  |  single  |       5");
  EXPECT_EQ(text(kRowBeams, 38), "D10-@200 | D10-@200 | D10-@200");
  EXPECT_EQ(text(kRowBeams, 12), "  -25.00 |     0.00 |     0.00");  // the snow case of the end forces
  EXPECT_EQ(text(kRowBeams, 51), "   0     |    0     |    0");
  EXPECT_TRUE(idat_state().dropped.empty());

  // The list label falls back to the master number, then to nothing.
  g.section_list = 0;
  g.own_master = 3;
  write(F_KW_GDAW, g);
  ASSERT_EQ(build(kRowBeams), 0);
  EXPECT_EQ(text(kRowBeams, 0), "G1  No.(3)  NG *1 *2");
}

TEST_F(CheckSheetTest, BondCheckFillsTheBondFields) {
  KwGdaw g = beam();
  g.anchorage_length[0] = 45.5f;
  g.allowable_bond[3] = 2.1f;
  g.bond[2][7] = 3.5f;
  g.bond_marks[2][7] = 1;
  write(F_KW_GDAW, g);
  bond(1);
  ASSERT_EQ(build(kRowBeams), 0);
  ASSERT_EQ(work(kRowBeams).field_count, 58);  // the template with the bond lines
  EXPECT_EQ(text(kRowBeams, 47), "  45.50  |    0.00  |    0.00");
  EXPECT_EQ(text(kRowBeams, 49), "       0.00    |      2.10");
  EXPECT_EQ(text(kRowBeams, 50), "   1.25  |    1.25  |    1.25 ");
  EXPECT_EQ(text(kRowBeams, 57), "   0.00  |    0.00  |    3.50*");
  EXPECT_TRUE(idat_state().dropped.empty());

  // Another method keeps the plain template and fills the bond fields it has.
  bond(2);
  ASSERT_EQ(build(kRowBeams), 0);
  EXPECT_EQ(work(kRowBeams).field_count, 53);
  EXPECT_EQ(text(kRowBeams, 50), "   1.25  |    1.25  |    1.25 ");
}

TEST_F(CheckSheetTest, VariantItemsShowEachOfTheirRecordsOnce) {
  bond(0);
  // Item 156: the named beam's record differs in its second key.
  KwGdaw named = beam();
  named.ordinal = 7;
  named.node_length = 900;
  write(F_KW_GDAWB, named);
  ASSERT_EQ(build(kRowNamedBeams), 0);
  EXPECT_EQ(lines(kRowNamedBeams), 0);
  EXPECT_EQ(page_at(kRowNamedBeams, 0, 27).rfind(" （部材指定）", 0), 0u);
  named.ordinal = 1;
  write(F_KW_GDAWB, named);
  ASSERT_EQ(build(kRowNamedBeams), 0);
  ASSERT_EQ(lines(kRowNamedBeams), 1);
  EXPECT_EQ(text(kRowNamedBeams, 2), "     9.000     |     0.000");  // the values of its own record

  // Item 160 without records has no data and is not offered.
  wfc_del(F_KW_GDAWN);
  EXPECT_EQ(build(kRowFailedBeams), -100);
  EXPECT_EQ(itm_count_lines(kRowFailedBeams), -1);

  // Two walls of one name: one KW_CDAWN record gives one row, two give two.
  std::vector<WtElm> elements(3);
  ASSERT_NE(wfc_read(F_WT_ELM, 0, 2, elements.data()), -1);
  elements[2] = elements[0];
  write(F_WT_ELM, elements);
  write(F_WT_CTL, WtCtl{0, 0, 1, 0, 2, 1, 0, {}});
  ASSERT_EQ(build(kRowFailedWalls), 0);
  EXPECT_EQ(lines(kRowFailedWalls), 1);
  EXPECT_EQ(page_at(kRowFailedWalls, 0, 27).rfind(" （NGのみ）", 0), 0u);
  write(F_KW_CDAWN, std::vector<KwCdaw>{wall(), wall()});
  ASSERT_EQ(build(kRowFailedWalls), 0);
  EXPECT_EQ(lines(kRowFailedWalls), 2);
  // Item 151 shows both walls.
  ASSERT_EQ(build(kRowWalls, 2), 0);
  EXPECT_EQ(lines(kRowWalls), 2);
  EXPECT_TRUE(idat_state().dropped.empty());
}

TEST_F(CheckSheetTest, WallRatiosBarTextsAndNames) {
  KwCdaw c = wall();
  c.allow_shear[1][0] = 0;  // no capacity: 0.00 and a blank
  c.shear_bar_type[0] = 3;
  c.row3_second[1] = 16;    // the foot's second size only: the short form
  c.bar_counts[0][2] = 2;
  c.bar_sizes[0][2] = 13;
  c.design_moment[0][2] = 500;
  c.allow_moment[0][3] = 400;
  c.shear_bar_sizes[2] = 13;  // group 2: two sizes on the first side
  c.shear_bar_sizes[3] = 10;
  c.shear_bar_sizes[6] = 13;
  c.shear_bar_pitch[1] = c.shear_bar_pitch[3] = 150;
  c.shear_bar_type[1] = 1;
  write(F_KW_CDAW, c);
  Mtetsu long_name{};
  std::snprintf(long_name.name, sizeof long_name.name, "%s", "SD2950鉄");
  write(F_MTETSU, long_name, 0);
  bond(0);
  ASSERT_EQ(build(kRowWalls), 0);
  ASSERT_EQ(lines(kRowWalls), 1);
  EXPECT_EQ(text(kRowWalls, 44), "     0.75 |     0.00 |      0.75 ");
  EXPECT_EQ(text(kRowWalls, 25), "     1.25$|     0.00 |      0.00 ");
  const std::string bars = text(kRowWalls, 36);
  EXPECT_EQ(bars, "    D10@200T    |    D10@200T");
  EXPECT_EQ(text(kRowWalls, 37), "  D13,D10@150S  |    D13@150S");
  EXPECT_EQ(text(kRowWalls, 19), "    2-D13  |          |");  // no bars at the foot: blank there
  // The names cut to 7 bytes without splitting the last character; the shear bars' name twice.
  EXPECT_EQ(text(kRowWalls, 20), "H1- SD2950|H2-       |HS- SD2950");
  EXPECT_EQ(text(kRowWalls, 38), "(1)-  SD2950鉄  | (2)-  SD2950鉄");
  EXPECT_EQ(text(kRowWalls, 0), "        W1   NG ");
  EXPECT_EQ(text(kRowWalls, 1), "    1F    Y1通り X1 - X2");
  EXPECT_EQ(text(kRowWalls, 6), "    0.000 |    1.450 |     2.900");
  EXPECT_EQ(text(kRowWalls, 49), "     0    |     0    |      0");

  // The long form of the third bar row and the bond fields.
  c.row3_second[0] = 10;
  c.bond[1][4] = 1.5f;
  c.bond_marks[1][4] = 1;
  write(F_KW_CDAW, c);
  bond(1);
  ASSERT_EQ(build(kRowWalls), 0);
  EXPECT_EQ(text(kRowWalls, 19), " 2-D13-D10 |          |");
  EXPECT_EQ(text(kRowWalls, 49), "     0.00 |     1.50*|     0.00 ");
  EXPECT_EQ(text(kRowWalls, 50), "     0.00 |     0.00 |     0.00 ");
  EXPECT_TRUE(idat_state().dropped.empty());
  // Without snow the snow case has no forces: its allowable moment (worked for no axial force,
  // below the long-term one) is no case of the building's and prints －－; with snow, its figure.
  c.allow_moment[0][1] = 1222.9f;
  write(F_KW_CDAW, c);
  for (int16_t mode : {0, 2}) {
    outp_state().snow_mode = mode;
    ASSERT_EQ(build(kRowWalls), 0);
    const std::string snow = text(kRowWalls, 22);
    EXPECT_EQ(snow.find("1222.9") != std::string::npos, mode != 0) << snow;
    EXPECT_EQ(snow.find("－－") != std::string::npos, mode == 0) << snow;
  }
  outp_state().snow_mode = 0;
}

// A storey whose direction has no bearing wall has no sheet of its own: the head of the wall
// checks names it as failing, with the storey shear that no wall carries.
TEST_F(CheckSheetTest, WallChecksNameTheStoreysWithoutWalls) {
  write(F_KW_CDAW, wall());
  bond(0);
  KwGou g{};
  std::snprintf(g.NAME, sizeof g.NAME, "%s", "1F");
  g.ZID = 1;
  g.qw[0] = 182.0f;
  g.qw[1] = 150.0f;
  write(F_KW_GOU, g);
  Kw2iaw q{};
  q.zid = 1;
  q.quantity[1] = 5000.0f;  // walls in Y only
  write(F_KW_2IAW, q);
  ASSERT_EQ(build(kRowWalls), 0);
  const std::string head(work(kRowWalls).page_image[1]);
  EXPECT_NE(head.find("耐力壁なしＮＧ（せん断力を負担する壁がない）: 1F X 182.0kN"), std::string::npos) << head;
  EXPECT_EQ(head.find(" Y "), std::string::npos) << head;
  q.quantity[0] = 9000.0f;
  write(F_KW_2IAW, q);
  ASSERT_EQ(build(kRowWalls), 0);
  EXPECT_EQ(std::string(work(kRowWalls).page_image[1]).find("耐力壁なし"), std::string::npos);
}

TEST_F(CheckSheetTest, EveryTemplateOfTheMemberResultsTakesEveryWrite) {
  const int rows[] = {86, 87, 88, 90, 91, 93, 94, 95, 96, 103, 104, 105, 106, 107, 108, 109};
  for (int method : {0, 1})
    for (int snow : {0, 1}) {
      bond(method);
      outp_state().snow_mode = snow;
      for (int row : rows) expect_every_write(row);
    }
}

}  // namespace
