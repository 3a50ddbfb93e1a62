// Test fixture of the record-file library: the storage fixture's temporary root and hooks,
// a clean library and the current folder set to a work folder below the root.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/storage/af_files.h"
#include "common/storage/af_units.h"
#include "common/storage/tests/storage_fixture.h"

namespace af_test {

class AfTest : public storage_test::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    af_reset();
    af_fcv_reset();
    std::filesystem::create_directories(root_ + "/work");
    std::filesystem::current_path(root_ + "/work");
  }
  void TearDown() override {
    af_reset();
    af_fcv_reset();
    StorageTest::TearDown();
  }
  // A file below the work folder.
  std::string work(const std::string& rel) { return get("work/" + rel); }
  void put_work(const std::string& rel, const std::string& bytes) { put("work/" + rel, bytes); }
  bool traced(const std::string& text) {
    for (const std::string& t : storage_test::rec.traces)
      if (t == text) return true;
    return false;
  }
};

// Big-endian bytes of a 32-bit value.
inline std::string be32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// A record-file header as it lies on disk.
inline std::string disk_header(int32_t count, int32_t word) {
  return be32(static_cast<uint32_t>(count)) + be32(static_cast<uint32_t>(word)) + std::string(24, '\0');
}

inline int32_t be32_at(const std::string& s, size_t at) {
  if (at + 4 > s.size()) return -12345;
  const auto* p = reinterpret_cast<const unsigned char*>(s.data() + at);
  return static_cast<int32_t>(uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]);
}

// A buffer of n records of a kind filled with a pattern that differs per byte.
inline std::vector<uint8_t> pattern(int32_t bytes, uint8_t seed) {
  std::vector<uint8_t> v(static_cast<size_t>(bytes));
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 8));
  return v;
}

}  // namespace af_test
