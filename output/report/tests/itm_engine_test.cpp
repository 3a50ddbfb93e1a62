// The item engine's load: its results step by step, the kinds of item, and the graphs that
// load without a template; freeing every loaded item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/storage/wfc_tables.h"
#include "output/report/itm_engine.h"
#include "output/report/tests/itm_fixtures.h"

namespace {

using itm_fixture::ItmTest;

// A builder that reports as many records as there are data lines.
int builder_all(int, int row) {
  itw_row(row)->row_count = itw_row(row)->value_slots;
  return 1;
}
int builder_fails(int, int) { return -1; }

class Load : public ItmTest {
 protected:
  static constexpr int kRow = 13;  // item 50: the wall list (WLIST)
  void wall_lists(int n) {
    wfc_del(F_WLIST);
    std::vector<uint8_t> rec(static_cast<size_t>(wfc_rsize(F_WLIST)), 0);
    for (int i = 0; i < n; ++i) ASSERT_GE(wfc_writ(F_WLIST, i, 1, rec.data()), 0);
  }
};

TEST_F(Load, ResultsOfEachStep) {
  struct Case {
    const char* what;
    int records;
    const char* text;  // the template; null: none
    int (*builder)(int, int);
    int result;
  } cases[] = {
      {"no data lines", 0, ws_fixture::kEnd, builder_all, -1},
      {"no template", 2, nullptr, builder_all, -2},
      {"too many definitions", 2, "1\n1\n2.1.\n2.2.\nDDEF\n XXXX\nEND\n", builder_all, -4},
      {"too many placeholders", 2, "1\n1\n2.1.\nDDEF\n XXXX XXXX\nEND\n", builder_all, -5},
      {"the item data fail", 2, ws_fixture::kEnd, builder_fails, -7},
      {"plain", 2, ws_fixture::kEnd, builder_all, 0},
      {"row-scrolled", 3, ws_fixture::kRowScrolled, builder_all, 1},
      {"column-scrolled", 4, ws_fixture::kTend, builder_all, 1},
  };
  for (const Case& c : cases) {
    clear_row(kRow);
    wall_lists(c.records);
    put_template(outp_item(kRow)->reference, c.text != nullptr ? c.text : "");
    if (c.text == nullptr) std::remove((root_ + "/c/ODRIX4/wsdir/" + outp_item(kRow)->reference).c_str());
    itm_state().builder = c.builder;
    EXPECT_EQ(itm_engine(itm_mode::load, kRow, 0, nullptr, nullptr, 0, 0), c.result) << c.what;
  }
  // The last two: the scrolled kinds take their ranges from the records.
  EXPECT_EQ(work(kRow).widest_line, 4);
  EXPECT_EQ(work(kRow).lines_used, work(kRow).last_image_line + 2);
  clear_row(kRow);
  wall_lists(3);
  put_template(outp_item(kRow)->reference, ws_fixture::kRowScrolled);
  EXPECT_EQ(itm_engine(itm_mode::load, kRow, 0, nullptr, nullptr, 0, 0), 1);
  EXPECT_EQ(work(kRow).lines_used, 3);
  EXPECT_EQ(work(kRow).row_count, 3);
}

TEST_F(Load, GraphsTakeTheirRecordsWithoutATemplate) {
  std::vector<uint8_t> rec(static_cast<size_t>(wfc_rsize(F_CKW_KAI)), 0);
  for (int i = 0; i < 3; ++i) ASSERT_GE(wfc_writ(F_CKW_KAI, i, 1, rec.data()), 0);
  int row = itm_fixture::row_of(500);
  ASSERT_GE(row, 0);
  itm_state().builder = builder_fails;  // not asked
  EXPECT_EQ(itm_engine(itm_mode::load, row, 0, nullptr, nullptr, 0, 0), 1);
  EXPECT_EQ(work(row).row_count, 3);
  EXPECT_EQ(work(row).fields, nullptr);
  // Printing and painting a graph reach its painter, which draws nothing yet.
  EXPECT_EQ(itm_engine(itm_mode::print, row, 0, nullptr, nullptr, 0, 0), 0);
  EXPECT_EQ(itm_engine(itm_mode::paint, row, 0, nullptr, nullptr, 0, 0), 0);
}

TEST_F(Load, FreeingReleasesEveryItemAndTheBlock) {
  wall_lists(2);
  put_template(outp_item(kRow)->reference, ws_fixture::kHend);
  itm_state().builder = builder_all;
  ASSERT_EQ(itm_engine(itm_mode::load, kRow, 0, nullptr, nullptr, 0, 0), 0);
  // A drawing row keeps its (negative) code where the field count stands.
  itw_draw_code(*itw_row(60)) = -101;
  itm_free_all();
  EXPECT_EQ(itw_state().rows, nullptr);
  ASSERT_TRUE(itw_alloc_block());  // for the fixture's own clean-up
}

}  // namespace
