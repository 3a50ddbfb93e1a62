// Test support for printing: a temporary root whose WIN.INI names the PDF printer, a script
// that answers the print dialog, and the PDF read back through poppler (pages, their size,
// their text with positions).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/platform/printer.h"
#include "common/platform/tests/dialog_support.h"
#include "common/platform/tests/test_support.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "common/storage/wfc_tables.h"
#include "output/print/prn_page.h"
#include "output/print/tests/pdf_pages.h"

namespace verta_test {

// The printed number of a page: the digits after "PAGE" and its blanks in the header; 0 for a
// page without one (the cover, the overview, the contents).
inline int printed_page_number(const PdfPage& p) {
  const std::string& t = p.text;
  const auto blank = [&t](size_t i) { return i < t.size() && (t[i] == ' ' || (t[i] >= '\t' && t[i] <= '\r')); };
  const auto digit = [&t](size_t i) { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
  for (size_t at = t.find("PAGE"); at != std::string::npos; at = t.find("PAGE", at + 1)) {
    size_t i = at + 4;
    if (!blank(i)) continue;
    while (blank(i)) ++i;
    int number = 0;
    if (!digit(i)) continue;
    for (; digit(i); ++i) number = number * 10 + (t[i] - '0');
    return number;
  }
  return 0;
}

// A text without its blanks (ASCII and full-width) and line breaks, so that a title matches
// however the page spaced it.
inline std::string squeezed(const std::string& s) {
  std::string out;
  const std::string wide_blank = u8s(u8"　");
  for (size_t i = 0; i < s.size();) {
    if (s.compare(i, wide_blank.size(), wide_blank) == 0) {
      i += wide_blank.size();
      continue;
    }
    if (s[i] != ' ' && s[i] != '\n' && s[i] != '\r' && s[i] != '\t') out += s[i];
    ++i;
  }
  return out;
}

// A root with the PDF printer as the default printer, the PDF going to out_; scripts of the
// dialogs run, errors recorded.
class PrintTest : public TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    dialog_begin();
    put("windows/WIN.INI", "[windows]\r\ndevice=PDF,pdf,PDF:\r\n");
    out_ = root_ + "/out/report.pdf";
    setenv("VERTA_PRINT_FILE", out_.c_str(), 1);
    plat::printer_reset();
    plat::print_recording_start();
    prn_reset();
  }
  void TearDown() override {
    // VERTA_KEEP_PDF=FOLDER keeps each test's PDF there, to look at.
    if (const char* keep = std::getenv("VERTA_KEEP_PDF"); keep && out_exists()) {
      std::error_code ec;
      std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      std::filesystem::copy_file(out_, std::string(keep) + "/" + name + ".pdf",
                                 std::filesystem::copy_options::overwrite_existing, ec);
    }
    prn_reset();
    plat::printer_reset();
    unsetenv("VERTA_PRINT_FILE");
    dialog_end();
    TempRoot::TearDown();
  }
  // Loads a script (UTF-8) that drives the dialogs to come.
  void script(const std::string& text) {
    std::string err;
    ASSERT_TRUE(plat::script_load_text(text, &err)) << err;
  }
  // The print dialog answered OK (at 600 dots an inch when asked).
  void answer_print(int dpi = 300) {
    std::string s = u8s(u8"window 印刷\n");
    if (dpi != 300) s += u8s(u8"ctl-select #1402 \"") + std::to_string(dpi) + " dpi\"\n";
    script(s + "answer OK\n");
  }
  // A document on A4 opened through the dialog, as the print job opens it.
  plat::PrinterDc* open_doc(int dpi = 300, int margin = 0) {
    answer_print(dpi);
    Watchdog dog;
    plat::PrinterDc* dc = prn_open_doc(0, 1, 1, "ravlet", "4.00", 42, 9, "09/07/21 13:45", 1, margin);
    EXPECT_FALSE(dog.fired());
    EXPECT_TRUE(script_errors().empty()) << script_errors().front();
    return dc;
  }
  // The recorded calls of a kind.
  static std::vector<plat::PrintOp> ops(plat::PrintOpKind k) {
    std::vector<plat::PrintOp> v;
    for (const plat::PrintOp& op : plat::print_recording())
      if (op.kind == k) v.push_back(op);
    return v;
  }
  bool out_exists() const { return std::filesystem::exists(out_); }
  // An installation C:\ODRIX4 with its data folder, project 1 the current project.
  void open_project() {
    put("windows/ODRIX4.INI", "C:\\ODRIX4\\\r\n");
    put("c/ODRIX4/CRDIR.DAT", "C:\\ODRIX4\\DATA\\\r\n");
    std::filesystem::create_directories(root_ + "/c/ODRIX4/DATA/zd001");
    wfc_reset();
    ASSERT_EQ(wfc_init(), 0);
    wfc_select(1);
  }

  std::string out_;
};

}  // namespace verta_test
