/*
 * Checks the merge that carries the source girder and column load records into the tables
 * F_KW_KJG_SAT and F_KW_KJC_SAT, girder values with their sign turned and column values as they
 * are. A test describes the pieces in elms_, then install() writes the grid, the elements, the
 * counts and zeroed source tables, and only after that are single source records filled in, since
 * install() would overwrite them. The merge then runs, and records() reads the result back. FLAG
 * 0x101 in a result record shows that it took a part.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "calculation/driver/testing/calc_plan.h"
#include "calculation/driver/testing/calc_test_fixture.h"
#include "calculation/foundations/mat/matfl.h"
#include "common/framework/fw_memory.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/kicnt.h"
#include "common/tables/kw_kjgw.h"

namespace {

// One row of segment cells, one element each; KICNT counts girder and column load records.
class MatflMerge : public calc_test::CalcTest {
 protected:
  // Drops an allocator that a test put in, so its forced failure does not reach the next case.
  void fresh_state() override {
    CalcTest::fresh_state();
    matfl_set_alloc(nullptr);
  }

  // Elements are added as needed, and N only grows, to cover the highest index set. The returned
  // reference holds until a later call enlarges elms_. Only P and FRD are written; the rest of the
  // piece keeps what it had.
  ElmPiece& piece(int element, int index, uint32_t flags, int32_t frd) {
    if (elms_.size() <= static_cast<size_t>(element)) elms_.resize(static_cast<size_t>(element) + 1);
    WlElm& el = elms_[static_cast<size_t>(element)];
    el.N = static_cast<uint8_t>(std::max<int>(el.N, index + 1));
    el.ELM[index].P = flags;
    el.ELM[index].FRD = frd;
    return el.ELM[index];
  }
  // Installs cells (x, 1, 0), x = 1, 3, ... with elements 0, 1, ... and the source tables.
  void install(int cells, int32_t girders, int32_t columns, uint32_t cell_flags = 0) {
    // Segments stand at odd x with a column free on either side: two cells give a width of 5 and
    // segments at x = 1 and 3.
    calc_test::PlanGrid g(2 * cells + 1, 3, 1);
    for (int c = 0; c < cells; ++c) g.segment(2 * c + 1, 1, 0, c == 0 ? cell_flags : 0, c);
    g.install();
    if (elms_.size() < static_cast<size_t>(cells)) elms_.resize(static_cast<size_t>(cells));
    calc_test::install_elements(elms_);
    Kicnt k{};
    k.GIR_LOADS = girders;
    k.COL_LOADS = columns;
    wfc_writ(F_KICNT, 0, 1, &k);
    // The source records start as zeros at the full count, so a record no test fills adds nothing.
    // A count of 0 writes no table.
    gsrc_.resize(static_cast<size_t>(girders));
    csrc_.resize(static_cast<size_t>(columns));
    if (girders) wfc_writ(F_KW_KJGW_SAT, 0, girders, gsrc_.data());
    if (columns) wfc_writ(F_KW_KJCW_SAT, 0, columns, csrc_.data());
  }
  void girder_source(int32_t n, float c0, float c1, float q0, float q1, float m) {
    KwKjgwSat r{};
    r.END[0] = 99;  // not a part of the merge
    r.C[0][0] = c0, r.C[0][1] = c1, r.Q[0][0] = q0, r.Q[0][1] = q1, r.M[0] = m;
    r.C[1][0] = 77;
    wfc_writ(F_KW_KJGW_SAT, n, 1, &r);
  }
  template <typename T>
  std::vector<T> records(int16_t id) {
    // A negative count is raised to 0 first, as the cast to size_t would make it a huge length.
    std::vector<T> r(static_cast<size_t>(std::max(wfc_rcnt(id), 0)));
    if (!r.empty()) wfc_read(id, 0, static_cast<int32_t>(r.size()), r.data());
    return r;
  }
  // Compares bytes, not values: a float of -0 would fail, so a record that passes was not even
  // touched by a subtraction leaving a signed zero.
  static bool zero(const void* rec, size_t bytes) {
    const auto* b = static_cast<const unsigned char*>(rec);
    for (size_t i = 0; i < bytes; ++i)
      if (b[i]) return false;
    return true;
  }

  std::vector<WlElm> elms_;
  std::vector<KwKjgwSat> gsrc_;
  std::vector<KwKjcwSat> csrc_;
};

// Girder record 1 and column record 0 are each named by two pieces. Merging per piece instead of
// per record would give -10 for C[0][0] and 6 for VALUE, not -5 and 3.
TEST_F(MatflMerge, GirderPartIsSubtractedOnceColumnPartAddedOnce) {
  piece(0, 0, 0x2004, 1);   // a girder with a slab load, record 1
  piece(1, 0, 0x4002, 1);   // a wall girder naming the same record
  piece(1, 1, 0x40001, 0);  // a wall column, record 0
  piece(0, 1, 0x2001, 0);   // the same column record again
  install(2, 3, 2);
  girder_source(1, 5, 6, 7, 8, 9);
  KwKjcwSat c{};
  c.VALUE = 3;
  wfc_writ(F_KW_KJCW_SAT, 0, 1, &c);

  ASSERT_EQ(matfl_merge_sat(), 0);
  auto g = records<KwKjgSat>(F_KW_KJG_SAT);
  ASSERT_EQ(g.size(), 3u);
  EXPECT_FLOAT_EQ(g[1].C[0][0], -5);
  EXPECT_FLOAT_EQ(g[1].C[0][1], -6);
  EXPECT_FLOAT_EQ(g[1].Q[0][0], -7);
  EXPECT_FLOAT_EQ(g[1].Q[0][1], -8);
  EXPECT_FLOAT_EQ(g[1].M[0], -9);
  // The source holds 77 here, so a zero shows that only the first row of C is taken.
  EXPECT_FLOAT_EQ(g[1].C[1][0], 0);
  EXPECT_EQ(g[1].FLAG, 0x101);
  EXPECT_TRUE(zero(&g[0], sizeof g[0]));  // named by no girder piece
  EXPECT_TRUE(zero(&g[2], sizeof g[2]));

  auto col = records<KwKjcSat>(F_KW_KJC_SAT);
  ASSERT_EQ(col.size(), 2u);
  EXPECT_FLOAT_EQ(col[0].VALUE, 3);
  EXPECT_EQ(col[0].FLAG, 0x101);
  EXPECT_TRUE(zero(&col[1], sizeof col[1]));
}

// Each case has one piece naming record 0 and, where it has an entry, that entry names record 2.
// The flagged record therefore tells which of the two paths was taken.
TEST_F(MatflMerge, WhichPiecesAndEntriesAreMerged) {
  struct Case {
    const char* what;
    uint32_t flags;     // the piece's flag word
    uint8_t cga_p;      // byte 13 of its one CGA entry (0: no entry in use)
    uint32_t cell;      // the cell's flags
    int32_t merged;     // the record that takes the part, -1 none
  } cases[] = {
      {"loaded girder", 0x4004, 0, 0, 0},
      {"beam with an opening-side load", 0x40800, 0, 0, 0},
      {"girder without load flag", 0x0004, 0, 0, -1},
      {"loaded piece of neither kind", 0x2000 | 0x1000, 0, 0, -1},
      {"own-record entry on an unloaded piece", 0x0004, 1, 0, 2},
      {"entry without own record", 0x0004, 0, 0, -1},
      {"cell merged away", 0x4004, 1, 0x8000000, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // The elements belong to the fixture object and outlast TearDown and SetUp; without this, a
    // CGA entry of one case would still be there in the next.
    elms_.clear();
    ElmPiece& p = piece(0, 0, c.flags, 0);
    if (c.cga_p) {
      p.CGA_N = 1;
      p.CGA[0].P = c.cga_p;
      p.CGA[0].FRD = 2;
    } else if (c.flags == 0x0004) {
      p.CGA_N = 1;  // an entry that carries no record of its own
      p.CGA[0].FRD = 2;
    }
    install(1, 3, 1, c.cell);
    girder_source(0, 1, 0, 0, 0, 0);
    girder_source(2, 2, 0, 0, 0, 0);
    matfl_merge_sat();
    auto g = records<KwKjgSat>(F_KW_KJG_SAT);
    ASSERT_EQ(g.size(), 3u);
    for (int n = 0; n < 3; ++n) EXPECT_EQ(g[static_cast<size_t>(n)].FLAG, n == c.merged ? 0x101 : 0) << n;
  }
}

// Only entry 3 names a valid record, so the single result is -4 in record 1. The piece's 7 and the
// other entries' -1 test both ends of the range, and the count of 40 must not lead past the array.
TEST_F(MatflMerge, FileValuesOutsideTheTablesArePassedOver) {
  ElmPiece& p = piece(0, 0, 0x2004, 7);  // beyond the three girder records
  p.CGA_N = 40;                          // more entries than a piece holds
  for (auto& e : p.CGA) e.P = 1, e.FRD = -1;
  p.CGA[3].FRD = 1;
  piece(0, 1, 0x2001, 5);  // beyond the one column record
  install(1, 3, 1);
  girder_source(1, 4, 0, 0, 0, 0);
  ASSERT_EQ(matfl_merge_sat(), 0);
  auto g = records<KwKjgSat>(F_KW_KJG_SAT);
  ASSERT_EQ(g.size(), 3u);
  EXPECT_FLOAT_EQ(g[1].C[0][0], -4);
  EXPECT_EQ(g[0].FLAG, 0);
  EXPECT_EQ(g[2].FLAG, 0);
  EXPECT_EQ(wfc_rcnt(F_KW_KJC_SAT), 1);
}

// Three stale girder records stand against a count of two: the third has to disappear, and the
// first two have to come back as zeros.
TEST_F(MatflMerge, InitRewritesTablesAtTheCounts) {
  install(1, 2, 0);
  KwKjgSat stale{};
  stale.FLAG = 0x101;
  wfc_writ(F_KW_KJG_SAT, 0, 1, &stale);
  wfc_writ(F_KW_KJG_SAT, 1, 1, &stale);
  wfc_writ(F_KW_KJG_SAT, 2, 1, &stale);
  wfc_writ(F_KW_KJC_SAT, 0, 1, &stale);
  ASSERT_EQ(matfl_sat_init(), 0);
  auto g = records<KwKjgSat>(F_KW_KJG_SAT);
  ASSERT_EQ(g.size(), 2u);
  EXPECT_TRUE(zero(g.data(), g.size() * sizeof g[0]));
  EXPECT_LE(wfc_rcnt(F_KW_KJC_SAT), 0);  // no column records counted: the table stays cleared
}

TEST_F(MatflMerge, AllocationFailureStopsTheMerge) {
  struct Case {
    int fail_at;  // the allocation that fails, 1-based
    const char* line;
  } cases[] = {{1, "ge malloc error"}, {2, "ce malloc error"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TearDown();
    SetUp();
    elms_.clear();
    piece(0, 0, 0x2004, 0);
    install(1, 1, 1);
    girder_source(0, 5, 0, 0, 0, 0);
    // Static, so that the lambda below can use them without a capture.
    static int calls, fail_at;
    calls = 0, fail_at = c.fail_at;
    matfl_set_alloc([](size_t n) -> void* { return ++calls == fail_at ? nullptr : iimalloc(n); });
    EXPECT_EQ(matfl_sat_init(), -1);
    EXPECT_NE(errors().find("7000"), std::string::npos) << errors();
    EXPECT_NE(log().find(c.line), std::string::npos) << log();
    // Counting starts again so that the same allocation fails within the merge. Unlike the init
    // call, the merge returns 0 here, and the failure shows only in the unset flags.
    calls = 0;
    EXPECT_EQ(matfl_merge_sat(), 0);
    auto g = records<KwKjgSat>(F_KW_KJG_SAT);
    for (const KwKjgSat& r : g) EXPECT_EQ(r.FLAG, 0);  // nothing merged
  }
}

}  // namespace
