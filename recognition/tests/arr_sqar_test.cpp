// Arrangement data: settings carried over by piece type, the line shift, the rebuilt records
// with their outlines, the renumbering of the foundation load groups and the records kept
// when memory runs short.
#include "recognition/arr_sqar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/platform/memory.h"
#include "common/tables/kslist.h"
#include "recognition/auto_steps.h"
#include "recognition/tests/wal_fixture.h"

using calc_test::read_table;
using calc_test::write_table;

namespace {

class Arrangement : public wal_test::WallFixture {
 protected:
  void SetUp() override {
    WallFixture::SetUp();
    arr_reset();
  }
  static int32_t element(int x, int y, int z) { return calc_cell(x, y, z)->element; }
  // Old records for every element (or count of them), empty.
  static std::vector<WlSqar> old_records(int32_t count = -1) {
    return std::vector<WlSqar>(static_cast<size_t>(count < 0 ? auto_elements().count : count));
  }
  // Two spans of 3000 whose foundation girders of level 0 are foundation columns with the
  // column load numbers given.
  void foundation_columns(int32_t first, int32_t second) {
    yk_test::Building b = line({3000, 3000});
    const int32_t fg = b.add_beam_list(2, 400, 1200);
    b.beam(2, 1, 0, fg);
    b.beam(4, 1, 0, fg);
    load(b);
    shapes();
    for (auto [x, frd] : {std::pair{2, first}, {4, second}}) {
      ElmPiece& p = elm(x, 1, 0).ELM[0];
      p.P = 0x1001;
      p.FRD = frd;
    }
  }
  static WlSqarItem item(int x, int y, int z, int piece = 0) {
    WlSqarItem it{};
    it.x = static_cast<uint8_t>(x), it.y = static_cast<uint8_t>(y), it.level = static_cast<uint8_t>(z);
    it.piece = static_cast<uint8_t>(piece);
    return it;
  }
};

TEST_F(Arrangement, NewTableAndGirderOutline) {
  yk_test::Plan plan;
  plan.spans_x = {6000};
  plan.spans_y = {4000};
  plan.storeys = {3000};
  yk_test::Building b(plan);
  b.beam(3, 2, 1, b.add_beam_list(1, 300, 600));
  load(b);
  shapes();
  ASSERT_EQ(arr_main(), 0);
  const std::vector<WlSqar> r = read_table<WlSqar>(F_WL_SQAR);
  ASSERT_EQ(static_cast<int32_t>(r.size()), auto_elements().count);
  const WlSqar& rec = r[static_cast<size_t>(element(3, 2, 1))];
  ASSERT_EQ(rec.count, 1);
  const WlSqarItem& it = rec.item[0];
  EXPECT_EQ(it.kind, sq_flag::other);
  EXPECT_EQ(std::vector<int>({it.x, it.y, it.level, it.piece}), std::vector<int>({3, 2, 1, 0}));
  const std::vector<std::vector<int>> want = {
      {6000, 0, 2400}, {6000, 4000, 2400}, {6000, 4000, 3000}, {6000, 0, 3000}, {6000, 0, 2400}};
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(std::vector<int>(it.outline[k], it.outline[k] + 3), want[static_cast<size_t>(k)]) << k;
  EXPECT_EQ(r[static_cast<size_t>(element(2, 1, 1))].count, 0);  // no pieces: a zero record
}

// A Dt stored for what is now a wall column is applied; a beam section is not. The line
// shift moves items along x on lines along x, along y on lines along y.
TEST_F(Arrangement, SettingsCarriedOver) {
  yk_test::Plan plan;
  plan.spans_x = {3000, 3000, 3000};
  plan.spans_y = {4000, 4000};
  plan.storeys = {3000};
  yk_test::Building b(plan);
  const int32_t wall = b.add_wall_list(1, kThickness);
  for (auto [x, y] : {std::pair{2, 1}, {6, 3}, {3, 4}}) b.wall(x, y, 1, wall);
  load(b);
  shapes();
  std::vector<WlSqar> old = old_records();
  WlSqar& here = old[static_cast<size_t>(element(2, 1, 1))];
  here.count = 1;
  here.item[0] = item(2, 1, 1);
  here.item[0].dt = 0.25f;
  here.item[0].beam_section = 5;
  WlSqar& shifted = old[static_cast<size_t>(element(4, 3, 1))];
  shifted.count = 2;
  shifted.line_shift = 1;
  shifted.item[0] = item(4, 3, 1);
  shifted.item[0].dt = 0.5f;
  shifted.item[1] = item(3, 2, 1);
  shifted.item[1].wall_bar = 7;
  old.back().count = 300;  // read from the file: at most 22 items
  write_table(F_WL_SQAR, old);
  ASSERT_EQ(arr_main(), 0);
  EXPECT_EQ(elm(2).ELM[0].DT, 0.25f);
  EXPECT_EQ(elm(2).ELM[0].BEAM_SEC, 0);
  EXPECT_EQ(elm(6, 3).ELM[0].DT, 0.5f);
  EXPECT_EQ(elm(3, 4).ELM[0].WALL_BAR, 7);
  const std::vector<WlSqar> r = read_table<WlSqar>(F_WL_SQAR);
  const WlSqar& rec = r[static_cast<size_t>(element(2, 1, 1))];
  EXPECT_EQ(rec.item[0].dt, 0.25f);
  EXPECT_EQ(rec.item[0].beam_section, 0);
  EXPECT_EQ(rec.item[0].kind, sq_flag::column);
  EXPECT_EQ(rec.line_shift, 0);
}

// Foundation columns whose load number moved: every entry is renumbered once, by the first
// pair that matches it, and only within the member slots whatever the count says: the shares
// and the footing number after them are never touched. Also when the grid grew since the old
// records were written.
TEST_F(Arrangement, FoundationGroupsRenumbered) {
  for (bool grew : {false, true}) {
    SCOPED_TRACE(grew ? "grid grew" : "same grid");
    restart();
    arr_reset();
    foundation_columns(6, 8);
    std::vector<WlSqar> old = old_records(grew ? auto_elements().count - 1 : -1);
    for (auto [x, load] : {std::pair{2, 4}, {4, 6}}) {
      WlSqar& rec = old[static_cast<size_t>(element(x, 1, 0))];
      rec.count = 1;
      rec.item[0] = item(x, 1, 0);
      rec.item[0].col_load = static_cast<int16_t>(load);
    }
    write_table(F_WL_SQAR, old);
    KslistRecord k{};
    k.member_count = 400;
    k.members[0] = 5, k.members[1] = 3, k.members[2] = 7, k.members[3] = 5;
    // A share whose first two bytes read as an entry 5 would be renumbered, were the count
    // taken past the member slots.
    const uint32_t share_bits = 0x40A00005u;
    std::memcpy(&k.shares[0], &share_bits, sizeof share_bits);
    k.footing_list = 5;
    write_table(F_KSLIST, std::vector<KslistRecord>{k});
    ASSERT_EQ(arr_main(), 0);
    const KslistRecord got = read_table<KslistRecord>(F_KSLIST).at(0);
    EXPECT_EQ(std::vector<int>(got.members, got.members + 4), (std::vector<int>{7, 3, 9, 7}));
    uint32_t got_bits = 0;
    std::memcpy(&got_bits, &got.shares[0], sizeof got_bits);
    EXPECT_EQ(got_bits, share_bits);
    EXPECT_EQ(got.footing_list, 5);
    const WlSqar rec = read_table<WlSqar>(F_WL_SQAR).at(static_cast<size_t>(element(2, 1, 0)));
    EXPECT_EQ(rec.item[0].col_load, 6);
    EXPECT_EQ(rec.item[0].kind, sq_flag::column | sq_flag::foundation);
  }
}

// A grid line added before the foundation column moves its item by the line shift to a cell
// whose element has another number and more elements than old records: the saved load
// number follows the member, so its entry moves from 5 to 7 (load number 4 to 6) in the
// same run, while the column now standing where it stood keeps what it had.
TEST_F(Arrangement, FoundationGroupFollowsItsColumnWhenTheGridGrows) {
  foundation_columns(2, 6);
  // The old grid had one span: its column stood at (2, 1, 0), which now holds another one.
  ASSERT_NE(element(2, 1, 0), element(4, 1, 0));
  std::vector<WlSqar> old = old_records(auto_elements().count - 1);
  WlSqar& rec = old[static_cast<size_t>(element(2, 1, 0))];
  rec.count = 1;
  rec.line_shift = 1;
  rec.item[0] = item(2, 1, 0);
  rec.item[0].col_load = 4;
  write_table(F_WL_SQAR, old);
  KslistRecord k{};
  k.member_count = 2;
  k.members[0] = 5, k.members[1] = 3;
  write_table(F_KSLIST, std::vector<KslistRecord>{k});
  ASSERT_EQ(arr_main(), 0);
  const KslistRecord got = read_table<KslistRecord>(F_KSLIST).at(0);
  EXPECT_EQ(got.members[0], 7);
  EXPECT_EQ(got.members[1], 3);
  const std::vector<WlSqar> now = read_table<WlSqar>(F_WL_SQAR);
  EXPECT_EQ(now.at(static_cast<size_t>(element(4, 1, 0))).item[0].col_load, 6);
  EXPECT_EQ(now.at(static_cast<size_t>(element(2, 1, 0))).item[0].col_load, 2);
}

// A project whose footing lists were placed before the lists gathered their columns: the
// column's entry is added to the list placed on it, with 100 %, once; a list number beyond
// the table adds nothing.
TEST_F(Arrangement, PlacedFootingListGetsItsMissingColumn) {
  foundation_columns(6, 8);
  elm(2, 1, 0).ELM[0].FOOT_GRP = 1;
  elm(4, 1, 0).ELM[0].FOOT_GRP = 3;
  KslistRecord k{};
  k.member_count = 1;
  k.members[0] = 3;
  k.shares[0] = 40.0f;
  write_table(F_KSLIST, std::vector<KslistRecord>{k, KslistRecord{}});
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_EQ(arr_main(), 0);
    const std::vector<KslistRecord> got = read_table<KslistRecord>(F_KSLIST);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].member_count, 2);
    EXPECT_EQ(std::vector<int>(got[0].members, got[0].members + 3), (std::vector<int>{3, 7, 0}));
    EXPECT_EQ(got[0].shares[0], 40.0f);
    EXPECT_EQ(got[0].shares[1], 100.0f);
    EXPECT_EQ(got[1].member_count, 0);
  }
}

// The table goes through memory in runs of records: any length of run gives the same files
// and the same renumbering, also where the grid order of the cells is not the order of their
// elements (the lines along y are numbered after those along x) and several columns had the
// same load number, so that the first pair in grid order decides.
TEST_F(Arrangement, RunsOfRecordsChangeNothing) {
  std::string want_sqar, want_kslist;
  std::vector<std::pair<int16_t, int16_t>> want_pairs;
  for (int run : {0, 1, 2, 3, 4, 7}) {
    SCOPED_TRACE(run);
    restart();
    arr_reset();
    yk_test::Plan plan;
    plan.spans_x = {3000, 3000};
    plan.spans_y = {4000, 4000};
    plan.storeys = {3000};
    yk_test::Building b(plan);
    const int32_t fg = b.add_beam_list(2, 400, 1200);
    const std::vector<std::pair<int, int>> at = {{2, 1}, {4, 3}, {1, 2}, {5, 4}, {3, 2}, {2, 5}};
    for (auto [x, y] : at) b.beam(x, y, 0, fg);
    load(b);
    shapes();
    std::vector<WlSqar> old = old_records(auto_elements().count - 3);
    int16_t frd = 10;
    for (auto [x, y] : at) {
      ElmPiece& p = elm(x, y, 0).ELM[0];
      p.P = 0x1001;
      p.FRD = frd++;
      p.FOOT_GRP = static_cast<int16_t>(1 + frd % 2);
      const int32_t e = element(x, y, 0);
      if (e >= static_cast<int32_t>(old.size())) continue;
      WlSqar& rec = old[static_cast<size_t>(e)];
      rec.count = 1;
      rec.item[0] = item(x, y, 0);
      rec.item[0].col_load = 4;
      rec.item[0].dt = 0.5f;
    }
    write_table(F_WL_SQAR, old);
    KslistRecord k{};
    k.member_count = 2;
    k.members[0] = 5, k.members[1] = 3;
    write_table(F_KSLIST, std::vector<KslistRecord>{k, KslistRecord{}});
    arr_set_run_records(run);
    const int rc = arr_main();
    arr_set_run_records(0);
    ASSERT_EQ(rc, 0);
    wfc_close_all();
    if (run == 0) {
      want_sqar = table("WL_SQAR"), want_kslist = table("KSLIST"), want_pairs = arr_state().pairs;
      ASSERT_GE(want_pairs.size(), 2u);
      EXPECT_EQ(read_table<WlSqar>(F_WL_SQAR).at(static_cast<size_t>(element(1, 2, 0))).item[0].dt, 0.5f);
      continue;
    }
    EXPECT_EQ(table("WL_SQAR"), want_sqar);
    EXPECT_EQ(table("KSLIST"), want_kslist);
    EXPECT_EQ(arr_state().pairs, want_pairs);
  }
}

// Memory running short keeps the old table as it was.
TEST_F(Arrangement, ShortMemoryKeepsTheOldTable) {
  for (int nth : {1, 2}) {
    SCOPED_TRACE(nth);
    restart();
    yk_test::Building b = line({3000});
    b.wall(2, 1, 1, b.add_wall_list(1, kThickness));
    load(b);
    shapes();
    std::vector<WlSqar> old = old_records(2);
    old[1].count = 1;
    old[1].item[0] = item(2, 1, 1);
    old[1].item[0].dt = 0.75f;
    write_table(F_WL_SQAR, old);
    const std::string before = table("WL_SQAR");
    plat::mem_fail_nth(nth);
    EXPECT_EQ(arr_main(), -1);
    plat::reset_memory();
    wfc_close_all();
    EXPECT_EQ(table("WL_SQAR"), before);
  }
}

}  // namespace
