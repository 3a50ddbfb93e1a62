// Print pages: the document on the PDF printer, the grid, the page header and its page
// numbers, page breaks, the counting pass and what bad input gets; the PDF read back.
#include "output/print/prn_page.h"

#include <gtest/gtest.h>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "common/platform/process.h"
#include "common/platform/text.h"
#include "output/print/prn_draw.h"
#include "output/print/tests/print_support.h"
#include "output/print/tests/raster_support.h"

using namespace verta_test;

namespace {

using plat::PrintOpKind;

const char* const kTitle = "＊＊＊   マスターリスト   ＊＊＊";
// Where the cover's title begins at 300 dots an inch: column 24 less what its width asks.
constexpr int kCoverTitleColumn = 7;

class PrintPages : public PrintTest {
 protected:
  // The demo report: a page header and text on rows 3 to 100, breaking the page as the rows
  // run out. Returns the page counter and rows used at its end.
  std::pair<int, int> demo_body() {
    prn_set_page(5);
    prn_clear_rows_used();
    prn_page_header(1);
    int row = 3;
    for (int line = 3; line <= 100; ++line) {
      if (row >= prn_rows_per_page()) {
        prn_new_page();
        row = 3;
      }
      prn_text(4, row, plat::sformat("行 %d の本文", line));
      ++row;
    }
    return {prn_current_page(), prn_rows_used()};
  }
  plat::PrinterDc* open_demo(int dpi = 300) {
    prn_set_project_name("テスト物件");
    answer_print(dpi);
    Watchdog dog;
    plat::PrinterDc* dc = prn_open_doc(0, 1, 1, "ravlet", "4.00 beta", 42, 9, "09/07/21 13:45", 1, 0);
    EXPECT_TRUE(script_errors().empty()) << script_errors().front();
    prn_set_header_title(kTitle);
    return dc;
  }
};

TEST_F(PrintPages, TheDemoReportPrintsTwoLandscapePagesWithTheirHeaders) {
  ASSERT_NE(open_demo(), nullptr);
  demo_body();
  int cell_w = prn_state().grid.cell_width;
  prn_end_doc(0);
  ASSERT_TRUE(out_exists());
  std::vector<PdfPage> pages = read_pdf(out_);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NEAR(pages[0].width, 841.89, 0.01);
  EXPECT_NEAR(pages[0].height, 595.28, 0.01);
  const std::string& p1 = pages[0].text;
  EXPECT_NE(p1.find("PAGE 0005"), std::string::npos) << p1;
  EXPECT_NE(p1.find(u8s(u8"【 ヴェルタ４ Ver4.00 】 物件 [ テスト物件")), std::string::npos) << p1;
  // "ID:  JOB:00042": two blanks, so JOB lies five cells right of ID.
  const PdfWord *id = pages[0].word("ID:"), *job = pages[0].word("JOB:00042");
  ASSERT_TRUE(id && job);
  EXPECT_NEAR(job->x - id->x, 5.0 * cell_w * 72 / 300, 0.5);
  EXPECT_NE(p1.find("09/07/21 13:45"), std::string::npos) << p1;
  EXPECT_NE(p1.find(u8s(u8"行 3 の本文")), std::string::npos);
  EXPECT_NE(pages[1].text.find("PAGE 0006"), std::string::npos) << pages[1].text;
  EXPECT_NE(pages[1].text.find(u8s(u8"行 100 の本文")), std::string::npos);
  const PdfWord* page = pages[0].word("PAGE");
  ASSERT_NE(page, nullptr);
  EXPECT_NEAR(page->x, 18 + (30 + 168.0 * cell_w) * 72 / 300, 1.0);
}


// The pages of a printed PDF rasterised together read as each rasterised alone, a page past the
// end among them empty; a file that is no PDF has no pages and no raster.
TEST_F(PrintPages, PagesRasterisedTogetherReadAsEachAloneAndAPagePastTheEndIsEmpty) {
  ASSERT_NE(open_demo(), nullptr);
  demo_body();
  prn_end_doc(0);
  const PageRasters together(out_, {1, 7, 0}, 100);
  for (int i : {0, 1}) {
    const Raster alone = rasterise(out_, i, 100), r = together.page(i);
    EXPECT_GT(r.width, 0) << "page " << i;
    EXPECT_EQ(r.width, alone.width);
    EXPECT_EQ(r.height, alone.height);
    EXPECT_TRUE(r.dark == alone.dark) << "page " << i;
  }
  EXPECT_FALSE(together.page(0).dark == together.page(1).dark);
  EXPECT_EQ(together.page(7).width, 0);
  const std::string not_pdf = put("not.pdf", "not a PDF");
  EXPECT_TRUE(read_pdf(not_pdf).empty());
  EXPECT_EQ(rasterise(not_pdf, 0).width, 0);
}

TEST_F(PrintPages, TheGridFollowsTheGridFontAndIsKnownBeforeAnyPage) {
  struct Case {
    int dpi, font_height;
  };
  for (Case c : {Case{300, 34}, Case{600, 68}}) {
    SCOPED_TRACE(c.dpi);
    plat::print_recording_start();
    plat::PrinterDc* dc = open_doc(c.dpi);
    ASSERT_NE(dc, nullptr);
    plat::FontDesc grid;
    grid.height = c.font_height;
    grid.face = "ＭＳ 明朝";
    plat::TextMetrics m = plat::Font(grid).metrics();
    int rows = (dc->caps().vert_res - 30) / (m.height + m.external_leading);
    int cols = (dc->caps().horz_res - 30) / m.ave_char_width;
    prn_set_counting(1);  // before any page, also the counting pass knows the grid
    EXPECT_EQ(prn_rows_per_page(), rows);
    EXPECT_EQ(prn_grid_columns(), cols);
    EXPECT_GE(cols, 177);  // the header's "PAGE 0000" at column 168 fits
    prn_set_counting(0);
    ASSERT_EQ(prn_text(3, 2, "X"), 0);
    EXPECT_EQ(prn_rows_per_page(), rows);
    EXPECT_EQ(prn_grid_columns(), cols);
    std::vector<plat::PrintOp> texts = ops(PrintOpKind::text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].font.height, c.font_height);
    EXPECT_EQ(texts[0].font.face, "ＭＳ 明朝");
    EXPECT_EQ(texts[0].points[0], (plat::Point{3 * m.ave_char_width, 2 * (m.height + m.external_leading)}));
    EXPECT_EQ(dc->viewport_origin(), (plat::Point{30, 30}));
    prn_end_doc(1);
  }
}

TEST_F(PrintPages, TheCountingPassNeverReachesTheDeviceAndEndsWhereThePrintingPassEnds) {
  ASSERT_NE(open_demo(), nullptr);
  prn_set_counting(1);
  std::pair<int, int> counted = demo_body();
  prn_set_counting(0);
  for (const plat::PrintOp& op : plat::print_recording()) EXPECT_EQ(op.kind, PrintOpKind::start_doc);
  std::pair<int, int> printed = demo_body();
  EXPECT_EQ(counted, printed);
  EXPECT_EQ(counted.first, 6);
  prn_end_doc(0);
  EXPECT_EQ(read_pdf(out_).size(), 2u);
}

TEST_F(PrintPages, ADocumentOnlyCountedWritesNoFile) {
  ASSERT_NE(open_demo(), nullptr);
  prn_set_counting(1);
  demo_body();
  prn_end_doc(0);
  EXPECT_TRUE(ops(PrintOpKind::start_page).empty());
  EXPECT_FALSE(std::filesystem::exists(root_ + "/out") && !std::filesystem::is_empty(root_ + "/out"));
  EXPECT_EQ(prn_state().grid.dc, nullptr);
}

TEST_F(PrintPages, PageNumbersFollowTheHeaders) {
  ASSERT_NE(open_doc(300, 1), nullptr);  // header on row 1
  prn_set_page(5);
  EXPECT_EQ(prn_current_page(), 4);
  prn_page_header(1);
  EXPECT_EQ(prn_current_page(), 5);
  prn_page_header(1);  // again on the used page: the same number
  EXPECT_EQ(prn_current_page(), 5);
  prn_new_page();  // only row 1 used: nothing
  EXPECT_TRUE(ops(PrintOpKind::end_page).empty());
  EXPECT_EQ(prn_current_page(), 5);
  prn_text(0, 10, "本文");
  prn_new_page();
  EXPECT_EQ(ops(PrintOpKind::end_page).size(), 1u);
  EXPECT_EQ(prn_current_page(), 6);
  EXPECT_EQ(prn_rows_used(), 1);
  prn_end_doc(0);
  std::vector<PdfPage> pages = read_pdf(out_);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NE(pages[0].text.find("PAGE 0005"), std::string::npos);
  EXPECT_NE(pages[1].text.find("PAGE 0006"), std::string::npos);
}

TEST_F(PrintPages, BreaksRightAfterAHeaderAndOnAnEmptyPage) {
  // Header row 0: a break right after a header leaves a page holding only the header.
  ASSERT_NE(open_doc(300, 0), nullptr);
  prn_set_page(1);
  prn_page_header(1);
  prn_new_page();
  prn_end_doc(0);
  EXPECT_EQ(read_pdf(out_).size(), 2u);
  // A break on a page never started puts no blank sheet into the document.
  ASSERT_NE(open_doc(300, 0), nullptr);
  prn_set_page(1);
  prn_new_page();
  prn_new_page();
  prn_end_doc(0);
  std::vector<PdfPage> pages = read_pdf(out_);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NE(pages[1].text.find("PAGE 0002"), std::string::npos);
}

TEST_F(PrintPages, TheHeaderLineAndItsOptionalFields) {
  ASSERT_NE(open_doc(300, 2), nullptr);
  prn_set_project_name("テスト物件");
  prn_set_header_title(kTitle, 1);
  EXPECT_EQ(prn_state().header.foundation, 1);
  struct Case {
    int16_t show_date;
    int with_job;
    std::vector<std::pair<int, std::string>> want;  // column, text
  };
  const std::string product = std::string("【 ヴェルタ４ Ver4.00 】 物件 [ テスト物件") + std::string(20, ' ') + " ]";
  const Case cases[] = {
      {1, 1, {{2, kTitle}, {37, product}, {130, "ID:  JOB:00007"}, {151, "21/01/02"}, {168, "PAGE 0003"}}},
      {0, 1, {{2, kTitle}, {37, product}, {130, "ID:  JOB:00007"}, {168, "PAGE 0003"}}},
      {1, 0, {{2, kTitle}, {37, product}, {151, "21/01/02"}, {168, "PAGE 0003"}}},
  };
  for (const Case& c : cases) {
    plat::print_recording_start();
    prn_set_header_data(3, c.show_date, "4.00 beta", 7, "21/01/02");
    prn_page_header(c.with_job);
    std::vector<std::pair<int, std::string>> got;
    int cw = prn_state().grid.cell_width, ch = prn_state().grid.cell_height;
    for (const plat::PrintOp& op : ops(PrintOpKind::text)) {
      EXPECT_EQ(op.points[0].y, 2 * ch);
      got.push_back({op.points[0].x / cw, op.text});
    }
    EXPECT_EQ(got, c.want);
    prn_end_page();
  }
  prn_end_doc(1);
}

TEST_F(PrintPages, HeaderTextsStayInTheirFieldsWithoutSplittingACharacter) {
  std::string kana;
  for (int i = 0; i < 150; ++i) kana += "ア";  // 300 bytes
  prn_set_project_name(kana);
  prn_set_header_title(kana);
  prn_set_header_data(1, 1, "4.00.0000beta", 1234567, kana);
  const HeaderData& h = prn_state().header;
  struct Case {
    const char* text;
    size_t size;
  };
  for (Case c : {Case{h.title, 254}, Case{h.project, 254}, Case{h.date, 58}}) {
    EXPECT_EQ(std::strlen(c.text), c.size);
    EXPECT_EQ(plat::sjis_cut_len(c.text, c.size), c.size);
  }
  EXPECT_STREQ(h.version, "4.00.0000be");
  size_t n = std::strlen(h.product);
  EXPECT_LE(n, 399u);
  EXPECT_EQ(plat::sjis_cut_len(h.product, n), n);
  EXPECT_EQ(std::string(h.product).rfind("【 ヴェルタ４ Ver4.00.0000be 】 物件 [ アア", 0), 0u);
  EXPECT_STREQ(h.job, "ID:  JOB:1234567");
}

TEST(PrintHeaderFields, ALongTextGivesUpBlanksBeforeItIsCut) {
  struct Case {
    const char* text;
    size_t width;
    const char* want;
  } cases[] = {
      {"《  7-(3)   断面検定比図(長期)   》", 35, "《  7-(3)   断面検定比図(長期)   》"},
      {"《  7-(3)   断面検定比図(左加力時)  》", 35, "《  7-(3) 断面検定比図(左加力時) 》"},
      {"ab   ", 3, "ab "},
      {"a  b  c", 5, "a b c"},
      {"abcdef", 4, "abcd"},
      {"アイウ", 5, "アイ"},  // a double-byte character is never split
      {"  ab", 3, "  a"},      // leading blanks are no run between words: cut
  };
  for (const Case& c : cases) EXPECT_EQ(prn_fit_field(c.text, c.width), c.want) << c.text;
}

// No text of the page header reaches into the next field: the long title of an item of
// chapter 7-(3) and a long project name both keep to their fields, on the device and on
// the paper.
TEST_F(PrintPages, HeaderTextsEndBeforeTheNextField) {
  std::string name;
  for (int i = 0; i < 40; ++i) name += "ア";
  prn_set_project_name(name);
  ASSERT_NE(open_doc(), nullptr);
  prn_set_header_title("《  7-(3)   断面検定比図(左加力時)  》");
  prn_page_header(1);
  int cw = prn_state().grid.cell_width;
  std::vector<plat::PrintOp> texts = ops(PrintOpKind::text);
  ASSERT_EQ(texts.size(), 5u);
  for (size_t i = 0; i + 1 < texts.size(); ++i) {
    int end = texts[i].points[0].x / cw + static_cast<int>(texts[i].text.size());
    EXPECT_LE(end, texts[i + 1].points[0].x / cw) << texts[i].text;
  }
  EXPECT_EQ(texts[0].text, "《  7-(3) 断面検定比図(左加力時) 》");
  prn_end_doc(0);
  // On the paper: every word of a field ends left of the next field's first word.
  std::vector<PdfPage> pages = read_pdf(out_);
  ASSERT_EQ(pages.size(), 1u);
  // The closing bracket of the title ends where the product line begins, on no other glyph.
  std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(out_));
  std::unique_ptr<poppler::page> page(doc->create_page(0));
  double close_right = -1, product_left = -1;
  for (const poppler::text_box& b : page->text_list()) {
    poppler::ustring u = b.text();  // the header's characters are one UTF-16 unit a glyph box
    for (size_t i = 0; i < u.size(); ++i) {
      if (u[i] == 0x300B && close_right < 0) close_right = b.char_bbox(i).right();
      if (u[i] == 0x3010 && product_left < 0) product_left = b.char_bbox(i).left();
    }
  }
  ASSERT_GE(close_right, 0);
  ASSERT_GE(product_left, 0);
  EXPECT_LE(close_right, product_left + 0.5);
  const PdfWord* id = pages[0].word("ID:");
  ASSERT_NE(id, nullptr);
  for (const PdfWord& w : pages[0].words)
    if (w.y < id->y + id->h && w.x < id->x) {
      EXPECT_LE(w.x + w.w, id->x + 0.5) << w.text;
    }
}

TEST_F(PrintPages, RulesRunThroughTheCellCentres) {
  ASSERT_NE(open_doc(), nullptr);
  ASSERT_EQ(prn_vrule(5, 10, 3), 0);
  EXPECT_EQ(prn_rows_used(), 13);
  ASSERT_EQ(prn_hrule(2, 20, 4), 0);
  EXPECT_EQ(prn_rows_used(), 20);
  int cw = prn_state().grid.cell_width, ch = prn_state().grid.cell_height;
  std::vector<plat::PrintOp> lines = ops(PrintOpKind::line);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].points, (std::vector<plat::Point>{{5 * cw + cw / 2, 9 * ch + ch / 2}, {5 * cw + cw / 2, 13 * ch + ch / 2}}));
  EXPECT_EQ(lines[1].points, (std::vector<plat::Point>{{2 * cw + cw / 2, 20 * ch + ch / 2}, {6 * cw + cw / 2, 20 * ch + ch / 2}}));
  EXPECT_EQ(lines[0].pen.width, 1);
  EXPECT_EQ(lines[0].map, plat::MapMode::text);
  struct Case {
    int mode;
    int ret;
    plat::Point want;
  };
  for (Case c : {Case{0, 0, {7 * cw + cw / 2, 3 * ch + ch / 2}}, Case{1, 0, {7 * cw + cw / 2, 3 * ch + ch / 2}},
                 Case{2, 0, {7 * cw, 3 * ch}}, Case{-1, -1, {-9, -9}}}) {
    plat::Point p{-9, -9};
    EXPECT_EQ(prn_cell_to_device(7, 3, c.mode, &p), c.ret);
    EXPECT_EQ(p, c.want) << c.mode;
  }
  prn_end_doc(1);
}

TEST_F(PrintPages, TheCoverPage) {
  ASSERT_NE(open_doc(), nullptr);
  PrnFont cover;
  cover.height = 600;
  cover.weight = 700;
  cover.italic = 1;
  cover.out_precision = 3;
  cover.clip_precision = 2;
  cover.quality = 1;
  cover.face = "ＭＳ 明朝";
  prn_signature_block(cover, "ヴェルタ４", "テスト邸", "設計 太郎");
  int cw = prn_state().grid.cell_width, ch = prn_state().grid.cell_height;
  EXPECT_EQ(cw, 17);  // the cells keep the page's size
  struct Want {
    int col, row, height;
    std::string text;
  };
  const Want want[] = {{1, 1, 34, " "},        {24, 20, 600, "ヴェルタ４"}, {40, 45, 60, "建築物名称"},
                       {70, 45, 60, "テスト邸"}, {40, 48, 60, "構造設計者名"}, {70, 48, 60, "設計 太郎"}};
  std::vector<plat::PrintOp> texts = ops(PrintOpKind::text);
  ASSERT_EQ(texts.size(), std::size(want));
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i].text, want[i].text);
    // The title in the large font would run past the frame from column 24: it moves left.
    if (i == 1) EXPECT_EQ(texts[i].points[0], (plat::Point{kCoverTitleColumn * cw, want[i].row * ch}));
    else EXPECT_EQ(texts[i].points[0], (plat::Point{want[i].col * cw, want[i].row * ch}));
    EXPECT_EQ(texts[i].font.height, want[i].height);
    EXPECT_EQ(texts[i].font.italic, i > 0);
  }
  int w = prn_state().grid.page_width * 10, h = prn_state().grid.page_height * 10;
  EXPECT_EQ(w, 2840);
  EXPECT_EQ(h, 1970);
  std::vector<plat::PrintOp> frames = ops(PrintOpKind::polyline);
  ASSERT_EQ(frames.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    int d = i == 0 ? 100 : 120;
    EXPECT_EQ(frames[i].points, (std::vector<plat::Point>{{d, d}, {d, h - d}, {w - d, h - d}, {w - d, d}, {d, d}}));
    EXPECT_EQ(frames[i].map, plat::MapMode::lometric);
  }
  prn_end_doc(0);
  std::vector<PdfPage> pages = read_pdf(out_);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NE(pages[0].text.find(u8s(u8"建築物名称")), std::string::npos);
  // On the paper the title's glyphs lie inside the inner frame: no dark pixel of the title's
  // rows between the inner frame's right edge and the outer one.
  const double dpi = 100, px_a_mm = dpi / 25.4, margin = 0.25 * dpi;  // the printable area starts a quarter inch in
  Raster r = rasterise(out_, 0, dpi);
  ASSERT_GT(r.width, 0);
  int inner = static_cast<int>(margin + (w / 10.0 - 12) * px_a_mm), outer = static_cast<int>(margin + (w / 10.0 - 10) * px_a_mm);
  int top = static_cast<int>(margin + (30 + 20 * ch) * dpi / 300), bottom = static_cast<int>(margin + (30 + 20 * ch + 600) * dpi / 300);
  int stray = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = inner + 2; x < outer - 1; ++x) stray += r.at(x, y);
  EXPECT_EQ(stray, 0);
  // And the title keeps clear of the inner frame's left edge.
  EXPECT_GT(texts[1].points[0].x + kPrnGridOrigin, static_cast<int>(12 * 300 / 25.4));
}

TEST_F(PrintPages, ThePapersOfTheDefaultPrinter) {
  std::vector<PaperEntry> list;
  EXPECT_EQ(prn_list_papers(list), 0);
  ASSERT_EQ(list.size(), 6u);
  EXPECT_STREQ(list[2].printer, "PDF");
  EXPECT_EQ(list[2].code, 9);
  EXPECT_STREQ(list[2].name, "A4");
  EXPECT_EQ(list[2].width, 2100);
  EXPECT_EQ(list[2].height, 2970);
  EXPECT_STREQ(list[5].name, "B5");
  put("windows/WIN.INI", "[windows]\r\ndevice=PDF,pdf\r\n");
  EXPECT_EQ(prn_list_papers(list), 0);
  EXPECT_TRUE(list.empty());
}

// What bad input gets: no document and no file, or the box at the end.
TEST_F(PrintPages, NoPrinterACancelledDialogOrARefusedStartGiveNoDocument) {
  put("windows/WIN.INI", "[windows]\r\ndevice=,,\r\n");
  EXPECT_EQ(prn_open_doc(0, 1, 1, "ravlet", "4.00", 1, 9, "", 1, 0), nullptr);
  std::filesystem::remove(root_ + "/windows/WIN.INI");
  EXPECT_EQ(prn_open_doc(0, 1, 1, "ravlet", "4.00", 1, 9, "", 1, 0), nullptr);
  put("windows/WIN.INI", "[windows]\r\ndevice=PDF,pdf,PDF:\r\n");
  script(u8s(u8"window 印刷\nanswer Cancel\n"));
  {
    Watchdog dog;
    EXPECT_EQ(prn_open_doc(0, 1, 1, "ravlet", "4.00", 1, 9, "", 1, 0), nullptr);
  }
  plat::printer_refuse(PrintOpKind::start_doc, true);
  EXPECT_EQ(open_doc(), nullptr);
  EXPECT_EQ(prn_state().grid.dc, nullptr);
  EXPECT_TRUE(script_errors().empty());
  EXPECT_FALSE(std::filesystem::exists(root_ + "/out"));
}

TEST_F(PrintPages, ARefusedPageFailsThePrimitive) {
  ASSERT_NE(open_doc(), nullptr);
  plat::printer_refuse(PrintOpKind::start_page, true);
  EXPECT_EQ(prn_text(1, 1, "x"), -1);
  EXPECT_EQ(prn_vrule(1, 1, 1), -1);
  EXPECT_EQ(prn_hrule(1, 1, 1), -1);
  EXPECT_EQ(prn_circle_mm({10, 10}, 2), -1);
  EXPECT_EQ(prn_text_mm({10, 10}, "x"), -1);
  EXPECT_TRUE(ops(PrintOpKind::text).empty());
  plat::printer_refuse(PrintOpKind::start_page, false);
  EXPECT_EQ(prn_text(1, 1, "x"), 0);
  prn_end_doc(1);
}

// A document whose file cannot be written is told at its end with the file and the reason,
// leaves nothing behind and makes the program's exit code 2.
TEST_F(PrintPages, ATargetThatCannotBeWrittenIsToldAtTheEnd) {
  put("blocker", "a file where the folder should be");
  struct Case {
    const char* what;
    std::string file;
    int fail_writes;  // the error number every write of the PDF fails with
    const char8_t* reason;
  } cases[] = {
      {"a file where the folder should be", root_ + "/blocker/report.pdf", 0, u8"書き込み先のフォルダがありません"},
      {"a full disk", root_ + "/out/report.pdf", ENOSPC, u8"ディスクの空きがありません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::process_reset();
    out_ = c.file;
    setenv("VERTA_PRINT_FILE", out_.c_str(), 1);
    ASSERT_NE(open_doc(), nullptr);
    plat::printer_fail_writes(c.fail_writes);
    prn_text(1, 1, "本文");
    script(u8s(u8"wait Message\nexpect-message \"EndDoc ０未満\\n") + out_ + u8s(u8" を書き込めません\\n") +
           u8s(c.reason) + "\"\nanswer OK\n");
    {
      Watchdog dog;
      prn_end_doc(0);
    }
    plat::printer_fail_writes(0);
    EXPECT_TRUE(script_errors().empty()) << script_errors().front();
    EXPECT_EQ(prn_state().grid.dc, nullptr);
    EXPECT_FALSE(out_exists());
    EXPECT_EQ(plat::exit_code(), 2);
  }
  EXPECT_TRUE(std::filesystem::is_empty(root_ + "/out"));  // no part of the PDF either
  plat::process_reset();
}

TEST_F(PrintPages, AnAbortedDocumentLeavesNoFile) {
  ASSERT_NE(open_doc(), nullptr);
  prn_text(1, 1, "本文");
  prn_end_doc(1);
  EXPECT_EQ(ops(PrintOpKind::abort_doc).size(), 1u);
  EXPECT_TRUE(std::filesystem::is_empty(root_ + "/out"));
}

// Printed texts never show nan, inf or a minus sign before a zero; everything else, names with
// hyphens and double-byte text included, stays byte for byte, at the same length.
TEST(TidyNumbers, NonNumbersBecomeZeroAndMinusZeroLosesItsSign) {
  struct Case {
    const char* in;
    const char* want;
  } cases[] = {
      {"      -0.0 |     -0.0 |         0.0", "       0.0 |      0.0 |         0.0"},
      {"  -0.00|-0.000 -0.05 -1.0", "   0.00| 0.000 -0.05 -1.0"},
      {"   -nan |  nan | -inf|inf", "      0 |    0 |    0|  0"},
      {"Y01-01A2 X1-0.0 D-0.0 -0 info nano", "Y01-01A2 X1-0.0 D-0.0 -0 info nano"},
      {"\x95\x81-0.0 \x95\x81 -0.0(-0.0)", "\x95\x81-0.0 \x95\x81  0.0( 0.0)"},
  };
  for (const Case& c : cases) EXPECT_EQ(prn_tidy_numbers(c.in), c.want) << c.in;
}

}  // namespace
