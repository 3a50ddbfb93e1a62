// Test support: a printed PDF read back, its pages with their text and words, through the
// program pdf_pages (tests/pdf/pdf_pages.cpp), which reads it with poppler outside the
// sanitised test process.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/platform/tests/program_runs.h"
#include "common/platform/tests/test_support.h"

namespace verta_test {

// Runs pdf_pages with a file of its own to write and the arguments given; the file's bytes.
// Empty when the program found the PDF or the page unreadable (its exit status 1); any other
// end of it (not started, a wrong call, a crash) is a test failure with its output.
inline std::string pdf_pages_run(const std::vector<std::string>& args) {
  std::string out = fast_temp_parent() + "/verta-pdf-XXXXXX";
  const int fd = mkstemp(out.data());
  if (fd < 0) {
    ADD_FAILURE() << "mkstemp " << out;
    return {};
  }
  close(fd);
  const std::string log = out + ".log";
  std::vector<std::string> all{out};
  all.insert(all.end(), args.begin(), args.end());
  // In the test's own folder: a path it names relative to it reads the same there.
  const std::string here = std::filesystem::current_path().string();
  const int status = run_program(std::string(VERTA_TEST_BIN) + "/pdf_pages", all, {}, {}, here, log);
  std::string bytes;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
    bytes = file_bytes(out);
  else if (!(WIFEXITED(status) && WEXITSTATUS(status) == 1))
    ADD_FAILURE() << "pdf_pages " << args.front() << " " << args.at(1) << ": status " << status << "\n"
                  << file_bytes(log);
  unlink(out.c_str());
  unlink(log.c_str());
  return bytes;
}

// Reads the native values pdf_pages wrote, in turn; each read past the end fails the reader
// (ok() false) and gives zeros.
class PdfPagesReader {
 public:
  explicit PdfPagesReader(const std::string& bytes) : bytes_(bytes) {}
  template <typename T>
  T get() {
    T v{};
    if (!take(sizeof v)) return v;
    std::memcpy(&v, bytes_.data() + at_ - sizeof v, sizeof v);
    return v;
  }
  std::string text() {
    const uint64_t n = get<uint64_t>();
    if (!take(n)) return {};
    return bytes_.substr(at_ - n, n);
  }
  // n bytes from the current place, which must all be there.
  const char* bytes(size_t n) { return take(n) ? bytes_.data() + at_ - n : nullptr; }
  size_t left() const { return bytes_.size() - at_; }
  bool ok() const { return ok_; }

 private:
  bool take(uint64_t n) {
    if (!ok_ || n > bytes_.size() - at_) return ok_ = false;
    at_ += n;
    return true;
  }
  const std::string& bytes_;
  size_t at_ = 0;
  bool ok_ = true;
};

// One word of a PDF page: its text (UTF-8), box in points from the page's top-left, and its
// turn in quarter turns (0 upright, 1 to 3 turned; a text turned 90 degrees reads 1 or 3).
struct PdfWord {
  std::string text;
  double x = 0, y = 0, w = 0, h = 0;
  int rotation = 0;
};

struct PdfPage {
  double width = 0, height = 0;  // points
  std::string text;              // UTF-8, in reading order
  std::vector<PdfWord> words;

  // The first word that begins with s; null when none.
  const PdfWord* word(const std::string& s) const {
    for (const PdfWord& w : words)
      if (w.text.rfind(s, 0) == 0) return &w;
    return nullptr;
  }
};

// The pages of a PDF file; empty when it cannot be read (read by pdf_pages: see there).
inline std::vector<PdfPage> read_pdf(const std::string& path) {
  std::vector<PdfPage> pages;
  const std::string bytes = pdf_pages_run({"words", path});
  if (bytes.empty()) return pages;
  PdfPagesReader in(bytes);
  const uint64_t count = in.get<uint64_t>();
  for (uint64_t i = 0; in.ok() && i < count; ++i) {
    PdfPage pg;
    pg.width = in.get<double>();
    pg.height = in.get<double>();
    pg.text = in.text();
    const uint64_t words = in.get<uint64_t>();
    for (uint64_t k = 0; in.ok() && k < words; ++k) {
      PdfWord w;
      w.text = in.text();
      w.x = in.get<double>();
      w.y = in.get<double>();
      w.w = in.get<double>();
      w.h = in.get<double>();
      w.rotation = in.get<int32_t>();
      if (in.ok()) pg.words.push_back(std::move(w));
    }
    if (in.ok()) pages.push_back(std::move(pg));
  }
  if (!in.ok() || in.left() != 0) {
    ADD_FAILURE() << "pdf_pages words " << path << ": a file cut or overlong";
    pages.clear();
  }
  return pages;
}

}  // namespace verta_test
