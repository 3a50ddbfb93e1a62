// Per-element settings: WL_SQAR items into the pieces by piece kind, and piece values back
// into the items after a bending return.
#include "calculation/driver/sq_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "calculation/driver/testing/calc_test_fixture.h"
#include "common/tables/wl_sqar.h"

using calc_test::read_table;
using calc_test::write_table;
using verta_test::boxes_seen;

namespace {

constexpr uint32_t kMergedAway = 0x8000000;

class Settings : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    build();
  }
  void build() {
    calc_test::BuildingPlan plan;
    plan.spans_x = 3;
    building_ = calc_test::write_building(plan);
  }
  // Loads the grid and the model as a run does.
  void load() {
    load_grid();
    ASSERT_EQ(calc_load_storeys(0), 0);
    ASSERT_EQ(calc_load_elements(), 0);
  }
  int element(int x, int y, int z) { return calc_test::element_number(building_, x, y, z); }
  static WlSqarItem item_at(int x, int y, int z, int piece) {
    WlSqarItem it{};
    it.x = static_cast<uint8_t>(x);
    it.y = static_cast<uint8_t>(y);
    it.level = static_cast<uint8_t>(z);
    it.piece = static_cast<uint8_t>(piece);
    return it;
  }
  calc_test::Building building_;
};

TEST_F(Settings, ItemsReachThePiecesOfTheirKind) {
  std::vector<WlSqar> sq(static_cast<size_t>(building_.elements));
  // Girder of level 0 at (4, 3).
  WlSqarItem girder = item_at(4, 3, 0, 0);
  girder.inflection = 0.7f;  // a column-type setting: not for a girder
  girder.beam_section = 5;
  girder.dt = 0.3f;
  // Wall of level 1 at (4, 3).
  WlSqarItem wall = item_at(4, 3, 1, 0);
  wall.beam_section = 6;  // a girder-type setting: not for a wall
  wall.wall_bar = 7;
  wall.inflection = 0.5f;
  WlSqarItem outside = item_at(50, 3, 0, 0);
  outside.wall_bar = 8;
  WlSqarItem no_piece = item_at(6, 3, 1, 3);
  no_piece.wall_bar = 8;
  WlSqar& r = sq[static_cast<size_t>(element(4, 3, 0))];
  r.item[0] = girder;
  r.item[1] = wall;
  r.item[2] = outside;
  r.item[3] = no_piece;
  r.count = 4;
  sq.back().count = 40;  // more items than a record holds
  write_table(F_WL_SQAR, sq);

  // Stored piece values: a merged-away cell keeps them, a taking-part cell loses them.
  std::vector<WlElm> elms = read_table<WlElm>(F_WL_ELM);
  elms[static_cast<size_t>(element(2, 3, 1))].ELM[0].WALL_BAR = 9;
  elms[static_cast<size_t>(element(6, 3, 1))].ELM[0].WALL_BAR = 9;
  write_table(F_WL_ELM, elms);
  std::vector<IdSeg> cells = read_table<IdSeg>(F_IDSEG);
  cells[static_cast<size_t>((1 * building_.ny + 3) * building_.nx + 2)].flags |= kMergedAway;
  write_table(F_IDSEG, cells);

  load();
  EXPECT_EQ(sq_apply(), 0);
  EXPECT_TRUE(boxes_seen().empty());
  const ElmPiece& g = ELMS(4, 3, 0)->ELM[0];
  EXPECT_EQ(g.INFL_H, 0.0f);
  EXPECT_EQ(g.BEAM_SEC, 5);
  EXPECT_FLOAT_EQ(g.DT, 0.3f);
  const ElmPiece& w = ELMS(4, 3, 1)->ELM[0];
  EXPECT_EQ(w.BEAM_SEC, 0);
  EXPECT_EQ(w.WALL_BAR, 7);
  EXPECT_FLOAT_EQ(w.INFL_H, 0.5f);
  EXPECT_EQ(ELMS(2, 3, 1)->ELM[0].WALL_BAR, 9);
  EXPECT_EQ(ELMS(6, 3, 1)->ELM[0].WALL_BAR, 0);
}

// A table larger than what one read takes: the records are applied in their order, the
// first, those either side of a read's end and the last, a later one winning for a piece.
TEST_F(Settings, EveryRecordOfALargeTableInOrder) {
  std::vector<WlSqar> sq(16001);
  auto put = [&](size_t r, int16_t wall_bar, int16_t shear_bar) {
    WlSqarItem it = item_at(4, 3, 1, 0);
    it.wall_bar = wall_bar;
    it.shear_bar = shear_bar;
    sq[r].item[sq[r].count++] = it;
  };
  put(0, 1, 11);
  put(7999, 2, 0);
  put(8000, 0, 12);
  put(16000, 3, 0);
  write_table(F_WL_SQAR, sq);
  load();
  EXPECT_EQ(sq_apply(), 0);
  const ElmPiece& w = ELMS(4, 3, 1)->ELM[0];
  EXPECT_EQ(w.WALL_BAR, 3);
  EXPECT_EQ(w.SHEAR_BAR, 12);
  for (const size_t last : {size_t{7999}, size_t{8000}}) {
    SCOPED_TRACE(last);
    restart();
    build();
    std::vector<WlSqar> upto(sq.begin(), sq.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    write_table(F_WL_SQAR, upto);
    load();
    EXPECT_EQ(sq_apply(), 0);
    EXPECT_EQ(ELMS(4, 3, 1)->ELM[0].WALL_BAR, 2);
    EXPECT_EQ(ELMS(4, 3, 1)->ELM[0].SHEAR_BAR, last == 8000 ? 12 : 11);
  }
}

TEST_F(Settings, StoreWritesNonZeroPieceValuesIntoTheItems) {
  // Element 12 is the girder at (4, 3) of level 0; give it a second piece, a wall column.
  ASSERT_EQ(element(4, 3, 0), 12);
  std::vector<WlElm> elms = read_table<WlElm>(F_WL_ELM);
  elms[12].N = 2;
  elms[12].ELM[1].P = piece_flag::wall_column;
  write_table(F_WL_ELM, elms);
  std::vector<WlSqar> sq(static_cast<size_t>(building_.elements));
  sq[12].item[1].wall_bar = 4;
  sq[12].item[1].x = 4;
  sq[12].count = 2;
  write_table(F_WL_SQAR, sq);
  load();
  ELMS(4, 3, 0)->ELM[1].INFL_H = 0.6f;  // as the bending return leaves it
  ELMS(4, 3, 0)->ELM[1].WALL_BAR = 0;
  EXPECT_EQ(sq_store(), 0);
  wfc_close_all();
  const std::string file = table("WL_SQAR");
  float v = 0;
  std::memcpy(&v, file.data() + 40 + 12 * sizeof(WlSqar) + 112 + 68, sizeof v);
  EXPECT_FLOAT_EQ(v, 0.6f);
  const std::vector<WlSqar> stored = read_table<WlSqar>(F_WL_SQAR);
  EXPECT_EQ(stored[12].item[1].wall_bar, 4);  // a zero piece value leaves the item
  EXPECT_EQ(stored[12].item[1].x, 4);
  EXPECT_EQ(stored[12].count, 2);
}

// A grid changed since the last recognition run: an element number beyond WL_SQAR's records.
TEST_F(Settings, StoreSkipsCellsWithoutARecord) {
  write_table(F_WL_SQAR, std::vector<WlSqar>(5));
  load();
  ELMS(4, 3, 1)->ELM[0].INFL_H = 0.6f;
  EXPECT_EQ(sq_store(), 0);
  wfc_close_all();
  EXPECT_EQ(read_table<WlSqar>(F_WL_SQAR).size(), 5u);
}

}  // namespace
