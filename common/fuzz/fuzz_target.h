// Fuzz targets: what a target file includes. A target defines
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
// which feeds the bytes to the code it drives and returns 0; it states what the code
// promises with VERTA_FUZZ_CHECK, which stops the run as a crash would. The same file runs
// under libFuzzer (scripts/fuzz.sh) and, renamed, in the test build's corpus replay
// (common/fuzz/fuzz_replay.h). Keep a target's helpers static: several targets may be
// linked into one test executable.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Stops the run with a message when a promise of the code under test does not hold.
#define VERTA_FUZZ_CHECK(cond)                                                              \
  do {                                                                                      \
    if (!(cond)) {                                                                          \
      std::fprintf(stderr, "fuzz check failed: %s at %s:%d\n", #cond, __FILE__, __LINE__); \
      std::abort();                                                                         \
    }                                                                                       \
  } while (0)

namespace verta_fuzz {

// A folder of the process's own under the temporary folder, made on first use and removed
// when the process ends. Native path without a trailing slash.
inline const std::string& scratch_dir() {
  struct Dir {
    std::string path;
    Dir() {
      std::error_code ec;
      std::string base = std::filesystem::temp_directory_path(ec).string();
      if (ec || base.empty()) base = "/tmp";
      std::string pattern = base + "/verta-fuzz-XXXXXX";
      std::vector<char> buf(pattern.begin(), pattern.end());
      buf.push_back(0);
      if (!mkdtemp(buf.data())) {
        std::perror("verta_fuzz: mkdtemp");
        std::abort();
      }
      path = buf.data();
    }
    ~Dir() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static Dir dir;
  return dir.path;
}

// The native path of name in the scratch folder.
inline std::string scratch(std::string_view name) { return scratch_dir() + "/" + std::string(name); }

// Writes bytes to a native path (replaced); aborts when it cannot, since a target that cannot
// set up its input tests nothing. Plain descriptors: a stream's buffer would be one more
// block for the sanitizer's allocator on every input.
inline void write_file(const std::string& path, const void* data, size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  VERTA_FUZZ_CHECK(fd >= 0);
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t w = ::write(fd, p, size);
    if (w < 0 && errno == EINTR) continue;
    VERTA_FUZZ_CHECK(w > 0);
    p += w;
    size -= static_cast<size_t>(w);
  }
  VERTA_FUZZ_CHECK(::close(fd) == 0);
}

// The bytes of a native path; empty when it cannot be read.
inline std::vector<uint8_t> read_file(const std::string& path) {
  std::vector<uint8_t> out;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return out;
  uint8_t buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  std::fclose(f);
  return out;
}

// Whether a text field holds its terminating zero within its bytes.
template <size_t N>
bool terminated(const char (&field)[N]) {
  return std::memchr(field, 0, N) != nullptr;
}

}  // namespace verta_fuzz
