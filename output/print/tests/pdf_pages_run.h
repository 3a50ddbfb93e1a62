// Test support: the program pdf_pages (tests/pdf/pdf_pages.cpp), which reads a printed PDF
// through poppler outside the sanitised test process, run and its file read back.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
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
  const int status = run_program(std::string(VERTA_TEST_BIN) + "/pdf_pages", all, {}, {}, fast_temp_parent(), log);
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

}  // namespace verta_test
