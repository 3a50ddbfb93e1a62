// Report item table: rows, groups and the calculation level row.
#include "output/shell/outp_items.h"

#include <gtest/gtest.h>

#include <string>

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
