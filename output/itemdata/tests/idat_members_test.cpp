// The second half of the input listing: member lists, bar master sets, the data check and the
// cantilevers on the plan grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/tables/chkrsl.h"
#include "common/tables/glist.h"
#include "common/tables/ki_mc.h"
#include "common/tables/mhiwll.h"
#include "common/tables/mload.h"
#include "common/tables/mlwll.h"
#include "common/tables/slist.h"
#include "common/tables/tlist.h"
#include "common/tables/wkai.h"
#include "output/itemdata/tests/idat_fixture.h"
#include "output/shell/outp_grid.h"
#include "output/shell/tests/outp_test_support.h"

namespace {

using idat_test::IdatTest;

// Each constant is the item's row number, and the same one has to go to build, lines and the field
// readers, or a test would look at another item than it built.
constexpr int kRowSlabs = 14, kRowSpecials = 18, kRowWallSets = 36, kRowCheck = 69;
// kRowSlabsPlaced and kRowLowerSlabs list cantilever slabs by their place on the grid, whereas
// kRowSlabs above is the list of slab types with their loads.
constexpr int kRowBeams = 40, kRowSlabsPlaced = 41, kRowLowerSlabs = 143;

TEST_F(IdatTest, DataCheckListsItsFindings) {
  // All records start zeroed, so `number` keeps severity 0, expected as the mild wording, and
  // `end` keeps code 0, which closes the list.
  ChkrslRecord angle{}, number{}, odd{}, end{};
  angle.code = 38;
  angle.category = 11;
  angle.value = 22.5f;
  angle.severity = 2;
  std::snprintf(angle.group, sizeof angle.group, "%s", "建物形状");
  number.code = 1;
  number.category = 1;
  number.number = 7;
  odd.code = 200;      // no message of that number
  odd.category = 40;   // no label of that kind
  odd.severity = 3;
  // The angle finding stands again behind the end record, so a walk that ran past the end would
  // give more than four lines.
  write(F_CHKRSL, std::vector<ChkrslRecord>{angle, number, odd, end, angle});
  ASSERT_EQ(build(kRowCheck), 1);
  ASSERT_EQ(lines(kRowCheck), 4);  // the finding without a message ends the list
  EXPECT_EQ(text(kRowCheck, 0, 0), "038");
  EXPECT_EQ(text(kRowCheck, 5, 0), "１５度を超えたセットバックがある");
  // The label is set flush right in 19 bytes, not 19 characters, as strlen counts bytes. A label
  // of more than 19 bytes would wrap the unsigned subtraction and make the string constructor
  // throw.
  EXPECT_EQ(text(kRowCheck, 6, 0), std::string(19 - std::strlen("角度（度）"), ' ') + "角度（度） = 22.5");
  EXPECT_EQ(text(kRowCheck, 7, 0), "重度な問題");
  EXPECT_EQ(text(kRowCheck, 2, 0), "建物形状");
  EXPECT_EQ(text(kRowCheck, 6, 1), std::string(19 - std::strlen("壁ﾘｽﾄ番号"), ' ') + "壁ﾘｽﾄ番号 =   7");
  EXPECT_EQ(text(kRowCheck, 7, 1), "軽度な問題");
  EXPECT_EQ(text(kRowCheck, 0, 2), "200");
  EXPECT_EQ(text(kRowCheck, 5, 2), "");
  // Without a label for the category the value is left out too, yet the finding keeps its line,
  // its code and its severity.
  EXPECT_EQ(text(kRowCheck, 6, 2), "");
  EXPECT_EQ(text(kRowCheck, 7, 2), "適用外");
  EXPECT_EQ(text(kRowCheck, 0, 3), "000");
  EXPECT_EQ(text(kRowCheck, 5, 3), "エラーはありません");

  // With no finding ahead of the end record the item still has one line rather than none.
  write(F_CHKRSL, end, 0);
  ASSERT_EQ(build(kRowCheck), 1);
  EXPECT_EQ(lines(kRowCheck), 1);
  EXPECT_TRUE(idat_state().dropped.empty());
}

// An opening list shows the openings its count holds; the slots after them stay blank, not
// zeros marked as counting in the wall.
TEST_F(IdatTest, OpeningListShowsOnlyTheOpeningsInUse) {
  constexpr int kRowOpenings = 16;
  Klist k = named<Klist>("K1");
  k.count = 2;
  k.weight = 400;
  k.openings[0] = {500, 0, 900, 2000, 1, 0, {}};
  k.openings[1] = {2000, 800, 600, 1200, 0, 1, {}};
  write(F_KLIST, k);
  ASSERT_EQ(build(kRowOpenings), 1);
  EXPECT_EQ(text(kRowOpenings, 4), "  1");
  EXPECT_EQ(text(kRowOpenings, 5), "   500");
  EXPECT_EQ(text(kRowOpenings, 10), "有効");
  // An opening takes seven fields, so field 8 of the first, its fourth dimension, is field 15 of
  // the second.
  EXPECT_EQ(text(kRowOpenings, 7 + 8), "  1200");
  EXPECT_EQ(text(kRowOpenings, 7 + 10), "無効");
  // Runs over fields 18 to 38, the third to fifth openings: 2 x 7 + 4 is the first field of the
  // third, 4 x 7 + 10 the last of the fifth.
  for (int f = 2 * 7 + 4; f <= 4 * 7 + 10; ++f) EXPECT_EQ(text(kRowOpenings, f), "") << f;
  EXPECT_TRUE(idat_state().dropped.empty());
}

TEST_F(IdatTest, SlabListTakesItsLoadsFromTheLoadMaster) {
  Mload m = named<Mload>("L1");
  std::snprintf(m.load_name, sizeof m.load_name, "%s", "事務室");
  m.load[0] = 600;
  write(F_MLOAD, std::vector<Mload>{m, Mload{}});
  Slist own = named<Slist>("S1"), mastered = named<Slist>("S2"), emptied = named<Slist>("S3");
  std::snprintf(own.master_name, sizeof own.master_name, "%s", "自前");
  own.loads[4] = 500;
  mastered.use_master = 1;
  // Load masters are counted from 1: 1 is L1, and the 2 of S3 below reaches the second record,
  // whose name is empty.
  mastered.load_master = 1;
  emptied.use_master = 1;
  emptied.load_master = 2;  // a load master with an empty name: no line
  write(F_SLIST, std::vector<Slist>{own, mastered, emptied});
  ASSERT_EQ(build(kRowSlabs), 1);
  ASSERT_EQ(lines(kRowSlabs), 2);
  EXPECT_EQ(text(kRowSlabs, 4, 0), "自前");
  // Load k stands in field 5 + k, so loads[4] is read from field 9 and load[0] from field 5.
  EXPECT_EQ(longs(kRowSlabs, 9, 0), 500);
  EXPECT_EQ(shorts(kRowSlabs, 2, 1), 1);
  EXPECT_EQ(text(kRowSlabs, 4, 1), "事務室");
  EXPECT_EQ(longs(kRowSlabs, 5, 1), 600);
}

TEST_F(IdatTest, SpecialLoadsShowTheValuesOfTheirKind) {
  struct Case {
    uint8_t kind;
    std::vector<int> filled;  // the fields 3..16 written
  };
  // Kinds 0 and 29 fill no value field, but their line is still expected, with its kind and its
  // flag text.
  const Case cases[] = {
      {1, {3, 11, 14}},  {14, {3, 14}}, {18, {5, 6, 16}}, {23, {3, 6, 7, 8, 11, 12, 13, 14}},
      {28, {3, 6, 7, 8, 9, 10, 11, 14}}, {0, {}}, {29, {}},
  };
  for (const Case& c : cases) {
    Tlist t = named<Tlist>("T1");
    // Only the kind changes from case to case while the values stay the same and nonzero, so a
    // blank field comes from the kind and not from a missing value.
    t.type = c.kind;
    t.flags = 2;
    t.w = 1.2345f;
    t.wE = -2.0f;
    t.P[0] = 3.0f;
    t.PE = 4.0f;
    for (int k = 0; k < 5; ++k) t.D[k] = 100 * (k + 1);
    for (int k = 0; k < 3; ++k) t.H[k] = 1000 * (k + 1);
    write(F_TLIST, t);
    ASSERT_EQ(build(kRowSpecials), 1);
    EXPECT_EQ(shorts(kRowSpecials, 2), c.kind);
    EXPECT_EQ(text(kRowSpecials, 17), "ＣＭＱに考慮");
    for (int f = 3; f <= 16; ++f) {
      const bool filled = std::find(c.filled.begin(), c.filled.end(), f) != c.filled.end();
      // Comparing both ways catches a missing field as well as a stray one. The kind is cast to
      // int because a uint8_t would be printed as a character.
      EXPECT_EQ(!text(kRowSpecials, f).empty(), filled) << "kind " << int(c.kind) << " field " << f;
    }
  }
  EXPECT_EQ(idat_state().dropped.size(), 0u);
}

TEST_F(IdatTest, SpecialLoadValuesAreRoundedAndLengthsWhole) {
  Tlist t = named<Tlist>("T1");
  t.type = 23;
  t.w = 1.2345f;
  t.wE = -1.2345f;
  t.D[2] = 4500;
  t.H[2] = -300;
  write(F_TLIST, t);
  ASSERT_EQ(build(kRowSpecials), 1);
  EXPECT_EQ(text(kRowSpecials, 3), "  1.235");  // 7 characters, 3 decimals, half away from zero
  EXPECT_EQ(text(kRowSpecials, 14), " -1.235");
  // Lengths come without padding, unlike the loads above, which are filled up to 7 characters.
  EXPECT_EQ(text(kRowSpecials, 8), "4500");
  EXPECT_EQ(text(kRowSpecials, 13), "-300");
}

TEST_F(IdatTest, WallBarSetsGiveTwoPassesXFirst) {
  write(F_WKAI, std::vector<Wkai>(6));
  write(F_MLWLL, std::vector<Mlwll>{named<Mlwll>("WS1"), named<Mlwll>("WS2")});
  write(F_MHIWLL, std::vector<Mhiwll>{named<Mhiwll>("W12"), named<Mhiwll>("W15")});
  std::vector<KiMc> sets(5);
  for (int i = 0; i < 5; ++i) {
    KiMc& s = sets[static_cast<size_t>(i)];
    for (int d = 0; d < 2; ++d)
      for (int m = 0; m < 4; ++m) {
        // Three thresholds part four ranges, so the fourth has none of its own. Adding d makes the
        // X and Y values differ, which shows up a mix-up of directions.
        if (m < 3) s.threshold[d][m] = static_cast<int16_t>(100 + 10 * m + d);
        s.shear_master[d][m] = 1;
        // Masters are counted from 1, so X takes W12 and Y takes W15.
        s.wall_master[d][m] = static_cast<int16_t>(1 + d);
      }
  }
  write(F_KI_MC, sets);
  ASSERT_EQ(build(kRowWallSets), 1);
  // Five sets in two directions give ten lines: all five of X, then all five of Y.
  ASSERT_EQ(lines(kRowWallSets), 10);
  for (int n = 0; n < 10; ++n) {
    EXPECT_EQ(text(kRowWallSets, 0, n), n < 5 ? "X" : "Y");
    EXPECT_EQ(shorts(kRowWallSets, 1, n), n < 5 ? 0 : 1);
  }
  EXPECT_EQ(text(kRowWallSets, 3, 0), "～100     W12   WS1");
  // The last range is open upwards and repeats the third threshold, 100 + 10 x 2 + 0 = 120. The
  // second range of Y below ends at 100 + 10 x 1 + 1 = 111.
  EXPECT_EQ(text(kRowWallSets, 6, 0), "120以上   W12   WS1");
  EXPECT_EQ(text(kRowWallSets, 4, 5), "～111     W15   WS1");

  // Only two wall masters were written. One bad reference in the last range of a single Y set is
  // enough to fail the whole item, not just its line.
  sets[2].wall_master[1][3] = 9;  // no such master: the item fails
  write(F_KI_MC, sets);
  EXPECT_EQ(build(kRowWallSets), -1);
}

// Cantilevers on the one-bay grid of the shell's tests.
class CantileverWalkTest : public IdatTest {
 protected:
  void SetUp() override {
    IdatTest::SetUp();
    Wkibo k{};
    k.above = 1;
    k.spans_x = 1;
    k.spans_y = 1;
    write(F_WKIBO, k);
    // The state gets the same record as the table, so that both describe one bay each way.
    outp_state().wkibo = k;
    write_grid_lines(2);
    Wkai roof{}, first{};
    std::snprintf(roof.level_name, sizeof roof.level_name, "%s", "RF");
    std::snprintf(first.level_name, sizeof first.level_name, "%s", "1F");
    write(F_WKAI, std::vector<Wkai>{roof, first});
    write(F_SLIST, std::vector<Slist>{named<Slist>("CS1"), named<Slist>("CS2")});
    write(F_GLIST, std::vector<GlistRecord>{named<GlistRecord>("CG1")});
    write_cantilever_grid();
  }
  // The grid is reset before the base fixture goes, so that the next test does not start from this
  // one's grid.
  void TearDown() override {
    outp_grid_reset();
    IdatTest::TearDown();
  }
};

TEST_F(CantileverWalkTest, SlabsOnYLinesComeBeforeSlabsOnXLines) {
  // Both items are expected to give the same four lines on this grid.
  for (int row : {kRowSlabsPlaced, kRowLowerSlabs}) {
    ASSERT_EQ(build(row, 4), 1) << row;
    ASSERT_EQ(lines(row), 4) << row;
    const char* names[4] = {"Y1-  1", "Y1-  1", "X1-  1", "X1-  1"};
    const char* sides[4] = {"上", "下", "左", "右"};
    for (int n = 0; n < 4; ++n) {
      EXPECT_EQ(text(row, 0, n), "1F") << row;
      EXPECT_EQ(text(row, 1, n), names[n]) << row;
      EXPECT_EQ(shorts(row, 2, n), n % 2 + 1) << row;
      EXPECT_EQ(text(row, 3, n), sides[n]) << row;
      EXPECT_EQ(text(row, 4, n), n % 2 == 0 ? "CS1" : "CS2") << row;
      EXPECT_EQ(shorts(row, 6, n), 3000) << row;
      EXPECT_EQ(longs(row, 8, n), 7) << row;
    }
  }
  EXPECT_TRUE(idat_state().dropped.empty());
}

TEST_F(CantileverWalkTest, BeamsAreNamedByTheirNode) {
  ASSERT_EQ(build(kRowBeams, 1), 1);
  ASSERT_EQ(lines(kRowBeams), 1);
  // A beam is named by the X and Y lines that cross at its node, while a slab above is named by
  // one line and a number along it.
  EXPECT_EQ(text(kRowBeams, 1), "X1-Y1");
  EXPECT_EQ(shorts(kRowBeams, 2), 2);
  EXPECT_EQ(text(kRowBeams, 3), "左");
  EXPECT_EQ(text(kRowBeams, 4), "CG1");
  EXPECT_FLOAT_EQ(reals(kRowBeams, 5), 45.0f);
  EXPECT_EQ(shorts(kRowBeams, 6), 1200);
  EXPECT_TRUE(idat_state().dropped.empty());
}

}  // namespace
