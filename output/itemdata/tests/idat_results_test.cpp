// Calculation result items of the member loads, axial forces, floor areas, seismic loads and
// wall quantity, the summary values in the page image, and the builders' helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/tables/hosf.h"
#include "common/tables/jis_k.h"
#include "common/tables/kw_2iaw.h"
#include "common/tables/kw_jis.h"
#include "common/tables/kw_jist.h"
#include "common/tables/kw_kjc.h"
#include "common/tables/kw_kjg.h"
#include "common/tables/kw_stor.h"
#include "common/tables/rcnt.h"
#include "common/tables/snows.h"
#include "common/tables/wkai.h"
#include "common/tables/wsp.h"
#include "common/tables/wt_elm.h"
#include "common/tables/wtjt.h"
#include "output/itemdata/idat_helpers.h"
#include "output/itemdata/idat_summary.h"
#include "output/itemdata/tests/idat_fixture.h"
#include "output/shell/outp_grid.h"

namespace {

using idat_test::IdatTest;

constexpr int kRowLoads = 77, kRowAxial = 79, kRowShear = 82, kRowAreas = 83, kRowQuantity = 84;

// The page image text of row from line, column on, up to its NUL.
std::string page_at(int row, int line, int column) { return std::string(itw_row(row)->page_image[line] + column); }

TEST(IdatHelpers, BarAreaByArrangementAndSize) {
  struct Case {
    int arrangement, size;
    double area;
  };
  const Case cases[] = {{1, 13, 1.27}, {2, 16, 3.98}, {3, 10, 1.42}, {0, 22, 0}, {1, 12, 0.71}, {4, 41, 0}, {1, 41, 13.4}};
  for (const Case& c : cases) EXPECT_NEAR(idat_bar_area(c.arrangement, c.size), c.area, 1e-9) << c.arrangement << " " << c.size;
}

TEST_F(IdatTest, WallGroupLabelNamesTheLinesOnEitherSideOfItsSpan) {
  write_grid_lines(3);
  write(F_WTJT, std::vector<Wtjt>{{4, 3, 0, 0, {}}, {4, 5, 0, 0, {}}, {4, 7, 0, 0, {}}});
  WtElm e{};
  e.first_joint = 0;
  e.joint_count = 3;
  char label[kIdatSpanLabel];
  EXPECT_EQ(idat_wall_group_label(label, sizeof label, e), 0);
  EXPECT_STREQ(label, "X2 - X3");
  e.direction = 1;
  idat_wall_group_label(label, sizeof label, e);
  EXPECT_STREQ(label, "Y1 - ");  // joints at y 3 and 7: WSPY records 0 and 3, which does not exist
}

TEST_F(IdatTest, SummaryValuesGoIntoThePageImage) {
  // Row 114: the distribution factor between the bounds, else 0.50; 0.449 and 0.551 as
  // entered lie on the bounds.
  struct Factor {
    float stored;
    const char* shown;
  };
  for (const Factor& f : {Factor{0.44f, "0.50"}, Factor{0.6f, "0.50"}, Factor{0.45f, "0.45"}, Factor{0.55f, "0.55"},
                          Factor{0.449f, "0.50"}, Factor{0.551f, "0.50"}}) {
    Hosf h{};
    h.ds = f.stored;
    write(F_HOSF, h);
    std::memset(itw_row(114)->page_image, ' ', sizeof itw_row(114)->page_image);
    EXPECT_EQ(idat_summary_into_page(114), 0);
    EXPECT_EQ(std::string(itw_row(114)->page_image[2] + 67, 5), std::string(f.shown) + " ") << f.stored;
  }

  // Row 120: terrain and wind speed without terminator.
  JisK j{};
  j.terrain = 3;
  j.wind_speed = 34;
  write(F_JIS_K, j);
  std::memset(itw_row(120)->page_image, 'a', sizeof itw_row(120)->page_image);
  EXPECT_EQ(idat_summary_into_page(120), 0);
  EXPECT_EQ(std::string(itw_row(120)->page_image[1] + 104, 5), "a  3a");
  EXPECT_EQ(std::string(itw_row(120)->page_image[2] + 104, 5), "a 34a");

  // Row 79: the lowest storey's axial forces.
  std::vector<KwKjc> members(3);
  members[0].N_T = 100;
  members[1].N_T = 50;
  members[1].NAME_DIR = 1;
  members[2].N_T = 999;
  members[2].NAME_Z = 1;
  write(F_KW_KJC, members);
  EXPECT_EQ(idat_summary_into_page(kRowAxial), 0);
  EXPECT_EQ(page_at(kRowAxial, 4, 94), "最下層軸力合計 =     150.00   ( X :     100.00   Y :      50.00 )");
  EXPECT_EQ(idat_summary_into_page(10), 0);  // any other row: nothing
}

TEST_F(IdatTest, SeismicCoefficientsAndTheSnowShare) {
  KwJist c{};
  for (int k = 0; k < 11; ++k) c.value[k] = 0.25f * (k + 1);
  write(F_KW_JIST, c);
  Snows s{};
  s.mode = 2;
  s.seismic_share = 0.3f;
  write(F_SNOWS, s);
  ItemWork& w = *itw_row(kRowShear);
  std::memset(w.page_image, 0, sizeof w.page_image);
  EXPECT_EQ(idat_summary_into_page(kRowShear), 0);
  EXPECT_EQ(std::string(w.page_image[8] + 30, 6), "  0.25");
  EXPECT_EQ(std::string(w.page_image[9] + 68, 5), "1.250");
  EXPECT_EQ(std::string(w.page_image[11] + 107, 4), "2.75");
  EXPECT_EQ(std::string(w.page_image[11] + 118, std::strlen("〔 重量には積雪荷重 30 ％ 含まれています。〕")),
            "〔 重量には積雪荷重 30 ％ 含まれています。〕");
  for (int line = 8; line <= 11; ++line)
    EXPECT_EQ(std::memchr(w.page_image[line], 0, kWsLineBytes), nullptr) << line;

  s.mode = 1;
  write(F_SNOWS, s);
  std::memset(w.page_image, 0, sizeof w.page_image);
  EXPECT_EQ(idat_summary_into_page(kRowShear), 0);
  EXPECT_EQ(std::string(w.page_image[11] + 118, 4), "    ");
  wfc_del(F_KW_JIST);
  EXPECT_EQ(idat_summary_into_page(kRowShear), -1);
}

TEST_F(IdatTest, WallQuantityRoundsLengthsAndMarksValues) {
  Kw2iaw a{}, small{};
  std::snprintf(a.name, sizeof a.name, "%s", "1F");
  a.Si = 100;
  a.L[0] = 12.95f;
  a.L[1] = 12.94f;
  a.KX = 1.5f;
  a.mark[0] = 0x0F;
  a.checks = 1;
  small.Si = 0.009f;
  small.L[0] = 5;
  write(F_KW_2IAW, std::vector<Kw2iaw>{a, small});
  ASSERT_EQ(build(kRowQuantity), 0);  // a family builder that ran
  ASSERT_EQ(lines(kRowQuantity), 2);
  EXPECT_EQ(longs(kRowQuantity, 2), 13);
  EXPECT_EQ(longs(kRowQuantity, 8), 13);
  EXPECT_EQ(longs(kRowQuantity, 5), 12);
  EXPECT_FLOAT_EQ(reals(kRowQuantity, 4), 0.1295f);
  EXPECT_EQ(text(kRowQuantity, 9), "  1.5 \xB2\xDB\xCA*");
  EXPECT_EQ(text(kRowQuantity, 11), "ＯＫ");
  EXPECT_EQ(text(kRowQuantity, 15), "ＮＧ");
  EXPECT_EQ(reals(kRowQuantity, 4, 1), 0.0f);
  EXPECT_EQ(reals(kRowQuantity, 10, 1), 0.0f);
  EXPECT_TRUE(idat_state().dropped.empty());
}

TEST_F(IdatTest, StoreyShearShowsXThenYAndDashesWithoutABasement) {
  std::vector<KwJis> records(5);
  for (int i = 0; i < 5; ++i) {
    std::snprintf(records[static_cast<size_t>(i)].name, sizeof records[0].name, "S%d", i);
    records[static_cast<size_t>(i)].WI = static_cast<float>(i);
    records[static_cast<size_t>(i)].Win = 1.234f;
  }
  write(F_KW_JIS, records);
  Wkibo k{};
  k.above = 3;
  write(F_WKIBO, k);
  ASSERT_EQ(build(kRowShear), 0);
  ASSERT_EQ(lines(kRowShear), 5);
  const char* order[5] = {"S4", "S2", "S0", "S3", "S1"};
  for (int n = 0; n < 5; ++n) {
    EXPECT_EQ(text(kRowShear, 2, n), order[n]);
    EXPECT_EQ(text(kRowShear, 0, n), n < 3 ? "X" : "Y");
    EXPECT_EQ(text(kRowShear, 4, n), "    --   ");
    EXPECT_EQ(text(kRowShear, 7, n), "    --   ");
    EXPECT_EQ(text(kRowShear, 11, n), " --  ");
    EXPECT_EQ(text(kRowShear, 12, n), "   --   ");
  }
  k.basement = 1;
  write(F_WKIBO, k);
  ASSERT_EQ(build(kRowShear), 0);
  EXPECT_EQ(text(kRowShear, 4, 0), "    1.23");
  EXPECT_TRUE(idat_state().dropped.empty());
}

class FloorAreaTest : public IdatTest {
 protected:
  // height: every storey's height (m); thin: the thin bits of the wall-quantity entry of
  // storey 1, none written when negative.
  void run(int above, int route, int option, float height = 3.0f, int thin = -1) {
    wfc_del(F_KW_2IAW);
    if (thin >= 0) {
      Kw2iaw q{};
      q.zid = 1;
      q.checks = static_cast<int16_t>(thin);
      write(F_KW_2IAW, q);
    }
    outp_state().wkibo = Wkibo{};
    outp_state().wkibo.above = static_cast<int16_t>(above);
    outp_grid().rcnt.above = static_cast<int16_t>(above);
    JisK j{};
    j.byte86 = static_cast<uint8_t>(route);
    j.byte71 = static_cast<uint8_t>(option);
    write(F_JIS_K, j);
    std::vector<Wkai> rows(static_cast<size_t>(above + 2));
    for (Wkai& r : rows) r.support_distance = 3000;
    write(F_WKAI, rows);
    std::vector<KwStor> storeys;
    for (int z = 0; z <= above; ++z) {
      KwStor s{};
      s.Z = static_cast<int16_t>(z);
      s.B = 1;
      s.SI = 10.5f;
      s.CSI = 1.001f;
      s.H = height;
      std::snprintf(s.FLNAME, sizeof s.FLNAME, "%dF", static_cast<int16_t>(z + 1));
      storeys.push_back(s);
    }
    write(F_KW_STOR, storeys);
    ASSERT_EQ(build(kRowAreas), 0);
  }
};

TEST_F(FloorAreaTest, TheLowestLevelGivesNoRowAndTheRuleFollowsTheRoute) {
  run(1, 1, 1);
  ASSERT_EQ(lines(kRowAreas), 1);
  EXPECT_EQ(text(kRowAreas, 0), "2F");
  EXPECT_FLOAT_EQ(reals(kRowAreas, 3), 11.0f);  // (10500 + 1001 / 2) / 1000
  EXPECT_EQ(text(kRowAreas, 4), "120 以上, かつ h/25＝3000/25＝120");
  EXPECT_EQ(text(kRowAreas, 5), " 3000 ≦3500 ＯＫ");
  // Without the height rule the storey drift stands for the ratio, and the page says so: the
  // minimum printed is the storey's own, not 120 for every building.
  run(1, 3, 1);
  EXPECT_EQ(text(kRowAreas, 4), "120 以上 (h/25に代え層間変形角1/2000以内)");
  run(2, 1, 1);
  ASSERT_EQ(lines(kRowAreas), 2);
  EXPECT_EQ(text(kRowAreas, 4), "150 以上, かつ h/22＝3000/22＝136");
  run(2, 1, 0);
  EXPECT_EQ(text(kRowAreas, 4), "150 以上 (h/22に代え層間変形角1/2000以内)");
  EXPECT_TRUE(idat_state().dropped.empty());
}

// The verdicts of the wall-type rules on each storey: the wall quantity's thickness bits of
// the storey, and its height against 3.5 m, which only route 3 may pass by the ultimate
// lateral strength.
TEST_F(FloorAreaTest, EachStoreyIsJudgedForItsWallThicknessAndItsHeight) {
  struct Case {
    int route, thin;
    float height;
    const char* thickness;
    const char* storey;
  } cases[] = {
      {1, 0, 3.0f, "150 以上 (h/22に代え層間変形角1/2000以内)  ＯＫ", " 3000 ≦3500 ＯＫ"},
      {1, iaw_check::thin_x, 3.5f, "150 以上 (h/22に代え層間変形角1/2000以内)  ＮＧ(X)", " 3500 ≦3500 ＯＫ"},
      {1, iaw_check::thin_x | iaw_check::thin_y, 5.0f, "150 以上 (h/22に代え層間変形角1/2000以内)  ＮＧ(XY)",
       " 5000 ＞3500 ＮＧ"},
      {3, iaw_check::thin_y, 5.0f, "150 以上 (h/22に代え層間変形角1/2000以内)  ＮＧ(Y)", " 5000 保有水平耐力で確認"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storey);
    run(2, c.route, 0, c.height, c.thin);
    ASSERT_EQ(lines(kRowAreas), 2);
    EXPECT_EQ(text(kRowAreas, 4, 1), c.thickness);  // storey 1: the lower row
    EXPECT_EQ(text(kRowAreas, 5, 1), c.storey);
    EXPECT_EQ(text(kRowAreas, 4, 0), "150 以上 (h/22に代え層間変形角1/2000以内)");  // storey 2 has no entry
  }
}

// A basement storey: its drift is not worked out, so its rule is the thickness and the height
// ratio h/18 themselves, whatever the route; its height is its own (the analysis leaves the
// basement's 0).
TEST_F(FloorAreaTest, ABasementStoreyIsHeldToItsRatioAndItsOwnHeight) {
  for (int route : {1, 3}) {
    SCOPED_TRACE(route);
    outp_state().wkibo = Wkibo{};
    outp_state().wkibo.above = 1;
    outp_state().wkibo.basement = 1;
    outp_grid().rcnt.above = 1;
    outp_grid().rcnt.basement = 1;
    JisK j{};
    j.byte86 = static_cast<uint8_t>(route);
    write(F_JIS_K, j);
    std::vector<Wkai> levels(4);
    for (Wkai& r : levels) r.support_distance = r.storey_height = 3000;
    levels[2].support_distance = 3300;  // the basement's supports
    write(F_WKAI, levels);
    std::vector<KwStor> storeys;
    for (int z = 0; z <= 2; ++z) {
      KwStor s{};
      s.Z = static_cast<int16_t>(z);
      s.B = static_cast<int16_t>(z == 1 ? -1 : 1);
      s.SI = 10.5f;
      s.H = z == 1 ? 0.0f : 3.0f;
      std::snprintf(s.FLNAME, sizeof s.FLNAME, "%s", z == 1 ? "B1F" : z == 2 ? "1F" : "BF");
      storeys.push_back(s);
    }
    write(F_KW_STOR, storeys);
    ASSERT_EQ(build(kRowAreas), 0);
    ASSERT_EQ(lines(kRowAreas), 2);
    EXPECT_EQ(text(kRowAreas, 0, 1), "B1F");
    EXPECT_EQ(text(kRowAreas, 4, 1), "180 以上, かつ h/18＝3300/18＝183");
    EXPECT_EQ(text(kRowAreas, 5, 1), " 3000 ≦3500 ＯＫ");
  }
  EXPECT_TRUE(idat_state().dropped.empty());
}

TEST_F(IdatTest, WallBeamLoadsInFrameLineOrderWithTheirSums) {
  outp_state().wkibo.above = 1;
  outp_state().wkibo.spans_x = 1;
  outp_state().wkibo.spans_y = 1;
  auto member = [](const char* name, int16_t dir, int16_t line, int16_t z) {
    KwKjg g{};
    std::snprintf(g.NAME, sizeof g.NAME, "%s", name);
    g.NAME_DIR = dir;
    g.NAME_LINE = line;
    g.NAME_Z = z;
    for (int r = 0; r < kKjRows; ++r) g.C[r][0] = static_cast<float>(r + 1);
    return g;
  };
  KwKjg empty = member("", 0, 0, 1);
  empty.NAME[0] = 0;
  write(F_KW_KJG, std::vector<KwKjg>{member("G3", 1, 0, 1), member("G2", 0, 1, 1), member("G1", 0, 0, 1), empty,
                                      member("G9", 0, 0, 2), member("G0", 0, 0, 0)});
  ASSERT_EQ(build(kRowLoads), 0);
  ASSERT_EQ(lines(kRowLoads), 4);  // the member above the building and the empty record are left out
  const char* order[4] = {"G1", "G0", "G2", "G3"};
  for (int n = 0; n < 4; ++n) {
    EXPECT_EQ(text(kRowLoads, 6, n), order[n]);
    EXPECT_EQ(shorts(kRowLoads, 7, n), n);
  }
  // Sum: slab (3) + special (4 + 5 + 6) + girder (1) + small beam (2).
  EXPECT_EQ(reals(kRowLoads, 27), 21.0f);
  EXPECT_EQ(reals(kRowLoads, 15), 15.0f);
  EXPECT_TRUE(idat_state().dropped.empty());
}

}  // namespace
