// The PDF printer: its papers, the default printer from WIN.INI, printer contexts (the
// printable area, mappings, metrics), documents written beside their target and renamed at
// the end, aborts and refusals, the abort procedure and the print dialog.
#include "common/platform/printer.h"

#include <gtest/gtest.h>

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/platform/printdlg.h"
#include "common/platform/tests/dialog_support.h"
#include "common/platform/tests/test_support.h"

using namespace plat;
using verta_test::script_errors;
using verta_test::u8s;
using verta_test::Watchdog;

namespace {

// Runs printing against a temporary root whose WIN.INI names the PDF printer. The printer's
// refusals, its recording and VERTA_PRINT_FILE belong to the whole process rather than to a
// PrinterDc, so they are put back around each test.
class Printer : public verta_test::TempRoot {
 protected:
  // The root must exist before WIN.INI is put into it. The reset comes before the recording
  // starts, so a test finds in it what it did itself.
  void SetUp() override {
    TempRoot::SetUp();
    verta_test::dialog_begin();
    put("windows/WIN.INI", "[windows]\r\ndevice=PDF,pdf,PDF:\r\n");
    printer_reset();
    print_recording_start();
  }
  // Tests set VERTA_PRINT_FILE and leave it set. Without the unsetenv here it would decide the
  // output file of later tests too.
  void TearDown() override {
    printer_reset();
    unsetenv("VERTA_PRINT_FILE");
    verta_test::dialog_end();
    TempRoot::TearDown();
  }
  // With no arguments this is A4 (code 9) landscape at 300 dots an inch. The output's folder is
  // not made here; that is left to the print.
  DevMode mode(int dpi = 300, int paper = 9, int orientation = orient_landscape) {
    DevMode dm;
    dm.dpi = dpi;
    dm.paper = paper;
    dm.orientation = orientation;
    dm.output = root_ + "/out/doc.pdf";
    return dm;
  }
  // With the error code, a folder that is missing or can't be read gives an empty list instead of
  // an exception, so "no files" also holds when the folder was not made. The order is whatever the
  // file system gives; sort before comparing several names.
  std::vector<std::string> files_in(const std::string& dir) {
    std::vector<std::string> v;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) v.push_back(e.path().filename().string());
    return v;
  }
};

TEST_F(Printer, ThePrintableAreaOfPaperOrientationAndResolution) {
  struct Case {
    int dpi, paper, orientation;
    DeviceCaps want;  // horz mm, vert mm, horz px, vert px, dpi
  };
  // The pixels are the paper less a quarter inch at each side. A4 across at 300 dots: 297 mm is
  // 3507.9 dots, less 2 * 75 gives 3358; 210 mm is 2480.3, less 150 gives 2330. The millimetres
  // are worked back from that: 3358 * 25.4 / 300 is 284.3, so 284.
  const Case cases[] = {
      {300, 9, orient_landscape, {284, 197, 3358, 2330, 300, 300}},
      {600, 9, orient_landscape, {284, 197, 6716, 4661, 600, 600}},
      {300, 9, orient_portrait, {197, 284, 2330, 3358, 300, 300}},
      {300, 8, orient_landscape, {407, 284, 4811, 3358, 300, 300}},
      {300, 99, orient_landscape, {284, 197, 3358, 2330, 300, 300}},  // unknown paper: A4
  };
  for (const Case& c : cases) {
    PrinterDc dc(mode(c.dpi, c.paper, c.orientation));
    const DeviceCaps& k = dc.caps();
    EXPECT_EQ((std::vector<int>{k.horz_size, k.vert_size, k.horz_res, k.vert_res, k.dpi_x, k.dpi_y}),
              (std::vector<int>{c.want.horz_size, c.want.vert_size, c.want.horz_res, c.want.vert_res, c.want.dpi_x,
                                c.want.dpi_y}))
        << c.dpi << " " << c.paper;
  }
}

// The three queries return the number of papers and fill lists that run in parallel: code 9 is
// third, and so is its size, 2100 by 2970 tenths of a millimetre.
TEST_F(Printer, PapersAsTheCapabilityQueriesGiveThem) {
  std::vector<uint16_t> codes;
  std::vector<Point> sizes;
  std::vector<std::string> names;
  EXPECT_EQ(printer_paper_codes("PDF", "PDF:", &codes), 6);
  EXPECT_EQ(printer_paper_sizes("PDF", "PDF:", &sizes), 6);
  EXPECT_EQ(printer_paper_names("PDF", "PDF:", &names), 6);
  EXPECT_EQ(codes, (std::vector<uint16_t>{1, 8, 9, 11, 12, 13}));
  EXPECT_EQ(sizes, (std::vector<Point>{{2159, 2794}, {2970, 4200}, {2100, 2970}, {1480, 2100}, {2570, 3640}, {1820, 2570}}));
  ASSERT_EQ(names[0].size(), paper_name_size);
  // Names have a fixed width and are filled up with NULs: 6 letters and 58 NULs make 64
  // characters.
  EXPECT_EQ(names[0], std::string("Letter") + std::string(58, '\0'));
  // A device and port other than the PDF printer's give -1, not an empty list.
  EXPECT_EQ(printer_paper_codes("Other", "LPT1:", &codes), -1);
  // A null list asks for the number alone.
  EXPECT_EQ(printer_paper_names("PDF", "PDF:", nullptr), 6);
}

TEST_F(Printer, TheDefaultPrinterComesFromWinIni) {
  struct Case {
    const char* ini;  // nullptr: no file
    bool ok;
    const char *device, *driver, *port;
  };
  // Section and key match in any case and with blanks round the equals sign. All of device, driver
  // and port are needed: with two fields nothing is kept, while an empty driver between two commas
  // still leaves device and port readable though ok is false.
  const Case cases[] = {
      {"[windows]\r\ndevice=PDF,pdf,PDF:\r\n", true, "PDF", "pdf", "PDF:"},
      {"[Windows]\r\nDEVICE = PDF,pdf,PDF:\r\n", true, "PDF", "pdf", "PDF:"},
      {"[windows]\r\ndevice=,,\r\n", false, "", "", ""},
      {"[windows]\r\ndevice=PDF,pdf\r\n", false, "", "", ""},
      {"[windows]\r\ndevice=PDF,,PDF:\r\n", false, "PDF", "", "PDF:"},
      {"[other]\r\ndevice=PDF,pdf,PDF:\r\n", false, "", "", ""},
      {nullptr, false, "", "", ""},
  };
  for (const Case& c : cases) {
    // Takes away the file of SetUp or of the previous case, so that the nullptr case really runs
    // without one.
    std::filesystem::remove(root_ + "/windows/WIN.INI");
    if (c.ini) put("windows/WIN.INI", c.ini);
    PrinterName p = default_printer();
    EXPECT_EQ(p.ok, c.ok) << (c.ini ? c.ini : "none");
    EXPECT_EQ(p.device, c.device);
    EXPECT_EQ(p.driver, c.driver);
    EXPECT_EQ(p.port, c.port);
    DevMode dm;
    // A default DevMode can be had exactly when the default printer is complete.
    EXPECT_EQ(default_devmode(dm), c.ok);
  }
}

TEST_F(Printer, TheOutputFileByDefault) {
  std::string f = default_print_file();
  // Searching backwards from position 0 can match at the start alone, so this asks whether the
  // path begins with the print folder.
  EXPECT_EQ(f.rfind(root_ + "/print/", 0), 0u) << f;
  // The name changes with the clock, so its length is compared and the digits in the literal stand
  // merely for their number.
  EXPECT_EQ(f.size(), root_.size() + std::string("/print/20261213-164500.pdf").size());
  setenv("VERTA_PRINT_FILE", "/tmp/x.pdf", 1);
  EXPECT_EQ(default_print_file(), "/tmp/x.pdf");
  DevMode dm;
  ASSERT_TRUE(default_devmode(dm));
  EXPECT_EQ(dm.output, "/tmp/x.pdf");
  EXPECT_EQ(dm.dpi, 300);
  EXPECT_EQ(dm.paper, 9);
}

TEST_F(Printer, TheDocumentIsRenamedIntoPlaceAtItsEnd) {
  DevMode dm = mode();
  dm.output = root_ + "/print/new/doc.pdf";  // the folder is made
  PrinterDc dc(dm);
  ASSERT_GT(dc.start_doc("報告"), 0);
  // One document at a time, and below one page at a time: a second start gives 0 and leaves the
  // open one usable, as the calls that follow show.
  EXPECT_EQ(dc.start_doc("again"), 0);
  ASSERT_GT(dc.start_page(), 0);
  EXPECT_EQ(dc.start_page(), 0);
  ASSERT_TRUE(dc.text_out(100, 200, "ABC"));
  // While the document is open its folder holds the temporary file alone; the target's name
  // appears with end_doc. A reader of the target thus can't meet a half-written PDF.
  std::vector<std::string> during = files_in(root_ + "/print/new");
  ASSERT_EQ(during.size(), 1u);
  EXPECT_EQ(during[0].rfind("doc.pdf.part", 0), 0u);
  ASSERT_GT(dc.end_page(), 0);
  EXPECT_EQ(dc.end_page(), 0);  // no page started: no page
  ASSERT_GT(dc.end_doc(), 0);
  EXPECT_EQ(files_in(root_ + "/print/new"), (std::vector<std::string>{"doc.pdf"}));
  EXPECT_EQ(dc.pages(), 1);

  std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(dm.output));
  ASSERT_TRUE(doc);
  ASSERT_EQ(doc->pages(), 1);
  std::unique_ptr<poppler::page> page(doc->create_page(0));
  std::vector<poppler::text_box> words = page->text_list();
  ASSERT_EQ(words.size(), 1u);
  // 100 dots at 300 an inch are 24 points, and the printable area begins 18 points (a quarter
  // inch) in from the paper's edge, so the word starts at 42 points.
  EXPECT_NEAR(words[0].bbox().x(), 18 + 100 * 72.0 / 300, 0.5);
  bool embedded = false;
  for (const poppler::font_info& f : doc->fonts()) embedded |= f.is_embedded();
  EXPECT_TRUE(embedded);
}

// A print ended before its end (killed) leaves its temporary file, named after its process: the
// next print of the same document removes it, but not one of a process still at work, nor a
// file of another name.
TEST_F(Printer, APrintRemovesTheTemporaryFilesOfEndedPrints) {
  const std::string dir = root_ + "/print/again";
  std::filesystem::create_directories(dir);
  // A child that ends at once gives a process number that belonged to a real process and is now
  // free. _exit keeps the child from running this program's exit handlers and flushing its copied
  // buffers. The waitpid matters: until it is collected, an ended child still holds its number and
  // would look alive.
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  const std::string ended = "doc.pdf.part" + std::to_string(gone) + "-0";
  // The parent of this test stands for another print still at work: it is a live process and not
  // this one.
  const std::string running = "doc.pdf.part" + std::to_string(getppid()) + "-3";
  for (const std::string& name : {ended, running, std::string("doc.pdf.partial"), std::string("other.pdf.part") +
                                                       std::to_string(gone) + "-0"})
    std::ofstream(dir + "/" + name) << "cut short";
  DevMode dm = mode();
  dm.output = dir + "/doc.pdf";
  PrinterDc dc(dm);
  ASSERT_GT(dc.start_doc("again"), 0);
  ASSERT_GT(dc.start_page(), 0);
  ASSERT_GT(dc.end_page(), 0);
  ASSERT_GT(dc.end_doc(), 0);
  // Folder order is not fixed, so both lists are sorted. Of the four files put there, the ended
  // print's alone is gone, and the new document has joined the rest.
  std::vector<std::string> left = files_in(dir);
  std::sort(left.begin(), left.end());
  std::vector<std::string> want = {running, "doc.pdf", "doc.pdf.partial", "other.pdf.part" + std::to_string(gone) + "-0"};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(left, want);
}

TEST_F(Printer, DocumentsWithoutPagesAbortedOrRefusedLeaveNoFile) {
  std::string dir = root_ + "/out";
  {
    // Each case has its own block, so its context is destroyed before the folder is looked at.
    // Ending a document without pages counts as success, yet writes no file.
    PrinterDc dc(mode());
    ASSERT_GT(dc.start_doc("empty"), 0);
    EXPECT_GT(dc.end_doc(), 0);
  }
  {
    PrinterDc dc(mode());
    ASSERT_GT(dc.start_doc("aborted"), 0);
    dc.start_page();
    dc.text_out(0, 0, "x");
    EXPECT_GT(dc.abort_doc(), 0);
    // The first abort closed the document, so there is nothing left for a second one to abort.
    EXPECT_EQ(dc.abort_doc(), 0);
  }
  {
    PrinterDc dc(mode());
    ASSERT_GT(dc.start_doc("left open"), 0);
    dc.start_page();
  }  // an unfinished document goes with its context
  {
    // The refusal holds until it is switched off again, for whichever context comes next; left on,
    // it would reach beyond this block.
    printer_refuse(PrintOpKind::end_doc, true);
    PrinterDc dc(mode());
    ASSERT_GT(dc.start_doc("refused"), 0);
    dc.start_page();
    EXPECT_EQ(dc.end_doc(), 0);
    EXPECT_EQ(dc.error(), EIO);  // a refusal without an error of its own
    EXPECT_EQ(dc.output_file(), mode().output);
    printer_refuse(PrintOpKind::end_doc, false);
  }
  EXPECT_TRUE(files_in(dir).empty());
  PrinterDc dc(mode());
  printer_refuse(PrintOpKind::start_doc, true);
  EXPECT_EQ(dc.start_doc("x"), 0);
  printer_refuse(PrintOpKind::start_doc, false);
  EXPECT_EQ(dc.text_out(0, 0, "x"), false);  // no document, no page
  // Refused calls are recorded as well, marked as not ok.
  EXPECT_FALSE(print_recording().back().ok);
}

TEST_F(Printer, TheAbortProcedureStopsTheDocument) {
  PrinterDc dc(mode());
  int calls = 0;
  dc.set_abort_proc([&](PrinterDc&, int code) {
    EXPECT_EQ(code, 0);
    return ++calls < 4 ? 1 : 0;  // the fourth call (end of page 2) says stop
  });
  ASSERT_GT(dc.start_doc("job"), 0);
  EXPECT_GT(dc.start_page(), 0);
  EXPECT_GT(dc.end_page(), 0);
  EXPECT_GT(dc.start_page(), 0);
  // The end_page during which the procedure says stop still reports success; the stop shows from
  // the next call on, where start_page and end_doc give 0.
  EXPECT_GT(dc.end_page(), 0);
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(dc.start_page(), 0);
  EXPECT_EQ(dc.end_doc(), 0);
  EXPECT_TRUE(files_in(root_ + "/out").empty());
}

TEST_F(Printer, MappingsPlacePointsFontsAndPens) {
  PrinterDc dc(mode());
  double x, y;
  // In the text mapping a unit is a pixel and the origin is simply added: 10 + 30 is 40 and 20 +
  // 30 is 50.
  dc.set_viewport_origin({30, 30});
  dc.to_device(10, 20, &x, &y);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 50);
  dc.set_map_mode(MapMode::lometric);
  // In this mapping y grows upwards, so the origin goes to the bottom of the printable area; from
  // the top, positive y would leave the page.
  dc.set_viewport_origin({0, dc.caps().vert_res});
  // In tenths of a millimetre 254 is one inch, so 300 pixels, and 508 is 600 pixels up from the
  // bottom at 2330.
  dc.to_device(254, 508, &x, &y);  // 25.4 mm right, 50.8 mm up
  EXPECT_NEAR(x, 300, 1e-9);
  EXPECT_NEAR(y, 2330 - 600, 1e-9);
  FontDesc f;
  f.height = -42;  // 4.2 mm
  f.face = "ＭＳ ゴシック";
  // Metrics come in the units of the mapping in force, so these must be taken before the mapping
  // changes. 42 tenths of a millimetre are 49.6 pixels, hence the -50 below, and pixels go back to
  // tenths by 254 / 300.
  TextMetrics lo = dc.metrics_of(f);
  dc.set_map_mode(MapMode::text);
  f.height = -50;  // the same in pixels at 300 dots an inch
  TextMetrics px = dc.metrics_of(f);
  EXPECT_EQ(lo.height, static_cast<int>(std::lround(px.height * 254 / 300.0)));
  EXPECT_EQ(lo.ave_char_width, static_cast<int>(std::lround(px.ave_char_width * 254 / 300.0)));
}

// The page drawing of a PDF (its content stream, the first that draws the page), inflated.
static std::string page_content(const std::string& pdf) {
  std::ifstream in(pdf, std::ios::binary);
  const std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The search also stops at the tail of each "endstream"; what follows there does not inflate and
  // is passed over, as are streams that are not deflated.
  for (size_t at = d.find("stream\n"); at != std::string::npos; at = d.find("stream\n", at + 1)) {
    const size_t from = at + 7, to = d.find("endstream", from);
    if (to == std::string::npos) break;
    std::string out(1 << 20, '\0');
    // Goes in as the room in out and comes back as the inflated length. A stream that inflates to
    // more than 1 MiB fails and is skipped.
    uLongf n = out.size();
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(d.data() + from), to - from) != Z_OK)
      continue;
    out.resize(n);
    // The page's drawing opens with a matrix whose -1 turns the y axis over, so that y runs
    // downwards; this tells it from fonts and other streams.
    if (out.rfind("1 0 0 -1 0 ", 0) == 0) return out;
  }
  return {};
}

// A page of very many drawing calls gets a white hairline round its edge once it has had the
// busy number of them, which keeps the PDF library's merging of the page's boxes from growing
// with the page, and its strokes are then written in points: the page looks exactly as
// without either, and a page of fewer calls is written as before, byte for byte.
TEST_F(Printer, ABusyPageLooksAsItWouldWithoutItsEdge) {
  // Prints the same drawing with a given busy number and returns the file's path, so any
  // difference between the files comes from that number.
  auto print = [&](const std::string& name, int busy) {
    printer_busy_page(busy);
    DevMode dm = mode(150);
    dm.output = root_ + "/" + name;
    PrinterDc dc(dm);
    EXPECT_GT(dc.start_doc("busy"), 0);
    EXPECT_GT(dc.start_page(), 0);
    dc.select_pen(Pen::styled(PenStyle::dash, 0));  // in the opaque mode: two strokes a line
    // These 12 rounds make 36 lines and texts: enough to pass a busy number of 20 in mid-page,
    // while the whole page stays far below 1000.
    for (int k = 0; k < 12; ++k) {
      dc.move_to(0, 40 * k);
      dc.line_to(1500, 40 * k);
      dc.move_to(120 * k, 0);
      dc.line_to(120 * k, 1000);
      dc.text_out(120 * k + 4, 40 * k + 4, "W18");
    }
    dc.select_pen(Pen::solid(0, 2));
    dc.select_brush(Brush::solid(0x808080));
    const Point tri[3] = {{200, 200}, {400, 220}, {300, 380}};
    dc.polygon(tri, 3);
    dc.ellipse({600, 300, 700, 380});
    dc.select_pen(Pen::solid(0, 1));
    const Point edge[3] = {{0, 0}, {dc.caps().horz_res - 1, 0}, {dc.caps().horz_res - 1, dc.caps().vert_res - 1}};
    dc.polyline(edge, 3);  // ink at the printable area's edge
    EXPECT_GT(dc.end_page(), 0);
    EXPECT_GT(dc.end_doc(), 0);
    return dm.output;
  };
  const std::string plain = print("plain.pdf", 1000), never = print("never.pdf", -1), busy = print("busy.pdf", 20);
  const std::string plain_page = page_content(plain), busy_page = page_content(busy);
  ASSERT_FALSE(plain_page.empty());
  EXPECT_EQ(plain_page, page_content(never));
  // The edge, the whole page (A4 across, in points), after the 20th call.
  const std::string edge = "0 0 841.891 595.277 re S";
  EXPECT_EQ(plain_page.find(edge), std::string::npos);
  // Must stop the test on failure: with no edge found, the search from its position further down
  // would find nothing and pass for the wrong reason.
  ASSERT_NE(busy_page.find(edge), std::string::npos);
  // First and last match are the same, so the edge is drawn once.
  EXPECT_EQ(busy_page.find(edge), busy_page.rfind(edge));
  EXPECT_GT(busy_page.find(edge), busy_page.find("W18"));
  // From the edge on, strokes come without the transformation wrapped round each.
  EXPECT_NE(plain_page.find(" cm\n", plain_page.size() / 2), std::string::npos);
  EXPECT_EQ(busy_page.find(" cm\n", busy_page.find(edge)), std::string::npos);

  // Renders the first page at 100 dots an inch and returns its raw bytes, or an empty string when
  // the file can't be loaded.
  auto pixels = [](const std::string& pdf) {
    std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(pdf));
    std::unique_ptr<poppler::page> page(doc ? doc->create_page(0) : nullptr);
    if (!page) return std::string();
    poppler::page_renderer r;
    const poppler::image im = r.render_page(page.get(), 100, 100);
    return std::string(im.const_data(), static_cast<size_t>(im.bytes_per_row()) * static_cast<size_t>(im.height()));
  };
  const std::string seen = pixels(plain);
  // Two failed renderings would be equal too, so one must be shown to hold something.
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(seen == pixels(busy));
}

TEST_F(Printer, TheRecordingHoldsWhatTheContextReceived) {
  PrinterDc dc(mode());
  dc.start_doc("rec");
  dc.start_page();
  FontDesc f;
  f.height = 34;
  f.escapement = -300;
  dc.select_font(f);
  dc.set_map_mode(MapMode::lometric);
  dc.select_pen(Pen::solid(0, 3));
  dc.select_brush(Brush::hatched(Hatch::cross, 0));
  dc.text_out(10, 20, "文字");
  dc.move_to(1, 2);
  dc.line_to(3, 4);
  const Point tri[3] = {{0, 0}, {10, 0}, {5, 5}};
  dc.polygon(tri, 3);
  dc.ellipse({0, 10, 10, 0});
  dc.end_page();
  dc.end_doc();
  const std::vector<PrintOp>& r = print_recording();
  std::vector<std::string> kinds;
  // The page number is added when it is not 0, so start_doc and end_doc, which belong to no page,
  // stand bare. Selecting tools, setting the mapping and move_to leave no entries; their effect is
  // seen in the drawing entries, which carry font, pen, brush and mapping.
  for (const PrintOp& op : r) kinds.push_back(print_op_name(op.kind) + (op.page ? std::to_string(op.page) : ""));
  EXPECT_EQ(kinds, (std::vector<std::string>{"start_doc", "start_page1", "text1", "line1", "polygon1", "ellipse1",
                                             "end_page1", "end_doc"}));
  EXPECT_EQ(r[0].text, "rec");
  EXPECT_EQ(r[2].text, "文字");
  EXPECT_EQ(r[2].font.escapement, -300);
  EXPECT_EQ(r[2].map, MapMode::lometric);
  // The line's entry holds its start too, taken from the move_to before it.
  EXPECT_EQ(r[3].points, (std::vector<Point>{{1, 2}, {3, 4}}));
  EXPECT_EQ(r[4].pen.width, 3);
  EXPECT_EQ(r[4].brush.hatch, Hatch::cross);
  // The corners are kept as given, in logical units, with top and bottom not put in order.
  EXPECT_EQ(r[5].points, (std::vector<Point>{{0, 10}, {10, 0}}));
  EXPECT_TRUE(r.back().ok);
}

class PrintDialog : public Printer {
 protected:
  // Loads the answers for the dialog; call it before print_dialog, which does not return until it
  // is answered. A failed ASSERT here leaves this function alone, and the test goes on.
  void script(const std::string& text) {
    std::string err;
    ASSERT_TRUE(script_load_text(text, &err)) << err;
  }
};

TEST_F(PrintDialog, TheChoiceMakesTheContext) {
  script(u8s(u8"window 印刷\n"
             "expect-text #1400 PDF\n"
             "expect-selected #1401 A4\n"
             "expect-selected #1402 \"300 dpi\"\n"
             "ctl-select #1401 A3\n"
             "ctl-select #1402 \"600 dpi\"\n"
             "ctl-set #1403 /tmp/elsewhere/帳票.pdf\n"
             "answer OK\n"));
  DevMode dm;
  // The script does not touch the orientation: it must pass from here through the dialog into the
  // context.
  dm.orientation = orient_landscape;
  Watchdog dog;
  std::unique_ptr<PrinterDc> dc = print_dialog(0, dm);
  // The message is evaluated on failure alone, so front() is not called on an empty list.
  EXPECT_TRUE(script_errors().empty()) << script_errors().front();
  ASSERT_TRUE(dc);
  EXPECT_EQ(dm.paper, 8);
  EXPECT_EQ(dm.dpi, 600);
  EXPECT_EQ(dm.output, u8s(u8"/tmp/elsewhere/帳票.pdf"));
  EXPECT_EQ(dc->caps().horz_res, 9621);  // A3 landscape at 600
  EXPECT_EQ(dc->devmode().orientation, orient_landscape);
}

TEST_F(PrintDialog, CancelAndAnEmptyFileName) {
  std::string err;
  // The dialog offers this path as its file name, which the script checks before it blanks the
  // field.
  setenv("VERTA_PRINT_FILE", (root_ + "/o.pdf").c_str(), 1);
  ASSERT_TRUE(script_load_text(u8s(u8"window 印刷\n") + "expect-text #1403 " + root_ + "/o.pdf\n" +
                                   "ctl-set #1403 \" \"\nanswer OK\nanswer Cancel\n",
                               &err))
      << err;
  DevMode dm;
  dm.dpi = 600;
  Watchdog dog;
  EXPECT_FALSE(print_dialog(0, dm));
  EXPECT_TRUE(script_errors().empty()) << script_errors().front();
  // OK with a blank file name beeps and leaves the dialog open, so the script can still answer
  // Cancel.
  EXPECT_EQ(ui_signals().beeps, 1);
  // After Cancel the caller's DevMode is as it was: even the file name the dialog had offered is
  // not written into it.
  EXPECT_EQ(dm.dpi, 600);
  EXPECT_TRUE(dm.output.empty());
}

}  // namespace
