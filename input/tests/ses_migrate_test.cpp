/*
 * Runs ses_migrate_data_version over stored records and reads the table files back to see which
 * steps changed them. The fixture fills five tables with known values before each test. A test
 * then migrates from a chosen version, closes the tables and checks what the files hold, so a
 * change has to reach storage to count.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "common/tables/draw.h"
#include "common/tables/jis_k.h"
#include "common/tables/out_memo.h"
#include "common/tables/webase.h"
#include "common/tables/wkai.h"
#include "input/tests/input_test_support.h"

using input_test::record_at;

namespace {

class Migrate : public input_test::InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    start_database();
    write_tables();
  }
  // Every table the migration touches, with values each step changes.
  void write_tables() {
    // Deleted first so that nothing an earlier case migrated is left; the loop over versions calls
    // this again for each one.
    for (int16_t id : {F_WEBASE, F_OUT_MEMO, F_JIS_K, F_WKAI, F_DRAW}) wfc_del(id);
    Webase w{};
    w.above = 2;
    w.own_building_area = 7;
    w.own_floor_area = 6;
    w.building_area = 8;
    w.floor_area = 9;
    std::memset(w.block, 0x11, sizeof w.block);
    wfc_writ(F_WEBASE, 0, 1, &w);
    OutMemo m{};
    // Each older position gets its own marker, which shows where a new field was filled from:
    // printer and edition3 expect 0x21, axial 0x22, per_sheet 0x23.
    std::memset(m.items + kOutMemoOlderFlags, 0x21, 4);
    m.items[kOutMemoOlderAxial] = 0x22;
    std::memset(reinterpret_cast<uint8_t*>(&m) + kOutMemoOlderBasement, 0x23, kOutMemoBasementBytes);
    wfc_writ(F_OUT_MEMO, 0, 1, &m);
    JisK j{};
    j.byte71 = 5;
    j.value88 = 1.0f;
    wfc_writ(F_JIS_K, 0, 1, &j);
    // The heights differ so that row 1 taking row 0's height would show.
    Wkai rows[2]{};
    rows[0].storey_height = 3000;
    rows[1].storey_height = 2800;
    wfc_writ(F_WKAI, 0, 2, rows);
    Draw d{};
    // The draw step clears entry 13; its neighbour 12 has to keep the 4.
    d.colour[12] = 4;
    d.colour[13] = 6;
    wfc_writ(F_DRAW, 0, 1, &d);
    wfc_close_all();
  }
};

// Which of the five steps run for a version: each below its threshold (plus 0.001).
TEST_F(Migrate, EachStepRunsBelowItsThreshold) {
  struct Case {
    double version;
    bool scale, memo, seismic, draw, value88;
  };
  // Steps drop out one after another as the version rises: 1.06 is past scale and memo but still
  // gets the other three, and 1.581 gets none.
  const Case cases[] = {
      {1.00, true, true, true, true, true},      {1.031, false, true, true, true, true},
      {1.05, false, true, true, true, true},     {1.06, false, false, true, true, true},
      {1.56, false, false, false, true, true},   {1.58, false, false, false, false, true},
      {1.581, false, false, false, false, false}, {1.60, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    write_tables();
    EXPECT_EQ(ses_migrate_data_version(c.version), 0);
    wfc_close_all();
    const Webase w = record_at<Webase>(table("WEBASE"), 0);
    EXPECT_EQ(w.own_building_area == 0 && w.own_floor_area == 0 && w.building_area == 0 && w.floor_area == 0 &&
                  w.block[11][63] == 0, c.scale);
    EXPECT_EQ(w.above, 2);
    const OutMemo m = record_at<OutMemo>(table("OUT_MEMO"), 0);
    EXPECT_EQ(m.printer == 0x21 && m.edition3 == 0x21 && m.axial == 0x22 && m.per_sheet == 0x23 &&
                  m.items[kOutMemoOlderFlags + 3] == 0 && m.items[kOutMemoOlderAxial] == 0 &&
                  m.items[kOutMemoOlderBasement] == 0,
              c.memo);
    const JisK j = record_at<JisK>(table("JIS_K"), 0);
    EXPECT_EQ(j.byte86 == 3 && j.byte87 == 3 && j.byte71 == 0, c.seismic);
    const Wkai row1 = record_at<Wkai>(table("WKAI"), 1);
    EXPECT_EQ(row1.support_distance == 2800, c.seismic);
    const Draw d = record_at<Draw>(table("DRAW"), 0);
    EXPECT_EQ(d.colour[13] == 0, c.draw);
    EXPECT_EQ(d.colour[12], 4);
    EXPECT_EQ(j.value88 == 15.0f, c.value88);
  }
}

// Tables the older data never had are left absent where a step needs their records.
TEST_F(Migrate, MissingTablesAreNotCreatedByTheMovingSteps) {
  wfc_del(F_OUT_MEMO);
  wfc_del(F_DRAW);
  wfc_close_all();
  // Version 1.0 is below all five thresholds, so the steps for the two deleted tables are due.
  ses_migrate_data_version(1.0);
  wfc_close_all();
  EXPECT_LT(input_test::header_count(table("OUT_MEMO")), 1);
  EXPECT_LT(input_test::header_count(table("DRAW")), 1);
}

}  // namespace
