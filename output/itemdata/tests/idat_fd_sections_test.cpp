// Pile horizontal resistance share items: points with the same piles merged a group, the
// group totals, the X and Y offsets of the two items.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/tables/fts_sui.h"
#include "output/itemdata/idat_fd_sections.h"
#include "output/itemdata/tests/idat_fixture.h"

namespace {

using idat_test::sj;

constexpr int kShareXRow = 162, kShareYRow = 163;

// A point of group with 4 piles in X and 3 in Y of length 12.5, carrying shears in X and Y.
FtsSuiRecord point(int16_t group, float shear_x, float shear_y = 50.0f) {
  FtsSuiRecord s{};
  s.sui_no = group;
  s.lst_no = 1;
  s.kei_no[0] = 2;
  s.all_hon[0][0] = 4;
  s.all_hon[1][0] = 3;
  s.length = 12.5f;
  s.q_all[0][0] = shear_x;
  s.q_all[1][0] = shear_y;
  s.pile_class = 1;
  s.inertia[0] = 12345.678f;
  s.alpha_r[1] = 0.5f;
  return s;
}

class IdatShareTest : public idat_test::IdatTest {
 protected:
  int build_item(int row) {
    clear_row(row);
    const int slots = 2 * wfc_rcnt(F_FTS_SUI);
    if (slots <= 0) return -100;
    EXPECT_EQ(load(row, slots), 0) << "template of row " << row;
    return idat_dispatch(outp_item(row)->code, row);
  }
  void expect_no_drops() {
    for (const IdatDrop& d : idat_state().dropped)
      ADD_FAILURE() << "row " << d.row << ": field " << d.field << " line " << d.line << " type " << d.type;
  }
};

TEST_F(IdatShareTest, PointsWithTheSamePilesMergeAndGroupsClose) {
  FtsSuiRecord longer = point(1, 10.0f);
  longer.length = 12.50002f;
  FtsSuiRecord close = point(1, 5.0f);
  close.length = 12.500005f;
  FtsSuiRecord no_x = point(5, 1.0f);  // raises the highest group, no row in X
  no_x.all_hon[0][0] = 0;
  FtsSuiRecord steel = point(3, 7.0f);
  steel.pile_class = 3;
  write(F_FTS_SUI, std::vector<FtsSuiRecord>{point(1, 100.0f), steel, point(1, 120.0f), longer, no_x, close});
  ASSERT_EQ(build_item(kShareXRow), 0);
  ASSERT_EQ(lines(kShareXRow), 5);  // group 1: two entries and a total; group 3: one and a total
  EXPECT_EQ(text(kShareXRow, 0, 0), "  1");
  EXPECT_EQ(shorts(kShareXRow, 21, 0), 12);  // three points of 4 piles
  EXPECT_FLOAT_EQ(reals(kShareXRow, 22, 0), 225.0f);
  EXPECT_EQ(text(kShareXRow, 5, 0), "1.235E+04");
  EXPECT_EQ(text(kShareXRow, 11, 0), sj("長杭"));
  EXPECT_EQ(shorts(kShareXRow, 21, 1), 4);  // the longer pile on its own
  EXPECT_EQ(text(kShareXRow, 0, 2), sj("合計"));
  EXPECT_EQ(text(kShareXRow, 1, 2), "   ");
  EXPECT_EQ(text(kShareXRow, 5, 2), std::string(10, ' '));
  EXPECT_EQ(text(kShareXRow, 20, 2), std::string(5, ' '));
  EXPECT_EQ(shorts(kShareXRow, 21, 2), 16);
  EXPECT_FLOAT_EQ(reals(kShareXRow, 22, 2), 235.0f);
  EXPECT_EQ(text(kShareXRow, 0, 3), "  3");
  EXPECT_EQ(text(kShareXRow, 11, 3), "");
  EXPECT_EQ(text(kShareXRow, 0, 4), sj("合計"));
  expect_no_drops();

  // Direction Y: the Y counts and shears of the same records; the point without piles in X
  // has piles in Y.
  ASSERT_EQ(build_item(kShareYRow), 0);
  EXPECT_EQ(lines(kShareYRow), 7);
  EXPECT_EQ(shorts(kShareYRow, 21, 0), 9);
  EXPECT_FLOAT_EQ(reals(kShareYRow, 22, 0), 150.0f);
  EXPECT_EQ(text(kShareYRow, 8, 0), "0.50");
  EXPECT_EQ(text(kShareYRow, 0, 5), "  5");
  expect_no_drops();
}

TEST_F(IdatShareTest, FindTakesTheFirstMatchingEntry) {
  std::vector<FtsSuiRecord> entries = {point(1, 0), point(1, 0)};
  int found = -1;
  EXPECT_EQ(idat_find_pile_resistance_entry(2, point(1, 9.0f), entries.data(), 0, &found), 0);
  EXPECT_EQ(found, 1);
  FtsSuiRecord other = point(1, 0);
  other.kei_no[0] = 3;
  EXPECT_EQ(idat_find_pile_resistance_entry(2, other, entries.data(), 0, &found), 2);
  EXPECT_EQ(found, 0);
}

}  // namespace
