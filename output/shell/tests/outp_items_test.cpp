// Report item table: rows, groups and the calculation level row.
#include "output/shell/outp_items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/storage/wfc_hold.h"
#include "common/tables/wl_elm.h"
#include "output/shell/tests/outp_test_support.h"

TEST(ItemTable, RowsAsListed) {
  outp_items_reset();
  struct Case {
    int row, control, code;
    const char* title;
    const char* reference;
    int submission, available;
  } cases[] = {
      {0, 1020, 101, "コンクリート材料", "M-1.WS", 3, 1},
      {6, 1026, -1, "", "", 0, 0},
      {12, 1032, 22, "階データ", "D-3.WS", 1, 1},
      {22, 1042, 32, "層別　梁・床", "D-11.WS", 1, 1},
      {54, 1074, -120, "壁柱設定伏図", "", 0, 1},
      {70, 1090, -1, "表紙", "", 1, 1},
      {98, 1118, -409, "モーメント図 (積雪)", "6-(1)", 1, 1},
      {129, 1149, 557, "", "CONT31.WS", 1, 1},
      {134, 1154, -232, "基礎荷重集中配置", "14  ", 3, 1},
      {209, 1229, -464, "曲げ抵抗モーメント図(右加力)", "10-(5)", 1, 1},
      {219, 1239, -1, "", "", 0, 0},
      {220, -1, 611, "ベタ基礎スラブの算定(片持ち)", "FC-14a.WS", 3, 1},
  };
  for (const Case& c : cases) {
    const ReportItem* it = outp_item(c.row);
    ASSERT_NE(it, nullptr) << c.row;
    EXPECT_EQ(it->control_id, c.control) << c.row;
    EXPECT_EQ(it->code, c.code) << c.row;
    EXPECT_EQ(std::string(it->title), c.title) << c.row;
    EXPECT_EQ(std::string(it->reference), c.reference) << c.row;
    EXPECT_EQ(it->flags & 0xFF, c.submission) << c.row;
    EXPECT_EQ(it->available, c.available) << c.row;
    EXPECT_EQ(it->chosen, 0) << c.row;
  }
  EXPECT_EQ(outp_item(-1), nullptr);
  EXPECT_EQ(outp_item(kItemRows), nullptr);
}

TEST(ItemTable, GroupsCoverTheirRowsAndControls) {
  outp_items_reset();
  // The sixth tab holds the highest rows; every group's control ids follow its rows.
  const int first_rows[kItemGroups] = {0, 10, 40, 70, 100, 190, 130, 160};
  for (int g = 0; g < kItemGroups; ++g) {
    const ItemGroup* grp = outp_group(g);
    EXPECT_EQ(grp->first_row, first_rows[g]);
    EXPECT_EQ(grp->last_row - grp->first_row, grp->first_row == 0 ? 9 : 29);
    EXPECT_EQ(grp->first_id, kItemFirstControl + grp->first_row);
    EXPECT_EQ(grp->last_id, kItemFirstControl + grp->last_row);
  }
  EXPECT_EQ(std::string(outp_group(5)->caption), "計算結果-3");
  EXPECT_EQ(std::string(outp_group(5)->dialog), "CAL3");
  EXPECT_EQ(outp_group(kItemGroups), nullptr);
}

TEST(ItemTable, CalculationLevelRow) {
  struct Case {
    uint32_t status;
    int row;
  } cases[] = {
      {0, 70},          {0x7, 70},          {1u << 3, 80},  {1u << 4, 81},
      {1u << 5, 82},    {1u << 6, 85},      {0x7F, 85},     {1u << 7, 87},
      {1u << 8, 91},    {1u << 9, 102},     {1u << 10, 106}, {1u << 11, 109},
      {1u << 12, 129},  {0x3FFF, 129},      {1u << 13, 70}, {(1u << 13) | (1u << 6), 85},
  };
  for (const Case& c : cases) EXPECT_EQ(outp_calc_level_row(c.status), c.row) << std::hex << c.status;
}

// Uncalculated: the recognition's marks at most. Any calculation step's mark counts, the loads
// (bit 2) and the total bending resistance (bit 13) too, though neither allows a result row.
TEST(ItemTable, UncalculatedIsNoMarkFromTheLoadsUp) {
  for (uint32_t status : {0u, 1u, 2u, 3u}) EXPECT_TRUE(outp_uncalculated(status)) << status;
  for (uint32_t status : {1u << 2, 0x7u, 1u << 3, 1u << 12, 1u << 13, 0x3FFFu})
    EXPECT_FALSE(outp_uncalculated(status)) << std::hex << status;
}

namespace {

using outp_test::OutpTest;

// A loader that loads every text row with one record, noting the WT_CTL buffer it saw.
std::vector<int>& loaded_rows() {
  static std::vector<int> v;
  return v;
}
int32_t load_all(int row) {
  loaded_rows().push_back(row);
  if (row == 105) outp_state().wt_ctl.walls = 999;  // an item that changes the buffer
  itw_row(row)->row_count = 1;
  return 1;
}
int32_t load_none(int row) {
  itw_row(row)->row_count = 0;  // loads, but finds no record
  return 0;
}
std::vector<int>& checked_rows() {
  static std::vector<int> v;
  return v;
}
int32_t draw_all(int row) {
  checked_rows().push_back(row);
  return 1;
}
int32_t draw_none(int) { return -1; }

class Availability : public OutpTest {
 protected:
  void SetUp() override {
    OutpTest::SetUp();
    loaded_rows().clear();
    checked_rows().clear();
    ASSERT_TRUE(itw_alloc_block());
  }
  // Runs the pass for a status word (and GHAN's bond check, the snow mode).
  static void run(uint32_t status, uint8_t bond = 1, int snow = 1, ItemLoader load = load_all,
                  DrawingCheck check = draw_all) {
    outp_items_reset();
    Ghan g{};
    g.bond_method = bond;
    wfc_writ(F_GHAN, 0, 1, &g);
    outp_state().ccpm.done_bits = status;
    outp_state().snow_mode = snow;
    outp_availability_pass(0, load, check);
  }
  static bool available(int row) { return outp_item(row)->available != 0; }
};

TEST_F(Availability, TheCalculationLevelDecidesRows71To124) {
  run(1u << 6);  // level 85
  for (int row = 71; row <= 85; ++row)
    if (outp_item(row)->code != -1) {
      EXPECT_TRUE(available(row)) << row;
    }
  for (int row : {120, 122, 124}) EXPECT_TRUE(available(row)) << row;
  for (int row = 86; row <= 119; ++row) EXPECT_FALSE(available(row)) << row;
  for (int row : {121, 123}) EXPECT_FALSE(available(row)) << row;
  for (int row : {125, 126, 128, 129}) EXPECT_TRUE(available(row)) << row;

  struct Case {
    uint32_t status;
    int row;
    bool available;
  } cases[] = {
      {0, 71, false},        {0x7, 80, false},       {0, 70, true},         {1u << 5, 120, true},
      {1u << 5, 124, false}, {1u << 8, 121, false},  {1u << 9, 121, true},  {1u << 12, 119, true},
      {0, 125, true},        {1u << 4, 82, false},
  };
  for (const Case& c : cases) {
    run(c.status);
    EXPECT_EQ(available(c.row), c.available) << std::hex << c.status << std::dec << " row " << c.row;
  }
}

TEST_F(Availability, BendingBitBondCheckAndSnowMode) {
  run(1u << 12);  // every step up to the ultimate strength, but not the total bending
  for (int row = 204; row <= 209; ++row) EXPECT_FALSE(available(row)) << row;
  run((1u << 12) | (1u << 13));
  for (int row = 204; row <= 209; ++row) EXPECT_TRUE(available(row)) << row;
  run(1u << 13);  // bit 13 whatever the level
  EXPECT_TRUE(available(204));
  EXPECT_FALSE(available(103));

  run(1u << 12, 0);
  EXPECT_FALSE(available(123));
  run(1u << 12, 1);
  EXPECT_TRUE(available(123));

  // Without snow neither snow moment diagram: the frame's nor the foundation beams'.
  run(1u << 12, 1, 0);
  EXPECT_FALSE(available(98));
  EXPECT_FALSE(available(181));
  EXPECT_TRUE(available(97));
  EXPECT_TRUE(available(180));
  run(1u << 12, 1, 1);
  EXPECT_TRUE(available(98));
  EXPECT_TRUE(available(181));
}

TEST_F(Availability, LoadsAndChecksRowsThatAreStillAvailable) {
  WtCtl stored{};
  stored.walls = 3;
  wfc_writ(F_WT_CTL, 0, 1, &stored);
  run(1u << 12);
  // Text rows in order, the cover and empty rows not at all, rows above the level not at all.
  EXPECT_EQ(loaded_rows().front(), 0);
  EXPECT_EQ(std::count(loaded_rows().begin(), loaded_rows().end(), 70), 0);
  EXPECT_EQ(std::count(loaded_rows().begin(), loaded_rows().end(), 6), 0);
  EXPECT_EQ(std::count(loaded_rows().begin(), loaded_rows().end(), 204), 0);
  EXPECT_TRUE(std::is_sorted(loaded_rows().begin(), loaded_rows().end()));
  EXPECT_EQ(loaded_rows().back(), 220);
  // Row 105 is loaded between two reads: the buffer holds the stored record afterwards.
  EXPECT_EQ(outp_state().wt_ctl.walls, 3);
  // Drawing rows: every one of codes -100 and below, with the view defaults.
  EXPECT_EQ(checked_rows().front(), 43);
  EXPECT_EQ(std::count(checked_rows().begin(), checked_rows().end(), 167), 1);  // -901
  const ItemWork& w43 = *itw_row(43);  // category 1
  EXPECT_EQ(w43.field_count, -100);
  EXPECT_EQ(w43.row_count, 0);
  EXPECT_EQ(w43.column_rules[0], 1);
  EXPECT_EQ(w43.column_rules[1], 1);
  EXPECT_EQ(w43.column_rules[2], 1);
  EXPECT_EQ(w43.column_rules[3], 10);
  EXPECT_EQ(itw_row(51)->column_rules[2], 0);  // category 3
  EXPECT_EQ(itw_row(97)->field_count, -409);

  run(1u << 12, 1, 1, load_none, draw_none);
  for (int row : {0, 10, 43, 97, 129, 167, 220}) EXPECT_FALSE(available(row)) << row;
  EXPECT_TRUE(available(70));  // the cover keeps its state
}

// Every drawing the pass checks reads the element records: they are held in memory through the
// pass and let go at its end.
TEST_F(Availability, TheElementRecordsAreHeldThroughThePass) {
  WlElm e{};
  ASSERT_EQ(wfc_writ(F_WL_ELM, 0, 1, &e), static_cast<int>(sizeof e));
  ASSERT_EQ(wfc_close_all(), 0);
  static std::vector<size_t> held;
  held.clear();
  run(1u << 12, 1, 1, load_all, [](int) -> int32_t {
    held.push_back(wfc_held_bytes(F_WL_ELM));
    return 1;
  });
  ASSERT_FALSE(held.empty());
  EXPECT_EQ(std::count(held.begin(), held.end(), size_t{0}), 0);
  EXPECT_EQ(wfc_held_bytes(F_WL_ELM), 0u);
}

TEST_F(Availability, StandInsOfferOnlyTheCover) {
  outp_items_reset();
  outp_state().ccpm.done_bits = 0x3FFF;
  outp_availability_pass(0);
  for (int row = 0; row < kItemRows; ++row) EXPECT_EQ(available(row), row == 70) << row;
}

}  // namespace
