// The submission reports of generated box buildings larger than the samples (20 x 20 and
// 40 x 40 spans of 6000 by 4000, three storeys, a wall on every span and a slab in every bay),
// from input to paper as a user prints them: an installation laid out as run.sh lays it out,
// the recognition, every calculation step (全マーク, 保有水平耐力 and 基礎), and 提出用出力 of
// the output program. Read back through poppler, no page has a word in the page header's band
// but the header's own, and none reaches beyond the printable area; on the crowded plan pages
// (those whose note says labels were left out) every word lies within the figure's frame, the
// printable area under the header's band, and no ink (a leader line) crosses the header's
// band on the page's raster. One run a building: the programs run under the sanitizers.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/platform/tests/dialog_support.h"
#include "common/platform/tests/test_support.h"
#include "common/storage/wfc_state.h"
#include "common/storage/wfc_tables.h"
#include "output/print/tests/label_support.h"
#include "output/print/tests/print_support.h"
#include "output/print/tests/raster_support.h"
#include "recognition/testing/yk_building.h"

namespace {

namespace fs = std::filesystem;
using verta_test::PdfPage, verta_test::PdfWord, verta_test::squeezed;

// The printable area of the paper: the page less a quarter inch on every side, in points.
constexpr double kPrintableMargin = 18;

using verta_test::u8s;

// The output program as the user prints the submission report: printer, the submission
// selection, then 提出用出力 with its question and the print dialog.
constexpr const char8_t* kSubmissionReport =
    u8"timeout 1200000\nwindow \"出力選択    PDF\"\nctl-click プリンタ\nctl-click 提出用出力選択\nctl-click 提出用出力\n"
    u8"answer OK\nwindow 印刷\nanswer OK\ngone 印刷\nwindow \"ヴェルタ４ OUTPUT\"\nclose\n";

class LargeReports : public verta_test::TempRoot {
 protected:
  // Runs a built program of the installation on project 1 with a script; its exit status.
  int run(const std::string& exe, const std::string& script, const std::string& name) {
    const std::string path = put(name + ".script", script);
    const std::string cmd = "cd '" + root_ + "/c/ODRIX4' && env VERTA_HEADLESS=1 VERTA_ROOT='" + root_ +
                            "' XDG_RUNTIME_DIR='" + root_ + "/run' VERTA_SCRIPT='" + path + "' VERTA_PRINT_FILE='" +
                            root_ + "/report.pdf' ASAN_OPTIONS=detect_leaks=0 timeout 1200 './" + exe + "' 1 > '" +
                            root_ + "/" + name + ".out' 2>&1";
    const int status = verta_test::run_command(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The box building of n x n spans entered as project 1 of a fresh installation, recognised,
  // calculated and its submission report printed; the pages of the document.
  std::vector<PdfPage> print(int n) {
    const std::string layout = std::string("'") + VERTA_SOURCE_DIR + "/scripts/layout.sh' '" + VERTA_BUILD_DIR + "' '" +
                               root_ + "' > '" + root_ + "/layout.txt' 2>&1";
    EXPECT_EQ(verta_test::run_command(layout.c_str()), 0) << get("layout.txt");
    fs::create_directories(root_ + "/run");
    fs::permissions(root_ + "/run", fs::perms::owner_all);
    const fs::path project = fs::path(root_) / "c" / "ODRIX4DATA" / "zd001";
    fs::create_directories(project);
    wfc_configure(WfcProgram::recognition);
    EXPECT_EQ(wfc_init(), 0);
    EXPECT_EQ(wfc_select(1), 0);
    yk_test::write_box_input(n, n, 3);
    wfc_close_all();
    for (const char* master : {"FTPMAS.DAT", "FTPMAS2.DAT"})
      fs::copy_file(fs::path(root_) / "c" / "ODRIX4" / "zmast" / master, project / master,
                    fs::copy_options::overwrite_existing);
    EXPECT_EQ(run("YUSK4", "timeout 1200000\n", "yusk"), 0) << get("yusk.out");
    EXPECT_EQ(run("VORN4",
                  "timeout 1200000\nwindow Computation\nctl-click #100\nctl-click #1010\nctl-check #1011 1\n"
                  "ctl-click #1\n",
                  "vorn"),
              0)
        << get("vorn.out");
    EXPECT_EQ(run("ravlet4", u8s(kSubmissionReport), "ravlet"), 0) << get("ravlet.out");
    // VERTA_KEEP_PDF=FOLDER keeps the document there (box-SPANS.pdf), to look at.
    std::error_code kept;
    if (const char* keep = std::getenv("VERTA_KEEP_PDF"))
      fs::copy_file(root_ + "/report.pdf", std::string(keep) + "/box-" + std::to_string(n) + ".pdf",
                    fs::copy_options::overwrite_existing, kept);
    return verta_test::read_pdf(root_ + "/report.pdf");
  }

  // The page header of a page: its first word ("《" of the title) and the words of its row in
  // its font (the same top and height); null when the page has none.
  static const PdfWord* header_of(const PdfPage& p) { return p.word(u8s(u8"《")); }
  static bool in_header_row(const PdfWord& w, const PdfWord& header) {
    return std::abs(w.y - header.y) < 0.5 && std::abs(w.h - header.h) < 0.5;
  }

  // Each word of a page, but the header's own, that reaches into the header's band (from the
  // top of the page to the foot of the header's row).
  static std::vector<std::string> words_over_header(const PdfPage& p) {
    std::vector<std::string> out;
    const PdfWord* header = header_of(p);
    if (header == nullptr) return out;
    for (const PdfWord& w : p.words)
      if (w.y < header->y + header->h && !in_header_row(w, *header))
        out.push_back(verta_test::describe(w) + " stands in the page header's band");
    return out;
  }

  // Each word of a plan page outside its figure's frame (the printable area under the header's
  // band), and each dark pixel of the header's band on the page's raster outside the header's
  // words: a leader line run across the header.
  std::vector<std::string> outside_frame(const PdfPage& p, const verta_test::Raster& r) const {
    std::vector<std::string> out;
    const PdfWord* header = header_of(p);
    if (header == nullptr) return out;
    const double foot = header->y + header->h;
    for (const PdfWord& w : p.words) {
      if (in_header_row(w, *header)) continue;
      if (w.x < kPrintableMargin || w.y < foot || w.x + w.w > p.width - kPrintableMargin ||
          w.y + w.h > p.height - kPrintableMargin)
        out.push_back(verta_test::describe(w) + " stands outside the figure's frame");
    }
    const double k = r.dpi / 72;
    int ink = 0;
    for (int y = 0; y < static_cast<int>(foot * k) - 1; ++y)
      for (int x = 0; x < r.width; ++x) {
        if (!r.at(x, y)) continue;
        bool own = false;
        for (const PdfWord& w : p.words)
          own = own || (in_header_row(w, *header) && x >= w.x * k - 2 && x <= (w.x + w.w) * k + 2);
        if (!own) ++ink;
      }
    if (ink > 0) out.push_back(std::to_string(ink) + " dark pixels in the header's band outside its words");
    return out;
  }

  // The checks of a document; its crowded plan pages counted.
  int check(const std::vector<PdfPage>& pages) const {
    EXPECT_GT(pages.size(), 100u);
    const std::string note = squeezed(u8s(u8"※紙面に収まらない表示"));
    // The crowded plan pages, their rasters made together.
    std::vector<int> crowded_pages;
    for (size_t i = 0; i < pages.size(); ++i) {
      const PdfPage& p = pages[i];
      const bool plan = header_of(p) != nullptr && squeezed(p.text).find(u8s(u8"伏図")) != std::string::npos;
      if (plan && squeezed(p.text).find(note) != std::string::npos) crowded_pages.push_back(static_cast<int>(i));
    }
    constexpr double kDpi = 50;
    const verta_test::PageRasters rasters(root_ + "/report.pdf", crowded_pages, kDpi);
    for (size_t i = 0; i < pages.size(); ++i) {
      const PdfPage& p = pages[i];
      std::vector<std::string> faults = words_over_header(p);
      for (const std::string& f : verta_test::words_off_paper(p, kPrintableMargin)) faults.push_back(f);
      if (std::find(crowded_pages.begin(), crowded_pages.end(), static_cast<int>(i)) != crowded_pages.end())
        for (const std::string& f : outside_frame(p, rasters.page(static_cast<int>(i)))) faults.push_back(f);
      // A page's faults in one failure, the first few named.
      if (!faults.empty()) {
        std::string text;
        for (size_t f = 0; f < faults.size() && f < 5; ++f) text += "\n  " + faults[f];
        ADD_FAILURE() << "page " << i + 1 << " (" << verta_test::printed_page_number(p) << "): " << faults.size() << " faults" << text;
      }
    }
    std::printf("%zu pages, %zu crowded plan pages\n", pages.size(), crowded_pages.size());
    return static_cast<int>(crowded_pages.size());
  }
};

TEST_F(LargeReports, TwentyByTwentySpans) { check(print(20)); }

// Its plans are crowded: the frame's checks run. Under the sanitizers its 868 pages take longer
// than a long test may on a busy machine: run on demand, with VERTA_LARGE_REPORTS=1.
TEST_F(LargeReports, FortyByFortySpans) {
  const char* asked = std::getenv("VERTA_LARGE_REPORTS");
  if (asked == nullptr || std::string(asked) != "1") GTEST_SKIP() << "VERTA_LARGE_REPORTS=1 runs it";
  EXPECT_GT(check(print(40)), 0);
}

}  // namespace
