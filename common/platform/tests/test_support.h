// Test support: a temporary $VERTA_ROOT per test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace verta_test {

// Sets VERTA_ROOT to a fresh folder for the life of the fixture and restores the current
// folder afterwards.
class TempRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    old_cwd_ = std::filesystem::current_path();
    char tmpl[] = "/tmp/verta-test-XXXXXX";
    root_ = mkdtemp(tmpl);
    setenv("VERTA_ROOT", root_.c_str(), 1);
  }
  void TearDown() override {
    std::filesystem::current_path(old_cwd_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    unsetenv("VERTA_ROOT");
  }
  std::string root_;

  // Writes a native file below the root (folders created), returns its path.
  std::string put(const std::string& rel, const std::string& bytes) {
    std::filesystem::path p = std::filesystem::path(root_) / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  // Reads a native file below the root ("" when missing).
  std::string get(const std::string& rel) {
    std::ifstream in(std::filesystem::path(root_) / rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool has(const std::string& rel) { return std::filesystem::exists(std::filesystem::path(root_) / rel); }

 private:
  std::filesystem::path old_cwd_;
};

}  // namespace verta_test
