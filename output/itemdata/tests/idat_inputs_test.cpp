// The input listing: masters, building, grid lines, storeys, storey tables and settings, each
// from a small fixture project.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/tables/ghan.h"
#include "common/tables/han_i.h"
#include "common/tables/ki_qi.h"
#include "common/tables/ki_wl.h"
#include "common/tables/mconc.h"
#include "common/tables/mhiwll.h"
#include "common/tables/mlgir.h"
#include "common/tables/mload.h"
#include "common/tables/mlwll.h"
#include "common/tables/mtetsu.h"
#include "common/tables/rcnt.h"
#include "common/tables/snows.h"
#include "common/tables/so_gs.h"
#include "common/tables/wkai.h"
#include "common/tables/wkibo.h"
#include "common/tables/wkouzsn.h"
#include "common/tables/wsp.h"
#include "output/itemdata/tests/idat_fixture.h"

namespace {

using idat_test::IdatTest;

// Rows of the report item table.
constexpr int kRowConcrete = 0, kRowSteel = 1, kRowLoads = 2, kRowWallShear = 3, kRowBeamBars = 4, kRowWallBars = 5;
constexpr int kRowGrid = 11, kRowStoreys = 12, kRowStoreyWalls = 20, kRowSeismicDirect = 21, kRowLevelConcrete = 22;
constexpr int kRowSnow = 27, kRowInflection = 30, kRowBeamJudgement = 31, kRowHanging = 39;

// The value-initialised master leaves all fields but the name at zero, so a test sets only what it
// checks. snprintf cuts a long name to the field and keeps the terminator. The cast lets one
// template serve masters whose name member has different types.
template <class Master>
Master named(const char* name) {
  Master m{};
  std::snprintf(reinterpret_cast<char*>(&m.name), sizeof m.name, "%s", name);
  return m;
}

// Strength is given in hundredths of the listed value: 2100 here appears as 21.0 in the listing.
Mconc concrete(const char* name, int16_t kind, float strength) {
  Mconc m = named<Mconc>(name);
  m.kind = kind;
  m.strength = strength;
  return m;
}

// The support distance is half the height by integer division, so 3000 gives 1500 and the two
// columns can be told apart in a test. Without a height both are 0.
Wkai level(const char* level_name, const char* storey_name, int32_t height = 0) {
  Wkai k{};
  std::snprintf(k.level_name, sizeof k.level_name, "%s", level_name);
  std::snprintf(k.storey_name, sizeof k.storey_name, "%s", storey_name);
  k.storey_height = height;
  k.support_distance = height / 2;
  return k;
}

// An unnamed slot gets no line but still uses up its number, so the three lines carry 1, 3 and 4.
// These are the numbers other records use to refer to a concrete, and closing the gap would break
// that link. Kind 7 is there to show that a kind other than 1 and 2 gets the last label.
TEST_F(IdatTest, ConcreteMasterListsTheDefinedGrades) {
  Mconc normal = concrete("Fc21", 1, 2100);
  normal.unit_weight = 24;
  normal.young = 2205;
  normal.bond_short = 105;
  write(F_MCONC, std::vector<Mconc>{normal, Mconc{}, concrete("LC18", 2, 1800), concrete("LC2", 7, 1500)});
  ASSERT_EQ(build(kRowConcrete), 1);
  ASSERT_EQ(lines(kRowConcrete), 3);
  const int16_t numbers[3] = {1, 3, 4};
  const char* kinds[3] = {"普通コン", "軽量１種", "軽量２種"};
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(shorts(kRowConcrete, 0, n), numbers[n]);
    EXPECT_EQ(text(kRowConcrete, 2, n), kinds[n]);
  }
  EXPECT_EQ(text(kRowConcrete, 1), "Fc21");
  // Strength, Young's modulus and bond stress are divided by 100 (2205 becomes 22.05, 105 becomes
  // 1.05), while the unit weight of 24 is shown unscaled.
  EXPECT_FLOAT_EQ(reals(kRowConcrete, 3), 21.0f);
  EXPECT_FLOAT_EQ(reals(kRowConcrete, 4), 24.0f);
  EXPECT_FLOAT_EQ(reals(kRowConcrete, 5), 22.05f);
  EXPECT_FLOAT_EQ(reals(kRowConcrete, 14), 1.05f);
  EXPECT_TRUE(idat_state().dropped.empty());
}

// Having nothing to list is not a failure: build still returns 1 and the line count is 0, whereas
// a bad reference returns -1.
TEST_F(IdatTest, MasterWithOnlyEmptySlotsHasNoLines) {
  write(F_MTETSU, std::vector<Mtetsu>(3));
  EXPECT_EQ(build(kRowSteel), 1);
  EXPECT_EQ(lines(kRowSteel), 0);
}

// The stresses are listed in hundredths and cut off, not rounded: 39099 gives 390, where rounding
// would give 391. The value 195 can come only from ft_short, which fixes that field at column 5,
// after the second 295.
TEST_F(IdatTest, SteelMasterShowsItsStressesInTheListedOrder) {
  Mtetsu m = named<Mtetsu>("SD295");
  m.stress12 = 29500;
  m.ft_long = 39000;
  m.ft_short = 19500;
  m.stress24 = 29500;
  m.stress28 = 39099;
  write(F_MTETSU, m);
  ASSERT_EQ(build(kRowSteel), 1);
  ASSERT_EQ(lines(kRowSteel), 1);
  const int32_t shown[5] = {295, 390, 295, 195, 390};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(longs(kRowSteel, 2 + k), shown[k]) << k;
  EXPECT_EQ(text(kRowSteel, 1), "SD295");
}

// The five loads differ from each other, so a swapped column would show, and they are listed as
// stored, without the division by 100 used for steel stresses.
TEST_F(IdatTest, LoadMasterShowsNamesAndLoads) {
  Mload m = named<Mload>("L1");
  std::snprintf(m.load_name, sizeof m.load_name, "%s", "住宅の居室");
  for (int k = 0; k < 5; ++k) m.load[k] = 1000 * (k + 1);
  write(F_MLOAD, m);
  ASSERT_EQ(build(kRowLoads), 1);
  EXPECT_EQ(text(kRowLoads, 0), "L1");
  EXPECT_EQ(text(kRowLoads, 1), "住宅の居室");
  for (int k = 0; k < 5; ++k) EXPECT_EQ(longs(kRowLoads, 2 + k), 1000 * (k + 1));
}

TEST_F(IdatTest, WallShearMasterNeedsANamedSteel) {
  write(F_MTETSU, std::vector<Mtetsu>{named<Mtetsu>("SD295"), Mtetsu{}});
  Mlwll a = named<Mlwll>("W1"), b = named<Mlwll>("W2"), c = named<Mlwll>("W3");
  a.arrangement = 1;
  a.steel = 1;
  // The bars are read in pairs, each with its own pitch: 10 and 13 with pitch 200 give
  // D10-D13-@200, then 10 and 10 with pitch 150 give D10-D10-@150.
  const int16_t bars[4] = {10, 13, 10, 10};
  std::memcpy(a.bar, bars, sizeof bars);
  a.pitch[0] = 200;
  a.pitch[1] = 150;
  b.arrangement = 2;
  b.steel = 2;  // a steel master with an empty name: no line
  c.arrangement = 3;
  c.steel = 1;
  write(F_MLWLL, std::vector<Mlwll>{a, b, c});
  ASSERT_EQ(build(kRowWallShear), 1);
  ASSERT_EQ(lines(kRowWallShear), 2);
  EXPECT_EQ(text(kRowWallShear, 0, 0), "W1");
  EXPECT_EQ(text(kRowWallShear, 1, 0), "シングル");
  EXPECT_EQ(text(kRowWallShear, 2, 0), "D10-D13-@200");
  EXPECT_EQ(text(kRowWallShear, 3, 0), "D10-D10-@150");
  EXPECT_EQ(text(kRowWallShear, 4, 0), "SD295");
  EXPECT_EQ(text(kRowWallShear, 0, 1), "W3");
  // The label's inner and trailing spaces are part of the expected text.
  EXPECT_EQ(text(kRowWallShear, 1, 1), "千    鳥 ");

  // A steel number beyond the master fails the item.
  c.steel = 9;
  // The last argument is the record position, so only W3 is replaced. The steel master has two
  // slots, and number 9 fails the whole item with -1 instead of skipping one line as the unnamed
  // steel did.
  write(F_MLWLL, c, 2);
  EXPECT_EQ(build(kRowWallShear), -1);
}

// The two masters treat an unnamed steel differently. A beam record whose stirrup steel has no
// name loses its line, so G2 is missing, while a wall record keeps its line and shows an empty
// steel name.
TEST_F(IdatTest, BeamAndWallBarMastersNameTheirSteels) {
  write(F_MTETSU, std::vector<Mtetsu>{named<Mtetsu>("SD295"), named<Mtetsu>("SD345"), Mtetsu{}});
  Mlgir g = named<Mlgir>("G1"), empty_stirrup = named<Mlgir>("G2");
  g.main_steel = 2;
  g.stirrup_steel = 1;
  g.value10 = 3;
  g.value64 = 2;
  // Each bar value is its index plus one, so the 12 found in column 15 identifies bars[11].
  for (int k = 0; k < 12; ++k) g.bars[k] = static_cast<int16_t>(k + 1);
  g.value60 = 6.5f;
  g.value26[2] = 100;
  empty_stirrup.main_steel = 2;
  empty_stirrup.stirrup_steel = 3;
  write(F_MLGIR, std::vector<Mlgir>{g, empty_stirrup});
  ASSERT_EQ(build(kRowBeamBars), 1);
  ASSERT_EQ(lines(kRowBeamBars), 1);
  EXPECT_EQ(text(kRowBeamBars, 17), "SD345");
  EXPECT_EQ(text(kRowBeamBars, 21), "SD295");
  EXPECT_EQ(shorts(kRowBeamBars, 2), 3);
  EXPECT_EQ(shorts(kRowBeamBars, 3), 2);
  EXPECT_EQ(shorts(kRowBeamBars, 15), 12);
  EXPECT_EQ(shorts(kRowBeamBars, 20), 100);
  EXPECT_EQ(reals(kRowBeamBars, 16), 6.5f);

  Mhiwll h = named<Mhiwll>("H1");
  h.steel[0] = 1;
  h.steel[1] = 3;  // an empty name still gives the line
  h.value12 = 10;
  h.value20 = 200;
  write(F_MHIWLL, h);
  ASSERT_EQ(build(kRowWallBars), 1);
  ASSERT_EQ(lines(kRowWallBars), 1);
  EXPECT_EQ(text(kRowWallBars, 4), "SD295");
  EXPECT_EQ(text(kRowWallBars, 7), "");
  EXPECT_EQ(shorts(kRowWallBars, 3), 200);
  EXPECT_TRUE(idat_state().dropped.empty());
}

TEST_F(IdatTest, StoreysShowHeightsOnTheMiddleRowsOnly) {
  write(F_WKAI, std::vector<Wkai>{level("RF", "1F", 2800), level("1F", "", 3000), level("FL", "", 1000)});
  ASSERT_EQ(build(kRowStoreys), 1);
  ASSERT_EQ(lines(kRowStoreys), 3);
  EXPECT_EQ(text(kRowStoreys, 0, 0), "RF");
  EXPECT_EQ(text(kRowStoreys, 1, 0), "1F");
  EXPECT_EQ(text(kRowStoreys, 2, 0), "");
  EXPECT_EQ(text(kRowStoreys, 2, 1), " 3000");
  EXPECT_EQ(text(kRowStoreys, 3, 1), " 1500");
  EXPECT_EQ(text(kRowStoreys, 3, 2), "");
}

TEST_F(IdatTest, GridLinesGiveALinePerLineOfTheLongerDirection) {
  // A direction has one more line than spans: 3 spans give 4 lines in X and 1 span gives 2 in Y,
  // and the larger count sets the number of rows.
  outp_state().wkibo.spans_x = 3;
  outp_state().wkibo.spans_y = 1;
  std::vector<Wsp> xs(4), ys(2);
  for (int i = 0; i < 4; ++i) {
    std::snprintf(xs[static_cast<size_t>(i)].line_name, sizeof xs[0].line_name, "X%d", i + 1);
    // A span is stored with the line that ends it. The lengths differ by record, so 6003 on row 3
    // proves that the row shows its own record, and the 6000 of the first record stays hidden.
    xs[static_cast<size_t>(i)].span_length = 6000 + i;
  }
  std::snprintf(ys[0].line_name, sizeof ys[0].line_name, "Y1");
  std::snprintf(ys[1].line_name, sizeof ys[1].line_name, "Y2");
  ys[1].span_length = 4500;
  write(F_WSPX, xs);
  write(F_WSPY, ys);
  ASSERT_EQ(build(kRowGrid), 1);
  ASSERT_EQ(lines(kRowGrid), 4);
  EXPECT_EQ(text(kRowGrid, 0, 0), "X1");
  EXPECT_EQ(text(kRowGrid, 1, 0), "");  // no span before the first line
  EXPECT_EQ(text(kRowGrid, 1, 3), " 6003");
  EXPECT_EQ(text(kRowGrid, 2, 1), "Y2");
  EXPECT_EQ(text(kRowGrid, 3, 1), " 4500");
  // Y has run out of lines on these rows, so its name and span columns must be blank.
  for (int n : {2, 3}) {
    EXPECT_EQ(text(kRowGrid, 2, n), "") << n;
    EXPECT_EQ(text(kRowGrid, 3, n), "") << n;
  }
}

TEST_F(IdatTest, InflectionRatiosAreRoundedOnTheStoreyRows) {
  std::vector<HanI> rows(3);
  // The outer rows get the same ratio as the middle one, so their blanks can only come from their
  // position.
  for (HanI& r : rows) r.HAN[0] = r.HAN[1] = 0.6666f;
  rows[1].HAN[1] = -0.5f;
  std::snprintf(rows[0].level_name, sizeof rows[0].level_name, "RF");
  write(F_HAN_I, rows);
  ASSERT_EQ(build(kRowInflection), 1);
  ASSERT_EQ(lines(kRowInflection), 3);
  EXPECT_EQ(text(kRowInflection, 0, 0), "RF");
  for (int n : {0, 2}) {
    // The blank is six spaces, the width of a printed ratio, not an empty text as in the storey
    // item.
    EXPECT_EQ(text(kRowInflection, 2, n), "      ");
    EXPECT_EQ(text(kRowInflection, 3, n), "      ");
  }
  EXPECT_EQ(text(kRowInflection, 2, 1), " 0.667");
  EXPECT_EQ(text(kRowInflection, 3, 1), "-0.500");
}

// Storey tables over three levels of WKAI and three concrete masters.
class StoreyTableTest : public IdatTest {
 protected:
  // GoogleTest calls only the most derived SetUp, so the base version has to be called here,
  // before the writes that rely on it. Tests use the positions: level records count from 0, and
  // only records 1 and 2 have a storey name, while concretes count from 1, so 2 means Fc21.
  void SetUp() override {
    IdatTest::SetUp();
    write(F_WKAI, std::vector<Wkai>{level("RF", ""), level("2F", "2F"), level("1F", "1F"), level("FL", "")});
    write(F_MCONC, std::vector<Mconc>{concrete("Fc18", 1, 1800), concrete("Fc21", 1, 2100), concrete("Fc24", 1, 2400)});
  }
};

TEST_F(StoreyTableTest, LevelConcreteTakesTheSlabConcreteAtOffsetFour) {
  SoGs a{}, b{};
  a.beam_concrete = 1;
  a.slab_concrete = 3;
  // This plants a valid concrete number in the neighbouring word. A listing that read offset 2
  // would show Fc21 where Fc24 is expected.
  reinterpret_cast<int16_t*>(&a)[1] = 2;  // the word at offset 2 is not the slab concrete
  b.beam_concrete = 2;
  b.slab_concrete = 0;                    // no slab concrete: the read fails
  write(F_SO_GS, std::vector<SoGs>{a});
  ASSERT_EQ(build(kRowLevelConcrete), 1);
  ASSERT_EQ(lines(kRowLevelConcrete), 1);
  EXPECT_EQ(text(kRowLevelConcrete, 0), "RF");
  EXPECT_EQ(text(kRowLevelConcrete, 1), "Fc18");
  EXPECT_EQ(text(kRowLevelConcrete, 2), "Fc24");
  // The new record follows the valid one, and its missing slab concrete fails the whole item, not
  // just its own line.
  write(F_SO_GS, b, 1);
  EXPECT_EQ(build(kRowLevelConcrete), -1);
}

// Record r takes its storey name from level record r + 1. Record 0 therefore shows 2F, and record
// 2 reaches level record 3, whose storey name is empty.
TEST_F(StoreyTableTest, StoreyWallsListOneRecordLessAndSkipUnsetRecords) {
  KiWl set{}, unset{};
  set.concrete = 2;
  // 256 is 0x0100, so on a little-endian machine the low byte comes first and is 0. The number as
  // a whole is not zero, yet the record counts as unset.
  unset.concrete = 256;  // its first byte is 0
  write(F_KI_WL, std::vector<KiWl>{set, unset, set, set});
  ASSERT_EQ(build(kRowStoreyWalls), 1);
  ASSERT_EQ(lines(kRowStoreyWalls), 2);  // records 0 and 2; the last record is not listed
  EXPECT_EQ(text(kRowStoreyWalls, 0, 0), "2F");
  EXPECT_EQ(text(kRowStoreyWalls, 1, 0), "Fc21");
  EXPECT_EQ(text(kRowStoreyWalls, 0, 1), "");  // storey name of WKAI record 3
}

TEST_F(StoreyTableTest, DirectSeismicInputGivesOneLinePerRecord) {
  // Whatever the wall table holds: no KI_WL record at all here.
  std::vector<KiQi> rows(3);
  rows[1].direct = 1;
  rows[1].weight[0] = 120;
  rows[1].shear_stress[1] = 0.5f;
  write(F_KI_QI, rows);
  ASSERT_EQ(build(kRowSeismicDirect), 1);
  ASSERT_EQ(lines(kRowSeismicDirect), 3);
  EXPECT_EQ(text(kRowSeismicDirect, 1, 0), "無効");
  EXPECT_EQ(text(kRowSeismicDirect, 1, 1), "有効");
  EXPECT_EQ(text(kRowSeismicDirect, 0, 1), "2F");
  EXPECT_EQ(reals(kRowSeismicDirect, 2, 1), 120);
  EXPECT_EQ(reals(kRowSeismicDirect, 13, 1), 0.5f);
}

// The counts decide the length, not the table: 1 above plus 1 penthouse plus 1 gives 3 lines, and
// the fourth stored record is left out.
TEST_F(StoreyTableTest, HangingDistancesStopAtTheStoreysAboveTheBasement) {
  Rcnt c{};
  c.above = 1;
  c.penthouse = 1;  // records 0..2 listed
  write(F_RCNT, c);
  std::vector<Wkouzsn> rows(4);
  rows[2].hang_x = -150;
  write(F_WKOUZSN, rows);
  ASSERT_EQ(build(kRowHanging), 1);
  ASSERT_EQ(lines(kRowHanging), 3);
  EXPECT_EQ(text(kRowHanging, 2, 2), "-150");
}

// Building this item has a side effect: it copies the mode into outp_state().snow_mode as well as
// listing it. Going through all three modes in one test shows that each build replaces the value
// left by the one before.
TEST_F(IdatTest, SnowSettingSetsTheProgramsSnowMode) {
  struct Case {
    int16_t mode;
    const char* shown;
  };
  const Case cases[] = {{0, "考 慮 し な い"}, {1, "短 期 で 考 慮"}, {2, "短期・長期で考慮"}};
  for (const Case& c : cases) {
    Snows s{};
    s.mode = c.mode;
    s.value0 = 30;
    s.long_share = 0.7f;
    write(F_SNOWS, s);
    ASSERT_EQ(build(kRowSnow), 1);
    EXPECT_EQ(text(kRowSnow, 2), c.shown);
    EXPECT_EQ(outp_state().snow_mode, c.mode);
    EXPECT_EQ(shorts(kRowSnow, 0), 30);
    EXPECT_EQ(reals(kRowSnow, 3), 0.7f);
  }
}

// Only crack_test changes between the two builds, so the new label in column 9 is due to that
// switch alone. The lower and upper stirrup limits share one column, each with two decimals.
TEST_F(IdatTest, BeamJudgementLabelsFollowTheirSwitches) {
  Ghan g{};
  g.stirrup_lower[0] = 0.2f;
  g.stirrup_upper[0] = 1.2f;
  g.crack_test = 1;
  g.bond_method = 1;
  write(F_GHAN, g);
  ASSERT_EQ(build(kRowBeamJudgement), 1);
  EXPECT_EQ(text(kRowBeamJudgement, 1), "しない");
  EXPECT_EQ(text(kRowBeamJudgement, 3), "0.20 / 1.20");
  EXPECT_EQ(text(kRowBeamJudgement, 8), "壁式規準(2015年)");
  EXPECT_EQ(text(kRowBeamJudgement, 9), "せん断ひび割れ強度式による");
  g.crack_test = 2;
  write(F_GHAN, g);
  ASSERT_EQ(build(kRowBeamJudgement), 1);
  EXPECT_EQ(text(kRowBeamJudgement, 9), "ｺﾝｸﾘｰﾄの短期せん断応力とせん断ひび割れ強度式の大きい方");
}

}  // namespace
