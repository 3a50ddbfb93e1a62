// Stress step post-processing: ordinals per line and floor, walls (slender ones among them)
// and other members counted apart, unreadable records passed over.
#include "calculation/seismic/wst_post.h"

#include <gtest/gtest.h>

#include <vector>

#include "calculation/driver/testing/calc_building.h"
#include "calculation/driver/testing/calc_test_fixture.h"
#include "common/tables/wt_ctl.h"
#include "common/tables/wt_elm.h"

namespace {

using calc_test::read_table;
using calc_test::write_table;

class WstPost : public calc_test::CalcTest {};

WtElm record(uint8_t floor, uint8_t kind) {
  WtElm w{};
  w.floor = floor;
  w.kind = kind;
  w.ordinal = 99;
  return w;
}

TEST_F(WstPost, OrdinalsPerLineAndFloor) {
  // Line 0: floor 0 with two beams, then a wall; floor 1 with a wall, a slender wall and a
  // beam. Line 1: one beam and a slender wall, beyond the table's end one record more.
  const std::vector<WtElm> members = {
      record(0, kWtElmGirder), record(0, kWtElmGirder), record(0, kWtElmWall),
      record(1, kWtElmWall),   record(1, kWtElmNarrow), record(1, kWtElmGirder),
      record(0, kWtElmGirder), record(0, kWtElmNarrow)};
  write_table(F_WT_ELM, members);
  WtCtl a{}, b{};
  a.walls = 3, a.beams = 3, a.first_record = 0;
  b.walls = 2, b.beams = 1, b.first_record = 6;  // its third record does not exist
  write_table(F_WT_CTL, std::vector<WtCtl>{a, b});
  ASSERT_EQ(wst_post(), 0);
  const auto got = read_table<WtElm>(F_WT_ELM);
  ASSERT_EQ(got.size(), members.size());
  const uint8_t want[] = {0, 1, 0, 0, 1, 0, 0, 0};
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].ordinal, want[i]) << i;
}

TEST_F(WstPost, NoLinesIsNothingToDo) {
  EXPECT_EQ(wst_post(), 0);
  EXPECT_EQ(wfc_rcnt(F_WT_ELM), 0);
}

}  // namespace
