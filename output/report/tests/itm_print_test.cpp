// Text item printing through the print library: where the head and the records fall on the
// page, the fit test and page breaks, two-up tables and their last record, column tables,
// the cover page, and the two passes of a print job paginating alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/platform/printer.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/webase.h"
#include "output/print/prn_page.h"
#include "output/report/itm_engine.h"
#include "output/report/itm_text_print.h"
#include "output/report/tests/itm_fixtures.h"

namespace {

using itm_fixture::ItmPrintTest;
using itm_fixture::set_short;

// One record a line: a number; bars at 0 and 9, the body rule from 0 to 10.
constexpr const char* kList =
    "1\n"
    "1\n"
    "4.1.0.\n"
    "DDEF\n"
    " 一覧\n"
    "----------\n"
    "|番号    |\n"
    "HEND\n"
    "|  XXXX  |\n"
    "----------\n"
    "END\n";

// The same, two-up.
std::string two_up_list() {
  std::string t = kList;
  t.replace(t.find("1\n4.1"), 1, "2");
  return t;
}

// A printed grid element: its page and cells.
struct Cell {
  int page;
  std::string what;  // "text C R word", "rule C0-C1 R", "bar C R"
};

std::vector<Cell> printed() {
  std::vector<Cell> out;
  int cw = prn_state().grid.cell_width, ch = prn_state().grid.cell_height;
  for (const plat::PrintOp& op : plat::print_recording()) {
    if (op.kind == plat::PrintOpKind::text && !op.points.empty()) {
      out.push_back({op.page, "text " + std::to_string(op.points[0].x / cw) + " " + std::to_string(op.points[0].y / ch) +
                                  " " + op.text});
    } else if (op.kind == plat::PrintOpKind::line && op.points.size() == 2) {
      const plat::Point a = op.points[0], b = op.points[1];
      if (a.y == b.y)
        out.push_back({op.page, "rule " + std::to_string((a.x - cw / 2) / cw) + "-" + std::to_string((b.x - cw / 2) / cw) +
                                    " " + std::to_string((a.y - ch / 2) / ch)});
      else
        out.push_back({op.page, "bar " + std::to_string((a.x - cw / 2) / cw) + " " + std::to_string((a.y - ch / 2) / ch + 1)});
    }
  }
  return out;
}

bool shown(const std::vector<Cell>& cells, int page, const std::string& what) {
  return std::any_of(cells.begin(), cells.end(), [&](const Cell& c) { return c.page == page && c.what == what; });
}

class Print : public ItmPrintTest {
 protected:
  static constexpr int kRow = 13;
  void numbers(int row, int n) {
    for (int k = 0; k < n; ++k) set_short(row, 0, k, k);
  }
  // Rows used on the page before the item.
  void fill_rows(int rows) {
    prn_page_header(1);
    if (rows > 0) prn_text(0, rows, ".");
  }
};

TEST_F(Print, RecordsFollowTheHeadAndTheClosingRuleFollowsThem) {
  ASSERT_EQ(load_records(kRow, kList, 30), 0);
  numbers(kRow, 30);
  ASSERT_NE(open_doc(), nullptr);
  EXPECT_EQ(itm_engine(itm_mode::print, kRow, 0, nullptr, nullptr, 0, 0), 0);
  prn_end_doc(0);
  std::vector<Cell> got = printed();
  // The header on row 0; the head from row 3: title, rule on 4, bars on 5 (rows used 6).
  EXPECT_TRUE(shown(got, 1, "text 1 3 一覧"));
  EXPECT_TRUE(shown(got, 1, "rule 0-10 4"));
  for (int k = 0; k < 30; ++k) {
    std::string value = std::to_string(k);
    value.insert(0, 4 - value.size(), ' ');
    EXPECT_TRUE(shown(got, 1, "text 3 " + std::to_string(7 + k) + " " + value)) << k;
    EXPECT_TRUE(shown(got, 1, "bar 9 " + std::to_string(7 + k))) << k;
  }
  EXPECT_TRUE(shown(got, 1, "rule 0-10 37"));
  EXPECT_EQ(outp_state().page_index[kRow], 1);
  EXPECT_EQ(outp_state().item_printed, 1);
  // Looked at: a title, a rule, and thirty numbered rows in a box closed below them.
  std::vector<verta_test::PdfPage> pages = verta_test::read_pdf(out_);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NE(pages[0].text.find("29"), std::string::npos);
}

TEST_F(Print, AHeadThatDoesNotFitBreaksThePageFromRowTwentyOn) {
  ASSERT_NE(open_doc(), nullptr);
  int rpp = prn_rows_per_page();
  prn_end_doc(0);
  // A head so long that it does not fit from row 19 or 20 (16 or 17 rows used): its last
  // line is rpp - 20, so with one record block it fits only up to row 15.
  std::string list = kList;
  std::string filler;
  for (int i = 0; i < rpp - 22; ++i) filler += " 続き\n";
  list.insert(list.find("----------\n|番号"), filler);
  struct Case {
    int used;
    int head_page;
    int head_row;
  } cases[] = {{16, 1, 19}, {17, 2, 3}};
  for (const Case& c : cases) {
    prn_reset();
    plat::printer_reset();
    plat::print_recording_start();
    ASSERT_NE(open_doc(), nullptr);
    ws_fixture::free_fields(*itw_row(kRow));
    *itw_row(kRow) = ItemWork{};
    ASSERT_EQ(load_records(kRow, list, 1), 0);
    ASSERT_EQ(itw_row(kRow)->last_image_line, rpp - 20);
    numbers(kRow, 1);
    fill_rows(c.used);
    dat_outp(1, kRow);
    std::vector<Cell> got = printed();
    prn_end_doc(0);
    EXPECT_EQ(outp_state().page_index[kRow], c.head_page) << c.used;
    EXPECT_TRUE(shown(got, c.head_page, "text 1 " + std::to_string(c.head_row) + " 一覧")) << c.used;
    // A new page begins with its page header.
    if (c.head_page == 2) {
      EXPECT_TRUE(shown(got, 2, "text 168 0 PAGE 0002"));
    }
  }
}

TEST_F(Print, TwoUpTablesPrintRecordsSideBySide) {
  ASSERT_EQ(load_records(kRow, two_up_list(), 5), 0);
  numbers(kRow, 5);
  ASSERT_NE(open_doc(), nullptr);
  dat_outp(1, kRow);
  prn_end_doc(0);
  std::vector<Cell> got = printed();
  // The head is doubled from its first rule on; the title above it is not.
  EXPECT_TRUE(shown(got, 1, "rule 82-92 4"));
  EXPECT_FALSE(shown(got, 1, "text 83 3 一覧"));
  // Rows 7, 8, 9 hold 0|1, 2|3, 4|empty.
  for (auto [k, what] : std::vector<std::pair<int, std::string>>{
           {0, "text 3 7    0"}, {1, "text 85 7    1"}, {2, "text 3 8    2"}, {3, "text 85 8    3"}, {4, "text 3 9    4"}})
    EXPECT_TRUE(shown(got, 1, what)) << k;
  EXPECT_FALSE(shown(got, 1, "bar 91 9"));
  // The left closing rule under record 4, the right one a row above it.
  EXPECT_TRUE(shown(got, 1, "rule 0-10 10"));
  EXPECT_TRUE(shown(got, 1, "rule 82-92 9"));
  EXPECT_EQ(itw_row(kRow)->layout_number, 2);
}

TEST_F(Print, ATwoUpLastRecordOnANewPageStandsAloneAndEveryPassPaginatesAlike) {
  ASSERT_NE(open_doc(), nullptr);
  int rpp = prn_rows_per_page();
  prn_end_doc(0);
  // Records 0..n-2 fill the page's left and right halves to its last row; the last record
  // falls onto the next page.
  int rows = rpp - 3 - 7 + 1;  // rows 7 .. rpp - 3
  int n = rows * 2 + 1;
  ASSERT_EQ(load_records(kRow, two_up_list(), n), 0);
  numbers(kRow, n);
  struct Pass {
    int32_t first_page;
    int32_t pages;
  };
  auto job_pass = [&](bool counting) {
    prn_reset();
    plat::printer_reset();
    plat::print_recording_start();
    EXPECT_NE(open_doc(), nullptr);
    prn_set_counting(counting ? 1 : 0);
    dat_outp(1, kRow);
    Pass p{outp_state().page_index[kRow], prn_current_page()};
    prn_set_counting(0);
    std::vector<Cell> got = printed();
    prn_end_doc(0);
    return std::make_pair(p, got);
  };
  auto [counted, none] = job_pass(true);
  auto [printed1, got] = job_pass(false);
  EXPECT_EQ(counted.first_page, printed1.first_page);
  EXPECT_EQ(counted.pages, printed1.pages);
  EXPECT_EQ(printed1.pages, 2);
  // The last record at the left of the new page, with the head there single.
  std::string last = std::to_string(n - 1);
  last.insert(0, 4 - last.size(), ' ');
  EXPECT_TRUE(shown(got, 2, "text 3 7 " + last));
  EXPECT_FALSE(shown(got, 2, "rule 82-92 4"));
  EXPECT_TRUE(shown(got, 1, "rule 82-92 4"));
  // The item is two-up again for the next job.
  EXPECT_EQ(itw_row(kRow)->layout_number, 2);
  auto [again, got2] = job_pass(false);
  EXPECT_EQ(again.pages, 2);
  EXPECT_TRUE(shown(got2, 1, "text 85 7    1"));
}

TEST_F(Print, ColumnTablesWrapIntoBandsRightOfTheHead) {
  ASSERT_EQ(load_records(kRow, ws_fixture::kTend, 40), 0);
  for (int k = 0; k < 40; ++k) {
    // Appended rather than "F" + ...: GCC 12 takes a literal inserted in front of a string,
    // inlined into the optimised address-sanitised build, for an overlapping copy.
    std::string text = "F";
    text += std::to_string(k);
    itm_fixture::set_text(kRow, 0, k, text.c_str());
  }
  ASSERT_NE(open_doc(), nullptr);
  int columns = prn_grid_columns();
  dat_outp(1, kRow);
  prn_end_doc(0);
  std::vector<Cell> got = printed();
  // Head right edge 6, columns 6 wide: record k of a band at 6 + 6k, its value one column in.
  EXPECT_TRUE(shown(got, 1, "text 8 5 F0"));
  EXPECT_TRUE(shown(got, 1, "text 14 5 F1"));
  int per_band = 0;
  while ((per_band + 1) * 6 + 6 <= columns - 5) ++per_band;
  // The first record of the second band under the head put again below the first band
  // (whose rules end on row 8).
  EXPECT_TRUE(shown(got, 1, "text 8 13 F" + std::to_string(per_band)));
  EXPECT_TRUE(shown(got, 1, "text 1 11 階別データ"));
}

TEST_F(Print, PageHeadersAndFullPagesByRow) {
  struct Case {
    int row;
    bool header;
    bool job;
    bool full;  // the page is left full
  } cases[] = {{13, true, true, false}, {123, true, false, false}, {71, false, false, true}, {129, false, false, true}};
  for (const Case& c : cases) {
    prn_reset();
    plat::printer_reset();
    plat::print_recording_start();
    ASSERT_NE(open_doc(), nullptr);
    ASSERT_EQ(load_records(c.row, ws_fixture::kEnd, 1), 0);
    dat_outp(1, c.row);
    std::vector<Cell> got = printed();
    EXPECT_EQ(shown(got, 1, "text 168 0 PAGE 0001"), c.header) << c.row;
    EXPECT_EQ(shown(got, 1, "text 130 0 ID:  JOB:00042"), c.job) << c.row;
    EXPECT_EQ(prn_rows_used() == prn_rows_per_page() - 2, c.full) << c.row;
    prn_end_doc(0);
  }
}

TEST_F(Print, YendPrintsAPagePerRecord) {
  ASSERT_EQ(load_records(kRow, ws_fixture::kYend, 3), 0);
  for (int k = 0; k < 3; ++k) itm_fixture::set_text(kRow, 0, k, ("T" + std::to_string(k)).c_str());
  ASSERT_NE(open_doc(), nullptr);
  dat_outp(1, kRow);
  prn_end_doc(0);
  std::vector<Cell> got = printed();
  for (int page = 1; page <= 3; ++page) {
    EXPECT_TRUE(shown(got, page, "text 1 3 構造計算書")) << page;
    EXPECT_TRUE(shown(got, page, "text 13 3 T" + std::to_string(page - 1))) << page;
  }
  EXPECT_EQ(outp_state().page_index[kRow], 1);
}

TEST_F(Print, AnItemWithoutItsFieldsPrintsItsHeadOnly) {
  ASSERT_EQ(load_records(kRow, kList, 2), 0);
  ws_fixture::free_fields(*itw_row(kRow));  // a field count without fields, as a failed load leaves it
  ASSERT_NE(open_doc(), nullptr);
  EXPECT_EQ(dat_outp(1, kRow), 1);
  std::vector<Cell> got = printed();
  prn_end_doc(0);
  EXPECT_TRUE(shown(got, 1, "text 1 3 一覧"));
  EXPECT_FALSE(shown(got, 1, "rule 0-10 7"));
}

TEST_F(Print, CoverPageLeavesThePageFull) {
  Webase base{};
  std::snprintf(base.name, sizeof base.name, "%s", "テストビル");
  std::snprintf(base.designer, sizeof base.designer, "%s", "設計太郎");
  ASSERT_GE(wfc_writ(F_WEBASE, 0, 1, &base), 0);
  ASSERT_NE(open_doc(), nullptr);
  EXPECT_EQ(itm_engine(itm_mode::print, kRowCover, 0, nullptr, nullptr, 0, 0), 0);
  EXPECT_EQ(prn_rows_used(), prn_rows_per_page() - 2);
  ASSERT_EQ(load_records(kRow, kList, 1), 0);
  dat_outp(1, kRow);  // starts a new page, the first with a number
  EXPECT_EQ(outp_state().page_index[kRow], 1);
  EXPECT_EQ(prn_state().header.page, 2);
  prn_end_doc(0);
  std::vector<verta_test::PdfPage> pages = verta_test::read_pdf(out_);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NE(pages[0].text.find(verta_test::u8s(u8"テストビル")), std::string::npos);
  EXPECT_NE(pages[0].text.find(verta_test::u8s(u8"設計太郎")), std::string::npos);
  EXPECT_NE(pages[0].text.find(verta_test::u8s(u8"ヴェルタ４")), std::string::npos);
}

}  // namespace
