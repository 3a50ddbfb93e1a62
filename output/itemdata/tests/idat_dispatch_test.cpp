// The item data dispatcher and its sheets: the routing of codes, the contents page with its
// page index table, the overview sheet and the structural design overview.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/storage/tests/storage_fixture.h"
#include "common/tables/jis_k.h"
#include "common/tables/kw_stor.h"
#include "common/tables/mokup.h"
#include "common/tables/webase.h"
#include "output/itemdata/tests/idat_fixture.h"

namespace {

using idat_test::IdatTest;

constexpr int kRowOverview = 71;   // code 20
constexpr int kRowDesign = 126;    // code 310
constexpr int kRowContents = 129;  // code 557

TEST_F(IdatTest, CodesWithoutABuilderFail) {
  // The row is a valid one throughout, so the -1 can come only from the code. The list mixes zero,
  // a negative number and a far too large one with near neighbours of real codes, such as 21
  // beside 20 and 556 beside 557.
  for (int code : {170, 171, 0, 7, 21, 24, 43, 99, 107, 200, 318, 556, 612, 9999, -1})
    EXPECT_EQ(idat_dispatch(code, kRowOverview), -1) << code;
}

TEST_F(IdatTest, ContentsShowsTheFirstPagesAndKeepsTheIndex) {
  // The page index is keyed by item row: entry 126 is the design overview of kRowDesign, and its
  // page comes out in field 0.
  outp_state().page_index[126] = 3;
  outp_state().page_index[97] = 10;
  ASSERT_EQ(build(kRowContents), 1);
  EXPECT_EQ(lines(kRowContents), 1);
  EXPECT_EQ(text(kRowContents, 0), "P.3");
  EXPECT_EQ(text(kRowContents, 1), "P.10");
  // A listed item without a page prints a single space, not "P.0".
  for (int k = 2; k < work(kRowContents).field_count; ++k) EXPECT_EQ(text(kRowContents, k), " ") << k;
  EXPECT_TRUE(idat_state().dropped.empty());

  const std::string t = table("MOKUP");
  ASSERT_EQ(t.size(), 40u + sizeof(Mokup));
  // The expected record is all zero but for two entries of four bytes each: 126 * 4 = 504 and 97 *
  // 4 = 388. Comparing the whole record also proves that no other entry was written.
  std::string expected(sizeof(Mokup), '\0');
  const int32_t three = 3, ten = 10;
  std::memcpy(&expected[504], &three, 4);
  std::memcpy(&expected[388], &ten, 4);
  EXPECT_TRUE(t.substr(40) == expected);
}

TEST_F(IdatTest, ContentsLeavesTheIndexTableAloneWithoutPageNumbers) {
  struct Case {
    const char* what;
    int row, page;  // a page index entry, or row -1 for none
  };
  const Case cases[] = {
      {"an empty page index", -1, 0},
      {"a page of a row that the contents page does not list", 0, 4},
  };
  Mokup before{};
  // A mark that an unwanted write would wipe out, since neither case below has a 77 at entry 5.
  before.first_page[5] = 77;
  write(F_MOKUP, before);
  wfc_close_all();
  const std::string kept = table("MOKUP");
  for (const Case& c : cases) {
    // A fresh state for each case keeps the page of one case from reaching the next.
    outp_state() = OutpState();
    if (c.row >= 0) outp_state().page_index[c.row] = c.page;
    ASSERT_EQ(build(kRowContents), 1) << c.what;
    for (int k = 0; k < work(kRowContents).field_count; ++k) EXPECT_EQ(text(kRowContents, k), " ") << c.what;
    wfc_close_all();
    EXPECT_TRUE(table("MOKUP") == kept) << c.what;
  }
}

// An index table of another release, with records of 4,096 bytes: the index takes the first
// 2,048 bytes of its record, the rest of the record and the file's record size stay.
TEST_F(IdatTest, ContentsWritesTheIndexIntoATableOfAnotherRecordSize) {
  // The old record is filled with 0x01, so bytes the index replaced (mostly zero) can be told from
  // bytes it must leave.
  const std::string other = storage_test::header_bytes("MOKUP", 4096, 1) + std::string(4096, '\x01');
  put(std::string(kProject) + "MOKUP.DAT", other);
  outp_state().page_index[126] = 3;
  ASSERT_EQ(build(kRowContents), 1);
  EXPECT_EQ(text(kRowContents, 0), "P.3");
  wfc_close_all();
  const std::string file = table("MOKUP");
  // The size is asserted first because the substr calls below need a file of the full length.
  ASSERT_EQ(file.size(), other.size());
  EXPECT_EQ(file.substr(0, 40), other.substr(0, 40));
  const std::string index(reinterpret_cast<const char*>(outp_state().page_index), sizeof(Mokup));
  EXPECT_EQ(file.substr(40, sizeof(Mokup)), index);
  EXPECT_EQ(file.substr(40 + sizeof(Mokup)), std::string(4096 - sizeof(Mokup), '\x01'));
}

TEST_F(IdatTest, OverviewSheetShowsTheProjectJobDateAndDesignerBlock) {
  const char* texts[5] = {"ビル", "東京都", "共同住宅", "設計者", "物件"};
  Webase w = overview_record(texts, "d%d");
  w.above = 3;
  w.basement = 1;
  w.penthouse = 1;
  w.spans_x = 4;
  w.spans_y = 2;
  // No terminator is left in this entry, so the builder has to stop at the field's size; field 27
  // must show exactly 64 characters.
  std::memset(w.block[11], 'z', sizeof w.block[11]);  // a text that fills its field
  write(F_WEBASE, w);
  Ccpm& c = outp_state().ccpm;
  c.word4 = 42;
  std::snprintf(c.run_date, sizeof c.run_date, "07/21/09");
  std::snprintf(c.run_time, sizeof c.run_time, "13:45:10");
  // Must follow the two lines above: it makes the sheet's date text from them, turning 07/21/09
  // and 13:45:10 into "09/07/21 13:45", year first and without seconds.
  outp_calc_date(c, outp_state().calc_date, sizeof outp_state().calc_date);

  ASSERT_EQ(build(kRowOverview), 1);
  EXPECT_EQ(lines(kRowOverview), 1);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(text(kRowOverview, k), texts[k]) << k;
  const int16_t counts[5] = {3, 1, 1, 4, 2};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(shorts(kRowOverview, 5 + k), counts[k]) << k;
  EXPECT_EQ(text(kRowOverview, 10), "00042");
  EXPECT_EQ(text(kRowOverview, 11), "09/07/21 13:45");
  EXPECT_EQ(text(kRowOverview, 12), "");
  EXPECT_EQ(text(kRowOverview, 13), " ");
  EXPECT_EQ(text(kRowOverview, 14), " ");
  EXPECT_EQ(text(kRowOverview, 15), std::string(24, ' ') + "/");
  // The block is printed down its columns: field 16 + k shows entry (k % 4) * 3 + k / 4, so k = 5
  // gives 3 + 1 = 4, "d4". The last place, entry 11, is the full-length text checked separately
  // below.
  const char* order[12] = {"d0", "d3", "d6", "d9", "d1", "d4", "d7", "d10", "d2", "d5", "d8", ""};
  for (int k = 0; k < 11; ++k) EXPECT_EQ(text(kRowOverview, 16 + k), order[k]) << k;
  EXPECT_EQ(text(kRowOverview, 27), std::string(64, 'z'));
  EXPECT_TRUE(idat_state().dropped.empty());
}

// The design overview: storeys of KW_STOR, overrides of WEBASE, heights of JIS_K.
class DesignOverviewTest : public IdatTest {
 protected:
  void SetUp() override {
    IdatTest::SetUp();
    outp_state().wkibo.above = 2;  // storeys 0..2
    base.above = 2;
    base.spans_x = 3;
    base.spans_y = 2;
    std::snprintf(base.site, sizeof base.site, "%s", "大阪市");
    // Heights are stored in thousandths of the printed unit: 9500 prints as 9.5 and 200 as 0.2.
    jis.height = 9500;
    jis.eaves_height = 200;
  }
  static KwStor storey(int16_t z, int16_t kind, float si, float csi) {
    KwStor s{};
    s.Z = z;
    s.B = kind;
    s.SI = si;
    s.CSI = csi;
    return s;
  }
  // An empty list writes nothing, so KW_STOR keeps whatever an earlier run left there; a test that
  // wants no storeys must delete the table first.
  void run(const std::vector<KwStor>& storeys) {
    if (!storeys.empty()) write(F_KW_STOR, storeys);
    write(F_WEBASE, base);
    write(F_JIS_K, jis);
    ASSERT_EQ(build(kRowDesign), 1);
    EXPECT_EQ(lines(kRowDesign), 1);
    EXPECT_TRUE(idat_state().dropped.empty());
  }
  Webase base{};
  JisK jis{};
};

TEST_F(DesignOverviewTest, SumsTheStoreysBelowTheHighest) {
  struct Case {
    const char* what;
    std::vector<KwStor> storeys;
    float largest, sum;
  };
  // A storey counts as SI + CSI, and the highest one collected is left out of both figures. In the
  // first case the areas are 120, 80 and 100; without the 120 of storey 2 the largest is 100 and
  // the sum 180. With kind 2 left out, storey 1 becomes the highest and only the 100 of storey 0
  // remains. Of the twelve equal records ten are collected and one is left out, so the sum is 9 *
  // 2 = 18.
  const Case cases[] = {
      {"storeys 2, 1 and 0", {storey(2, 0, 100, 20), storey(1, 0, 80, 0), storey(0, 0, 90, 10)}, 100, 180},
      {"records in any order", {storey(0, 0, 90, 10), storey(2, 0, 100, 20), storey(1, 0, 80, 0)}, 100, 180},
      {"a penthouse is left out", {storey(2, 2, 500, 0), storey(1, 1, 80, 0), storey(0, 1, 90, 10)}, 100, 100},
      {"no storey record", {}, 0, 0},
      {"one qualifying record", {storey(1, 1, 80, 0)}, 0, 0},
      {"a storey above the building is not collected", {storey(3, 1, 500, 0), storey(1, 1, 80, 0), storey(0, 1, 9, 1)},
       10, 10},
      {"at most ten records", std::vector<KwStor>(12, storey(0, 1, 1, 1)), 2, 18},
  };
  for (const Case& c : cases) {
    // Without this the case with no records would read the storeys of the case before it.
    wfc_del(F_KW_STOR);
    run(c.storeys);
    EXPECT_EQ(reals(kRowDesign, 4), c.largest) << c.what;
    EXPECT_EQ(reals(kRowDesign, 6), c.sum) << c.what;
  }
  EXPECT_EQ(text(kRowDesign, 0), "大阪市");
  EXPECT_EQ(shorts(kRowDesign, 1), 0);  // basement
  EXPECT_EQ(shorts(kRowDesign, 2), 2);  // above ground
  EXPECT_FLOAT_EQ(reals(kRowDesign, 5), 0.2f);
  EXPECT_FLOAT_EQ(reals(kRowDesign, 7), 9.5f);
  EXPECT_EQ(shorts(kRowDesign, 8), 3);
  EXPECT_EQ(shorts(kRowDesign, 9), 2);
}

TEST_F(DesignOverviewTest, StoredAreasReplaceTheComputedOnes) {
  // Bytes 330 and 331 of the record switch the two stored areas on, each for its own field: 330
  // puts the float at 332 into field 4, 331 the float at 336 into field 6. Both floats stay in
  // place during the test, so only the switches decide.
  auto* bytes = reinterpret_cast<uint8_t*>(&base);
  const float area = 123.5f, floor = 456.25f;
  std::memcpy(bytes + 332, &area, 4);
  std::memcpy(bytes + 336, &floor, 4);
  bytes[330] = 1;
  run({storey(2, 0, 100, 20), storey(1, 0, 80, 0), storey(0, 0, 90, 10)});
  EXPECT_EQ(reals(kRowDesign, 4), area);
  EXPECT_EQ(reals(kRowDesign, 6), 180);

  bytes[330] = 0;
  bytes[331] = 1;
  // The storeys of the first run are still in KW_STOR, hence the computed 100 in field 4 beside
  // the stored area in field 6.
  run({});
  EXPECT_EQ(reals(kRowDesign, 4), 100);
  EXPECT_EQ(reals(kRowDesign, 6), floor);
}

TEST_F(DesignOverviewTest, FailsWithoutTheSettingsRecord) {
  // Written directly because run() would also write JIS_K, the record this test needs absent.
  write(F_WEBASE, base);
  EXPECT_EQ(build(kRowDesign), -1);  // JIS_K has no record
  EXPECT_EQ(lines(kRowDesign), 0);
}

}  // namespace
