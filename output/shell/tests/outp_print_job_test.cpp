// The print job on the sample project into a PDF: the submission order with its chapter titles,
// page numbers and contents page, the item order's page breaks between groups, the start page,
// a cancel during the counting pass and a missing printer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>

#include "common/platform/dialog.h"
#include "common/platform/headless.h"
#include "common/platform/printer.h"
#include "common/platform/tests/dialog_support.h"
#include "common/tables/ccpm.h"
#include "common/tables/ftpil.h"
#include "common/tables/kslist.h"
#include "common/tables/kst.h"
#include "common/tables/mokup.h"
#include "output/itemdata/tests/idat_fixture.h"
#include "output/print/tests/print_support.h"
#include "output/report/itm_engine.h"
#include "output/shell/outp_print_job.h"
#include "output/shell/outp_select.h"

namespace {

using verta_test::printed_page_number;
using verta_test::squeezed;
using verta_test::u8s;

class PrintJob : public idat_test::IdatTest {
 protected:
  void SetUp() override {
    IdatTest::SetUp();
    verta_test::dialog_begin();
    put("windows/WIN.INI", "[windows]\r\ndevice=PDF,pdf,PDF:\r\n");
    out_ = root_ + "/out/report.pdf";
    setenv("VERTA_PRINT_FILE", out_.c_str(), 1);
    plat::printer_reset();
    prn_reset();
    itm_reset();
    outp_job_state() = PrintJobState{};
    write_sample_project();
    write_sample_lists_and_results();
    outp_state().wkibo = Wkibo{};
    wfc_read(F_WKIBO, 0, 1, &outp_state().wkibo);
    wfc_read(F_WEBASE, 0, 1, &outp_state().webase);
    std::snprintf(outp_state().title, sizeof outp_state().title, "%s", "ヴェルタ４ OUTPUT");
    frame_ = outp_test::plain_frame("PrintJobFrame");
    OutSelState& sel = outp_select_state();
    sel.start_page = 1;
    sel.paper = 9;
    sel.edition = 1;
    sel.margin = 0;
  }
  void TearDown() override {
    // VERTA_KEEP_PDF=FOLDER keeps each test's PDF there, to look at.
    if (const char* keep = std::getenv("VERTA_KEEP_PDF"); keep && std::filesystem::exists(out_)) {
      std::error_code ec;
      std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      std::filesystem::copy_file(out_, std::string(keep) + "/" + name + ".pdf",
                                 std::filesystem::copy_options::overwrite_existing, ec);
    }
    outp_free_tables();
    outp_job_state() = PrintJobState{};
    prn_reset();
    plat::printer_reset();
    unsetenv("VERTA_PRINT_FILE");
    verta_test::dialog_end();
    IdatTest::TearDown();
  }

  // Loads the rows as the start-up does and chooses them; every one must load.
  void choose(std::initializer_list<int> rows) {
    for (int row : rows) {
      ReportItem* it = outp_item(row);
      if (item_is_text(it->code) && itw_row(row)->fields == nullptr) {
        ASSERT_GE(itm_engine(itm_mode::load, row, 0, nullptr, nullptr, 0, 0), 0) << row;
      }
      it->chosen = 1;
    }
  }

  // Runs the job with the print dialog answered; its result.
  int print(int order, bool answer = true) {
    std::string err;
    if (answer) {
      EXPECT_TRUE(plat::script_load_text(u8s(u8"window 印刷\nanswer OK\n"), &err)) << err;
    }
    verta_test::Watchdog dog(60000);
    int r = outp_print_job(frame_, order);
    EXPECT_FALSE(dog.fired());
    EXPECT_TRUE(verta_test::script_errors().empty()) << verta_test::script_errors().front();
    return r;
  }

  plat::Hwnd frame_ = 0;
  std::string out_;
};

// The pages of the submission order: the cover, the overview sheet and the contents without a
// header, then PAGE 0001 on in sequence under the chapter titles; the contents and MOKUP name
// the pages where the items begin.
TEST_F(PrintJob, SubmissionOrderNumbersChaptersAndContents) {
  choose({70, 71, 129, 126, 12, 11, 25, 26, 27, 10});
  ASSERT_EQ(print(kOutpOrderSubmission), 1);
  std::vector<verta_test::PdfPage> pages = verta_test::read_pdf(out_);
  ASSERT_GE(pages.size(), 6u);
  // Three pages without a header, then the numbers in sequence.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(printed_page_number(pages[i]), 0) << i;
  for (size_t i = 3; i < pages.size(); ++i) {
    EXPECT_EQ(printed_page_number(pages[i]), static_cast<int>(i) - 2) << i;
    // The header's own form: one blank and four digits.
    char header[32];
    std::snprintf(header, sizeof header, "PAGE %04d", static_cast<int>(i) - 2);
    EXPECT_NE(pages[i].text.find(header), std::string::npos) << i << "\n" << pages[i].text;
  }
  // The chapter of each item on the pages it covers.
  const int32_t* index = outp_state().page_index;
  struct Chapter {
    int row;
    const char8_t* title;
  } chapters[] = {{126, u8"《          1. 一般事項          》"},
                  {12, u8"《          1. 一般事項          》"},
                  {11, u8"《          1. 一般事項          》"},
                  {25, u8"《      4. 荷重・外力の条件      》"},
                  {26, u8"《      4. 荷重・外力の条件      》"},
                  {27, u8"《      4. 荷重・外力の条件      》"},
                  {10, u8"《       11. データエコー        》"}};
  for (const Chapter& c : chapters) {
    int first = index[c.row];
    ASSERT_GT(first, 0) << c.row;
    const verta_test::PdfPage& p = pages[static_cast<size_t>(first + 2)];
    EXPECT_NE(squeezed(p.text).find(squeezed(u8s(c.title))), std::string::npos) << c.row << "\n" << p.text;
  }
  // The contents page: the numbers after 構造設計概要書, 地震力・荷重計算係数 and 建物規模.
  const std::string& contents = pages[2].text;
  for (int row : {126, 25, 10}) {
    std::string want = "P." + std::to_string(index[row]);
    EXPECT_NE(contents.find(want), std::string::npos) << row << " " << want << "\n" << contents;
  }
  EXPECT_EQ(index[126], 1);
  Mokup m{};
  wfc_close_all();
  ASSERT_NE(wfc_read(F_MOKUP, 0, 1, &m), -1);
  for (int row : {126, 25, 10}) EXPECT_EQ(m.first_page[row], index[row]) << row;
  EXPECT_EQ(outp_state().counting, 0);
  EXPECT_TRUE(plat::is_enabled(frame_));
  EXPECT_EQ(outp_job_state().pmes, 0u);
}

// Item order: the masters end their page before the data lists; the two data-list groups share
// pages; a start page of 3 numbers the first header 3, the same in both passes.
TEST_F(PrintJob, ItemOrderBreaksAfterTheMastersAndKeepsTheStartPage) {
  choose({0, 12});
  ASSERT_EQ(print(kOutpOrderItems), 1);
  EXPECT_GT(outp_state().page_index[12], outp_state().page_index[0]);
  for (int row = 0; row < kItemRows; ++row) outp_item(row)->chosen = 0;

  choose({12, 57});
  ASSERT_EQ(print(kOutpOrderItems), 1);
  EXPECT_EQ(outp_state().page_index[12], outp_state().page_index[57]);
  for (int row = 0; row < kItemRows; ++row) outp_item(row)->chosen = 0;

  outp_select_state().start_page = 3;
  choose({12, 10, 57});
  static std::map<int, int> counted, printed;
  counted.clear();
  printed.clear();
  outp_job_state().after_item = [](int row) {
    (outp_state().counting ? counted : printed)[row] = outp_state().page_index[row];
  };
  ASSERT_EQ(print(kOutpOrderItems), 1);
  EXPECT_EQ(counted, printed);
  EXPECT_EQ(counted[10], 3);
  std::vector<verta_test::PdfPage> pages = verta_test::read_pdf(out_);
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(printed_page_number(pages[0]), 3);
  EXPECT_NE(pages[0].text.find("PAGE 0003"), std::string::npos) << pages[0].text;
  EXPECT_NE(squeezed(pages[0].text).find(squeezed(u8s(u8"＊＊＊    データリスト    ＊＊＊"))), std::string::npos)
      << pages[0].text;
}

// A project no calculation step has run on: a sheet without a header before the report says
// so, in either order; every page after it is the page the report has without it, numbered
// alike, and the page index is the same.
TEST_F(PrintJob, AnUncalculatedProjectGetsASheetBeforeTheSamePages) {
  const std::string notice = u8s(u8"一貫計算を実行していません：計算結果はありません");
  struct Case {
    int order;
    std::initializer_list<int> rows;
  };
  for (const Case& c : {Case{kOutpOrderSubmission, {70, 71, 129, 126, 12, 10}}, Case{kOutpOrderItems, {0, 12, 10}}}) {
    SCOPED_TRACE(c.order);
    for (int row = 0; row < kItemRows; ++row) outp_item(row)->chosen = 0;
    choose(c.rows);
    std::vector<verta_test::PdfPage> pages[2];
    std::vector<int32_t> index[2];
    for (const bool uncalculated : {false, true}) {
      outp_state().uncalculated = uncalculated;
      ASSERT_EQ(print(c.order), 1);
      pages[uncalculated] = verta_test::read_pdf(out_);
      index[uncalculated].assign(std::begin(outp_state().page_index), std::end(outp_state().page_index));
    }
    outp_state().uncalculated = false;
    ASSERT_FALSE(pages[0].empty());
    ASSERT_EQ(pages[1].size(), pages[0].size() + 1);
    std::string sheet = squeezed(pages[1][0].text);
    std::erase(sheet, '\f');  // the page's end
    EXPECT_EQ(sheet, squeezed(notice));  // and nothing else
    EXPECT_EQ(printed_page_number(pages[1][0]), 0);
    // The sheets that show figures of the calculation (構造設計概要書's areas, the overview
    // sheet's calculation number and date) say under their table that there is none; every
    // other page is as it was.
    size_t noted = 0;
    for (size_t i = 0; i < pages[0].size(); ++i) {
      std::string page = pages[1][i + 1].text;
      const size_t at = page.find(notice);
      if (at != std::string::npos) {
        ++noted;
        page.erase(at, notice.size());
        EXPECT_TRUE(page.find(u8s(u8"構造設計概要書")) != std::string::npos ||
                    page.find(u8s(u8"設計者")) != std::string::npos)
            << page;
        EXPECT_EQ(squeezed(page), squeezed(pages[0][i].text)) << i;
      } else {
        EXPECT_EQ(page, pages[0][i].text) << i;
      }
      EXPECT_EQ(pages[0][i].text.find(notice), std::string::npos) << i;
    }
    EXPECT_EQ(noted > 0, c.order == kOutpOrderSubmission);
    EXPECT_EQ(index[1], index[0]);
  }
}

// Foundation results stored before the foundation lists last changed (the step's mark clear
// while there are load-concentration lists): a sheet before the report says they are not those
// of the present input; with the mark set, or no foundation result chosen, there is none.
TEST_F(PrintJob, FoundationResultsOfAnOlderInputGetASheetNamingThem) {
  const std::string notice = u8s(u8"基礎は入力の変更後に計算していません");
  KslistRecord k{};
  std::memcpy(k.name, "K1", 2);
  k.footing_kind = 1;  // a direct footing: it names no other list
  ASSERT_GE(wfc_writ(F_KSLIST, 0, 1, &k), 0);
  struct Case {
    uint32_t bits;
    std::initializer_list<int> rows;
    bool sheet;
  };
  std::vector<verta_test::PdfPage> plain;
  for (const Case& c : {Case{0x3FFF | kCcpmFoundationsDone, {12, 179}, false}, Case{0x3FFF, {12, 134}, false},
                        Case{0x3FFF, {12, 179}, true}}) {
    SCOPED_TRACE(c.bits);
    for (int row = 0; row < kItemRows; ++row) outp_item(row)->chosen = 0;
    choose(c.rows);
    outp_state().ccpm.done_bits = c.bits;
    ASSERT_EQ(print(kOutpOrderItems), 1);
    std::vector<verta_test::PdfPage> pages = verta_test::read_pdf(out_);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages[0].text.find(notice) != std::string::npos, c.sheet) << pages[0].text;
    if (plain.empty()) {
      plain = pages;
    } else if (c.sheet) {  // the same pages after the sheet
      ASSERT_EQ(pages.size(), plain.size() + 1);
      for (size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(pages[i + 1].text, plain[i].text) << i;
    }
  }
  outp_state().ccpm.done_bits = 0;
}

// A pile group that names a load-concentration list of a direct footing (list 1 made one after
// the group was entered): the foundation step leaves the reference out, so the print does not
// show it as entered. The sheet before the report names it with the data check's finding, and
// the horizontal resistance marks the group; a group of pile foundations only gets neither, nor
// does a print without the foundation items.
TEST_F(PrintJob, AReferenceToAListOfAnotherKindIsNamedBeforeTheReport) {
  const std::string finding =
      u8s(u8"杭水平抵抗 グループ1 基礎荷重集中リスト1：　杭水平抵抗のグループで指定された基礎荷重集中リストが杭基礎でない");
  FtpilRecord pile{};
  std::memcpy(pile.name, "P1", 2);
  ASSERT_GE(wfc_writ(F_FTPIL, 0, 1, &pile), 0);
  KstRecord groups{};
  std::snprintf(groups.texts[0], kKstTextSize, "1-2");
  groups.values[0][0] = groups.values[0][1] = 100;
  ASSERT_GE(wfc_writ(F_KST, 0, 1, &groups), 0);
  struct Case {
    const char* name;
    uint8_t first_kind;  // 1 a direct footing, 0 a pile foundation
    std::initializer_list<int> rows;
    bool sheet;
  };
  for (const Case& c : {Case{"direct footing in the group", 1, {12, 138}, true},
                        Case{"piles only", 0, {12, 138}, false},
                        Case{"no foundation item", 1, {12}, false}}) {
    SCOPED_TRACE(c.name);
    KslistRecord lists[2] = {};
    for (int i = 0; i < 2; ++i) {
      std::snprintf(lists[i].name, sizeof lists[i].name, "K%d", i + 1);
      lists[i].pile_list = 1;
      lists[i].footing_kind = i == 0 ? c.first_kind : 0;
    }
    ASSERT_GE(wfc_writ(F_KSLIST, 0, 2, lists), 0);
    clear_row(138);  // the item reads the project anew, as at the program's start
    for (int row = 0; row < kItemRows; ++row) outp_item(row)->chosen = 0;
    choose(c.rows);
    outp_state().ccpm.done_bits = 0x3FFF | kCcpmFoundationsDone;
    ASSERT_EQ(print(kOutpOrderItems), 1);
    const std::vector<verta_test::PdfPage> pages = verta_test::read_pdf(out_);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(squeezed(pages[0].text).find(squeezed(finding)) != std::string::npos, c.sheet) << pages[0].text;
    bool group_printed = false;
    for (const verta_test::PdfPage& p : pages) {
      if (p.text.find("1-2") == std::string::npos) continue;
      group_printed = true;
      EXPECT_EQ(p.text.find(u8s(u8"1-2※")) != std::string::npos, c.sheet) << p.text;
    }
    EXPECT_EQ(group_printed, c.rows.size() > 1);
  }
  outp_state().ccpm.done_bits = 0;
}

// In edition その３ the chapters 8 and 10 print under the titles of the chapters after them.
TEST(PrintJobTables, ChapterTitlesBySubmissionEdition) {
  EXPECT_STREQ(outp_chapter_title(8, 1), kChapterTitle[8]);
  EXPECT_STREQ(outp_chapter_title(8, 3), kChapterTitle[9]);
  EXPECT_STREQ(outp_chapter_title(10, 3), kChapterTitle[11]);
  EXPECT_STREQ(outp_chapter_title(9, 3), kChapterTitle[9]);
  EXPECT_STREQ(outp_chapter_title(16, 1), "");
  for (const auto& t : kChapterTitle) EXPECT_EQ(std::strlen(t), 35u) << t;
  // Every row of the order once; the rows left out are those that never print in it. The
  // beams' re-check under the wall they carry prints after the NG-only sheets, with the
  // section checks. The basement rows print under their own chapter, after the foundations, a
  // page break at its end.
  std::set<int> rows;
  for (const SubmissionRow& r : kSubmissionOrder) EXPECT_TRUE(rows.insert(r.row).second) << r.row;
  for (int left : {54, 58, 124}) EXPECT_EQ(rows.count(left), 0u) << left;
  for (int row = 0; row < kItemRows - 1; ++row)
    if (outp_item(row)->code != -1 || row == 70) {
      EXPECT_TRUE(rows.count(row) || row == 54 || row == 58 || row == 124) << row;
    }
  const auto at = [](int row) {
    return std::find_if(std::begin(kSubmissionOrder), std::end(kSubmissionOrder), [&](const SubmissionRow& r) { return r.row == row; });
  };
  ASSERT_NE(at(106), std::end(kSubmissionOrder));
  EXPECT_EQ(at(106) - at(109), 1);
  EXPECT_EQ(at(106)->chapter, 6);
  EXPECT_EQ(at(106)->brk, 1);
  EXPECT_EQ(at(109)->brk, 0);
  for (int e = kSubmissionRows - 5; e < kSubmissionRows; ++e) {
    EXPECT_EQ(kSubmissionOrder[e].row, 190 + e - (kSubmissionRows - 5)) << e;
    EXPECT_EQ(kSubmissionOrder[e].chapter, 15) << e;
    EXPECT_EQ(kSubmissionOrder[e].edition, 0) << e;
    EXPECT_EQ(kSubmissionOrder[e].brk, e == kSubmissionRows - 1 ? 1 : 0) << e;
  }
}

// Cancelling in PMES during the counting pass: no PDF, PMES gone, the frame enabled, result 1.
TEST_F(PrintJob, CancelDuringTheCountingPassLeavesNoFile) {
  choose({10, 12, 11});
  static bool clicked;
  clicked = false;
  outp_job_state().after_item = [](int) {
    if (clicked || !outp_state().counting) return;
    plat::Hwnd pmes = outp_job_state().pmes;
    ASSERT_NE(pmes, 0u);
    EXPECT_FALSE(plat::is_enabled(outp_job_state().frame));
    plat::Hwnd cancel = plat::dialog_item(pmes, plat::id::cancel);
    plat::Rect r = plat::client_rect(cancel);
    plat::click_at(cancel, plat::Point{r.width() / 2, r.height() / 2});
    clicked = true;
  };
  EXPECT_EQ(print(kOutpOrderItems), 1);
  EXPECT_TRUE(clicked);
  EXPECT_FALSE(std::filesystem::exists(out_));
  EXPECT_EQ(outp_job_state().pmes, 0u);
  EXPECT_TRUE(plat::shown_dialogs().empty());
  EXPECT_TRUE(plat::is_enabled(frame_));
  EXPECT_EQ(outp_state().counting, 0);
  EXPECT_EQ(outp_state().page_index[11], 0);  // nothing after the cancel
}

// No printer: -1 at once, the frame enabled, no PMES and the counting switched off.
TEST_F(PrintJob, NoPrinterOrNoDocumentReturnsMinusOne) {
  choose({10});
  struct Case {
    const char* win_ini;
    bool dialog;  // the print dialog comes up (and is cancelled)
  } cases[] = {{"[windows]\r\ndevice=,,\r\n", false}, {"[windows]\r\ndevice=PDF,pdf\r\n", false},
               {"[windows]\r\ndevice=PDF,pdf,PDF:\r\n", true}};
  for (const Case& c : cases) {
    put("windows/WIN.INI", c.win_ini);
    std::string err;
    if (c.dialog) {
      ASSERT_TRUE(plat::script_load_text(u8s(u8"window 印刷\nanswer Cancel\n"), &err)) << err;
    }
    EXPECT_EQ(print(kOutpOrderSubmission, false), -1) << c.win_ini;
    EXPECT_TRUE(plat::is_enabled(frame_));
    EXPECT_EQ(outp_job_state().pmes, 0u);
    EXPECT_EQ(outp_state().counting, 0);
    EXPECT_FALSE(prn_state().grid.counting);
    EXPECT_FALSE(std::filesystem::exists(out_));
  }
}

}  // namespace
